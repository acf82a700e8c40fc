#pragma once
// The theme editor's controls and CurrentTheme: shown one from the other. Both work on the open
// editor (ThemeEditor.ThemeEditorWindow) and do nothing without one.
#include <windows.h>
#include <string>

// Takes the editor's controls into CurrentTheme (for OK, View and Save): name and category,
// movement, margins, colours (warning when text and background are equal and no stationery
// hides it), the tag line by YourTagOption, home page, options, percentages, loop counts,
// Mail-Me position, check boxes, border colour and the font style codes.
void ReadThemeEditorControls();

// Shows every field of CurrentTheme in the editor's controls. A tag-line or script file that
// does not exist is emptied in CurrentTheme too; a "Plain Text" theme gets NoAdLine 1; the home
// page's characters 255 become double quotes, also in CurrentTheme.
void ShowThemeInEditor();

// The stationery display of a path: its file name, after "w:..  h:.. | " when the picture's
// size can be read; a missing picture is not reported here.
std::string StationeryDisplayFor(const std::string& path);
// The quoted-text font as its box shows it, in the form of MessageFontDescription.
std::string QuotedFontDescription();
// "QUICK Applied" or "DETAILED Applied", by the quick flag of ThemeScrollbarColors.
std::string ScrollbarModeText();
// The option of a group checked, the others of the group cleared.
void CheckOption(HWND editor, int first, int last, int checked);
