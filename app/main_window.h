#pragma once
// The main window: the program's first and central window. Its modal loop is the program's main
// loop; most other windows are opened with it as owner and centred over it.
#include <windows.h>
#include <functional>

// Its measures and control ids are in base/main_window_state.h, its state in app/main_state.h,
// its commands in app/main_commands.h.
#include "base/main_window_state.h"
// The notification-area icon's message and menu commands.
#include "app/main_tray.h"

// Makes sure an account exists (asking for one on a first run), builds the window and runs it;
// returns when it is gone, or at once when the user entered no account. Calls
// releaseStartMarker just before the loop (or when it gives up).
void OpenMainWindow(HWND parent, std::function<void()> releaseStartMarker);
// LayoutMainWindow, which puts its columns on the sides ListAtLeft asks for, is in
// app/main_layout.h.
