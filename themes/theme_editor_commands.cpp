/*
 * Turns the theme editor's button presses, box exits and menu choices into changes of the shared
 * CurrentTheme, then writes the new value back into the dialog. The file commands share one table,
 * RowOf, which ties a kind of file to its theme field, picker setting, filter and box. Colours and
 * fonts are edited on a copy and reach the theme only when accepted. Preview and OK first call
 * ReadThemeEditorControls, because typed values such as margins and loop counts reach the theme
 * only there. OK then ends the dialog with 1, while Cancel restores the rollback before ending it
 * with 0.
 */
#include "themes/theme_editor_commands.h"

#include <exception>

#include "base/file_pick.h"
#include "base/files.h"
#include "base/font_choice.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "decode/header_fields.h"
#include "text/text_util.h"
#include "themes/theme_apply.h"
#include "themes/theme_editor_controls.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_editor_rules.h"
#include "themes/theme_file.h"
#include "themes/theme_lists.h"
#include "themes/theme_scrollbar_dialog.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/message_box.h"
#include "toolkit/path_parts.h"

using namespace ThemeEditorId;

// PreviewThemeSample copies this text before it appends a script, so the constant is the same for
// each preview.
const char* const ThemeSampleText =
    "Hello Friend!<br /><br />You wrote...<br />[quote]In a reply, the Quoted Text comes here...[unquote]Your "
    "reply text comes here..<br /><br />Best wishes,<br />Your name.";

namespace {
// Null until SetThemeSampleShower installs a function. PreviewThemeSample tests it before the
// call, so without one the page is built but not shown.
void (*g_sampleShower)(HWND) = nullptr;

void RefreshCompose() { FollowThemeInCompose(); }
void Set(HWND w, int id, const std::string& text) { SetDlgItemTextA(w, id, text.c_str()); }

// The extensions run together, each with its own dot, and go to PickFile as one filter string.
constexpr const char* kPictures = ".png.gif.jpg.jpe.wmf.bmp";

// A file row: the field, the [Folders] setting that starts the picker (null: the field's own
// folder or a data folder), the filter and the editor box.
struct FileRow {
    // A reference into CurrentTheme: assigning to it changes the theme at once, with no copy back
    // needed.
    std::string& field;
    // Being null also marks the tag and script kinds, which are cleared, cancelled and stored
    // differently from the pictures and sounds.
    std::string* lastFolder;
    const char* filter;
    int box;
};

// Binds a kind to live theme and settings fields. Wav, for example, gives YourWAV, the Wav folder
// setting, ".wav" and WavBox. A new kind needs its own case here, or it is treated as a script.
FileRow RowOf(ThemeFileKind kind) {
    CurrentThemeFields& t = CurrentTheme;
    FoldersKeys& f = Settings.Folders;
    switch (kind) {
    case ThemeFileKind::Stationery: return {t.YourStationery, &f.Stationery, kPictures, StationeryDisplay};
    case ThemeFileKind::QuotedPicture: return {t.QuotedStationery, &f.QStationery, kPictures, QuotedPictureBox};
    case ThemeFileKind::Midi: return {t.YourMidi, &f.Midi, ".mid", MidiBox};
    case ThemeFileKind::Wav: return {t.YourWAV, &f.Wav, ".wav", WavBox};
    case ThemeFileKind::MailMe: return {t.MailToPicture, &f.MailMe, kPictures, MailMeBox};
    case ThemeFileKind::TagFile: return {t.ThemeTagFile, nullptr, ".tag", TagFileBox};
    case ThemeFileKind::Script: break;
    }
    // Script leaves the switch to end here, so that the function returns a row for any value.
    return {t.YourThemeScriptFile, nullptr, ".txt", ScriptBox};
}

// Tries the remembered setting first, then the folder of a field that has a drive letter, as in
// "c:\tags\my.tag". An empty or relative field falls through to the data folder. The size test
// comes first so that index 1 exists. The appended names have no leading backslash, so
// ProgramFolder has to end with one.
std::string PickerStart(ThemeFileKind kind, const FileRow& row) {
    if (row.lastFolder) return *row.lastFolder;
    if (row.field.size() > 1 && row.field[1] == ':') return FolderOfPath(row.field);
    return ProgramFolder + (kind == ThemeFileKind::TagFile ? "om_Data\\om_Taglines" : "OM_Data\\OM_ThemeScripts");
}

// The colour field a colour box shows.
COLORREF* ColorFieldOf(int boxId) {
    switch (boxId) {
    case BorderColorBox: return &CurrentTheme.BorderColor;
    case TextColorBox: return &CurrentTheme.Color;
    case BackColorBox: return &CurrentTheme.BackGroundColor;
    case QuotedTextColorBox: return &CurrentTheme.QuotedColor;
    case QuotedBackColorBox: return &CurrentTheme.QuotedBackGroundColor;
    }
    // Null means that the box has no colour field; CheckColorBox and ChooseThemeColor then return
    // without changing anything.
    return nullptr;
}

void IncorrectColor(HWND editor) { ShowMessage("Incorrect Color code...", MB_OK, ProgramTitle, editor); }

// The system colour dialog shows its tooltips even where the user turned them off.
bool ColorDialog(HWND owner, COLORREF& color) {
    // The previous value is kept rather than assumed, so it comes back unchanged after OK and
    // after Cancel.
    const int tips = ShowToolTips;
    ShowToolTips = 1;
    const bool chosen = ChooseColorFrom(owner, color);
    ShowToolTips = tips;
    return chosen;
}

// Lets the dialog work on a copy of the four font values. A result of 0 or less returns before the
// copy is written back, so a cancelled dialog leaves the theme's font as it was. The colour is
// passed by value and therefore does not come back to the caller.
int ChooseFontInto(HWND owner, std::string& face, int& size, int& bold, int& italic, COLORREF color) {
    FontChoice choice{face, size, bold, italic};
    const int result = ChooseSharedFont(owner, choice, color);
    if (result <= 0) return result;
    face = choice.face;
    size = choice.points;
    bold = choice.bold;
    italic = choice.italic;
    return result;
}
}  // namespace

void SetThemeSampleShower(void (*shower)(HWND)) { g_sampleShower = shower; }

// The code goes into the box before it is checked, so that the user sees the text the message is
// about. Only a valid code reaches BackGroundColor; a name without a code changes neither the box
// nor the field.
void TakeStationeryNameColor(HWND editor, const std::string& path) {
    const std::string code = StationeryNameColor(path);
    if (code.empty()) return;
    Set(editor, BackColorBox, code);
    if (!CheckedColorCode(code)) {
        IncorrectColor(editor);
        return;
    }
    CurrentTheme.BackGroundColor = HexToColor(code);
}

// A picked file is stored in the theme and its name shown. What a cancelled picker does depends on
// the kind: pictures and sounds are cleared as by their Clear button, a tag file stays and its
// name is shown again, and a script stays behind an empty box.
void ChooseThemeFile(HWND editor, ThemeFileKind kind) {
    try {
        FileRow row = RowOf(kind);
        const FilePicked picked = PickFile(editor, {PickerStart(kind, row), row.filter});
        const bool ownFolder = !row.lastFolder;  // tag and script files
        // A choice without a path counts as none.
        if (picked.selected != 1 || picked.path.empty()) {
            if (!ownFolder) ClearThemeFile(editor, kind);
            else if (kind == ThemeFileKind::TagFile) Set(editor, row.box, FileNameFromPath(row.field));
            else Set(editor, row.box, "");  // the script stays, its box shows nothing
            return;
        }
        // Tag and script paths are stored in lower case and leave both the [Folders] settings and
        // the compose window alone.
        if (ownFolder) {
            row.field = ansi::Lower(picked.path);
            Set(editor, row.box, FileNameFromPath(row.field));
            return;
        }
        // The field is set before the box text and the compose window, since both are derived from
        // it.
        row.field = picked.path;
        *row.lastFolder = picked.path;
        const bool stationery = kind == ThemeFileKind::Stationery;
        Set(editor, row.box, stationery ? StationeryDisplayFor(row.field) : FileNameFromPath(row.field));
        RefreshCompose();
        if (stationery) TakeStationeryNameColor(editor, row.field);
    } catch (const std::exception& e) {
        // A failure in the picker or a later step ends as a message; fields assigned before it
        // keep their new values.
        ShowMessage(e.what(), MB_OK, ProgramTitle, editor);
    }
}

// Pictures and sounds keep the folder part of their path, while tag and script fields become
// empty. "c:\sounds\ding.wav" thus loses only its file name. Code that asks whether a picture is
// set looks for a dot in the field, so a plain folder counts as no picture.
void ClearThemeFile(HWND editor, ThemeFileKind kind) {
    FileRow row = RowOf(kind);
    if (row.lastFolder) row.field = FolderOfPath(row.field);
    else row.field.clear();
    Set(editor, row.box, "");
    if (row.lastFolder) RefreshCompose();
}

void ChooseStationery(HWND editor) { ChooseThemeFile(editor, ThemeFileKind::Stationery); }
void ClearStationery(HWND editor) { ClearThemeFile(editor, ThemeFileKind::Stationery); }

// A rejected text stays in the box for correction and the field keeps its last colour. An accepted
// one is written back in the tidied form, and the field is set from that same form.
void CheckColorBox(HWND editor, int boxId) {
    COLORREF* field = ColorFieldOf(boxId);
    if (!field) return;
    const auto kept = CheckedColorCode(ControlText(editor, boxId));
    if (!kept) {
        IncorrectColor(editor);
        return;
    }
    Set(editor, boxId, *kept);
    *field = HexToColor(*kept);
}

// The box is rewritten after Cancel too, which replaces typed text that was not taken with the
// colour the theme really has.
void ChooseThemeColor(HWND editor, int boxId) {
    COLORREF* field = ColorFieldOf(boxId);
    if (!field) return;
    COLORREF color = *field;
    if (ColorDialog(editor, color)) *field = color;
    Set(editor, boxId, ColorToHex(*field));
}

// Touches neither CurrentTheme nor a control; the caller decides what to do with the digits.
std::string ChooseColorHex(const std::string& color, HWND owner) {
    COLORREF c = HexToColor(color);
    return ColorDialog(owner, c) ? ColorToHex(c) : "";
}

int ChooseMessageFont(HWND owner) {
    CurrentThemeFields& t = CurrentTheme;
    return ChooseFontInto(owner, t.Face, t.Size, t.Bold, t.Italic, t.Color);
}

int ChooseQuotedFont() {
    CurrentThemeFields& t = CurrentTheme;
    // Owned by the open editor, so that the editor cannot be used behind the dialog.
    HWND owner = ThemeEditor.ThemeEditorWindow ? ThemeEditor.ThemeEditorWindow : MainWindow;
    return ChooseFontInto(owner, t.QuotedFace, t.QuotedSize, t.QuotedBold, t.QuotedItalic, t.QuotedColor);
}

// The dialog's result can be ignored: after Cancel the font fields are unchanged, so the box gets
// the same description again.
void PickThemeMessageFont(HWND editor) {
    ChooseMessageFont(editor);
    Set(editor, MessageFontBox, MessageFontDescription());
    RefreshCompose();
}

void PickQuotedFont(HWND editor) {
    ChooseQuotedFont();
    Set(editor, QuotedFontBox, QuotedFontDescription());
}

void ClearMoveButtons(HWND editor) {
    CurrentTheme.MoveVertical = 0;
    CurrentTheme.MoveHorizontal = 0;
    // Relies on the four direction ids being consecutive, 5909 to 5912. MoveNone, 5913, lies
    // outside the loop.
    for (int id = MoveUp; id <= MoveRight; ++id) CheckDlgButton(editor, id, BST_UNCHECKED);
}

void OpenThemeScrollbarSettings(HWND editor) {
    ShowThemeScrollbarDialog(editor);
    Set(editor, ScrollBarMode, ScrollbarModeText());
}

// The busy flag turns away a second preview that arrives while the first still runs, for instance
// through the message loop of a warning box that ReadThemeEditorControls shows.
void PreviewThemeSample(HWND editor) {
    if (ThemeEditor.ThemePreviewBusy) return;
    ThemeEditor.ThemePreviewBusy = 1;
    ReadThemeEditorControls();
    std::string text = ThemeSampleText;
    const std::string& script = CurrentTheme.YourThemeScriptFile;
    // The script is added as its path in double square brackets, and only when the file exists.
    if (!script.empty() && FileExists(script)) text += "[[" + script + "]]";
    if (BuildThemeSamplePage(editor, text) && g_sampleShower) g_sampleShower(editor);
    ThemeEditor.ThemePreviewBusy = 0;
}

// Each failed check returns without closing, so the user can correct the choice in the open
// editor. The stationery check can come before the controls are read because its path lives in
// CurrentTheme, not in a control.
void ConfirmThemeEditor(HWND editor) {
    const std::string stationery = ansi::Lower(CurrentTheme.YourStationery);
    if (stationery.ends_with(".htm") || stationery.ends_with(".html")) {
        ShowMessage("Please select a .GIF or .JPG background image.", MB_OK, ProgramTitle, editor);
        return;
    }
    ReadThemeEditorControls();
    // MailToRandom is taken from its check box by the call above, so this test has to follow it.
    if (CurrentTheme.MailToRandom == 1) {
        const std::string folder = FolderOfPath(CurrentTheme.MailToPicture);
        const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(folder.c_str());
        // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be
        // ruled out before that bit is tested.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ShowMessage("Please select a Mail-Me! picture. The next times Ostra Mail will pick from that folder.",
                        MB_OK, ProgramTitle, editor);
            return;
        }
    }
    ThemeEditor.ThemeEditorUsed = 1;
    CloseWindowFromTable(editor, 1);
}

void CancelThemeEditor(HWND editor) {
    // The rollback would destroy the editor itself; the dialog host ends it instead, so that
    // the compose window under it is enabled again.
    ThemeEditor.ThemeEditorWindow = nullptr;
    // Must run after the handle is set to null and before the dialog is ended.
    RestoreThemeRollback();
    CloseWindowFromTable(editor, 0);
}

// Works on the name in the box, which need not be the theme now loaded. Built-in names are ignored
// without a message, and No is the default answer.
void RemoveTheme(HWND editor) {
    const std::string name = ansi::Trim(ControlText(editor, NameBox));
    if (IsBuiltInThemeName(name)) return;
    const int answer = ShowMessage("Removing Theme...\r\n" + name + "\r\nAre you sure?",
                                   MB_YESNO | MB_DEFBUTTON2, ProgramTitle, editor);
    if (answer != IDYES) return;
    std::string themes, bars;
    // Read before anything is deleted, so that an unreadable theme file ends the command with the
    // thumbnail and both lists untouched.
    if (!ReadWholeFile(AppPaths.ThemeFilePath, themes)) {
        ShowMessage("Cannot read " + AppPaths.ThemeFilePath + ".", MB_OK, ProgramTitle, editor);
        return;
    }
    // The scroll bar file is optional: if it cannot be read, it is not written either.
    const bool haveBars = ReadWholeFile(AppPaths.ThemeScrollbarPath, bars);
    // The typed name passes the file-name rules first, so that no name reaches another file.
    std::string safeName = name;
    safeName = MakeSafeFileName(safeName);
    const std::string thumbnail = AppPaths.ThemePicsFolder + safeName + ".bmp";
    if (!safeName.empty() && FileExists(thumbnail)) DeleteFileA(thumbnail.c_str());
    WriteFileReplacing(AppPaths.ThemeFilePath, WithoutThemeLines(themes, name));
    if (haveBars) WriteFileReplacing(AppPaths.ThemeScrollbarPath, WithoutThemeLines(bars, name));
    Sleep(100);
    // The selection falls back to "Default" under "Show all" before the lists, boxes and title are
    // refreshed, because the name box and the title are built from these values.
    ThemeEditor.SelectedThemeCategory = "Show all";
    CurrentThemeName = "Default";
    LoadThemeScrollbarColors();
    FillThemeCategoryList(editor);
    FillThemeList(editor);
    Set(editor, CategoryBox, CurrentTheme.Category);
    Set(editor, NameBox, ansi::Trim(CurrentThemeName));
    SetWindowTextA(editor, ThemeEditorTitle(ThemeEditor.SelectedThemeCategory, CurrentThemeName).c_str());
    RefreshCompose();
}

void ApplyPlacementPreset(HWND editor) {
    const PlacementPreset* preset = FindPlacementPreset(ControlText(editor, PlacementList));
    if (!preset) return;
    // The placement digit becomes an offset from the first option: "1" gives 5803 + 0, PlaceVert,
    // and "4" gives 5803 + 3, PlaceNone. This needs a first character from '1' to '4'.
    CheckOption(editor, PlaceVert, PlaceNone, PlaceVert + (preset->placement[0] - '1'));
    CurrentTheme.YourPlacement = preset->placement;
    CurrentTheme.YourPercentLeft = preset->percentLeft;
    CurrentTheme.YourPercentTop = preset->percentTop;
    Set(editor, PercentLeftBox, preset->percentLeft);
    Set(editor, PercentTopBox, preset->percentTop);
}

// The placement must begin with '1' to '4', since it selects the option by offset; "3" checks
// 5805, PlaceBoth.
void SetRepeatPlacement(HWND editor, const char* placement, int listEntry) {
    CheckOption(editor, PlaceVert, PlaceNone, PlaceVert + (placement[0] - '1'));
    CurrentTheme.YourPlacement = placement;
    CurrentTheme.YourPercentLeft = "0";
    CurrentTheme.YourPercentTop = "0";
    Set(editor, PercentLeftBox, "0");
    Set(editor, PercentTopBox, "0");
    // CB_SETCURSEL sends no selection-change notification, so moving the list does not count as a
    // choice by the user.
    SendDlgItemMessageA(editor, PlacementList, CB_SETCURSEL, static_cast<WPARAM>(listEntry), 0);
}
