#pragma once
// The page scroll-bar colour dialog of the theme editor: the seven part colours (detailed) or
// face and base (quick), and the mode in force. Changes ThemeScrollbarColors in memory only.
#include <windows.h>

struct ThemeScrollbarRequest {};

struct ThemeScrollbarOutcome {
    int Confirmed = 0;  // 1: one of the two OKs; 0: Cancel put the ten values back
};

// Modal over the owner (the theme editor).
ThemeScrollbarOutcome ShowThemeScrollbarDialog(HWND owner, const ThemeScrollbarRequest& request = {});
