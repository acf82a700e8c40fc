#include "app/settings_window.h"

SettingsWindowOutcome ShowSettingsWindow(HWND, const SettingsWindowRequest&) { return {}; }
