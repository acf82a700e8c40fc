#pragma once
// The theme editor's rules that need no window: placement presets, colour-box texts, the colour
// hidden in a stationery file name, the texts the editor shows, and the removal of a theme's
// lines from a theme file.
#include <span>
#include <string>
#include <string_view>

// The editor's width and its grids' width in dialog units: narrower on large-font screens (97
// pixels per inch or more).
struct ThemeEditorWidths {
    int window;
    int grid;
};
ThemeEditorWidths ThemeEditorWidthsFor(int pixelsPerInch);

// The entries of the placement list, in order; the first is "Placement...".
std::span<const char* const> PlacementEntries();

// What a placement entry sets: the option's YourPlacement value ("1" Vert, "2" Hor, "3" Both,
// "4" None) and the two percentages.
struct PlacementPreset {
    const char* entry;
    const char* placement;
    const char* percentLeft;
    const char* percentTop;
};
// The preset of a list text; null for "Placement..." and any other text.
const PlacementPreset* FindPlacementPreset(std::string_view listText);

// The colour code a stationery file name carries after its first "#" ("sky#A0C8F0 clouds.jpg"
// gives "A0C8F0"): the first six characters after it, whatever they are. Empty when the file
// name holds no "#" or five characters or fewer follow it.
std::string StationeryNameColor(std::string_view path);

// The stationery display: "" for a path without a "."; else its file name, preceded by
// "w:<width>  h:<height> | " when the width is above 0.
std::string StationeryDisplayText(const std::string& path, int width, int height);

// The theme name the editor opens with: character 0 made blank, trimmed, "Default" when empty.
std::string EditorThemeName(std::string name);
// True for the name whose upper case is "PLAIN TEXT" (it never carries the program's ad line).
bool IsPlainTextTheme(std::string_view name);
// The names RemoveTheme refuses: empty, "Default" and "Plain Text" in any case.
bool IsBuiltInThemeName(std::string_view name);

// "Category: <category> - Theme: <name>".
std::string ThemeEditorTitle(std::string_view category, std::string_view name);

// A fixed tag line framed: blanks and "+" stripped from both ends, then "+++ " + it + " +++";
// empty when nothing is left.
std::string FramedTagLine(std::string_view line);

// The home page as the editor shows it: every character 255 a double quote.
std::string HomePageText(std::string_view stored);

// A theme file (or om_sbar.dat) without the lines of one theme: every line whose start, in
// lower case, is a double quote + the name in lower case + a double quote is dropped; the kept
// lines stay in order, each ending in CR LF.
std::string WithoutThemeLines(std::string_view fileBytes, std::string_view name);
