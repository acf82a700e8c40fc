#include "themes/theme_lists.h"

SaveThemeAsState SaveThemeAs;

void FillThemeList(HWND) {}
void FillThemeCategoryList(HWND) {}
void ShowSaveThemeAs(HWND) { SaveThemeAs.SaveThemeAsConfirmed = 0; }
void RenameThemeCategory(HWND) {}
