/*
 * Copies the working theme into the open editor's controls and back again. ShowThemeInEditor fills
 * the window and corrects a few theme fields on the way; ReadThemeEditorControls takes the typed
 * and ticked values back, filling in defaults for some empty ones. File boxes hold only display
 * names, so chosen paths and fonts are not read back from them: those stay in CurrentTheme, where
 * the commands put them. Both directions use the same ids and codes, so a change to one side needs
 * the matching change in the other.
 */
#include "themes/theme_editor_controls.h"

#include "base/files.h"
#include "base/font_text.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/settings.h"
#include "base/tag_lines.h"
#include "text/text_util.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_editor_rules.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/path_parts.h"

using namespace ThemeEditorId;

namespace {
bool Checked(HWND w, int id) { return IsDlgButtonChecked(w, id) == BST_CHECKED; }
void Set(HWND w, int id, const std::string& text) { SetDlgItemTextA(w, id, text.c_str()); }
// Any nonzero value ticks the box, so theme flags can be passed as they are.
void Tick(HWND w, int id, int on) { CheckDlgButton(w, id, on ? BST_CHECKED : BST_UNCHECKED); }

// A file field shown by its file name only while the file exists; else emptied.
void ShowExistingFile(HWND w, int id, std::string& field) {
    // The field is a reference, so a path whose file is gone is dropped from the theme as well as
    // from the display.
    if (!field.empty() && !FileExists(field)) field.clear();
    Set(w, id, FileNameFromPath(field));
}
}  // namespace

std::string StationeryDisplayFor(const std::string& path) {
    std::string width, height;
    // A value without a dot, such as a bare folder, is not measured. Width and height then stay
    // empty and atoi turns them into 0.
    if (path.find('.') != std::string::npos) MeasurePicture(path, width, height);
    return StationeryDisplayText(path, std::atoi(width.c_str()), std::atoi(height.c_str()));
}

std::string QuotedFontDescription() {
    return FontDescription(CurrentTheme.QuotedFace, CurrentTheme.QuotedSize, CurrentTheme.QuotedBold,
                           CurrentTheme.QuotedItalic);
}

std::string ScrollbarModeText() { return ThemeScrollbarColors.Quick ? "QUICK Applied" : "DETAILED Applied"; }

// Walks the ids from first to last, so a group's ids must be consecutive. If `checked` lies
// outside the range, the whole group ends up cleared.
void CheckOption(HWND editor, int first, int last, int checked) {
    for (int id = first; id <= last; ++id) Tick(editor, id, id == checked);
}

// Each value is written to its control in turn, and the corrections near the end are made before
// the control concerned is set, so that window and theme agree.
void ShowThemeInEditor() {
    HWND w = ThemeEditor.ThemeEditorWindow;
    if (!w) return;
    CurrentThemeFields& t = CurrentTheme;
    Set(w, CategoryBox, t.Category);
    Set(w, NameBox, ansi::Trim(CurrentThemeName));
    Set(w, StationeryDisplay, StationeryDisplayFor(t.YourStationery));
    const std::string& p = t.YourPlacement;
    // "3" and any unexpected or empty value select PlaceBoth.
    CheckOption(w, PlaceVert, PlaceNone, p == "1" ? PlaceVert : p == "2" ? PlaceHor : p == "4" ? PlaceNone : PlaceBoth);
    Set(w, PercentLeftBox, t.YourPercentLeft);
    Set(w, PercentTopBox, t.YourPercentTop);
    Set(w, MarginLeftBox, t.MarginLeft);
    Set(w, MarginRightBox, t.MarginRight);
    Set(w, MarginTopBox, t.MarginTop);
    // Only "1" means fixed; an empty or other value shows as Scroll.
    CheckOption(w, Fixed, Scroll, t.YourFixed == "1" ? Fixed : Scroll);
    // In both directions 0 ticks nothing: vertical 1 is up and 2 is down, horizontal 1 is left and
    // 2 is right.
    Tick(w, MoveUp, t.MoveVertical == 1);
    Tick(w, MoveDown, t.MoveVertical == 2);
    Tick(w, MoveLeft, t.MoveHorizontal == 1);
    Tick(w, MoveRight, t.MoveHorizontal == 2);
    CheckOption(w, ScrollBarYes, ScrollBarNo, t.ViewScrollBar == "1" ? ScrollBarYes : ScrollBarNo);
    Set(w, ScrollBarMode, ScrollbarModeText());
    Set(w, BorderWidthBox, t.BorderWidth);
    Set(w, BorderColorBox, ColorToHex(t.BorderColor));
    Set(w, MessageFontBox, MessageFontDescription());
    Set(w, TextColorBox, ColorToHex(t.Color));
    Set(w, BackColorBox, ColorToHex(t.BackGroundColor));
    Set(w, QuotedFontBox, QuotedFontDescription());
    Set(w, QuotedTextColorBox, ColorToHex(t.QuotedColor));
    Set(w, QuotedBackColorBox, ColorToHex(t.QuotedBackGroundColor));
    Set(w, QuotedPictureBox, FileNameFromPath(t.QuotedStationery));
    Set(w, QuotedBorderBox, t.QuotedBorder);
    Set(w, MidiBox, FileNameFromPath(t.YourMidi));
    Set(w, MidiLoopBox, t.YourMIDIloop);
    Set(w, WavBox, FileNameFromPath(t.YourWAV));
    Set(w, WavLoopBox, t.YourWAVloop);
    Set(w, MailMeBox, FileNameFromPath(t.MailToPicture));
    HWND position = GetDlgItem(w, MailMePosition);
    // Starting at -1 searches the whole list for the complete text, so an entry that merely begins
    // with it does not match.
    const LRESULT found = SendMessageA(position, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(t.MailToPosition.c_str()));
    // An empty or unknown position selects the first entry, whose text the next
    // ReadThemeEditorControls then stores as MailToPosition.
    SendMessageA(position, CB_SETCURSEL, t.MailToPosition.empty() || found == CB_ERR ? 0 : found, 0);
    Tick(w, MailMeRandom, t.MailToRandom);
    ShowExistingFile(w, TagFileBox, t.ThemeTagFile);
    ShowExistingFile(w, ScriptBox, t.YourThemeScriptFile);
    t.YourHomePage = HomePageText(t.YourHomePage);
    Set(w, HomePageBox, t.YourHomePage);
    Tick(w, VCardCheck, t.YourVCard);
    Tick(w, PushAdCheck, t.PushAdDown);
    // Set before the tick below, so that the check box shows the forced value.
    if (IsPlainTextTheme(CurrentThemeName)) t.NoAdLine = 1;
    Tick(w, NoAdCheck, t.NoAdLine);
}

// Fills CurrentTheme from the window, and also changes CurrentThemeName and the tag line in
// Settings. The equal-colour warnings only inform: reading goes on after them, and the caller gets
// no result to test.
void ReadThemeEditorControls() {
    HWND w = ThemeEditor.ThemeEditorWindow;
    if (!w) return;
    CurrentThemeFields& t = CurrentTheme;
    t.Category = ControlText(w, CategoryBox);
    // Read early because the NoAdLine rule further down depends on the name. The text is taken
    // untrimmed, whereas ShowThemeInEditor trims it for display.
    CurrentThemeName = ControlText(w, NameBox);
    // If both boxes of a pair are ticked, the first one tested wins: up over down, and left over
    // right.
    t.MoveVertical = Checked(w, MoveUp) ? 1 : Checked(w, MoveDown) ? 2 : 0;
    t.MoveHorizontal = Checked(w, MoveLeft) ? 1 : Checked(w, MoveRight) ? 2 : 0;
    t.MarginLeft = ControlText(w, MarginLeftBox);
    t.MarginRight = ControlText(w, MarginRightBox);
    t.MarginTop = ControlText(w, MarginTopBox);
    t.BorderWidth = ControlText(w, BorderWidthBox);
    // An empty width becomes "0", so the theme holds a number even when the box was left blank.
    if (t.BorderWidth.empty()) t.BorderWidth = "0";
    t.Color = HexToColor(ControlText(w, TextColorBox));
    t.QuotedColor = HexToColor(ControlText(w, QuotedTextColorBox));
    t.BackGroundColor = HexToColor(ControlText(w, BackColorBox));
    // A dot in the stationery path stands for a picture file, which covers the background colour;
    // the warning is left out then.
    if (t.BackGroundColor == t.Color && t.YourStationery.find('.') == std::string::npos)
        ShowMessage("Fore- and Background Color are equal... your text will be invisible!.", MB_OK, ProgramTitle, w);
    t.QuotedBackGroundColor = HexToColor(ControlText(w, QuotedBackColorBox));
    if (t.QuotedBackGroundColor == t.QuotedColor && t.QuotedStationery.find('.') == std::string::npos)
        ShowMessage("Quoted Fore- and Background Colors are equal... your text will be invisible!.", MB_OK,
                    ProgramTitle, w);
    NameKeys& name = Settings.Name;
    // Option "1" draws a new random line on each reading, "2" frames the line already there, and
    // "3" empties it. With any other value the line stays as it is.
    if (name.YourTagOption == "1") {
        // The theme's own tag file gives way to the general one when it is unset or missing. This
        // has to be settled before a line is picked.
        if (t.ThemeTagFile.empty() || !FileExists(t.ThemeTagFile)) t.ThemeTagFile = name.YourTagFile;
        name.YourTagLine = PickRandomTagLine();
        name.YourTagLine = FramedTagLine(name.YourTagLine);
    } else if (name.YourTagOption == "2") {
        name.YourTagLine = FramedTagLine(name.YourTagLine);
    } else if (name.YourTagOption == "3") {
        name.YourTagLine.clear();
    }
    t.YourHomePage = ControlText(w, HomePageBox);
    // With none of the four options checked, the earlier placement is kept.
    if (Checked(w, PlaceVert)) t.YourPlacement = "1";
    else if (Checked(w, PlaceHor)) t.YourPlacement = "2";
    else if (Checked(w, PlaceBoth)) t.YourPlacement = "3";
    else if (Checked(w, PlaceNone)) t.YourPlacement = "4";
    t.YourFixed = Checked(w, Fixed) ? "1" : "0";
    t.ViewScrollBar = Checked(w, ScrollBarYes) ? "1" : "0";
    t.YourPercentLeft = ControlText(w, PercentLeftBox);
    t.YourPercentTop = ControlText(w, PercentTopBox);
    t.QuotedBorder = ControlText(w, QuotedBorderBox);
    t.YourMIDIloop = ControlText(w, MidiLoopBox);
    t.YourWAVloop = ControlText(w, WavLoopBox);
    t.MailToPosition = ControlText(w, MailMePosition);
    t.MailToRandom = Checked(w, MailMeRandom);
    t.YourVCard = Checked(w, VCardCheck);
    t.PushAdDown = Checked(w, PushAdCheck);
    // A plain text theme gets 1 even when the box is not ticked, the same rule ShowThemeInEditor
    // applies.
    t.NoAdLine = Checked(w, NoAdCheck) || IsPlainTextTheme(CurrentThemeName) ? 1 : 0;
    const std::string border = ControlText(w, BorderColorBox);
    // An empty box falls back to C0C0C0, so HexToColor does not get an empty string for the
    // border.
    t.BorderColor = HexToColor(border.empty() ? "C0C0C0" : border);
    // Bold counts 1 and italic 2, so the sum tells the four styles apart: 0 plain, 1 bold, 2
    // italic, 3 both.
    t.FontStyle = (t.Bold ? 1 : 0) + (t.Italic ? 2 : 0);
    t.QuotedFontStyle = (t.QuotedBold ? 1 : 0) + (t.QuotedItalic ? 2 : 0);
}
