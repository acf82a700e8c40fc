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

namespace ColorsId {
enum : int {
    EditorFrame = 7101, MainFrame = 7102, OtherFrame = 7103, FieldsFrame = 7104, PresetsFrame = 7105,
    EditorLabel = 7106, FontLabel = 7107,
    EditorTextLabel = 7108, EditorBackLabel = 7109, MainTextLabel = 7110, MainBackLabel = 7111,
    MainBorderLabel = 7112, OtherTextLabel = 7113, OtherBackLabel = 7114, FieldsTextLabel = 7115,
    FieldsBackLabel = 7116,
    FontText = 7119,
    // The colour-code fields and their colour buttons, in the same order.
    EditorColorField = 7120, EditorBackField = 7121, MainColorField = 7122, MainBackField = 7123,
    MainBorderField = 7124, OtherColorField = 7125, OtherBackField = 7126, FieldsColorField = 7127,
    FieldsBackField = 7128,
    PickFont = 7131, Tip = 7132,
    FirstColorButton = 7133, LastColorButton = 7141,
    FirstPreset = 7142, LastPreset = 7167,
    Store = 7168, Retrieve = 7169, ColorChart = 7170, Ok = 7171,
};
}
