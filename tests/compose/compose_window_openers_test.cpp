/*
 * Checks that opening a new message clears the subject and the selected header's sender left from
 * before, with a recording function in place of the compose window.
 */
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
Seen g_opening;

// Reads the globals during the call, since the clearing must be done by the time the window opens.
ComposeOutcome RecordOpening(HWND, const ComposeOpening& opening) {
    ++g_opening.calls;
    g_opening.isNew = opening.ComposeIsNewMessage;
    g_opening.blank = opening.ComposeBlankForm;
    g_opening.subject = OutgoingMessage.Subject;
    g_opening.sender = SelectedServerMessage.Sender;
    return {};
}

TEST(ComposeOpeners, NewMessageOpensANewMessageWithoutTheLastHeaderOrSubject) {
    g_opening = Seen{};
    SetComposeWindowStandIn(RecordOpening);
    OutgoingMessage.Subject = "Re: old";
    SelectedServerMessage.Sender = "ann@example.com";
    NewMessage();
    SetComposeWindowStandIn(nullptr);
    EXPECT_EQ(g_opening.calls, 1);
    EXPECT_EQ(g_opening.isNew, 1);
    EXPECT_EQ(g_opening.blank, 0);
    EXPECT_EQ(g_opening.subject, "");
    EXPECT_EQ(g_opening.sender, "");
}

}  // namespace
