#include "compose/compose_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/main_commands.h"
#include "receive/server_headers.h"
#include "send/outgoing_message.h"

namespace {

struct Seen {
    int calls = 0, isNew = -1, blank = -1;
    std::string subject, sender;
};
Seen g_seen;

ComposeOutcome RecordOpening(HWND, const ComposeOpening& opening) {
    ++g_seen.calls;
    g_seen.isNew = opening.ComposeIsNewMessage;
    g_seen.blank = opening.ComposeBlankForm;
    g_seen.subject = OutgoingMessage.Subject;
    g_seen.sender = SelectedServerMessage.Sender;
    return {};
}

TEST(ComposeOpeners, NewMessageOpensANewMessageWithoutTheLastHeaderOrSubject) {
    g_seen = Seen{};
    SetComposeWindowStandIn(RecordOpening);
    OutgoingMessage.Subject = "Re: old";
    SelectedServerMessage.Sender = "ann@example.com";
    NewMessage();
    SetComposeWindowStandIn(nullptr);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.isNew, 1);
    EXPECT_EQ(g_seen.blank, 0);
    EXPECT_EQ(g_seen.subject, "");
    EXPECT_EQ(g_seen.sender, "");
}

}  // namespace
