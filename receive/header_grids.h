#pragma once
// The two header grids of the main window: the main grid (2009) for unknown and black-listed
// senders, the known-senders grid (2008) below it. 19 data columns each; the columns' numbers and
// mark texts are shared with the commands that act on the marks.
#include <windows.h>
#include <array>
#include <string>
#include "egrid32pro.h"

constexpr int HeaderGridColumns = 19;

extern HWND MainHeaderGrid;
extern HWND KnownHeaderGrid;
// 0 both grids, 1 unknown senders only, 2 known senders only, 3 all messages in the main grid.
extern int HeaderViewMode;
// Filled rows of each grid (0 when empty) and the row last chosen in each (0 none; at most one
// of the two is non-zero).
extern int MainGridRows, KnownGridRows;
extern int MainGridCurrentRow, KnownGridCurrentRow;

// Widths of columns 0 to 19 for a main window of the given width and menu column width.
std::array<int, HeaderGridColumns + 1> HeaderColumnWidths(int windowWidth, int menuColumnWidth, bool knownGrid);
// Titles of columns 1 to 19 (entry 0 unused); "" for a column without a title.
std::array<std::string, HeaderGridColumns + 1> HeaderColumnTitles(bool knownGrid, int viewMode);
// Row height from the main window's button area: a fifteenth of it on screens at least 1024
// pixels wide, a tenth on smaller ones.
int HeaderRowHeight(int buttonAreaHeight, int screenWidth);
// Point size of the cells: 9 on screens above 119 dots per inch, else 10.
int HeaderCellFontSize(int dotsPerInchY);

// Set up the grids, empty, with their columns, titles and colours. Return 0.
int BuildMainHeaderGrid(HWND dialog, int controlId);
int BuildKnownHeaderGrid(HWND dialog, int controlId);

// The main window hands every notification of the grids to these; 1 when the request was dealt
// with here (an empty row, a busy grid), else 0.
int MainHeaderGridClick(GridNotifyRecord* record);
int KnownHeaderGridClick(GridNotifyRecord* record);

// GN_PAINT_DONE of the main window's grids: the areas right of and below the cells get the
// colour.
void FillAroundCells(const GridNotifyRecord* record, COLORREF color);

// Shows ServerHeaderTable in the two grids (their rows, marks and pictures), after every check,
// deletion and count.
void FillHeaderGrids();
void FillMainHeaderGrid();
void FillKnownHeaderGrid();
// The view buttons 2020 to 2023: 1 when the grids already were in that mode, else 0.
int ShowSplitView();
int ShowUnknownOnlyView();
int ShowKnownOnlyView();
int ShowAllMessagesView();
