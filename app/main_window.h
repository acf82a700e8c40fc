#pragma once
// The main window: the program's first and central window. Its modal loop is the program's main
// loop; most other windows are opened with it as owner and centred over it.
#include <windows.h>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Its measures and control ids are in base/main_window_state.h.
#include "base/main_window_state.h"
// Set once an exit command has passed the pending-marks question: closing asks no more.
extern int ExitConfirmed;
// ClockStop ends ClockThread; ClockRefresh makes the clock redraw at its next tick.
extern std::atomic<int> ClockStop;
extern std::atomic<int> ClockRefresh;

// The notification-area icon's callback message and its menu commands.
constexpr UINT TrayIconMessage = WM_USER + 400;  // 1424
constexpr WORD CmdTrayShow = 1426;
constexpr WORD CmdTrayExit = 1432;

// Makes sure an account exists (asking for one on a first run), builds the window and runs it;
// returns when it is gone, or at once when the user entered no account. Calls
// releaseStartMarker just before the loop (or when it gives up).
void OpenMainWindow(HWND parent, std::function<void()> releaseStartMarker);
// Moves the menu column and the header lists to the sides that ListAtLeft asks for. Call it only
// when the side has to change: each call swaps. With redraw 0 the controls are shown afterwards,
// otherwise the window is repainted.
void LayoutMainWindow(int redraw);
// Gives the accounts list the height for AccountCount accounts and the background picture below
// it what is left, after the accounts have changed. The list keeps its side of the window.
void FitAccountsList();
// Keeps the clock (control 2001) and the calendar button's day up to date, once a second, until
// ClockStop is set. The parameter is the main window.
DWORD WINAPI ClockThread(void* mainWindow);
// Starts the calendar program from its own folder, not waited for.
void ShowCalendar();
