#include "themes/theme_state.h"

std::string CurrentThemeName = "Default";
int ThemePicturesComplete = 1;
int ThemeEditorUsed = 0;
HWND ThemeEditorWindow = nullptr;
ScrollbarColorSet ThemeScrollbarColors;
CurrentThemeFields CurrentTheme;
