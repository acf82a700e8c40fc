/*
 * Carries a theme between its record, a row of text fields by position, and the global
 * CurrentTheme, and keeps the matching scroll-bar colours on disk. The two conversion loops ask
 * TextField first and IntField second, so a position must be known to one of them or be handled by
 * name. LoadTheme looks for CurrentThemeName, which has to be set beforehand, and goes on to the
 * scroll-bar colours only while the editor is not in use. Scroll-bar records are found by name in
 * upper case, and every change rewrites that file as a whole.
 */
#include "themes/theme_file.h"

#include <vector>

#include "base/files.h"
#include "base/paths.h"
#include "base/record_line.h"
#include "base/safe_write.h"
#include "text/text_util.h"
#include "themes/theme_state.h"

namespace {

std::string Number(long n) { return std::to_string(n); }

// The fields of CurrentTheme by record position; a reference member cannot be pointed to, so
// each is reached through a small accessor.
std::string* TextField(int i) {
    CurrentThemeFields& t = CurrentTheme;
    switch (i) {
        case TfName: return &t.Name;
        case TfCategory: return &t.Category;
        case TfStationery: return &t.YourStationery;
        case TfPlacement: return &t.YourPlacement;
        case TfPercentLeft: return &t.YourPercentLeft;
        case TfPercentTop: return &t.YourPercentTop;
        case TfMarginLeft: return &t.MarginLeft;
        case TfMarginRight: return &t.MarginRight;
        case TfMarginTop: return &t.MarginTop;
        case TfFixed: return &t.YourFixed;
        case TfFace: return &t.Face;
        case TfQuotedFace: return &t.QuotedFace;
        case TfQuotedStationery: return &t.QuotedStationery;
        case TfQuotedBorder: return &t.QuotedBorder;
        case TfMidi: return &t.YourMidi;
        case TfMidiLoop: return &t.YourMIDIloop;
        case TfWav: return &t.YourWAV;
        case TfWavLoop: return &t.YourWAVloop;
        case TfMailToPicture: return &t.MailToPicture;
        case TfHomePage: return &t.YourHomePage;
        case TfTagFile: return &t.ThemeTagFile;
        case TfViewScrollBar: return &t.ViewScrollBar;
        case TfBorderWidth: return &t.BorderWidth;
        case TfMailToPosition: return &t.MailToPosition;
        case TfScriptFile: return &t.YourThemeScriptFile;
        // Null sends the caller on to IntField; it is no error.
        default: return nullptr;
    }
}

// The counterpart of TextField for the numeric positions. Colours are handed out as int pointers,
// which relies on the size check in PutThemeRecord. TfMailToRandom is in neither switch, because
// CurrentThemeRecord treats it apart.
int* IntField(int i) {
    CurrentThemeFields& t = CurrentTheme;
    switch (i) {
        case TfColor: return reinterpret_cast<int*>(&t.Color);
        case TfBackGroundColor: return reinterpret_cast<int*>(&t.BackGroundColor);
        case TfQuotedColor: return reinterpret_cast<int*>(&t.QuotedColor);
        case TfQuotedBackGroundColor: return reinterpret_cast<int*>(&t.QuotedBackGroundColor);
        case TfVCard: return &t.YourVCard;
        case TfPushAdDown: return &t.PushAdDown;
        case TfMoveVertical: return &t.MoveVertical;
        case TfMoveHorizontal: return &t.MoveHorizontal;
        case TfFullScreenFlag: return &t.FullScreenFlag;
        case TfBarBaseColor: return reinterpret_cast<int*>(&t.FSBarBaseColor);
        case TfBarFaceColor: return reinterpret_cast<int*>(&t.FSBarFaceColor);
        case TfBorderColor: return reinterpret_cast<int*>(&t.BorderColor);
        case TfSize: return &t.Size;
        case TfFontStyle: return &t.FontStyle;
        case TfQuotedSize: return &t.QuotedSize;
        case TfQuotedFontStyle: return &t.QuotedFontStyle;
        case TfNoAdLine: return &t.NoAdLine;
        default: return nullptr;
    }
}

// The four flags hold nothing of their own, so this has to run after any change of FontStyle or
// QuotedFontStyle.
void DeriveStyleFlags() {
    CurrentTheme.Bold = StyleIsBold(CurrentTheme.FontStyle);
    CurrentTheme.Italic = StyleIsItalic(CurrentTheme.FontStyle);
    CurrentTheme.QuotedBold = StyleIsBold(CurrentTheme.QuotedFontStyle);
    CurrentTheme.QuotedItalic = StyleIsItalic(CurrentTheme.QuotedFontStyle);
}

std::string ReadOrEmpty(const std::string& path) {
    std::string bytes;
    // Whatever a failed read may have left in the buffer is dropped, so callers get the full
    // content or nothing.
    if (!ReadWholeFile(path, bytes)) bytes.clear();
    return bytes;
}

}  // namespace

ThemeRecord CurrentThemeRecord() {
    ThemeRecord r;
    for (int i = 0; i < ThemeFieldCount; ++i) {
        // Only the value 1 is written as "1"; any other number becomes "0".
        if (i == TfMailToRandom) r[i] = CurrentTheme.MailToRandom == 1 ? "1" : "0";
        else if (std::string* text = TextField(i)) r[i] = *text;
        else if (int* n = IntField(i)) r[i] = Number(*n);
    }
    return r;
}

void PutThemeRecord(const ThemeRecord& r) {
    // IntField lets colours be written through int pointers, so both types must have the same
    // size.
    static_assert(sizeof(COLORREF) == sizeof(int));
    for (int i = 0; i < ThemeFieldCount; ++i) {
        // These three keep the values CurrentTheme already holds, although CurrentThemeRecord does
        // write them out. A record read back is therefore not a full copy of the one written.
        if (i == TfName || i == TfMailToRandom || i == TfNoAdLine) continue;
        if (std::string* text = TextField(i)) *text = r[i];
        else if (int* n = IntField(i)) *n = static_cast<int>(RecordNumber(r[i]));
    }
    DeriveStyleFlags();
}

void LoadTheme() {
    const std::string& path = AppPaths.ThemeFilePath;
    // Without a theme file nothing changes at all: the full-screen flag and the scroll-bar colours
    // stay too.
    if (!FileExists(path)) return;
    for (const ThemeRecord& r : ReadThemeFileText(ReadOrEmpty(path))) {
        if (!ThemeNameMatches(r[TfName], CurrentThemeName)) continue;
        PutThemeRecord(r);
        // Each index in ThemePathFields must be one that TextField knows, since the pointer is
        // used without a null test. The relocation has to follow PutThemeRecord, which would
        // overwrite it.
        for (ThemeFieldIndex i : ThemePathFields) *TextField(i) = RelocateDataPath(*TextField(i));
        // The first record of that name wins.
        break;
    }
    // The record carries this flag too, so it is cleared after the record is put in place. It is
    // also cleared when no record matched.
    CurrentTheme.FullScreenFlag = 0;
    DeriveStyleFlags();
    if (ThemeEditor.ThemeEditorUsed == 0) LoadThemeScrollbarColors();
}

void SetDefaultScrollbarParts(ScrollbarColorSet& c) {
    // A freshly built set supplies the defaults, so they are kept in one place, the type itself.
    const ScrollbarColorSet defaults;
    c.Quick = 1;
    c.Arrow = defaults.Arrow;
    c.Light3D = defaults.Light3D;
    c.HiLight = defaults.HiLight;
    c.Face = defaults.Face;
    c.Shadow = defaults.Shadow;
    c.DarkShadow = defaults.DarkShadow;
    c.Track = defaults.Track;
}

int LoadThemeScrollbarColors() {
    const std::string key = ansi::Upper(CurrentThemeName);
    const std::string bytes = ReadOrEmpty(AppPaths.ThemeScrollbarPath);
    for (const std::string& line : RecordLines(bytes)) {
        // A new set for each line keeps values of a rejected line out of the next one.
        ScrollbarColorSet colors;
        if (!ReadScrollbarLine(line, colors, ScrollbarSpares)) continue;
        if (ansi::Upper(colors.Name) != key) continue;
        ThemeScrollbarColors = colors;
        return 1;
    }
    // No record was found, so the colours still held from before become this theme's own. The name
    // must be set first, because the line written below is made from it.
    ThemeScrollbarColors.Name = CurrentThemeName;
    std::string text = bytes;
    // A last line without a line break would otherwise run together with the new record.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    WriteFileReplacing(AppPaths.ThemeScrollbarPath,
                       text + WriteScrollbarLine(ThemeScrollbarColors, ScrollbarSpares) + "\r\n");
    return 0;
}

// The new record is built first and the kept lines follow it. The old file is read to its end
// before the write begins, so it can be replaced under the same path.
bool SaveThemeScrollbarColors(const std::string& name) {
    ThemeScrollbarColors.Name = name;
    // The closing quote keeps a longer name with the same beginning from matching.
    const std::string key = "\"" + ansi::Upper(name) + "\"";
    std::string text = WriteScrollbarLine(ThemeScrollbarColors, ScrollbarSpares) + "\r\n";
    for (const std::string& line : RecordLines(ReadOrEmpty(AppPaths.ThemeScrollbarPath)))
        if (ansi::Upper(line.substr(0, key.size())) != key) text += line + "\r\n";
    return WriteFileReplacing(AppPaths.ThemeScrollbarPath, text);
}

