/*
 * Reads, writes and formats grid cells by sending messages to the grid window. The cell text
 * messages carry no coordinates: a select message names column and row, and the get or set after
 * it works on that selection, so the two must stay together and in that order. Whole-row messages
 * take their row directly. Text crosses as a pointer with a length in GridCellText, and cell
 * numbers are read from the text by LeadingRoundedNumber.
 */
#include "toolkit/grid.h"

#include <algorithm>
#include <climits>

std::string GridGetText(HWND grid, int column, int row) {
    SendMessageA(grid, GM_SELECT_CELL, static_cast<WPARAM>(column), row);
    GridCellText cell{};
    SendMessageA(grid, GM_GET_CELL_TEXT, 0, reinterpret_cast<LPARAM>(&cell));
    // The struct starts zeroed, so a grid that fills in nothing also ends here, as an empty text.
    if (!cell.text || cell.length <= 0) return {};
    return std::string(cell.text, static_cast<size_t>(cell.length));
}

int GridGetNumber(HWND grid, int column, int row) { return LeadingRoundedNumber(GridGetText(grid, column, row)); }

void GridSetText(HWND grid, int column, int row, const std::string& text) {
    // The struct points into text without copying it. SendMessageA returns after the grid has
    // handled the message, so text outlives that use.
    GridCellText cell{text.data(), static_cast<int>(text.size())};
    SendMessageA(grid, GM_SELECT_CELL, static_cast<WPARAM>(column), row);
    SendMessageA(grid, GM_SET_CELL_TEXT, 0, reinterpret_cast<LPARAM>(&cell));
}

// "2.5" gives 2, "3.5" gives 4, "2.51" gives 3 and "-2.5" gives -2. Reading stops at the first
// character that does not fit, so "12 kg" gives 12 and "kg" gives 0.
int LeadingRoundedNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Whole part, saturating; the fraction only decides the rounding, read exactly as digits
    // so that 2.5 is a true half.
    long long whole = 0;
    // The cap lies far above INT_MAX: a long run of digits cannot overflow the multiplication, yet
    // still reaches the clamp at the end.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        whole = std::min<long long>(whole * 10 + (text[i] - '0'), 1LL << 40);
    if (i < text.size() && text[i] == '.') {
        ++i;
        int first = -1;
        bool restNonZero = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (first < 0) first = text[i] - '0';
            else if (text[i] != '0') restNonZero = true;
        }
        if (first > 5 || (first == 5 && (restNonZero || whole % 2 == 1))) ++whole;
    }
    // The sign is applied after rounding, so negative numbers round by their magnitude, as
    // positive ones do.
    long long value = negative ? -whole : whole;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string GridGetRowText(HWND grid, int row) {
    GridCellText cells{};
    SendMessageA(grid, GM_GET_ROW_TEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cells));
    if (!cells.text || cells.length <= 0) return {};
    return std::string(cells.text, static_cast<size_t>(cells.length));
}

void GridSetRowText(HWND grid, int row, const std::string& text) {
    GridCellText cells{text.data(), static_cast<int>(text.size())};
    SendMessageA(grid, GM_SET_ROW_TEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cells));
}

int GridRowCount(HWND grid) { return static_cast<int>(SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0)); }

void GridResetRows(HWND grid, int rows) {
    // Removing every row leaves the one row a grid keeps, emptied.
    SendMessageA(grid, GM_DELETE_ROWS, static_cast<WPARAM>(GridRowCount(grid)), 0);
    // One row is already there: 5 rows need 4 more, while 1, 0 or a negative number adds none.
    if (rows > 1) SendMessageA(grid, GM_ADD_ROWS, static_cast<WPARAM>(rows - 1), 0);
}

void GridStripeRows(HWND grid, int lastColumn, COLORREF background, COLORREF stripe) {
    int rows = GridRowCount(grid);
    // Starts at 1 because row 0 holds the column titles.
    for (int row = 1; row <= rows; ++row) {
        SendMessageA(grid, GM_SELECT_CELL, 1, row);
        SendMessageA(grid, GM_SELECT_ROW_SPAN, 1, lastColumn);
        SendMessageA(grid, GM_SET_SPAN_BACK_COLOR, row % 2 == 0 ? stripe : background, 0);
    }
}

void GridFillAroundCells(const GridNotifyRecord* record, COLORREF color) {
    HDC dc = reinterpret_cast<HDC>(record->value);
    if (!dc || !record->clientRect) return;
    const RECT& client = *record->clientRect;
    HBRUSH brush = CreateSolidBrush(color);
    // FillRect leaves out the right and bottom edges, so the two areas meet without overlapping:
    // with paintedBottom 99, this one starts at 100 and the one beside the cells ends at 99.
    RECT below{0, record->paintedBottom + 1, client.right, client.bottom};
    RECT right{record->paintedRight + 1, 0, client.right, record->paintedBottom + 1};
    FillRect(dc, &below, brush);
    FillRect(dc, &right, brush);
    DeleteObject(brush);
}

void GridSetColumns(HWND grid, const std::vector<GridColumn>& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        SendMessageA(grid, GM_SET_COLUMN_WIDTH, static_cast<WPARAM>(column), columns[i].width);
        // An empty title leaves the column's text in row 0 as it was.
        if (!columns[i].title.empty()) GridSetText(grid, column, 0, columns[i].title);
    }
}

void GridSetColumnFont(HWND grid, int first, int last, const char* face, int points, COLORREF text) {
    const int font = GRID_FONTID(face);
    for (int column = first; column <= last; ++column) {
        SendMessageA(grid, GM_SET_COLUMN_FONT, static_cast<WPARAM>(column), font);
        SendMessageA(grid, GM_SET_COLUMN_FONT_SIZE, static_cast<WPARAM>(column), points);
        if (text != CLR_INVALID) SendMessageA(grid, GM_SET_COLUMN_TEXT_COLOR, static_cast<WPARAM>(column), text);
    }
}
