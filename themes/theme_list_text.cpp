/*
 * Does the list and line work of the theme editor on plain strings and records, so that the window
 * code only has to read files and fill grids. Both list builders gather their entries in file
 * order and sort them at the end. Category and theme names are compared in lower case, and lines
 * of the theme file are recognised by the quoted fields at their start.
 */
#include "themes/theme_list_text.h"

#include <algorithm>

#include "text/text_util.h"

namespace {

// Only the letters a to z are folded; accented characters keep their own codes.
char SortKey(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SortsBefore(const std::string& a, const std::string& b) {
    // Comparing as unsigned puts characters above 127 after the letters, even where char is signed
    // and they would be negative.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(SortKey(x)) < static_cast<unsigned char>(SortKey(y));
    });
}

bool IsShowAll(const std::string& category) { return ansi::Lower(category) == "show all"; }

}  // namespace

void SortThemeEntries(std::vector<std::string>& entries) {
    // Entries that differ only in letter case compare as equal, and the stable sort leaves them in
    // the order of the file.
    std::stable_sort(entries.begin(), entries.end(), SortsBefore);
}

std::vector<std::string> ThemeCategoryEntries(const std::vector<ThemeRecord>& records) {
    std::vector<std::string> entries;
    for (const ThemeRecord& r : records) {
        const std::string category = ansi::Trim(r[TfCategory]);
        const std::string key = ansi::Lower(category);
        // With "Fun" already in the list, a later " fun " is trimmed, found equal and left out.
        if (std::none_of(entries.begin(), entries.end(), [&](const std::string& e) { return ansi::Lower(e) == key; }))
            entries.push_back(category);
    }
    SortThemeEntries(entries);
    return entries;
}

std::vector<std::string> ThemeListEntries(const std::vector<ThemeRecord>& records, std::string& selectedCategory) {
    std::vector<std::string> entries;
    // Runs at most twice: an empty first pass sets the category to "Show all", and the second pass
    // then ends the loop even if there are no records.
    for (;;) {
        const bool all = IsShowAll(selectedCategory);
        const std::string key = ansi::Lower(selectedCategory);
        for (const ThemeRecord& r : records)
            if (all || ansi::Lower(r[TfCategory]) == key) entries.push_back(ansi::Trim(r[TfName]));
        if (!entries.empty() || all) break;
        selectedCategory = "Show all";
    }
    SortThemeEntries(entries);
    return entries;
}

int RenameCategoryInLines(std::vector<std::string>& lines, const std::string& current, const std::string& next) {
    // The quotes are part of the search text, so "Fun" does not match the start of "Funny".
    const std::string from = "\"" + ansi::Lower(ansi::Trim(ansi::RemoveChars(current, "\""))) + "\"";
    const std::string to = "\"" + ansi::Trim(ansi::RemoveChars(next, "\"")) + "\"";
    int changed = 0;
    for (std::string& line : lines) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        const size_t start = comma + 1;
        if (ansi::Lower(line.substr(start, from.size())) != from) continue;
        // With "fun" renamed to "Play", the line "Sky","Fun",1 becomes "Sky","Play",1; everything
        // before and after the field is kept as it was.
        line = line.substr(0, start) + to + line.substr(start + from.size());
        ++changed;
    }
    return changed;
}

bool IsThemeLineOf(const std::string& line, const std::string& name) {
    const std::string key = "\"" + ansi::Lower(name) + "\"";
    return ansi::Lower(line.substr(0, key.size())) == key;
}

std::string NewCategoryQuestion(const std::string& category) {
    return "Do you want to create this new Category?\r\n" + category;
}

const char* const ReplaceThemeQuestion =
    "This Theme exists. Do you want to replace it?\r\n\r\nNOTE: When saved, a Thumbnail Image will be created.\r\n"
    "Please be patient...";

int MailToPositionEntry(const std::string& position) {
    if (position.empty()) return 1;
    // "L", "C" and "R" are found at 0, 1 and 2 and give entries 1, 2 and 3.
    const size_t at = std::string("LCR").find(position);
    return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

std::string StationeryColorCode(const std::string& fileName) {
    // Eight characters are the least that can hold "#", six characters and the blank. The six are
    // not checked to be digits: "#A0C8F0 sky.jpg" passes, "#A0C8F0.jpg" fails for want of the
    // blank.
    if (fileName.size() < 8 || fileName[0] != '#' || fileName[7] != ' ') return "";
    return fileName.substr(1, 6);
}

std::string StationeryEditorText(const std::string& fileName, int width, int height) {
    if (width == 0) return fileName;
    return "w:" + std::to_string(width) + "  h:" + std::to_string(height) + " | " + fileName;
}
