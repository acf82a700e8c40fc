#pragma once
// Storing the compose window's message in the outbox.
#include <windows.h>

// Writes the editor's text of the compose window `dlg` and OutgoingMessage as a new outbox
// message file named from the local date and time to the second ("yyyymmddhhmmss.htm"; a second
// already taken moves on to the next free one). True when the file was written.
bool StoreInOutbox(HWND dlg);
