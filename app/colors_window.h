#pragma once
// The colours and fonts window: the editor font, the nine scheme colours, 26 presets and one
// stored scheme (om-color.txt).
#include <windows.h>

struct ColorSettingsRequest {};

// Modal over the owner; every change is live at once (ApplyColorScheme).
void ShowColorSettings(HWND owner, const ColorSettingsRequest& request = {});

// Puts the nine scheme colours of Settings into colour slots 23 to 31, the main window's grids,
// StripeColor and the open colours window's fields, and repaints.
void ApplyColorScheme();
