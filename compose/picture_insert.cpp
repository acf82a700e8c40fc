/*
 * Runs the picture and smiley commands of the compose window, from choosing a file to pasting its
 * markup into the editor. The properties dialog and InsertPicture talk through the shared record
 * P: button handlers collect the controls into it, set a flag and close the window, and
 * InsertPicture reads the flags to choose the next step. Settings fill the record at the first
 * picture and receive it back after the dialogs, whether the picture was accepted or not.
 */
#include "compose/picture_insert.h"

#include <richedit.h>

#include "base/paths.h"
#include "base/picture_size.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_formatting.h"
#include "compose/compose_pickers.h"
#include "compose/popup_picture.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

const char* const AbsolutePlacementQuestionStart = "You have selected:";
const char* const NoTransitionWithFullScreenText = "Sorry, no Transition with Full Screen.";
const char* const NoMoreThumbnailsText = "This text holds 99 thumbnails already: no more can be added.";

namespace {

using namespace PictureId;
// A reference, not a copy: changes made here are what the other picture dialogs see, and what they
// set is read back here.
PicturePropertiesRecord& P = PictureProperties;

// A setting of nothing but blanks counts as missing, so FromLeft "  " becomes "0".
std::string OrStart(const std::string& value, const char* start) { return ansi::Trim(value).empty() ? start : value; }

// The [Picture] settings into the record, once a run.
void SeedFromSettings() {
    // After the first call the record is the source and the settings are just its store, so a
    // setting changed elsewhere during the run does not reach the dialog.
    static bool seeded = false;
    if (seeded) return;
    seeded = true;
    const PictureKeys& k = Settings.Picture;
    P.File = Settings.Name.YourPicture;
    P.FromLeft = OrStart(k.FromLeft, "0");
    P.LeftUnit = OrStart(k.FromLeftType, "px");
    P.FromTop = OrStart(k.FromTop, "0");
    P.TopUnit = OrStart(k.FromTopType, "px");
    P.MarginLeft = OrStart(k.MarginLeft, "0");
    P.MarginRight = OrStart(k.MarginRight, "0");
    P.BorderWidth = OrStart(k.BorderWidth, "0");
    P.ZIndex = OrStart(k.ZIndex, "-1");
}

// Also runs after a cancel, when the record holds what CancelPicture collected.
void StoreInSettings() {
    PictureKeys& k = Settings.Picture;
    Settings.Name.YourPicture = P.File;
    k.FromLeft = P.FromLeft;
    k.FromLeftType = P.LeftUnit;
    k.FromTop = P.FromTop;
    k.FromTopType = P.TopUnit;
    k.MarginLeft = P.MarginLeft;
    k.MarginRight = P.MarginRight;
    k.BorderWidth = P.BorderWidth;
    k.ZIndex = P.ZIndex;
    k.MouseOverText = P.MouseOverText;
}

// The chosen path: the picker's, else its last choice; "" when nothing was chosen.
std::string PickedPath(HWND dlg, const std::string& start) {
    const FilePickerOutcome out = PickPictureFile(dlg, {.Path = start, .Filter = PictureFileTypes});
    if (!out.Selected) return "";
    return ansi::Trim(out.Path).empty() ? ansi::Trim(FilePicker.LastChoice) : out.Path;
}

// ---- the dialog ----

void FillList(HWND dlg, int id, std::initializer_list<const char*> items, const std::string& stored) {
    HWND list = GetDlgItem(dlg, id);
    // The first item stays chosen when `stored` matches none, and the match is case-sensitive. The
    // count equals the list's own index as long as the box starts empty and is not sorted.
    int index = 0, chosen = 0;
    for (const char* item : items) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        if (stored == item) chosen = index;
        ++index;
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

std::string ListText(HWND dlg, int id) {
    HWND list = GetDlgItem(dlg, id);
    const LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected.
    if (at < 0) return "";
    // The length leaves out the closing null that CB_GETLBTEXT writes, hence one more character;
    // the resize then drops it. "Left" uses a buffer of 5 and ends with 4.
    std::string text(static_cast<size_t>(SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Must run while the window is still open, as it reads the controls. Lightbox is not collected
// here, so its value is the one LightboxClicked last set. The tidying comes last because it works
// on the whole record.
void CollectPictureProperties(HWND dlg) {
    P.LeftSide = ListText(dlg, LeftSide);
    P.TopSide = ListText(dlg, TopSide);
    P.FromLeft = ControlText(dlg, FromLeft);
    P.LeftUnit = ListText(dlg, LeftUnit);
    P.FromTop = ControlText(dlg, FromTop);
    P.TopUnit = ListText(dlg, TopUnit);
    P.Placement = ListText(dlg, Placement);
    P.Position = ListText(dlg, Position);
    P.MarginLeft = ControlText(dlg, MarginLeft);
    P.MarginRight = ControlText(dlg, MarginRight);
    P.BorderWidth = ControlText(dlg, BorderWidth);
    P.ZIndex = ControlText(dlg, ZIndex);
    P.HorizontalFlip = Checked(dlg, HorizontalFlip);
    P.VerticalFlip = Checked(dlg, VerticalFlip);
    P.Thumbnail = Checked(dlg, Thumbnail);
    P.MouseOverText = ControlText(dlg, MouseOver);
    P.Transition = ListText(dlg, Transition);
    TidyCollectedPicture(P);
}

void AcceptPicture(HWND dlg) {
    CollectPictureProperties(dlg);
    // Asked for "Absolute" together with Left, Right or Center. A thumbnail is exempt.
    if (!P.Thumbnail && P.Position == "Absolute" && P.Placement != "Default") {
        const std::string question =
            std::string(AbsolutePlacementQuestionStart) + "\r\n\r\nPosition = Absolute\r\nand\r\nPlacement = " + P.Placement +
            "\r\n\r\nThis combination may not work as intended. If you want to position the picture at a fixed place, "
            "measured from the top-left corner of the screen then you are advised to set Placement to Default."
            "\r\n\r\nDo you want to continue anyway?";
        // "No" is the preset button, and choosing it leaves the dialog open for a correction. The
        // acceptance flag is set after this point, so a refused combination is never inserted.
        if (ShowMessage(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, ProgramTitle, dlg) == IDNO) return;
    }
    P.Accepted = 1;
    CloseWindowFromTable(dlg, 1);
}

// The values are collected although the picture is refused, so the next dialog opens with them.
void CancelPicture(HWND dlg) {
    CollectPictureProperties(dlg);
    P.Accepted = 0;
    CloseWindowFromTable(dlg, 0);
}

// Ticking the box leaves this dialog at once, while clearing it just updates the record. The
// window closes with 0 as for a cancel, and ToLightbox is what tells InsertPicture the difference.
void LightboxClicked(HWND dlg) {
    P.Lightbox = Checked(dlg, Lightbox);
    if (!P.Lightbox) return;
    CollectPictureProperties(dlg);
    P.ToLightbox = 1;
    CloseWindowFromTable(dlg, 0);
}

// Works like LightboxClicked, but InsertPicture takes the tick itself as acceptance: the thumbnail
// is inserted without OK, and the question in AcceptPicture is not asked.
void ThumbnailClicked(HWND dlg) {
    P.Thumbnail = Checked(dlg, Thumbnail);
    if (!P.Thumbnail) return;
    CollectPictureProperties(dlg);
    P.ThumbnailNow = 1;
    CloseWindowFromTable(dlg, 0);
}

// The Cancel button and the close command share one handler, so both ways out keep the entered
// values.
constexpr CommandRow kPictureCommands[] = {
    {.id = Ok, .tooltip = "Control -  %FRMPICTURE_BTNNOBKGIMAGE", .run = AcceptPicture},
    {.id = Cancel, .run = CancelPicture},
    {.id = CmdClose, .run = CancelPicture},
    {.id = Lightbox, .run = LightboxClicked},
    {.id = Thumbnail, .run = ThumbnailClicked},
};

// Both margins go through PlacementMargins by way of local copies and are then written back, so
// the boxes show what will be collected.
void ApplyPlacementMargins(HWND dlg) {
    std::string left = ControlText(dlg, MarginLeft), right = ControlText(dlg, MarginRight);
    PlacementMargins(ListText(dlg, Placement), left, right);
    SetDlgItemTextA(dlg, MarginLeft, left.c_str());
    SetDlgItemTextA(dlg, MarginRight, right.c_str());
}

struct PictureDialogState {
    int unused = 0;
};

void BuildPictureDialog(HWND dlg) {
    // A path without a backslash is shown whole; "c:\pics\a.gif" shows as "a.gif". The string must
    // outlive the table below, which holds a pointer into it.
    const std::string name = P.File.substr(P.File.find_last_of('\\') == std::string::npos ? 0 : P.File.find_last_of('\\') + 1);
    // Refuses typed characters that are not digits. The Z-Index box goes without it, since its
    // values may be negative, as its start value "-1" is.
    constexpr DWORD digits = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP;
    const ControlRow rows[] = {
        {Heading, ControlKind::Label, "PICTURE PROPERTIES", 5, 4, 202, 9, SS_CENTER},
        {4502, ControlKind::Label, "File Name", 7, 17, 50, 9},
        {FileName, ControlKind::Edit, name.c_str(), 60, 15, 145, 12, ES_READONLY | ES_AUTOHSCROLL},
        {4504, ControlKind::Label, "Width", 7, 31, 50, 9},
        {Width, ControlKind::Edit, P.Width.c_str(), 60, 29, 30, 12, ES_READONLY},
        {4506, ControlKind::Label, "px", 93, 31, 10, 9},
        {4507, ControlKind::Label, "Height", 110, 31, 30, 9},
        {Height, ControlKind::Edit, P.Height.c_str(), 142, 29, 30, 12, ES_READONLY},
        {4509, ControlKind::Label, "px", 175, 31, 10, 9},
        {4514, ControlKind::Label, "Position from:", 7, 46, 50, 9},
        DropDownListRow(LeftSide, 60, 44, 40),
        {FromLeft, ControlKind::Edit, P.FromLeft.c_str(), 103, 44, 28, 12, digits},
        DropDownListRow(LeftUnit, 134, 44, 30),
        DropDownListRow(TopSide, 60, 59, 40),
        {FromTop, ControlKind::Edit, P.FromTop.c_str(), 103, 59, 28, 12, digits},
        DropDownListRow(TopUnit, 134, 59, 30),
        DropDownListRow(Position, 167, 44, 40),
        {4518, ControlKind::Label, "Placement", 7, 76, 50, 9},
        DropDownListRow(Placement, 60, 74, 50),
        {4519, ControlKind::Label, "Margin Left", 7, 91, 50, 9},
        {MarginLeft, ControlKind::Edit, "0", 60, 89, 25, 12, digits},
        {4520, ControlKind::Label, "px", 88, 91, 10, 9},
        {4521, ControlKind::Label, "Margin Right", 110, 91, 50, 9},
        {MarginRight, ControlKind::Edit, "0", 160, 89, 25, 12, digits},
        {4522, ControlKind::Label, "px", 188, 91, 10, 9},
        {4523, ControlKind::Label, "Border Width", 7, 106, 50, 9},
        {BorderWidth, ControlKind::Edit, P.BorderWidth.c_str(), 60, 104, 25, 12, digits},
        {4524, ControlKind::Label, "px", 88, 106, 10, 9},
        {4525, ControlKind::Label, "Z-Index", 110, 106, 50, 9},
        {ZIndex, ControlKind::Edit, P.ZIndex.c_str(), 160, 104, 25, 12, ES_AUTOHSCROLL | WS_TABSTOP},
        {HorizontalFlip, ControlKind::CheckBox, "Horizontal flip", 60, 119, 70, 10},
        {VerticalFlip, ControlKind::CheckBox, "Vertical flip", 135, 119, 70, 10},
        {4530, ControlKind::Label, "Mouse-Over Text", 7, 133, 52, 9},
        {MouseOver, ControlKind::Edit, "", 60, 131, 145, 12, ES_AUTOHSCROLL | WS_TABSTOP},
        {4531, ControlKind::Label, "Transition", 7, 148, 50, 9},
        DropDownListRow(Transition, 60, 146, 100),
        {Lightbox, ControlKind::CheckBox, "Lightbox", 165, 144, 45, 10},
        {Thumbnail, ControlKind::CheckBox, "Thumbnail", 165, 155, 45, 10},
        {Cancel, ControlKind::Button, "Cancel", 60, 158, 45, 12},
        {Ok, ControlKind::DefaultButton, "OK", 110, 158, 45, 12},
    };
    AddControls(dlg, rows);
    // The lists can be filled only after AddControls has made them, because FillList looks each
    // one up in the window.
    FillList(dlg, LeftSide, {"left", "right"}, P.LeftSide);
    FillList(dlg, LeftUnit, {"px", "%"}, P.LeftUnit);
    FillList(dlg, TopSide, {"top", "bottom"}, P.TopSide);
    FillList(dlg, TopUnit, {"px", "%"}, P.TopUnit);
    FillList(dlg, Position, {"Relative", "Absolute"}, P.Position);
    FillList(dlg, Placement, {"Default", "Left", "Right", "Center"}, P.Placement);
    HWND transitions = GetDlgItem(dlg, Transition);
    int chosen = 0;
    // The 26 has to match the entries in TransitionList: a smaller count hides transitions, a
    // larger one reads past its end.
    for (int i = 0; i < 26; ++i) {
        SendMessageA(transitions, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TransitionList[i]));
        if (P.Transition == TransitionList[i]) chosen = i;
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so restoring a choice does not run
    // ApplyPlacementMargins.
    SendMessageA(transitions, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    CheckDlgButton(dlg, HorizontalFlip, P.HorizontalFlip ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, VerticalFlip, P.VerticalFlip ? BST_CHECKED : BST_UNCHECKED);
    // Setting a tick by code sends no click, so a restored Lightbox or Thumbnail tick does not
    // close the dialog as it opens.
    CheckDlgButton(dlg, Lightbox, P.Lightbox ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, Thumbnail, P.Thumbnail ? BST_CHECKED : BST_UNCHECKED);
    CenterWindow(dlg, 1);
    SetFocus(GetDlgItem(dlg, Ok));
}

INT_PTR CALLBACK PictureProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    // A change of transition recomputes the margins as well as one of placement. Other commands
    // get FALSE here, and the buttons are served by kPictureCommands.
    if (msg == WM_COMMAND && (LOWORD(wParam) == Placement || LOWORD(wParam) == Transition) &&
        (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_EDITCHANGE)) {
        ApplyPlacementMargins(dlg);
        return TRUE;
    }
    if (msg != WM_INITDIALOG) return FALSE;
    BuildPictureDialog(dlg);
    // FALSE tells the dialog manager to leave the focus where BuildPictureDialog put it, on OK.
    return FALSE;
}

// ---- the three forms ----

std::string EditorText(HWND dlg) { return ControlText(dlg, ComposeId::Editor); }

void InsertThumbnail(HWND dlg) {
    // 0 means that no number is free. The number ties the pasted element to its script, so both
    // must be given the same one.
    const int nn = FreeMarkupNumber(EditorText(dlg), "om_thumb");
    if (!nn) {
        ShowMessage(NoMoreThumbnailsText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    PasteIntoEditor(dlg, ThumbnailElement(P, P.File, nn));
    HWND editor = ComposeEditor(dlg);
    CHARRANGE after{};
    // The caret is noted after the paste and put back at the end, because SetWindowTextA resets
    // it. The noted position still fits, as the script is added behind all the other text.
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&after));
    // Read again after the paste; text fetched earlier would lack the new element and overwrite
    // it.
    const std::string text = EditorText(dlg) + ThumbnailScript(P, nn);
    SetWindowTextA(editor, text.c_str());
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&after));
}

void InsertPictureElement(HWND dlg) {
    // The record itself is changed, so the next dialog opens with "No Transition" as well.
    if (CurrentTheme.FullScreenFlag && P.Transition.find("No Transition") == std::string::npos) {
        P.Transition = "No Transition";
        ShowMessage(NoTransitionWithFullScreenText, MB_ICONINFORMATION, ProgramTitle, dlg);
    }
    PasteIntoEditor(dlg, PictureElement(P));
}

bool PlainTextRefused(HWND dlg) {
    // The question comes up just for the plain text theme, named in any case; with another theme
    // the second test is not reached.
    return ansi::Upper(CurrentThemeName) == "PLAIN TEXT" && !ConfirmPictureInPlainText();
}

}  // namespace

void ShowPicturePropertiesDialog(HWND owner) {
    const WindowShape shape{{"", 0, 0, 212, 172, WS_POPUP | DS_MODALFRAME, 0, true}, PictureProc, kPictureCommands};
    PictureDialogState state;
    RunModalWindow(owner, shape, state);
}

void InsertPicture(HWND dlg) {
    if (PlainTextRefused(dlg)) return FocusComposeEditor(dlg);
    SaveComposeWorkingTheme(dlg);
    SeedFromSettings();
    // Both ticks start clear for each new picture, while position, margins and the rest carry over
    // from the last one.
    P.Lightbox = P.Thumbnail = 0;
    // A choice without a path counts as cancelled.
    const std::string chosen = PickedPath(dlg, P.File);
    if (ansi::Trim(chosen).empty()) return FocusComposeEditor(dlg);
    std::string path = chosen;
    int64_t bytes = 0;
    GetPictureSize(path, P.Width, P.Height, bytes);
    // Leaving here keeps the earlier picture in P.File and in the settings.
    if (path.empty()) return FocusComposeEditor(dlg);
    P.File = path;
    for (;;) {
        // Handlers set these flags but do not clear the others, so a ToLightbox left from the last
        // round would send even an OK to the lightbox.
        P.Accepted = P.ToLightbox = P.BackToPicture = P.ThumbnailNow = 0;
        ShowPicturePropertiesDialog(dlg);
        if (P.ToLightbox) {
            // Cleared once more before the lightbox opens, so that what stands in the flags
            // afterwards is its answer. BackToPicture shows the picture dialog again with the
            // record's values.
            P.Accepted = P.ToLightbox = P.BackToPicture = P.ThumbnailNow = 0;
            ShowLightboxDialog(dlg);
            if (P.BackToPicture) continue;
        } else if (P.ThumbnailNow) {
            P.Accepted = P.Thumbnail = 1;
        }
        break;
    }
    StoreInSettings();
    if (P.Accepted) {
        // Thumbnail is tested first, so it wins when both ticks are set.
        if (P.Thumbnail) InsertThumbnail(dlg);
        else if (P.Lightbox) InsertPopupPicture(dlg);
        else InsertPictureElement(dlg);
    }
    FocusComposeEditor(dlg);
}

void InsertSmiley(HWND dlg) {
    if (PlainTextRefused(dlg)) return FocusComposeEditor(dlg);
    SaveComposeWorkingTheme(dlg);
    const std::string chosen = PickedPath(dlg, Settings.Name.YourSmiley);
    // A cancelled choice leaves the remembered smiley as it was, and the next picker starts from
    // it.
    if (!ansi::Trim(chosen).empty()) {
        Settings.Name.YourSmiley = chosen;
        PasteIntoEditor(dlg, SmileyElement(chosen));
    }
    FocusComposeEditor(dlg);
}
