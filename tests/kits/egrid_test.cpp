// The grid control driven through its window messages inside a real parent window, the way
// the program's dialogs drive it; notifications are recorded by the parent.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "egrid32pro.h"

namespace {

// CreateWindowExA takes this as the child window's control id, and the grid sends it back in the
// controlId of its notifications.
constexpr int kGridId = 77;
// The three sizes fix the layout that At and the pixel checks compute with: column c starts at 30
// + (c - 1) * 60 and row r at 20 * r, the title row being row 0.
constexpr int kHeaderWidth = 30;
constexpr int kColumnWidth = 60;
constexpr int kRowHeight = 20;
// A one-character std::string, so row texts can be built with +. Several tests send such rows
// without GM_SET_SEPARATOR and so rely on this being the grid's initial separator.
const std::string kSep(1, '\xFF');

// Copy of one GridNotifyRecord that can still be read after the message has returned. The client
// rectangle is held by value because the record carries only a pointer to it.
struct Notice {
    HWND grid;
    UINT_PTR controlId;
    UINT code;
    LONG_PTR value;
    RECT client;
    int column, row, right, bottom;
};

// Global because a window procedure is a plain function without access to the fixture. TearDown
// empties it, so no test sees the notices of an earlier one.
std::vector<Notice> notices;
std::map<UINT, LRESULT> answers;  // what the parent answers per code
// Optional hook that runs inside the notification, so a test can send messages back to the grid,
// draw on its device context or destroy it while the grid is still waiting for the answer.
std::function<void(const GridNotifyRecord&)> onNotice;

// A WM_NOTIFY is handled in three steps: record it, run the hook, then look up the answer.
// Recording first keeps the notice even when the hook changes or destroys the grid. A code without
// an entry in answers gets 0.
LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY) {
        const auto& r = *reinterpret_cast<const GridNotifyRecord*>(lp);
        notices.push_back({r.grid, r.controlId, r.code, r.value, r.clientRect ? *r.clientRect : RECT{}, r.column,
                           r.row, r.paintedRight, r.paintedBottom});
        if (onNotice) onNotice(r);
        auto it = answers.find(r.code);
        return it == answers.end() ? 0 : it->second;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class GridTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EgridTestParent";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // The class stays registered for the whole process, so from the second test on this call
        // fails and the earlier registration serves. That is why its result is not checked here.
        RegisterClassA(&wc);
        // The parent must be visible, since PixelAt reads back what was really drawn and a hidden
        // window has nothing to read.
        parent = CreateWindowExA(0, "EgridTestParent", "Grid test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                                 500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, parent);
        grid = MakeGrid("3, 1");
        ASSERT_NE(nullptr, grid);
    }
    void TearDown() override {
        // The hook goes first: it may hold references to locals of the test that has just ended,
        // and destroying the windows could still send notifications.
        onNotice = nullptr;
        // Child windows go with their parent, so this also removes the fixture's grid and any
        // further ones made by MakeGrid.
        DestroyWindow(parent);
        notices.clear();
        answers.clear();
    }

    // The grid reads its size from the window text, as "columns, rows". Row height and column
    // widths are then set to the constants, because At and the pixel checks only hold for that
    // layout.
    HWND MakeGrid(const char* size, DWORD style = WS_VSCROLL) {
        HWND g = CreateWindowExA(WS_EX_CLIENTEDGE, "EGRID32", size, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style,
                                 10, 10, 400, 300, parent, reinterpret_cast<HMENU>(kGridId),
                                 GetModuleHandleA(nullptr), nullptr);
        SendMessageA(g, GM_SET_ROW_HEIGHT, kRowHeight, 0);
        SendMessageA(g, GM_SET_COLUMN_WIDTH, 0, kHeaderWidth);
        // atoi stops at the comma, so "19, 1" gives 19 columns. An empty text gives 0 and the loop
        // sets no width.
        for (int c = 1; c <= atoi(size); ++c) SendMessageA(g, GM_SET_COLUMN_WIDTH, c, kColumnWidth);
        return g;
    }

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(grid, msg, wp, lp); }
    // The text message carries no address, so the cell has to be selected first, and it stays the
    // addressed cell for later messages. Passing data and size lets zero bytes through. The result
    // is 1 when stored and 0 outside the grid.
    LRESULT Set(int c, int r, const std::string& s) {
        GridCellText t{s.data(), static_cast<int>(s.size())};
        Send(GM_SELECT_CELL, c, r);
        return Send(GM_SET_CELL_TEXT, 0, reinterpret_cast<LPARAM>(&t));
    }
    // The grid fills in a pointer and a length, and the text is copied at once so the result does
    // not depend on the grid's memory. A length of 0 gives an empty string whatever the pointer
    // is.
    std::string Get(int c, int r) {
        GridCellText t{};
        Send(GM_SELECT_CELL, c, r);
        Send(GM_GET_CELL_TEXT, 0, reinterpret_cast<LPARAM>(&t));
        return t.length > 0 ? std::string(t.text, t.length) : std::string();
    }
    // Unlike Set, this needs no selected cell: the row number travels in the message itself.
    LRESULT SetRow(int r, const std::string& s) {
        GridCellText t{s.data(), static_cast<int>(s.size())};
        return Send(GM_SET_ROW_TEXT, r, reinterpret_cast<LPARAM>(&t));
    }
    std::string GetRow(int r) {
        GridCellText t{};
        Send(GM_GET_ROW_TEXT, r, reinterpret_cast<LPARAM>(&t));
        // The pointer may be null for a row outside the grid, and std::string must not be built
        // from null.
        return std::string(t.text ? t.text : "", t.length);
    }
    int Rows() { return static_cast<int>(Send(GM_GET_ROW_COUNT)); }
    std::vector<std::string> Column(int c) {
        std::vector<std::string> v;
        for (int r = 1; r <= Rows(); ++r) v.push_back(Get(c, r));
        return v;
    }
    // Asking to delete every row leaves one, so adding size - 1 rows gives exactly one row per
    // text: four texts make 1 + 3 rows. The list must hold at least one text, as size() - 1 would
    // wrap around for an empty one.
    void Fill(const std::vector<std::string>& rowTexts) {
        Send(GM_DELETE_ROWS, Rows());
        Send(GM_ADD_ROWS, rowTexts.size() - 1);
        for (size_t i = 0; i < rowTexts.size(); ++i) SetRow(static_cast<int>(i + 1), rowTexts[i]);
    }

    // Client point in the middle of a cell, for the first shown row `top` and a zoom.
    static LPARAM At(int c, int r, int top = 1, int zoom = 100) {
        // At(2, 3) gives x = 30 + 60 + 30 = 120 and y = 20 + 40 + 10 = 70; at zoom 200 both double
        // to 240 and 140. Column 0 and row 0 are the headers, which have their own formulas.
        int x = c == 0 ? kHeaderWidth / 2 : kHeaderWidth + (c - 1) * kColumnWidth + kColumnWidth / 2;
        // Only data rows scroll, so top is subtracted here and not for the title row: At(1, 50,
        // 50) has y = 20 + 0 + 10 = 30, the first line below the titles.
        int y = r == 0 ? kRowHeight / 2 : kRowHeight + (r - top) * kRowHeight + kRowHeight / 2;
        return MAKELPARAM(x * zoom / 100, y * zoom / 100);
    }
    void Press(LPARAM at) { Send(WM_LBUTTONDOWN, MK_LBUTTON, at); }
    void Release(LPARAM at) { Send(WM_LBUTTONUP, 0, at); }
    void Click(LPARAM at) { Press(at), Release(at); }

    // The notifications of user actions, without painting and mouse-over.
    static std::vector<UINT> Codes() {
        std::vector<UINT> v;
        for (const Notice& n : notices)
            if (n.code != GN_PAINT_BEGIN && n.code != GN_PAINT_DONE && n.code != GN_MOUSE_OVER) v.push_back(n.code);
        return v;
    }
    // Searches from the newest notice backwards and returns null when the code never came. The
    // pointer leads into the notices vector, so it must not be used after another notice arrives
    // or after clear().
    static const Notice* Last(UINT code) {
        for (auto it = notices.rbegin(); it != notices.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }
    // Reads the window as it is now and triggers no painting, so the callers send GM_REDRAW
    // beforehand.
    COLORREF PixelAt(int x, int y) {
        HDC dc = GetDC(grid);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(grid, dc);
        return c;
    }

    HWND parent = nullptr;
    HWND grid = nullptr;
};

TEST_F(GridTest, CreationTextSetsTheSizeAndOneRowAlwaysStays) {
    struct Case {
        const char* text;
        int rows;
        int lastColumn;
    } cases[] = {{"3, 1", 1, 3}, {"19, 1", 1, 19}, {"3, 12", 12, 3}, {"2, 0", 1, 2}, {"", 1, 1}};
    for (const Case& c : cases) {
        HWND g = MakeGrid(c.text);
        GridCellText t{"x", 1};
        // The column count is found by probing: the last column must accept a text and the one
        // after it must refuse. The text "2, 0" still gives one row, and an empty text gives one
        // column and one row.
        SendMessageA(g, GM_SELECT_CELL, c.lastColumn, c.rows);
        EXPECT_EQ(1, SendMessageA(g, GM_SET_CELL_TEXT, 0, reinterpret_cast<LPARAM>(&t))) << c.text;
        SendMessageA(g, GM_SELECT_CELL, c.lastColumn + 1, c.rows);
        EXPECT_EQ(0, SendMessageA(g, GM_SET_CELL_TEXT, 0, reinterpret_cast<LPARAM>(&t))) << c.text;
        EXPECT_EQ(c.rows, SendMessageA(g, GM_GET_ROW_COUNT, 0, 0)) << c.text;
        DestroyWindow(g);
    }

    // Both messages return the new row count: the fixture's single row plus 4 is 5, and 5 less 2
    // is 3.
    EXPECT_EQ(5, Send(GM_ADD_ROWS, 4));
    EXPECT_EQ(3, Send(GM_DELETE_ROWS, 2));
    Set(1, 1, "gone");
    // Removing every row, or more, leaves one empty row.
    EXPECT_EQ(1, Send(GM_DELETE_ROWS, 3));
    EXPECT_EQ(1, Rows());
    EXPECT_EQ("", Get(1, 1));
    EXPECT_EQ(1, Send(GM_DELETE_ROWS, 50));
    EXPECT_EQ(1, Rows());
}

TEST_F(GridTest, CellTextsRoundTripAndStayInsideTheGrid) {
    // The explicit length 9 keeps the zero byte, where a plain literal would end after "with". The
    // separator is ordinary text inside a single cell, since only row texts are split.
    const std::string texts[] = {"", "plain", std::string("with\0zero", 9), "one" + kSep + "cell",
                                 std::string(5000, 'w'), "\xE9\xE8\xFC"};
    for (const std::string& s : texts) {
        EXPECT_EQ(1, Set(2, 1, s));
        EXPECT_EQ(s, Get(2, 1));
    }
    // Titles and row headers are cells too.
    Set(1, 0, "Title");
    Set(0, 1, "R");
    EXPECT_EQ("Title", Get(1, 0));
    EXPECT_EQ("R", Get(0, 1));
    // Outside the grid nothing is stored and an empty text comes back.
    EXPECT_EQ(0, Set(4, 1, "no"));
    EXPECT_EQ(0, Set(1, 2, "no"));
    EXPECT_EQ(0, Set(-1, 1, "no"));
    EXPECT_EQ("", Get(4, 1));
    EXPECT_EQ("", Get(1, 2));

    // The title text message takes length and address in either order.
    const char title[] = "Servers";
    Send(GM_SELECT_CELL, 3, 0);
    Send(GM_PUT_CELL_TEXT, 7, reinterpret_cast<LPARAM>(title));
    EXPECT_EQ("Servers", Get(3, 0));
    Send(GM_SELECT_CELL, 2, 0);
    // The length decides how much is taken, not the terminating zero: 4 of the 7 characters give
    // "Serv".
    Send(GM_PUT_CELL_TEXT, reinterpret_cast<WPARAM>(title), 4);
    EXPECT_EQ("Serv", Get(2, 0));
}

TEST_F(GridTest, RowTextsSplitAtTheSeparator) {
    Send(GM_SET_SEPARATOR, 255);
    struct Case {
        std::string row;
        std::vector<std::string> cells;
    } cases[] = {
        {"a" + kSep + "b" + kSep + "c", {"a", "b", "c"}},
        {"a" + kSep + "b" + kSep + "c" + kSep, {"a", "b", "c"}},  // a closing separator
        {"only", {"only", "", ""}},                                // cells not reached are emptied
        {kSep + kSep + "z", {"", "", "z"}},
        {"1" + kSep + "2" + kSep + "3" + kSep + "4" + kSep + "5", {"1", "2", "3"}},  // extra cells dropped
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        // The cells are filled beforehand so that one the row text does not reach would show "old"
        // if it were not emptied.
        Set(1, 1, "old"), Set(2, 1, "old"), Set(3, 1, "old");
        EXPECT_EQ(1, SetRow(1, c.row));
        EXPECT_EQ(c.cells, (std::vector<std::string>{Get(1, 1), Get(2, 1), Get(3, 1)})) << c.row;
    }

    // Read back, each cell is followed by the separator, so a whole cell can be searched for.
    SetRow(1, "1" + kSep + "x" + kSep + "\xAE");
    EXPECT_EQ("1" + kSep + "x" + kSep + "\xAE" + kSep, GetRow(1));
    EXPECT_NE(std::string::npos, GetRow(1).find(kSep + "\xAE" + kSep));
    // A row read back and written into another grid is the same row.
    HWND other = MakeGrid("3, 1");
    // The structure filled by one grid is passed on unchanged to the other. It ends with a
    // separator, which must close the third cell and not start a fourth.
    GridCellText t{};
    Send(GM_GET_ROW_TEXT, 1, reinterpret_cast<LPARAM>(&t));
    SendMessageA(other, GM_SET_ROW_TEXT, 1, reinterpret_cast<LPARAM>(&t));
    GridCellText back{};
    SendMessageA(other, GM_GET_ROW_TEXT, 1, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(GetRow(1), std::string(back.text, back.length));

    // Titles travel as row 0; rows outside the grid are refused.
    SetRow(0, "A" + kSep + "#" + kSep + "Servers");
    EXPECT_EQ("Servers", Get(3, 0));
    EXPECT_EQ(0, SetRow(2, "x"));
    EXPECT_EQ("", GetRow(2));

    // Another separator splits there instead.
    Send(GM_SET_SEPARATOR, ';');
    // With ';' in force the 0xFF byte is plain text and stays inside the third cell, and reading
    // the row back closes it with ';' too.
    SetRow(1, "p;q;r" + kSep + "s");
    EXPECT_EQ("r" + kSep + "s", Get(3, 1));
    EXPECT_EQ("p;q;r" + kSep + "s;", GetRow(1));
}

TEST_F(GridTest, SortModesOrderTheChosenRows) {
    // In mode 25 case is ignored, so "Apple" and "apple" keep their input order. Modes 33 and 34
    // go by number, up and down, and in mode 33 a text without a number comes before 2. Mode 68
    // compares dates across four spellings and puts a text without a date first.
    struct Case {
        int mode;
        std::vector<std::string> in, out;
    } cases[] = {
        {25, {"banana", "Apple", "cherry", "apple"}, {"Apple", "apple", "banana", "cherry"}},
        {33, {"10", "9", "100", "abc", " 2", "2.5 K"}, {"abc", " 2", "2.5 K", "9", "10", "100"}},
        {34, {"10", "9", "100", "-1"}, {"100", "10", "9", "-1"}},
        {68,
         {"31.01.2024 10:05", "2023-12-31", "01/15/2024", "Wed, 02 Jan 2024 08:00:00", "no date", "31.01.2024 09:59"},
         {"no date", "2023-12-31", "Wed, 02 Jan 2024 08:00:00", "01/15/2024", "31.01.2024 09:59",
          "31.01.2024 10:05"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        // The second cell records the row's place in the input, such as "row2", to show later that
        // it travelled with the first.
        for (size_t i = 0; i < c.in.size(); ++i) rows.push_back(c.in[i] + kSep + "row" + std::to_string(i));
        Fill(rows);
        // The range of rows has to be set again for each case because the number of rows changes.
        Send(GM_SET_SORT_ROWS, 1, Rows());
        EXPECT_EQ(1, Send(GM_SORT, 1, c.mode));
        EXPECT_EQ(c.out, Column(1)) << "mode " << c.mode;
        // Whole rows move: each row keeps its second cell.
        for (int r = 1; r <= Rows(); ++r) {
            // The input texts within a case are all different, so finding the text gives exactly
            // one original index.
            size_t i = std::find(c.in.begin(), c.in.end(), Get(1, r)) - c.in.begin();
            EXPECT_EQ("row" + std::to_string(i), Get(2, r));
        }
    }
}

TEST_F(GridTest, SortIsStableAndModeTwentyEightAlternates) {
    Fill({"b" + kSep + "1", "a" + kSep + "2", "B" + kSep + "3", "a" + kSep + "4"});
    Send(GM_SET_SORT_ROWS, 1, 4);
    // The direction switch starts descending, so the first flip sorts A to Z.
    Send(GM_SORT, 1, 28);
    // Ascending without regard to case, the rows with "a" (2, 4) come before those with "b" (1,
    // 3), each pair in its input order. The descending flip below swaps the pairs but not the
    // order inside them.
    EXPECT_EQ((std::vector<std::string>{"2", "4", "1", "3"}), Column(2));
    Send(GM_SORT, 1, 28);
    EXPECT_EQ((std::vector<std::string>{"1", "3", "2", "4"}), Column(2));
    // Mode 25 sorts ascending and sets the switch, so the next flip is descending.
    Send(GM_SORT, 1, 25);
    Send(GM_SORT, 1, 28);
    EXPECT_EQ((std::vector<std::string>{"1", "3", "2", "4"}), Column(2));
    // An unknown mode and a column beyond the third are both refused with 0.
    EXPECT_EQ(0, Send(GM_SORT, 1, 99));
    EXPECT_EQ(0, Send(GM_SORT, 7, 25));
}

TEST_F(GridTest, SortStaysInsideItsRowsAndLeavesStripesInPlace) {
    Fill({"d", "c", "b", "a"});
    Send(GM_SET_SORT_ROWS, 2, 3);
    Send(GM_SORT, 1, 25);
    // Only rows 2 and 3 take part: "c" and "b" change places, while "d" and "a" stay although they
    // are out of order.
    EXPECT_EQ((std::vector<std::string>{"d", "b", "c", "a"}), Column(1));

    // Backgrounds stay where they were; pictures move with their rows.
    Fill({"2", "1"});
    HBITMAP pic = CreateBitmap(4, 4, 1, 32, nullptr);
    // Row 2 holds "1", which sorts to the top. Its picture must then be found in row 1, while the
    // colour given here must still be painted in row 2.
    Send(GM_SELECT_CELL, 1, 2);
    Send(GM_SET_CELL_BACK_COLOR, RGB(1, 2, 3));
    Send(GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(pic));
    Send(GM_SET_SORT_ROWS, 1, 2);
    Send(GM_SORT, 1, 33);
    EXPECT_EQ(reinterpret_cast<LRESULT>(pic), Send(GM_GET_CELL_BITMAP, 1, 1));
    EXPECT_EQ(0, Send(GM_GET_CELL_BITMAP, 1, 2));
    Send(GM_REDRAW);
    EXPECT_EQ(RGB(1, 2, 3), PixelAt(kHeaderWidth + 2, kRowHeight * 2 + 2));
    // The grid still holds the bitmap handle, so it is destroyed before the bitmap is deleted.
    DestroyWindow(grid);
    DeleteObject(pic);
}

TEST_F(GridTest, SortsTenThousandRows) {
    const int n = 10000;
    Send(GM_ADD_ROWS, n - 1);
    // 7919 and 10000 have no common factor, so the products modulo n take each value from 0 to
    // 9999 once: row 1 gets 7919 and row 10000 gets 0. After sorting, row r must therefore hold r
    // - 1.
    for (int r = 1; r <= n; ++r) Set(1, r, std::to_string((r * 7919) % n));
    Send(GM_SET_SORT_ROWS, 1, n);
    Send(GM_SORT, 1, 33);
    for (int r = 1; r <= n; ++r) ASSERT_EQ(std::to_string(r - 1), Get(1, r));
}

TEST_F(GridTest, ClickNotifiesTheParentWithTheCell) {
    Fill({"a", "b", "c"});
    Click(At(2, 3));
    EXPECT_EQ((std::vector<UINT>{GN_BUTTON_DOWN, GN_ROW_CHANGE, GN_BUTTON_UP, GN_CLICK}), Codes());
    const Notice* click = Last(GN_CLICK);
    ASSERT_NE(nullptr, click);
    EXPECT_EQ(grid, click->grid);
    EXPECT_EQ(static_cast<UINT_PTR>(kGridId), click->controlId);
    EXPECT_EQ(2, click->column);
    EXPECT_EQ(3, click->row);
    RECT client;
    GetClientRect(grid, &client);
    EXPECT_TRUE(EqualRect(&client, &click->client));

    // A click on the highlighted cell does not change the row; a title click is its own code.
    notices.clear();
    Click(At(2, 3));
    EXPECT_EQ((std::vector<UINT>{GN_BUTTON_DOWN, GN_BUTTON_UP, GN_CLICK}), Codes());
    notices.clear();
    Click(At(3, 0));
    EXPECT_EQ((std::vector<UINT>{GN_HEADER_CLICK}), Codes());
    EXPECT_EQ(3, notices.back().column);
    EXPECT_EQ(0, notices.back().row);

    notices.clear();
    // Windows sends this message in place of the second press. The highlight moves from row 3 to
    // row 2, and the release that follows adds neither a button-up nor a click notice.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(1, 2));
    Release(At(1, 2));
    EXPECT_EQ((std::vector<UINT>{GN_ROW_CHANGE, GN_DOUBLE_CLICK}), Codes());
    EXPECT_EQ(2, Last(GN_DOUBLE_CLICK)->row);

    // Moving the mouse tells which cell it came over, once per cell.
    notices.clear();
    Send(WM_MOUSEMOVE, 0, At(1, 1));
    // The low word of the LPARAM is x, so adding 2 moves the mouse two pixels to the right within
    // the same cell.
    Send(WM_MOUSEMOVE, 0, At(1, 1) + 2);
    Send(WM_MOUSEMOVE, 0, At(3, 2));
    std::vector<std::pair<int, int>> over;
    for (const Notice& n : notices)
        if (n.code == GN_MOUSE_OVER) over.emplace_back(n.column, n.row);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {3, 2}}), over);

    notices.clear();
    Send(WM_RBUTTONUP, 0, At(1, 1));
    Send(WM_RBUTTONUP, 0, At(1, 0));
    EXPECT_EQ((std::vector<UINT>{GN_NOTIFY_1525, GN_NOTIFY_1527}), Codes());
}

TEST_F(GridTest, DragReportsStartAndEndWithoutAClick) {
    Fill({"Del", "", "", "", ""});
    Press(At(2, 1));
    Release(At(2, 4));
    // Press and release hit different cells, so GN_CLICK is missing. The button-up notice carries
    // the cell of the release, not that of the press.
    EXPECT_EQ((std::vector<UINT>{GN_BUTTON_DOWN, GN_ROW_CHANGE, GN_BUTTON_UP}), Codes());
    EXPECT_EQ(1, Last(GN_BUTTON_DOWN)->row);
    EXPECT_EQ(4, Last(GN_BUTTON_UP)->row);
    EXPECT_EQ(2, Last(GN_BUTTON_UP)->column);

    // Released below the rows or off the window: the end is kept within the data cells.
    notices.clear();
    Press(At(2, 2));
    // The five rows end at y = 120, so 290 is far below them and the row is held at 5. The x of 95
    // is inside column 2, which starts at 90.
    Release(MAKELPARAM(kHeaderWidth + kColumnWidth + 5, 290));
    EXPECT_EQ(5, Last(GN_BUTTON_UP)->row);
    EXPECT_EQ(2, Last(GN_BUTTON_UP)->column);
    notices.clear();
    Press(At(2, 3));
    // The cast packs -40 into the high word, which is read back as a signed y above the window.
    // The result is row 1, not the title row, and x = 2000 is held at column 3.
    Release(MAKELPARAM(2000, static_cast<WORD>(-40)));
    EXPECT_EQ(1, Last(GN_BUTTON_UP)->row);
    EXPECT_EQ(3, Last(GN_BUTTON_UP)->column);
}

TEST_F(GridTest, ParentCanKeepTheHighlightOnPress) {
    Fill({"a", "b"});
    // A nonzero answer to the press suppresses the move of the highlight and its GN_ROW_CHANGE,
    // but the button-up and click notices still follow.
    answers[GN_BUTTON_DOWN] = 1;
    Click(At(1, 2));
    EXPECT_EQ((std::vector<UINT>{GN_BUTTON_DOWN, GN_BUTTON_UP, GN_CLICK}), Codes());
    // Without that answer the press moves the highlight; the keys move it from there.
    answers.clear();
    notices.clear();
    Click(At(1, 1));
    Send(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(2, Last(GN_ROW_CHANGE)->row);
    Send(WM_KEYDOWN, VK_DOWN);  // already on the last row
    EXPECT_EQ(2, Last(GN_ROW_CHANGE)->row);
    notices.clear();
    Send(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ((std::vector<UINT>{GN_NOTIFY_1561}), Codes());
    EXPECT_EQ(2, notices.back().row);
}

TEST_F(GridTest, CheckBoxCellsToggleAndTellTheParent) {
    Fill({"", "", ""});
    // Kind 3 makes the column's cells check boxes. The change is reported on release, between
    // GN_BUTTON_UP and GN_CLICK, and its value is the state after the click.
    Send(GM_SET_COLUMN_KIND, 1, 3);
    Click(At(1, 2));
    EXPECT_EQ((std::vector<UINT>{GN_BUTTON_DOWN, GN_ROW_CHANGE, GN_BUTTON_UP, GN_CHECK_CHANGE, GN_CLICK}), Codes());
    const Notice* change = Last(GN_CHECK_CHANGE);
    EXPECT_EQ(1, change->value);
    EXPECT_EQ(1, change->column);
    EXPECT_EQ(2, change->row);
    EXPECT_EQ(static_cast<UINT_PTR>(kGridId), change->controlId);

    struct Case {
        UINT setMessage;
        WPARAM setValue;
        LONG_PTR afterClick;
    } cases[] = {{GM_SET_CHECK, 1, 0}, {GM_SET_CHECK, 0, 1}, {GM_SET_CHECK_ALT, 1, 0}};
    // Each click must turn round the state set just before it, whichever of the two messages set
    // it.
    for (const Case& c : cases) {
        Send(GM_SELECT_CELL, 1, 3);
        Send(c.setMessage, c.setValue, 1);
        notices.clear();
        Click(At(1, 3));
        ASSERT_NE(nullptr, Last(GN_CHECK_CHANGE));
        EXPECT_EQ(c.afterClick, Last(GN_CHECK_CHANGE)->value) << c.setMessage << " " << c.setValue;
    }

    // The parent may undo the tick from inside the notification, as for hidden accounts.
    onNotice = [](const GridNotifyRecord& r) {
        if (r.code == GN_CHECK_CHANGE) {
            // The new tick is already stored when the notice goes out, so clearing it here lasts.
            // The handler also changes the grid's addressed cell, so later messages must select
            // theirs again.
            SendMessageA(r.grid, GM_SELECT_CELL, r.column, r.row);
            SendMessageA(r.grid, GM_SET_CHECK, 0, 1);
        }
    };
    Send(GM_SELECT_CELL, 1, 1);
    Send(GM_SET_CHECK, 0, 1);
    // This click ticks the box and the handler clears it, so the second click reports 1 again;
    // without the handler it would report 0.
    Click(At(1, 1));
    notices.clear();
    Click(At(1, 1));
    EXPECT_EQ(1, Last(GN_CHECK_CHANGE)->value);  // was cleared again, so this click ticks

    // Other columns have no check boxes; a kind-1 column reports the press.
    notices.clear();
    Send(GM_SET_COLUMN_KIND, 2, 1);
    // The highlight was on column 1 of the same row, so GN_ROW_CHANGE also comes when only the
    // column changes.
    Click(At(2, 1));
    EXPECT_EQ((std::vector<UINT>{GN_BUTTON_DOWN, GN_ROW_CHANGE, GN_NOTIFY_1563, GN_BUTTON_UP, GN_CLICK}), Codes());
}

TEST_F(GridTest, PaintDoneCarriesTheDeviceContextAndPaintedExtents) {
    Fill({"a", "b", "c"});
    const COLORREF outside = RGB(10, 200, 30);
    // The program fills what lies below and right of the cells, on the record's DC.
    onNotice = [&](const GridNotifyRecord& r) {
        if (r.code != GN_PAINT_DONE) return;
        HDC dc = reinterpret_cast<HDC>(r.value);
        HBRUSH b = CreateSolidBrush(outside);
        // The painted extents name the last painted pixel, so the free area starts one further on.
        RECT below{0, r.paintedBottom + 1, r.clientRect->right, r.clientRect->bottom};
        RECT right{r.paintedRight + 1, 0, r.clientRect->right, r.paintedBottom + 1};
        FillRect(dc, &below, b);
        FillRect(dc, &right, b);
        DeleteObject(b);
    };
    notices.clear();
    Send(GM_REDRAW);
    std::vector<UINT> paints;
    for (const Notice& n : notices) paints.push_back(n.code);
    // The notices are read straight after GM_REDRAW, with no message loop in between, so the
    // painting has to be finished when that message returns.
    ASSERT_EQ((std::vector<UINT>{GN_PAINT_BEGIN, GN_PAINT_DONE}), paints);
    const Notice& done = notices.back();
    EXPECT_EQ(notices.front().value, done.value);
    EXPECT_NE(0, done.value);
    // The header and three columns take 30 + 180 = 210 pixels, the last being 209. The title and
    // three rows take 80, the last being 79.
    EXPECT_EQ(kHeaderWidth + 3 * kColumnWidth - 1, done.right);
    EXPECT_EQ(kRowHeight * 4 - 1, done.bottom);
    RECT client;
    GetClientRect(grid, &client);
    EXPECT_TRUE(EqualRect(&client, &done.client));
    EXPECT_EQ(outside, PixelAt(done.right + 5, 5));
    EXPECT_EQ(outside, PixelAt(5, done.bottom + 5));

    // A hidden column and more rows move the extents.
    Send(GM_SET_COLUMN_WIDTH, 2, 0);
    Send(GM_ADD_ROWS, 2);
    Send(GM_REDRAW);
    // With column 2 hidden the last pixel is 30 + 120 - 1 = 149, and with five rows below the
    // titles it is 119.
    EXPECT_EQ(kHeaderWidth + 2 * kColumnWidth - 1, notices.back().right);
    EXPECT_EQ(kRowHeight * 6 - 1, notices.back().bottom);
}

TEST_F(GridTest, StripeColourPaintsEvenRowsWithoutTheirOwn) {
    Fill({"", "", "", ""});
    Send(GM_SET_BACK_COLOR, RGB(250, 250, 255));
    Send(GM_GRID_COLOR_1426, RGB(234, 234, 239));
    Send(GM_SELECT_CELL, 1, 3);
    Send(GM_SELECT_ROW_SPAN, 1, 3);
    Send(GM_SET_SPAN_BACK_COLOR, RGB(200, 0, 0));
    Send(GM_REDRAW);
    // x = 160 lies in column 3, where the empty cells show only their background. Rows 2 and 4 get
    // the stripe colour, row 1 the general one, and row 3 the colour set for its span.
    int x = kHeaderWidth + kColumnWidth * 2 + 10;
    EXPECT_EQ(RGB(250, 250, 255), PixelAt(x, kRowHeight * 1 + 5));
    EXPECT_EQ(RGB(234, 234, 239), PixelAt(x, kRowHeight * 2 + 5));
    EXPECT_EQ(RGB(200, 0, 0), PixelAt(x, kRowHeight * 3 + 5));
    EXPECT_EQ(RGB(234, 234, 239), PixelAt(x, kRowHeight * 4 + 5));
}

// A cell whose text holds a line break shows its lines one under the other, centred as a whole;
// a text of one line stays on the row's middle.
TEST_F(GridTest, LineBreaksInACellShowItsLinesOneUnderTheOther) {
    Fill({"", ""});
    // The title row takes this height too, so row r starts at 48 * r and each third of a cell is
    // 16 pixels high.
    Send(GM_SET_ROW_HEIGHT, 48);
    Send(GM_SET_BACK_COLOR, RGB(255, 255, 255));
    Send(GM_SELECT_CELL, 1, 1);
    Send(GM_SET_CELL_TEXT_COLOR, RGB(0, 0, 0));
    Send(GM_SELECT_CELL, 1, 2);
    Send(GM_SET_CELL_TEXT_COLOR, RGB(0, 0, 0));
    Set(1, 1, "HH\r\nHH");
    Set(1, 2, "HH");
    Send(GM_REDRAW);
    // Dark pixels in the upper and the lower third of each cell.
    auto inked = [&](int row, int fromThird) {
        const int top = 48 * row, left = kHeaderWidth + 2;
        HDC dc = GetDC(grid);
        bool dark = false;
        for (int y = top + fromThird * 16; y < top + fromThird * 16 + 16 && !dark; ++y)
            for (int x = left; x < left + kColumnWidth - 4 && !dark; ++x) dark = GetRValue(GetPixel(dc, x, y)) < 128;
        ReleaseDC(grid, dc);
        return dark;
    };
    EXPECT_TRUE(inked(1, 0));
    EXPECT_TRUE(inked(1, 2));
    EXPECT_FALSE(inked(2, 0));
    EXPECT_FALSE(inked(2, 2));
    EXPECT_TRUE(inked(2, 1));
}

TEST_F(GridTest, ScrollingZoomAndHiddenColumnsMoveTheCellsUnderTheMouse) {
    Send(GM_ADD_ROWS, 99);
    // Mode 1 makes row 50 the first one shown, which is why At gets 50 as its top row.
    EXPECT_EQ(1, Send(GM_SCROLL_TO_ROW, 1, 50));
    Click(At(1, 50, 50));
    EXPECT_EQ(50, Last(GN_CLICK)->row);
    // Mode 4 makes the row the highlighted one and brings it into view.
    Send(GM_SCROLL_TO_ROW, 4, 3);
    notices.clear();
    Send(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(4, Last(GN_ROW_CHANGE)->row);
    // Row 3 is now at the top, so row 4 is the second line, at y = 20 + 20 + 10 = 50.
    Click(At(1, 4, 3));
    EXPECT_EQ(4, Last(GN_CLICK)->row);

    Send(GM_SCROLL_TO_ROW, 1, 1);
    Send(GM_SET_ZOOM, 200);
    Click(At(2, 3, 1, 200));
    EXPECT_EQ(2, Last(GN_CLICK)->column);
    EXPECT_EQ(3, Last(GN_CLICK)->row);
    Send(GM_SET_ZOOM, 100);

    // Width 0 hides a column: the next one takes its place.
    Send(GM_SET_COLUMN_WIDTH, 1, 0);
    // At still computes with the full width and gives x = 60, which now falls into column 2, as
    // that begins right after the header.
    Click(At(1, 1));
    EXPECT_EQ(2, Last(GN_CLICK)->column);
    Send(GM_SET_COLUMN_WIDTH, 0, 0);
    // With the header hidden as well, column 2 starts at the left edge and x = 5 is inside it.
    Click(MAKELPARAM(5, kRowHeight + 5));
    EXPECT_EQ(2, Last(GN_CLICK)->column);
}

TEST_F(GridTest, FocusMessagesMoveTheHighlightWithinTheRows) {
    Fill({"a", "b", "c"});
    // The up and down messages return the row they end on and stop at rows 1 and 3. Row 9 is
    // refused with 0. Cell 0, 0 takes the highlight away, after which moving down starts at row 1.
    struct Step {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        LRESULT result;
    } steps[] = {
        {GM_SET_FOCUS_CELL, 2, 2, 1}, {GM_FOCUS_DOWN, 0, 0, 3}, {GM_FOCUS_DOWN, 0, 0, 3}, {GM_FOCUS_UP, 0, 0, 2},
        {GM_FOCUS_UP, 0, 0, 1},       {GM_FOCUS_UP, 0, 0, 1},   {GM_SET_FOCUS_CELL, 2, 9, 0},
        {GM_SET_FOCUS_CELL, 0, 0, 1}, {GM_FOCUS_DOWN, 0, 0, 1},
    };
    for (const Step& s : steps) EXPECT_EQ(s.result, Send(s.msg, s.wp, s.lp)) << s.msg;
    // Programmatic moves tell the parent nothing.
    EXPECT_EQ(std::vector<UINT>{}, Codes());
    // Rows deleted under the highlight take it away.
    Send(GM_SET_FOCUS_CELL, 1, 3);
    Send(GM_DELETE_ROWS, 1);
    // Row 3 was the highlighted one and is gone. The answer 1 shows that no highlight is left; one
    // moved to row 2 would have answered 2.
    EXPECT_EQ(1, Send(GM_FOCUS_DOWN));
}

TEST_F(GridTest, PicturesAndLooksGoToTheAddressedBlock) {
    Fill({"", "", ""});
    HBITMAP pic = CreateBitmap(8, 8, 1, 32, nullptr);
    Send(GM_SELECT_CELL, 1, 1);
    // The block reaches from the selected cell 1, 1 to column 2, row 2, so four of the nine cells
    // get the picture.
    Send(GM_SELECT_BLOCK, 2, 2);
    Send(GM_SET_CELL_BITMAP, reinterpret_cast<WPARAM>(pic));
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(c <= 2 && r <= 2 ? reinterpret_cast<LRESULT>(pic) : 0, Send(GM_GET_CELL_BITMAP, c, r)) << c << r;
    EXPECT_EQ(1, Send(GM_CLEAR_CELL_BITMAP, 2, 2));
    EXPECT_EQ(0, Send(GM_GET_CELL_BITMAP, 2, 2));
    EXPECT_EQ(0, Send(GM_GET_CELL_BITMAP, 9, 9));

    // The span covers columns first..last of the addressed row only.
    Send(GM_SELECT_CELL, 1, 3);
    Send(GM_SELECT_ROW_SPAN, 1, 3);
    Send(GM_SET_SPAN_BACK_COLOR, RGB(0, 0, 200));
    Send(GM_REDRAW);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(RGB(0, 0, 200), PixelAt(kHeaderWidth + (c - 1) * kColumnWidth + 5, kRowHeight * 3 + 5));
    // Row 2 is checked because the span must not spill over into the row above the addressed one.
    EXPECT_NE(RGB(0, 0, 200), PixelAt(kHeaderWidth + 5, kRowHeight * 2 + 5));

    // Settings with no effect are accepted.
    for (UINT m : {GM_CELL_STYLE_1076, GM_CELL_STYLE_1153, GM_COLUMN_STYLE_1293, GM_GRID_STYLE_1517,
                   GM_GRID_STYLE_1311, GM_GRID_COLOR_1412, GM_USE_CURSOR})
        EXPECT_EQ(1, Send(m, 21, 0)) << m;
    DestroyWindow(grid);
    DeleteObject(pic);
}

TEST_F(GridTest, ParentMayDestroyTheGridInsideANotification) {
    Fill({"a"});
    // The click notice is sent while the grid is still handling the button release, so its window
    // is gone when the parent's answer comes back.
    onNotice = [](const GridNotifyRecord& r) {
        if (r.code == GN_CLICK) DestroyWindow(r.grid);
    };
    Click(At(1, 1));
    EXPECT_FALSE(IsWindow(grid));
    // Remaining messages are dispatched so that a late use of the destroyed window would still
    // happen within this test.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

TEST(GridFontId, SameFaceSameId) {
    // The names are compared without regard to case, and real faces get ids above 0, leaving 0 for
    // an empty or null name.
    int arial = GRID_FONTID("Arial");
    EXPECT_GT(arial, 0);
    EXPECT_EQ(arial, GRID_FONTID("arial"));
    EXPECT_NE(arial, GRID_FONTID("Courier New"));
    EXPECT_EQ(0, GRID_FONTID(""));
    EXPECT_EQ(0, GRID_FONTID(nullptr));
}

TEST(GridClass, RegisteringTwiceGivesTheSameClass) {
    ATOM first = REGISTEREGPCLASS("EGRID32");
    EXPECT_NE(0, first);
    // The fixture registers the class before each test, so a repeated call has to succeed and
    // return the same atom. An empty class name gives 0.
    EXPECT_EQ(first, REGISTEREGPCLASS("EGRID32"));
    EXPECT_EQ(0, REGISTEREGPCLASS(""));
}

}  // namespace
