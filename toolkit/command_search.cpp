/*
 * Shows a modal popup with a filter box over a two-column grid and turns the highlighted row into
 * a command number. Typing refills the grid through FilterCommands, grid notifications keep the
 * current row up to date, and OK or Enter reads the number from that row's text. RunCommandSearch
 * builds the list from a window's command table, then runs the first captioned row with the chosen
 * number. The number, not the row position, links popup and table, so captions need distinct
 * numbers above 0.
 */
#include "toolkit/command_search.h"
#include "toolkit/command_filter.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"

namespace {

using namespace CommandSearchId;

// The scheme's colours as the palette holds them.
COLORREF MainColor() { return ColorTable[26]; }
COLORREF MainBkgColor() { return ColorTable[27]; }
COLORREF MainBorderColor() { return ColorTable[25]; }

// Lives on ShowCommandSearch's stack while the modal popup runs; request points at the caller's
// object, which receives the choice.
struct SearchState {
    CommandSearchRequest* request = nullptr;
    std::string CommandSearchFilter;
    int currentRow = 1;
    HWND grid = nullptr;
};

SearchState& StateOf(HWND dlg) { return *WindowState<SearchState>(dlg); }

void FillGrid(SearchState& search) {
    HWND grid = search.grid;
    const CommandSearchRequest& r = *search.request;
    const std::vector<int> kept = FilterCommands(r.CommandNames, search.CommandSearchFilter);
    // Starts from one blank row, so a filter without a match leaves an empty text there, and
    // choosing it reads the number 0.
    GridResetRows(grid, 1);
    GridSetText(grid, 1, 1, "");
    GridSetText(grid, 2, 1, "");
    if (!kept.empty()) {
        GridResetRows(grid, static_cast<int>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i) {
            const size_t k = static_cast<size_t>(kept[i]);
            const int row = static_cast<int>(i) + 1;
            GridSetText(grid, 1, row, r.CommandNames[k]);
            // Keys may be fewer than names; a missing one shows as blank.
            GridSetText(grid, 2, row, k < r.CommandKeys.size() ? r.CommandKeys[k] : "");
        }
        GridStripeRows(grid, 2, MainBkgColor(), StripeColor);
    }
    SendMessageA(grid, GM_SHOW_FOCUS, 1, 0);
    SendMessageA(grid, GM_SET_FOCUS_CELL, 1, 1);
    SendMessageA(grid, GM_REDRAW, 0, 0);
    // Goes back to 1 together with the grid's focus, because the old row may lie beyond the end of
    // a shorter list.
    search.currentRow = 1;
}

void SetUpGrid(HWND grid) {
    SendMessageA(grid, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    SendMessageA(grid, GM_USE_CURSOR, 21, 0);
    SendMessageA(grid, GM_SET_BACK_COLOR, MainBkgColor(), 0);
    SendMessageA(grid, GM_GRID_COLOR_1424, MainBorderColor(), 0);
    SendMessageA(grid, GM_GRID_COLOR_1456, 4, MainBorderColor());
    SendMessageA(grid, GM_SET_ROW_HEIGHT, 18, 0);
    SendMessageA(grid, GM_SET_HEADER_FONT_SIZE, 1, 8);
    SendMessageA(grid, GM_SET_HEADER_FONT_SIZE, 0, 8);
    GridSetColumns(grid, {{0, ""}, {200, "Buttons & Fields"}, {105, "Keys"}});
    SendMessageA(grid, GM_COLUMN_STYLE_1293, 1, 15);
    SendMessageA(grid, GM_COLUMN_STYLE_1293, 2, 15);
    SendMessageA(grid, GM_GRID_STYLE_1447, 0, 0);
    SendMessageA(grid, GM_GRID_STYLE_1226, 1, 0);
    SendMessageA(grid, GM_GRID_COLOR_1412, MainBorderColor(), 0);
    SendMessageA(grid, GM_GRID_COLOR_1418, RGB(255, 255, 255), 0);
    SendMessageA(grid, GM_GRID_COLOR_1420, MainBorderColor(), 0);
    SendMessageA(grid, GM_GRID_COLOR_1414, RGB(255, 255, 255), 0);
    SendMessageA(grid, GM_GRID_COLOR_1422, MainBorderColor(), 0);
    SendMessageA(grid, GM_GRID_COLOR_1416, RGB(255, 255, 255), 0);
    SendMessageA(grid, GM_SET_COLUMN_VALIGN, 1, 6);
    GridSetColumnFont(grid, 0, 2, "Arial", 8, MainColor());
    SendMessageA(grid, GM_SET_FOCUS_CELL, 0, 0);
    SendMessageA(grid, GM_SHOW_FOCUS, 0, 0);
    SendMessageA(grid, GM_REDRAW, 0, 0);
}

constexpr ControlRow kControls[] = {
    {Label, ControlKind::Other, "Search.", 10, 14, 50, 24, ES_READONLY, 0, false, "Edit"},
    {Filter, ControlKind::Edit, "", 60, 10, 140, 24, WS_TABSTOP | ES_AUTOHSCROLL},
    {Grid, ControlKind::Grid, "2, 1", 10, 40, 330, 380},
    {Cancel, ControlKind::Button, "Cancel", 10, 430, 62, 26},
    {Ok, ControlKind::Button, "OK", 238, 430, 62, 26},
};

void Build(HWND dlg, SearchState& search) {
    CenterWindow(dlg, 0);
    SetWindowIcon(dlg, 1024);
    AddControls(dlg, kControls);
    // FillGrid works through this handle, so it is stored before the first fill.
    search.grid = GetDlgItem(dlg, Grid);
    SetUpGrid(search.grid);
    search.request->CommandSearchChoice = 0;
    FillGrid(search);
    SetFocus(GetDlgItem(dlg, Filter));
}

void Choose(HWND dlg) {
    SearchState& search = StateOf(dlg);
    // The row's own text supplies the number, so filtering cannot shift the result: with "05 -
    // Check" on row 1 the choice is 5.
    search.request->CommandSearchChoice = CommandNumberOf(GridGetText(search.grid, 1, search.currentRow));
    CloseWindowFromTable(dlg, 1);
}

void Cancelled(HWND dlg) {
    StateOf(dlg).request->CommandSearchChoice = 0;
    CloseWindowFromTable(dlg, 0);
}

constexpr CommandRow kCommands[] = {
    {.id = Ok, .run = Choose},
    {.id = CmdCloseEnter, .key = VK_RETURN, .run = Choose},
    {.id = Cancel, .run = Cancelled},
    {.id = CmdClose, .run = Cancelled},
};

// The command table answers OK, Cancel and the keys before this procedure sees them; colours, grid
// notifications and edits of the filter are left.
INT_PTR CALLBACK SearchProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{3550, 3552, LabelText, LabelBack}, {3553, 3555, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, *reinterpret_cast<SearchState*>(lParam));
        // FALSE keeps the focus Build gave to the filter box; TRUE would let the dialog manager
        // set the default focus.
        return FALSE;
    case WM_NOTIFY: {
        const auto* record = reinterpret_cast<const GridNotifyRecord*>(lParam);
        if (static_cast<int>(wParam) != Grid || !record) return FALSE;
        // Choose relies on this remembered row and does not ask the grid for its focus.
        if (record->code == GN_ROW_CHANGE || record->code == GN_CLICK) StateOf(dlg).currentRow = record->row;
        if (record->code == GN_PAINT_DONE) GridFillAroundCells(record, MainBkgColor());
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == Filter && HIWORD(wParam) == EN_CHANGE) {
            SearchState& search = StateOf(dlg);
            search.CommandSearchFilter = ControlText(dlg, Filter);
            FillGrid(search);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

int ShowCommandSearch(HWND owner, CommandSearchRequest& request) {
    request.CommandSearchChoice = 0;
    const WindowShape shape{{"", 0, 0, 350, 460, WS_POPUP | DS_MODALFRAME | WS_BORDER, WS_EX_CLIENTEDGE}, SearchProc, kCommands};
    SearchState state{&request};
    // The value -1 means no window was made; the choice is still 0 then, so the caller runs
    // nothing.
    if (RunModalWindow(owner, shape, state) == -1) MessageBoxA(owner, "Cannot create window", "", MB_OK);
    return request.CommandSearchChoice;
}

CommandSearchRequest CommandSearchListOf(std::span<const CommandRow> rows) {
    CommandSearchRequest request;
    for (const CommandRow& row : rows) {
        // Rows without a caption stay out of the list but keep working as commands of their
        // window.
        if (!row.caption) continue;
        request.CommandNames.push_back(row.caption);
        request.CommandKeys.push_back(row.keyName ? row.keyName : "");
    }
    return request;
}

void RunCommandSearch(HWND window, std::span<const CommandRow> rows) {
    CommandSearchRequest request = CommandSearchListOf(rows);
    const int choice = ShowCommandSearch(window, request);
    if (!choice) return;
    for (const CommandRow& row : rows)
        if (row.caption && CommandNumberOf(row.caption) == choice) {
            // RunCommand still applies the row's enabled check, so a listed command may do
            // nothing.
            RunCommand(window, row.id);
            return;
        }
}
