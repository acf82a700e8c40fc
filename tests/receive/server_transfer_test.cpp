// Check, Download and Delete over pipelined and one-at-a-time sessions: the same rows and the
// same stored bytes either way; batches cut in the middle; messages that changed on the server
// since the check; QUIT that does not confirm the deletions; the reason of a failed receive.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "receive/download.h"
#include "receive/server_delete.h"
#include "receive/server_headers.h"
#include "support/pop3_peers.h"
#include "support/server_marks_fixture.h"

using pop3peers::DovecotPeer;
using pop3peers::MaildropPop3Server;
using server_marks::HeaderRow;

namespace {

// The tests run the real check, download and delete commands against a POP3 server started for the
// case, then compare what is left behind: stored files, grid cells, message boxes, and the
// scripted server's command log and mailbox. Some let CheckAccount fill the header rows; others
// write the waiting count and the rows by hand, so that the command under test makes the first
// connection. Server options are set before NewAccount, while a change "since the check" is made
// after CheckAccount. The session, the grids and the header lists are global, so a loop over cases
// has to reset them. This CAPA answer is what lets a scripted session pipeline.
const char* const kPipelining = "PIPELINING\r\nUIDL\r\nTOP\r\n";

// The date is the same for each message, so two mails with the same number differ in the body
// alone: "two" and "TWO" give equal sizes. The body brings its own line end; an empty one leaves
// the message ending at the blank line after the header.
std::string Mail(int n, const std::string& body) {
    return "From: Sender " + std::to_string(n) + " <s" + std::to_string(n) +
           "@example.test>\r\nTo: me@example.test\r\nSubject: Message " + std::to_string(n) +
           "\r\nDate: Tue, 6 Mar 2007 09:14:37 +0000\r\n\r\n" + body;
}

// Messages that test the wire: dot lines, a line far longer than a segment, an empty body, a
// folded header.
std::vector<std::string> Mailbox() {
    return {Mail(1, "one\r\n"),
            Mail(2, ".starts with a dot\r\n..two dots\r\n.\r\n...\r\nend\r\n"),
            Mail(3, std::string(70000, 'z') + "\r\n"),
            Mail(4, ""),
            "From: Folded <f@example.test>\r\nSubject: a subject\r\n folded on\r\n\r\nbody\r\n",
            Mail(6, "six\r\n")};
}

// Holds what the tests share: a fresh account per server, marks set across both grids, and readers
// for the rows, the stored files and the command log.
class ServerTransfer : public server_marks::Fixture {
protected:
    void SetUp() override {
        server_marks::Fixture::SetUp();
        // Waits scaled by this percentage shrink to nothing, so retries follow at once.
        Pop3.WaitPercent = 0;
    }
    void TearDown() override {
        // Pop3 is global: a percentage or a shortened time-out left here would carry over into the
        // next test.
        Pop3.WaitPercent = 100;
        Pop3.TimeoutMs = 30000;
        server_marks::Fixture::TearDown();
    }
    void NewAccount(int port, const std::string& user = "tester", const std::string& password = "secret") {
        // The old session ends before its account file goes. SessionAccount is then set to no
        // account whatever QUIT achieved, because in a loop the previous case's server is already
        // gone.
        Pop3Quit();
        Pop3.SessionAccount = -1;
        DeleteFileA(AccountFilePath.c_str());
        AddAccount(port, user, password);
    }
    // Every message row of both grids gets the mark in the column.
    void MarkAll(int column, const std::string& mark) {
        // A checked message may stand in either grid. Column 1 holds the message number, and rows
        // without a positive number are passed over.
        for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid})
            for (int row = 1; row <= GridRowCount(grid); ++row)
                if (GridGetNumber(grid, 1, row) > 0) GridSetText(grid, column, row, mark);
    }
    std::vector<std::string> Rows() const {
        // Entry 0 is not a message; the rows run from 1 to ServerHeaderCount. A copy is returned,
        // so it can be compared after a later check has refilled the list.
        return std::vector<std::string>(ServerHeaderRows.begin() + 1, ServerHeaderRows.begin() + 1 + ServerHeaderCount);
    }
    // The stored files' bytes, and then the inbox emptied.
    std::multiset<std::string> TakeStored() {
        // A multiset compares contents without regard to file names or order, and still notices a
        // message stored twice.
        std::multiset<std::string> stored;
        for (const std::string& name : FilesIn(inbox)) {
            std::string bytes;
            testing_support::ReadBytes(inbox + name, bytes);
            stored.insert(bytes);
            // Without this the next case would count these files as its own.
            DeleteFileA((inbox + name).c_str());
        }
        return stored;
    }
    HeaderRow RowFor(MaildropPop3Server& server, int number) {
        HeaderRow r;
        r.number = number;
        // Message numbers start at 1, the vector at 0. The size must be the true one: on a server
        // without unique ids, another size means that the message has changed.
        r.octets = static_cast<long long>(server.Messages()[number - 1].size());
        return r;
    }
    // Matches by prefix, so "RETR" finds all retrievals and "RETR 2" those of message 2. That
    // would also match "RETR 20", which the small mailboxes here rule out.
    static std::vector<std::string> Verbs(const std::vector<std::string>& commands, const std::string& verb) {
        std::vector<std::string> found;
        for (const std::string& c : commands)
            if (c.compare(0, verb.size(), verb) == 0) found.push_back(c);
        return found;
    }
};

}  // namespace

TEST_F(ServerTransfer, PipelinedAndOneAtATimeSessionsGiveTheSameRowsAndFiles) {
    ASSERT_TRUE(DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    struct Case {
        const char* name;
        const char* capabilities;
        bool bareLf, split, dovecot;
        bool pipelined;
    } cases[] = {
        {"one at a time, no CAPA", "", false, false, false, false},
        {"pipelined", kPipelining, false, false, false, true},
        {"pipelined, lines ending in LF alone", kPipelining, true, false, false, true},
        {"pipelined, replies in pieces", kPipelining, false, true, false, true},
        {"one at a time, lines ending in LF alone", "", true, false, false, false},
        {"Dovecot", "", false, false, true, true},
    };
    // Both stay empty until the first case, the plain one-at-a-time session, fills them as the
    // standard for the later cases.
    std::vector<std::string> rows;
    std::multiset<std::string> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        std::unique_ptr<MaildropPop3Server> maildrop;
        std::unique_ptr<DovecotPeer> dovecot;
        if (c.dovecot) {
            dovecot = std::make_unique<DovecotPeer>();
            for (const std::string& m : Mailbox()) dovecot->AddMessage(m);
            ASSERT_TRUE(dovecot->Start()) << dovecot->LogText();
            NewAccount(dovecot->Port(), dovecot->User(), dovecot->Password());
        } else {
            maildrop = std::make_unique<MaildropPop3Server>(Mailbox());
            maildrop->Capabilities = c.capabilities;
            maildrop->BareLf = c.bareLf;
            maildrop->SplitReplies = c.split;
            NewAccount(maildrop->Port());
        }
        ASSERT_TRUE(CheckAccount(1));
        // The text after the assertion is built only on failure: the first box, the commands the
        // server saw, and the session's last status and error.
        ASSERT_EQ(6, ServerHeaderCount) << (boxes.empty() ? "" : boxes[0]) << [&] {
            std::string all;
            if (maildrop)
                for (const std::string& cmd : maildrop->Commands()) all += cmd + "|";
            return all + " " + Pop3.StatusText + " " + Pop3LastErrorText();
        }();
        if (c.dovecot) {
            // The dialogue is shared state, so it is read under the exchange lock. Dovecot has no
            // Pipelined() counter here, hence the question to the client side.
            std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
            EXPECT_TRUE(CurrentPop3Dialogue().Pipelining()) << "Dovecot offers PIPELINING in its CAPA";
        }
        MarkAll(10, "D/L");
        EXPECT_EQ(1, DownloadMarkedMessages());
        Pop3Quit();
        const std::multiset<std::string> stored = TakeStored();
        ASSERT_EQ(6u, stored.size());
        // Six rows were asserted above, so this is true in the first case alone. Its files are
        // compared with the messages themselves; later cases need only equal the first.
        if (rows.empty()) {
            rows = Rows();
            files = stored;
            std::multiset<std::string> messages;
            for (const std::string& m : Mailbox()) messages.insert(m);
            EXPECT_EQ(messages, stored);
        } else {
            EXPECT_EQ(rows, Rows());
            // With bare LF on the wire this also proves that CRLF is restored, since the first
            // case stored CRLF.
            EXPECT_EQ(files, stored);
        }
        if (maildrop) {
            EXPECT_EQ(c.pipelined, maildrop->Pipelined() > 0) << maildrop->Pipelined();
            const std::vector<std::string> commands = maildrop->Commands();
            // One TOP and one RETR per message: pipelining must not fetch anything twice. A
            // download marks rows for deletion but sends no DELE itself.
            EXPECT_EQ(6u, Verbs(commands, "TOP").size());
            EXPECT_EQ(6u, Verbs(commands, "RETR").size());
            EXPECT_TRUE(Verbs(commands, "DELE").empty());
        }
    }
}

TEST_F(ServerTransfer, BatchCutInTheMiddleStoresTheWholeRepliesAndDeletesNothingElse) {
    struct Case {
        const char* name;
        std::function<void(MaildropPop3Server&)> fault;
        std::set<int> stored;
        const char* told;  // in the last box of the download, "" for the report
    } cases[] = {
        {"connection dropped in the third reply", [](MaildropPop3Server& s) { s.DropInRetr = 3; }, {1, 2},
         "could not be received"},
        {"the third RETR refused", [](MaildropPop3Server& s) { s.RefuseRetr = 3; }, {1, 2},
         "Error: -ERR no such message"},
        {"replies in pieces of seven bytes", [](MaildropPop3Server& s) { s.SplitReplies = true; }, {1, 2, 3, 4, 5},
         "DONE!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        std::vector<std::string> messages;
        // Each body has its own letter and length, so a stored file tells its number: message 1 is
        // 3000 times 'b', message 2 is 6000 times 'c'.
        for (int n = 1; n <= 5; ++n) messages.push_back(Mail(n, std::string(3000 * n, 'a' + n) + "\r\n"));
        MaildropPop3Server server(messages);
        server.Capabilities = kPipelining;
        c.fault(server);
        NewAccount(server.Port());
        // These lines stand in for a check: five messages waiting, the same count in the accounts
        // grid, and no header entries or unique ids from an earlier case.
        WaitingCounts[1] = 5;
        GridSetText(AccountsList.AccountsGrid, 2, 1, "5");
        ServerHeaderCount = 0;
        ServerMessageEntries.assign(1, ServerMessageEntry{});
        std::vector<HeaderRow> rows;
        for (int n = 1; n <= 5; ++n) {
            rows.push_back(RowFor(server, n));
            rows.back().download = "D/L";
        }
        SetRows(HeaderLists.MainHeaderGrid, rows);
        // Clears rows a previous case may have left in the second grid.
        SetRows(HeaderLists.KnownHeaderGrid, {});

        DownloadMarkedMessages();
        EXPECT_GT(server.Pipelined(), 0);
        ASSERT_FALSE(boxes.empty());
        // Only the last box is examined, because it carries the outcome of the whole download.
        EXPECT_NE(std::string::npos, boxes.back().find(c.told)) << boxes.back();
        std::set<int> storedNumbers;
        for (const std::string& bytes : TakeStored())
            for (int n = 1; n <= 5; ++n)
                if (bytes == messages[n - 1]) storedNumbers.insert(n);
        // With the fault at the third reply, 1 and 2 are whole and kept; neither the cut message 3
        // nor the requests already queued for 4 and 5 may leave a complete file.
        EXPECT_EQ(c.stored, storedNumbers);
        for (int n = 1; n <= 5; ++n) {
            const bool stored = c.stored.count(n) != 0;
            // A stored row turns from "D/L" to "OK" and gains "Del". A row that failed keeps its
            // "D/L" and gets no deletion mark, so a message not yet saved stays on the server.
            EXPECT_EQ(stored ? "OK" : "D/L", Cell(HeaderLists.MainHeaderGrid, 10, n)) << n;
            EXPECT_EQ(stored ? "Del" : "", Cell(HeaderLists.MainHeaderGrid, 4, n)) << n;
        }

        // The user gives up the rest; Delete removes exactly what was stored.
        for (int n = 1; n <= 5; ++n)
            if (!c.stored.count(n)) GridSetText(HeaderLists.MainHeaderGrid, 10, n, "");
        server.DropInRetr = 0;
        // Agrees to the deletion but declines the new check offered afterwards, so the rows and
        // counts are judged as Delete left them.
        answer = [](const std::string& text) { return text.find("Check again") != std::string::npos ? IDNO : IDYES; };
        DeleteCommand();
        answer = nullptr;
        std::vector<std::string> left;
        for (int n = 1; n <= 5; ++n)
            if (!c.stored.count(n)) left.push_back(messages[n - 1]);
        // Compared in order: after a fault at 3, messages 3, 4 and 5 remain and the account's
        // count falls from 5 to 3.
        EXPECT_EQ(left, server.Messages());
        EXPECT_EQ(std::to_string(5 - c.stored.size()), GridGetText(AccountsList.AccountsGrid, 2, 1));
    }
}

TEST_F(ServerTransfer, MessageChangedSinceTheCheckIsNeitherFetchedNorDeleted) {
    struct Case {
        const char* name;
        bool uidl;
        std::string replacement;  // message 2 after the check
    } cases[] = {
        {"another message of the same size, told by its UIDL", true, Mail(2, "TWO\r\n")},
        {"another size, on a server without UIDL", false, Mail(2, "two, and longer\r\n")},
    };
    for (const Case& c : cases) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deleting ? ", Delete" : ", Download"));
            boxes.clear();
            const std::vector<std::string> messages = {Mail(1, "one\r\n"), Mail(2, "two\r\n"), Mail(3, "six\r\n")};
            MaildropPop3Server server(messages);
            // Both variants pipeline, so a changed message must be noticed before its RETR joins a
            // batch.
            server.Capabilities = c.uidl ? kPipelining : "PIPELINING\r\n";
            server.OfferUidl = c.uidl;
            NewAccount(server.Port());
            ASSERT_TRUE(CheckAccount(1));
            ASSERT_EQ(3, ServerHeaderCount);
            EXPECT_EQ(c.uidl, !ServerMessageUid(1, 2).empty());
            MarkAll(deleting ? 4 : 10, deleting ? "Del" : "D/L");
            // Index 1 is message 2. The swap comes after the check, which leaves the rows
            // describing the old message.
            server.ReplaceNow(1, c.replacement);
            // Guards the table itself: a replacement of the wrong length would let a case pass
            // through the other means of detection.
            ASSERT_EQ(c.uidl, c.replacement.size() == messages[1].size());

            if (deleting) {
                answer = [](const std::string& text) { return text.find("Check again") != std::string::npos ? IDNO : IDYES; };
                DeleteCommand();
                // The highest number goes first: 3 is deleted, 2 stops the deletion.
                EXPECT_EQ((std::vector<std::string>{messages[0], c.replacement}), server.Messages());
            } else {
                // Download works upwards: 1 is stored, 2 stops the run, and 3 is not requested
                // although it has not changed.
                EXPECT_EQ(0, DownloadMarkedMessages());
                const std::multiset<std::string> stored = TakeStored();
                EXPECT_EQ((std::multiset<std::string>{messages[0]}), stored);
                EXPECT_TRUE(Verbs(server.Commands(), "RETR 2").empty());
                EXPECT_TRUE(Verbs(server.Commands(), "RETR 3").empty());
            }
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(MessageChangedText(2), boxes.back());
            EXPECT_TRUE(Verbs(server.Commands(), "DELE 2").empty());
        }
    }
}

// In POP3 a DELE merely marks a message; the server removes it when QUIT succeeds. So an accepted
// DELE is not yet a deletion.
TEST_F(ServerTransfer, DeletionsCountOnlyWhenQuitIsConfirmed) {
    struct Case {
        const char* name;
        MaildropPop3Server::QuitFault fault;
        const char* reason;
    } cases[] = {
        {"QUIT refused", MaildropPop3Server::QuitFault::Refuse, "-ERR some deleted messages not removed"},
        {"line lost at QUIT", MaildropPop3Server::QuitFault::Drop, "The server closed the connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const std::vector<std::string> messages = {Mail(1, "one\r\n"), Mail(2, "two\r\n"), Mail(3, "three\r\n")};
        MaildropPop3Server server(messages);
        server.Capabilities = kPipelining;
        server.QuitFaults = c.fault;
        NewAccount(server.Port());
        WaitingCounts[1] = 3;
        GridSetText(AccountsList.AccountsGrid, 2, 1, "3");
        ServerHeaderCount = 0;
        ServerMessageEntries.assign(1, ServerMessageEntry{});
        // Rows 1 and 3 are marked and 2 lies between them, which shows that unmarked messages are
        // skipped and that the order is descending.
        HeaderRow first = RowFor(server, 1), third = RowFor(server, 3);
        first.del = third.del = "Del";
        SetRows(HeaderLists.MainHeaderGrid, {first, RowFor(server, 2), third});

        const int checkAgain = DeleteCommand();

        EXPECT_EQ((std::vector<std::string>{"DELE 3", "DELE 1"}), Verbs(server.Commands(), "DELE"));
        EXPECT_EQ(messages, server.Messages());
        // The question and the failure make two boxes; a third would mean that success had been
        // announced as well.
        ASSERT_EQ(2u, boxes.size()) << "no \"Done! Check again..?\"";
        EXPECT_EQ(DeleteQuestionText(2), boxes[0]);
        EXPECT_EQ(NotDeletedText(2, c.reason), boxes[1]);
        EXPECT_EQ("3", GridGetText(AccountsList.AccountsGrid, 2, 1)) << "the count stays";
        EXPECT_EQ(3, ServerHeaderCount);
        // The marks survive along with the count, so the user can run Delete again without marking
        // the rows anew.
        EXPECT_EQ("Del", Cell(HeaderLists.MainHeaderGrid, 4, 1));
        EXPECT_EQ("Del", Cell(HeaderLists.MainHeaderGrid, 4, 3));
        EXPECT_EQ(0, checkAgain);
    }
}

TEST_F(ServerTransfer, TheReasonOfAFailedReceiveReachesTheBox) {
    struct Case {
        const char* name;
        std::function<void(MaildropPop3Server&)> fault;
        const char* reason;
    } cases[] = {
        {"hang-up in the reply", [](MaildropPop3Server& s) { s.DropInRetr = 1; }, "The server closed the connection."},
        {"no reply", [](MaildropPop3Server& s) { s.SilentRetr = 1; }, "The server did not answer within 30 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        MaildropPop3Server server({Mail(1, std::string(5000, 'x') + "\r\n")});
        c.fault(server);
        // Three silent attempts then take about two seconds in all.
        Pop3.TimeoutMs = 700;
        NewAccount(server.Port());
        WaitingCounts[1] = 1;
        HeaderRow row = RowFor(server, 1);
        row.download = "D/L";
        SetRows(HeaderLists.MainHeaderGrid, {row});
        EXPECT_EQ(0, DownloadMarkedMessages());
        // The attempts fail quietly; one box at the end gives the reason.
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ("Message #1 could not be received from the server.\r\n" + std::string(c.reason) +
                      "\r\n\r\nTry again later, please.",
                  boxes[0]);
        // The first request and two repeats, for a hang-up and for silence alike.
        EXPECT_EQ(3u, Verbs(server.Commands(), "RETR 1").size());
    }
}

TEST_F(ServerTransfer, AFileNameTakenByAnotherFileMovesToTheNextFreeSecond) {
    MaildropPop3Server server({Mail(1, "one\r\n")});
    NewAccount(server.Port());
    WaitingCounts[1] = 1;
    HeaderRow row = RowFor(server, 1);
    row.download = "D/L";
    // The same blank is passed to ChooseMessageFileName below, so that the names prepared there
    // are those the download would pick.
    row.picture = " ";
    SetRows(HeaderLists.MainHeaderGrid, {row});
    // The names of the next seconds are taken by files of another program.
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::set<std::string> taken;
    for (int second = 0; second < 10; ++second) {
        // The time stays fixed while the taken set grows, so each call has to move past the names
        // before it. Ten rounds occupy ten successive seconds, enough for the download to start on
        // a taken name.
        const std::string name = ChooseMessageFileName('-', ' ', "Message 1", now, [&](const std::string& n) {
            return taken.count(n) != 0;
        });
        taken.insert(name);
        ASSERT_TRUE(testing_support::WriteBytes(inbox + name, "another program's file"));
    }
    EXPECT_EQ(1, DownloadMarkedMessages());
    const std::vector<std::string> names = FilesIn(inbox);
    // Ten foreign files and the message: a smaller number would mean that one had been
    // overwritten.
    ASSERT_EQ(11u, names.size());
    for (const std::string& name : names) {
        std::string bytes;
        testing_support::ReadBytes(inbox + name, bytes);
        // The foreign files must keep their bytes, and the one new name must hold the complete
        // message.
        if (taken.count(name)) EXPECT_EQ("another program's file", bytes) << name;
        else EXPECT_EQ(Mail(1, "one\r\n"), bytes) << name;
    }
    EXPECT_EQ("OK", Cell(HeaderLists.MainHeaderGrid, 10, 1));
}
