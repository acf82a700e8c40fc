#pragma once
#include <windows.h>
#include <string>

// Shows the page named by CurrentFilePath in the browser view over the owner, modally; clears Delete,
// Reply, BrowserUp and BrowserDown as it opens and leaves them for the owner as it closes.
void ShowBrowserView(HWND owner);

// Until it is built it does what this says (tests set it); null does nothing.
extern void (*BrowserViewStandIn)(HWND owner);
