#pragma once
// The cells of a header grid row that the mark commands (D/L, Del, BL) read, and the look-up of a
// message's row. The marks live only in the grid cells.
#include <windows.h>
#include <string>
#include <vector>

struct HeaderRowMarks {
    int Row = 0;             // grid row, from 1
    int Account = 0;         // column 1, 0 when not a number above 0
    int Number = 0;          // column 2
    std::string ListMark;    // column 3: "BL", "WL" or empty
    std::string DeleteMark;  // column 4: "Del" or empty
    std::string Picture;     // column 7: priority "1".."5", flag "A".."F" or "Z"
    std::string Sender;      // column 9
    std::string Download;    // column 10: "D/L", "OK" or empty
    std::string Date;        // column 13
    std::string Address;     // column 15
    long long Octets = 0;    // column 17, -1 when it holds no number
    std::string SenderMark;  // column 19: "!", "\xAE", "#" or " "
    // A row that names a message on a server.
    bool IsMessage() const { return Account > 0 && Number > 0; }
};

// The marks of one row from its row text (cells separated by the character 255).
HeaderRowMarks HeaderRowMarksFromText(int row, const std::string& rowText);
// Every row of a grid, in row order.
std::vector<HeaderRowMarks> ReadHeaderRowMarks(HWND grid);
// The row (from 1) of the grid holding the message, 0 when none does.
int FindHeaderRow(HWND grid, int account, int number);
// The octet count of a cell: its digits after leading blanks; -1 when it holds none.
long long OctetCountOf(const std::string& cell);
