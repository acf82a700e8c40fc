#include "app/colors_window.h"

void ShowColorSettings(HWND, const ColorSettingsRequest&) {}
void ApplyColorScheme() {}
