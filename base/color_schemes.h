#pragma once
// The colour scheme as the colours window handles it: the nine colours, the ready-made presets,
// the check of a typed colour code and the one line of om-color.txt. No windows here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The nine colours as COLORREF numbers (0x00BBGGRR), in the order om-color.txt keeps them.
struct ColorScheme {
    uint32_t MainColor = 0, MainBkgColor = 0, MainBorderColor = 0, OtherColor = 0, OtherBkgColor = 0,
             FieldsColor = 0, FieldsBkgColor = 0, EditorColor = 0, EditorBackGroundColor = 0;
    bool operator==(const ColorScheme&) const = default;
};

// The members in that order, for loops over the nine.
constexpr uint32_t ColorScheme::*SchemeMembers[9] = {
    &ColorScheme::MainColor,   &ColorScheme::MainBkgColor,   &ColorScheme::MainBorderColor,
    &ColorScheme::OtherColor,  &ColorScheme::OtherBkgColor,  &ColorScheme::FieldsColor,
    &ColorScheme::FieldsBkgColor, &ColorScheme::EditorColor, &ColorScheme::EditorBackGroundColor,
};

struct ColorPreset {
    const char* name;
    ColorScheme colors;
};
constexpr int ColorPresetCount = 26;
// "Spring" to "Default", in the order of their buttons.
extern const ColorPreset ColorPresets[ColorPresetCount];


// om-color.txt: the nine colours as decimal numbers separated by commas, ended by CR LF.
std::string StoredSchemeLine(const ColorScheme& scheme);
// The nine numbers of such a text, separated by commas or line ends; nothing when it holds fewer
// than nine or a field that is no number.
std::optional<ColorScheme> ReadStoredScheme(std::string_view text);
