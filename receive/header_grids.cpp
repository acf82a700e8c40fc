#include "receive/header_grids.h"
#include "app/paths.h"
#include "app/settings.h"
#include "receive/main_window.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

HWND MainHeaderGrid = nullptr;
HWND KnownHeaderGrid = nullptr;
int HeaderViewMode = 0;
int MainGridRows = 0, KnownGridRows = 0;
int MainGridCurrentRow = 0, KnownGridCurrentRow = 0;

namespace {

LRESULT Send(HWND grid, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(grid, message, wParam, lParam);
}

void PutTitle(HWND grid, int column, const std::string& title, int align) {
    Send(grid, GM_SELECT_CELL, column, 0);
    Send(grid, GM_CELL_STYLE_1076, 1);
    Send(grid, GM_SET_CELL_BOLD, 1);
    Send(grid, GM_SET_CELL_FONT_SIZE, 8);
    Send(grid, GM_PUT_CELL_TEXT, title.size(), reinterpret_cast<LPARAM>(title.c_str()));
    Send(grid, GM_SET_CELL_ALIGN, align);
    Send(grid, GM_SET_CELL_VALIGN, 6);
}

HWND BuildHeaderGrid(HWND dialog, int controlId, bool known) {
    HWND grid = GetDlgItem(dialog, controlId);
    if (!grid) return nullptr;
    const SettingsValues& s = Settings;
    const COLORREF white = RGB(255, 255, 255);
    Send(grid, GM_GRID_STYLE_1517, 2, 0);
    Send(grid, GM_SET_CURSOR, 21, reinterpret_cast<LPARAM>(LoadCursor(nullptr, IDC_ARROW)));
    Send(grid, GM_USE_CURSOR, 21, 0);
    Send(grid, GM_GRID_STYLE_1396, 0);
    Send(grid, GM_SET_BACK_COLOR, s.Colors.MainBkgColor);
    Send(grid, GM_GRID_COLOR_1456, 4, s.Colors.MainBorderColor);
    Send(grid, GM_GRID_COLOR_1426, StripeColor);
    Send(grid, GM_SET_HEADER_FONT_SIZE, 1, 8);
    Send(grid, GM_SET_HEADER_FONT_SIZE, 0, 8);
    Send(grid, GM_SET_SEPARATOR, 255);
    Send(grid, GM_SET_ROW_HEIGHT, HeaderRowHeight(ButtonAreaHeight, ScreenMetrics.ScreenWidth));
    Send(grid, GM_GRID_STYLE_1447, 0);
    Send(grid, GM_GRID_STYLE_1226, 1);
    Send(grid, GM_GRID_COLOR_1412, s.Colors.MainBorderColor);
    Send(grid, GM_GRID_COLOR_1418, white);
    Send(grid, GM_GRID_COLOR_1420, s.Colors.MainBorderColor);
    Send(grid, GM_GRID_COLOR_1414, white);

    const int font = GRID_FONTID("Arial");
    const int size = HeaderCellFontSize(ScreenDpiY);
    for (int column = 1; column <= (known ? 14 : 13); ++column) {
        Send(grid, GM_SET_COLUMN_FONT, column, font);
        Send(grid, GM_SET_COLUMN_FONT_SIZE, column, size);
        Send(grid, GM_SET_COLUMN_TEXT_COLOR, column, s.Colors.MainColor);
    }
    Send(grid, GM_COLUMN_STYLE_1295, 1, 5);
    Send(grid, GM_COLUMN_STYLE_1295, 2, 5);
    Send(grid, GM_COLUMN_STYLE_1293, 9, 5);
    Send(grid, GM_COLUMN_STYLE_1293, 11, 5);
    Send(grid, GM_COLUMN_STYLE_1295, 12, 5);
    Send(grid, GM_COLUMN_STYLE_1295, 13, 5);

    const auto widths = HeaderColumnWidths(MainWindowSize.cx, MenuColumnWidth, known);
    for (int column = 0; column <= HeaderGridColumns; ++column) Send(grid, GM_SET_COLUMN_WIDTH, column, widths[column]);

    const auto titles = HeaderColumnTitles(known, HeaderViewMode);
    for (int column = 1; column <= HeaderGridColumns; ++column) {
        if (titles[column].empty()) continue;
        const bool leftAligned = column == 5 || (column == 6 && !known);
        PutTitle(grid, column, titles[column], leftAligned ? 0 : 6);
    }
    for (int column : {1, 2, 3, 4, 10}) Send(grid, GM_SET_COLUMN_ALIGN, column, 6);
    Send(grid, GM_SET_COLUMN_ALIGN, 12, 2);
    Send(grid, GM_SET_COLUMN_ALIGN, 13, s.Font.Zoom <= 100 ? 2 : 0);
    for (int column : {1, 2, 3, 4, 9, 10, 11, 12, 13}) Send(grid, GM_SET_COLUMN_VALIGN, column, 6);
    Send(grid, GM_SET_COLUMN_KIND, 5, 1);

    Send(grid, GM_SET_ZOOM, s.Font.Zoom < 100 ? 100 : s.Font.Zoom);
    Send(grid, GM_SHOW_HSCROLL, s.Font.Zoom > 100 ? 1 : 0);
    Send(grid, GM_SHOW_FOCUS, 0);
    Send(grid, GM_SET_FOCUS_CELL, 0, 0);
    Send(grid, GM_REDRAW);
    return grid;
}

// The choice of a row: it becomes the grid's current row and the other grid has none. A row
// without an account number is an empty row: nothing more is done for it.
int ChooseRow(HWND grid, int& currentRow, int& otherRow, const GridNotifyRecord* record) {
    currentRow = record->row;
    otherRow = 0;
    return GridGetNumber(grid, 1, record->row) == 0 ? 1 : 0;
}

int HeaderGridClick(HWND grid, int& currentRow, int& otherRow, GridNotifyRecord* record) {
    if (!record) return 0;
    switch (record->code) {
    case GN_PAINT_DONE:
        FillAroundCells(record, Settings.Colors.MainBkgColor);
        return 0;
    case GN_CLICK:
    case GN_ROW_CHANGE:
    case GN_DOUBLE_CLICK:
    case GN_NOTIFY_1561:
        // Rows come with the check of the accounts; until then every row is empty.
        return ChooseRow(grid, currentRow, otherRow, record);
    }
    return 0;
}

}  // namespace

std::array<int, HeaderGridColumns + 1> HeaderColumnWidths(int windowWidth, int menuColumnWidth, bool knownGrid) {
    std::array<int, HeaderGridColumns + 1> w{};
    w[1] = 30;
    w[2] = 30;
    w[3] = knownGrid ? 0 : 30;
    w[4] = knownGrid ? 60 : 30;
    w[5] = 15;
    w[6] = 15;
    w[9] = (windowWidth - menuColumnWidth - 405) / 2 - 20;
    w[10] = 30;
    w[11] = (windowWidth - menuColumnWidth - 392) / 2;
    w[12] = 60;
    w[13] = 130;
    return w;
}

std::array<std::string, HeaderGridColumns + 1> HeaderColumnTitles(bool knownGrid, int viewMode) {
    static const char* const kSenderTitles[] = {"New/Unknown", "Unknown Only", "Known Only", "All messages"};
    std::array<std::string, HeaderGridColumns + 1> t{};
    t[1] = "Srv";
    t[2] = "Nr";
    t[3] = knownGrid ? "" : "BL";
    t[4] = "Del";
    t[5] = "V";
    t[6] = knownGrid ? "F" : " F";
    t[9] = knownGrid ? "Known" : kSenderTitles[viewMode >= 0 && viewMode <= 3 ? viewMode : 0];
    t[10] = "D/L";
    t[11] = "Subject";
    t[12] = "Size";
    t[13] = "Date";
    return t;
}

int HeaderRowHeight(int buttonAreaHeight, int screenWidth) {
    return buttonAreaHeight / (screenWidth >= 1024 ? 15 : 10);
}

int HeaderCellFontSize(int dotsPerInchY) { return dotsPerInchY > 119 ? 9 : 10; }

int BuildMainHeaderGrid(HWND dialog, int controlId) {
    MainHeaderGrid = BuildHeaderGrid(dialog, controlId, false);
    MainGridRows = 0;
    MainGridCurrentRow = 0;
    return 0;
}

int BuildKnownHeaderGrid(HWND dialog, int controlId) {
    KnownHeaderGrid = BuildHeaderGrid(dialog, controlId, true);
    KnownGridRows = 0;
    KnownGridCurrentRow = 0;
    return 0;
}

int MainHeaderGridClick(GridNotifyRecord* record) {
    return HeaderGridClick(MainHeaderGrid, MainGridCurrentRow, KnownGridCurrentRow, record);
}

int KnownHeaderGridClick(GridNotifyRecord* record) {
    return HeaderGridClick(KnownHeaderGrid, KnownGridCurrentRow, MainGridCurrentRow, record);
}

void FillAroundCells(const GridNotifyRecord* record, COLORREF color) {
    HDC dc = reinterpret_cast<HDC>(record->value);
    if (!dc || !record->clientRect) return;
    const RECT& client = *record->clientRect;
    HBRUSH brush = CreateSolidBrush(color);
    RECT below{0, record->paintedBottom + 1, client.right, client.bottom};
    RECT right{record->paintedRight + 1, 0, client.right, record->paintedBottom + 1};
    FillRect(dc, &below, brush);
    FillRect(dc, &right, brush);
    DeleteObject(brush);
}

// Filling from the header table and the view modes are being built.
void FillHeaderGrids() {}
void FillMainHeaderGrid() {}
void FillKnownHeaderGrid() {}
int ShowSplitView() { return 0; }
int ShowUnknownOnlyView() { return 0; }
int ShowKnownOnlyView() { return 0; }
int ShowAllMessagesView() { return 0; }
