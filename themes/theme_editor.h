#pragma once
#include <windows.h>

// What the caller asks of the theme editor.
struct ThemeEditorRequest {};

// How the theme editor closed.
struct ThemeEditorOutcome {
    int Confirmed = 0;  // 1: closed with OK, the changed theme stays; 0: everything was put back
};

// The theme editor over the owner (the compose window), run modally.
ThemeEditorOutcome ShowThemeEditor(HWND owner, const ThemeEditorRequest& request);
