#include "themes/theme_scrollbar_dialog.h"

ThemeScrollbarOutcome ShowThemeScrollbarDialog(HWND, const ThemeScrollbarRequest&) { return {}; }
