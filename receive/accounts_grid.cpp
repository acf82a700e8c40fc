/*
 * Shows the accounts in a grid where row n stands for record n and row 0 holds the titles.
 * BuildAccountsGrid finds the control, lays out its columns and fills the rows from the account
 * file; the other functions use the handle it stored in AccountsList and do nothing to the grid
 * while that is null. Clicks on the check box go back into the record, while waiting counts go to
 * column 2 and the check time to the title of column 3. Those two exist only in the grid, so a
 * pair of functions takes them out and puts them back by server and log-in name.
 */
#include "receive/accounts_grid.h"
#include "base/settings.h"
#include "receive/accounts.h"
#include "text/text_util.h"
#include "base/main_window_state.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

AccountsListState AccountsList;

namespace {

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}

// The cell is selected first because the messages after it name no cell and act on the selected
// one. Row 0 is the title row.
void PutTitle(HWND grid, int column, const std::string& title, int points, bool bold) {
    Send(grid, GM_SELECT_CELL, column, 0);
    Send(grid, GM_CELL_STYLE_1076, 1);
    if (bold) Send(grid, GM_SET_CELL_BOLD, 1);
    Send(grid, GM_SET_CELL_FONT_SIZE, points);
    Send(grid, GM_PUT_CELL_TEXT, title.size(), reinterpret_cast<LPARAM>(title.c_str()));
    Send(grid, GM_SET_CELL_ALIGN, 6);
    Send(grid, GM_SET_CELL_VALIGN, 6);
}

// One row per record: the check box from Active (the grey mark for an old hidden account) and
// the title, tidied and written back where an earlier version left marks in it.
void FillAccountRows(HWND grid) {
    for (int n = 1; n <= AccountCount; ++n) {
        // Each read sets AccountCount again from the file, so the loop follows the current count,
        // and it stops at the first record that cannot be read.
        if (!ReadAccountRecord(n)) break;
        AccountRecord& record = CurrentAccountRecord;
        // Any other stored character, such as a blank, counts as not active. This changes the
        // record in memory and reaches the file only when the title below is rewritten too.
        if (record.Active[0] != '1') record.Active[0] = '0';
        std::string title(record.Title, sizeof record.Title);
        if (TidyAccountTitle(title, n)) {
            SetAccountField(record.Title, title);
            WriteAccountRecord(n);
        }
        Send(grid, GM_SELECT_CELL, 1, n);
        // Hidden is tested first, so a hidden account shows the alternative mark even when its
        // Active flag is set.
        if (record.Hidden[0] == '1') Send(grid, GM_SET_CHECK_ALT, 1, 1);
        else if (record.Active[0] == '1') Send(grid, GM_SET_CHECK, 1, 1);
        GridSetText(grid, 3, n, AccountFieldText(record.Title));
    }
}

}  // namespace

// One 25-high row is taken off for the titles, and the rest is divided into whole rows. A height
// of 200 leaves 7 rows: 7 accounts fit without a scroll bar, 8 need one. A height of 210 still
// gives 7.
bool AccountsGridNeedsScrollBar(int listHeight, int accountCount) { return (listHeight - 25) / 25 < accountCount; }

// With a menu column of 200 and a scroll bar of 17, the titles get 140 when all the rows fit and
// 123 when they do not. The 60 has to cover at least the 15 and 35 that BuildAccountsGrid gives
// columns 1 and 2, so change them together.
int AccountsTitleColumnWidth(int menuColumnWidth, int listHeight, int accountCount, int scrollBarWidth) {
    return menuColumnWidth - 60 - (AccountsGridNeedsScrollBar(listHeight, accountCount) ? scrollBarWidth : 0);
}

// Removes the word "nocheck" in any case, and a prefix up to the first dash when the title
// contains the record's number. For record 3, "3-Work nocheck" ends as "Work"; for record 4,
// "3-Work" stays as it is. The title is trimmed only when something was removed, so on false the
// caller should go on using the record's own field.
bool TidyAccountTitle(std::string& title, int recordNumber) {
    bool changed = false;
    size_t mark = ansi::Lower(title).find("nocheck");
    if (mark != std::string::npos) {
        // Seven blanks replace the seven letters, so the words on either side stay apart; the trim
        // at the end removes blanks left at the edges.
        title.replace(mark, 7, 7, ' ');
        changed = true;
    }
    size_t dash = title.find('-');
    if (dash != std::string::npos && title.find(std::to_string(recordNumber)) != std::string::npos) {
        title.replace(0, dash + 1, dash + 1, ' ');
        changed = true;
    }
    if (changed) title = ansi::Trim(title);
    return changed;
}

int BuildAccountsGrid(HWND dialog, int controlId) {
    HWND grid = GetDlgItem(dialog, controlId);
    // Stored even when the control is missing: the null handle is what makes the later calls
    // return early.
    AccountsList.AccountsGrid = grid;
    if (!grid) return 0;
    const SettingsValues& s = Settings;
    const COLORREF white = RGB(255, 255, 255);
    // Must come before the layout, because the title column's width and the scroll bar both depend
    // on AccountCount.
    CountAccountRecords();

    Send(grid, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    Send(grid, GM_USE_CURSOR, 21, 0);
    Send(grid, GM_GRID_STYLE_1396, 0);
    Send(grid, GM_SET_BACK_COLOR, s.Colors.MainBkgColor);
    Send(grid, GM_GRID_COLOR_1456, 4, s.Colors.MainBorderColor);
    Send(grid, GM_SET_ROW_HEIGHT, 25);
    Send(grid, GM_SET_HEADER_FONT_SIZE, 1, 10);
    Send(grid, GM_SET_HEADER_FONT_SIZE, 0, 10);

    Send(grid, GM_SET_COLUMN_WIDTH, 0, 0);
    Send(grid, GM_SET_COLUMN_WIDTH, 1, 15);
    Send(grid, GM_SET_COLUMN_WIDTH, 2, 35);
    // The list's own height decides: the main window gives it room for every account it can.
    RECT inside{};
    GetClientRect(grid, &inside);
    const int listHeight = inside.bottom - inside.top;
    // The width and the scroll bar switch below must use the same height and count; otherwise the
    // bar would cover part of the titles or leave a gap beside them.
    Send(grid, GM_SET_COLUMN_WIDTH, 3,
         AccountsTitleColumnWidth(MainGeometry.MenuColumnWidth, listHeight, AccountCount, GetSystemMetrics(SM_CYVSCROLL)));
    Send(grid, GM_SHOW_VSCROLL, AccountsGridNeedsScrollBar(listHeight, AccountCount) ? 1 : 0);

    Send(grid, GM_GRID_STYLE_1330, 15);
    Send(grid, GM_COLUMN_STYLE_1295, 2, 5);
    Send(grid, GM_COLUMN_STYLE_1293, 3, 5);
    Send(grid, GM_GRID_STYLE_1447, 0);
    Send(grid, GM_GRID_STYLE_1226, 1);
    for (UINT header : {GM_GRID_COLOR_1412, GM_GRID_COLOR_1420, GM_GRID_COLOR_1422}) Send(grid, header, s.Colors.MainBorderColor);
    for (UINT text : {GM_GRID_COLOR_1418, GM_GRID_COLOR_1414, GM_GRID_COLOR_1416}) Send(grid, text, white);

    const int font = GRID_FONTID("Arial");
    for (int column : {2, 3}) {
        Send(grid, GM_SET_COLUMN_FONT, column, font);
        Send(grid, GM_SET_COLUMN_FONT_SIZE, column, 9);
        Send(grid, GM_SET_COLUMN_TEXT_COLOR, column, s.Colors.MainColor);
        Send(grid, GM_COLUMN_STYLE_1281, column, 0);
    }
    Send(grid, GM_SET_COLUMN_KIND, 1, 3);
    Send(grid, GM_COLUMN_STYLE_1452, 1, 1);

    PutTitle(grid, 1, "A", 8, false);
    Send(grid, GM_SET_COLUMN_ALIGN, 1, 6);
    Send(grid, GM_SET_COLUMN_VALIGN, 1, 6);
    PutTitle(grid, 2, "#", 9, true);
    Send(grid, GM_SET_COLUMN_ALIGN, 2, 2);
    Send(grid, GM_SET_COLUMN_VALIGN, 2, 6);
    PutTitle(grid, 3, "Servers", 8, true);
    Send(grid, GM_SET_COLUMN_VALIGN, 3, 6);

    // A blank stands for "not counted yet"; TakeShownAccountCounts trims it to nothing and skips
    // the row.
    GridSetText(grid, 2, 1, " ");
    if (AccountCount > 0) {
        // Row 1 is there already, so five accounts need four more rows. With no accounts that one
        // empty row remains.
        Send(grid, GM_ADD_ROWS, AccountCount - 1);
        FillAccountRows(grid);
    }
    // Colours every second row, starting at row 2. Column 1 is left out and keeps its own
    // background.
    for (int row = 2; row <= AccountCount; row += 2) {
        for (int column : {2, 3}) {
            Send(grid, GM_SELECT_CELL, column, row);
            Send(grid, GM_SET_CELL_BACK_COLOR, StripeColor);
        }
    }

    Send(grid, GM_SELECT_CELL, 1, 1);
    // Extends the selection from cell (1, 1) down the check box column so the settings below reach
    // all its rows. The lower bound of 1 covers the empty row of a list without accounts.
    Send(grid, GM_SELECT_BLOCK, 1, AccountCount > 0 ? AccountCount : 1);
    Send(grid, GM_CELL_STYLE_1076, 1);
    Send(grid, GM_SET_CELL_VALIGN, 6);
    Send(grid, GM_SET_CELL_ALIGN, 6);
    Send(grid, GM_SHOW_FOCUS, 1);
    Send(grid, GM_SET_FOCUS_CELL, 3, 1);
    Send(grid, GM_REDRAW);
    return 0;
}

// Handles a change in the check box column and ignores titles, other columns and rows without a
// record. The record is read afresh, so only its Active flag differs when it is written back.
void StoreAccountActiveFlag(const GridNotifyRecord* record) {
    HWND grid = AccountsList.AccountsGrid;
    if (!record) return;
    const int n = record->row;
    if (record->column != 1 || n < 1 || n > AccountCount || !ReadAccountRecord(n)) return;
    AccountRecord& account = CurrentAccountRecord;
    if (account.Hidden[0] != '1') {
        account.Active[0] = record->value ? '1' : '0';
    } else {
        // A hidden account cannot be made active: the flag is stored as '0' and the box the user
        // has just ticked is cleared again.
        account.Active[0] = '0';
        Send(grid, GM_SELECT_CELL, record->column, n);
        Send(grid, GM_SET_CHECK, 0, 1);
    }
    // The table has the size LoadAccounts last gave it, which can be smaller than the file's
    // present count, for instance after a record was appended.
    if (n < static_cast<int>(AccountTable.Active.size())) AccountTable.Active[n] = account.Active[0];
    WriteAccountRecord(n);
}

void ShowAccountCount(int account, int count) {
    // A negative count leaves the number already shown in place; zero is a real result and is
    // shown as "0".
    if (!AccountsList.AccountsGrid || count < 0) return;
    GridSetText(AccountsList.AccountsGrid, 2, account, std::to_string(count));
    SendMessageA(AccountsList.AccountsGrid, GM_REDRAW, 0, 0);
}

void ShowCheckTime() {
    if (!AccountsList.AccountsGrid) return;
    char clock[64] = {};
    // The time is the text of the main window's clock, not a new reading of the system time. It
    // takes the place of the "Servers" title.
    if (MainWindow) GetDlgItemTextA(MainWindow, MainId::Clock, clock, sizeof clock);
    const std::string text = clock;
    SendMessageA(AccountsList.AccountsGrid, GM_SELECT_CELL, 3, 0);
    SendMessageA(AccountsList.AccountsGrid, GM_PUT_CELL_TEXT, text.size(), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(AccountsList.AccountsGrid, GM_REDRAW, 0, 0);
}

ShownAccountCounts TakeShownAccountCounts() {
    ShownAccountCounts shown;
    if (!AccountsList.AccountsGrid) return shown;
    const int rows = GridRowCount(AccountsList.AccountsGrid);
    // Stops at the shorter of the grid and the file, as either may have changed since the grid was
    // filled. Each pass overwrites CurrentAccountRecord.
    for (int n = 1; n <= rows && n <= CountAccountRecords() && ReadAccountRecord(n); ++n) {
        const std::string number = ansi::Trim(GridGetText(AccountsList.AccountsGrid, 2, n));
        if (number.empty()) continue;
        // The server and log-in name identify the count, since a row number would point to another
        // account once records are removed or swapped.
        shown.counts.push_back({AccountFieldText(CurrentAccountRecord.Pop3Server),
                                AccountFieldText(CurrentAccountRecord.LogInName), number});
    }
    const std::string title = GridGetText(AccountsList.AccountsGrid, 3, 0);
    // Any text other than the title set by BuildAccountsGrid is taken for a check time, so the two
    // strings must stay the same.
    if (title != "Servers") shown.checkTime = title;
    return shown;
}

void RestoreShownAccountCounts(const ShownAccountCounts& shown) {
    if (!AccountsList.AccountsGrid) return;
    for (int n = 1; n <= CountAccountRecords() && ReadAccountRecord(n); ++n) {
        const std::string server = AccountFieldText(CurrentAccountRecord.Pop3Server);
        const std::string logIn = AccountFieldText(CurrentAccountRecord.LogInName);
        // Accounts without a saved count keep their blank, and saved counts whose account is gone
        // are dropped. There is no early exit, so if two saved entries share a server and log-in
        // name, the later number is the one left showing.
        for (const ShownAccountCounts::Count& c : shown.counts)
            if (c.pop3Server == server && c.logInName == logIn) GridSetText(AccountsList.AccountsGrid, 2, n, c.number);
    }
    // Empty means no check time had been shown, so the "Servers" title stays.
    if (!shown.checkTime.empty()) {
        SendMessageA(AccountsList.AccountsGrid, GM_SELECT_CELL, 3, 0);
        SendMessageA(AccountsList.AccountsGrid, GM_PUT_CELL_TEXT, shown.checkTime.size(), reinterpret_cast<LPARAM>(shown.checkTime.c_str()));
    }
    SendMessageA(AccountsList.AccountsGrid, GM_REDRAW, 0, 0);
}
