/*
 * Drives the POP3 session code against servers on the local machine and checks what comes back:
 * return values, the shared Pop3 state, message box texts, progress lines and the commands the
 * server received. A typical session test scripts a ScriptedPop3Server, starts it to learn its
 * port, writes an account record with that port, prepares box answers and then calls Pop3Login.
 * The code under test keeps its state in globals such as Pop3, ProgressWindows and MainWindow, so
 * the fixture resets many of them before a test and ends the session after it. One test repeats
 * the main path against a real Dovecot, and three plain tests check STAT parsing, the pause timer
 * and the date text without a server.
 */
#include <gtest/gtest.h>
#include "base/main_window_state.h"
#include <functional>
#include <string>
#include <vector>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "support/box_answers.h"
#include "support/pop3_peers.h"
#include "support/dialog_fixture.h"
#include "support/window_helpers.h"
#include "toolkit/scramble.h"
#include "support/temp_folder.h"

using pop3peers::DovecotPeer;
using pop3peers::ScriptedPop3Server;

namespace {

// The default user and password match the commands that OneLogIn expects. The port has no usable
// default, because it is known only once a server runs.
struct AccountSetup {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string user = "tester";
    std::string password = "secret";
    // A single character, since WriteAccount stores it straight into the first byte of the record
    // field. Only '0' makes the log-in skip the account.
    char active = '1';
    char ssl = '0';
    std::string title = "Home";
};

class Pop3Test : public ::testing::Test {
protected:
    // These globals outlive a single test, so a value left by one test would steer the next.
    // TimeoutMs and StopRequest are not reset here; the test that changes them puts them back
    // itself.
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        ProgramTitle = "Ostra Mail VOVU";
        AccountFilePath = folder_.Path() + "om-srv50.dat";
        // Zero reduces the session's waits to nothing, which keeps the tests fast and lets the
        // keep-alive thread send without pausing.
        Pop3.WaitPercent = 0;
        MainWindow = nullptr;
        ProgressWindows.WatchRunning = 0;
        Pop3.CountOnlyMode = 0;
        Pop3.IncludeInactiveAccounts = 0;
        Pop3.SessionAccount = -1;
        Pop3.KeepAliveStop = 0;
    }
    void TearDown() override {
        // Must come before the window goes, because ending a session also switches the two
        // connection pictures in MainWindow.
        Pop3Quit();
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
    }

    // Writes record n of the account file. The password goes into the record's old scrambled
    // field, which the session reads like a stored credential.
    void WriteAccount(int n, const AccountSetup& setup) {
        // Starts from a blank record so that nothing of an earlier account survives. The record is
        // built in the global itself, so a call also replaces whichever record was current.
        CurrentAccountRecord = AccountRecord{};
        AccountRecord& r = CurrentAccountRecord;
        SetAccountField(r.Title, setup.title);
        SetAccountField(r.Authentication, "0");
        r.Active[0] = setup.active;
        SetAccountField(r.Hidden, "0");
        r.Ssl[0] = setup.ssl;
        SetAccountField(r.Pop3Server, setup.host);
        SetAccountField(r.SmtpServer, setup.host);
        SetAccountField(r.LogInName, setup.user);
        std::string scrambled = setup.password;
        SetAccountField(r.Password, ScrambleText(scrambled));
        SetAccountField(r.Pop3Port, std::to_string(setup.port));
        SetAccountField(r.SmtpPort, "25");
        // A failed ASSERT leaves only this helper, not the test that called it. The test then runs
        // on and fails at the log-in, so look for the first failure in the output.
        ASSERT_TRUE(WriteAccountRecord(n));
    }

    // Record n with the default account of the tests on that port.
    void WriteAccountOnPort(int n, int port) {
        AccountSetup setup;
        setup.port = port;
        WriteAccount(n, setup);
    }

    // A window with the two connection pictures, as the main window has them.
    void OpenMainWindowStandIn() {
        // Neither this window nor its children get WS_VISIBLE, so both pictures count as hidden
        // until the session code shows one.
        MainWindow = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        for (int id : {MainId::Connected, MainId::NotConnected})
            CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, MainWindow,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    bool Visible(int id) const { return (GetWindowLongA(GetDlgItem(MainWindow, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    TempFolder folder_;
    BoxAnswers fallback_;  // closes a box that no answerer of the test takes
};

// A server that plays one log-in: greeting, USER, PASS with the given answer, then QUIT.
void OneLogIn(ScriptedPop3Server& server, const std::string& passReply) {
    // The script ends with the answer to PASS. A test that goes on to STAT, NOOP or QUIT has to
    // add those steps itself, before it starts the server.
    server.Send("+OK ready\r\n").Reply("USER tester", "+OK\r\n").Reply("PASS secret", passReply);
}

// Runs the wait (bounded) until the thread has ended.
bool Ended(HANDLE thread, DWORD ms) {
    // A thread handle becomes signalled when the thread ends, so a wait of 0 ms merely asks
    // whether it is still running. The handle stays open and the caller closes it.
    const bool ended = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
    return ended;
}

}  // namespace

// A log-in makes at most three connections. Two times Yes leads to the third attempt, whose
// failure is final without a question; a No ends the log-in after the attempt it belongs to.
TEST_F(Pop3Test, RefusedPasswordCostsThreeAttemptsEachAfterTheRetryQuestion) {
    struct Case {
        std::vector<std::string> answers;
        int connections;
    } cases[] = {
        {{"Yes", "Yes"}, 3},
        {{"Yes", "No"}, 2},
        {{"No"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connections);
        ScriptedPop3Server server;
        for (int attempt = 1; attempt <= c.connections; ++attempt) {
            // Numbering the refusals shows that each question quotes the reply of its own attempt
            // and not an older one.
            OneLogIn(server, "-ERR [AUTH] wrong " + std::to_string(attempt) + "\r\n");
            // Every attempt takes a new connection, so the script has to close the current one
            // before the next greeting can be played.
            server.Reply("QUIT", "+OK bye\r\n").Drop();
        }
        ASSERT_TRUE(server.Start());
        AccountSetup setup;
        setup.port = server.Port();
        WriteAccount(1, setup);
        // Has to exist before the log-in, because Pop3Login does not return while its question is
        // open.
        BoxAnswers boxes(c.answers);
        EXPECT_FALSE(Pop3Login(1));
        EXPECT_EQ(0u, Pop3.Socket.load());
        EXPECT_EQ(c.connections, server.Connections());
        EXPECT_EQ("", server.Mismatch());
        ASSERT_EQ(c.answers.size(), boxes.Texts().size()) << "a question before every retry, none after the last";
        for (size_t i = 0; i < boxes.Texts().size(); ++i)
            EXPECT_EQ("Account: Home\r\n\r\nThe mailhost reports:\r\nError: -ERR [AUTH] wrong " +
                          std::to_string(i + 1) + "\r\n\r\nRetry ?",
                      boxes.Texts()[i]);
        // The status keeps the last refusal, even one that was never shown in a box. With two
        // times Yes the boxes quote wrong 1 and wrong 2, while the status ends in wrong 3.
        EXPECT_EQ("Error: -ERR [AUTH] wrong " + std::to_string(c.connections), Pop3.StatusText);
        EXPECT_EQ(std::string(AccountFieldText(CurrentAccountRecord.Title)), "Home");
    }
}

TEST_F(Pop3Test, LogInOutcomes) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPop3Server&)> script;
        AccountSetup setup;
        bool loggedIn;
        std::string status;
        // For a case that logs in, the closing QUIT is left out here; the loop below adds it to
        // the script and takes it off the received commands again.
        std::vector<std::string> commands;
        // The number of retry questions. No answers are supplied in this test, so a question is
        // closed without a Yes and no second attempt follows.
        int questions;
    };
    AccountSetup inactive;
    inactive.active = '0';
    AccountSetup oddActive;
    // Shows that the check is for '0' alone and not for '1'.
    oddActive.active = 'x';
    const Case cases[] = {
        {"greeting not +OK is not examined",
         [](ScriptedPop3Server& s) {
             // The short expectation USER is met by the full command USER tester. The exact
             // wording is compared afterwards through the list of received commands.
             s.Send("-ERR not quite ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "+OK in\r\n");
         },
         {}, true, "", {"USER tester", "PASS secret"}, 0},
        {"+ok in lower case to PASS is a refusal",
         [](ScriptedPop3Server& s) { OneLogIn(s, "+ok logged in\r\n"); s.Reply("QUIT", "+OK\r\n"); },
         {}, false, "Error: +ok logged in", {"USER tester", "PASS secret", "QUIT"}, 1},
        {"USER refused: QUIT, then the session's own QUIT",
         [](ScriptedPop3Server& s) {
             s.Send("+OK\r\n").Reply("USER", "-ERR who?\r\n").Reply("QUIT", "+OK\r\n").Reply("QUIT", "+OK\r\n");
         },
         {}, false, "Error: -ERR who?", {"USER tester", "QUIT", "QUIT"}, 1},
        {"replies split across segments",
         [](ScriptedPop3Server& s) {
             // The pieces break inside the status word and before the line end. A reader that took
             // one receive for one reply would see a fragment such as +O and treat it as a
             // refusal.
             s.SendSplit("+OK ready\r\n", {2, 5}).Expect("USER").SendSplit("+OK\r\n", {1}).Expect("PASS");
             s.SendSplit("+OK logged in\r\n", {2, 3, 9}, 30);
         },
         {}, true, "", {"USER tester", "PASS secret"}, 0},
        {"empty reply to PASS: dropped at once, no retry",
         [](ScriptedPop3Server& s) { s.Send("+OK\r\n").Reply("USER", "+OK\r\n").Expect("PASS").Drop(); },
         {}, false, "Error: Password incorrect?", {"USER tester", "PASS secret"}, 0},
        {"blank reply to PASS counts as empty",
         [](ScriptedPop3Server& s) { OneLogIn(s, "   \r\n"); s.Silent(); },
         {}, false, "Error: Password incorrect?", {"USER tester", "PASS secret"}, 0},
        {"an inactive account is skipped", [](ScriptedPop3Server&) {}, inactive, false, "", {}, 0},
        {"an Active field other than 0 logs in",
         [](ScriptedPop3Server& s) { OneLogIn(s, "+OK\r\n"); }, oddActive, true, "", {"USER tester", "PASS secret"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        c.script(server);
        if (c.loggedIn) server.Reply("QUIT", "+OK\r\n");
        ASSERT_TRUE(server.Start());
        AccountSetup setup = c.setup;
        setup.port = server.Port();
        WriteAccount(1, setup);
        BoxAnswers boxes;
        EXPECT_EQ(c.loggedIn, Pop3Login(1));
        // The socket value is the mark of a live session: it must be nonzero after a successful
        // log-in and zero again after any failed or skipped one.
        EXPECT_EQ(c.loggedIn, Pop3.Socket.load() != 0);
        EXPECT_EQ(c.status, Pop3.StatusText);
        EXPECT_EQ(c.questions, static_cast<int>(boxes.Texts().size()));
        Pop3Quit();
        // The server runs on its own, so without this wait the command list could be read before
        // the final QUIT has been recorded.
        server.WaitDone(2000);
        std::vector<std::string> commands = server.Commands();
        if (c.loggedIn) {
            // Stops the case here if nothing was received, since back and pop_back on an empty
            // vector are undefined.
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ("QUIT", commands.back());
            commands.pop_back();
        }
        EXPECT_EQ(c.commands, commands);
        EXPECT_EQ("", server.Mismatch());
    }
}

TEST_F(Pop3Test, UnreachableServerAsksWithNoReplyText) {
    AccountSetup setup;
    // A port without a listener makes the connection itself fail. There is no server line to quote
    // then, so the status is the fixed sentence without the Error: prefix.
    setup.port = pop3peers::FreeLoopbackPort();  // nothing listens there
    WriteAccount(1, setup);
    BoxAnswers boxes({"Yes", "Yes"});
    EXPECT_FALSE(Pop3Login(1));
    EXPECT_EQ("No reply from Server.", Pop3.StatusText);
    // Two questions for three attempts, the same rule as for a refused password.
    ASSERT_EQ(2u, boxes.Texts().size());
    EXPECT_EQ("Account: Home\r\n\r\nThe mailhost reports:\r\nNo reply from Server.\r\n\r\nRetry ?", boxes.Texts()[0]);
}

TEST_F(Pop3Test, DuringTheWatchAFailedAttemptEndsTheLogInWithoutAQuestion) {
    ScriptedPop3Server server;
    OneLogIn(server, "-ERR no\r\n");
    server.Reply("QUIT", "+OK\r\n");
    ASSERT_TRUE(server.Start());
    WriteAccountOnPort(1, server.Port());
    ProgressWindows.WatchRunning = 1;
    // The Yes lies ready on purpose: if a question did appear, it would be answered, recorded in
    // Texts and followed by a second connection.
    BoxAnswers boxes({"Yes"});
    EXPECT_FALSE(Pop3Login(1));
    ProgressWindows.WatchRunning = 0;
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(1, server.Connections());
    EXPECT_EQ("Error: -ERR no", Pop3.StatusText);
}

TEST_F(Pop3Test, SslAccountWithoutTheTunnelProgramStopsBeforeConnecting) {
    AppPaths.StunnelExePath = folder_.Path() + "stunnel.exe";  // not there
    AppPaths.StunnelConfigPath = folder_.Path() + "stunnel.conf";
    // The server listens only to prove a negative. If the session fell back to a plain connection
    // on this port, the connection count would no longer be 0.
    ScriptedPop3Server server;
    OneLogIn(server, "+OK\r\n");
    ASSERT_TRUE(server.Start());
    AccountSetup setup;
    setup.port = server.Port();
    setup.ssl = '1';
    WriteAccount(1, setup);
    BoxAnswers boxes({"OK"});
    EXPECT_FALSE(Pop3Login(1));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("For an SSL connection you need to install sTunnel."));
    EXPECT_EQ(0, server.Connections());
    EXPECT_EQ(0u, Pop3.Socket.load());
}

TEST_F(Pop3Test, ProgressLines) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPop3Server&)> script;
        AccountSetup setup;
        std::vector<std::string> answers;
        // Whether a successful log-in is followed by STAT, which replaces the second progress line
        // with the summary.
        bool stat;
        int countOnly;
        std::string line2, line3;
    };
    AccountSetup inactive;
    inactive.active = '0';
    AccountSetup unreachable;
    // Minus one is only a marker; the loop swaps it for a port on which nothing listens.
    unreachable.port = -1;
    // Also serves the case that gives up after one refusal. The rest of the script then stays
    // unplayed, which is why this test does not ask the server for mismatches.
    const auto refusedThrice = [](ScriptedPop3Server& s) {
        for (int i = 0; i < 3; ++i) {
            OneLogIn(s, "-ERR no\r\n");
            s.Reply("QUIT", "+OK\r\n").Drop();
        }
    };
    const Case cases[] = {
        {"logged in", [](ScriptedPop3Server& s) { OneLogIn(s, "+OK\r\n"); }, {}, {}, false, 0, "Connecting to Home",
         "Home found. Authorizing..."},
        {"skipped", [](ScriptedPop3Server&) {}, inactive, {}, false, 0, "Skipping Home", ""},
        {"empty reply to PASS", [](ScriptedPop3Server& s) { s.Send("+OK\r\n").Reply("USER", "+OK\r\n").Expect("PASS").Drop(); },
         {}, {}, false, 0, "Error: Password incorrect?", "..or Server down..?"},
        {"refused, no retry", refusedThrice, {}, {"No"}, false, 0, "Connecting to Home", "Error: -ERR no"},
        {"refused three times", refusedThrice, {}, {"Yes", "Yes"}, false, 0, "Retry # 3",
         "No reply from server, please try later."},
        {"unreachable, no retry", [](ScriptedPop3Server&) {}, unreachable, {"No"}, false, 0, "Connecting to Home",
         "No reply from Server."},
        {"two messages", [](ScriptedPop3Server& s) { OneLogIn(s, "+OK\r\n"); s.Reply("STAT", "+OK 2 3000\r\n"); }, {}, {},
         true, 0, "2 messages. 3 K", "Home found. Authorizing..."},
        {"no messages", [](ScriptedPop3Server& s) { OneLogIn(s, "+OK\r\n"); s.Reply("STAT", "+OK 0 0\r\n"); }, {}, {},
         true, 0, "0 message.  0 K", "No messages waiting..."},
        {"counting only", [](ScriptedPop3Server& s) { OneLogIn(s, "+OK\r\n"); s.Reply("STAT", "+OK 4 100\r\n"); }, {}, {},
         true, 1, "Connecting to Home", "Home found. Authorizing..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        c.script(server);
        server.Reply("QUIT", "+OK\r\n");
        ASSERT_TRUE(server.Start());
        AccountSetup setup = c.setup;
        setup.port = setup.port < 0 ? pop3peers::FreeLoopbackPort() : server.Port();
        WriteAccount(1, setup);
        Pop3.CountOnlyMode = c.countOnly;
        // The window must be open before the log-in, because the progress lines are written into
        // its controls as the session goes along.
        ShowPop3Progress();
        ASSERT_NE(nullptr, ProgressWindows.Pop3ProgressWindow);
        BoxAnswers boxes(c.answers);
        if (Pop3Login(1) && c.stat) Pop3Stat(1);
        // Reads the live controls, so it can be used only until HidePop3Progress below.
        auto line = [](int id) {
            char text[256] = {};
            GetDlgItemTextA(ProgressWindows.Pop3ProgressWindow, id, text, sizeof text);
            return std::string(text);
        };
        // In count-only mode the log-in time is not shown, and STAT leaves the lines of the log-in
        // as they are.
        if (c.countOnly) {
            EXPECT_EQ("", line(3801));
        } else {
            SYSTEMTIME now;
            GetLocalTime(&now);
            // Ten characters cover the month and at least the first digit of the day, for example
            // "May 7, 201" or "December 3". The time of day is cut off, so a second that passes
            // between log-in and check does no harm.
            EXPECT_EQ(LoginDateText(now).substr(0, 10), line(3801).substr(0, 10));
        }
        EXPECT_EQ(c.line2, line(3802));
        EXPECT_EQ(c.line3, line(3803));
        HidePop3Progress();
        Pop3Quit();
    }
}

TEST(Pop3Stat, RepliesAndSummaries) {
    struct Case {
        // The raw answer. The status word is case-sensitive, a missing line end is accepted, and
        // an answer without +OK, the empty one included, counts as no messages.
        std::string reply;
        int count;
        long long octets;
        // Octets are rounded to the nearest K by adding 512 before dividing by 1024: 1535 gives
        // 2047 / 1024 = 1, while 1536 gives 2048 / 1024 = 2. Only the K figure gets thousands
        // separators, so 1500 messages stays ungrouped. Counts of 0 and 1 use the singular,
        // followed by two spaces.
        std::string summary;
    } cases[] = {
        {"+OK 1 2048\r\n", 1, 2048, "1 message.  2 K"},
        {"+OK 12 1536000\r\n", 12, 1536000, "12 messages. 1,500 K"},
        {"+OK 2 1535\r\n", 2, 1535, "2 messages. 1 K"},
        {"+OK 3 1536\r\n", 3, 1536, "3 messages. 2 K"},
        {"+OK 1500 1073741824\r\n", 1500, 1073741824, "1500 messages. 1,048,576 K"},
        {"+OK 0 0\r\n", 0, 0, "0 message.  0 K"},
        {"+OK 7 700", 7, 700, "7 messages. 1 K"},
        {"-ERR mailbox locked\r\n", 0, 0, "0 message.  0 K"},
        {"+ok 5 100\r\n", 0, 0, "0 message.  0 K"},
        {"", 0, 0, "0 message.  0 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const StatReply stat = ParseStatReply(c.reply);
        EXPECT_EQ(c.count, stat.count);
        EXPECT_EQ(c.octets, stat.octets);
        EXPECT_EQ(c.summary, StatSummaryText(stat));
    }
    EXPECT_EQ("999", ansi::GroupThousands(999));
    EXPECT_EQ("1,000", ansi::GroupThousands(1000));
    EXPECT_EQ("123,456,789", ansi::GroupThousands(123456789));
}

TEST_F(Pop3Test, StatCountsEndsAnEmptySessionAndReportsABrokenOne) {
    struct Case {
        const char* name;
        std::function<void(ScriptedPop3Server&)> afterStat;
        // Minus one stands for a broken connection and so differs from 0, which means an empty
        // mailbox or a refused STAT.
        int count;
        // With no messages Pop3Stat sends QUIT itself and the socket is gone. After a broken
        // connection it leaves the socket, and the caller has to call Pop3Quit.
        bool sessionLeft;
        std::string summary;
    } cases[] = {
        {"three messages",
         [](ScriptedPop3Server& s) { s.Send("+OK 3 4096\r\n").Reply("QUIT", "+OK\r\n"); }, 3, true, "3 messages. 4 K"},
        {"split reply",
         [](ScriptedPop3Server& s) { s.SendSplit("+OK 12 1536000\r\n", {6, 9}).Reply("QUIT", "+OK\r\n"); }, 12, true,
         "12 messages. 1,500 K"},
        {"empty mailbox ends the session",
         [](ScriptedPop3Server& s) { s.Send("+OK 0 0\r\n").Reply("QUIT", "+OK\r\n"); }, 0, false, "0 message.  0 K"},
        {"refusal counts as empty", [](ScriptedPop3Server& s) { s.Send("-ERR locked\r\n").Reply("QUIT", "+OK\r\n"); },
         0, false, "0 message.  0 K"},
        {"dropped connection", [](ScriptedPop3Server& s) { s.Drop(); }, -1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        OneLogIn(server, "+OK\r\n");
        // Only waits for the command. The answer, or the hang-up, comes from the case's own steps
        // that follow.
        server.Expect("STAT");
        c.afterStat(server);
        ASSERT_TRUE(server.Start());
        AccountSetup setup;
        setup.port = server.Port();
        WriteAccount(1, setup);
        OpenMainWindowStandIn();
        ASSERT_TRUE(Pop3Login(1));
        EXPECT_TRUE(Visible(MainId::Connected));
        // For the dropped connection this call also puts up a message box. No answerer is set
        // here, so the fixture's fallback_ closes it.
        EXPECT_EQ(c.count, Pop3Stat(1));
        EXPECT_EQ(c.sessionLeft, Pop3.Socket.load() != 0) << "the caller ends a broken session";
        // The dropped case expects an empty text although the case before it ended with a summary,
        // so an old summary must not survive into a new session.
        EXPECT_EQ(c.summary, Pop3.StatSummary);
        EXPECT_EQ(c.count > 0, Visible(MainId::Connected));
        // The picture follows the count and not the socket: after a broken connection it already
        // shows not connected while the socket is still set.
        EXPECT_EQ(c.count <= 0, Visible(MainId::NotConnected));
        Pop3Quit();
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        EXPECT_EQ("", server.Mismatch());
    }
}

TEST_F(Pop3Test, CountOnlyModeLeavesTheSummaryAlone) {
    ScriptedPop3Server server;
    OneLogIn(server, "+OK\r\n");
    server.Reply("STAT", "+OK 4 100\r\n");
    ASSERT_TRUE(server.Start());
    WriteAccountOnPort(1, server.Port());
    // In normal mode this answer would leave "4 messages. 0 K" as the summary, since (100 + 512) /
    // 1024 is 0.
    Pop3.CountOnlyMode = 1;
    ASSERT_TRUE(Pop3Login(1));
    EXPECT_EQ(4, Pop3Stat(1));
    EXPECT_EQ("", Pop3.StatSummary);
}

TEST_F(Pop3Test, StatWithRetriesAsksAtMostThreeTimes) {
    struct Case {
        // The count the caller hopes for. STAT is repeated while the answer differs from it, and
        // after the third time the last answer is returned as it is.
        int expected;
        std::vector<std::string> replies;
        int result;
        int stats;
    } cases[] = {
        {5, {"+OK 4 100\r\n", "+OK 4 100\r\n", "+OK 4 100\r\n"}, 4, 3},
        {5, {"+OK 4 100\r\n", "+OK 5 120\r\n"}, 5, 2},
        {4, {"+OK 4 100\r\n"}, 4, 1},
        {0, {"+OK 0 0\r\n"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScriptedPop3Server server;
        OneLogIn(server, "+OK\r\n");
        for (const std::string& reply : c.replies) server.Reply("STAT", reply);
        server.Reply("QUIT", "+OK\r\n");
        ASSERT_TRUE(server.Start());
        AccountSetup setup;
        setup.port = server.Port();
        WriteAccount(1, setup);
        ASSERT_TRUE(Pop3Login(1));
        EXPECT_EQ(c.result, Pop3StatWithRetries(1, c.expected));
        // Holds for the expected count of 0 too. Unlike Pop3Stat, this function does not end the
        // session of an empty mailbox.
        EXPECT_NE(0u, Pop3.Socket.load()) << "no QUIT";
        Pop3Quit();
        server.WaitDone(2000);
        int stats = 0;
        for (const std::string& command : server.Commands()) stats += command == "STAT";
        EXPECT_EQ(c.stats, stats);
        EXPECT_EQ("", server.Mismatch());
    }
    // A broken connection gives -1 at once.
    ScriptedPop3Server server;
    OneLogIn(server, "+OK\r\n");
    server.Expect("STAT").Drop();
    ASSERT_TRUE(server.Start());
    WriteAccountOnPort(1, server.Port());
    ASSERT_TRUE(Pop3Login(1));
    // The script holds a single STAT and then hangs up. A broken connection is not a differing
    // count, so it uses up no further tries.
    EXPECT_EQ(-1, Pop3StatWithRetries(1, 5));
}

TEST_F(Pop3Test, QuitWithoutASessionOnlyChangesThePictures) {
    OpenMainWindowStandIn();
    ShowConnected();
    EXPECT_TRUE(Visible(MainId::Connected));
    EXPECT_FALSE(Visible(MainId::NotConnected));
    // Any account number will do; it serves to show that Pop3Quit leaves the field alone and that
    // only LogOffServer clears it to -1.
    Pop3.SessionAccount = 3;
    Pop3Quit();
    EXPECT_FALSE(Visible(MainId::Connected));
    EXPECT_TRUE(Visible(MainId::NotConnected));
    EXPECT_EQ(3, Pop3.SessionAccount);
    EXPECT_EQ(0u, Pop3.Socket.load());
    LogOffServer();
    EXPECT_EQ(-1, Pop3.SessionAccount);
}

TEST_F(Pop3Test, SessionIsOpenOnlyForTheSelectedMessagesAccount) {
    ScriptedPop3Server server;
    OneLogIn(server, "+OK\r\n");
    server.Reply("QUIT", "+OK\r\n");
    ASSERT_TRUE(server.Start());
    WriteAccountOnPort(1, server.Port());
    WriteAccountOnPort(2, server.Port());
    EXPECT_FALSE(Pop3SessionIsOpen()) << "no socket";
    ASSERT_TRUE(Pop3Login(1));
    // The check compares this field with the account of the selected message, so the test sets
    // both sides itself.
    Pop3.SessionAccount = 1;
    SelectedServerMessage.Account = 1;
    EXPECT_TRUE(Pop3SessionIsOpen());
    SelectedServerMessage.Account = 2;
    // Not a pure query: when the accounts differ, the call also sends QUIT and closes the session.
    // Code that calls it must not count on the old connection afterwards.
    EXPECT_FALSE(Pop3SessionIsOpen());
    EXPECT_EQ(0u, Pop3.Socket.load()) << "the other account's session is ended";
    server.WaitDone(2000);
    EXPECT_EQ("QUIT", server.Commands().back());
}

TEST_F(Pop3Test, KeepAliveNeverInterleavesWithTheWindowThread) {
    ScriptedPop3Server server;
    OneLogIn(server, "+OK\r\n");
    // Answers by command instead of by a fixed order, because nobody can say how the commands of
    // the two threads will alternate.
    server.SetResponder(
        [](const std::string& command) -> std::string {
            if (command == "NOOP") return "+OK\r\n";
            if (command == "STAT") return "+OK 7 7168\r\n";
            if (command == "QUIT") return "+OK bye\r\n";
            return "-ERR unknown\r\n";
        },
        1);
    ASSERT_TRUE(server.Start());
    WriteAccountOnPort(1, server.Port());
    ASSERT_TRUE(Pop3Login(1));
    // With the waits at nothing the thread sends NOOP after NOOP.
    HANDLE thread = CreateThread(nullptr, 0, KeepAliveThread, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    int wrong = 0;
    for (int i = 0; i < 300; ++i) {
        // The scripted count is the expected one, so each call sends one STAT. If the threads
        // mixed up their answers, the +OK of a NOOP would arrive here and the result would not be
        // 7.
        wrong += Pop3StatWithRetries(1, 7) != 7;
        std::string reply;
        // The opposite mix-up: a NOOP that received the STAT answer would read "+OK 7 7168". The
        // line comes back without its line end, hence the bare +OK.
        wrong += !Pop3ExchangeLine("NOOP", reply) || reply != "+OK";
    }
    // Pop3Quit waits for an exchange in progress; the thread then ends by itself.
    Pop3Quit();
    EXPECT_TRUE(Ended(thread, 5000));
    CloseHandle(thread);
    EXPECT_EQ(0, wrong);
    // Answers alone could match by luck, so the server's own count of overlapping commands is
    // checked as well.
    EXPECT_EQ(0, server.Overlaps());
    // Starts below zero by the 300 NOOPs of the loop above, so what remains after counting is the
    // thread's share. More than 310 in total are needed to pass.
    int threadNoops = -300;  // the window thread's own
    for (const std::string& command : server.Commands()) threadNoops += command == "NOOP";
    EXPECT_GT(threadNoops, 10) << "the keep-alive ran beside the window thread";
}

TEST_F(Pop3Test, KeepAliveEndsOnARefusedNoopAndSoonAfterTheStopFlag) {
    {
        ScriptedPop3Server server;
        OneLogIn(server, "+OK\r\n");
        server.Reply("NOOP", "-ERR timeout\r\n").Reply("QUIT", "+OK\r\n");
        ASSERT_TRUE(server.Start());
        AccountSetup setup;
        setup.port = server.Port();
        WriteAccount(1, setup);
        ASSERT_TRUE(Pop3Login(1));
        HANDLE thread = CreateThread(nullptr, 0, KeepAliveThread, nullptr, 0, nullptr);
        EXPECT_TRUE(Ended(thread, 5000));
        CloseHandle(thread);
        // Only the thread ends after the refusal. Closing the socket from there could pull it away
        // from an exchange of the window thread.
        EXPECT_NE(0u, Pop3.Socket.load()) << "the thread leaves the connection to the window thread";
        Pop3Quit();
        server.WaitDone(2000);
        EXPECT_EQ((std::vector<std::string>{"USER tester", "PASS secret", "NOOP", "QUIT"}), server.Commands());
    }
    {
        // Real waits: NOOP only after ten seconds, the stop flag seen within one.
        ScriptedPop3Server server;
        OneLogIn(server, "+OK\r\n");
        server.Reply("QUIT", "+OK\r\n");
        ASSERT_TRUE(server.Start());
        AccountSetup setup;
        setup.port = server.Port();
        WriteAccount(1, setup);
        ASSERT_TRUE(Pop3Login(1));
        // Set after the log-in, so that only the keep-alive thread runs with real waits.
        Pop3.WaitPercent = 100;
        HANDLE thread = CreateThread(nullptr, 0, KeepAliveThread, nullptr, 0, nullptr);
        Sleep(1500);
        // After 1.5 seconds the thread must still be waiting for its first NOOP, which shows that
        // it is the flag that ends it below.
        EXPECT_FALSE(Ended(thread, 0));
        Pop3.KeepAliveStop = 1;
        EXPECT_TRUE(Ended(thread, 1500));
        CloseHandle(thread);
        Pop3.WaitPercent = 0;
        Pop3Quit();
        server.WaitDone(2000);
        // No NOOP in the list: the stop flag ended the thread inside its first wait.
        EXPECT_EQ((std::vector<std::string>{"USER tester", "PASS secret", "QUIT"}), server.Commands());
    }
}

TEST_F(Pop3Test, WireReceives) {
    ScriptedPop3Server server;
    OneLogIn(server, "+OK\r\n");
    // The answer arrives in several pieces, with the cuts falling just before the final dot line
    // and between its \r and \n. The receiver has to join the pieces and look for the end in the
    // whole text.
    server.Expect("LIST").Send("+OK 2 messages\r\n1 120\r\n").Pause(50).SendSplit("2 3000\r\n.\r\n", {8, 10}, 30);
    server.Expect("TOP 1 0").Send("+OK\r\nSubject: x\r\n\r\n.\r\n");
    server.Reply("QUIT", "+OK\r\n");
    ASSERT_TRUE(server.Start());
    WriteAccountOnPort(1, server.Port());
    ASSERT_TRUE(Pop3Login(1));
    std::string data;
    {
        // Send and receive are separate calls here, so the lock must span both; otherwise another
        // thread's exchange could slip in and take the answer.
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        ASSERT_TRUE(Pop3Send("LIST"));
        EXPECT_TRUE(Pop3ReceiveMultiLine(data, 16384));
    }
    EXPECT_EQ("+OK 2 messages\r\n1 120\r\n2 3000\r\n.\r\n", data);
    // Replaces the LIST answer in data with the first block of the new one. The call that follows
    // keeps that block and adds what is missing, and it must return at once if the end has already
    // arrived.
    ASSERT_TRUE(Pop3ExchangeBlock("TOP 1 0", data, 16384));
    EXPECT_TRUE(Pop3ReceiveMultiLine(data, 16384));
    EXPECT_EQ("+OK\r\nSubject: x\r\n\r\n.\r\n", data);
    Pop3Quit();
    // After the QUIT there is no socket, so sending must fail and leave an error text rather than
    // do nothing quietly.
    EXPECT_FALSE(Pop3Send("NOOP"));
    EXPECT_NE("", Pop3LastErrorText());
}

TEST_F(Pop3Test, DovecotLogInCountAndQuit) {
    ASSERT_TRUE(DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    DovecotPeer dovecot("tester", "secret");
    const std::string first = "From: a@example.com\r\nSubject: one\r\n\r\nfirst body\r\n";
    const std::string second = "From: b@example.com\r\nSubject: two\r\n\r\n" + std::string(3000, 'x') + "\r\n";
    dovecot.AddMessage(first);
    dovecot.AddMessage(second);
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    AccountSetup setup;
    setup.port = dovecot.Port();
    WriteAccount(1, setup);
    OpenMainWindowStandIn();
    ASSERT_TRUE(Pop3Login(1)) << Pop3.StatusText << "\n" << dovecot.LogText();
    EXPECT_TRUE(Visible(MainId::Connected));
    EXPECT_EQ(2, Pop3Stat(1));
    // Both messages already use \r\n, so their lengths are the octets the server reports: 49 +
    // 3039 = 3088, and (3088 + 512) / 1024 gives 3 K.
    const long long octets = static_cast<long long>(first.size() + second.size());
    EXPECT_EQ("2 messages. " + ansi::GroupThousands((octets + 512) / 1024) + " K", Pop3.StatSummary);
    Pop3Quit();
    EXPECT_EQ(0u, Pop3.Socket.load());
    EXPECT_TRUE(Visible(MainId::NotConnected));
    // Logging in, counting and quitting must not delete anything from the mailbox.
    EXPECT_EQ((std::vector<int>{1, 2}), dovecot.RemainingMessages());

    // A wrong password is refused by the real server.
    setup.password = "wrong";
    WriteAccount(1, setup);
    BoxAnswers boxes({"No"});
    EXPECT_FALSE(Pop3Login(1));
    // Compares just the 12 characters of the prefix, because the words after -ERR are the server's
    // own.
    EXPECT_EQ(0, Pop3.StatusText.compare(0, 12, "Error: -ERR ")) << Pop3.StatusText;
    EXPECT_EQ(1u, boxes.Texts().size());
}

TEST(Pop3PauseTimer, EndsAfterItsMinutesAlsoAcrossMidnight) {
    constexpr int H = 3600, M = 60;
    struct Check {
        // Seconds since midnight, so the value falls back to 0 when the day changes.
        int now;
        int over;
        // Carries a leading space unless negative. The pause is over only below zero: at exactly "
        // 0" it still runs, and one second later "-1" goes with over = 1.
        std::string left;
    };
    struct Case {
        int start;
        int minutes;
        std::vector<Check> checks;
    } cases[] = {
        {12 * H, 10, {{12 * H, 0, " 600"}, {12 * H + 10 * M, 0, " 0"}, {12 * H + 10 * M + 1, 1, "-1"}}},
        // 23:55 + 10 minutes ends after 00:05, not at once.
        {23 * H + 55 * M, 10, {{23 * H + 55 * M + 1, 0, " 599"}, {23 * H + 59 * M, 0, " 360"}, {0, 0, " 300"},
                               {5 * M, 0, " 0"}, {5 * M + 1, 1, "-1"}}},
        // 23:50 + 10 minutes ends once midnight has passed.
        {23 * H + 50 * M, 10, {{23 * H + 59 * M + 59, 0, " 1"}, {0, 0, " 0"}, {1, 1, "-1"}}},
        // A pause overtaken by midnight unnoticed is over.
        {23 * H, 30, {{23 * H + 10 * M, 0, " 1200"}, {10 * M, 1, "-2400"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A first argument of 1 starts the pause; the calls with 0 below only ask. They rely on
        // the state left by this call and by one another, so the checks must stay in order of
        // time.
        EXPECT_EQ(0, WatchPauseTimerAt(1, c.minutes, c.start));
        for (const Check& check : c.checks) {
            SCOPED_TRACE(check.now);
            EXPECT_EQ(check.over, WatchPauseTimerAt(0, 0, check.now));
            EXPECT_EQ(check.left, Pop3.PauseSecondsLeft);
        }
    }
}

TEST(Pop3LoginDate, EnglishMonthDayYearAndTime) {
    struct Case {
        // The third number of a SYSTEMTIME is the weekday and the fourth the day, so the first
        // case is the 7th and not the 6th. The day is printed without a leading zero, the time
        // with them.
        SYSTEMTIME time;
        std::string text;
    } cases[] = {
        {{2011, 5, 6, 7, 9, 15, 2, 0}, "May 7, 2011 09:15:02"},
        {{2024, 12, 2, 31, 23, 59, 59, 0}, "December 31, 2024 23:59:59"},
        {{2000, 1, 6, 1, 0, 0, 0, 0}, "January 1, 2000 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, LoginDateText(c.time));
}

namespace {

int timerTicks = 0;
// Runs only when the window thread dispatches messages, so the count shows whether the log-in kept
// doing that while it waited.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++timerTicks; }
void CALLBACK PressStop(HWND, UINT, UINT_PTR id, DWORD) {
    ProgressWindows.StopRequest = 1;
    // Timers repeat by default; removing it here makes the press happen once.
    KillTimer(nullptr, id);
}

}  // namespace

TEST_F(Pop3Test, SilentServerCostsOneTimeoutWhileTheWindowsAnswerAndStopEndsIt) {
    struct Case {
        const char* name;
        int timeoutMs;
        bool pressStop;
        // The lower limits sit a little under the real 3000 and 300 ms, because GetTickCount
        // advances in coarse steps.
        DWORD atLeastMs, atMostMs;
        size_t questions;
    } cases[] = {
        {"time-out", 3000, false, 2900, 7000, 1},
        {"Stop during the wait", 30000, true, 250, 4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPop3Server server;
        // The greeting comes and then nothing, so the session is left waiting for the answer to
        // USER.
        server.Send("+OK ready\r\n").Silent();
        ASSERT_TRUE(server.Start());
        WriteAccountOnPort(1, server.Port());
        Pop3.TimeoutMs = c.timeoutMs;
        ProgressWindows.StopRequest = 0;
        BoxAnswers boxes({"No"});
        timerTicks = 0;
        const UINT_PTR ticker = SetTimer(nullptr, 0, 50, CountTick);
        if (c.pressStop) SetTimer(nullptr, 0, 300, PressStop);
        const DWORD start = GetTickCount();
        EXPECT_FALSE(Pop3Login(1));
        // Unsigned subtraction gives the right span even if the tick counter wraps round in
        // between.
        const DWORD took = GetTickCount() - start;
        KillTimer(nullptr, ticker);
        // SetUp does not reset this value, so it is put back before any check can leave the test
        // early.
        Pop3.TimeoutMs = 30000;
        ProgressWindows.StopRequest = 0;
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LE(took, c.atMostMs) << "one wait, and QUIT on the failed connection without one";
        // Asks for more than one tick per 100 ms of the minimum, that is over 29 or over 2. The
        // timer fires every 50 ms, which leaves room for a slow machine.
        EXPECT_GT(timerTicks, static_cast<int>(c.atLeastMs / 100)) << "the window thread's messages ran meanwhile";
        ASSERT_EQ(c.questions, boxes.Texts().size());
        // Stopping is the user's own wish, so no question follows it; only the time-out asks. The
        // text says 30 seconds although this case waits 3, so it does not follow TimeoutMs.
        if (c.questions)
            EXPECT_EQ("Account: Home\r\n\r\nThe mailhost reports:\r\nError: The server did not answer within 30 "
                      "seconds.\r\n\r\nRetry ?",
                      boxes.Texts()[0]);
        EXPECT_EQ(0u, Pop3.Socket.load());
        server.WaitDone(3000);
        // QUIT is still sent on the failed connection, but PASS never is, because USER got no
        // answer.
        EXPECT_EQ((std::vector<std::string>{"USER tester", "QUIT"}), server.Commands());
    }
}

TEST_F(Pop3Test, ACountThatMeetsALostConnectionIsToldOutsideTheWatch) {
    for (const int watch : {0, 1}) {
        SCOPED_TRACE(watch);
        ScriptedPop3Server server;
        OneLogIn(server, "+OK\r\n");
        server.Expect("STAT").Drop();
        ASSERT_TRUE(server.Start());
        WriteAccountOnPort(1, server.Port());
        ASSERT_TRUE(Pop3Login(1));
        // Set after the log-in, so both rounds reach STAT in the same way and differ only in how
        // the loss is reported.
        ProgressWindows.WatchRunning = watch;
        BoxAnswers boxes({"OK"});
        EXPECT_EQ(-1, Pop3Stat(1));
        ProgressWindows.WatchRunning = 0;
        // The status is set in both rounds. The watch suppresses the box, not the error itself.
        EXPECT_EQ("Error: The server closed the connection.", Pop3.StatusText);
        if (watch) {
            EXPECT_TRUE(boxes.Texts().empty());
        } else {
            ASSERT_EQ(1u, boxes.Texts().size());
            EXPECT_EQ(ConnectionLostText("127.0.0.1", "The server closed the connection."), boxes.Texts()[0]);
        }
        // Pop3Stat leaves the broken socket in place, so it has to be cleared before the next
        // round logs in.
        Pop3Quit();
    }
}
