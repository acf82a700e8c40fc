#pragma once
// The accounts list in the main window's upper corner (control 2005): per account a check box
// for its Active flag, the number of messages waiting at the last count, and its title.
#include <windows.h>
#include <string>
#include "egrid32pro.h"

extern HWND AccountsGrid;
// The account of the last click on a row (0 none).
extern int ChosenAccount;
// Set while a click on a row is being dealt with; a click meanwhile does nothing.
extern int AccountsGridBusy;

// The title column's width: narrower by the scroll bar when the accounts do not fit in the upper
// third of the menu column, where the list then shows its vertical scroll bar.
bool AccountsGridNeedsScrollBar(int third, int accountCount);
int AccountsTitleColumnWidth(int menuColumnWidth, int third, int accountCount, int scrollBarWidth);
// Removes what earlier versions put into a title (at most 30 characters): the mark "nocheck" in
// any case, and a leading record number ended by "-". True when the title changed (it is then
// trimmed).
bool TidyAccountTitle(std::string& title, int recordNumber);

// Sets the grid up and fills one row per record of the account file, writing tidied titles back.
// Returns 0.
int BuildAccountsGrid(HWND dialog, int controlId);
// Every notification of the grid: 1 after a check-box change or a click, else 0. A click on an
// account's number or title checks that account; a click on the "#" title counts the waiting
// messages of every account that is not hidden.
int AccountsGridClick(GridNotifyRecord* record);
