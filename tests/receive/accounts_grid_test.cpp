// The accounts list of the main window driven with the mouse: its Active boxes write the account
// file, a click on an account checks that account.
#include <gtest/gtest.h>
#include <windows.h>
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "receive/main_window.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

std::string Record(const std::string& title, char active, char hidden) {
    std::string r(266, ' ');
    r.replace(0, title.size(), title);
    r[30] = '0';
    r[31] = active;
    r[32] = hidden;
    r[33] = '0';
    r.replace(34, 9, "127.0.0.1");
    r.replace(258, 1, "1");  // a port nobody listens on
    return r;
}

// The main window's notifications of the accounts list go to its handler, as in the program.
INT_PTR CALLBACK ForwardingProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_NOTIFY) {
        auto* record = reinterpret_cast<GridNotifyRecord*>(lParam);
        if (record->controlId == 2005) return AccountsGridClick(record);
    }
    return FALSE;
}

class AccountsGridTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
        RegisterXPButtonClass();
        CreateBrushTable();
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        AccountFilePath = folder + "om-srv50.dat";
        MainWindowSize = {1280, 1024};
        MenuColumnWidth = 246;
        MainWindowThird = 334;
        ButtonAreaHeight = 525;
        DialogFrame frame{"accounts", 0, 0, 1280, 1000, WS_POPUP | WS_VISIBLE, 0};
        dlg = CreateModelessDialog(nullptr, frame, ForwardingProc, 0);
        ASSERT_NE(dlg, nullptr);
        AddGrid(dlg, 2005, "3, 1", WS_VSCROLL, 10, 13, 241, 200);
        AddGrid(dlg, 2009, "19, 1", WS_VSCROLL, 262, 45, 1008, 300);
        AddGrid(dlg, 2008, "19, 1", WS_VSCROLL, 262, 354, 1008, 605);
        BuildMainHeaderGrid(dlg, 2009);
        BuildKnownHeaderGrid(dlg, 2008);
    }
    void TearDown() override {
        if (dlg) DestroyWindow(dlg);
        AccountsGrid = MainHeaderGrid = KnownHeaderGrid = nullptr;
        testing_support::DeleteTree(folder);
    }
    // A press and release of the left button in a cell of the accounts list (rows 25 pixels
    // high, the title row included; columns 0, 15 and 35 wide).
    void ClickCell(int column, int row) {
        const int x = column == 1 ? 7 : column == 2 ? 30 : 100;
        const int y = row * 25 + 12;
        SendMessageA(AccountsGrid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(AccountsGrid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    char StoredActive(int n) {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(AccountFilePath, bytes));
        return bytes.size() >= static_cast<size_t>(n) * 266 ? bytes[(n - 1) * 266 + 31] : '?';
    }
    std::string folder;
    HWND dlg = nullptr;
};

}  // namespace

TEST_F(AccountsGridTest, ClickingTheActiveBoxesWritesTheAccountFile) {
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Home", '0', '0') + Record("Work", '1', '0') + Record("Old", '0', '1')));
    LoadAccounts();
    BuildAccountsGrid(dlg, 2005);
    LastCheckWasAll = 1;
    struct Step {
        int row;
        char stored;
    } steps[] = {{1, '1'}, {2, '0'}, {1, '0'}, {3, '0'}, {3, '0'}};
    for (const Step& s : steps) {
        ClickCell(1, s.row);
        EXPECT_EQ(s.stored, StoredActive(s.row)) << "row " << s.row;
        EXPECT_EQ(s.stored, AccountTable.Active[s.row]) << "row " << s.row;
    }
    EXPECT_EQ(1, LastCheckWasAll) << "a click on a box checks nothing";
    std::string bytes;
    ASSERT_TRUE(ReadBytes(AccountFilePath, bytes));
    EXPECT_EQ(3u * 266, bytes.size());
}

TEST_F(AccountsGridTest, ClickOnAnInactiveAccountsTitleChecksThatAccountOnly) {
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Home", '1', '0') + Record("Spare", '0', '0')));
    LoadAccounts();
    BuildAccountsGrid(dlg, 2005);
    LastCheckWasAll = 1;
    HeadersFetched = 0;
    ClickCell(3, 2);
    EXPECT_EQ(2, ChosenAccount);
    EXPECT_EQ(0, LastCheckWasAll) << "the one-account check ran";
    ASSERT_EQ(3u, WaitingCounts.size());
    EXPECT_EQ('0', StoredActive(2)) << "checking does not make it active";
    EXPECT_EQ(0, AccountsGridBusy);
}
