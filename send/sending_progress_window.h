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
// Keeps the window open after a send of a batch, in `parked` (a window parked there before
// closes): the next send takes it back with TakeParkedSendingProgress instead of opening its own,
// so that it does not close and open again between two messages. When no send takes it before the
// thread handles its messages (the batch has ended), it closes then. `parked` goes back to 0 when
// the window is destroyed, and must live as long as the window.
void ParkSendingProgress(HWND window, HWND& parked);
// The window parked in `parked`, now over `window` as ShowSendingProgress would have put it, its
// lines as a new window's; false when none is parked or it is over another parent (it then
// closes). `parked` is 0 afterwards.
bool TakeParkedSendingProgress(HWND parent, HWND& window, HWND& parked);
// Shows the bar picture of the window and puts into it the bar for a percentage (capped at 100;
// below 10 the picture stays as it is).
void SetSendingProgressBar(HWND window, int percentage);
