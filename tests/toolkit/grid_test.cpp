/*
 * Drives a real grid window through the cell, row, stripe and column helpers, and checks the
 * number parser on its own. The fixture makes a new parent and grid for every test that uses it,
 * so no cell text carries over. Results are read back through the helpers, except that stripes are
 * checked by pixel colour and column set-up by recording the messages that pass through a
 * substituted window procedure.
 */
#include "toolkit/grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The character that separates the cells when a whole row travels as one text.
const std::string kSep(1, '\xFF');

// Only an exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.50001 gives 3.
// Reading stops at the first character that can't continue the number, so "1e3" is 1, and values
// beyond the int range stop at its limits.
TEST(LeadingRoundedNumber, TakesTheLeadingNumberRoundingHalvesToEven) {
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"", 0},         {"abc", 0},     {"K 12", 0},     {"-", 0},        {"7", 7},          {"  7", 7},
        {"\t7x", 7},     {"12 K", 12},   {"+3", 3},       {"-42", -42},    {"0.5", 0},        {"1.5", 2},
        {"2.5", 2},      {"3.5", 4},     {"-2.5", -2},    {"-3.5", -4},    {"2.5000", 2},     {"2.50001", 3},
        {"2.4999", 2},   {"2.6", 3},     {".5", 0},       {".51", 1},      {"3.", 3},         {"1,5", 1},
        {"007", 7},      {"1e3", 1},     {"2147483647", 2147483647},       {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.number, LeadingRoundedNumber(c.text)) << '"' << c.text << '"';
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class GridCells : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GridCellsParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "GridCellsParent", "cells", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // The window text sets the size: 4 columns and 3 rows. The tests rely on both numbers.
        grid = CreateWindowExA(WS_EX_CLIENTEDGE, "EGRID32", "4, 3", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 500,
                               300, parent, reinterpret_cast<HMENU>(5), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, grid);
    }
    // Destroying the parent destroys the grid, its child, as well.
    void TearDown() override { DestroyWindow(parent); }

    HWND parent = nullptr;
    HWND grid = nullptr;
};

TEST_F(GridCells, TextsRoundTripCellByCell) {
    // The explicit length of 10 keeps the zero character and what follows it in the string.
    // Another text holds the row separator, which has to survive inside a single cell.
    const std::string texts[] = {"", "Inbox", " padded ", "a" + kSep + "b", std::string("nul\0inside", 10),
                                 "\xC4\xD6\xDC\xDF\xA9", std::string(10000, 'x')};
    for (const std::string& t : texts) {
        GridSetText(grid, 2, 3, t);
        EXPECT_EQ(t, GridGetText(grid, 2, 3));
    }
    // Neighbours are untouched; cells outside the grid read empty and take nothing.
    GridSetText(grid, 1, 1, "one");
    GridSetText(grid, 4, 3, "last");
    GridSetText(grid, 5, 1, "outside");
    GridSetText(grid, 1, 4, "outside");
    EXPECT_EQ("one", GridGetText(grid, 1, 1));
    EXPECT_EQ("last", GridGetText(grid, 4, 3));
    EXPECT_EQ("", GridGetText(grid, 5, 1));
    EXPECT_EQ("", GridGetText(grid, 1, 4));
    EXPECT_EQ("", GridGetText(grid, 1, 2));
    // Row 0 is the title row and can be written like any other.
    GridSetText(grid, 1, 0, "Title");
    EXPECT_EQ("Title", GridGetText(grid, 1, 0));
}

TEST_F(GridCells, NumbersComeFromTheCellText) {
    struct Case {
        std::string text;
        int number;
    } cases[] = {{"", 0}, {"none", 0}, {"12 K", 12}, {"2.5", 2}, {"3.5", 4}, {" 3", 3}, {"-0.5", 0}};
    for (const Case& c : cases) {
        GridSetText(grid, 3, 2, c.text);
        EXPECT_EQ(c.number, GridGetNumber(grid, 3, 2)) << c.text;
    }
    EXPECT_EQ(0, GridGetNumber(grid, 9, 9));
}

TEST_F(GridCells, RowsTravelAsOneTextAndResetKeepsOneRow) {
    GridSetRowText(grid, 2, "a" + kSep + "b" + kSep + "c" + kSep + "d");
    EXPECT_EQ("c", GridGetText(grid, 3, 2));
    // Reading ends every cell with a separator, the last one too, though the text written had none
    // at its end.
    EXPECT_EQ("a" + kSep + "b" + kSep + "c" + kSep + "d" + kSep, GridGetRowText(grid, 2));
    // A text with fewer cells than columns empties the rest: "x" comes back followed by four
    // separators.
    GridSetRowText(grid, 2, "x");
    EXPECT_EQ("x" + kSep + kSep + kSep + kSep, GridGetRowText(grid, 2));

    struct Case {
        // Asking for 0 rows still leaves 1.
        int rows, expected;
    } cases[] = {{5, 5}, {1, 1}, {0, 1}, {12, 12}, {2, 2}};
    for (const Case& c : cases) {
        // Written before each reset, so a reset that kept old text would show.
        GridSetText(grid, 1, 1, "stale");
        GridResetRows(grid, c.rows);
        EXPECT_EQ(c.expected, GridRowCount(grid));
        for (int r = 1; r <= GridRowCount(grid); ++r) EXPECT_EQ(std::string(4, '\xFF'), GridGetRowText(grid, r));
    }
}

TEST_F(GridCells, StripesGoToEvenRowsUpToTheLastColumn) {
    GridResetRows(grid, 4);
    SendMessageA(grid, GM_SET_ROW_HEIGHT, 20, 0);
    // Rows 20 high and columns 50 wide, counting from title row 0 and column 0, make the pixel
    // positions below computable: column 3 starts at x = 150 and row 2 at y = 40.
    for (int c = 0; c <= 4; ++c) SendMessageA(grid, GM_SET_COLUMN_WIDTH, c, 50);
    const COLORREF back = RGB(250, 250, 255), stripe = RGB(234, 234, 239);
    GridStripeRows(grid, 3, back, stripe);
    SendMessageA(grid, GM_REDRAW, 0, 0);
    HDC dc = GetDC(grid);
    for (int row = 1; row <= 4; ++row) {
        // Five pixels into the row, to stay clear of its border: row 2 is probed at y = 45.
        int y = row * 20 + 5;
        EXPECT_EQ(row % 2 ? back : stripe, GetPixel(dc, 50 + 5, y)) << row;        // column 1
        EXPECT_EQ(row % 2 ? back : stripe, GetPixel(dc, 150 + 5, y)) << row;       // column 3
        EXPECT_NE(stripe, GetPixel(dc, 200 + 5, y)) << row;                        // column 4 untouched
    }
    ReleaseDC(grid, dc);
}

}  // namespace

namespace {
struct GridCall {
    UINT msg;
    WPARAM column;
    LPARAM value;
    bool operator==(const GridCall&) const = default;
};
std::vector<GridCall> g_calls;
WNDPROC g_gridProc = nullptr;
// Notes the column messages and passes every message on, so the grid still does its work while it
// is being recorded.
LRESULT CALLBACK RecordingGridProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == GM_SET_COLUMN_WIDTH || msg == GM_SET_COLUMN_FONT || msg == GM_SET_COLUMN_FONT_SIZE ||
        msg == GM_SET_COLUMN_TEXT_COLOR)
        g_calls.push_back({msg, wp, lp});
    return CallWindowProcA(g_gridProc, w, msg, wp, lp);
}
}  // namespace

TEST_F(GridCells, ColumnSetUpGivesEveryColumnItsWidthTitleAndFont) {
    GridSetText(grid, 3, 0, "Kept");
    // The record is global, so it is emptied before the calls under test.
    g_calls.clear();
    g_gridProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingGridProc)));
    // The place in the list is the column number, starting with column 0.
    GridSetColumns(grid, {{35, ""}, {120, "From"}, {0, "Hidden"}, {80, ""}});
    const int arial = GRID_FONTID("Arial");
    GridSetColumnFont(grid, 2, 3, "Arial", 9, RGB(1, 2, 3));
    // No colour is given here, so no colour message may follow; the expected list ends with the
    // font and the size.
    GridSetColumnFont(grid, 1, 1, "Arial", 8);
    // The grid's own procedure is restored before the checks, so reading the titles back isn't
    // intercepted.
    SetWindowLongPtrA(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_gridProc));

    const std::vector<GridCall> expected = {
        {GM_SET_COLUMN_WIDTH, 0, 35},  {GM_SET_COLUMN_WIDTH, 1, 120}, {GM_SET_COLUMN_WIDTH, 2, 0},
        {GM_SET_COLUMN_WIDTH, 3, 80},  {GM_SET_COLUMN_FONT, 2, arial}, {GM_SET_COLUMN_FONT_SIZE, 2, 9},
        {GM_SET_COLUMN_TEXT_COLOR, 2, RGB(1, 2, 3)}, {GM_SET_COLUMN_FONT, 3, arial}, {GM_SET_COLUMN_FONT_SIZE, 3, 9},
        {GM_SET_COLUMN_TEXT_COLOR, 3, RGB(1, 2, 3)}, {GM_SET_COLUMN_FONT, 1, arial}, {GM_SET_COLUMN_FONT_SIZE, 1, 8},
    };
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(GridGetText(grid, 1, 0), "From");
    EXPECT_EQ(GridGetText(grid, 2, 0), "Hidden");
    EXPECT_EQ(GridGetText(grid, 3, 0), "Kept") << "an empty title leaves the cell alone";
}
