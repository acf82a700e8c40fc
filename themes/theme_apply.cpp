#include "themes/theme_apply.h"

#include "base/done_box.h"
#include "base/files.h"
#include "base/font_text.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/record_line.h"
#include "base/safe_write.h"
#include "decode/header_fields.h"
#include "text/text_util.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_file.h"
#include "themes/theme_list_text.h"
#include "themes/theme_lists.h"
#include "themes/theme_state.h"
#include "themes/theme_thumbnails.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/path_parts.h"
#include "toolkit/process.h"

// The editor's controls into CurrentTheme; the editor installs its reader.
static void (*controlsReader)() = nullptr;
void SetThemeEditorControlsReader(void (*reader)()) { controlsReader = reader; }

// Builds the sample page of the theme in use into the builder's output file; the message
// builder sits above the themes, so start-up installs it. True when the page was made.
static bool (*sampleBuilder)(HWND owner, const std::string& text) = nullptr;
void SetThemeSampleBuilder(bool (*builder)(HWND owner, const std::string& text)) { sampleBuilder = builder; }

namespace {

void (*appliedFollower)() = nullptr;

namespace Id = ThemeEditorId;

void SetText(HWND editor, int id, const std::string& text) {
    if (editor) SetDlgItemTextA(editor, id, text.c_str());
}
void SetCheck(HWND editor, int id, bool on) {
    if (editor) CheckDlgButton(editor, id, on ? BST_CHECKED : BST_UNCHECKED);
}
void SetHex(HWND editor, int id, COLORREF color) { SetText(editor, id, ColorToHex(color)); }

void SelectEntry(HWND editor, int id, int entry) {
    if (!editor) return;
    HWND list = GetDlgItem(editor, id);
    char cls[32] = {};
    GetClassNameA(list, cls, sizeof cls);
    const bool combo = ansi::EqualsNoCase(cls, "ComboBox");
    SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, entry - 1, 0);
}

std::string EditorTitle() {
    return "Category: " + ThemeEditor.SelectedThemeCategory + " - Theme: " + CurrentThemeName;
}

// The stationery in the editor's display; a file name that starts with a colour code also sets
// the background colour. A stationery file that is not there is dropped.
void ShowStationery(HWND editor) {
    std::string& stationery = CurrentTheme.YourStationery;
    std::string shown;
    if (stationery.find('.') != std::string::npos) {
        const std::string name = FileNameFromPath(stationery);
        shown = name;
        if (stationery.find('\\') != std::string::npos) {
            std::string width, height;
            MeasurePicture(stationery, width, height);
            shown = StationeryEditorText(name, static_cast<int>(RecordNumber(width)), static_cast<int>(RecordNumber(height)));
        }
        const std::string code = StationeryColorCode(name);
        if (!code.empty()) {
            SetText(editor, Id::BackColorBox, code);
            CurrentTheme.BackGroundColor = HexToColor(code);
        }
    }
    if (!FileExists(stationery)) {
        stationery.clear();
        shown.clear();
    }
    SetText(editor, Id::StationeryDisplay, shown);
}

// A tag-line or script file that is not there is emptied; else the box shows its file name.
void ShowOptionalFile(HWND editor, int id, std::string& path) {
    if (!FileExists(path)) path.clear();
    SetText(editor, id, path.empty() ? "" : FileNameFromPath(path));
}

void FillEditorControls(HWND editor, const std::string& requested) {
    CurrentThemeFields& t = CurrentTheme;
    SetHex(editor, Id::TextColorBox, t.Color);
    SetHex(editor, Id::BackColorBox, t.BackGroundColor);
    ShowStationery(editor);

    const int place = t.YourPlacement == "1" ? Id::PlaceVert
                      : t.YourPlacement == "2" ? Id::PlaceHor
                      : t.YourPlacement == "4" ? Id::PlaceNone
                                               : Id::PlaceBoth;
    for (int id : {Id::PlaceVert, Id::PlaceHor, Id::PlaceBoth, Id::PlaceNone}) SetCheck(editor, id, id == place);
    SetText(editor, Id::PercentLeftBox, t.YourPercentLeft);
    SetText(editor, Id::PercentTopBox, t.YourPercentTop);
    SetText(editor, Id::MarginLeftBox, t.MarginLeft);
    SetText(editor, Id::MarginRightBox, t.MarginRight);
    SetText(editor, Id::MarginTopBox, t.MarginTop);
    if (t.BorderWidth.empty()) t.BorderWidth = "0";
    SetText(editor, Id::BorderWidthBox, t.BorderWidth);
    for (int id : {Id::MoveUp, Id::MoveDown, Id::MoveLeft, Id::MoveRight}) SetCheck(editor, id, false);
    if (t.MoveVertical == 1) SetCheck(editor, Id::MoveUp, true);
    if (t.MoveVertical == 2) SetCheck(editor, Id::MoveDown, true);
    if (t.MoveHorizontal == 1) SetCheck(editor, Id::MoveLeft, true);
    if (t.MoveHorizontal == 2) SetCheck(editor, Id::MoveRight, true);
    SetCheck(editor, Id::Fixed, t.YourFixed == "1");
    SetCheck(editor, Id::Scroll, t.YourFixed != "1");
    if (t.ViewScrollBar.empty()) t.ViewScrollBar = "1";
    SetCheck(editor, Id::ScrollBarYes, t.ViewScrollBar == "1");
    SetCheck(editor, Id::ScrollBarNo, t.ViewScrollBar != "1");
    SetHex(editor, Id::BorderColorBox, t.BorderColor);
    SetText(editor, Id::MessageFontBox, FontDescription(t.Face, t.Size, t.Bold, t.Italic));
    SetHex(editor, Id::TextColorBox, t.Color);
    SetText(editor, Id::QuotedFontBox, FontDescription(t.QuotedFace, t.QuotedSize, t.QuotedBold, t.QuotedItalic));
    SetHex(editor, Id::QuotedTextColorBox, t.QuotedColor);
    SetHex(editor, Id::QuotedBackColorBox, t.QuotedBackGroundColor);
    SetText(editor, Id::QuotedPictureBox, FileNameFromPath(t.QuotedStationery));
    SetText(editor, Id::QuotedBorderBox, t.QuotedBorder);
    SetText(editor, Id::MidiBox, FileNameFromPath(t.YourMidi));
    SetText(editor, Id::MidiLoopBox, t.YourMIDIloop);
    SetText(editor, Id::WavBox, FileNameFromPath(t.YourWAV));
    SetText(editor, Id::WavLoopBox, t.YourWAVloop);
    SetText(editor, Id::MailMeBox, FileNameFromPath(t.MailToPicture));
    SelectEntry(editor, Id::MailMePosition, MailToPositionEntry(t.MailToPosition));
    for (char& c : t.YourHomePage)
        if (c == '\xFF') c = '"';
    SetText(editor, Id::HomePageBox, t.YourHomePage);
    ShowOptionalFile(editor, Id::TagFileBox, t.ThemeTagFile);
    ShowOptionalFile(editor, Id::ScriptBox, t.YourThemeScriptFile);
    SetCheck(editor, Id::MailMeRandom, t.MailToRandom == 1);
    SetCheck(editor, Id::VCardCheck, t.YourVCard == 1);
    SetCheck(editor, Id::PushAdCheck, t.PushAdDown == 1);
    if (ansi::Upper(requested) == "PLAIN TEXT") t.NoAdLine = 1;
    SetCheck(editor, Id::NoAdCheck, t.NoAdLine == 1);
}

std::string ReadOrEmpty(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) bytes.clear();
    return bytes;
}

bool Ask(HWND owner, const std::string& text) {
    return ShowMessage(text, MB_YESNO | MB_DEFBUTTON2, ProgramTitle, owner) == IDYES;
}

bool CategoryIsListed(HWND editor, const std::string& category) {
    HWND grid = editor ? GetDlgItem(editor, Id::CategoryGrid) : nullptr;
    const std::string key = ansi::Lower(ansi::Trim(category));
    const int rows = grid ? GridRowCount(grid) : 0;
    for (int row = 1; row <= rows; ++row)
        if (ansi::Lower(ansi::Trim(GridGetText(grid, 1, row))) == key) return true;
    return false;
}

// Makes the thumbnail of the theme in use from its sample page.
void MakeThumbnail(HWND editor) {
    const std::string thumbnail = AppPaths.ThemePicsFolder + CurrentThemeName + ".bmp";
    if (FileExists(thumbnail)) DeleteFileA(thumbnail.c_str());
    const std::string& script = CurrentTheme.YourThemeScriptFile;
    const std::string include = FileExists(script) ? "[[" + script + "]]" : "";
    const int noAd = CurrentTheme.NoAdLine;
    CurrentTheme.NoAdLine = 1;
    if (sampleBuilder && sampleBuilder(editor, include)) {
        PumpMessages(10);
        RenderThemeThumbnail(editor, AppPaths.TempBitmapPath, thumbnail);
    }
    CurrentTheme.NoAdLine = noAd;
}

}  // namespace

void SetThemeAppliedFollower(void (*follower)()) { appliedFollower = follower; }

bool BuildThemeSamplePage(HWND owner, const std::string& text) { return sampleBuilder && sampleBuilder(owner, text); }

void FollowThemeInCompose() {
    if (appliedFollower) appliedFollower();
}

int ApplyTheme(const std::string& name) {
    const std::string wanted = ansi::Trim(name);
    if (wanted.empty() || !FileExists(AppPaths.ThemeFilePath)) return 0;
    const std::string bytes = ReadOrEmpty(AppPaths.ThemeFilePath);
    if (bytes.empty()) return 0;
    const int keptSize = CurrentTheme.Size, keptQuotedSize = CurrentTheme.QuotedSize;
    CurrentTheme.FullScreenFlag = 0;
    for (const ThemeRecord& r : ReadThemeFileText(bytes)) {
        if (!ThemeNameMatches(r[TfName], wanted)) continue;
        PutThemeRecord(r);
        CurrentTheme.NoAdLine = static_cast<int>(RecordNumber(r[TfNoAdLine]));
        CurrentTheme.FullScreenFlag = 0;
        CurrentThemeName = r[TfName];
        HWND editor = ThemeEditor.ThemeEditorWindow;
        if (editor) SetWindowTextA(editor, EditorTitle().c_str());
        SetText(editor, Id::CategoryBox, CurrentTheme.Category);
        SetText(editor, Id::NameBox, wanted);
        LoadThemeScrollbarColors();
        CurrentTheme.YourStationery = RelocateDataPath(CurrentTheme.YourStationery);
        CurrentTheme.QuotedStationery = RelocateDataPath(CurrentTheme.QuotedStationery);
        CurrentTheme.YourMidi = RelocateDataPath(CurrentTheme.YourMidi);
        CurrentTheme.YourWAV = RelocateDataPath(CurrentTheme.YourWAV);
        CurrentTheme.MailToPicture = RelocateDataPath(CurrentTheme.MailToPicture);
        CurrentTheme.ThemeTagFile = RelocateDataPath(CurrentTheme.ThemeTagFile);
        CurrentTheme.YourThemeScriptFile = RelocateDataPath(CurrentTheme.YourThemeScriptFile);
        CurrentTheme.MailToRandom = r[TfMailToRandom] == "1" ? 1 : 0;
        if (CurrentTheme.Size == 0) CurrentTheme.Size = keptSize;
        if (CurrentTheme.QuotedSize == 0) CurrentTheme.QuotedSize = keptQuotedSize;
        FillEditorControls(editor, name);
        if (appliedFollower) appliedFollower();
        return 1;
    }
    return 1;
}

int SaveTheme() {
    HWND editor = ThemeEditor.ThemeEditorWindow;
    SaveThemeAs.SaveThemeAsName = editor ? ControlText(editor, Id::NameBox) : CurrentThemeName;
    if (editor) CurrentTheme.Category = ControlText(editor, Id::CategoryBox);
    SaveThemeAs.SaveThemeAsConfirmed = 0;
    ShowSaveThemeAs(editor);
    if (SaveThemeAs.SaveThemeAsConfirmed == 0) return 1;

    std::string typed = SaveThemeAs.SaveThemeAsName;
    std::string name = MakeSafeFileName(typed);
    for (char& c : name)
        if (c == '"') c = '\'';

    if (!CategoryIsListed(editor, CurrentTheme.Category) && !Ask(editor, NewCategoryQuestion(CurrentTheme.Category)))
        return 1;

    std::string kept;
    if (FileExists(AppPaths.ThemeFilePath)) {
        for (const std::string& line : RecordLines(ReadOrEmpty(AppPaths.ThemeFilePath))) {
            if (IsThemeLineOf(line, name)) {
                if (!Ask(editor, ReplaceThemeQuestion)) {
                    if (editor) EnableWindow(editor, TRUE);
                    return 1;
                }
                continue;
            }
            kept += line + "\r\n";
        }
    }

    SetText(editor, Id::CategoryBox, CurrentTheme.Category);
    SetText(editor, Id::NameBox, ansi::Trim(name));
    if (controlsReader) controlsReader();
    for (char& c : CurrentTheme.YourHomePage)
        if (c == '"') c = '\xFF';
    CurrentTheme.FullScreenFlag = 0;
    ThemeRecord record = CurrentThemeRecord();
    record[TfName] = name;
    record[TfNoAdLine] = std::to_string(CurrentTheme.NoAdLine);
    if (!WriteFileReplacing(AppPaths.ThemeFilePath, kept + WriteThemeLine(record) + "\r\n")) {
        ShowMessage("Cannot create File\r\n" + AppPaths.ThemeFilePath, MB_OK, ProgramTitle, editor);
        return 1;
    }
    SaveThemeScrollbarColors(name);

    std::string shownName = name;
    for (char& c : shownName)
        if (c == '\0') c = ' ';
    CurrentThemeName = ansi::Trim(shownName);
    if (editor) {
        FillThemeCategoryList(editor);
        FillThemeList(editor);
    }
    ApplyTheme(CurrentThemeName);
    MakeThumbnail(editor);

    SetText(editor, Id::NameBox, ansi::Trim(CurrentThemeName));
    if (editor) SetWindowTextA(editor, EditorTitle().c_str());
    if (appliedFollower) appliedFollower();
    Sleep(100);
    ShowDoneBox(editor);
    return 0;
}
