// The three grids of the main window, built in a dialog of the test's own: their empty set-up,
// the accounts list's rows from the account file, and its check boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include "base/main_window_state.h"
#include "egrid32pro.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/check_commands.h"
#include "receive/header_grids.h"
#include "app/main_commands.h"
#include "base/settings.h"
#include "app/main_window.h"
#include "support/program_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "support/stand_in_main_window.h"
#include "support/account_bytes.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// The record has a POP server but empty SMTP, login and port fields; active and hidden are the
// single flag characters stored in it.
std::string PopAccountNamed(const std::string& title, char active, char hidden) {
    return testing_support::AccountRecordBytes({.title = title, .active = active, .hidden = hidden, .pop3 = "pop.test",
                                                .smtp = "", .login = "", .pop3Port = "", .smtpPort = ""});
}

class MainGrids : public testing::Test {
protected:
    // Window classes, account path and measures are ready before the dialog and its grids are
    // made. AccountFilePath is a global, and pointing it into the temporary folder keeps the
    // tests' writes there.
    void SetUp() override {
        ASSERT_NE(0, stand_in::RegisterControls());
        ASSERT_TRUE(stand_in::MakeTempFolder(folder));
        AccountFilePath = folder + "om-srv50.dat";
        stand_in::SetMainMeasures();
        dlg = stand_in::OpenDialog("grids");
        ASSERT_NE(dlg, nullptr);
        stand_in::AddAccountsGrid(dlg, 70);
        stand_in::AddHeaderGrids(dlg);
    }
    // Runs even when SetUp stopped at a failed ASSERT, so dlg may still be null.
    void TearDown() override {
        if (dlg) DestroyWindow(dlg);
        testing_support::DeleteTree(folder);
    }
    HWND Grid(int id) const { return GetDlgItem(dlg, id); }
    // The number of cells in a row: the row text closes every cell with the separator.
    static size_t ColumnCount(HWND grid) {
        // Reads row 1, so the grid needs at least one row. Empty cells count too: a blank row of
        // 19 columns holds 19 separators.
        std::string row = GridGetRowText(grid, 1);
        return static_cast<size_t>(std::count(row.begin(), row.end(), '\xFF'));
    }
    std::string folder;
    HWND dlg = nullptr;
};

}  // namespace

TEST_F(MainGrids, HeaderGridsStartEmptyWithTheirTitles) {
    HeaderLists.HeaderViewMode = 0;
    EXPECT_EQ(BuildMainHeaderGrid(dlg, MainId::MainGrid), 0);
    EXPECT_EQ(BuildKnownHeaderGrid(dlg, MainId::KnownGrid), 0);
    EXPECT_EQ(HeaderLists.MainHeaderGrid, Grid(MainId::MainGrid));
    EXPECT_EQ(HeaderLists.KnownHeaderGrid, Grid(MainId::KnownGrid));
    // An empty header grid has one blank row, not zero rows.
    for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid}) {
        EXPECT_EQ(GridRowCount(grid), 1);
        EXPECT_EQ(ColumnCount(grid), 19u);
        for (int c = 1; c <= 19; ++c) EXPECT_EQ(GridGetText(grid, c, 1), "") << c;
    }
    // The titles are indexed by column number, so element 1 belongs to column 1; row 0 of a grid
    // is its title row.
    const auto mainTitles = HeaderColumnTitles(false, 0);
    const auto knownTitles = HeaderColumnTitles(true, 0);
    for (int c = 1; c <= 19; ++c) {
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, c, 0), mainTitles[c]) << c;
        EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, c, 0), knownTitles[c]) << c;
    }
    EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 9, 0), "New/Unknown");
    EXPECT_EQ(GridGetText(HeaderLists.KnownHeaderGrid, 9, 0), "Known");

    // A click on the empty row chooses it and is dealt with: there is no message in it.
    GridNotifyRecord click{};
    // The notification is filled in by hand and given straight to the handler, so no mouse input
    // is needed.
    click.grid = HeaderLists.MainHeaderGrid;
    click.controlId = MainId::MainGrid;
    click.code = GN_CLICK;
    click.column = 9;
    click.row = 1;
    // Set beforehand to show that choosing a row in one grid takes the choice away from the other.
    HeaderLists.KnownGridCurrentRow = 1;
    EXPECT_EQ(MainHeaderGridClick(&click), 1);
    EXPECT_EQ(HeaderLists.MainGridCurrentRow, 1);
    EXPECT_EQ(HeaderLists.KnownGridCurrentRow, 0);
}

TEST_F(MainGrids, AccountsListShowsEveryRecordAndTidiesOldTitles) {
    // Each record is 266 bytes long, so the three start at 0, 266 and 532. The first needs no
    // tidying, the second has an old number in front of its title, and the third has the old
    // ending " nocheck" and an Active of 'Y'.
    const std::string file = PopAccountNamed("Home", '1', '0') + PopAccountNamed("2 - Work", '0', '0') + PopAccountNamed("Club nocheck", 'Y', '0');
    ASSERT_TRUE(WriteBytes(AccountFilePath, file));
    EXPECT_EQ(BuildAccountsGrid(dlg, MainId::AccountsGrid), 0);
    HWND grid = Grid(MainId::AccountsGrid);
    EXPECT_EQ(AccountsList.AccountsGrid, grid);
    ASSERT_EQ(GridRowCount(grid), 3);
    EXPECT_EQ(ColumnCount(grid), 3u);
    EXPECT_EQ(GridGetText(grid, 1, 0), "A");
    EXPECT_EQ(GridGetText(grid, 2, 0), "#");
    EXPECT_EQ(GridGetText(grid, 3, 0), "Servers");
    const char* titles[] = {"Home", "Work", "Club"};
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(GridGetText(grid, 3, n), titles[n - 1]) << n;

    // The tidied titles are written back; an Active other than "1" goes back as "0".
    std::string after;
    ASSERT_TRUE(ReadBytes(AccountFilePath, after));
    // Tidying rewrites fields in place: the file neither grows nor shrinks, and the offsets below
    // stay valid.
    ASSERT_EQ(after.size(), file.size());
    EXPECT_EQ(after.substr(0, 266), file.substr(0, 266));
    // The title field is 30 characters wide. "Work" is filled up with 26 blanks, so nothing of the
    // longer "2 - Work" remains.
    EXPECT_EQ(after.substr(266, 30), "Work" + std::string(26, ' '));
    EXPECT_EQ(after.substr(532, 30), "Club" + std::string(26, ' '));
    // The Active flag is at offset 31 of a record, here byte 563 of the file: the 'Y' has become
    // '0'.
    EXPECT_EQ(after[532 + 31], '0');
    // The 236 bytes after the title of the second record are untouched.
    EXPECT_EQ(after.substr(266 + 30, 266 - 30), file.substr(266 + 30, 266 - 30));
}

TEST_F(MainGrids, TickingAnAccountStoresItsActiveFlagButNotForAnOldHiddenOne) {
    ASSERT_TRUE(WriteBytes(AccountFilePath, PopAccountNamed("Home", '0', '0') + PopAccountNamed("Old", '0', '1')));
    LoadAccounts();
    BuildAccountsGrid(dlg, MainId::AccountsGrid);
    // Row 1 is ticked and unticked, and both states are stored. Row 2 is the hidden account: its
    // tick is dealt with as well, since the handler returns 1, but the stored flag remains '0'.
    struct Step {
        int row;
        LONG_PTR state;
        char stored;
    } steps[] = {{1, 1, '1'}, {1, 0, '0'}, {2, 1, '0'}};
    for (const Step& s : steps) {
        GridNotifyRecord change{};
        change.grid = AccountsList.AccountsGrid;
        change.controlId = MainId::AccountsGrid;
        change.code = GN_CHECK_CHANGE;
        change.value = s.state;
        change.column = 1;
        change.row = s.row;
        EXPECT_EQ(AccountsGridClick(&change), 1);
        std::string bytes;
        ASSERT_TRUE(ReadBytes(AccountFilePath, bytes));
        // Grid rows count from 1 and records from 0, so row 2 has its flag at 266 + 31 = 297. The
        // file and the table in memory must agree after every step.
        EXPECT_EQ(bytes[(s.row - 1) * 266 + 31], s.stored) << s.row << " " << s.state;
        EXPECT_EQ(AccountTable.Active[s.row], s.stored);
    }
}

// Fonts do not grow in step with the zoom: at every zoom the date column holds the widest date
// text, measured here in the cells' own font (Arial at the grid's size, zoomed).
TEST_F(MainGrids, TheDateColumnHoldsAWholeDateAtEveryZoom) {
    // Set before the grids are built, so that they start at the zoom of the loop's first pass.
    Settings.Font.Zoom = 100;
    ASSERT_EQ(BuildMainHeaderGrid(dlg, MainId::MainGrid), 0);
    ASSERT_EQ(BuildKnownHeaderGrid(dlg, MainId::KnownGrid), 0);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    const int points = HeaderCellFontSize(MainGeometry.ScreenDpiY);
    auto widestDate = [&](int zoom) {
        // A negative height asks for the height of the characters without the internal leading.
        // The size is rounded twice, first to pixels and then by the zoom: 10 points at 96 dpi
        // would be 13 pixels, and 20 at a zoom of 150.
        HFONT font = CreateFontA(-MulDiv(MulDiv(points, dpi, 72), zoom, 100), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_SWISS, "Arial");
        HGDIOBJ old = SelectObject(screen, font);
        int widest = 0;
        // Arial's digits are all equally wide, so only the month's name changes the width and one
        // date for each month is enough.
        for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}) {
            const std::string date = std::string("28 ") + month + " 2026 23:58:59";
            SIZE size{};
            GetTextExtentPoint32A(screen, date.c_str(), static_cast<int>(date.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(screen, old);
        DeleteObject(font);
        return widest;
    };
    for (int zoom = 100; zoom <= 390; zoom += 10) {
        SCOPED_TRACE(zoom);
        // The first pass checks the grids as they were built; each later one takes a single step
        // of 10, up to the limit of 390.
        if (zoom > 100) ZoomIn();
        ASSERT_EQ(Settings.Font.Zoom, zoom);
        const int text = widestDate(zoom);
        for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid}) {
            // The text, three pixels of padding on each side and the grid line.
            EXPECT_GE(SendMessageA(grid, GM_GET_COLUMN_WIDTH, 13, 0), text + 7);
            // The subject column gave up the room: the columns still end where they did.
            const int extra = static_cast<int>(SendMessageA(grid, GM_GET_COLUMN_WIDTH, 13, 0)) - MulDiv(130, zoom, 100);
            EXPECT_NEAR(SendMessageA(grid, GM_GET_COLUMN_WIDTH, 11, 0) + extra,
                        MulDiv(HeaderColumnWidths(MainGeometry.Size.cx, MainGeometry.MenuColumnWidth, false)[11], zoom, 100),
                        2);
        }
    }
    ReleaseDC(nullptr, screen);
    // Settings is shared by the whole test program, so the zoom is put back to 100 for the tests
    // that follow.
    Settings.Font.Zoom = 100;
}
