#pragma once
// Downloading the marked messages into the inbox, a rule's folder or an inbox sub-folder.
#include <windows.h>

// 1 when the marked list was worked through to the end, 0 when it stopped early or nothing was
// marked.
int DownloadMarkedMessages();
// Click handler of the D/L button 2017 and its key: acts on a click notification only.
INT_PTR DownloadButtonClick(WPARAM wParam);
