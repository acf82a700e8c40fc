#include "receive/header_grids.h"
#include <string>
#include <vector>
#include "base/settings.h"
#include "text/text_util.h"
#include "receive/sender_photo.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"

HeaderGridLayoutInfo HeaderGridLayout;

namespace {

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}


HeaderGridPlace PlaceOf(HWND grid) {
    RECT r{};
    GetWindowRect(grid, &r);
    MapWindowPoints(nullptr, GetParent(grid), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void MoveTo(HWND grid, const HeaderGridPlace& p) { MoveWindow(grid, p.x, p.y, p.width, p.height, TRUE); }

// The area of both grids in the split view.
HeaderGridPlace CombinedPlace() {
    HeaderGridPlace p = HeaderGridLayout.main;
    p.height = HeaderGridLayout.known.y + HeaderGridLayout.known.height - HeaderGridLayout.main.y;
    return p;
}

void PutSenderTitle(HWND grid, const std::string& title) { PutHeaderTitle(grid, 9, title, 6); }

void RedrawMainWindow() {
    HWND window = MainHeaderGrid ? GetParent(MainHeaderGrid) : MainWindow;
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Writes rows into an emptied grid and counts them.
void WriteRows(HWND grid, bool known, const std::vector<std::string>& rows, int& gridRows) {
    EmptyHeaderGrid(grid);
    gridRows = static_cast<int>(rows.size());
    if (!rows.empty()) Send(grid, GM_ADD_ROWS, rows.size() - 1);
    for (size_t i = 0; i < rows.size(); ++i) GridSetRowText(grid, static_cast<int>(i) + 1, rows[i]);
    ColourHeaderRows(grid, known);
    ApplyAllHeaderRowPictures(grid);
}

// The grid's rows that hold a message, as row texts.
std::vector<std::string> MessageRows(HWND grid) {
    std::vector<std::string> rows;
    const int count = GridRowCount(grid);
    for (int row = 1; row <= count; ++row)
        if (!ansi::Trim(HeaderCell(grid, 1, row)).empty()) rows.push_back(GridGetRowText(grid, row));
    return rows;
}

}  // namespace

void SaveHeaderGridPositions() {
    if (HeaderViewMode != 0 || !MainHeaderGrid || !KnownHeaderGrid) return;
    HeaderGridLayout.main = PlaceOf(MainHeaderGrid);
    HeaderGridLayout.known = PlaceOf(KnownHeaderGrid);
    HeaderGridLayout.saved = true;
}

void DistributeHeaderRows() {
    if (HeaderViewMode != 3 || !MainHeaderGrid || !KnownHeaderGrid) return;
    // A row's own sender mark (column 19) names its grid; marks and flags travel in the row text.
    std::vector<std::string> unknown, known;
    const int count = GridRowCount(MainHeaderGrid);
    for (int row = 1; row <= count; ++row) {
        if (ansi::Trim(HeaderCell(MainHeaderGrid, 1, row)).empty()) continue;
        (IsKnownSenderMark(ansi::Trim(HeaderCell(MainHeaderGrid, 19, row))) ? known : unknown).push_back(GridGetRowText(MainHeaderGrid, row));
    }
    Send(KnownHeaderGrid, GM_GRID_STYLE_1311, 22);
    Send(MainHeaderGrid, GM_GRID_STYLE_1311, 22);
    Send(MainHeaderGrid, GM_REDRAW);
    WriteRows(MainHeaderGrid, false, unknown, MainGridRows);
    WriteRows(KnownHeaderGrid, true, known, KnownGridRows);
    Send(KnownHeaderGrid, GM_REDRAW);
    if (HeaderGridLayout.saved) {
        MoveTo(MainHeaderGrid, HeaderGridLayout.main);
        MoveTo(KnownHeaderGrid, HeaderGridLayout.known);
    }
    for (HWND grid : {MainHeaderGrid, KnownHeaderGrid}) {
        Send(grid, GM_SHOW_HSCROLL, Settings.Font.Zoom > 100 ? 1 : 0);
        Send(grid, GM_GRID_STYLE_1396, 0);
        ShowWindow(grid, SW_SHOW);
    }
    HeaderViewMode = 0;
}

int ShowSplitView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderGridLayout.saved) {
        MoveTo(MainHeaderGrid, HeaderGridLayout.main);
        MoveTo(KnownHeaderGrid, HeaderGridLayout.known);
    }
    ShowWindow(MainHeaderGrid, SW_SHOW);
    ShowWindow(KnownHeaderGrid, SW_SHOW);
    PutSenderTitle(MainHeaderGrid, "New/Unknown");
    PutSenderTitle(KnownHeaderGrid, "Known");
    for (HWND grid : {MainHeaderGrid, KnownHeaderGrid}) {
        Send(grid, GM_GRID_STYLE_1396, 0);
        Send(grid, GM_REDRAW);
    }
    HeaderViewMode = 0;
    return 0;
}

int ShowUnknownOnlyView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderViewMode == 1) return 1;
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderGridLayout.saved) MoveTo(MainHeaderGrid, CombinedPlace());
    ShowWindow(KnownHeaderGrid, SW_HIDE);
    ShowWindow(MainHeaderGrid, SW_SHOW);
    PutSenderTitle(MainHeaderGrid, "Unknown Only");
    ApplyAllHeaderRowPictures(MainHeaderGrid);
    Send(MainHeaderGrid, GM_GRID_STYLE_1396, 0);
    Send(MainHeaderGrid, GM_REDRAW);
    HeaderViewMode = 1;
    return 0;
}

int ShowKnownOnlyView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderViewMode == 2) return 1;
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderGridLayout.saved) MoveTo(KnownHeaderGrid, CombinedPlace());
    ShowWindow(MainHeaderGrid, SW_HIDE);
    ShowWindow(KnownHeaderGrid, SW_SHOW);
    PutSenderTitle(KnownHeaderGrid, "Known Only");
    Send(KnownHeaderGrid, GM_GRID_STYLE_1396, 0);
    Send(KnownHeaderGrid, GM_REDRAW);
    HeaderViewMode = 2;
    return 0;
}

int ShowAllMessagesView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderViewMode == 3) return 1;
    if (!MainHeaderGrid || !KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    HWND main = MainHeaderGrid;
    const std::vector<std::string> knownRows = MessageRows(KnownHeaderGrid);
    if (!knownRows.empty()) {
        // The main grid's empty first row takes the first known row.
        int next = ansi::Trim(HeaderCell(main, 1, 1)).empty() ? 1 : GridRowCount(main) + 1;
        Send(main, GM_ADD_ROWS, next == 1 ? knownRows.size() - 1 : knownRows.size());
        for (const std::string& row : knownRows) GridSetRowText(main, next++, row);
    }
    EmptyHeaderGrid(KnownHeaderGrid);
    Send(KnownHeaderGrid, GM_GRID_STYLE_1311, 22);
    if (HeaderGridLayout.saved) MoveTo(main, CombinedPlace());
    const int rows = GridRowCount(main);
    for (int row = 1; row <= rows; ++row)
        GridSetText(main, 8, row, HeaderCell(main, 1, row) + FiveDigitKey(HeaderCell(main, 2, row)));
    Send(main, GM_SET_SORT_ROWS, 1, rows);
    Send(main, GM_SORT, 8, Settings.Options.ReverseSort ? GRID_SORT_NUMBER_DESCENDING : GRID_SORT_NUMBER_ASCENDING);
    MainGridRows = static_cast<int>(MessageRows(main).size());
    KnownGridRows = 0;
    ColourHeaderRows(main, false);
    ShowWindow(KnownHeaderGrid, SW_HIDE);
    ShowWindow(main, SW_SHOW);
    PutSenderTitle(main, "All Messages");
    ApplyAllHeaderRowPictures(main);
    Send(main, GM_GRID_STYLE_1396, 0);
    Send(main, GM_REDRAW);
    HeaderViewMode = 3;
    return 0;
}

