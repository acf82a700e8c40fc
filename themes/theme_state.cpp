/*
 * Defines the shared theme objects; CurrentTheme's reference members bind to CurrentThemeName and
 * Settings.
 */
#include "themes/theme_state.h"

std::string CurrentThemeName = "Default";
int ThemePicturesComplete = 1;
ThemeEditorState ThemeEditor;
ScrollbarColorSet ThemeScrollbarColors;
CurrentThemeFields CurrentTheme;
