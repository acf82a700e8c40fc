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

// Shows the theme in use in the open compose window (its theme fields and title). The compose
// window sits above the themes: start-up installs it; without one nothing is shown there.
void SetThemeAppliedFollower(void (*follower)());

// What SaveTheme reads the editor's controls into CurrentTheme with (the editor's own reader).
void SetThemeEditorControlsReader(void (*reader)());
// What SaveTheme builds the theme's sample page with, into the builder's output file, for the
// thumbnail: the message builder sits above the themes, start-up installs it. True when made.
void SetThemeSampleBuilder(bool (*builder)(HWND owner, const std::string& text));
// The installed builder run on `text` (the editor's View shows what it made); false without one.
bool BuildThemeSamplePage(HWND owner, const std::string& text);
// The installed follower run: the compose window shows CurrentTheme again.
void FollowThemeInCompose();
