// Commands of the main window: the zoom steps, the Delete key's marks on real grids, and keys
// pressed in the real program.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include "base/main_window_state.h"
#include "egrid32pro.h"
#include "receive/header_grids.h"
#include "app/main_commands.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/account_bytes.h"
#include "support/stand_in_main_window.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include <thread>
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/command_search.h"
#include "support/modal_driver.h"

using testing_support::PressKey;
using testing_support::TempProgramFolder;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

namespace {

using testing_support::kTimeout;

std::string IdleAccountNamed(const std::string& title) {
    return testing_support::AccountRecordBytes({.title = title, .active = '0'});
}

// TRUE for WM_INITDIALOG lets the dialog manager set the focus; FALSE for every other message
// leaves it to the default handling.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

TEST(MainCommands, ZoomStepsStayWithinTheirLimits) {
    // A zoom of 0 counts as 100, so a step up gives 110. 50 with a step down would be 40 and is
    // raised to the lower limit of 100.
    struct Case {
        int zoom, step, next;
    } cases[] = {{390, +10, 390}, {380, +10, 390}, {100, -10, 100}, {110, -10, 100}, {0, +10, 110},
                 {50, -10, 100},  {200, -10, 190}, {200, +10, 210}};
    for (const Case& c : cases) EXPECT_EQ(NextZoom(c.zoom, c.step), c.next) << c.zoom << " " << c.step;
}

TEST(MainCommands, DeleteKeyTogglesTheMarkOfTheChosenRowOfEachGrid) {
    // The grid's window class has to exist before AddGrid can create windows of it.
    ASSERT_NE(REGISTEREGPCLASS("EGRID32"), 0);
    DialogFrame frame{"Grids", 0, 0, 400, 300, WS_POPUP, 0};
    HWND dlg = CreateModelessDialog(nullptr, frame, PlainProc, 0);
    ASSERT_NE(dlg, nullptr);
    // ToggleDeleteMarks takes no arguments: it works on the grids and chosen rows held in the
    // global HeaderLists, so the test puts its own grids there.
    HeaderLists.MainHeaderGrid = AddGrid(dlg, MainId::MainGrid, "19, 1", 0, 0, 0, 400, 150);
    HeaderLists.KnownHeaderGrid = AddGrid(dlg, MainId::KnownGrid, "19, 1", 0, 0, 150, 400, 150);
    GridResetRows(HeaderLists.MainHeaderGrid, 3);
    GridResetRows(HeaderLists.KnownHeaderGrid, 3);
    // The cell arguments are column first, then row: this marks row 2 in column 4, the column of
    // the delete marks.
    GridSetText(HeaderLists.MainHeaderGrid, 4, 2, "Del");

    // The cases run on the same grids and build on each other, so their order matters: the "Del"
    // that the second case puts back in row 2 is still expected in the third and fourth. A current
    // row of 0 means that no row is chosen.
    struct Case {
        int mainRow, knownRow;
        const char* mainAfter[3];
        const char* knownAfter[3];
    } cases[] = {
        {2, 0, {"", "", ""}, {"", "", ""}},          // a marked row loses its mark
        {2, 0, {"", "Del", ""}, {"", "", ""}},       // and gets it back
        {0, 3, {"", "Del", ""}, {"", "", "Del"}},    // only the grid with a chosen row
        {0, 0, {"", "Del", ""}, {"", "", "Del"}},    // no row chosen: nothing
    };
    for (const Case& c : cases) {
        HeaderLists.MainGridCurrentRow = c.mainRow;
        HeaderLists.KnownGridCurrentRow = c.knownRow;
        ToggleDeleteMarks();
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, row), c.mainAfter[row - 1]) << row;
            EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 4, row), c.knownAfter[row - 1]) << row;
        }
    }
    DestroyWindow(dlg);
    // HeaderLists outlives the dialog, so the handles of the destroyed grids are cleared for the
    // tests that follow.
    HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
}

// Runs the real program as a process of its own in a temporary folder. A test can therefore reach
// it only through window messages, posted keys and the files in that folder.
class MainKeysTest : public testing::Test {
protected:
    // The account file is written before the start so that the program finds it. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; callers have to
    // test the returned window for null themselves.
    HWND StartWith(const std::string& accounts) {
        EXPECT_TRUE(folder.Ready());
        EXPECT_TRUE(WriteBytes(folder.File("om-srv50.dat"), accounts));
        EXPECT_TRUE(folder.Start());
        HWND main = folder.WaitForWindow("Ostra Mail VOVU", kTimeout);
        EXPECT_NE(main, nullptr) << folder.AllTexts();
        return main;
    }
    TempProgramFolder folder;
};

TEST_F(MainKeysTest, F8OpensTheAccountsAndTheListFollowsTheFileWhenItCloses) {
    HWND main = StartWith(IdleAccountNamed("Home"));
    ASSERT_NE(main, nullptr);
    HWND grid = GetDlgItem(main, MainId::AccountsGrid);
    // The grid belongs to another process. This message carries plain numbers and no pointers, so
    // it works across the border.
    ASSERT_EQ(SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0), 1);
    PressKey(grid, VK_F8);
    HWND accounts = folder.WaitForWindow("Accounts", kTimeout);
    ASSERT_NE(accounts, nullptr) << folder.AllTexts();
    // Another account arrives while the window is open (as Save would add it).
    ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), IdleAccountNamed("Home") + IdleAccountNamed("Work")));
    PressKey(GetDlgItem(accounts, 2615), VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(accounts); }));
    // The second account has been in the file since before Escape, but the main list is expected
    // to show it once the accounts window has closed. The reload happens in the other process, so
    // the count is polled.
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0) == 2; }));
    PressKey(grid, VK_ESCAPE);
    EXPECT_TRUE(folder.WaitForExit(kTimeout));
}

// The numbers of the last count and the time of the last check stay with their accounts when
// the accounts window has changed the list: moved, added and removed accounts alike.
TEST(AccountsCommand, TheListKeepsItsCountsAndGrowsWithTheAccounts) {
    ASSERT_NE(0, stand_in::RegisterControls());
    std::string folder;
    ASSERT_TRUE(stand_in::MakeTempFolder(folder));
    AccountFilePath = folder + "om-srv50.dat";
    // Each account gets its own title and login, so the records stay distinguishable when their
    // order changes.
    auto record = [](const std::string& title, const std::string& login) {
        return testing_support::AccountRecordBytes({.title = title, .login = login});
    };
    ASSERT_TRUE(WriteBytes(AccountFilePath, record("Home", "home") + record("Work", "work") + record("Old", "old")));
    stand_in::SetMainMeasures();
    HWND dlg = stand_in::OpenDialog("main");
    ASSERT_NE(dlg, nullptr);
    MainWindow = dlg;
    stand_in::AddClock(dlg, "9:07 PM");
    HWND grid = stand_in::AddAccountsGrid(dlg, 40);
    CountAccountRecords();
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    // The arguments are the row and its count: Home gets 5, Work 0 and Old 7. Three different
    // numbers show afterwards which count went where.
    ShowAccountCount(1, 5);
    ShowAccountCount(2, 0);
    ShowAccountCount(3, 7);
    ShowCheckTime();

    // While the window is open: Work moves up, Old goes, two new ones come.
    std::thread user([&] {
        HWND accounts = nullptr;
        // The title alone is not enough: the window must be visible and already have the control
        // that receives Escape, or the key would go to no window.
        WaitUntil([&] {
            accounts = FindWindowA(nullptr, "Accounts");
            return accounts && IsWindowVisible(accounts) && GetDlgItem(accounts, 2615);
        });
        ASSERT_NE(accounts, nullptr);
        ASSERT_TRUE(WriteBytes(AccountFilePath, record("Work", "work") + record("Home", "home") +
                                                    record("New", "new") + record("Newer", "newer")));
        PressKey(GetDlgItem(accounts, 2615), VK_ESCAPE);
    });
    ShowAccountsCommand();
    // The thread has to be joined before the test ends, because destroying a std::thread that is
    // still joinable terminates the process.
    testing_support::JoinAnsweringSent(user);

    ASSERT_EQ(GridRowCount(grid), 4);
    // Counts follow the account and not the row: Home's 5 moves from row 1 to row 2, Work's 0 goes
    // up to row 1, and Old's 7 disappears. The new accounts have a blank and not a 0, since
    // nothing has been counted for them.
    const char* expected[][2] = {{"0", "Work"}, {"5", "Home"}, {"", "New"}, {"", "Newer"}};
    for (int row = 1; row <= 4; ++row) {
        std::string number = GridGetText(grid, 2, row);
        // Strips the leading blanks of the number cell, so "  5" becomes "5". In a cell of blanks
        // alone find_first_not_of returns npos, and the whole text is erased.
        number.erase(0, number.find_first_not_of(' ') == std::string::npos ? number.size() : number.find_first_not_of(' '));
        EXPECT_EQ(number, expected[row - 1][0]) << row;
        EXPECT_EQ(GridGetText(grid, 3, row), expected[row - 1][1]) << row;
    }
    // Row 0 is the title row. The check time stands there in column 3, with the text that the
    // clock was given above.
    EXPECT_EQ(GridGetText(grid, 3, 0), "9:07 PM");
    RECT inside;
    GetClientRect(grid, &inside);
    // Four accounts and the title row make five rows of 25 pixels, so the list must have grown to
    // at least 125 and needs no scroll bar.
    EXPECT_GE(inside.bottom, 25 * 5) << "every account in view";
    EXPECT_EQ(GetWindowLongA(grid, GWL_STYLE) & WS_VSCROLL, 0);

    MainWindow = nullptr;
    AccountsList.AccountsGrid = nullptr;
    DestroyWindow(dlg);
    testing_support::DeleteTree(folder);
}

// Ctrl+L lists the 31 commands; "sh", one row down and OK run "24 - Show All".
TEST(MainCommands, TheCommandSearchRunsTheChosenEntrysWorker) {
    std::vector<std::string> names, keys;
    FillMainCommandLists(names, keys);
    // There are 31 entries although the last is numbered 32, because number 10 is not used. An
    // entry's number is therefore not its position in the list.
    ASSERT_EQ(names.size(), 31u);
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(names.front(), "01 - Accounts");
    EXPECT_EQ(names.back(), "32 - Zoom Out");
    // The two lists run in parallel, so the index of a name is also that of its key. "(none)"
    // marks an unknown name and stays distinct from the empty text of an entry without a key.
    const auto keyOf = [&](const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return keys[i];
        return std::string("(none)");
    };
    EXPECT_EQ(keyOf("15 - New message"), "F5");
    EXPECT_EQ(keyOf("09 - Exit"), "Esc");
    EXPECT_EQ(keyOf("24 - Show All"), "");
    // A null window will do here, as an unknown number returns false before any worker is called.
    EXPECT_FALSE(RunMainSearchEntry(nullptr, 10));  // no entry 10: nothing runs
    EXPECT_FALSE(RunMainSearchEntry(nullptr, 0));

    ASSERT_NE(stand_in::RegisterControls(), 0);
    SetAutoCursorEnabled(false);
    HWND main = stand_in::OpenDialog("Main");
    ASSERT_NE(main, nullptr);
    MainWindow = main;
    stand_in::AddHeaderGrids(main);
    stand_in::BuildHeaderGrids(main);
    // The mode starts at 0 so that the 3 checked at the end can only come from the command that
    // was run.
    HeaderLists.HeaderViewMode = 0;
    std::vector<std::string> shown;
    // The driver must exist before RunMainCommand, which does not return until the popup is
    // closed. It recognises the popup by its grid control and then runs this function on it.
    ModalDriver driver(CommandSearchId::Grid, [&](HWND popup) {
        HWND filter = GetDlgItem(popup, CommandSearchId::Filter);
        PostMessageA(filter, WM_CHAR, 's', 1);
        PostMessageA(filter, WM_CHAR, 'h', 1);
        // Posted characters are handled later, so the rows are read only once the filter box shows
        // both letters; read sooner, the list could still be unfiltered.
        WaitUntil([&] { return testing_support::TextOf(filter) == "sh"; }, 10000);
        HWND grid = GetDlgItem(popup, CommandSearchId::Grid);
        // The rows are copied while the popup is still open, because its grid is gone when
        // RunMainCommand returns.
        for (int row = 1; row <= GridRowCount(grid); ++row) shown.push_back(GridGetText(grid, 1, row));
        PressKey(grid, VK_DOWN);
        ModalDriver::Click(popup, CommandSearchId::Ok);
    });
    EXPECT_TRUE(RunMainCommand(main, CmdKeySearch, 1));
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(shown, (std::vector<std::string>{"23 - Screen shot", "24 - Show All", "25 - Show Known",
                                               "26 - Show Unknown", "27 - Show Unknown / Known"}));
    EXPECT_EQ(HeaderLists.HeaderViewMode, 3);
    DestroyWindow(main);
    MainWindow = nullptr;
    HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
}

// The table gives the window its fifteen keys, each to one row, and its Ctrl+L entries in the
// order of their numbers, each with a worker or a window still to come.
TEST(MainCommands, TheTableHasEveryKeyOnceAndTheEntriesInOrder) {
    // Modifiers are part of the comparison: 'L' and the space bar count only together with Ctrl,
    // the other thirteen keys only without a modifier.
    struct Key {
        WORD key;
        BYTE modifiers;
    } keys[] = {{VK_F1, 0},     {VK_F2, 0},     {VK_F3, 0},  {VK_F4, 0},       {VK_F5, 0},
                {VK_F6, 0},     {VK_F7, 0},     {VK_F8, 0},  {VK_F9, 0},       {VK_F10, 0},
                {VK_ESCAPE, 0}, {VK_DELETE, 0}, {'L', FCONTROL}, {VK_SPACE, FCONTROL}, {VK_RETURN, 0}};
    const auto rows = MainCommands();
    for (const Key& k : keys) {
        int found = 0;
        // Each comparison adds 0 or 1, so found is the number of rows with this key. A missing key
        // gives 0 and a doubled one 2; both fail.
        for (const CommandRow& row : rows) found += row.key == k.key && row.modifiers == k.modifiers;
        EXPECT_EQ(found, 1) << k.key;
    }
    int withKey = 0, last = 0;
    std::vector<int> ids;
    for (const CommandRow& row : rows) {
        withKey += row.key != 0;
        // The id is looked up before it is added, so a repeated id is caught at its second row.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), row.id), 0) << row.id;
        ids.push_back(row.id);
        if (!row.caption) continue;
        // atoi stops at the first character that is not a digit, so "09 - Exit" gives 9. The
        // numbers have to rise strictly, but gaps are allowed.
        const int number = std::atoi(row.caption);
        EXPECT_GT(number, last) << row.caption;
        last = number;
    }
    // With each of the fifteen keys found exactly once, a total of 15 proves that no further row
    // has a key.
    EXPECT_EQ(withKey, 15);
    // The key roads to the view commands do not give the focus back; their buttons do, so they
    // are rows of their own.
    for (int id : std::initializer_list<int>{CmdKeyView, CmdKeyEnter, CmdKeyReply, CmdKeyForward, CmdKeyNewMessage, CmdKeyStationery,
                   CmdKeyAccounts, MainId::View, MainId::Reply, MainId::Forward, MainId::NewMessage,
                   MainId::Stationery, MainId::Accounts})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
}
