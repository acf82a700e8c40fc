#pragma once
// The text work behind the theme editor's lists, its Save and its category rename: which
// entries a list shows and in what order, which lines of the theme file a save or a rename
// touches, and how a theme's fields read in the editor. No windows here; builds natively.
#include <string>
#include <vector>

#include "themes/theme_record.h"

// Ascending by character code, the letters a to z counted as A to Z.
void SortThemeEntries(std::vector<std::string>& entries);

// The categories of the records, trimmed, each once whatever its letter case (the first
// spelling met is kept), sorted.
std::vector<std::string> ThemeCategoryEntries(const std::vector<ThemeRecord>& records);

// The trimmed names of the records of `selectedCategory` (compared in lower case against the
// untrimmed category; "show all" lists every record), sorted. When none is of that category,
// `selectedCategory` becomes "Show all" and every record is listed.
std::vector<std::string> ThemeListEntries(const std::vector<ThemeRecord>& records, std::string& selectedCategory);

// Renames category `current` to `next` (double quotes dropped, blanks trimmed, the current name
// matched in any letter case) in the lines of the theme file: the text after a line's first
// comma is where the category is looked for. Returns how many lines changed.
int RenameCategoryInLines(std::vector<std::string>& lines, const std::string& current, const std::string& next);

// True when the line is a record of the theme `name` (its start read in any letter case).
bool IsThemeLineOf(const std::string& line, const std::string& name);

// The questions of the Save.
std::string NewCategoryQuestion(const std::string& category);
extern const char* const ReplaceThemeQuestion;

// The 1-based entry of the Mail-Me position list for a stored position: its place in "LCR",
// 1 when it is none of them.
int MailToPositionEntry(const std::string& position);

// The six-digit colour a stationery file name starts with ("#RRGGBB name.jpg"), else empty.
std::string StationeryColorCode(const std::string& fileName);

// The stationery as the editor shows it: "w:640  h:480 | name.jpg", or the name alone when the
// size is unknown (width 0).
std::string StationeryEditorText(const std::string& fileName, int width, int height);
