#pragma once
// The settings window (F9): twelve options switched by a click in a grid, the graphics viewer,
// the custom window size and the default contact photo.
#include <windows.h>

struct SettingsWindowRequest {};

struct SettingsWindowOutcome {
    // 1 when the window was left through Message Rules: the caller opens the rules next.
    int OpenRulesAfterSettings = 0;
};

// Modal over the owner; every option change is live in Settings from the click on. Done and
// Message Rules write the settings file, Esc leaves it for the shut-down to write.
SettingsWindowOutcome ShowSettingsWindow(HWND owner, const SettingsWindowRequest& request = {});

namespace SettingsWindowId {
enum : int {
    ViewerLabel = 8902,
    Grid = 8905,        // 3 columns x 12 rows: question, gap, value
    ViewerPath = 8908,  // the graphics viewer's path, read-only; its focus opens Select Program
    Done = 8910,
    Rules = 8911,
    InfoColors = 8912,  // only when the local help start page exists
    CustomSize = 8913,  // "?": shown only while the window-size letter is "Z"
    ViewerButton = 8914,
    DefaultPhoto = 8915,  // hidden while the sender's photo is not shown
};
constexpr int QuestionColumn = 1, ValueColumn = 3;
}  // namespace SettingsWindowId
