#pragma once
// The sending progress window: three lines (4001-4003) and the bar picture (4006), modeless over
// the compose window or the mailbox window while a message goes out. It has no Stop button and
// Esc does nothing; send/send_progress.h fills it. It is built like the receiving progress
// windows (receive/progress_windows.h): the same size, lines, bar and colours.
#include <windows.h>
#include <string>

constexpr int SendingFirstLine = 4001;  // lines 4001 to 4003
constexpr int SendingBarPicture = 4006;

// The open window, else 0.
extern HWND SendingProgressWindow;
// Opens the window over the parent: line 4001 "Sending...", the bar picture hidden.
void ShowSendingProgress(HWND parent);
// Shows the bar picture and puts into it the bar for a percentage (capped at 100; below 10 the
// picture stays as it is).
void SetSendingProgressBar(int percentage);
