#pragma once
// The settings window (F9): twelve options switched by a click in a grid, the graphics viewer,
// the custom window size and the default contact photo.
#include <windows.h>

struct SettingsWindowRequest {};

struct SettingsWindowOutcome {
    // 1 when the window was left through Message Rules: the caller opens the rules next.
    int OpenRulesAfterSettings = 0;
};

// Modal over the owner; every option change is live in Settings from the click on.
SettingsWindowOutcome ShowSettingsWindow(HWND owner, const SettingsWindowRequest& request = {});
