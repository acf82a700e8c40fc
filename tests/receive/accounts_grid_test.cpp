// The accounts list of the main window driven with the mouse: its Active boxes write the account
// file, a click on an account checks that account.
#include <gtest/gtest.h>
#include "base/main_window_state.h"
#include <windows.h>
#include <cstdio>
#include "egrid32pro.h"
#include "text/text_util.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/check_commands.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "receive/pop3.h"
#include "support/pop3_peers.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "support/stand_in_main_window.h"
#include "support/account_bytes.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;
using pop3peers::ScriptedPop3Server;

namespace {

std::string Record(const std::string& title, char active, char hidden, int port = 1) {
    return testing_support::AccountRecordBytes({.title = title, .active = active, .hidden = hidden,
                                                .pop3 = "127.0.0.1", .smtp = "", .pop3Port = std::to_string(port),
                                                .smtpPort = ""});
}

// A server with `count` messages that answers STAT, LIST, TOP and QUIT.
void StartMailbox(ScriptedPop3Server& server, int count) {
    // The greeting and the replies to USER and PASS are fixed, so any log-in name and password are
    // accepted.
    server.Send("+OK ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "+OK\r\n");
    // The count is captured by value because the responder is still called after this function has
    // returned.
    server.SetResponder([count](const std::string& command) -> std::string {
        int n = 0;
        // Each message counts as 300 bytes, so a mailbox of 2 answers "+OK 2 600".
        if (command == "STAT") return "+OK " + std::to_string(count) + " " + std::to_string(count * 300) + "\r\n";
        // This matches LIST with a message number. A bare LIST falls through to the -ERR at the
        // end.
        if (std::sscanf(command.c_str(), "LIST %d", &n) == 1) return "+OK " + std::to_string(n) + " 300\r\n";
        // The subject carries the message number. The empty line ends the header and the single
        // dot ends the multi-line reply, without which the client would go on waiting for more.
        if (std::sscanf(command.c_str(), "TOP %d", &n) == 1)
            return "+OK\r\nFrom: a@example.org\r\nSubject: Message " + std::to_string(n) + "\r\n\r\n.\r\n";
        if (command == "QUIT") return "+OK\r\n";
        return "-ERR\r\n";
    });
}

// The main window's notifications of the accounts list go to its handler, as in the program.
INT_PTR CALLBACK ForwardingProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_NOTIFY) {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        // The header lists are in the same dialog, so the control id decides which notifications
        // reach the accounts handler. The rest fall through to FALSE.
        if (record->controlId == MainId::AccountsGrid) return AccountsGridClick(record);
    }
    return FALSE;
}

class AccountsGridTest : public testing::Test {
protected:
    // The control classes have to be registered before the dialog and its lists can be created
    // from them. The clock gets a fixed text, which the tests later look for in the title row of
    // the accounts list.
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        AccountFilePath = folder + "om-srv50.dat";
        stand_in::SetMainMeasures();
        dlg = stand_in::OpenDialog("accounts", ForwardingProc);
        ASSERT_NE(dlg, nullptr);
        MainWindow = dlg;
        stand_in::AddClock(dlg, "11:12:13");
        stand_in::AddAccountsGrid(dlg, 200);
        stand_in::AddHeaderGrids(dlg);
        stand_in::BuildHeaderGrids(dlg);
    }
    void TearDown() override {
        // The connection is ended while the main window still exists, before the handles are
        // cleared.
        Pop3Quit();
        if (dlg) DestroyWindow(dlg);
        MainWindow = nullptr;
        // The lists are destroyed together with the dialog, but these globals live on into the
        // next test, so their handles must not stay behind.
        AccountsList.AccountsGrid = HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
        testing_support::DeleteTree(folder);
    }
    // A press and release of the left button in a cell of the accounts list (rows 25 pixels
    // high, the title row included; columns 0, 15 and 35 wide).
    void ClickCell(int column, int row) {
        // Column 0 has no width, so column 1 covers x 0 to 14, column 2 covers 15 to 49 and column
        // 3 starts at 50. For y, row 2 gives 2 * 25 + 12 = 62, the middle of 50 to 74, and row 0
        // is the title row.
        const int x = column == 1 ? 7 : column == 2 ? 30 : 100;
        const int y = row * 25 + 12;
        // Sent rather than posted, so the grid has handled the click when this function returns
        // and the tests can look at the result at once.
        SendMessageA(AccountsList.AccountsGrid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(AccountsList.AccountsGrid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    char StoredActive(int n) {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(AccountFilePath, bytes));
        // The active flag is byte 31 of a record, so for account 2 it is byte 266 + 31 = 297. A
        // file too short for record n gives '?', which matches no expected flag.
        return bytes.size() >= static_cast<size_t>(n) * 266 ? bytes[(n - 1) * 266 + 31] : '?';
    }
    std::string folder;
    HWND dlg = nullptr;
};

}  // namespace

TEST_F(AccountsGridTest, ClickingTheActiveBoxesWritesTheAccountFile) {
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Home", '0', '0') + Record("Work", '1', '0') + Record("Old", '0', '1')));
    LoadAccounts();
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    // A check of one account sets this to 0, as the next test shows, so a value still at 1 proves
    // that no such check ran.
    LastCheckWasAll = 1;
    struct Step {
        int row;
        // The value expected after the click. Account 1 goes from 0 to 1 and back, account 2 from
        // 1 to 0, and the hidden account 3 stays at 0 on both clicks.
        char stored;
    } steps[] = {{1, '1'}, {2, '0'}, {1, '0'}, {3, '0'}, {3, '0'}};
    for (const Step& s : steps) {
        ClickCell(1, s.row);
        EXPECT_EQ(s.stored, StoredActive(s.row)) << "row " << s.row;
        // Grid rows and the table both count accounts from 1, row 0 being the title row. The table
        // in memory has to follow the file.
        EXPECT_EQ(s.stored, AccountTable.Active[s.row]) << "row " << s.row;
    }
    EXPECT_EQ(1, LastCheckWasAll) << "a click on a box checks nothing";
    std::string bytes;
    ASSERT_TRUE(ReadBytes(AccountFilePath, bytes));
    // The flags are rewritten in place, with no record appended or lost.
    EXPECT_EQ(3u * 266, bytes.size());
}

TEST_F(AccountsGridTest, ClickOnAnInactiveAccountsTitleChecksThatAccountOnly) {
    ScriptedPop3Server first, second;
    StartMailbox(first, 1);
    StartMailbox(second, 2);
    // The servers are started first because the records written next carry their ports.
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Home", '1', '0', first.Port()) +
                                                Record("Spare", '0', '0', second.Port())));
    LoadAccounts();
    // Reading the record fills CurrentAccountRecord, from which the next line takes the log-in
    // name and server for the credential.
    ASSERT_TRUE(ReadAccountRecord(2));
    ASSERT_TRUE(StoreAccountPassword(CurrentAccountRecord, "pw"));
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    LastCheckWasAll = 1;
    HeadersFetched = 0;
    ClickCell(3, 2);
    EXPECT_EQ(2, AccountsList.ChosenAccount);
    EXPECT_EQ(0, LastCheckWasAll) << "the one-account check ran";
    ASSERT_EQ(2, ServerHeaderCount);
    for (int i = 1; i <= 2; ++i) {
        // Field 1 of a header row is the account number and field 2 the message number on that
        // server.
        EXPECT_EQ("2", HeaderRowField(ServerHeaderRows[i], 1));
        EXPECT_EQ(std::to_string(i), HeaderRowField(ServerHeaderRows[i], 2));
    }
    // Index 0 is unused, account 1 was not checked and account 2 has two messages waiting.
    EXPECT_EQ((std::vector<int>{0, 0, 2}), WaitingCounts);
    EXPECT_EQ("2", GridGetText(AccountsList.AccountsGrid, 2, 2));
    EXPECT_EQ("11:12:13", GridGetText(AccountsList.AccountsGrid, 3, 0));
    // The first account is active and would be contacted if the click started a check of all
    // accounts.
    EXPECT_EQ(0, first.Connections()) << "only the clicked account is checked";
    EXPECT_EQ('0', StoredActive(2)) << "checking does not make it active";
    EXPECT_EQ(0, AccountsList.AccountsGridBusy);
}

TEST_F(AccountsGridTest, ClickOnTheNumberTitleCountsEveryAccountButHiddenOnes) {
    ScriptedPop3Server first, hidden, third;
    StartMailbox(first, 3);
    StartMailbox(hidden, 5);
    StartMailbox(third, 0);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(hidden.Start());
    ASSERT_TRUE(third.Start());
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("One", '1', '0', first.Port()) +
                                                Record("Old", '0', '1', hidden.Port()) +
                                                Record("Three", '0', '0', third.Port())));
    LoadAccounts();
    ASSERT_TRUE(ReadAccountRecord(1));
    // Account 3 has the same log-in name and server, so this one password lets it log in as well.
    ASSERT_TRUE(StoreAccountPassword(CurrentAccountRecord, "pw"));
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    ServerHeaderCount = 0;
    // Row 0 of column 2 is the title above the message numbers.
    ClickCell(2, 0);
    EXPECT_EQ("3", GridGetText(AccountsList.AccountsGrid, 2, 1));
    // The hidden account's cell stays blank, while the empty mailbox in row 3 shows "0": not
    // counted and counted as none are kept apart.
    EXPECT_EQ("", ansi::Trim(GridGetText(AccountsList.AccountsGrid, 2, 2)));
    EXPECT_EQ("0", GridGetText(AccountsList.AccountsGrid, 2, 3));
    EXPECT_EQ(0, hidden.Connections());
    EXPECT_EQ(0, ServerHeaderCount) << "counting fetches no header";
    // rfind with position 0 returns 0 just when the command begins with TOP, the command that
    // fetches headers.
    for (const std::string& command : first.Commands()) EXPECT_NE(0u, command.rfind("TOP", 0)) << command;
    EXPECT_EQ("11:12:13", GridGetText(AccountsList.AccountsGrid, 3, 0));
    // Both mode flags have to be back at 0, or the next ordinary check would still only count or
    // take in inactive accounts.
    EXPECT_EQ(0, Pop3.CountOnlyMode);
    EXPECT_EQ(0, Pop3.IncludeInactiveAccounts);
    EXPECT_TRUE(IsWindowEnabled(dlg));
}
