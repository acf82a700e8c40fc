#pragma once
// Deleting marked messages on the server, and black- and white-listing their senders.
#include <windows.h>

extern int BlacklistConfirmed;  // 1: the caller has already asked; no question of our own
extern int DeleteConfirmed;     // 1: delete without asking
extern int CheckAgainAnswer;    // -1: no closing question whether to check again

void DeleteCommand();
void BlacklistCommand();
void WhiteListSelectedSender();
void DeleteMarkedOnServer();
void BlacklistMarkedSenders();
// Click handlers of buttons 2014, 2016 and 2015: act on a click notification only; return 1.
INT_PTR DeleteButtonClick(WPARAM wParam);
INT_PTR BlacklistButtonClick(WPARAM wParam);
INT_PTR WhitelistButtonClick(WPARAM wParam);
