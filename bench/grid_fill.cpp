// Times a grid of 10,000 rows of 19 columns: filling by row texts and by cells, reading back,
// sorting and repainting. Prints milliseconds per step.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/grid.h"

namespace {

// Creates a visible parent window with one grid in it and runs a fixed series of steps, each timed
// by a callable handed to Time. The steps share that grid and depend on their order: a fill leaves
// the texts that the reads fetch, and each sort starts from the row order the last one left. Texts
// for the row fill are made beforehand, so only the grid's work is timed there.
constexpr int kRows = 10000;
constexpr int kColumns = 19;

double Now() {
    // The static initialiser asks for the frequency once, on the first call; later calls only read
    // the counter.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class F> void Time(const char* what, F step) {
    double start = Now();
    step();
    std::printf("%-44s %9.1f ms\n", what, Now() - start);
}

// A header-table-like row: account, number, marks, then texts of varied length.
std::string RowText(int row) {
    std::string s;
    for (int c = 1; c <= kColumns; ++c) {
        // 7919 shares no factor with 10,000, so rows 1 to 10,000 get each number from 0 to 9,999
        // once, well shuffled: row 1 gets 7919, row 2 gets 5838.
        if (c == 2) s += std::to_string((row * 7919) % kRows);
        else s += "cell " + std::to_string(c) + " of row " + std::to_string(row);
        // Byte 255, the same value given to GM_SET_SEPARATOR in main. None follows the last
        // column, so 19 fields have 18 separators.
        if (c < kColumns) s += '\xFF';
    }
    return s;
}

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

}  // namespace

int main() {
    REGISTEREGPCLASS("EGRID32");
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GridBenchParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "GridBenchParent", "grid bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000,
                                  700, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    std::string size = std::to_string(kColumns) + ", 1";
    HWND grid = CreateWindowExA(WS_EX_CLIENTEDGE, "EGRID32", size.c_str(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                0, 0, 980, 650, parent, reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (!grid) {
        std::printf("no grid window\n");
        return 1;
    }
    SendMessageA(grid, GM_SET_SEPARATOR, 255, 0);
    SendMessageA(grid, GM_GRID_COLOR_1426, RGB(234, 234, 239), 0);

    std::vector<std::string> rows(kRows);
    // Grid rows count from 1 and the vector from 0, so rows[r] holds the text of grid row r + 1.
    for (int r = 0; r < kRows; ++r) rows[r] = RowText(r + 1);

    Time("fill 10,000 x 19 by row texts", [&] {
        GridResetRows(grid, kRows);
        for (int r = 1; r <= kRows; ++r) GridSetRowText(grid, r, rows[r - 1]);
    });
    Time("stripe 10,000 rows (span colours)", [&] { GridStripeRows(grid, kColumns, RGB(250, 250, 255), RGB(234, 234, 239)); });
    Time("fill 10,000 x 19 cell by cell", [&] {
        GridResetRows(grid, kRows);
        // Building each string is part of this time, unlike in the row text fill.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) GridSetText(grid, c, r, "cell " + std::to_string(c) + " of row " + std::to_string(r));
    });
    size_t bytes = 0;
    Time("read 10,000 x 19 cell by cell", [&] {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) bytes += GridGetText(grid, c, r).size();
    });
    Time("read 10,000 row texts", [&] {
        for (int r = 1; r <= kRows; ++r) bytes += GridGetRowText(grid, r).size();
    });
    // The cell by cell fill put words into column 2. This untimed refill brings its numbers back
    // before the numeric sort.
    for (int r = 1; r <= kRows; ++r) GridSetRowText(grid, r, rows[r - 1]);
    auto sort = [&](int column, int mode) {
        // Sets the range, rows 1 to kRows, before each sort; this message is timed along with the
        // sort.
        SendMessageA(grid, GM_SET_SORT_ROWS, 1, kRows);
        SendMessageA(grid, GM_SORT, column, mode);
    };
    Time("sort 10,000 rows, numbers (mode 33)", [&] { sort(2, 33); });
    Time("sort 10,000 rows, text (mode 28)", [&] { sort(3, 28); });
    Time("sort 10,000 rows, text again, sorted input", [&] { sort(3, 25); });
    Time("repaint at the top (GM_REDRAW)", [&] { SendMessageA(grid, GM_REDRAW, 0, 0); });
    Time("scroll to row 5,000 and repaint", [&] {
        SendMessageA(grid, GM_SCROLL_TO_ROW, 1, 5000);
        SendMessageA(grid, GM_REDRAW, 0, 0);
    });
    Time("100 repaints", [&] {
        for (int i = 0; i < 100; ++i) SendMessageA(grid, GM_REDRAW, 0, 0);
    });
    std::printf("(%zu bytes read)\n", bytes);
    DestroyWindow(parent);
    return 0;
}
