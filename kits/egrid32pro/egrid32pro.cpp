// The grid control: a vector of rows of cells, painted from the visible rows only into a
// back buffer, driven by the GM_* messages and reporting to its parent with GN_* records.
#define EGRID32PRO_BUILD
#include "egrid32pro.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Keeps a table in memory and shows a scrolled window onto it. GridProc owns one Grid per window,
// reached through the window's extra bytes; GridMessage changes its data, and mouse and key
// handlers move the highlight and call Notify. Changes end in Invalidate, and Paint later draws
// the result in one go. A handler in the parent may destroy the window during a notification, so
// code that runs after Notify must check its result before touching the Grid. REGISTEREGPCLASS has
// to be called before a grid can be created.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Stands for "no colour of its own" and makes DrawCell fall back to the column's or the grid's
// colour.
constexpr COLORREF kUnset = CLR_INVALID;
constexpr int kMaxColumns = 1000;
constexpr int kMaxRows = 2000000;
constexpr int kDefaultRowHeight = 18;
// Widths and heights are kept unzoomed; Zoomed turns them into pixels when they are used.
constexpr int kDefaultColumnWidth = 70;
constexpr int kDefaultHeaderWidth = 30;
constexpr int kDefaultPoints = 8;
constexpr int kTextPad = 3;
// GM_SET_CURSOR and GM_USE_CURSOR act on this cursor number and no other.
constexpr int kCursorId = 21;

// Font faces shared by every grid of the process: the id is the index, 0 the default face.
std::vector<std::string>& FontFaces() {
    // Entries are added and not removed, so an id handed out stays valid while the process runs.
    // Index 0 exists from the start, which FontFor relies on for unknown ids.
    static std::vector<std::string> faces{"Arial"};
    return faces;
}

struct Cell {
    std::string text;
    // Borrowed: the grid draws the bitmap but does not delete it, so the owner must keep it alive
    // while a cell refers to it.
    HBITMAP bitmap = nullptr;
    COLORREF fore = kUnset;
    COLORREF back = kUnset;
    // -1 means not set, here and in the two alignments below. An unset bold draws as normal; an
    // unset alignment takes the column's, or the fixed one of titles and row headers.
    signed char bold = -1;
    signed char align = -1;
    signed char valign = -1;
    unsigned char check = 0;  // 0 none, 1 ticked, 2 the second mark
    // 0 takes the size of the title row, the row headers or the column.
    unsigned char points = 0;
};
using Row = std::vector<Cell>;

struct Column {
    int width = kDefaultColumnWidth;
    // Index into FontFaces.
    int fontId = 0;
    // 0 means kDefaultPoints.
    int points = 0;
    COLORREF fore = kUnset;
    int align = -1;
    int valign = -1;
    // 3 draws a check box that a click or the space bar toggles; 1 sends GN_NOTIFY_1563 when a
    // cell is pressed.
    int kind = 0;
};

struct CachedFont {
    int fontId;
    // Final height in pixels with resolution and zoom worked in, negative as CreateFontA takes it
    // for the height of the characters.
    int height;
    bool bold;
    // Owned by the grid and freed in ClearFonts.
    HFONT font;
};

struct CellPos {
    int column = -1;
    int row = -1;
    // Used to tell whether the button was released on the cell it was pressed on, and whether the
    // pointer has entered another cell.
    bool operator==(const CellPos&) const = default;
};

struct Grid {
    HWND hwnd = nullptr;
    // Data columns, without the row-header column 0. Set once at creation, so rows kept for reuse
    // still have the right length.
    int columns = 1;
    std::vector<Row> rows;  // rows[0] is the title row; every row has columns + 1 cells
    std::vector<Row> spare;  // deleted rows, for reuse
    // One more than `columns`; cols[0] is the row-header column.
    std::vector<Column> cols;

    // Addressed block: [c1..c2] x [r1..r2], c1/r1 the cell texts go to.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    int sortFirst = 1, sortLast = -1;  // -1: every row
    bool sortDescending = true;        // the direction switch of mode 28
    // Byte between the cells in a row's text, for setting and for reading.
    unsigned char separator = 255;

    // Row 0 means that no cell is highlighted.
    int focusColumn = 0, focusRow = 0;
    bool showFocus = true;

    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF stripe = kUnset;
    COLORREF lines = RGB(208, 208, 208);
    COLORREF titleBack = GetSysColor(COLOR_BTNFACE);
    COLORREF titleText = GetSysColor(COLOR_BTNTEXT);
    COLORREF headerBack = GetSysColor(COLOR_BTNFACE);
    COLORREF headerText = GetSysColor(COLOR_BTNTEXT);
    COLORREF focusBack = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF focusText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    int titlePoints = kDefaultPoints;
    int headerPoints = kDefaultPoints;
    int rowHeight = kDefaultRowHeight;
    int zoom = 100;
    // Vertical resolution of the screen, read when the window is created.
    int dpi = 96;
    HCURSOR cursor = nullptr;
    bool useCursor = false;

    bool hscrollOn = false, vscrollOn = false;
    int topRow = 1;   // first data row shown
    int scrollX = 0;  // pixels of columns 1.. scrolled out to the left

    std::vector<CachedFont> fonts;
    // GM_GET_ROW_TEXT hands out a pointer to this buffer, which holds until the next such request.
    std::string rowTextBuffer;
    // Copy of the client area, refreshed on creation, on WM_SIZE and when a scroll bar is shown or
    // hidden. Layout code reads this and does not ask the window.
    RECT clientRect{};

    // Mouse state.
    enum class Press { None, Title, Cell } press = Press::None;
    // Where the button went down; LeftUp compares it with the place of release.
    CellPos pressed;
    // The cell last reported, so that GN_MOUSE_OVER is not repeated while the pointer stays inside
    // it.
    CellPos hover;
    // Whether a WM_MOUSELEAVE has been asked for. Windows grants one per request, so it is renewed
    // after each leave.
    bool tracking = false;

    // Set while the back buffer is being drawn; GM_REDRAW then does not force a paint within a
    // paint.
    bool painting = false;
    bool paintPending = false;  // invalidated and not painted since
    // Notifications may run code that destroys the window; the grid lives until they return.
    int notifyDepth = 0;
    // The window is gone but a notification is still running; the last Notify to return deletes
    // the grid.
    bool dead = false;
};

// ---------------------------------------------------------------------------------------
// Sizes

int Zoomed(const Grid& g, int pixels) { return MulDiv(pixels, g.zoom, 100); }
// At least 1, because this is used as a divisor: a height of 1 at zoom 25 would round to 0.
int RowPixels(const Grid& g) { return std::max(1, Zoomed(g, g.rowHeight)); }
// A width of 70 at zoom 150 is 105 pixels. 0 means a hidden column, which drawing, hit tests and
// keys skip.
int ColumnPixels(const Grid& g, int c) { return std::max(0, Zoomed(g, g.cols[c].width)); }
// The title row is not counted; data rows run from 1 to this number.
int DataRows(const Grid& g) { return static_cast<int>(g.rows.size()) - 1; }

int ContentWidth(const Grid& g) {  // columns 1.. only
    int w = 0;
    for (int c = 1; c <= g.columns; ++c) w += ColumnPixels(g, c);
    return w;
}

// The part of the window in which columns 1 and up scroll; the row-header column stays fixed.
int ViewWidth(const Grid& g) { return std::max(0, static_cast<int>(g.clientRect.right) - ColumnPixels(g, 0)); }
int VisibleRows(const Grid& g) {  // rows that fit whole below the title row
    // With 200 pixels of height and rows of 18, (200 - 18) / 18 gives 10. A very low window still
    // counts 1, so that paging moves.
    return std::max(1, (static_cast<int>(g.clientRect.bottom) - RowPixels(g)) / RowPixels(g));
}
// The top row at which the last row is just in view: 100 rows with 10 visible give 91.
int MaxTopRow(const Grid& g) { return std::max(1, DataRows(g) - VisibleRows(g) + 1); }
int MaxScrollX(const Grid& g) { return std::max(0, ContentWidth(g) - ViewWidth(g)); }

// Left edge of a column in client coordinates.
int ColumnLeft(const Grid& g, int column) {
    if (column == 0) return 0;
    // May lie left of the row-header column, or be negative, when the column is scrolled away.
    int x = ColumnPixels(g, 0) - g.scrollX;
    for (int c = 1; c < column; ++c) x += ColumnPixels(g, c);
    return x;
}
int RowTop(const Grid& g, int row) {
    if (row == 0) return 0;
    // The row at topRow sits right under the title row; rows above it get smaller, even negative,
    // values.
    return RowPixels(g) + (row - g.topRow) * RowPixels(g);
}

// The cell under a client point; {-1, -1} when outside the cells. With clamp, a point
// outside is taken to the nearest data cell (for the end of a drag).
CellPos HitTest(const Grid& g, int x, int y, bool clamp) {
    CellPos p;
    // Without clamp a point outside the window hits nothing.
    if (!clamp && (x < 0 || y < 0 || x >= g.clientRect.right || y >= g.clientRect.bottom)) return p;
    int rh = RowPixels(g);
    if (y >= 0 && y < rh && !clamp) {
        p.row = 0;
    } else {
        // Division in C++ rounds towards zero, so points above the data need the second form to
        // round down. With rows of 18, y = 40 gives topRow + 1, y = 17 gives topRow - 1 and y = -1
        // gives topRow - 2.
        long long r = g.topRow + (y >= rh ? (y - rh) / rh : -1 - (rh - 1 - y) / rh);
        if (clamp) r = std::clamp<long long>(r, 1, DataRows(g));
        // Below the last row the row stays -1, and so the result is no cell.
        if (r >= 1 && r <= DataRows(g)) p.row = static_cast<int>(r);
    }
    int w0 = ColumnPixels(g, 0);
    int first = -1, last = -1;
    int left = w0 - g.scrollX;
    for (int c = 1; c <= g.columns; ++c) {
        int w = ColumnPixels(g, c);
        if (w > 0) {
            // First and last shown column, for clamping to a column the user can see.
            if (first < 0) first = c;
            last = c;
            // The part of a column that has slid under the row-header column does not count as
            // hit.
            if (x >= std::max(left, w0) && x < left + w && p.column < 0) p.column = c;
        }
        left += w;
    }
    if (x >= 0 && x < w0) p.column = 0;
    if (clamp && p.column < 0) {
        // With no data column shown, column 1 is taken.
        if (first < 0) first = last = 1;
        p.column = x < w0 ? first : last;
    }
    // Row and column are given together or not at all, so callers need to test just one of them.
    if (p.row < 0 || p.column < 0) return CellPos{};
    return p;
}

// ---------------------------------------------------------------------------------------
// Scrolling

void UpdateScrollBars(Grid& g) {
    // Callers come here after a change of size, zoom, row count or column width, which may have
    // left the old position out of range.
    g.topRow = std::clamp(g.topRow, 1, MaxTopRow(g));
    g.scrollX = std::clamp(g.scrollX, 0, MaxScrollX(g));
    // A scroll bar that is off stays hidden: setting its range would bring it back.
    if (g.vscrollOn) {
        SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL};
        // Windows limits the position to nMax - nPage + 1. With 100 rows and a page of 10 that is
        // 91, the same as MaxTopRow.
        si.nMin = 1;
        si.nMax = DataRows(g);
        si.nPage = static_cast<UINT>(VisibleRows(g));
        si.nPos = g.topRow;
        SetScrollInfo(g.hwnd, SB_VERT, &si, TRUE);
    }
    if (g.hscrollOn) {
        SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL};
        si.nMin = 0;
        // One less than the width, since the range starts at 0; the furthest position then equals
        // MaxScrollX.
        si.nMax = std::max(0, ContentWidth(g) - 1);
        si.nPage = static_cast<UINT>(ViewWidth(g));
        si.nPos = g.scrollX;
        SetScrollInfo(g.hwnd, SB_HORZ, &si, TRUE);
    }
}

// Marking the window costs a round trip to the window server; once is enough until it paints.
void Invalidate(Grid& g) {
    if (g.paintPending) return;
    // Paint clears the flag. Until then further calls do nothing, which makes a long run of cell
    // changes cheap.
    g.paintPending = true;
    // The whole window is marked, without erasing, as the back buffer covers it.
    InvalidateRect(g.hwnd, nullptr, FALSE);
}

void ScrollTo(Grid& g, int topRow, int scrollX) {
    // Limited before the comparison, so scrolling on at either end causes no repaint. Callers may
    // pass positions out of range.
    topRow = std::clamp(topRow, 1, MaxTopRow(g));
    scrollX = std::clamp(scrollX, 0, MaxScrollX(g));
    if (topRow == g.topRow && scrollX == g.scrollX) return;
    g.topRow = topRow;
    g.scrollX = scrollX;
    UpdateScrollBars(g);
    Invalidate(g);
}

// Scrolls by the least amount that brings the cell into view. Row 0 or column 0 leaves that
// direction alone, as both are fixed.
void EnsureVisible(Grid& g, int column, int row) {
    int top = g.topRow;
    if (row >= 1) {
        // A row above the view becomes the top row; one below becomes the last whole row: row 30
        // with 10 visible gives top 21.
        if (row < top) top = row;
        else if (row >= top + VisibleRows(g)) top = row - VisibleRows(g) + 1;
    }
    int sx = g.scrollX;
    if (column >= 1) {
        // Measured within the scrolled content, from the start of column 1, as scrollX is.
        int left = 0;
        for (int c = 1; c < column; ++c) left += ColumnPixels(g, c);
        int right = left + ColumnPixels(g, column);
        // A column wider than the view is lined up by its left edge, which is what the min below
        // is for.
        if (left < sx) sx = left;
        else if (right > sx + ViewWidth(g)) sx = std::min(left, right - ViewWidth(g));
    }
    ScrollTo(g, top, sx);
}

void SetScrollBarShown(Grid& g, int bar, bool on) {
    bool& flag = bar == SB_VERT ? g.vscrollOn : g.hscrollOn;
    if (flag == on) return;
    // Set before ShowScrollBar, which can send WM_SIZE at once; that handler updates the bars by
    // this flag.
    flag = on;
    ShowScrollBar(g.hwnd, bar, on);
    // The bar takes its space from the client area, so the layout has to be worked out from the
    // new size.
    GetClientRect(g.hwnd, &g.clientRect);
    UpdateScrollBars(g);
    Invalidate(g);
}

// ---------------------------------------------------------------------------------------
// Notifications

// Sends one notification to the parent; false when the grid was destroyed meanwhile (the
// caller must then leave without touching it).
bool Notify(Grid* g, UINT code, int column, int row, LONG_PTR value, LRESULT* result = nullptr,
            int paintedRight = 0, int paintedBottom = 0) {
    GridNotifyRecord rec{};
    rec.grid = g->hwnd;
    rec.controlId = static_cast<UINT_PTR>(GetDlgCtrlID(g->hwnd));
    rec.code = code;
    rec.value = value;
    // The handler gets a copy, so writing to it does not change the grid's layout.
    RECT client = g->clientRect;
    rec.clientRect = &client;
    rec.column = column;
    rec.row = row;
    rec.paintedRight = paintedRight;
    rec.paintedBottom = paintedBottom;
    // Notifications can nest when a handler sends the grid a message that notifies again.
    // WM_NCDESTROY reads this count to decide whether it may delete the grid.
    ++g->notifyDepth;
    LRESULT r = SendMessageA(GetParent(g->hwnd), WM_NOTIFY, rec.controlId, reinterpret_cast<LPARAM>(&rec));
    --g->notifyDepth;
    if (result) *result = r;
    // With two calls nested, the inner one returns false without deleting, and the outer one, back
    // at depth 0, deletes. Both callers then leave.
    if (g->dead) {
        if (g->notifyDepth == 0) delete g;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Cells

bool InRange(const Grid& g, int column, int row) {
    // The title row and the row-header column count as cells here.
    return column >= 0 && column <= g.columns && row >= 0 && row <= DataRows(g);
}

Row NewRow(const Grid& g) { return Row(static_cast<size_t>(g.columns) + 1); }

// Applies f to every existing cell of the addressed block.
template <class F> bool ForBlock(Grid& g, F f) {
    // The corners may be given in either order and are cut to the grid: c1 = 5 and c2 = 2 with 4
    // columns give 2 to 4. A block wholly outside changes nothing and returns false.
    int ca = std::max(0, std::min(g.c1, g.c2)), cb = std::min(g.columns, std::max(g.c1, g.c2));
    int ra = std::max(0, std::min(g.r1, g.r2)), rb = std::min(DataRows(g), std::max(g.r1, g.r2));
    if (ca > cb || ra > rb) return false;
    for (int r = ra; r <= rb; ++r)
        for (int c = ca; c <= cb; ++c) f(g.rows[r][c]);
    // One repaint request for the block, not one per cell.
    Invalidate(g);
    return true;
}

// The pointer holds until rows are added, removed or sorted.
Cell* Addressed(Grid& g) { return InRange(g, g.c1, g.r1) ? &g.rows[g.r1][g.c1] : nullptr; }

std::string TextOf(const GridCellText* rec) {
    // The length rules and not a closing zero; a missing record, a missing text or a length of 0
    // or less gives an empty text.
    if (!rec || !rec->text || rec->length <= 0) return {};
    return std::string(rec->text, static_cast<size_t>(rec->length));
}

// Lends the grid's own string without copying. The receiver must take what it needs before that
// text changes, and must not free it.
LRESULT HandOut(const std::string& s, GridCellText* rec) {
    if (!rec) return 0;
    rec->text = s.c_str();
    rec->length = static_cast<int>(s.size());
    return rec->length;
}

// Fills the cells from column 1 on; the row-header text stays as it is.
void SetRowText(Grid& g, int row, const std::string& text) {
    Row& cells = g.rows[row];
    size_t start = 0;
    int c = 1;
    // With "|" as separator, "a|b|" gives "a" and "b" and ends at the closing mark, and "a||c"
    // leaves the middle cell empty. Parts beyond the last column are dropped.
    while (c <= g.columns && start <= text.size()) {
        // The cast matters for a separator such as 255, which must be compared as the `char` the
        // text is made of.
        size_t end = text.find(static_cast<char>(g.separator), start);
        if (end == std::string::npos) end = text.size();
        if (end == text.size() && start == text.size() && c > 1) break;  // a closing separator
        cells[c++].text.assign(text, start, end - start);
        start = end + 1;
    }
    // Cells the text did not reach are emptied, so nothing of the former row is left.
    for (; c <= g.columns; ++c) cells[c].text.clear();
    Invalidate(g);
}

// Every cell of the row followed by the separator, so each cell can be found by its two ends.
const std::string& GetRowText(Grid& g, int row) {
    // "a", "" and "c" with "|" give "a||c|", which SetRowText reads back into the same cells.
    g.rowTextBuffer.clear();
    for (int c = 1; c <= g.columns; ++c) {
        g.rowTextBuffer += g.rows[row][c].text;
        g.rowTextBuffer += static_cast<char>(g.separator);
    }
    return g.rowTextBuffer;
}

void ClampAfterRowChange(Grid& g) {
    // A highlight on a removed row is dropped and not moved; the parent gets no notification of
    // it.
    if (g.focusRow > DataRows(g)) g.focusColumn = g.focusRow = 0;
    UpdateScrollBars(g);
    Invalidate(g);
}

// Deleted rows keep their cells and text buffers for the rows added next, so that emptying
// and refilling a large grid touches no fresh memory.
void RecycleRowsFrom(Grid& g, size_t first) {
    // Moves the rows over and then cuts off the emptied remains.
    for (size_t i = first; i < g.rows.size(); ++i) g.spare.push_back(std::move(g.rows[i]));
    g.rows.resize(first);
}

Row TakeRow(Grid& g) {
    if (g.spare.empty()) return NewRow(g);
    Row row = std::move(g.spare.back());
    g.spare.pop_back();
    // A used row must look like a new one, so each field of its cells is reset. Clearing a string
    // keeps its memory, which is the point of the reuse.
    for (Cell& c : row) {
        c.text.clear();
        c.bitmap = nullptr;
        c.fore = c.back = kUnset;
        c.bold = c.align = c.valign = -1;
        c.check = c.points = 0;
    }
    return row;
}

LRESULT AddRows(Grid& g, WPARAM n) {
    // Also catches negative counts, which arrive as huge unsigned numbers. The return value is the
    // row count after the call.
    if (static_cast<INT_PTR>(n) <= 0) return DataRows(g);
    // Cut to the limit: with 1999990 rows, a request for 50 adds 10.
    int add = static_cast<int>(std::min<WPARAM>(n, static_cast<WPARAM>(kMaxRows - DataRows(g))));
    g.rows.reserve(g.rows.size() + static_cast<size_t>(add));
    for (int i = 0; i < add; ++i) g.rows.push_back(TakeRow(g));
    ClampAfterRowChange(g);
    return DataRows(g);
}

// Rows go from the end of the grid.
LRESULT DeleteRows(Grid& g, WPARAM n) {
    if (static_cast<INT_PTR>(n) <= 0) return DataRows(g);
    // The title row stays, and a grid has at least one data row, so "all or more" leaves a single
    // empty one.
    if (n >= static_cast<WPARAM>(DataRows(g))) {
        RecycleRowsFrom(g, 1);
        g.rows.push_back(TakeRow(g));  // the one row a grid keeps, emptied
    } else {
        // With 10 rows there are 11 entries; deleting 3 cuts from index 8, so rows 1 to 7 are
        // left.
        RecycleRowsFrom(g, g.rows.size() - n);
    }
    ClampAfterRowChange(g);
    return DataRows(g);
}

// ---------------------------------------------------------------------------------------
// Sorting

// The number a text begins with, for the numeric sort.
double LeadingNumber(const std::string& s) {
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    // strtod also reads words such as "inf" as numbers; a text has to start like a number to be
    // one. "12 KB" gives 12 and "abc" gives 0.
    if (!(*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9'))) return 0;
    double v = strtod(p, &end);
    // A lone sign or point passes the test above but holds no number.
    return end == p ? 0 : v;
}

// Three letters decide, in either case: "Jan", "JANUARY" and "jan" give 1. 0 means no month.
int MonthOf(const std::string& word) {
    static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (_strnicmp(word.c_str(), names[i], 3) == 0) return i + 1;
    return 0;
}

// A date and time as yyyymmddhhmmss, -1 when the text is no date.
long long DateKey(const std::string& s) {
    // Numbers, their digit counts and the mark before each are collected side by side; together
    // they decide which number is day, month or year.
    std::vector<long long> nums;
    std::vector<int> digits;
    std::vector<char> seps;  // the mark before each number
    int month = 0;
    size_t monthAt = 0;      // how many numbers came before the month name
    char sep = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char ch = static_cast<unsigned char>(s[i]);
        if (isdigit(ch)) {
            long long v = 0;
            int n = 0;
            // Digits after the fifteenth are counted but not added, so the value cannot overflow.
            for (; i < s.size() && isdigit(static_cast<unsigned char>(s[i])); ++i, ++n)
                if (n < 15) v = v * 10 + (s[i] - '0');
            nums.push_back(v);
            digits.push_back(n);
            seps.push_back(sep);
            // A mark belongs to the number right after it; numbers parted by spaces alone get 0.
            sep = 0;
        } else if (isalpha(ch)) {
            size_t j = i;
            while (j < s.size() && isalpha(static_cast<unsigned char>(s[j]))) ++j;
            // The first month name counts and later ones are ignored. Day names such as "Wed"
            // match no month and are passed over.
            if (!month && (month = MonthOf(s.substr(i, j - i)))) monthAt = nums.size();
            i = j;
        } else {
            if (ch != ' ') sep = static_cast<char>(ch);
            ++i;
        }
    }
    long long y, mo, d;
    size_t timeFrom;
    if (month) {
        // "Wed, 31 Jan 2024 10:05:00" has the day before the name, "Jan 31, 2024" after it.
        size_t dayAt = monthAt > 0 ? monthAt - 1 : 0;
        size_t yearAt = monthAt > 0 ? monthAt : 1;
        // A month name without both a day and a year is no date.
        if (yearAt >= nums.size()) return -1;
        mo = month;
        d = nums[dayAt];
        y = nums[yearAt];
        // For "Wed, 31 Jan 2024 10:05" the numbers are 31, 2024, 10, 5 and one came before the
        // name: day at 0, year at 1, time from 2. The key is 20240131100500.
        timeFrom = yearAt + 1;
    } else {
        if (nums.size() < 3) return -1;
        // Without a month name the order is read from the form: four digits first mean the year, a
        // slash between the first two numbers means month first, otherwise the day comes first.
        if (digits[0] == 4) y = nums[0], mo = nums[1], d = nums[2];       // 2024-01-31
        else if (seps[1] == '/') mo = nums[0], d = nums[1], y = nums[2];  // 01/31/2024
        else d = nums[0], mo = nums[1], y = nums[2];                      // 31.01.2024
        timeFrom = 3;
    }
    // Two-digit years turn at 70: 69 becomes 2069 and 70 becomes 1970.
    if (y < 100) y += y < 70 ? 2000 : 1900;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || y > 9999) return -1;
    // Two decimal places for month and day: 2024, 1, 31 gives 20240131. Keys of this form compare
    // in time order.
    long long key = (y * 100 + mo) * 100 + d;
    // Hour, minute and second are appended; a missing one counts as 0. The cap at 99 keeps an odd
    // number from spilling into the places before it.
    for (size_t k = 0; k < 3; ++k)
        key = key * 100 + (timeFrom + k < nums.size() ? std::min(nums[timeFrom + k], 99LL) : 0);
    return key;
}

std::string SortKeyText(const std::string& s) {
    // The first call asks for the size. The key is a string of bytes that compares in the order of
    // the user's locale, so the costly work is done once per row and not in each comparison.
    int n = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE | SORT_STRINGSORT, s.data(),
                         static_cast<int>(s.size()), nullptr, 0);
    // Empty texts and failed mappings end here; the lower-case text stands in for the key.
    if (n <= 0) {
        std::string low = s;
        CharLowerBuffA(low.data(), static_cast<DWORD>(low.size()));
        return low;
    }
    std::string key(static_cast<size_t>(n), '\0');
    LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE | SORT_STRINGSORT, s.data(),
                 static_cast<int>(s.size()), reinterpret_cast<LPSTR>(key.data()), n);
    // std::string compares its bytes as unsigned values, which sort keys need.
    return key;
}

LRESULT Sort(Grid& g, int column, int mode) {
    // Returns 0 for a bad column or an unknown mode, and 1 otherwise, even if there was nothing to
    // move.
    if (column < 0 || column > g.columns) return 0;
    bool numeric = false, date = false, descending = false;
    switch (mode) {
    case GRID_SORT_TEXT_ASCENDING: g.sortDescending = false; break;
    // The switch starts as true, so the first toggle sorts ascending and the next descending. An
    // ascending text sort sets it so that the following toggle descends; number and date sorts
    // leave it alone.
    case GRID_SORT_TEXT_TOGGLE: g.sortDescending = !g.sortDescending; descending = g.sortDescending; break;
    case GRID_SORT_NUMBER_ASCENDING: numeric = true; break;
    case GRID_SORT_NUMBER_DESCENDING: numeric = true; descending = true; break;
    case GRID_SORT_DATE_ASCENDING: date = true; break;
    default: return 0;
    }
    // The two ends may be given in either order and are cut to the data rows, so the title row is
    // not moved. -1 stands for the last row.
    int first = std::max(1, std::min(g.sortFirst, g.sortLast < 0 ? DataRows(g) : g.sortLast));
    int last = std::min(DataRows(g), std::max(g.sortFirst, g.sortLast < 0 ? DataRows(g) : g.sortLast));
    if (first >= last) return 1;
    size_t n = static_cast<size_t>(last - first + 1);

    struct Key {
        double number;
        long long date;
        std::string text;
        size_t index;
    };
    std::vector<Key> keys(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string& t = g.rows[first + i][column].text;
        // Counted from `first`, not from the top of the grid.
        keys[i].index = i;
        keys[i].number = numeric ? LeadingNumber(t) : 0;
        keys[i].date = date ? DateKey(t) : 0;
        // Built for number and date sorts too, where it decides between rows of equal value.
        keys[i].text = SortKeyText(t);
    }
    auto less = [&](const Key& a, const Key& b) {
        if (numeric && a.number != b.number) return a.number < b.number;
        // Texts that are no date have the key -1 and so come before the real dates.
        if (date && a.date != b.date) return a.date < b.date;
        return a.text < b.text;
    };
    // Descending swaps the operands and does not reverse the result, so rows that compare equal
    // keep their order in both directions.
    if (descending) std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) { return less(b, a); });
    else std::stable_sort(keys.begin(), keys.end(), less);

    // Rows move whole; their backgrounds stay where they were so that stripes keep their order.
    std::vector<COLORREF> backs;
    // One flat list, cell by cell; `k` below reads it back in the same order, which works because
    // the rows are equally long.
    backs.reserve(n * g.rows[first].size());
    for (size_t i = 0; i < n; ++i)
        for (const Cell& cell : g.rows[first + i]) backs.push_back(cell.back);
    // Moved by way of a second vector: in place, a row could be overwritten before its own turn
    // came.
    std::vector<Row> moved(n);
    for (size_t i = 0; i < n; ++i) moved[i] = std::move(g.rows[first + keys[i].index]);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        g.rows[first + i] = std::move(moved[i]);
        for (Cell& cell : g.rows[first + i]) cell.back = backs[k++];
    }
    // The highlight stays at its position and does not follow the row that was there.
    Invalidate(g);
    return 1;
}

// ---------------------------------------------------------------------------------------
// Painting

HFONT FontFor(Grid& g, int fontId, int points, bool bold) {
    // 8 points at 96 dpi are 11 pixels; zoom 150 makes that 17, so the height is -17.
    int height = -MulDiv(MulDiv(points, g.dpi, 72), g.zoom, 100);
    for (const CachedFont& f : g.fonts)
        if (f.fontId == fontId && f.height == height && f.bold == bold) return f.font;
    const auto& faces = FontFaces();
    // An id that is not in the list falls back to the default face.
    const char* face = fontId >= 0 && static_cast<size_t>(fontId) < faces.size() ? faces[fontId].c_str() : faces[0].c_str();
    HFONT font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
    // Kept until the zoom changes or the window goes, so repaints create no fonts.
    g.fonts.push_back({fontId, height, bold, font});
    return font;
}

// None of these fonts may be selected into a device context at this point, or DeleteObject would
// fail.
void ClearFonts(Grid& g) {
    for (const CachedFont& f : g.fonts) DeleteObject(f.font);
    g.fonts.clear();
}

void Fill(HDC dc, const RECT& rc, COLORREF color) {
    // An opaque ExtTextOutA without text fills the rectangle with the background colour, so no
    // brush has to be made.
    SetBkColor(dc, color);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& rc, int zoom) {
    BITMAP bm{};
    // A handle that is no longer a bitmap is passed over and nothing is drawn.
    if (!GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    int w = MulDiv(bm.bmWidth, zoom, 100), h = MulDiv(bm.bmHeight, zoom, 100);
    int cw = rc.right - rc.left, ch = rc.bottom - rc.top;
    if (w > cw || h > ch) {  // shrink to the cell, keeping the shape
        // The smaller ratio wins, so both sides fit: 32 x 32 in a space of 70 x 18 gives 0.5625
        // and a picture of 18 x 18.
        double s = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
        w = std::max(1, static_cast<int>(w * s));
        h = std::max(1, static_cast<int>(h * s));
    }
    int x = rc.left + (cw - w) / 2, y = rc.top + (ch - h) / 2;
    // The corner pixel is the picture's background colour, as resource bitmaps have it.
    COLORREF key = GetPixel(mem, 0, 0);
    TransparentBlt(dc, x, y, w, h, mem, 0, 0, bm.bmWidth, bm.bmHeight, key);
    // The bitmap must be out of the memory DC before that is deleted; it can be selected into just
    // one DC at a time, and other cells may share it.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void DrawCheck(HDC dc, const RECT& rc, int state, int zoom) {
    int size = std::max(8, MulDiv(13, zoom, 100));
    // Leaves a pixel free on each side of the box; below 4 pixels nothing is drawn.
    size = std::min({size, static_cast<int>(rc.right - rc.left) - 2, static_cast<int>(rc.bottom - rc.top) - 2});
    if (size < 4) return;
    RECT box;
    box.left = rc.left + (rc.right - rc.left - size) / 2;
    box.top = rc.top + (rc.bottom - rc.top - size) / 2;
    box.right = box.left + size;
    box.bottom = box.top + size;
    UINT flags = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (state == 1) flags |= DFCS_CHECKED;
    // The second mark replaces the flags altogether, as it is a different kind of button.
    if (state == 2) flags = DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT;
    DrawFrameControl(dc, &box, DFC_BUTTON, flags);
}

// Horizontally 2 is right, 1 and 6 are centre and the rest is left. Vertically 0 is top, 2 is
// bottom and the rest is the middle, so an unset -1 gives left and middle.
UINT AlignFlags(int align, int valign) {
    UINT f = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    f |= align == 2 ? DT_RIGHT : (align == 6 || align == 1) ? DT_CENTER : DT_LEFT;
    f |= valign == 0 ? DT_TOP : valign == 2 ? DT_BOTTOM : DT_VCENTER;
    return f;
}

// Draws background, check box, picture and text in that order. Box and picture take their width
// from `inner`, and the text gets what is left.
void DrawCell(Grid& g, HDC dc, int column, int row, const RECT& rc) {
    const Cell& cell = g.rows[row][column];
    const Column& col = g.cols[column];
    bool title = row == 0, header = column == 0 && row > 0;
    // The title row is not highlighted, even though row 0 is also the value for no highlight.
    bool focus = g.showFocus && row == g.focusRow && column == g.focusColumn && row > 0;

    COLORREF back, fore;
    if (focus) {
        // The highlight wins over colours set on the cell itself.
        back = g.focusBack;
        fore = g.focusText;
    } else if (title || header) {
        back = cell.back != kUnset ? cell.back : title ? g.titleBack : g.headerBack;
        fore = cell.fore != kUnset ? cell.fore : title ? g.titleText : g.headerText;
    } else {
        // The cell's own colour comes first, then the stripe on even rows, then the grid's
        // background.
        back = cell.back != kUnset ? cell.back : (g.stripe != kUnset && row % 2 == 0) ? g.stripe : g.back;
        fore = cell.fore != kUnset ? cell.fore : col.fore != kUnset ? col.fore : g.text;
    }
    Fill(dc, rc, back);

    RECT inner = rc;
    // The title of a check-box column shows its caption and no box.
    if (col.kind == 3 && !title) {
        RECT box = inner;
        // Beside a text the box gets a square of one row's height; alone it is centred in the
        // whole cell.
        if (!cell.text.empty()) box.right = box.left + std::min<LONG>(inner.right - inner.left, RowPixels(g));
        DrawCheck(dc, box, cell.check, g.zoom);
        inner.left = box.right;
        if (cell.text.empty()) return;
    }
    if (cell.bitmap) {
        RECT pic = inner;
        if (!cell.text.empty()) pic.right = pic.left + std::min<LONG>(inner.right - inner.left, RowPixels(g));
        DrawBitmap(dc, cell.bitmap, pic, g.zoom);
        inner.left = pic.right;
    }
    std::string number;
    const std::string* text = &cell.text;
    // Row headers without a text of their own show the row number.
    if (header && cell.text.empty()) {
        number = std::to_string(row);
        text = &number;
    }
    if (text->empty()) return;

    // The cell's size comes first, then that of the title row or row headers, then the column's,
    // then the default.
    int points = cell.points ? cell.points : title ? g.titlePoints : header ? g.headerPoints : col.points ? col.points : kDefaultPoints;
    bool bold = cell.bold > 0;
    int align = cell.align >= 0 ? cell.align : (title || header) ? 6 : col.align;
    int valign = cell.valign >= 0 ? cell.valign : title ? -1 : col.valign;
    // The former font is not put back here; DrawInto does that once after the last cell.
    SelectObject(dc, FontFor(g, col.fontId, points, bold));
    SetTextColor(dc, fore);
    inner.left += kTextPad;
    inner.right -= kTextPad;
    if (inner.right <= inner.left) return;
    UINT flags = AlignFlags(align, valign);
    if (text->find('\n') != std::string::npos) {
        // A text of several lines: its lines one under the other, the block placed as one line is.
        flags &= ~(DT_SINGLELINE | DT_VCENTER | DT_BOTTOM | DT_END_ELLIPSIS);
        flags |= DT_WORDBREAK;
        RECT block = inner;
        // Measures without drawing. DT_VCENTER and DT_BOTTOM work for single lines, so the block
        // is moved down by hand.
        const int height = DrawTextA(dc, text->data(), static_cast<int>(text->size()), &block, flags | DT_CALCRECT);
        const int room = static_cast<int>(inner.bottom - inner.top) - height;
        // A cell 60 high and a block of 26 leave 34: the middle starts 17 lower, the bottom 34. A
        // block taller than the cell starts at the top.
        if (room > 0) inner.top += valign == 0 ? 0 : valign == 2 ? room : room / 2;
    }
    DrawTextA(dc, text->data(), static_cast<int>(text->size()), &inner, flags);
}

// Draws the visible cells into a back buffer; the parent may draw on it between GN_PAINT_BEGIN
// and GN_PAINT_DONE. False when the grid was destroyed by a notification.
bool DrawInto(Grid* g, HDC dc, int cw, int ch) {
    Fill(dc, RECT{0, 0, cw, ch}, g->back);
    // Sizes are read after this call, because the handler may have changed rows, columns or zoom.
    if (!Notify(g, GN_PAINT_BEGIN, 0, 0, reinterpret_cast<LONG_PTR>(dc))) return false;

    int rh = RowPixels(*g);
    int w0 = ColumnPixels(*g, 0);
    // Counts a row that is cut off at the bottom as well: 200 pixels and rows of 18 give 11 rows
    // here, while VisibleRows gives 10.
    int lastRow = std::min(DataRows(*g), g->topRow + (std::max(0, ch - rh) + rh - 1) / rh - 1);
    // Columns in drawing order: the scrolled ones, then the fixed row-header column over them.
    std::vector<std::pair<int, int>> shown;  // column, left edge
    int right = w0 - 1;
    int x = w0 - g->scrollX;
    for (int c = 1; c <= g->columns; ++c) {
        int w = ColumnPixels(*g, c);
        // Hidden columns, those wholly under the row headers and those past the right edge are
        // left out.
        if (w > 0 && x + w > w0 && x < cw) shown.emplace_back(c, x);
        if (w > 0) right = x + w - 1;
        x += w;
    }
    // Drawn last in a row, so it covers the part of a column that has slid beneath it.
    if (w0 > 0) shown.emplace_back(0, 0);
    // Lower edge of the last data row, which may lie outside the window; the parent gets it with
    // `right` as the extent of the grid.
    int bottom = RowTop(*g, DataRows(*g)) + rh - 1;

    HPEN pen = CreatePen(PS_SOLID, 1, g->lines);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    auto drawRow = [&](int row, int top) {
        for (auto [c, left] : shown) {
            // The last pixel across and down belongs to the lines, so the cell's rectangle ends
            // before it.
            int edge = left + ColumnPixels(*g, c) - 1, low = top + rh - 1;
            DrawCell(*g, dc, c, row, RECT{left, top, edge, low});
            // LineTo leaves out its end point: the corner is drawn as the start of the second
            // line, and that line aims one pixel past the left edge to include it.
            MoveToEx(dc, edge, top, nullptr);  // each cell draws its right and bottom line
            LineTo(dc, edge, low);
            LineTo(dc, left - 1, low);
        }
    };
    for (int r = g->topRow; r <= lastRow; ++r) drawRow(r, RowTop(*g, r));
    drawRow(0, 0);
    // The dotted frame shows that the window has the keyboard focus; the coloured highlight is
    // drawn with or without it.
    if (GetFocus() == g->hwnd && g->showFocus && g->focusColumn > 0 && g->focusRow >= g->topRow &&
        g->focusRow <= lastRow) {
        int left = ColumnLeft(*g, g->focusColumn), top = RowTop(*g, g->focusRow);
        // Cut at the row-header column, so the frame of a half-scrolled cell does not run across
        // it.
        RECT rc{std::max(left, w0), top, left + ColumnPixels(*g, g->focusColumn) - 1, top + rh - 1};
        if (rc.right > rc.left) DrawFocusRect(dc, &rc);
    }
    // Fonts and pen leave the device context before GN_PAINT_DONE, since its handler may change
    // the zoom and so delete the cached fonts.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    return Notify(g, GN_PAINT_DONE, 0, 0, reinterpret_cast<LONG_PTR>(dc), nullptr, right, bottom);
}

void Paint(Grid* g) {
    PAINTSTRUCT ps;
    // Copied, because the grid may be gone when EndPaint needs the handle.
    HWND hwnd = g->hwnd;
    HDC screen = BeginPaint(hwnd, &ps);
    // Cleared before drawing, so a change made by a paint notification's handler asks for another
    // paint and is not lost.
    g->paintPending = false;
    // At least one pixel, so that a usable back buffer exists even for an empty window.
    int cw = std::max<int>(1, g->clientRect.right), ch = std::max<int>(1, g->clientRect.bottom);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP buffer = CreateCompatibleBitmap(screen, cw, ch);
    HGDIOBJ oldBitmap = SelectObject(dc, buffer);
    // Text then leaves the background that Fill has laid down.
    SetBkMode(dc, TRANSPARENT);
    g->painting = true;
    bool alive = DrawInto(g, dc, cw, ch);
    // On false the grid is deleted: neither its flag nor the screen is touched, but the drawing
    // objects made here are still freed below.
    if (alive) {
        g->painting = false;
        BitBlt(screen, 0, 0, cw, ch, dc, 0, 0, SRCCOPY);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(buffer);
    DeleteDC(dc);
    EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------------------
// Mouse and keys

// Moves the highlight as the user asked and tells the parent; false when the grid is gone.
bool UserMoveFocus(Grid* g, int column, int row) {
    // A row outside the data is ignored; true just says that the grid still exists.
    if (row < 1 || row > DataRows(*g)) return true;
    column = std::clamp(column, 0, g->columns);
    // Comes before the comparison, so choosing the highlighted cell again scrolls it back into
    // view.
    EnsureVisible(*g, column, row);
    if (column == g->focusColumn && row == g->focusRow) return true;
    g->focusColumn = column;
    g->focusRow = row;
    Invalidate(*g);
    // Sent for a change of column within the row too.
    return Notify(g, GN_ROW_CHANGE, column, row, 0);
}

bool ToggleCheck(Grid* g, int column, int row) {
    Cell& cell = g->rows[row][column];
    // Either mark, 1 or 2, is cleared; an empty box gets 1.
    cell.check = cell.check ? 0 : 1;
    Invalidate(*g);
    return Notify(g, GN_CHECK_CHANGE, column, row, cell.check);
}

void LeftDown(Grid* g, int x, int y) {
    SetFocus(g->hwnd);
    CellPos p = HitTest(*g, x, y, false);
    if (p.row < 0) return;
    g->pressed = p;
    if (p.row == 0) {
        g->press = Grid::Press::Title;
        // With the capture the release arrives here even when the pointer has left the window.
        SetCapture(g->hwnd);
        return;
    }
    g->press = Grid::Press::Cell;
    SetCapture(g->hwnd);
    LRESULT handled = 0;
    // A non-zero answer from the parent keeps the highlight where it is.
    if (!Notify(g, GN_BUTTON_DOWN, p.column, p.row, 0, &handled)) return;
    if (!handled && !UserMoveFocus(g, p.column, p.row)) return;
    // Tested again, since the handlers called above may have deleted the row.
    if (p.column <= g->columns && g->cols[p.column].kind == 1 && p.row <= DataRows(*g))
        Notify(g, GN_NOTIFY_1563, p.column, p.row, 0);
}

void LeftUp(Grid* g, int x, int y) {
    // Copied and reset before ReleaseCapture, which sends WM_CAPTURECHANGED, and that clears
    // `press`.
    Grid::Press press = g->press;
    CellPos down = g->pressed;
    g->press = Grid::Press::None;
    if (GetCapture() == g->hwnd) ReleaseCapture();
    if (press == Grid::Press::Title) {
        CellPos p = HitTest(*g, x, y, false);
        // Releasing on another title, or elsewhere, takes the click back.
        if (p == down) Notify(g, GN_HEADER_CLICK, p.column, 0, 0);
        return;
    }
    if (press != Grid::Press::Cell) return;
    // The exact place decides about a click; the clamped one tells the parent where a drag ended,
    // even outside the cells.
    CellPos exact = HitTest(*g, x, y, false);
    CellPos end = HitTest(*g, x, y, true);
    if (!Notify(g, GN_BUTTON_UP, end.column, end.row, 0)) return;
    // The row is checked again because the handler of GN_BUTTON_UP may have removed it.
    if (!(exact == down) || down.row > DataRows(*g)) return;
    // The box changes first, so GN_CHECK_CHANGE arrives before GN_CLICK and the parent sees the
    // new state there.
    if (g->cols[down.column].kind == 3 && !ToggleCheck(g, down.column, down.row)) return;
    Notify(g, GN_CLICK, down.column, down.row, 0);
}

void MouseMove(Grid* g, int x, int y) {
    if (!g->tracking) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, g->hwnd, 0};
        g->tracking = TrackMouseEvent(&tme);
    }
    if (g->press == Grid::Press::Cell) {  // dragging past the edges scrolls
        // One row for each mouse move above the data or below the window; ScrollTo stops it at the
        // ends.
        if (y < RowPixels(*g)) ScrollTo(*g, g->topRow - 1, g->scrollX);
        else if (y >= g->clientRect.bottom) ScrollTo(*g, g->topRow + 1, g->scrollX);
    }
    CellPos p = HitTest(*g, x, y, false);
    if (p == g->hover) return;
    g->hover = p;
    if (p.row >= 0) Notify(g, GN_MOUSE_OVER, p.column, p.row, 0);
}

void KeyDown(Grid* g, WPARAM key) {
    int row = g->focusRow, column = g->focusColumn;
    int first = 1, last = 1;  // shown data columns
    // Runs downwards, so the last match is the leftmost shown column; the loop after it finds the
    // rightmost.
    for (int c = g->columns; c >= 1; --c)
        if (g->cols[c].width > 0) first = c;
    for (int c = 1; c <= g->columns; ++c)
        if (g->cols[c].width > 0) last = c;
    if (column <= 0) column = first;
    // The next shown column in that direction, or the present one when there is none.
    auto step = [&](int dir) {
        for (int c = column + dir; c >= 1 && c <= g->columns; c += dir)
            if (g->cols[c].width > 0) return c;
        return column;
    };
    int page = VisibleRows(*g);
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_UP: row = std::max(1, row - 1); break;
    // With no highlight yet, the down key starts at row 1.
    case VK_DOWN: row = row < 1 ? 1 : std::min(DataRows(*g), row + 1); break;
    case VK_PRIOR: row = std::max(1, row - page); break;
    // From row 5 with 10 rows visible this goes to row 15, or to the last row if that comes first.
    case VK_NEXT: row = std::min(DataRows(*g), std::max(1, row + page)); break;
    case VK_HOME: if (ctrl) row = 1; else column = first; break;
    case VK_END: if (ctrl) row = DataRows(*g); else column = last; break;
    case VK_LEFT: column = step(-1); break;
    case VK_RIGHT: column = step(1); break;
    // Space and Return act on the highlighted cell and leave at once, without moving anything.
    case VK_SPACE:
        if (g->focusRow >= 1 && g->cols[g->focusColumn].kind == 3) ToggleCheck(g, g->focusColumn, g->focusRow);
        return;
    case VK_RETURN:
        if (g->focusRow >= 1) Notify(g, GN_NOTIFY_1561, g->focusColumn, g->focusRow, 0);
        return;
    default: return;
    }
    // Keys that move sideways start on row 1 when nothing was highlighted.
    if (row < 1) row = 1;
    if (!g->showFocus) {  // keys move a highlight the user must be able to see
        g->showFocus = true;
        Invalidate(*g);
    }
    UserMoveFocus(g, column, row);
}

// ---------------------------------------------------------------------------------------
// Messages

void ApplyCreateText(Grid& g, const char* text) {
    int cols = 1, rows = 1;
    if (text) {
        const char* p = text;
        // strtol moves `p` behind the number, so the second one can be read from there.
        cols = static_cast<int>(strtol(p, const_cast<char**>(&p), 10));
        while (*p == ' ' || *p == ',') ++p;
        rows = static_cast<int>(strtol(p, nullptr, 10));
    }
    g.columns = std::clamp(cols, 1, kMaxColumns);
    g.cols.assign(static_cast<size_t>(g.columns) + 1, Column{});
    g.cols[0].width = kDefaultHeaderWidth;
    // One more for the title row.
    g.rows.assign(static_cast<size_t>(std::clamp(rows, 1, kMaxRows)) + 1, NewRow(g));
}

LRESULT PutCellText(Grid& g, WPARAM wp, LPARAM lp) {
    // Either (length, address) or (address, length): the first 64 KB are never an address.
    const char* text;
    INT_PTR length;
    if (static_cast<ULONG_PTR>(lp) >= 0x10000) text = reinterpret_cast<const char*>(lp), length = static_cast<INT_PTR>(wp);
    else if (wp >= 0x10000) text = reinterpret_cast<const char*>(wp), length = static_cast<INT_PTR>(lp);
    else text = nullptr, length = 0;
    Cell* cell = Addressed(g);
    if (!cell) return 0;
    // No address empties the cell; a negative length means the text ends at its zero.
    if (!text) cell->text.clear();
    else if (length < 0) cell->text = text;
    else cell->text.assign(text, static_cast<size_t>(length));
    Invalidate(g);
    return 1;
}

template <class F> LRESULT ForColumn(Grid& g, WPARAM column, F f) {
    // Column 0, the row headers, can be set like the others.
    if (static_cast<INT_PTR>(column) < 0 || static_cast<INT_PTR>(column) > g.columns) return 0;
    f(g.cols[column]);
    Invalidate(g);
    return 1;
}

// Handles one grid message; -1 tells GridProc that the number is not one of the grid's.
LRESULT GridMessage(Grid* gp, UINT msg, WPARAM wp, LPARAM lp) {
    Grid& g = *gp;
    int iw = static_cast<int>(static_cast<INT_PTR>(wp));
    int il = static_cast<int>(lp);
    switch (msg) {
    case GM_SELECT_CELL:
        // The address is stored even when it lies outside the grid; 0 is returned then and the
        // setters that use it find no cell.
        g.c1 = g.c2 = iw;
        g.r1 = g.r2 = il;
        return InRange(g, iw, il);
    case GM_SELECT_BLOCK:
        // Moves just the far corner, so GM_SELECT_CELL has to come first to set the near one.
        g.c2 = iw;
        g.r2 = il;
        return 1;
    case GM_SELECT_ROW_SPAN:
        g.c1 = iw;
        g.c2 = il;
        // Stays on the row of the last GM_SELECT_CELL.
        g.r2 = g.r1;
        return 1;
    case GM_SET_SORT_ROWS:
        g.sortFirst = iw;
        g.sortLast = il;
        return 1;
    case GM_SORT: return Sort(g, iw, il);
    case GM_PUT_CELL_TEXT: return PutCellText(g, wp, lp);
    case GM_SET_CELL_TEXT: {
        Cell* cell = Addressed(g);
        if (!cell) return 0;
        cell->text = TextOf(reinterpret_cast<const GridCellText*>(lp));
        Invalidate(g);
        return 1;
    }
    case GM_GET_CELL_TEXT: {
        // Static, because the pointer handed out must outlive this call.
        static const std::string empty;
        Cell* cell = Addressed(g);
        return HandOut(cell ? cell->text : empty, reinterpret_cast<GridCellText*>(lp));
    }
    case GM_SET_ROW_TEXT:
        // Row 0 is allowed and sets the column titles.
        if (iw < 0 || iw > DataRows(g)) return 0;
        SetRowText(g, iw, TextOf(reinterpret_cast<const GridCellText*>(lp)));
        return 1;
    case GM_GET_ROW_TEXT:
        if (iw < 0 || iw > DataRows(g)) {
            g.rowTextBuffer.clear();
            return HandOut(g.rowTextBuffer, reinterpret_cast<GridCellText*>(lp));
        }
        return HandOut(GetRowText(g, iw), reinterpret_cast<GridCellText*>(lp));
    case GM_SET_SEPARATOR: g.separator = static_cast<unsigned char>(wp); return 1;
    case GM_GET_ROW_COUNT: return DataRows(g);
    case GM_ADD_ROWS: return AddRows(g, wp);
    case GM_DELETE_ROWS: return DeleteRows(g, wp);

    case GM_SET_CELL_BITMAP: return ForBlock(g, [&](Cell& c) { c.bitmap = reinterpret_cast<HBITMAP>(wp); });
    case GM_GET_CELL_BITMAP: return InRange(g, iw, il) ? reinterpret_cast<LRESULT>(g.rows[il][iw].bitmap) : 0;
    case GM_CLEAR_CELL_BITMAP:
        if (!InRange(g, iw, il)) return 0;
        g.rows[il][iw].bitmap = nullptr;
        Invalidate(g);
        return 1;
    case GM_SET_CHECK: return ForBlock(g, [&](Cell& c) { c.check = wp ? 1 : 0; });
    case GM_SET_CHECK_ALT: return ForBlock(g, [&](Cell& c) { c.check = wp ? 2 : 0; });
    case GM_SET_CELL_TEXT_COLOR: return ForBlock(g, [&](Cell& c) { c.fore = static_cast<COLORREF>(wp); });
    case GM_SET_CELL_BACK_COLOR:
    case GM_SET_SPAN_BACK_COLOR: return ForBlock(g, [&](Cell& c) { c.back = static_cast<COLORREF>(wp); });
    case GM_SET_CELL_BOLD: return ForBlock(g, [&](Cell& c) { c.bold = wp ? 1 : 0; });
    case GM_SET_CELL_FONT_SIZE:
        return ForBlock(g, [&](Cell& c) { c.points = static_cast<unsigned char>(std::clamp(iw, 0, 72)); });
    case GM_SET_CELL_ALIGN: return ForBlock(g, [&](Cell& c) { c.align = static_cast<signed char>(std::clamp(iw, 0, 6)); });
    case GM_SET_CELL_VALIGN: return ForBlock(g, [&](Cell& c) { c.valign = static_cast<signed char>(std::clamp(iw, 0, 6)); });

    case GM_SET_FOCUS_CELL:
        // 0, 0 takes the highlight away; otherwise a data row is needed, and the title row is
        // refused.
        if (iw == 0 && il == 0) g.focusColumn = g.focusRow = 0;
        else if (InRange(g, iw, il) && il > 0) g.focusColumn = iw, g.focusRow = il;
        else return 0;
        Invalidate(g);
        return 1;
    case GM_GET_FOCUS_CELL: return MAKELONG(g.focusColumn, g.focusRow);
    case GM_SHOW_FOCUS:
        g.showFocus = wp != 0;
        Invalidate(g);
        return 1;
    case GM_FOCUS_UP:
    case GM_FOCUS_DOWN: {
        // With no highlight the first step lands on row 1. Unlike the keys, these messages send no
        // notification.
        int row = g.focusRow < 1 ? 1 : g.focusRow + (msg == GM_FOCUS_UP ? -1 : 1);
        g.focusRow = std::clamp(row, 1, DataRows(g));
        if (g.focusColumn < 1) g.focusColumn = 1;
        // Column 0 leaves the sideways scroll position as it is.
        EnsureVisible(g, 0, g.focusRow);
        Invalidate(g);
        return g.focusRow;
    }
    case GM_SCROLL_TO_ROW:
        if (il < 1 || il > DataRows(g)) return 0;
        // With 4 the highlight goes to the row and the view moves just as far as needed; otherwise
        // the row becomes the top one where the range allows.
        if (wp == 4) {
            g.focusRow = il;
            if (g.focusColumn < 1) g.focusColumn = 1;
            EnsureVisible(g, 0, il);
        } else {
            ScrollTo(g, il, g.scrollX);
        }
        Invalidate(g);
        return 1;
    case GM_REDRAW:
        // Marks the window without looking at the flag, so that the UpdateWindow below has
        // something to paint.
        g.paintPending = true;
        InvalidateRect(g.hwnd, nullptr, FALSE);
        if (!g.painting) UpdateWindow(g.hwnd);  // a paint notification's handler may ask too
        return 1;

    case GM_SET_COLUMN_WIDTH: {
        LRESULT r = ForColumn(g, wp, [&](Column& c) { c.width = std::clamp(il, 0, 10000); });
        // A new width changes the content's width and so the range of the horizontal bar.
        UpdateScrollBars(g);
        return r;
    }
    case GM_GET_COLUMN_WIDTH:
        // Gives zoomed pixels, while widths are set unzoomed: 70 set at zoom 150 reads back as
        // 105.
        return iw < 0 || static_cast<size_t>(iw) >= g.cols.size() ? 0 : ColumnPixels(g, iw);
    case GM_MEASURE_TEXT: {
        if (iw < 0 || static_cast<size_t>(iw) >= g.cols.size() || !lp) return 0;
        const Column& col = g.cols[iw];
        const std::string text = TextOf(reinterpret_cast<const GridCellText*>(lp));
        HDC dc = GetDC(g.hwnd);
        // Measures with the column's font at the present zoom; a cell's own size or bold is not
        // considered.
        HGDIOBJ old = SelectObject(dc, FontFor(g, col.fontId, col.points ? col.points : kDefaultPoints, false));
        RECT r{0, 0, 0, 0};
        DrawTextA(dc, text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(g.hwnd, dc);
        // The text, its padding on both sides and the grid line.
        return r.right - r.left + 2 * kTextPad + 1;
    }
    case GM_SET_COLUMN_FONT: return ForColumn(g, wp, [&](Column& c) { c.fontId = il; });
    case GM_SET_COLUMN_FONT_SIZE: return ForColumn(g, wp, [&](Column& c) { c.points = std::clamp(il, 0, 72); });
    case GM_SET_COLUMN_TEXT_COLOR: return ForColumn(g, wp, [&](Column& c) { c.fore = static_cast<COLORREF>(lp); });
    case GM_SET_COLUMN_ALIGN: return ForColumn(g, wp, [&](Column& c) { c.align = il; });
    case GM_SET_COLUMN_VALIGN: return ForColumn(g, wp, [&](Column& c) { c.valign = il; });
    case GM_SET_COLUMN_KIND: return ForColumn(g, wp, [&](Column& c) { c.kind = il; });
    // A non-zero wp sets the title row, 0 the row headers.
    case GM_SET_HEADER_FONT_SIZE:
        (wp ? g.titlePoints : g.headerPoints) = std::clamp(il, 1, 72);
        Invalidate(g);
        return 1;

    case GM_SET_ZOOM:
        g.zoom = std::clamp(iw, 25, 1000);
        // The cached heights include the old zoom and would not be asked for again.
        ClearFonts(g);
        UpdateScrollBars(g);
        Invalidate(g);
        return 1;
    case GM_SET_ROW_HEIGHT:
        g.rowHeight = std::clamp(iw, 1, 1000);
        UpdateScrollBars(g);
        Invalidate(g);
        return 1;
    case GM_SHOW_HSCROLL: SetScrollBarShown(g, SB_HORZ, wp != 0); return 1;
    case GM_SHOW_VSCROLL: SetScrollBarShown(g, SB_VERT, wp != 0); return 1;
    case GM_SET_CURSOR:
        if (wp != kCursorId) return 0;
        g.cursor = reinterpret_cast<HCURSOR>(lp);
        return 1;
    case GM_USE_CURSOR:
        // Another number switches the cursor off but keeps the handle for later.
        g.useCursor = wp == kCursorId;
        return 1;

    case GM_SET_BACK_COLOR: g.back = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1412: g.titleBack = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1418: g.titleText = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1420: g.headerBack = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1414: g.headerText = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1422: g.focusBack = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1416: g.focusText = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1424: g.lines = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    case GM_GRID_COLOR_1426: g.stripe = static_cast<COLORREF>(wp); Invalidate(g); return 1;
    // Sets the line colour as the case for 1424 does, but takes it from lp.
    case GM_GRID_COLOR_1456: g.lines = static_cast<COLORREF>(lp); Invalidate(g); return 1;

    case GM_CELL_STYLE_1076: case GM_CELL_STYLE_1084: case GM_CELL_STYLE_1086: case GM_CELL_STYLE_1102:
    case GM_CELL_STYLE_1153: case GM_CELL_STYLE_1398: case GM_COLUMN_STYLE_1281: case GM_COLUMN_STYLE_1293:
    case GM_COLUMN_STYLE_1295: case GM_COLUMN_STYLE_1452: case GM_COLUMN_STYLE_1464: case GM_GRID_STYLE_1224:
    case GM_GRID_STYLE_1226: case GM_GRID_STYLE_1251: case GM_GRID_STYLE_1311: case GM_GRID_STYLE_1330:
    case GM_GRID_STYLE_1396: case GM_GRID_STYLE_1447: case GM_GRID_STYLE_1470: case GM_GRID_STYLE_1517:
        return 1;
    }
    return -1;  // not a grid message
}

bool IsGridMessage(UINT msg) { return msg >= 1024 && msg <= 1517; }

LRESULT CALLBACK GridProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The pointer lies in the extra bytes the class reserves; it is null before WM_NCCREATE and
    // after WM_NCDESTROY.
    Grid* g = reinterpret_cast<Grid*>(GetWindowLongPtrA(hwnd, 0));
    switch (msg) {
    case WM_NCCREATE: {
        g = new Grid;
        g->hwnd = hwnd;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(g));
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        // The name can be a resource number in place of an address, which must not be read as
        // text.
        const char* text = cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : nullptr;
        ApplyCreateText(*g, text);
        // Taken from the window's style, so UpdateScrollBars knows from the start which bars are
        // there.
        g->vscrollOn = (cs->style & WS_VSCROLL) != 0;
        g->hscrollOn = (cs->style & WS_HSCROLL) != 0;
        HDC screen = GetDC(nullptr);
        g->dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        break;
    }
    case WM_CREATE:
        GetClientRect(hwnd, &g->clientRect);
        UpdateScrollBars(*g);
        return 0;
    case WM_NCDESTROY:
        if (g) {
            // Cleared first, so a later message finds no grid and goes to DefWindowProcA.
            SetWindowLongPtrA(hwnd, 0, 0);
            ClearFonts(*g);
            // Inside a notification the grid has to live on for the code that called Notify, which
            // then deletes it.
            if (g->notifyDepth > 0) g->dead = true;
            else delete g;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    if (!g || g->dead) return DefWindowProcA(hwnd, msg, wp, lp);

    if (IsGridMessage(msg)) {
        LRESULT r = GridMessage(g, msg, wp, lp);
        if (r != -1) return r;
    }
    switch (msg) {
    case WM_SIZE:
        GetClientRect(hwnd, &g->clientRect);
        UpdateScrollBars(*g);
        Invalidate(*g);
        return 0;
    // Nothing is erased, since painting covers the whole client area; erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(g); return 0;
    // In a dialog the arrow keys would otherwise move between the controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    // The dotted frame depends on the focus.
    case WM_KILLFOCUS: Invalidate(*g); return 0;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT && g->useCursor && g->cursor) {
            SetCursor(g->cursor);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN: LeftDown(g, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case WM_LBUTTONUP: LeftUp(g, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case WM_LBUTTONDBLCLK: {
        CellPos p = HitTest(*g, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), false);
        // On titles and check boxes a quick second click counts as another click.
        if (p.row == 0 || (p.row > 0 && g->cols[p.column].kind == 3)) {
            LeftDown(g, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        } else if (p.row > 0) {
            // The release that follows is then not taken for another click.
            g->press = Grid::Press::None;
            if (UserMoveFocus(g, p.column, p.row)) Notify(g, GN_DOUBLE_CLICK, p.column, p.row, 0);
        }
        return 0;
    }
    case WM_RBUTTONUP: {
        CellPos p = HitTest(*g, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), false);
        if (p.row == 0) Notify(g, GN_NOTIFY_1527, p.column, 0, 0);
        else if (p.row > 0) Notify(g, GN_NOTIFY_1525, p.column, p.row, 0);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the press is given up.
        if (reinterpret_cast<HWND>(lp) != hwnd) g->press = Grid::Press::None;
        return 0;
    case WM_MOUSEMOVE: MouseMove(g, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case WM_MOUSELEAVE:
        g->tracking = false;
        // Forgotten, so coming back to the same cell is reported again.
        g->hover = CellPos{};
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch away from the user is a delta of 120 and gives -3, three rows up.
        int lines = -GET_WHEEL_DELTA_WPARAM(wp) * 3 / WHEEL_DELTA;
        ScrollTo(*g, g->topRow + lines, g->scrollX);
        return 0;
    }
    case WM_KEYDOWN: KeyDown(g, wp); return 0;
    case WM_VSCROLL: {
        // The message itself carries 16 bits of the position; the track position read here has 32,
        // which a grid of more than 65535 rows needs.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS};
        GetScrollInfo(hwnd, SB_VERT, &si);
        int top = g->topRow, page = VisibleRows(*g);
        switch (LOWORD(wp)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 1; break;
        // Past the last allowed top row; ScrollTo brings it back into range.
        case SB_BOTTOM: top = DataRows(*g); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = si.nTrackPos; break;
        }
        ScrollTo(*g, top, g->scrollX);
        return 0;
    }
    case WM_HSCROLL: {
        SCROLLINFO si{sizeof si, SIF_TRACKPOS};
        GetScrollInfo(hwnd, SB_HORZ, &si);
        int x = g->scrollX, page = ViewWidth(*g), line = Zoomed(*g, 20);
        switch (LOWORD(wp)) {
        case SB_LINELEFT: x -= line; break;
        case SB_LINERIGHT: x += line; break;
        case SB_PAGELEFT: x -= page; break;
        case SB_PAGERIGHT: x += page; break;
        case SB_LEFT: x = 0; break;
        case SB_RIGHT: x = MaxScrollX(*g); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = si.nTrackPos; break;
        }
        ScrollTo(*g, g->topRow, x);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

ATOM __stdcall REGISTEREGPCLASS(const char* className) {
    if (!className || !*className) return 0;
    // The address of the image's own header is the handle of the module this code is in, so no
    // DllMain is needed to learn it.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(&__ImageBase);
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = GridProc;
    // Room for the pointer GridProc keeps at offset 0.
    wc.cbWndExtra = sizeof(Grid*);
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    ATOM atom = RegisterClassA(&wc);
    // Registering a name a second time fails; the atom of the existing class is returned then, so
    // repeated calls do no harm. 0 means that neither worked.
    if (!atom) {
        WNDCLASSEXA existing{sizeof existing};
        atom = static_cast<ATOM>(GetClassInfoExA(module, className, &existing));
    }
    return atom;
}

// Returns the id to pass with GM_SET_COLUMN_FONT; an empty name gives the default face. It needs
// no grid, as the list belongs to the process.
int __stdcall GRID_FONTID(const char* faceName) {
    if (!faceName || !*faceName) return 0;
    auto& faces = FontFaces();
    // A name is stored once, compared without regard to case, so asking again gives the same id.
    // The first new face gets 1.
    for (size_t i = 1; i < faces.size(); ++i)
        if (lstrcmpiA(faces[i].c_str(), faceName) == 0) return static_cast<int>(i);
    faces.emplace_back(faceName);
    return static_cast<int>(faces.size() - 1);
}
