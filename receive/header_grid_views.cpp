/*
 * Switches the list of received headers between four arrangements of its two grids: split, unknown
 * senders only, known senders only, and all messages merged into the main grid. HeaderLists holds
 * the shared state: grid handles, row counts, the saved split places and HeaderViewMode, which is
 * 0, 1, 2 or 3 in that order. A switch first saves the places if the split is showing, then takes
 * a merged list apart, then moves, shows and titles the grids, and sets the new mode at the end.
 * The first two steps test the old mode, so their order matters.
 */
#include "receive/header_grids.h"
#include <string>
#include <vector>
#include "base/settings.h"
#include "text/text_util.h"
#include "receive/sender_photo.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"

namespace {

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}


HeaderGridPlace PlaceOf(HWND grid) {
    RECT r{};
    GetWindowRect(grid, &r);
    // GetWindowRect gives screen coordinates, but MoveWindow takes a child's place in its parent's
    // client coordinates, so both corners are mapped. Without this a restored grid would be off by
    // the parent's position on the screen.
    MapWindowPoints(nullptr, GetParent(grid), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void MoveTo(HWND grid, const HeaderGridPlace& p) { MoveWindow(grid, p.x, p.y, p.width, p.height, TRUE); }

// The area of both grids in the split view.
HeaderGridPlace CombinedPlace() {
    HeaderGridPlace p = HeaderLists.Layout.main;
    // From the top of the main grid to the bottom of the known grid, with the gap between them:
    // main at y 100 and known at y 310 with height 190 give 310 + 190 - 100 = 400.
    p.height = HeaderLists.Layout.known.y + HeaderLists.Layout.known.height - HeaderLists.Layout.main.y;
    return p;
}

void PutSenderTitle(HWND grid, const std::string& title) { PutHeaderTitle(grid, 9, title, 6); }

void RedrawMainWindow() {
    HWND window = HeaderLists.MainHeaderGrid ? GetParent(HeaderLists.MainHeaderGrid) : MainWindow;
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Writes rows into an emptied grid and counts them.
void WriteRows(HWND grid, bool known, const std::vector<std::string>& rows, int& gridRows) {
    EmptyHeaderGrid(grid);
    gridRows = static_cast<int>(rows.size());
    // An emptied grid still has one row, so three texts need only two more. The test also keeps
    // size() - 1 from wrapping round when there are no rows.
    if (!rows.empty()) Send(grid, GM_ADD_ROWS, rows.size() - 1);
    for (size_t i = 0; i < rows.size(); ++i) GridSetRowText(grid, static_cast<int>(i) + 1, rows[i]);
    ColourHeaderRows(grid, known);
    // Pictures are not part of the row text, so they are set again from the codes just written to
    // column 7.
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
    // Only mode 0 has both grids at their own places. In the other modes one is hidden and the
    // other may cover the combined area, and saving that would lose the split layout.
    if (HeaderLists.HeaderViewMode != 0 || !HeaderLists.MainHeaderGrid || !HeaderLists.KnownHeaderGrid) return;
    HeaderLists.Layout.main = PlaceOf(HeaderLists.MainHeaderGrid);
    HeaderLists.Layout.known = PlaceOf(HeaderLists.KnownHeaderGrid);
    HeaderLists.Layout.saved = true;
}

// Undoes the merge made by ShowAllMessagesView; in the other modes the rows are already apart and
// it returns at once. The row texts are copied out first because WriteRows empties the main grid
// they come from.
void DistributeHeaderRows() {
    if (HeaderLists.HeaderViewMode != 3 || !HeaderLists.MainHeaderGrid || !HeaderLists.KnownHeaderGrid) return;
    // A row's own sender mark (column 19) names its grid; marks and flags travel in the row text.
    std::vector<std::string> unknown, known;
    const int count = GridRowCount(HeaderLists.MainHeaderGrid);
    for (int row = 1; row <= count; ++row) {
        // The single row of an emptied grid has a blank column 1 and must not be carried over as a
        // message.
        if (ansi::Trim(HeaderCell(HeaderLists.MainHeaderGrid, 1, row)).empty()) continue;
        (IsKnownSenderMark(ansi::Trim(HeaderCell(HeaderLists.MainHeaderGrid, 19, row))) ? known : unknown).push_back(GridGetRowText(HeaderLists.MainHeaderGrid, row));
    }
    Send(HeaderLists.KnownHeaderGrid, GM_GRID_STYLE_1311, 22);
    Send(HeaderLists.MainHeaderGrid, GM_GRID_STYLE_1311, 22);
    Send(HeaderLists.MainHeaderGrid, GM_REDRAW);
    WriteRows(HeaderLists.MainHeaderGrid, false, unknown, HeaderLists.MainGridRows);
    WriteRows(HeaderLists.KnownHeaderGrid, true, known, HeaderLists.KnownGridRows);
    Send(HeaderLists.KnownHeaderGrid, GM_REDRAW);
    if (HeaderLists.Layout.saved) {
        MoveTo(HeaderLists.MainHeaderGrid, HeaderLists.Layout.main);
        MoveTo(HeaderLists.KnownHeaderGrid, HeaderLists.Layout.known);
    }
    for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid}) {
        Send(grid, GM_SHOW_HSCROLL, Settings.Font.Zoom > 100 ? 1 : 0);
        Send(grid, GM_GRID_STYLE_1396, 0);
        ShowWindow(grid, SW_SHOW);
    }
    HeaderLists.HeaderViewMode = 0;
}

int ShowSplitView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (!HeaderLists.MainHeaderGrid || !HeaderLists.KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    // Needed when coming from mode 1 or 2, where one grid may cover the combined area:
    // DistributeHeaderRows restores the places only from mode 3.
    if (HeaderLists.Layout.saved) {
        MoveTo(HeaderLists.MainHeaderGrid, HeaderLists.Layout.main);
        MoveTo(HeaderLists.KnownHeaderGrid, HeaderLists.Layout.known);
    }
    ShowWindow(HeaderLists.MainHeaderGrid, SW_SHOW);
    ShowWindow(HeaderLists.KnownHeaderGrid, SW_SHOW);
    PutSenderTitle(HeaderLists.MainHeaderGrid, "New/Unknown");
    PutSenderTitle(HeaderLists.KnownHeaderGrid, "Known");
    for (HWND grid : {HeaderLists.MainHeaderGrid, HeaderLists.KnownHeaderGrid}) {
        Send(grid, GM_GRID_STYLE_1396, 0);
        Send(grid, GM_REDRAW);
    }
    HeaderLists.HeaderViewMode = 0;
    return 0;
}

// Returns 1 if this view is already showing, otherwise 0, also when a grid is missing. The sender
// photo is reset in each case.
int ShowUnknownOnlyView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderLists.HeaderViewMode == 1) return 1;
    if (!HeaderLists.MainHeaderGrid || !HeaderLists.KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    // CombinedPlace is worked out from the saved split places, so without them the grid stays
    // where it is.
    if (HeaderLists.Layout.saved) MoveTo(HeaderLists.MainHeaderGrid, CombinedPlace());
    ShowWindow(HeaderLists.KnownHeaderGrid, SW_HIDE);
    ShowWindow(HeaderLists.MainHeaderGrid, SW_SHOW);
    PutSenderTitle(HeaderLists.MainHeaderGrid, "Unknown Only");
    ApplyAllHeaderRowPictures(HeaderLists.MainHeaderGrid);
    Send(HeaderLists.MainHeaderGrid, GM_GRID_STYLE_1396, 0);
    Send(HeaderLists.MainHeaderGrid, GM_REDRAW);
    HeaderLists.HeaderViewMode = 1;
    return 0;
}

int ShowKnownOnlyView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderLists.HeaderViewMode == 2) return 1;
    if (!HeaderLists.MainHeaderGrid || !HeaderLists.KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    if (HeaderLists.Layout.saved) MoveTo(HeaderLists.KnownHeaderGrid, CombinedPlace());
    ShowWindow(HeaderLists.MainHeaderGrid, SW_HIDE);
    ShowWindow(HeaderLists.KnownHeaderGrid, SW_SHOW);
    PutSenderTitle(HeaderLists.KnownHeaderGrid, "Known Only");
    Send(HeaderLists.KnownHeaderGrid, GM_GRID_STYLE_1396, 0);
    Send(HeaderLists.KnownHeaderGrid, GM_REDRAW);
    HeaderLists.HeaderViewMode = 2;
    return 0;
}

int ShowAllMessagesView() {
    ResetSenderPhoto();
    RedrawMainWindow();
    if (HeaderLists.HeaderViewMode == 3) return 1;
    if (!HeaderLists.MainHeaderGrid || !HeaderLists.KnownHeaderGrid) return 0;
    SaveHeaderGridPositions();
    DistributeHeaderRows();
    HWND main = HeaderLists.MainHeaderGrid;
    const std::vector<std::string> knownRows = MessageRows(HeaderLists.KnownHeaderGrid);
    if (!knownRows.empty()) {
        // The main grid's empty first row takes the first known row.
        int next = ansi::Trim(HeaderCell(main, 1, 1)).empty() ? 1 : GridRowCount(main) + 1;
        // With four rows in the main grid and three known ones, next is 5 and three rows are
        // added. If the main grid is empty, next is 1 and two are enough.
        Send(main, GM_ADD_ROWS, next == 1 ? knownRows.size() - 1 : knownRows.size());
        for (const std::string& row : knownRows) GridSetRowText(main, next++, row);
    }
    EmptyHeaderGrid(HeaderLists.KnownHeaderGrid);
    Send(HeaderLists.KnownHeaderGrid, GM_GRID_STYLE_1311, 22);
    if (HeaderLists.Layout.saved) MoveTo(main, CombinedPlace());
    const int rows = GridRowCount(main);
    // Column 8 gets a numeric sort key, column 1 followed by column 2 as five digits: "2" and "37"
    // give "200037". The padding keeps message 9 ahead of message 10 in ascending order.
    for (int row = 1; row <= rows; ++row)
        GridSetText(main, 8, row, HeaderCell(main, 1, row) + FiveDigitKey(HeaderCell(main, 2, row)));
    Send(main, GM_SET_SORT_ROWS, 1, rows);
    Send(main, GM_SORT, 8, Settings.Options.ReverseSort ? GRID_SORT_NUMBER_DESCENDING : GRID_SORT_NUMBER_ASCENDING);
    // Counts messages rather than grid rows, so a grid with just its empty row gives 0.
    HeaderLists.MainGridRows = static_cast<int>(MessageRows(main).size());
    HeaderLists.KnownGridRows = 0;
    // The stripes go by row position, so they are set after sorting.
    ColourHeaderRows(main, false);
    ShowWindow(HeaderLists.KnownHeaderGrid, SW_HIDE);
    ShowWindow(main, SW_SHOW);
    PutSenderTitle(main, "All Messages");
    ApplyAllHeaderRowPictures(main);
    Send(main, GM_GRID_STYLE_1396, 0);
    Send(main, GM_REDRAW);
    HeaderLists.HeaderViewMode = 3;
    return 0;
}

