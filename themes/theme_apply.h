#pragma once
// A whole theme moved between the theme file and the windows: applied by name into
// CurrentTheme, the theme editor's controls and the compose window, or saved from the editor.
#include <windows.h>
#include <string>

// Loads the theme `name` into CurrentTheme and shows it in the open theme editor
// (ThemeEditor.ThemeEditorWindow) and the compose window. 0 when the name is blank or the theme
// file is missing or empty, else 1; a name the file lacks leaves CurrentTheme as it was.
int ApplyTheme(const std::string& name);

// The theme editor's "Save": asks for the name and category, stores CurrentTheme (read from the
// editor's controls) with its scroll-bar record and thumbnail. 1 when nothing was saved, 0 after
// a save.
int SaveTheme();

// What the compose window shows of the theme in use. The compose window sits above the themes,
// so start-up installs the hook that puts these into its fields and title; null shows nothing.
struct ComposeThemeView {
    std::string Title;       // "<program> - QUICK Message - Theme: <name>" or " - QUICK Reply - ..."
    std::string Font;        // the font description
    std::string Stationery;  // the stationery display
    std::string Midi, MailMe, Wav;  // file names
};
// Returns the compose window's title piece (" - QUICK Message - Theme: " or the reply one),
// and shows `view` in the compose window when one is open.
struct ComposeThemeHooks {
    std::string (*TitlePiece)() = nullptr;
    void (*Show)(const ComposeThemeView& view) = nullptr;
};
void SetComposeThemeHooks(const ComposeThemeHooks& hooks);
