#pragma once
// The cells of a header grid row that the mark commands (D/L, Del, BL) read, and the look-up of a
// message's row. The marks live only in the grid cells.
#include <windows.h>
#include <string>
#include <vector>
#include "receive/transfer_plan.h"  // HeaderRowMarks

// Every row of a grid, in row order.
std::vector<HeaderRowMarks> ReadHeaderRowMarks(HWND grid);
// The row (from 1) of the grid holding the message, 0 when none does.
int FindHeaderRow(HWND grid, int account, int number);
