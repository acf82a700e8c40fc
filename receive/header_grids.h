#pragma once
// The two header grids of the main window: the main grid (MainId::MainGrid) for unknown and
// black-listed senders, the known-senders grid (MainId::KnownGrid) below it. 19 data columns
// each; the columns' numbers and mark texts are shared with the commands that act on the marks:
//   column 3 "BL" or "WL" (main grid only), column 4 "Del", column 10 "D/L",
//   column 7 the picture code (priority "1" to "5", a flag letter "A" to "F", "Z" no flag) with
//   its picture in column 6, column 8 the sort key, column 19 the sender mark ("®", "!", "#", " ").
//
// One header, three files by concern: header_grids.cpp builds and fills the grids,
// header_grid_clicks.cpp answers the clicks and keeps the marks, header_grid_views.cpp switches
// the view modes.
#include <windows.h>
#include <array>
#include <string>
#include "egrid32pro.h"
#include "toolkit/mark_all_chooser.h"

constexpr int HeaderGridColumns = 19;

// A cell of a grid: column and row (0, 0 none).
struct GridCellPosition {
    int column = 0;
    int row = 0;
};

// Where the grids stood in the split view (client coordinates of their dialog); the view modes
// put them back there.
struct HeaderGridPlace {
    int x = 0, y = 0, width = 0, height = 0;
};
struct HeaderGridLayoutInfo {
    HeaderGridPlace main;   // MainId::MainGrid
    HeaderGridPlace known;  // MainId::KnownGrid
    bool saved = false;
};

// What the rest of the program sees of the two grids while the main window is open.
struct HeaderListsState {
    HWND MainHeaderGrid = nullptr;
    HWND KnownHeaderGrid = nullptr;
    // 0 both grids, 1 unknown senders only, 2 known senders only, 3 all messages in the main grid.
    int HeaderViewMode = 0;
    // Filled rows of each grid (0 when empty) and the row last chosen in each (0 none; at most
    // one of the two is non-zero).
    int MainGridRows = 0, KnownGridRows = 0;
    int MainGridCurrentRow = 0, KnownGridCurrentRow = 0;
    // Set while a grid's handler waits for a box or chooser it opened: requests on it are refused.
    int MainGridBusy = 0, KnownGridBusy = 0;
    // The cell of the last mouse-button press in each grid.
    GridCellPosition MainGridDragStart, KnownGridDragStart;
    // The last answer of the mark-all chooser over the grids; Cancel keeps its MarkAllChoice.
    MarkAllAnswer HeaderMarkAll;
    // The module whose bitmap resources the grids show; the program's own when null.
    HMODULE HeaderPictureModule = nullptr;
    HeaderGridLayoutInfo Layout;
};
extern HeaderListsState HeaderLists;

// The flag chooser of the column-6 click (the viewers' chooser, above receive: start-up installs
// it): returns 0 when cancelled, 1 for no flag, 2 to 7 for red, green, blue, yellow, pink and
// black. Without one a click on column 6 changes nothing.
void SetHeaderFlagChooser(int (*chooser)(HWND owner));

// Widths of columns 0 to 19 for a main window of the given width and menu column width.
std::array<int, HeaderGridColumns + 1> HeaderColumnWidths(int windowWidth, int menuColumnWidth, bool knownGrid);
// Titles of columns 1 to 19 (entry 0 unused); "" for a column without a title.
std::array<std::string, HeaderGridColumns + 1> HeaderColumnTitles(bool knownGrid, int viewMode);
// Row height from the main window's button area: a fifteenth of it on screens at least 1024
// pixels wide, a tenth on smaller ones.
int HeaderRowHeight(int buttonAreaHeight, int screenWidth);
// Point size of the cells: 9 on screens above 119 dots per inch, else 10.
int HeaderCellFontSize(int dotsPerInchY);
// Widens the date column of a header grid so that any date text shows whole in the grid's font
// at this zoom (fonts do not grow in step with the zoom); the subject column gives up the room.
// Call it after every change of the grid's zoom.
void FitHeaderDateColumn(HWND grid, bool knownGrid, int zoom);
// The bitmap resource for a picture code of column 7 ("" when the code has no picture).
std::string HeaderPictureName(const std::string& code);

// Set up the grids, empty, with their columns, titles and colours. Return 0.
int BuildMainHeaderGrid(HWND dialog, int controlId);
int BuildKnownHeaderGrid(HWND dialog, int controlId);

// The main window hands every notification of the grids to these. 1 when a request was refused
// (busy grid), fell on an empty row, asked to open a message on a mark column, or after a row
// change onto a message row; else 0.
int MainHeaderGridClick(GridNotifyRecord* record);
int KnownHeaderGridClick(GridNotifyRecord* record);

// Shows ServerHeaderTable in the grids for the current view mode: unknown and black-listed senders
// in the main grid, known senders ("®", "!") in the known grid, all in the main grid in mode 3.
// Blanks the list mark (field 3) of the shown rows in the table itself, except for black-listed
// senders ("#"), whose rows come up marked "BL" and "Del".
void FillHeaderGrids();
void FillMainHeaderGrid();
void FillKnownHeaderGrid();
// The view buttons MainId::SplitView to MainId::AllView: 1 when the grids already were in that mode, else 0
// (ShowSplitView always runs).
int ShowSplitView();
int ShowUnknownOnlyView();
int ShowKnownOnlyView();
int ShowAllMessagesView();
// Steps of the view functions: keeps the grids' places while in the split view; undoes the
// merge of all messages (mode 3) by moving every row back to the grid its sender mark names.
void SaveHeaderGridPositions();
void DistributeHeaderRows();

// ---- Steps the three grid files share ---------------------------------------------------------

// A title cell of row 0: bold, 8 points, aligned as given (0 left, 6 centred), centred vertically.
void PutHeaderTitle(HWND grid, int column, const std::string& title, int align);
// The text of a cell as the grid holds it.
std::string HeaderCell(HWND grid, int column, int row);
// The last five characters of "00000" and the text: the width of the sort keys' numbers.
std::string FiveDigitKey(const std::string& text);
// A sender mark (column 19, trimmed) of a known sender: the registered sign or "!".
bool IsKnownSenderMark(const std::string& mark);
// The row's picture by its column 7. With priorityOnly (the fills) only the priority pictures
// are placed and other cells are left as they are; otherwise a code without a picture removes it.
void ApplyHeaderRowPicture(HWND grid, int row, const std::string& code, bool priorityOnly);
void ApplyAllHeaderRowPictures(HWND grid);
// Odd rows' cell looks and every row's background: odd rows the window colour, even the stripe.
void ColourHeaderRows(HWND grid, bool known);
// Empties a grid down to its one empty row without a picture.
void EmptyHeaderGrid(HWND grid);
