#pragma once
// The theme editor's two lists (categories, and the themes of the chosen category), the
// "Save Theme as..." dialog and its category rename.
#include <windows.h>
#include <string>

// What the Save dialog leaves for SaveTheme. SaveTheme puts the editor's name field into
// SaveThemeAsName (and its category field into CurrentTheme.Category) and 0 into
// SaveThemeAsConfirmed before it opens the dialog.
struct SaveThemeAsState {
    std::string SaveThemeAsName;   // the Theme field, double quotes removed
    int SaveThemeAsConfirmed = 0;  // 1 when the dialog ended with OK and a name
};
extern SaveThemeAsState SaveThemeAs;

// Refill the theme grid / the category grid of the theme editor `editor` from the theme file.
// A missing or empty theme file leaves one empty row.
void FillThemeList(HWND editor);
void FillThemeCategoryList(HWND editor);

// The "Save Theme as..." dialog, modal over the theme editor; the answer is in SaveThemeAs and
// CurrentTheme.Category.
void ShowSaveThemeAs(HWND owner);

// The dialog's rename (its second OK): renames the category of the "Current name" field to the
// "New name" field in every record of the theme file. `dialog` is the Save dialog.
void RenameThemeCategory(HWND dialog);

// The dialog's controls.
namespace SaveThemeAsId {
constexpr int SaveFrame = 6401, MaintenanceFrame = 6402, CategoryLabel = 6403, ThemeLabel = 6404,
              RenameLabel = 6405, CurrentNameLabel = 6406, NewNameLabel = 6407, CategoryField = 6410,
              ThemeField = 6411, CurrentNameField = 6412, NewNameField = 6413, Ok = 6416, Close = 6417,
              RenameOk = 6418, CategoryGrid = 6419;
}
