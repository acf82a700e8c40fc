#pragma once
// One theme as a line of the theme file om-theme.dat: 43 comma-separated fields, texts in
// double quotes without escaping, numbers bare. Pure text work; builds natively.
#include <string>
#include <string_view>
#include <vector>

constexpr int ThemeFieldCount = 43;
// The field kinds in order: 'T' text, 'N' number.
extern const char* const ThemeFieldKinds;

// Field positions (0-based) of a ThemeRecord.
enum ThemeFieldIndex {
    TfName, TfCategory, TfStationery, TfPlacement, TfPercentLeft, TfPercentTop, TfMarginLeft, TfMarginRight,
    TfMarginTop, TfFixed, TfFace, TfColor, TfBackGroundColor, TfQuotedFace, TfQuotedColor, TfQuotedBackGroundColor,
    TfQuotedStationery, TfQuotedBorder, TfMidi, TfMidiLoop, TfWav, TfWavLoop, TfMailToPicture, TfHomePage,
    TfTagFile, TfVCard, TfPushAdDown, TfViewScrollBar, TfMoveVertical, TfMoveHorizontal, TfFullScreenFlag,
    TfBarBaseColor, TfBarFaceColor, TfBorderColor, TfSize, TfFontStyle, TfQuotedSize, TfQuotedFontStyle,
    TfBorderWidth, TfMailToPosition, TfMailToRandom, TfNoAdLine, TfScriptFile
};

// The seven fields that hold paths, relocated when a record is loaded.
constexpr ThemeFieldIndex ThemePathFields[7] = {TfStationery, TfQuotedStationery, TfMidi,      TfWav,
                                               TfMailToPicture, TfTagFile,       TfScriptFile};

struct ThemeRecord {
    std::vector<std::string> field = std::vector<std::string>(ThemeFieldCount);  // numbers as decimal text
    std::string& operator[](int i) { return field[i]; }
    const std::string& operator[](int i) const { return field[i]; }
};

// False for a damaged line (wrong number or form of fields).
bool ReadThemeLine(std::string_view line, ThemeRecord& record);
// The line without its CR LF.
std::string WriteThemeLine(const ThemeRecord& record);
// Every whole record of a theme file in order; damaged lines are passed over.
std::vector<ThemeRecord> ReadThemeFileText(std::string_view bytes);
// The stored name matched as the theme file does: trimmed and lower-cased against the
// requested name lower-cased.
bool ThemeNameMatches(const std::string& storedName, const std::string& requested);

// The line of an earlier theme file (42 fields, no category) as a record in category "General".
bool ReadOldThemeLine(std::string_view line, ThemeRecord& record);

// The two built-in themes, with their picture folders under `programFolder` (trailing "\").
ThemeRecord DefaultThemeRecord(const std::string& programFolder);
ThemeRecord PlainTextThemeRecord(const std::string& programFolder);

// Bold and italic of a style code: 1 bold, 2 italic, 3 both, anything else neither.
inline bool StyleIsBold(int code) { return code == 1 || code == 3; }
inline bool StyleIsItalic(int code) { return code == 2 || code == 3; }
