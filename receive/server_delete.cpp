#include "receive/server_delete.h"

int BlacklistConfirmed = 0;
int DeleteConfirmed = 0;
int CheckAgainAnswer = 0;

// Deleting on the server is being built: nothing happens yet.
void DeleteCommand() {}
void BlacklistCommand() {}
void WhiteListSelectedSender() {}
void DeleteMarkedOnServer() {}
void BlacklistMarkedSenders() {}
INT_PTR DeleteButtonClick(WPARAM) { return 1; }
INT_PTR BlacklistButtonClick(WPARAM) { return 1; }
INT_PTR WhitelistButtonClick(WPARAM) { return 1; }
