/*
 * Works out the theme editor's small decisions from its arguments alone, without touching a
 * window, a file or shared state. The placement list and the preset table are tied together by
 * their texts: an entry picked from the list is looked up in the table by exact comparison. Names
 * of themes are compared after a case fold, while names of files are cut apart by plain searches
 * for a separator or mark.
 */
#include "themes/theme_editor_rules.h"

#include <array>

#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/path_parts.h"

namespace {
constexpr std::array<const char*, 15> kEntries = {
    "Placement...", "repeat Hor & Vert", "repeat Hor-Top", "repeat Hor-Bottom", "repeat Vert-Left",
    "repeat Vert-Right", "Top-Left", "Top-Center", "Top-Right", "Center-Left", "Centered",
    "Center-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right",
};

// Each entry text has to equal its text in kEntries character for character, or picking it finds
// no preset. "Placement..." has no row here on purpose: it is the list's heading and sets nothing.
constexpr PlacementPreset kPresets[] = {
    {"repeat Hor & Vert", "3", "0", "0"},  {"repeat Hor-Top", "2", "0", "0"},
    {"repeat Hor-Bottom", "2", "0", "100"}, {"repeat Vert-Left", "1", "0", "0"},
    {"repeat Vert-Right", "1", "100", "0"}, {"Top-Left", "4", "0", "0"},
    {"Top-Center", "4", "50", "0"},         {"Top-Right", "4", "100", "0"},
    {"Center-Left", "4", "0", "50"},        {"Centered", "4", "50", "50"},
    {"Center-Right", "4", "100", "50"},     {"Bottom-Left", "4", "0", "100"},
    {"Bottom-Center", "4", "50", "100"},    {"Bottom-Right", "4", "100", "100"},
};

}  // namespace

// Both widths shrink by the same 25 units, so the room beside the grid stays 267: 370 - 103 at 96
// pixels per inch, 345 - 78 at 97.
ThemeEditorWidths ThemeEditorWidthsFor(int pixelsPerInch) {
    return pixelsPerInch >= 97 ? ThemeEditorWidths{345, 78} : ThemeEditorWidths{370, 103};
}

std::span<const char* const> PlacementEntries() { return kEntries; }

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const PlacementPreset* FindPlacementPreset(std::string_view listText) {
    for (const PlacementPreset& p : kPresets)
        if (listText == p.entry) return &p;
    return nullptr;
}

std::string StationeryNameColor(std::string_view path) {
    if (path.find('#') == std::string_view::npos) return "";
    const size_t slash = path.rfind('\\');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t hash = name.find('#');
    // A "#" that stands only in a folder name passes the first test and ends here: "a#b\sky.jpg"
    // gives an empty text.
    if (hash == std::string_view::npos) return "";
    const std::string_view after = name.substr(hash + 1);
    // The extension counts towards the six characters: "x#ab.jpg" gives "ab.jpg", while "x#a.jpg"
    // has only five and gives nothing.
    if (after.size() <= 5) return "";
    return std::string(after.substr(0, 6));
}

std::string StationeryDisplayText(const std::string& path, int width, int height) {
    if (path.find('.') == std::string::npos) return "";
    const std::string name = FileNameFromPath(path);
    if (width <= 0) return name;
    return "w:" + std::to_string(width) + "  h:" + std::to_string(height) + " | " + name;
}

std::string EditorThemeName(std::string name) {
    // This comes before the trim, so that zero characters at either end go away together with the
    // blanks.
    for (char& c : name)
        if (c == '\0') c = ' ';
    name = ansi::Trim(name);
    return name.empty() ? "Default" : name;
}

bool IsPlainTextTheme(std::string_view name) { return ansi::Upper(name) == "PLAIN TEXT"; }

bool IsBuiltInThemeName(std::string_view name) {
    const std::string upper = ansi::Upper(name);
    return upper.empty() || upper == "DEFAULT" || upper == "PLAIN TEXT";
}

std::string ThemeEditorTitle(std::string_view category, std::string_view name) {
    return "Category: " + std::string(category) + " - Theme: " + std::string(name);
}

std::string FramedTagLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" +");
    if (first == std::string_view::npos) return "";
    // Only the ends are stripped, so "++ Hi + there ++" becomes "+++ Hi + there +++".
    const size_t last = line.find_last_not_of(" +");
    return "+++ " + std::string(line.substr(first, last - first + 1)) + " +++";
}

std::string HomePageText(std::string_view stored) {
    std::string shown(stored);
    // The cast matters where char is signed, since character 255 would otherwise compare as -1.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) == 255) c = '"';
    return shown;
}

std::string WithoutThemeLines(std::string_view fileBytes, std::string_view name) {
    // The closing quote is part of the key, so removing "Sky" leaves the lines of "Sky Blue"
    // alone.
    const std::string key = "\"" + ansi::Lower(name) + "\"";
    std::string kept;
    size_t pos = 0;
    while (pos < fileBytes.size()) {
        size_t next = 0;
        const size_t end = ansi::LineEnd(fileBytes, pos, &next);
        const std::string_view line = fileBytes.substr(pos, end - pos);
        // A line shorter than the key is compared whole and so is kept, blank lines included. A
        // last line without a line break gains one.
        if (ansi::Lower(line.substr(0, key.size())) != key) {
            kept += line;
            kept += "\r\n";
        }
        pos = next;
    }
    return kept;
}
