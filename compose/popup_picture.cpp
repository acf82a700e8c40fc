/*
 * Runs the dialog for the pop-up picture and pastes the finished markup into the editor. L, the
 * record behind the dialog, is filled from the settings on the first opening, shown in the
 * controls and read back by Close, through which each command that ends the dialog passes. Close
 * also copies the lasting values to Settings and reports the outcome through flags in
 * PictureProperties. InsertPopupPicture combines L with the file and size from PictureProperties,
 * so both records must be filled before it is called.
 */
#include "compose/popup_picture.h"

#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_form.h"
#include "compose/compose_formatting.h"
#include "compose/compose_window.h"
#include "compose/format_dialogs.h"
#include "compose/format_markup.h"
#include "compose/picture_choice.h"
#include "text/text_util.h"
#include "toolkit/color_text.h"
#include "toolkit/dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"

// Lives for the whole run, so a reopened dialog shows the last values. ButtonText and Description
// are kept here alone; StoreInSettings does not pass them on.
LightboxPropertiesRecord LightboxProperties;
const char* const NoMorePopupsText = "This text holds 99 pop-up pictures already: no more can be added.";

namespace {

using namespace LightboxId;
LightboxPropertiesRecord& L = LightboxProperties;

std::string OrStart(const std::string& value, const char* start) { return ansi::Trim(value).empty() ? start : value; }

// The [LightBox] settings into the record, once a run.
void SeedFromSettings() {
    // Once L is seeded the dialog's own values rule; a change made to Settings elsewhere is not
    // picked up later in the run.
    static bool seeded = false;
    if (seeded) return;
    seeded = true;
    const LightboxKeys& k = Settings.Lightbox;
    L.LeftRight = OrStart(k.LeftRight, "left");
    L.LeftRightNum = OrStart(k.LeftRightNum, "10");
    L.LeftRightSrt = OrStart(k.LeftRightSrt, "%");
    L.TopBottom = OrStart(k.TopBottom, "top");
    L.TopBottomNum = OrStart(k.TopBottomNum, "10");
    L.TopBottomSrt = OrStart(k.TopBottomSrt, "%");
    L.Position = OrStart(k.Position, "absolute");
    // Border gets no start value: a blank one makes FillList select its first item, Solid.
    L.Border = k.Border;
    L.BorderWidth = OrStart(k.BorderWidth, "10");
    L.BorderColor = OrStart(k.BorderColor, "FFA500");
    L.Padding = OrStart(k.Padding, "10");
    L.PaddingColor = OrStart(k.PaddingColor, "FFFFFF");
    L.OverlayColor = OrStart(k.OverlayColor, "000000");
    L.Opacity = OrStart(k.Opacity, "50");
}

void StoreInSettings() {
    // The values are matched to the fields of LightboxKeys by position. They are all strings, so
    // the compiler would not notice two swapped entries.
    Settings.Lightbox = LightboxKeys{L.LeftRight, L.LeftRightNum, L.LeftRightSrt, L.TopBottom, L.TopBottomNum,
                                     L.TopBottomSrt, L.Position, L.Border, L.BorderWidth, L.BorderColor,
                                     L.Padding, L.PaddingColor, L.OverlayColor, L.Opacity};
}

// Adds the items in the order given and selects the one equal to stored, case included; without a
// match the first is selected. For "px", "%" and a stored "%" the index is 1. The index counts
// insertions, so the list must start empty and must not sort its items.
void FillList(HWND dlg, int id, std::initializer_list<const char*> items, const std::string& stored) {
    HWND list = GetDlgItem(dlg, id);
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
    // The reported length leaves out the terminating null that CB_GETLBTEXT writes, hence the
    // extra character.
    std::string text(static_cast<size_t>(SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0)) + 1, '\0');
    // The message returns the number of characters copied without the null, and the string is cut
    // to that.
    text.resize(static_cast<size_t>(SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// A number above zero comes back as typed, blanks included; LightboxMarkup trims it when it builds
// the style.
std::string PositiveOrZero(const std::string& text) {
    return IsWholeNumber(text) && std::stol(ansi::Trim(text)) > 0 ? text : "0";
}

// Reads the controls, so it must run while the dialog still exists. Colours, opacity and position
// numbers go in unchecked, because LightboxMarkup puts start values in place of unusable ones.
void CollectLightboxProperties(HWND dlg) {
    L.LeftRight = ListText(dlg, LeftRight);
    L.LeftRightNum = ControlText(dlg, LeftRightNum);
    L.LeftRightSrt = ListText(dlg, LeftRightSrt);
    L.TopBottom = ListText(dlg, TopBottom);
    L.TopBottomNum = ControlText(dlg, TopBottomNum);
    L.TopBottomSrt = ListText(dlg, TopBottomSrt);
    L.Position = ListText(dlg, Position);
    L.Border = ListText(dlg, Border);
    // ES_NUMBER on the border width and padding fields stops typed letters but not pasted ones, so
    // the text is checked again here.
    L.BorderWidth = PositiveOrZero(ControlText(dlg, BorderWidth));
    L.Padding = PositiveOrZero(ControlText(dlg, Padding));
    L.BorderColor = ControlText(dlg, BorderColor);
    L.PaddingColor = ControlText(dlg, PaddingColor);
    L.OverlayColor = ControlText(dlg, OverlayColor);
    L.Opacity = ControlText(dlg, Opacity);
    L.ButtonText = ControlText(dlg, ButtonText);
    L.Description = ControlText(dlg, Description);
    StoreInSettings();
}

// The values are collected first, because closing takes away the controls they are read from. This
// happens on Cancel too, so typed values survive a cancelled dialog, and the flags alone tell the
// outcomes apart.
void Close(HWND dlg, int back, int accepted, int lightbox) {
    CollectLightboxProperties(dlg);
    PictureProperties.BackToPicture = back;
    PictureProperties.Accepted = accepted;
    PictureProperties.Lightbox = lightbox;
    CloseWindowFromTable(dlg, accepted);
}
void AcceptLightbox(HWND dlg) { Close(dlg, 0, 1, 1); }
void CancelLightbox(HWND dlg) { Close(dlg, 0, 0, 0); }
// Clicking the check box ends the dialog at once with BackToPicture set. The state after the click
// is carried over, so clearing the tick sets Lightbox to 0.
void LightboxClicked(HWND dlg) { Close(dlg, 1, 0, IsDlgButtonChecked(dlg, Lightbox) == BST_CHECKED); }

// A colour field left: a wrong code is reported and kept for correction, a right one tidied.
void CheckColorField(HWND dlg, int field) {
    const std::string typed = ControlText(dlg, field);
    // An empty field passes without a message: LightboxMarkup uses the start colour for it.
    if (ansi::Trim(typed).empty()) return;
    if (typed.find_first_not_of(HexColorChars) != std::string::npos) {
        ShowMessage(IncorrectColorCodeText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    SetDlgItemTextA(dlg, field, TidyColorCode(typed).c_str());
}

// The command table calls its functions with nothing but the window handle, so the field number is
// a template argument and each colour button gets its own instance. The field changes only when
// the picker reports a choice.
template <int Field>
void ChooseFieldColor(HWND dlg) {
    COLORREF color = HexToColor(TidyColorCode(ControlText(dlg, Field)));
    if (ChooseColorFrom(dlg, color)) SetDlgItemTextA(dlg, Field, ColorToHex(color).c_str());
}

void BrowseButtonPicture(HWND dlg) {
    const FilePickerOutcome out =
        PickPictureFile(ComposeShown.window ? ComposeShown.window : dlg, {.Path = PictureProperties.File, .Filter = PictureFileTypes});
    if (!out.Selected) return;
    // A selection can come with a blank path; the picker's last choice then takes its place.
    const std::string chosen = ansi::Trim(out.Path).empty() ? FilePicker.LastChoice : out.Path;
    // The path goes into the field for the button text, where InsertPopupPicture recognises it by
    // testing whether such a file exists. Lower case does not disturb that test, as Windows file
    // names ignore case by default.
    if (!ansi::Trim(chosen).empty()) SetDlgItemTextA(dlg, ButtonText, ansi::Lower(chosen).c_str());
}

// CmdClose counts as Cancel. The Lightbox entry is a check box that ends the dialog, while the
// colour and browse buttons leave it open.
constexpr CommandRow kLightboxCommands[] = {
    {.id = Ok, .run = AcceptLightbox},
    {.id = Cancel, .run = CancelLightbox},
    {.id = CmdClose, .run = CancelLightbox},
    {.id = Lightbox, .run = LightboxClicked},
    {.id = BorderColorButton, .run = ChooseFieldColor<BorderColor>},
    {.id = PaddingColorButton, .run = ChooseFieldColor<PaddingColor>},
    {.id = OverlayColorButton, .run = ChooseFieldColor<OverlayColor>},
    {.id = Browse, .run = BrowseButtonPicture},
};

struct LightboxDialogState {
    int unused = 0;
};

void BuildLightboxDialog(HWND dlg) {
    const std::string& file = PictureProperties.File;
    const size_t slash = file.find_last_of('\\');
    // The bare name is what follows the last backslash: "C:\pics\cat.jpg" shows as "cat.jpg", and
    // a path without one is shown whole. The string must live until AddControls has run, since
    // rows holds a pointer into it.
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    constexpr DWORD field = ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr DWORD color = ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP;
    // When the icon cannot be had, the colour buttons carry the letter C instead of an empty face.
    const char* icon = SmallIcon(103) ? "" : "C";
    const ControlRow rows[] = {
        {Heading, ControlKind::Label, "LIGHTBOX PROPERTIES", 5, 4, 202, 9, SS_CENTER},
        {4602, ControlKind::Label, "File Name", 7, 17, 50, 9},
        {FileName, ControlKind::Edit, name.c_str(), 60, 15, 145, 12, ES_READONLY | ES_AUTOHSCROLL},
        {4604, ControlKind::Label, "Width", 7, 31, 50, 9},
        {Width, ControlKind::Edit, PictureProperties.Width.c_str(), 60, 29, 30, 12, ES_READONLY},
        {4606, ControlKind::Label, "px", 93, 31, 10, 9},
        {4607, ControlKind::Label, "Height", 110, 31, 30, 9},
        {Height, ControlKind::Edit, PictureProperties.Height.c_str(), 142, 29, 30, 12, ES_READONLY},
        {4609, ControlKind::Label, "px", 175, 31, 10, 9},
        {4610, ControlKind::Label, "Position from:", 7, 46, 50, 9},
        DropDownListRow(LeftRight, 60, 44, 40),
        {LeftRightNum, ControlKind::Edit, L.LeftRightNum.c_str(), 103, 44, 28, 12, field},
        DropDownListRow(LeftRightSrt, 134, 44, 30),
        DropDownListRow(TopBottom, 60, 59, 40),
        {TopBottomNum, ControlKind::Edit, L.TopBottomNum.c_str(), 103, 59, 28, 12, field},
        DropDownListRow(TopBottomSrt, 134, 59, 30),
        DropDownListRow(Position, 167, 44, 40),
        {4616, ControlKind::Label, "Border", 7, 76, 50, 9},
        DropDownListRow(Border, 60, 74, 50),
        {4618, ControlKind::Label, "Border Width", 115, 76, 45, 9},
        {BorderWidth, ControlKind::Edit, L.BorderWidth.c_str(), 160, 74, 25, 12, ES_NUMBER | field},
        {4619, ControlKind::Label, "px", 188, 76, 10, 9},
        {4620, ControlKind::Label, "Padding", 115, 91, 45, 9},
        {Padding, ControlKind::Edit, L.Padding.c_str(), 160, 89, 25, 12, ES_NUMBER | field},
        {4621, ControlKind::Label, "px", 188, 91, 10, 9},
        {4622, ControlKind::Label, "Border/Padding Color", 7, 106, 75, 9},
        {BorderColor, ControlKind::Edit, L.BorderColor.c_str(), 83, 104, 35, 12, color},
        {BorderColorButton, ControlKind::Button, icon, 120, 103, 15, 14, 0, 103},
        {PaddingColor, ControlKind::Edit, L.PaddingColor.c_str(), 140, 104, 35, 12, color},
        {PaddingColorButton, ControlKind::Button, icon, 177, 103, 15, 14, 0, 103},
        {4623, ControlKind::Label, "Overlay Color", 7, 121, 75, 9},
        {OverlayColor, ControlKind::Edit, L.OverlayColor.c_str(), 83, 119, 35, 12, color},
        {OverlayColorButton, ControlKind::Button, icon, 120, 118, 15, 14, 0, 103},
        {4624, ControlKind::Label, "Opacity", 140, 121, 30, 9},
        {Opacity, ControlKind::Edit, L.Opacity.c_str(), 170, 119, 25, 12, field},
        {4625, ControlKind::Label, "Button text or picture", 7, 136, 75, 9},
        {ButtonText, ControlKind::Edit, L.ButtonText.c_str(), 83, 134, 100, 12, field},
        {Browse, ControlKind::Button, " .. ", 186, 134, 18, 12},
        {4626, ControlKind::Label, "Description", 7, 151, 75, 9},
        {Description, ControlKind::Edit, L.Description.c_str(), 83, 149, 121, 12, field},
        {Cancel, ControlKind::Button, "Cancel", 60, 160, 45, 11},
        {Lightbox, ControlKind::CheckBox, "Lightbox", 110, 161, 45, 10},
        {Ok, ControlKind::DefaultButton, "OK", 160, 160, 45, 11},
    };
    AddControls(dlg, rows);
    // The rows carry no list content, so the lists are filled and selected once AddControls has
    // created them.
    FillList(dlg, LeftRight, {"left", "right"}, L.LeftRight);
    FillList(dlg, LeftRightSrt, {"px", "%"}, L.LeftRightSrt);
    FillList(dlg, TopBottom, {"top", "bottom"}, L.TopBottom);
    FillList(dlg, TopBottomSrt, {"px", "%"}, L.TopBottomSrt);
    FillList(dlg, Position, {"Relative", "Absolute"}, L.Position);
    FillList(dlg, Border, {"Solid", "Outset", "Inset", "Dashed", "Dotted", "Double", "Ridge", "Groove", "None"}, L.Border);
    CheckDlgButton(dlg, Lightbox, PictureProperties.Lightbox ? BST_CHECKED : BST_UNCHECKED);
    CenterWindow(dlg, 1);
    SetFocus(GetDlgItem(dlg, Ok));
}

INT_PTR CALLBACK LightboxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    // Colour codes are checked when the focus leaves a field, so a half-typed code is neither
    // reported nor rewritten while the user is still typing.
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
        const int id = LOWORD(wParam);
        if (id == BorderColor || id == PaddingColor || id == OverlayColor) CheckColorField(dlg, id);
        return FALSE;
    }
    if (msg != WM_INITDIALOG) return FALSE;
    BuildLightboxDialog(dlg);
    // FALSE tells Windows to leave the focus on the OK button, where BuildLightboxDialog put it;
    // TRUE would let the system choose the control.
    return FALSE;
}

}  // namespace

void ShowLightboxDialog(HWND owner) {
    // Seeding comes first, because the controls are filled straight from L.
    SeedFromSettings();
    // A blank button text is replaced at each opening, so the user sees the same "View" that
    // LightboxMarkup would fall back to.
    if (ansi::Trim(L.ButtonText).empty()) L.ButtonText = "View";
    const WindowShape shape{{"", 0, 0, 212, 172, WS_POPUP | DS_MODALFRAME, 0, true}, LightboxProc, kLightboxCommands};
    LightboxDialogState state;
    RunModalWindow(owner, shape, state);
}

void InsertPopupPicture(HWND dlg) {
    // The editor's present text is searched, so the number of a deleted pop-up picture becomes
    // free again. Zero means that all 99 are taken, and nothing is pasted.
    const int nn = FreeMarkupNumber(ControlText(dlg, ComposeId::Editor), "lightbox");
    if (!nn) {
        ShowMessage(NoMorePopupsText, MB_ICONEXCLAMATION, ProgramTitle, dlg);
        return;
    }
    // The same field holds a caption or a path; an existing file of that name turns the button
    // into a picture.
    const bool buttonIsPicture = !ansi::Trim(L.ButtonText).empty() && FileExists(ansi::Trim(L.ButtonText));
    // A size that is no number counts as 0, which leaves a box made of border and padding alone:
    // with 10 for each, 20 + 0 + 20 = 40 pixels wide.
    const int width = IsWholeNumber(PictureProperties.Width) ? std::stoi(ansi::Trim(PictureProperties.Width)) : 0;
    const int height = IsWholeNumber(PictureProperties.Height) ? std::stoi(ansi::Trim(PictureProperties.Height)) : 0;
    // The caption height is measured here, so LightboxMarkup needs no Windows call and stays pure
    // text work.
    PasteIntoEditor(dlg, LightboxMarkup(L, PictureProperties.File, width, height, GetSystemMetrics(SM_CYCAPTION),
                                        buttonIsPicture, nn));
}
