#pragma once
// Check: the headers of the messages waiting on the servers, fetched with LIST and TOP into
// ServerHeaderTable (receive/server_headers.h), one row per message built by
// receive/header_rows.h. The header grids show the rows; the user's marks in the grids drive
// reading, downloading and deleting. The commands that start a check, and the questions about
// marks left from the last one, are in receive/check_commands.h.
#include "receive/header_rows.h"
#include "receive/server_headers.h"

// Checks every active account in record order and fills the header grids.
void CheckAllAccounts();
bool CheckAccount(int account);
bool Pop3FetchHeaders(int account, int& count);
// The waiting messages of every account that is not hidden, counted with STAT only into the
// accounts list; no header is fetched (a click on the list's "#" title).
void CountAllAccounts();

// The senders a fetch compares with: every "om-abook*.dat" of the program folder and the three
// list files of AppPaths; a missing file is an empty list.
void LoadKnownSenderLists(KnownSenderLists& lists);
