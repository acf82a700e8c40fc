#pragma once
// The commands that start a check, above the check (receive/account_check.h) and the deletion
// (receive/server_delete.h) that they join: the Check button, a click in the accounts list, and
// the questions about the marks left in the header grids before a check or before quitting.
#include <windows.h>
#include <string>
#include "egrid32pro.h"

// The Check button: makes the first account active when none is, settles the pending marks,
// then checks every active account.
void RunCheckCommand();
// Before a check or before quitting: acts on, or asks about, the marks left in the header grids.
// 1 to go on, 0 to stay.
int TestPendingMarks(int quitting);

// Every notification of the accounts list (receive/accounts_grid.h): 1 after a check-box change
// or a click, else 0. A click on an account's number or title checks that account; a click on
// the "#" title counts the waiting messages of every account that is not hidden.
int AccountsGridClick(GridNotifyRecord* record);

// ---- The pending-marks questions ------------------------------------------------------------

struct PendingMarkCounts {
    int BlackList = 0;  // main grid rows marked "BL" whose sender carries no mark
    int Download = 0;   // rows of both grids marked "D/L"
    int Delete = 0;     // rows of both grids marked "Del"
};
// Counts the marks in the header grids; only rows with an account and a message number count.
PendingMarkCounts CountBlackListMarks(HWND mainGrid);
void CountTransferMarks(HWND mainGrid, HWND knownGrid, PendingMarkCounts& counts);

std::string BlackListMarksQuestion(int count);
std::string DownloadMarksQuestion(int count);
std::string DeleteMarksQuestion(int count);
std::string UnsentMessagesReminder(int count);
