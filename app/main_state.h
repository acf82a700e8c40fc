#pragma once
// The main window's own state, one struct made by OpenMainWindow and found from the window with
// WindowState<MainWindowState>: the window, its commands and its tray icon read it.
#include <windows.h>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include "app/main_layout.h"

// The clock thread's flags. The thread is not waited for, so it holds its own share of them.
struct MainClock {
    HWND window = nullptr;
    std::atomic<int> stop{0};     // ends the thread
    std::atomic<int> refresh{0};  // the clock redraws at its next tick
};

struct MainWindowState {
    // Worked out before the window exists.
    std::string caption;
    int x = 0, y = 0, width = 0, height = 0;
    MainWindowFit fit;
    RECT placement{};  // the normal position for a window as large as the screen
    // Start-up's release of its start marker, called just before the loop runs.
    std::function<void()> windowReady;

    int exitConfirmed = 0;  // an exit command has passed the pending-marks question
    bool trayIconShown = false;
    HBRUSH background = nullptr;  // of backgroundColor, MainBorderColor when last painted
    COLORREF backgroundColor = 0;
    HFONT clockFont = nullptr;
    std::shared_ptr<MainClock> clock;
};
