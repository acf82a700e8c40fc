#include "receive/header_marks.h"
#include "base/text_util.h"
#include "toolkit/grid.h"

namespace {

// A whole positive number, or 0: the account and message columns hold nothing else.
int PositiveNumber(const std::string& cell) {
    const std::string t = ansi::Trim(cell);
    if (t.empty() || t.size() > 9) return 0;
    int value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

long long OctetCountOf(const std::string& cell) {
    const std::string t = ansi::Trim(cell);
    if (t.empty() || t.size() > 15) return -1;
    long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

HeaderRowMarks HeaderRowMarksFromText(int row, const std::string& rowText) {
    std::vector<std::string> cells(1);
    for (char c : rowText) {
        if (c == '\xFF') cells.emplace_back();
        else cells.back() += c;
    }
    cells.resize(20);
    HeaderRowMarks m;
    m.Row = row;
    m.Account = PositiveNumber(cells[0]);
    m.Number = PositiveNumber(cells[1]);
    m.ListMark = ansi::Trim(cells[2]);
    m.DeleteMark = ansi::Trim(cells[3]);
    m.Picture = ansi::Trim(cells[6]);
    m.Sender = cells[8];
    m.Download = ansi::Trim(cells[9]);
    m.Date = cells[12];
    m.Address = cells[14];
    m.Octets = OctetCountOf(cells[16]);
    m.SenderMark = cells[18];
    if (!m.IsMessage()) m.Account = m.Number = 0;
    return m;
}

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
