// Reading a waiting message on its server: what the viewer is given, the kept copy that spares a
// second RETR, the keep-alive while the viewer is open and none after, Up, Down and Delete from
// the viewer, a quick reply's mark, and the failures: "-ERR", a reply cut off, a mailbox that
// changed since the check. Against the scripted maildrop and against Dovecot.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "app/main_commands.h"
#include "text/text_util.h"
#include "mailbox/current_message.h"
#include "receive/download.h"
#include "receive/header_marks.h"
#include "receive/server_headers.h"
#include "receive/server_reading.h"
#include "receive/server_reading_plan.h"  // LessMessagesText
#include "support/pop3_peers.h"
#include "support/server_marks_fixture.h"
#include "mailbox/viewer_state.h"

using pop3peers::DovecotPeer;
using pop3peers::MaildropPop3Server;

namespace {

std::string Mail(int n, const std::string& body) {
    return "From: Sender " + std::to_string(n) + " <s" + std::to_string(n) +
           "@example.test>\r\nTo: me@example.test\r\nSubject: Message " + std::to_string(n) +
           "\r\nDate: Tue, 6 Mar 2007 09:14:3" + std::to_string(n % 10) + " +0000\r\n\r\n" + body;
}

// What the viewer was given at one opening.
struct Shown {
    std::string raw, working, subject, priorityText;
    char flagLetter = 0;
    int serverMessage = 0, replyOnOpen = 0, forwardRequest = 0, browserDown = 0;
};

// The viewer of the tests: records what it was given, then does what the test asks of this
// opening (by default it closes without a request).
std::vector<Shown> g_shown;
std::vector<std::function<void(ViewerOutcome&)>> g_actions;

ViewerOutcome RecordingViewer(HWND, PreviewRequest& request) {
    Shown s;
    s.raw = CurrentMessage.RawText;
    s.working = CurrentMessage.WorkingCopy;
    s.subject = CurrentMessage.Subject;
    s.priorityText = request.ViewedPriorityText;
    s.flagLetter = request.ViewedFlagLetter;
    s.serverMessage = request.ViewingServerMessage;
    s.replyOnOpen = request.ReplyOnOpen;
    s.forwardRequest = request.ForwardRequest;
    s.browserDown = request.BrowserDown;
    const size_t opening = g_shown.size();
    g_shown.push_back(s);
    // A viewer changes its working copy (the page of the browser view, entities resolved).
    CurrentMessage.WorkingCopy = "<html>changed by the viewer</html>";
    CurrentMessage.RawText += "changed too";
    ViewerOutcome outcome;
    if (opening < g_actions.size() && g_actions[opening]) g_actions[opening](outcome);
    return outcome;
}

int Count(const std::vector<std::string>& commands, const std::string& verb) {
    int n = 0;
    for (const std::string& c : commands) n += c.compare(0, verb.size(), verb) == 0;
    return n;
}

class ServerReading : public server_marks::Fixture {
protected:
    void SetUp() override {
        server_marks::Fixture::SetUp();
        Pop3.WaitPercent = 1;  // the keep-alive's ten seconds become a tenth of a second
        SetServerMessageViewer(RecordingViewer);
        g_shown.clear();
        g_actions.clear();
        ClearCurrentMessage();
    }
    void TearDown() override {
        SetServerMessageViewer(nullptr);
        Pop3.WaitPercent = 100;
        Pop3.TimeoutMs = 30000;
        server_marks::Fixture::TearDown();
    }
    void NewAccount(int port, const std::string& user = "tester", const std::string& password = "secret") {
        Pop3Quit();
        Pop3.SessionAccount = -1;
        DeleteFileA(AccountFilePath.c_str());
        AddAccount(port, user, password);
    }
    // The header grids' open request on the sender column of the message's row.
    int Open(int number) {
        const int row = FindHeaderRow(HeaderLists.MainHeaderGrid, 1, number);
        EXPECT_NE(0, row) << number;
        GridNotifyRecord r{};
        r.grid = HeaderLists.MainHeaderGrid;
        r.controlId = MainId::MainGrid;
        r.code = GN_DOUBLE_CLICK;
        r.column = 9;
        r.row = row;
        MainHeaderGridClick(&r);
        return row;
    }
};

// Removes the Maildir file of the message added first, as another program would.
bool RemoveFirstMessage(const DovecotPeer& dovecot) {
    bool removed = false;
    for (const char* sub : {"Maildir\\new\\", "Maildir\\cur\\"}) {
        const std::string dir = dovecot.Folder() + sub;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "1000000001.*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        removed = DeleteFileA((dir + fd.cFileName).c_str()) != 0 || removed;
        FindClose(h);
    }
    return removed;
}

// Waits, bounded, until the server has seen n commands starting with the verb.
bool WaitForCommands(const MaildropPop3Server& server, const std::string& verb, int n) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(5))
        if (Count(server.Commands(), verb) >= n) return true;
    return false;
}

}  // namespace

TEST_F(ServerReading, ViewerStepsThroughRowsWithTheSessionKeptAliveAndTheCopyReused) {
    const std::vector<std::string> messages = {Mail(1, "one\r\n"), Mail(2, ".dot first\r\n..two\r\nend\r\n"),
                                               Mail(3, "three\r\n")};
    MaildropPop3Server server(messages);
    NewAccount(server.Port());
    ASSERT_TRUE(CheckAccount(1));
    ASSERT_EQ(3, ServerHeaderCount);
    ASSERT_EQ(3, HeaderLists.MainGridRows);
    // Rows in number order, so that Up and Down are easy to follow.
    ASSERT_EQ(1, FindHeaderRow(HeaderLists.MainHeaderGrid, 1, 1));
    ASSERT_EQ(2, FindHeaderRow(HeaderLists.MainHeaderGrid, 1, 2));
    GridSetText(HeaderLists.MainHeaderGrid, 7, 2, "1");  // a high priority
    GridSetText(HeaderLists.MainHeaderGrid, 7, 3, "C");  // a flag
    const int retrBefore = Count(server.Commands(), "RETR");

    g_actions = {
        // 1: open long enough for the keep-alive to speak, then Down.
        [&](ViewerOutcome& o) {
            EXPECT_TRUE(WaitForCommands(server, "NOOP", 1));
            o.PreviewDown = 1;
        },
        // 2: Delete and Down (the browser view's Down).
        [](ViewerOutcome& o) {
            o.Delete = 1;
            o.BrowserDown = 1;
        },
        // 3, the last row: Down leads nowhere.
        [](ViewerOutcome& o) { o.PreviewDown = 1; },
    };
    Open(1);
    ASSERT_EQ(3u, g_shown.size()) << (boxes.empty() ? "" : boxes[0]);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i], g_shown[i].raw);
        EXPECT_EQ(messages[i], g_shown[i].working);
        EXPECT_EQ("Message " + std::to_string(i + 1), g_shown[i].subject);
        EXPECT_EQ(1, g_shown[i].serverMessage);
        EXPECT_EQ(0, g_shown[i].replyOnOpen);
    }
    EXPECT_EQ("", g_shown[0].priorityText);
    EXPECT_EQ("PRIORITY:HIGH - ", g_shown[1].priorityText);
    EXPECT_EQ('1', g_shown[1].flagLetter);
    EXPECT_EQ('C', g_shown[2].flagLetter);
    EXPECT_EQ(' ', g_shown[0].flagLetter);
    // The browser view's Down opens the next message straight into the browser view.
    EXPECT_EQ(0, g_shown[1].browserDown);
    EXPECT_EQ(1, g_shown[2].browserDown);
    EXPECT_EQ("", ansi::Trim(Cell(HeaderLists.MainHeaderGrid, 4, 1)));
    EXPECT_EQ("Del", Cell(HeaderLists.MainHeaderGrid, 4, 2));
    EXPECT_EQ("", ansi::Trim(Cell(HeaderLists.MainHeaderGrid, 4, 3)));
    EXPECT_EQ(3, HeaderLists.MainGridCurrentRow);
    EXPECT_EQ(retrBefore + 3, Count(server.Commands(), "RETR"));
    EXPECT_TRUE(boxes.empty()) << boxes[0];

    // F2 again on the row shown last: the copy as received, no RETR, the keep-alive running.
    const size_t noopsBefore = Count(server.Commands(), "NOOP");
    g_actions.assign(4, nullptr);
    g_actions.push_back(
        [&](ViewerOutcome&) { EXPECT_TRUE(WaitForCommands(server, "NOOP", static_cast<int>(noopsBefore) + 1)); });
    ViewServerMessage();
    ASSERT_EQ(4u, g_shown.size());
    EXPECT_EQ(messages[2], g_shown[3].raw);
    EXPECT_EQ(messages[2], g_shown[3].working);
    EXPECT_EQ(retrBefore + 3, Count(server.Commands(), "RETR"));

    // Once the viewer has closed no NOOP goes out, even with the keep-alive's waits gone.
    const std::vector<std::string> atClose = server.Commands();
    Pop3.WaitPercent = 0;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(3, Pop3StatWithRetries(1, 3));
    std::vector<std::string> after = server.Commands();
    after.erase(after.begin(), after.begin() + static_cast<long>(atClose.size()));
    EXPECT_EQ(std::vector<std::string>(20, "STAT"), after);
}

TEST_F(ServerReading, EveryRoadOfTheCommandsAsksThePreviewAndAReplySentMarksTheDownload) {
    const std::vector<std::string> messages = {Mail(1, "one\r\n"), Mail(2, "two\r\n")};
    MaildropPop3Server server(messages);
    NewAccount(server.Port());
    ASSERT_TRUE(CheckAccount(1));
    Open(2);  // chooses row 2 and views it
    ASSERT_EQ(1u, g_shown.size());

    struct Road {
        const char* what;
        WORD id, code;
        bool opens;
        int reply, forward;
    } roads[] = {
        {"F2 - View button", MainId::View, BN_CLICKED, true, 0, 0},
        {"F2 key", CmdKeyView, 1, true, 0, 0},
        {"Enter key", CmdKeyEnter, 1, true, 0, 0},
        {"F3 - Reply button", MainId::Reply, BN_CLICKED, true, 1, 0},
        {"F3 key", CmdKeyReply, 1, true, 1, 0},
        {"F4 - Forward button", MainId::Forward, BN_CLICKED, true, 0, 1},
        {"F4 key", CmdKeyForward, 1, true, 0, 1},
        {"another notification of the View button", MainId::View, BN_SETFOCUS, false, 0, 0},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        const size_t before = g_shown.size();
        EXPECT_TRUE(RunMainCommand(dlg, r.id, r.code));
        ASSERT_EQ(before + (r.opens ? 1 : 0), g_shown.size());
        if (r.opens) {
            EXPECT_EQ(messages[1], g_shown.back().raw);
            EXPECT_EQ(r.reply, g_shown.back().replyOnOpen);
            EXPECT_EQ(r.forward, g_shown.back().forwardRequest);
        }
    }
    // One RETR for all of them: the kept copy served the others.
    EXPECT_EQ(1, Count(server.Commands(), "RETR"));

    // A quick reply sent from the viewer: the message is stored with the replied mark, the other
    // one without.
    g_actions.assign(g_shown.size(), nullptr);
    g_actions.push_back([](ViewerOutcome& o) { o.AnsweredFlag = 1; });
    ReplyToServerMessage();
    GridSetText(HeaderLists.MainHeaderGrid, 10, 1, "D/L");
    GridSetText(HeaderLists.MainHeaderGrid, 10, 2, "D/L");
    ASSERT_EQ(1, DownloadMarkedMessages());
    std::vector<std::string> names = FilesIn(inbox);
    ASSERT_EQ(2u, names.size());
    int replied = 0;
    for (const std::string& n : names) {
        std::string bytes;
        testing_support::ReadBytes(inbox + n, bytes);
        EXPECT_EQ(bytes == messages[1], n.compare(0, 2, "__") == 0) << n;
        replied += n.compare(0, 2, "__") == 0;
    }
    EXPECT_EQ(1, replied);
}

TEST_F(ServerReading, FailuresAreToldAndShowNothing) {
    Pop3.TimeoutMs = 30000;  // "-ERR" must be told at once, not after a time-out
    struct Case {
        const char* name;
        bool uidl;
        std::function<void(MaildropPop3Server&)> fault;  // after the check
        std::function<std::string()> box;                // "" when none
        int retr;                                        // RETR 2 sent
    } cases[] = {
        {"the server refuses RETR", true, [](MaildropPop3Server& s) { s.RefuseRetr = 2; },
         [] { return std::string("Error: -ERR"); }, 1},
        {"the line drops in the middle of the reply", true, [](MaildropPop3Server& s) { s.DropInRetr = 2; },
         [] { return std::string(); }, 1},
        {"another message under the number, told by its unique id", true,
         [](MaildropPop3Server& s) { s.ReplaceNow(1, Mail(2, "TWO\r\n")); }, [] { return MessageChangedText(2); }, 0},
        {"another size under the number, no unique ids", false,
         [](MaildropPop3Server& s) { s.ReplaceNow(1, Mail(2, "two, longer\r\n")); },
         [] { return MessageChangedText(2); }, 0},
        {"fewer messages than at the check", true, [](MaildropPop3Server& s) { s.RemoveNow(0); },
         [] { return LessMessagesText(3, 2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        g_shown.clear();
        MaildropPop3Server server({Mail(1, "one\r\n"), Mail(2, "two\r\n"), Mail(3, "three\r\n")});
        server.OfferUidl = c.uidl;
        server.Capabilities = c.uidl ? "UIDL\r\n" : "";
        NewAccount(server.Port());
        ASSERT_TRUE(CheckAccount(1));
        ASSERT_EQ(3, ServerHeaderCount);
        c.fault(server);
        Open(2);
        EXPECT_TRUE(g_shown.empty());
        const std::string box = c.box();
        if (box.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes[0];
        } else {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(0u, boxes[0].find(box)) << boxes[0];
        }
        EXPECT_EQ(c.retr, Count(server.Commands(), "RETR 2"));
        EXPECT_TRUE(CurrentMessage.RawText.empty());
        EXPECT_EQ(-1, Pop3.SessionAccount);
        EXPECT_EQ(0u, Pop3.Socket.load());

        // Nothing was kept: the next F2 reads again from a new log-in.
        server.RefuseRetr = 0;
        server.DropInRetr = 0;
        if (box.find("Retrieve the headers") != std::string::npos) continue;
        ViewServerMessage();
        ASSERT_EQ(1u, g_shown.size());
        EXPECT_EQ(Mail(2, "two\r\n"), g_shown[0].raw);
        EXPECT_EQ(2, Count(server.Commands(), "RETR 2"));
    }
}

TEST_F(ServerReading, DovecotStepsUpAndDownUnstuffsDotsAndNoticesAChangedMaildir) {
    ASSERT_TRUE(DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    const std::vector<std::string> messages = {
        Mail(1, "one\r\n"), Mail(2, ".\r\n.a line that starts with a dot\r\n..two\r\nend\r\n"),
        Mail(3, std::string(100000, 'x') + "\r\n.\r\n")};
    DovecotPeer dovecot;
    for (const std::string& m : messages) dovecot.AddMessage(m);
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    NewAccount(dovecot.Port(), dovecot.User(), dovecot.Password());
    ASSERT_TRUE(CheckAccount(1));
    ASSERT_EQ(3, ServerHeaderCount);
    const int first = FindHeaderRow(HeaderLists.MainHeaderGrid, 1, 1);
    const int last = FindHeaderRow(HeaderLists.MainHeaderGrid, 1, 3);
    ASSERT_EQ(1, first);
    ASSERT_EQ(3, last);

    // Down, Down, Up, Up, Up on the first row.
    g_actions = {[](ViewerOutcome& o) { o.PreviewDown = 1; }, [](ViewerOutcome& o) { o.PreviewDown = 1; },
                 [](ViewerOutcome& o) { o.BrowserUp = 1; }, [](ViewerOutcome& o) { o.PreviewUp = 1; },
                 [](ViewerOutcome& o) { o.PreviewUp = 1; }};
    Open(1);
    ASSERT_EQ(5u, g_shown.size()) << (boxes.empty() ? "" : boxes[0]);
    const int order[] = {0, 1, 2, 1, 0};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(messages[order[i]], g_shown[i].raw) << i;
    EXPECT_EQ(1, HeaderLists.MainGridCurrentRow);
    EXPECT_TRUE(boxes.empty()) << boxes[0];

    // Another program takes message 1 between the check and the read.
    Pop3Quit();
    ASSERT_TRUE(RemoveFirstMessage(dovecot));
    g_shown.clear();
    g_actions.clear();
    Open(2);
    EXPECT_TRUE(g_shown.empty());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(LessMessagesText(3, 2), boxes[0]);
}
