#pragma once
// The sending progress window: three lines (4001-4003) and the bar picture (4006), modeless over
// the compose window or the mailbox window while a message goes out. It has no Stop button and
// Esc does nothing; send/send_progress.h fills it. It is built like the receiving progress
// windows (receive/progress_windows.h): the same size, lines, bar and colours.
#include <windows.h>
#include <string>

constexpr int SendingFirstLine = 4001;  // lines 4001 to 4003
constexpr int SendingBarPicture = 4006;

// Opens the window over the parent into `window` (line 4001 "Sending...", the bar picture
// hidden); `window` goes back to 0 when the window is destroyed, so the opener's handle never
// outlives it. `window` itself must live as long as the window.
void ShowSendingProgress(HWND parent, HWND& window);
// Shows the bar picture of the window and puts into it the bar for a percentage (capped at 100;
// below 10 the picture stays as it is).
void SetSendingProgressBar(HWND window, int percentage);
