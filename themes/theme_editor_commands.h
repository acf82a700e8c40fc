#pragma once
// What the theme editor's buttons, boxes, keys and command-list entries do. Each works on
// CurrentTheme at once and keeps the editor's shown boxes and the compose window's theme fields
// in step; the editor is `editor` (ThemeEditor.ThemeEditorWindow).
#include <windows.h>
#include <string>

// The file choices and their Clear buttons.
enum class ThemeFileKind { Stationery, QuotedPicture, Midi, Wav, MailMe, TagFile, Script };
void ChooseThemeFile(HWND editor, ThemeFileKind kind);
void ClearThemeFile(HWND editor, ThemeFileKind kind);
void ChooseStationery(HWND editor);
void ClearStationery(HWND editor);

// After a stationery file was chosen: a colour code after the "#" of its file name becomes the
// background colour (shown in its box), or "Incorrect Color code..." when it is no colour.
void TakeStationeryNameColor(HWND editor, const std::string& path);

// A colour box left: its text checked and tidied into the box and its field.
void CheckColorBox(HWND editor, int boxId);
// The colour dialog on the field of a colour button's box; the box then shows the field.
void ChooseThemeColor(HWND editor, int boxId);
// The colour dialog started on `color`; six hexadecimal digits, or "" when cancelled.
std::string ChooseColorHex(const std::string& color, HWND owner);

// The font dialogs: the dialog's result, above 0 when the font was taken into CurrentTheme.
int ChooseMessageFont(HWND owner);
// The quoted font's dialog is owned by the open editor (the main window without one).
int ChooseQuotedFont();
void PickThemeMessageFont(HWND editor);
void PickQuotedFont(HWND editor);

void ClearMoveButtons(HWND editor);
void OpenThemeScrollbarSettings(HWND editor);
void PreviewThemeSample(HWND editor);
// OK: closes the editor with 1 when its checks pass.
void ConfirmThemeEditor(HWND editor);
// Cancel and Escape: the rollback puts the theme back, then the editor closes with 0.
void CancelThemeEditor(HWND editor);
void RemoveTheme(HWND editor);
// The placement list closed: the preset of its text.
void ApplyPlacementPreset(HWND editor);
// Entries 32 to 35 of the command list: placement "1" to "4" with both percentages 0, and the
// list on the given entry (0-based).
void SetRepeatPlacement(HWND editor, const char* placement, int listEntry);

// Shows the sample page View built (BuildThemeSamplePage) over the editor: the browser view sits
// above the themes, start-up installs it; null shows nothing.
void SetThemeSampleShower(void (*shower)(HWND editor));

// The sample text View builds.
extern const char* const ThemeSampleText;
