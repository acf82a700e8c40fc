#pragma once
// The theme file and the theme scroll-bar file on disk, and the theme in use loaded from them.
#include <string>

#include "cards/page_scrollbar.h"
#include "themes/theme_record.h"

// CurrentTheme as a record, and a record put into CurrentTheme (every field except the name,
// the random Mail-Me choice and the advertisement choice), with the derived bold and italic
// flags recomputed.
ThemeRecord CurrentThemeRecord();
void PutThemeRecord(const ThemeRecord& record);

// Loads the record named CurrentThemeName from the theme file into CurrentTheme, relocating
// its paths; a name the file lacks leaves CurrentTheme as it was. The full-screen flag ends 0,
// and while ThemeEditor.ThemeEditorUsed is 0 the theme's scroll-bar colours are loaded too.
void LoadTheme();

// ThemeScrollbarColors from the record of CurrentThemeName in om_sbar.dat (names compared in
// upper case): 1. Without one, a record of the values held is appended under that name: 0.
int LoadThemeScrollbarColors();
// Writes ThemeScrollbarColors as the first record of om_sbar.dat under `name`, dropping every
// other record of that name in any letter case; false when the file cannot be written.
bool SaveThemeScrollbarColors(const std::string& name);
// The quick flag on and the seven part colours at their defaults; the rest stays.
void SetDefaultScrollbarParts(ScrollbarColorSet& colors);

