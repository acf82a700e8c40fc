#pragma once
#include <windows.h>

// What the compose window opens with: 1 a new, empty message; 0 the letter package named by
// CommandLine. The caller sets it just before OpenComposeWindow; it keeps its value afterwards.
extern int ComposeMode;
// 1 while the compose window is opened for new stationery (F6); the caller clears it afterwards.
extern int StationeryMode;

// Builds and runs the compose window modally; returns when it has closed.
void OpenComposeWindow(HWND owner);
