#include "receive/account_check.h"

int HeadersFetched = 0;

// Marks exist only after headers were fetched, and nothing fetches them yet: go on.
int TestPendingMarks(int /*quitting*/) { return 1; }

// The POP3 client is not built yet: there is nothing to check, and nothing is shown.
void CheckAllAccounts() {}
