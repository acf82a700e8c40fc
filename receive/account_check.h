#pragma once

// 0 until the first header fetch of the run; before it no message can carry a mark.
extern int HeadersFetched;

// Before a check or before quitting: acts on, or asks about, the marks left in the header grids.
// 1 to go on, 0 to stay.
int TestPendingMarks(int quitting);

// Checks every active account in record order and fills the header grids.
void CheckAllAccounts();
