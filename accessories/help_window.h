#pragma once
// The help colours window "Help Colors": the help start page beside the five colours and the font
// size of the help pages. Every change rewrites om-info.css and reloads the page.
#include <windows.h>
#include <string>

#include "accessories/help_style.h"

namespace HelpWindowId {
enum : int {
    Pane = 8825,
    TextColor = 8810,  // the five colour fields, 8810 to 8814 ...
    BGColor = 8811,
    LinkColor = 8812,
    SCRBARColor = 8813,
    TOPBARColor = 8814,
    FontSize = 8815,
    TextColorPick = 8819,  // ... and their colour buttons, 8819 to 8823
    BGColorPick = 8820,
    LinkColorPick = 8821,
    SCRBARColorPick = 8822,
    TOPBARColorPick = 8823,
    Preview = 8824,
    Default = 8818,
    Done = 8817,
};
constexpr WORD CmdHelp = 1001;         // F1, as Preview
constexpr WORD CmdScreenColor = 1015;  // F11
}  // namespace HelpWindowId

// Runs the window modally over the owner. While it is open the style sheet holds the small
// sizes that suit its pane; when it closes, the large ones.
void ShowHelpWindow(HWND owner);

// Writes om-info.css (AppPaths) from the [Help] settings; false when it could not be written.
bool WriteHelpStyleFile(HelpSizeSet set);

// Tests only: records each call on the pane's browser (method, argument); null stops it.
void SetHelpBrowserRecorder(void (*recorder)(const std::string& method, const std::string& argument));
