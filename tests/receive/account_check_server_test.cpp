// The check against real POP3 servers: Dovecot with messages in two accounts, and a scripted
// server for the stop, the broken connection and the refused TOP.
#include <gtest/gtest.h>
#include "base/main_window_state.h"
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <cstdio>
#include <thread>
#include <vector>
#include "egrid32pro.h"
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "mailbox/index_file.h"
#include "receive/account_check.h"
#include "receive/check_commands.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "support/pop3_peers.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "support/box_answers.h"
#include "support/stand_in_main_window.h"

using pop3peers::DovecotPeer;
using pop3peers::ScriptedPop3Server;

namespace {

// The record has fixed-width fields padded with blanks, so it is filled with blanks first and goes
// to the file as its raw bytes. The password is not set here; the fixture stores that on its own.
std::string AccountRecordBytes(const std::string& title, int port, const std::string& user, char active = '1') {
    AccountRecord r;
    std::memset(&r, ' ', sizeof r);
    SetAccountField(r.Title, title);
    r.Authentication[0] = '0';
    r.Active[0] = active;
    r.Hidden[0] = '0';
    r.Ssl[0] = '0';
    SetAccountField(r.Pop3Server, "127.0.0.1");
    SetAccountField(r.SmtpServer, "127.0.0.1");
    SetAccountField(r.LogInName, user);
    SetAccountField(r.Pop3Port, std::to_string(port));
    SetAccountField(r.SmtpPort, "25");
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string BookRecord(const std::string& to) {
    AddressRecord record = NewAddressRecord();
    SetAddressField(record.ToAddress, to);
    SetAddressField(record.ToName, to);
    return AddressRecordBytes(record);
}

// An empty sender leaves out Return-Path and From, and an empty subject leaves out Subject. Lines
// in extra bring their own CR LF, as the blank line follows them directly. bodyBytes is the least
// size of the whole message, not of the body: with neither field the head is 64 bytes, and one
// body line of 43 makes 107, past the default of 100.
std::string Message(const std::string& from, const std::string& subject, const std::string& extra = "",
                    size_t bodyBytes = 100) {
    std::string m;
    if (!from.empty()) m += "Return-Path: <bounce@example.com>\r\nFrom: " + from + "\r\n";
    m += "To: tester@example.com\r\n";
    if (!subject.empty()) m += "Subject: " + subject + "\r\n";
    m += "Date: Tue, 6 Mar 2007 10:20:30 +0000\r\n" + extra + "\r\n";
    std::string line = "Body text of the message, one line of it.\r\n";
    while (m.size() < bodyBytes) m += line;
    return m;
}

// A main window of the test's own with the three grids, a clock, a program folder with an
// address book and the three list files, and the account file.
class CheckServerTest : public testing::Test {
protected:
    // The paths are pointed at the temporary folder before anything is loaded, so the tests work
    // on files of their own. The controls are registered before the dialog is opened, and the
    // header grids are added to the dialog before they are built.
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        ProgramFolder = folder;
        AccountFilePath = folder + "om-srv50.dat";
        AppPaths.BlackListPath = folder + "om-black.dat";
        AppPaths.WhiteListPath = folder + "om-white.dat";
        AppPaths.BlockedDomainsPath = folder + "om-dom.dat";
        stand_in::SetMainMeasures();
        Settings = SettingsValues{};
        dlg = stand_in::OpenDialog("check");
        ASSERT_NE(dlg, nullptr);
        MainWindow = dlg;
        stand_in::AddClock(dlg, "10:20:30");
        stand_in::AddAccountsGrid(dlg, 200);
        stand_in::AddHeaderGrids(dlg);
        stand_in::BuildHeaderGrids(dlg);
        ASSERT_TRUE(testing_support::WriteBytes(folder + "om-abook.dat", BookRecord("friend@known.org")));
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.BlackListPath,
                                                "spammer@junk.com                                  01 Jan 2020 x\r\n"));
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.BlockedDomainsPath, "blocked.biz\r\n"));
    }
    void TearDown() override {
        // The session is closed before the window goes, in case a test ended early with one open.
        // The grids are children of the dialog and die with it, so the global handles to them are
        // cleared.
        Pop3Quit();
        if (dlg) DestroyWindow(dlg);
        MainWindow = nullptr;
        AccountsList.AccountsGrid = HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
        testing_support::DeleteTree(folder);
    }
    // Writes the account file for the ports (each account logs in as `user`) and builds the list.
    void Accounts(const std::vector<int>& ports, const std::string& user, const std::string& password,
                  char active = '1') {
        std::string bytes;
        for (size_t i = 0; i < ports.size(); ++i)
            bytes += AccountRecordBytes("Account " + std::to_string(i + 1), ports[i], user, active);
        ASSERT_TRUE(testing_support::WriteBytes(AccountFilePath, bytes));
        LoadAccounts();
        ASSERT_TRUE(ReadAccountRecord(1));
        ASSERT_TRUE(StoreAccountPassword(CurrentAccountRecord, password));
        BuildAccountsGrid(dlg, MainId::AccountsGrid);
    }
    std::vector<std::pair<int, int>> RowPairs() const {
        std::vector<std::pair<int, int>> pairs;
        // Rows count from 1, and slot 0 is passed over. Fields 1 and 2 hold the account and the
        // number of the message within it.
        for (int i = 1; i <= ServerHeaderCount; ++i)
            pairs.emplace_back(std::stoi(HeaderRowField(ServerHeaderRows[i], 1)),
                               std::stoi(HeaderRowField(ServerHeaderRows[i], 2)));
        return pairs;
    }
    std::vector<std::pair<int, int>> EntryPairs() const {
        std::vector<std::pair<int, int>> pairs;
        // This table is expected to match the rows one for one; it too starts at 1, so its size is
        // one more than the number of messages.
        for (size_t i = 1; i < ServerMessageEntries.size(); ++i)
            pairs.emplace_back(ServerMessageEntries[i].Account, ServerMessageEntries[i].Number);
        return pairs;
    }
    std::string folder;
    HWND dlg = nullptr;
};

// A scripted server with `count` messages; the responder answers STAT, LIST, TOP and QUIT and
// lets the test change the answer to one command.
struct ScriptedMailbox {
    int count;
    // Answers a command itself when it returns true; an empty answer hangs up.
    std::function<bool(const std::string& command, std::string& answer)> special;
    // The special answer is asked for first. Returning false lets it watch a command, or act on
    // it, while the usual reply still goes out. The sizes agree with one another: with 3 messages
    // of 300 octets STAT says 900.
    std::string operator()(const std::string& command) const {
        std::string answer;
        if (special && special(command, answer)) return answer;
        if (command == "STAT") return "+OK " + std::to_string(count) + " " + std::to_string(count * 300) + "\r\n";
        int n = 0;
        if (std::sscanf(command.c_str(), "LIST %d", &n) == 1) return "+OK " + std::to_string(n) + " 300\r\n";
        // A POP3 reply of several lines ends with a dot on a line of its own. The message ends in
        // CR LF, so the dot appended to it starts a line.
        if (std::sscanf(command.c_str(), "TOP %d", &n) == 1)
            return "+OK\r\n" + Message("sender" + std::to_string(n) + "@example.com", "Message " + std::to_string(n)) +
                   ".\r\n";
        if (command == "QUIT") return "+OK bye\r\n";
        if (command == "NOOP") return "+OK\r\n";
        return "-ERR unknown\r\n";
    }
};

// The greeting and the log-in are scripted, and the mailbox answers what comes after. The server
// is not started here; the test calls Start itself once the script is complete.
void StartScripted(ScriptedPop3Server& server, const ScriptedMailbox& mailbox) {
    server.Send("+OK ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "+OK logged in\r\n");
    server.SetResponder(mailbox);
}

}  // namespace

TEST_F(CheckServerTest, CheckOfTwoDovecotAccountsListsFiveMessagesInOrder) {
    ASSERT_TRUE(DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    DovecotPeer first("tester", "secret"), second("tester", "secret");
    const std::string messages[5] = {
        Message("Friend <friend@known.org>", "From a friend"),
        Message("Spam <spammer@junk.com>", "Buy now", "", 3000),
        Message("", ""),  // neither sender nor subject: still listed
        Message("Jos\xE9 <jose@example.es>", "Caf\xE9", "X-Priority: 1\r\n"),
        Message("list@example.org", "Group news", "Sender: news@googlegroups.com\r\n", 1536),
    };
    for (int i = 0; i < 3; ++i) first.AddMessage(messages[i]);
    for (int i = 3; i < 5; ++i) second.AddMessage(messages[i]);
    ASSERT_TRUE(first.Start()) << first.LogText();
    ASSERT_TRUE(second.Start()) << second.LogText();
    ASSERT_NE(0, first.Port());
    ASSERT_NE(0, second.Port());
    Accounts({first.Port(), second.Port()}, "tester", "secret");

    CheckAllAccounts();

    ASSERT_EQ(5, ServerHeaderCount);
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    EXPECT_EQ(expected, RowPairs());
    EXPECT_EQ(expected, EntryPairs());
    // Slot 0 belongs to no account, so account 1 has 3 messages waiting and account 2 has 2.
    EXPECT_EQ((std::vector<int>{0, 3, 2}), WaitingCounts);
    struct Row {
        // 0xAE marks the sender from the address book, # the one from the black list and ! the
        // message whose Sender is at googlegroups.com; the other two have a blank.
        char mark;
        const char* subject;
        size_t octets;
    } rows[5] = {{'\xAE', "From a friend", messages[0].size()},
                 {'#', "Buy now", messages[1].size()},
                 {' ', "No subject...", messages[2].size()},
                 {' ', "Caf\xE9", messages[3].size()},
                 {'!', "Group news", messages[4].size()}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string& row = ServerHeaderRows[i + 1];
        EXPECT_EQ(std::string(1, rows[i].mark), HeaderRowField(row, 19));
        EXPECT_EQ(rows[i].subject, HeaderRowField(row, 11));
        // The size in the row must be that of the whole message as built, octet for octet,
        // although a check asks TOP for no more than the head and 20 lines.
        EXPECT_EQ(OctetCountField(std::to_string(rows[i].octets)), HeaderRowField(row, 17));
        EXPECT_EQ(MessageSizeText(rows[i].octets), HeaderRowField(row, 12));
        // The messages say 10:20:30; the key has the date first and 00 in place of the seconds.
        EXPECT_EQ("2007030610:20:00", HeaderRowField(row, 14));
    }
    EXPECT_EQ("1", HeaderRowField(ServerHeaderRows[4], 7));
    // Column comes before row in these calls: column 2 is the count of waiting messages, and row 0
    // is the title row.
    EXPECT_EQ("3", GridGetText(AccountsList.AccountsGrid, 2, 1));
    EXPECT_EQ("2", GridGetText(AccountsList.AccountsGrid, 2, 2));
    EXPECT_EQ("10:20:30", GridGetText(AccountsList.AccountsGrid, 3, 0)) << "the time of the check in the title";
    EXPECT_EQ(1, LastCheckWasAll);
    EXPECT_EQ(-1, Pop3.SessionAccount);
    EXPECT_EQ(0u, Pop3.Socket.load()) << "no session stays open";
    EXPECT_EQ((std::vector<int>{1, 2, 3}), first.RemainingMessages()) << "a check deletes nothing";
    EXPECT_EQ((std::vector<int>{1, 2}), second.RemainingMessages());
}

// Stop pressed as the server gets the fourth TOP: the fourth header is kept when its reply was in
// before the stop was seen, and dropped when the stop ended the wait for it (which of the two
// depends on the machine's timing); either way the rows kept are whole and nothing after is fetched.
TEST_F(CheckServerTest, StopDuringTheFourthHeaderKeepsTheRowsBeforeIt) {
    ScriptedPop3Server server;
    // The hook returns false, so the server still sends its usual reply to TOP 4 after the request
    // to stop is set.
    ScriptedMailbox mailbox{10, [](const std::string& command, std::string&) {
                                if (command == "TOP 4 20") ProgressWindows.StopRequest = 1;  // as the Stop button would
                                return false;
                            }};
    StartScripted(server, mailbox);
    ASSERT_TRUE(server.Start());
    Accounts({server.Port()}, "user", "pw");
    // The boxes are answered from this list without a user, and their texts are kept for the test
    // to compare.
    BoxAnswers answers({"OK"});
    EXPECT_TRUE(CheckAccount(1));
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_EQ("Download stopped...", answers.Texts()[0]);
    ASSERT_TRUE(ServerHeaderCount == 3 || ServerHeaderCount == 4) << ServerHeaderCount;
    for (int n = 1; n <= ServerHeaderCount; ++n) EXPECT_EQ("Message " + std::to_string(n), HeaderRowField(ServerHeaderRows[n], 11));
    EXPECT_EQ(0, LastCheckWasAll);
    const std::vector<std::string> commands = server.Commands();
    EXPECT_EQ(0, std::count(commands.begin(), commands.end(), "LIST 5")) << "nothing is fetched after Stop";
}

namespace {

// Presses the POP3 window's Stop from a thread timer once the server has sent that much of a
// trickling reply; the timer is served only while the check lets window messages through.
struct StopAt {
    const ScriptedPop3Server* server = nullptr;
    long long bytes = 0, pressedAt = -1;
    // A timer callback gets no pointer of the caller's, so the running StopAt is reached through
    // this static member.
    static inline StopAt* current = nullptr;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND window = ProgressWindows.Pop3ProgressWindow;
        // A tick may come before the progress window is there, or after the button was pressed;
        // both do nothing.
        if (!current || current->pressedAt >= 0 || !window) return;
        const long long sent = current->server->SplitBytesSent();
        if (sent < current->bytes) return;
        // Set before the message is sent: SendMessageA returns when the window has handled the
        // click, and a tick served in the meantime must not press again.
        current->pressedAt = sent;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(3807, BN_CLICKED), 0);
    }
};

}  // namespace

TEST_F(CheckServerTest, StopWhileAHeaderTricklesInEndsTheCheckAsAStop) {
    // A header of 30 KB, 64 bytes every 10 ms: some 4.7 s, never a pause of 50 ms.
    std::string head = "+OK\r\n";
    for (int i = 0; head.size() < 30000; ++i) head += "X-Long-" + std::to_string(i) + ": " + std::string(60, 'h') + "\r\n";
    head += "\r\n.\r\n";
    std::vector<size_t> cuts;
    for (size_t at = 64; at < head.size(); at += 64) cuts.push_back(at);
    ScriptedPop3Server server;
    server.Send("+OK ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "+OK\r\n").Reply("STAT", "+OK 1 30000\r\n");
    server.Reply("LIST 1", "+OK 1 30000\r\n").Expect("TOP 1 20").SendSplit(head, cuts, 10).Silent();
    ASSERT_TRUE(server.Start());
    Accounts({server.Port()}, "user", "pw");
    BoxAnswers answers({"OK"});
    StopAt stop;
    stop.server = &server;
    stop.bytes = 640;  // ten pieces into the header
    StopAt::current = &stop;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &StopAt::Tick);
    EXPECT_TRUE(CheckAccount(1));
    // Read at once, while the server may still be sending; later the number would tell nothing
    // about when the check ended.
    const long long sentWhenTheCheckEnded = server.SplitBytesSent();
    KillTimer(nullptr, timer);
    StopAt::current = nullptr;
    // However slowly the machine runs: windows that did not answer would see the Stop only once
    // the whole header was in, and a check that went on after it would wait for the rest.
    ASSERT_GE(stop.pressedAt, 0) << "the windows did not answer while the header came";
    EXPECT_LT(stop.pressedAt, static_cast<long long>(head.size()) / 2);
    // More than one piece must still be unsent when the check returns, which proves that it did
    // not wait for the whole header.
    EXPECT_LT(sentWhenTheCheckEnded, static_cast<long long>(head.size()) - 64);
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_EQ("Download stopped...", answers.Texts()[0]);
    EXPECT_EQ(0, ServerHeaderCount);
}

TEST_F(CheckServerTest, ConnectionLostInTopEmptiesTheTable) {
    ScriptedPop3Server server;
    // The server hangs up instead of answering the third TOP.
    ScriptedMailbox mailbox{5, [](const std::string& command, std::string& answer) {
                                answer.clear();
                                return command == "TOP 3 20";
                            }};
    StartScripted(server, mailbox);
    ASSERT_TRUE(server.Start());
    Accounts({server.Port()}, "user", "pw");
    BoxAnswers answers({"OK"});
    EXPECT_TRUE(CheckAccount(1));
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_EQ("Download stopped.\r\n\r\nIncomplete data received from server.\r\n\r\nPlease try again...",
              answers.Texts()[0]);
    // Two headers had come in whole before the break, and they are dropped too, unlike after a
    // stop or a refused TOP, where the finished rows stay.
    EXPECT_EQ(0, ServerHeaderCount) << "the rows of a broken fetch are not shown";
    EXPECT_EQ(1, GridRowCount(HeaderLists.MainHeaderGrid));
    EXPECT_EQ("", GridGetText(HeaderLists.MainHeaderGrid, 1, 1));
}

TEST_F(CheckServerTest, RefusedTopIsReportedAndTheNextAccountIsChecked) {
    ScriptedPop3Server refusing, fine;
    StartScripted(refusing, ScriptedMailbox{3, [](const std::string& command, std::string& answer) {
                                                answer = "-ERR message 2 is gone\r\n";
                                                return command == "TOP 2 20";
                                            }});
    StartScripted(fine, ScriptedMailbox{2, nullptr});
    ASSERT_TRUE(refusing.Start());
    ASSERT_TRUE(fine.Start());
    Accounts({refusing.Port(), fine.Port()}, "user", "pw");
    BoxAnswers answers({"OK"});
    CheckAllAccounts();
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_EQ("Error: -ERR message 2 is gone", answers.Texts()[0]);
    // Message 1 of the refusing account stays, its messages 2 and 3 are missing, and the second
    // account is fetched in full.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}}), RowPairs());
    const std::vector<std::string> commands = refusing.Commands();
    EXPECT_EQ(0, std::count(commands.begin(), commands.end(), "LIST 3")) << "the refused account's fetch ended";
}

TEST_F(CheckServerTest, CheckMakesTheFirstAccountActiveAndMarksForDownloadCanStopTheNext) {
    ScriptedPop3Server first, second;
    StartScripted(first, ScriptedMailbox{2, nullptr});
    StartScripted(second, ScriptedMailbox{1, nullptr});
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    // Both accounts start as inactive, and the check command, finding none active, turns on the
    // first.
    Accounts({first.Port(), second.Port()}, "user", "pw", '0');
    HeadersFetched = 0;
    RunCheckCommand();
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadBytes(AccountFilePath, bytes));
    ASSERT_EQ(2u * 266, bytes.size());
    // A record is 266 bytes and the Active flag is at offset 31, so the flag of the second account
    // is at 266 + 31 = 297.
    EXPECT_EQ('1', bytes[31]) << "account 1 became active";
    EXPECT_EQ('0', bytes[266 + 31]);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}), RowPairs());
    EXPECT_EQ(0, second.Connections()) << "the inactive account is skipped";
    EXPECT_EQ(1, first.Connections());

    // A message marked for download, and the user stays: nothing is checked, nothing changes.
    GridSetText(HeaderLists.MainHeaderGrid, 10, 1, "D/L");
    {
        BoxAnswers answers({"No"});
        RunCheckCommand();
        ASSERT_EQ(1u, answers.Texts().size());
        EXPECT_EQ(DownloadMarksQuestion(1), answers.Texts()[0]);
    }
    EXPECT_EQ(1, first.Connections());
    EXPECT_EQ(2, ServerHeaderCount);
    EXPECT_EQ("D/L", GridGetText(HeaderLists.MainHeaderGrid, 10, 1));
}

TEST_F(CheckServerTest, CheckWithoutAnyAccountWritesNothing) {
    ASSERT_TRUE(testing_support::WriteBytes(AccountFilePath, ""));
    LoadAccounts();
    BoxAnswers answers({"OK"});
    RunCheckCommand();
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_NE(std::string::npos, answers.Texts()[0].find("no account"));
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadBytes(AccountFilePath, bytes));
    // The command makes the first account active if none is; with no record to change, the file
    // must stay at 0 bytes.
    EXPECT_EQ("", bytes);
}

TEST_F(CheckServerTest, RepliesSplitAcrossSegmentsMakeWholeRows) {
    ScriptedPop3Server server;
    const std::string top = "+OK\r\n" + Message("split@example.com", "In pieces") + ".\r\n";
    server.Send("+OK ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "+OK\r\n").Reply("STAT", "+OK 2 600\r\n");
    // Cut at 2 and 7, the reply arrives as +O, then K 1 1, then 536 with its line end. A size
    // taken from the first two pieces would be 1 and not 1536.
    server.Expect("LIST 1").SendSplit("+OK 1 1536\r\n", {2, 7});
    // The cut at 4 parts the CR from the LF of the first line, and the one at size - 3 leaves the
    // closing dot line to arrive alone.
    server.Expect("TOP 1 20").SendSplit(top, {1, 4, 30, top.size() - 3});
    server.Expect("LIST 2").SendSplit("+OK 2 2560\r\n", {11});
    // Here just the final LF is late, so the reply is not yet whole when the dot comes in.
    server.Expect("TOP 2 20").SendSplit(top, {top.size() - 1});
    server.SetResponder(ScriptedMailbox{2, nullptr});
    ASSERT_TRUE(server.Start());
    Accounts({server.Port()}, "user", "pw");
    EXPECT_TRUE(CheckAccount(1));
    EXPECT_EQ("", server.Mismatch());
    ASSERT_EQ(2, ServerHeaderCount);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ("In pieces", HeaderRowField(ServerHeaderRows[i], 11));
        // 1536 octets are 1.5 K and 2560 are 2.5 K; both show as 2 K, so a half goes to the even
        // number.
        EXPECT_EQ("2 K", HeaderRowField(ServerHeaderRows[i], 12));
    }
    EXPECT_EQ("        1536", HeaderRowField(ServerHeaderRows[1], 17));
    EXPECT_EQ("        2560", HeaderRowField(ServerHeaderRows[2], 17));
}

TEST_F(CheckServerTest, ConnectionLostRightAfterTheLogInIsToldNotShownAsAnEmptyMailbox) {
    ScriptedPop3Server server;
    server.Send("+OK ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "+OK logged in\r\n").Expect("STAT").Drop();
    ASSERT_TRUE(server.Start());
    Accounts({server.Port()}, "user", "pw");
    // The cell starts with a blank, so that a 0 written for the failed account would be seen.
    GridSetText(AccountsList.AccountsGrid, 2, 1, " ");
    BoxAnswers answers({"OK"});
    CheckAllAccounts();
    ASSERT_EQ(1u, answers.Texts().size());
    EXPECT_EQ(ConnectionLostText("127.0.0.1", "The server closed the connection."), answers.Texts()[0]);
    // -1 means that the number for the account is not known, as against 0 for an empty mailbox.
    EXPECT_EQ((std::vector<int>{0, -1}), WaitingCounts);
    EXPECT_EQ(" ", GridGetText(AccountsList.AccountsGrid, 2, 1)) << "no count of 0";
    EXPECT_EQ(0, ServerHeaderCount);
}

// Two accounts with the same log-in and server share one stored password; when it is wrong,
// each account fails in turn, and each retry question names the account it is about.
TEST_F(CheckServerTest, AWrongSharedPasswordNamesEachFailingAccountInItsQuestion) {
    ASSERT_TRUE(DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    // A log-in name of this test's own: stored passwords are shared by every test of the machine.
    const std::string user = "sharer" + std::to_string(GetCurrentProcessId());
    DovecotPeer server(user, "secret");
    server.AddMessage(Message("Friend <friend@known.org>", "Waiting"));
    ASSERT_TRUE(server.Start()) << server.LogText();
    Accounts({server.Port(), server.Port()}, user, "not the password");
    ASSERT_TRUE(ReadAccountRecord(2));
    // The password was stored through record 1 and is read here through record 2.
    EXPECT_EQ(GetAccountPassword(CurrentAccountRecord), "not the password") << "one password for both";

    // No to both questions: the check gives up the first account, goes on to the second, and tries
    // neither again.
    BoxAnswers boxes({"No", "No"});
    CheckAllAccounts();

    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 2u) << server.LogText();
    for (int account = 1; account <= 2; ++account) {
        SCOPED_TRACE(account);
        const std::string& text = texts[account - 1];
        // rfind with position 0 tests whether the text begins this way. The account's title comes
        // first, and it is what tells the two questions apart, as both come from the same server
        // and log-in.
        EXPECT_EQ(text.rfind("Account: Account " + std::to_string(account) + "\r\n\r\nThe mailhost reports:\r\nError: -ERR", 0),
                  0u)
            << text;
        EXPECT_NE(text.find("Authentication failed"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 11), "\r\n\r\nRetry ?");
    }
    EXPECT_EQ(0, ServerHeaderCount);
    EXPECT_EQ((std::vector<int>{1}), server.RemainingMessages());
}
