/*
 * Scans a header grid afresh on each call, to read its rows' marks or find a message's row, so a
 * returned row number holds just until rows move; a null grid counts as empty.
 */
#include "receive/header_marks.h"
#include "text/text_util.h"
#include "toolkit/grid.h"

std::vector<HeaderRowMarks> ReadHeaderRowMarks(HWND grid) {
    std::vector<HeaderRowMarks> rows;
    if (!grid) return rows;
    const int count = GridRowCount(grid);
    rows.reserve(count);
    for (int r = 1; r <= count; ++r) rows.push_back(HeaderRowMarksFromText(r, GridGetRowText(grid, r)));
    return rows;
}

int FindHeaderRow(HWND grid, int account, int number) {
    if (!grid) return 0;
    const int count = GridRowCount(grid);
    for (int r = 1; r <= count; ++r)
        if (GridGetNumber(grid, 1, r) == account && GridGetNumber(grid, 2, r) == number) return r;
    return 0;
}
