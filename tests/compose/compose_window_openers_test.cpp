#include "compose/compose_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/main_commands.h"
#include "mailbox/compose_form.h"
#include "receive/server_headers.h"
#include "send/outgoing_message.h"

namespace {

struct Seen {
    int calls = 0, isNew = -1, blank = -1;
    std::string subject, sender;
};
Seen g_seen;

void RecordOpening(HWND) {
    ++g_seen.calls;
    g_seen.isNew = ComposeIsNewMessage;
    g_seen.blank = ComposeBlankForm;
    g_seen.subject = OutgoingMessage.Subject;
    g_seen.sender = SelectedServerMessage.Sender;
}

TEST(ComposeOpeners, NewMessageOpensANewMessageWithoutTheLastHeaderOrSubject) {
    g_seen = Seen{};
    ComposeWindowStandIn = RecordOpening;
    ComposeIsNewMessage = 0;
    OutgoingMessage.Subject = "Re: old";
    SelectedServerMessage.Sender = "ann@example.com";
    NewMessage();
    ComposeWindowStandIn = nullptr;
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.isNew, 1);
    EXPECT_EQ(g_seen.blank, 0);
    EXPECT_EQ(g_seen.subject, "");
    EXPECT_EQ(g_seen.sender, "");
}

}  // namespace
