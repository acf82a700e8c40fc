#pragma once
// The grid control kit (EGRID32PRO.dll): window class "EGRID32", driven by window messages.
//
// A grid is created as a child window whose window text gives the data columns and rows,
// "cols, rows" (for example "19, 1"). Row 0 holds the column titles, column 0 the row
// headers (row numbers unless given a text); data cells start at (1, 1). A grid always keeps
// at least one data row. Cell texts are bytes (Windows-1252) of any length.
//
// Most cell messages act on the "addressed" cells: the cell chosen by GM_SELECT_CELL,
// widened to a block by GM_SELECT_BLOCK or GM_SELECT_ROW_SPAN. Texts go to and come from the
// first cell of that block; looks (colours, bold, sizes, alignment, pictures, checks) go to
// the whole block. Messages only mark the window for repainting; GM_REDRAW paints at once.
// Set messages answer 1 when they did something, 0 for arguments out of range.
#include <windows.h>
#include <cstddef>

#ifdef EGRID32PRO_BUILD
#define EGRID_API extern "C" __declspec(dllexport)
#else
#define EGRID_API extern "C" __declspec(dllimport)
#endif

// The DLL exports the two calls under their plain names; a 32-bit caller would otherwise
// look for the stdcall names with the "@4" ending.
#if defined(EGRID32PRO_BUILD) || defined(_WIN64)
#define EGRID_IMPORT_NAME(name)
#else
#define EGRID_IMPORT_NAME(name) __asm__(name)
#endif

// Registers the grid window class under the given name ("EGRID32") as a global class;
// returns its atom (also when it was already registered), 0 on failure.
EGRID_API ATOM __stdcall REGISTEREGPCLASS(const char* className) EGRID_IMPORT_NAME("REGISTEREGPCLASS");
// The id of a font face that grids can use with GM_SET_COLUMN_FONT: the same face (in any
// letter case) always gives the same id; 0, the grid's default face, for an empty name.
EGRID_API int __stdcall GRID_FONTID(const char* faceName) EGRID_IMPORT_NAME("GRID_FONTID");

// A text handed to or from a grid: address of the first byte and length in bytes. A text
// that the grid hands back stays valid until that cell (or, for row texts, the next row
// text request) changes.
struct GridCellText {
    const char* text;
    int length;
};
#ifndef _WIN64
static_assert(sizeof(GridCellText) == 8);
#endif

// What the lParam of a grid's WM_NOTIFY points to (wParam is the control id). Starts like
// NMHDR. Only the named fields carry anything; the record lives during the notification.
struct GridNotifyRecord {
    HWND grid;
    UINT_PTR controlId;
    UINT code;            // GN_*
    LONG_PTR value;       // new check state (GN_CHECK_CHANGE); the HDC (GN_PAINT_BEGIN/DONE)
    RECT* clientRect;     // the grid's client area
    int reserved1[6];
    int column;
    int row;
    int reserved2[3];
    int paintedRight;     // x of the right edge of the last painted column (GN_PAINT_DONE)
    int paintedBottom;    // y of the bottom edge of the last painted row (GN_PAINT_DONE)
};
static_assert(offsetof(GridNotifyRecord, grid) == offsetof(NMHDR, hwndFrom));
static_assert(offsetof(GridNotifyRecord, controlId) == offsetof(NMHDR, idFrom));
static_assert(offsetof(GridNotifyRecord, code) == offsetof(NMHDR, code));
#ifndef _WIN64
static_assert(offsetof(GridNotifyRecord, value) == 12);
static_assert(offsetof(GridNotifyRecord, clientRect) == 16);
static_assert(offsetof(GridNotifyRecord, column) == 44);
static_assert(offsetof(GridNotifyRecord, row) == 48);
static_assert(offsetof(GridNotifyRecord, paintedRight) == 64);
static_assert(offsetof(GridNotifyRecord, paintedBottom) == 68);
static_assert(sizeof(GridNotifyRecord) == 72);
#endif

// Messages (wParam, lParam) -> result.
enum : UINT {
    GM_SELECT_CELL = 1024,           // column, row: the cell that the next cell messages act on
    GM_SELECT_BLOCK = 1025,          // last column, last row: widens the addressed cell to a block
    GM_SELECT_ROW_SPAN = 1026,       // first column (1), last column: columns of the addressed row
    GM_SET_SORT_ROWS = 1027,         // first row, last row: the rows the next GM_SORT sorts (all
                                     // rows until set)
    GM_PUT_CELL_TEXT = 1034,         // length, text address (either order is taken: a value
                                     // below 0x10000 is never an address; a negative length
                                     // reads up to a zero byte)
    GM_SET_CELL_BITMAP = 1047,       // HBITMAP, 0: picture of the addressed cells; the grid draws
                                     // it but does not own it: the caller frees it after the
                                     // grid no longer shows it
    GM_GET_CELL_BITMAP = 1048,       // column, row -> the cell's HBITMAP, 0 when none
    GM_CLEAR_CELL_BITMAP = 1049,     // column, row: removes the cell's picture
    GM_SET_ZOOM = 1052,              // percent (25 to 1000), 0: sizes, fonts and pictures
    GM_SET_CELL_TEXT_COLOR = 1056,   // COLORREF, 0
    GM_SET_CELL_BACK_COLOR = 1059,   // COLORREF, 0
    GM_SET_SPAN_BACK_COLOR = 1060,   // COLORREF, 0
    GM_SET_CELL_BOLD = 1064,         // 1 or 0, 0
    GM_SET_CELL_FONT_SIZE = 1070,    // points, 0
    GM_SET_CELL_VALIGN = 1088,       // 0 top, 2 bottom, 6 centre (default), 0
    GM_SET_CELL_ALIGN = 1090,        // 0 left, 2 right, 6 centre, 0
    GM_SET_CHECK = 1124,             // 1 or 0, 1: ticks or clears the addressed check-box cells
    GM_SET_CHECK_ALT = 1128,         // 1 or 0, 1: the second (grey) check mark, or clears it
    GM_FOCUS_UP = 1136,              // 0, 0: the highlight one row up, into view -> new row
    GM_FOCUS_DOWN = 1137,            // 0, 0: the highlight one row down, into view -> new row
    GM_SET_FOCUS_CELL = 1138,        // column, row: the highlighted cell; (0, 0) none
    GM_GET_FOCUS_CELL = 1139,        // 0, 0 -> MAKELONG(column, row) of the highlighted cell
    GM_SCROLL_TO_ROW = 1143,         // 1, row: that row to the top; 4, row: that row becomes
                                     // the highlighted row and is brought into view
    GM_SET_ROW_TEXT = 1147,          // row, GridCellText*: the row's cells from a row text
    GM_GET_ROW_TEXT = 1148,          // row, GridCellText*: fills the record -> length
    GM_SET_CELL_TEXT = 1149,         // 0, GridCellText*
    GM_GET_CELL_TEXT = 1150,         // 0, GridCellText*: fills the record -> length
    GM_SET_COLUMN_WIDTH = 1230,      // column, pixels: 0 hides the column
    GM_GET_COLUMN_WIDTH = 1231,      // column, 0 -> its width in pixels as drawn, at the grid's zoom
    GM_MEASURE_TEXT = 1232,          // column, GridCellText*: -> the width in pixels a cell of the
                                     // column needs for the text, in its font at the grid's zoom
    GM_REDRAW = 1244,                // 0, 0: repaints now
    GM_SET_HEADER_FONT_SIZE = 1268,  // 1 the title row or 0 the row-header column, points
    GM_GET_ROW_COUNT = 1273,         // 0, 0 -> data rows (at least 1)
    GM_SET_COLUMN_FONT = 1275,       // column, font id (GRID_FONTID)
    GM_SET_COLUMN_FONT_SIZE = 1277,  // column, points
    GM_SET_COLUMN_TEXT_COLOR = 1287, // column, COLORREF
    GM_SET_COLUMN_ALIGN = 1289,      // column, 0 left / 2 right / 6 centre
    GM_SET_COLUMN_VALIGN = 1291,     // column, 0 top / 2 bottom / 6 centre
    GM_SET_BACK_COLOR = 1303,        // COLORREF, 0: cells without a colour and the area around
    GM_SHOW_FOCUS = 1309,            // 1 or 0, 0: shows or hides the highlight
    GM_SHOW_HSCROLL = 1400,          // 1 or 0, 0
    GM_SHOW_VSCROLL = 1402,          // 1 or 0, 0
    GM_SET_ROW_HEIGHT = 1406,        // pixels, 0
    GM_SET_SEPARATOR = 1443,         // character (255), 0: separator of row texts (255 at first)
    GM_SET_COLUMN_KIND = 1449,       // column, 0 plain / 1 action column (GN_NOTIFY_1563) /
                                     // 3 check boxes (GN_CHECK_CHANGE)
    GM_ADD_ROWS = 1459,              // n, 0: appends n empty rows -> data rows
    GM_DELETE_ROWS = 1460,           // n, 0: removes the last n rows; removing all leaves one
                                     // empty row -> data rows
    GM_SORT = 1496,                  // column, mode: sorts the GM_SET_SORT_ROWS rows on the column

    GM_USE_CURSOR = 1196,            // 21, 0: the mouse cursor given by GM_SET_CURSOR is used
    GM_SET_CURSOR = 1245,            // 21, HCURSOR

    // Accepted and ignored: settings that only the original kit's look depended on.
    GM_CELL_STYLE_1076 = 1076,
    GM_CELL_STYLE_1084 = 1084,
    GM_CELL_STYLE_1086 = 1086,
    GM_CELL_STYLE_1102 = 1102,
    GM_CELL_STYLE_1153 = 1153,
    GM_CELL_STYLE_1398 = 1398,
    GM_COLUMN_STYLE_1281 = 1281,
    GM_COLUMN_STYLE_1293 = 1293,
    GM_COLUMN_STYLE_1295 = 1295,
    GM_COLUMN_STYLE_1452 = 1452,
    GM_COLUMN_STYLE_1464 = 1464,
    GM_GRID_STYLE_1224 = 1224,
    GM_GRID_STYLE_1226 = 1226,
    GM_GRID_STYLE_1251 = 1251,
    GM_GRID_STYLE_1311 = 1311,
    GM_GRID_STYLE_1330 = 1330,
    GM_GRID_STYLE_1396 = 1396,
    GM_GRID_STYLE_1447 = 1447,
    GM_GRID_STYLE_1470 = 1470,
    GM_GRID_STYLE_1517 = 1517,

    // Grid colours (COLORREF in wParam; GM_GRID_COLOR_1456 takes 4 and the colour).
    GM_GRID_COLOR_1412 = 1412,       // title row background
    GM_GRID_COLOR_1414 = 1414,       // row-header column text
    GM_GRID_COLOR_1416 = 1416,       // highlighted cell text
    GM_GRID_COLOR_1418 = 1418,       // title row text
    GM_GRID_COLOR_1420 = 1420,       // row-header column background
    GM_GRID_COLOR_1422 = 1422,       // highlighted cell background
    GM_GRID_COLOR_1424 = 1424,       // grid lines
    GM_GRID_COLOR_1426 = 1426,       // stripe: background of even rows whose cells have none
    GM_GRID_COLOR_1456 = 1456,       // 4, COLORREF: grid lines
};

// GM_SORT modes. Sorting is stable and moves whole rows (texts, pictures, checks, text looks);
// the background colours stay with the row positions, so stripes stay in order.
enum : int {
    GRID_SORT_TEXT_ASCENDING = 25,   // text, A to Z ignoring case; sets the direction switch to
                                     // ascending
    GRID_SORT_TEXT_TOGGLE = 28,      // flips the direction switch (descending when the grid is
                                     // created, so the first one sorts A to Z), then text sort
    GRID_SORT_NUMBER_ASCENDING = 33, // the number the text begins with (none counts 0), then text
    GRID_SORT_NUMBER_DESCENDING = 34,
    GRID_SORT_DATE_ASCENDING = 68,   // dates and times: "2024-01-31 10:05", "31.01.2024 10:05",
                                     // "01/31/2024", "Wed, 31 Jan 2024 10:05:00"; texts that are
                                     // no date come first, by text
};

// Notification codes (GridNotifyRecord::code). Returning non-zero from GN_BUTTON_DOWN keeps
// the grid from moving its highlight to the pressed cell.
enum : UINT {
    GN_CLICK = 1524,          // press and release on one data cell
    GN_NOTIFY_1525 = 1525,    // right click on a data cell
    GN_HEADER_CLICK = 1526,   // press and release on one column title (row 0)
    GN_NOTIFY_1527 = 1527,    // right click on a column title
    GN_ROW_CHANGE = 1536,     // the user moved the highlighted cell (mouse or keys)
    GN_PAINT_BEGIN = 1546,    // value: the HDC, before the cells are drawn
    GN_MOUSE_OVER = 1552,     // the mouse came over another cell
    GN_PAINT_DONE = 1557,     // value: the HDC, cells drawn; paintedRight / paintedBottom
    GN_CHECK_CHANGE = 1560,   // a check-box cell was toggled by the user; value: new state
    GN_NOTIFY_1561 = 1561,    // Enter on the highlighted cell
    GN_NOTIFY_1563 = 1563,    // press on a data cell of a kind-1 column
    GN_DOUBLE_CLICK = 1582,   // double click on a data cell
    GN_BUTTON_DOWN = 1584,    // left button pressed on a data cell
    GN_BUTTON_UP = 1585,      // left button released after GN_BUTTON_DOWN (cell under the
                              // mouse, kept within the data rows and columns)
};
