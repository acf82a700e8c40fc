#pragma once
// Cell access to "EGRID32" grids and the few steps every grid filler repeats (grids are
// created with AddGrid of toolkit/dialog.h).
#include <windows.h>
#include <string>
#include <vector>

#include "egrid32pro.h"

// The text of one cell; empty for an empty cell or one outside the grid.
std::string GridGetText(HWND grid, int column, int row);
// The number a cell's text begins with (0 when none), rounded to the nearest integer,
// halves to the even neighbour.
int GridGetNumber(HWND grid, int column, int row);
void GridSetText(HWND grid, int column, int row, const std::string& text);

// The number the text begins with, rounded as GridGetNumber rounds.
int LeadingRoundedNumber(const std::string& text);

// A whole row as one text, each cell followed by the separator (character 255).
std::string GridGetRowText(HWND grid, int row);
// Sets a row's cells from a text whose cells are separated by the character 255; cells the
// text does not reach are emptied.
void GridSetRowText(HWND grid, int row, const std::string& text);
int GridRowCount(HWND grid);
// Empties the grid down to fresh empty rows, as many as given (at least one).
void GridResetRows(HWND grid, int rows);
// Every row's cells 1..lastColumn get the background colour, the even rows the stripe colour.
void GridStripeRows(HWND grid, int lastColumn, COLORREF background, COLORREF stripe);

// In a grid's paint notification (GN_PAINT_DONE): the part of the grid window below and beside
// its cells is filled with the colour.
void GridFillAroundCells(const GridNotifyRecord* record, COLORREF color);

// A column as a window sets it up: its width in pixels (0 hides it) and its title, written into
// row 0 when not empty.
struct GridColumn {
    int width = 0;
    std::string title;
};
// Columns 0 (the row-header column), 1, 2 ... in the order given.
void GridSetColumns(HWND grid, const std::vector<GridColumn>& columns);
// The cell font of columns first to last: a face, its size in points and, unless CLR_INVALID,
// the text colour.
void GridSetColumnFont(HWND grid, int first, int last, const char* face, int points, COLORREF text = CLR_INVALID);
