/*
 * Shows a compact row of flag buttons that can grow to reveal an editable description for each
 * colour. Build makes all the controls at once; the lower ones simply lie outside the small window
 * until "?" enlarges it. The closing commands go through Close, which saves the descriptions,
 * records the answer in the FlagChooser and ends the window. ChooseMessageFlag owns that object
 * and reads the answer after the modal call returns. Control ids, pictures and descriptions are
 * matched by position, so their orders must stay in step.
 */
#include "viewing/flag_chooser.h"

#include <string>

#include "base/settings.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/xpbutton.h"
#include "viewing/pictures.h"

namespace {

namespace Id = FlagChooserId;

// The buttons end at 35, within the compact height, while the descriptions start at 40. The full
// height of 210 is the lower edge of "OK" (190 + 20).
constexpr int CompactWidth = 201, CompactHeight = 36, FullWidth = 222, FullHeight = 210;
// In the order of the ids from NoFlag on. Entry 0 is the picture for no flag, so the colour with
// description i has picture i + 1.
const char* const FlagPictures[7] = {"FLAGNONE_BMP", "FLAGRED_BMP", "FLAGGREEN_BMP", "FLAGBLUE_BMP",
                                     "FLAGYELLOW_BMP", "FLAGPINK_BMP", "FLAGBLACK_BMP"};

// Lives in ChooseMessageFlag until the window has closed, so the pictures set on the controls stay
// available that long.
struct FlagChooser {
    int ChosenFlag = 0;
    PictureSet pictures;
};

// Index 0 is red and 5 is black, with no range check. The pointer leads into the caller's struct
// and is good only as long as that is.
std::string* DescriptionOf(FlagsKeys& flags, int index) {
    std::string* fields[6] = {&flags.Red, &flags.Green, &flags.Blue, &flags.Yellow, &flags.Pink, &flags.Black};
    return fields[index];
}

void SaveDescriptions(HWND dlg) {
    FlagsKeys flags = Settings.Flags;
    for (int i = 0; i < 6; ++i) *DescriptionOf(flags, i) = ControlText(dlg, Id::FirstDescription + i);
    SetFlagDescriptions(flags);
}

// The descriptions are read from the edit controls, so they must be saved before the window goes.
void Close(HWND dlg, int chosen) {
    SaveDescriptions(dlg);
    WindowState<FlagChooser>(dlg)->ChosenFlag = chosen;
    CloseWindowFromTable(dlg, chosen);
}

// A command row's function receives only the window, so the answer is built into the function
// itself. It is the button's position plus one: Blue is fourth in the row after three others and
// answers 4.
template <int Chosen>
void Choose(HWND dlg) {
    Close(dlg, Chosen);
}

// The full size is meant for the client area, so the frame is added to it first. The top left
// corner stays where it is.
void ShowFullForm(HWND dlg) {
    RECT r{0, 0, FullWidth, FullHeight};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_EXSTYLE)));
    SetWindowPos(dlg, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

// A colour's tooltip is its description as edited now, so the procedure answers those.
constexpr CommandRow kCommands[] = {
    {.id = Id::NoFlag, .run = Choose<1>},
    {.id = Id::Red, .run = Choose<2>},
    {.id = Id::Green, .run = Choose<3>},
    {.id = Id::Blue, .run = Choose<4>},
    {.id = Id::Yellow, .run = Choose<5>},
    {.id = Id::Pink, .run = Choose<6>},
    {.id = Id::Black, .run = Choose<7>},
    {.id = Id::More, .run = ShowFullForm},
    {.id = Id::Ok, .run = Choose<0>},
    {.id = CmdClose, .run = Choose<0>},
};

void Build(HWND dlg, FlagChooser& chooser) {
    const ControlRow controls[] = {
        {Id::NoFlag, ControlKind::Button, "", 1, 1, 24, 34},
        {Id::Red, ControlKind::Button, "", 26, 1, 24, 34},
        {Id::Green, ControlKind::Button, "", 51, 1, 24, 34},
        {Id::Blue, ControlKind::Button, "", 76, 1, 24, 34},
        {Id::Yellow, ControlKind::Button, "", 101, 1, 24, 34},
        {Id::Pink, ControlKind::Button, "", 126, 1, 24, 34},
        {Id::Black, ControlKind::Button, "", 151, 1, 24, 34},
        {Id::More, ControlKind::Button, "?", 176, 1, 20, 34},
        {Id::Heading, ControlKind::Label, "Description", 26, 40, 176, 16, SS_CENTER},
    };
    AddControls(dlg, controls);
    // Relies on the seven button ids being consecutive.
    for (int i = 0; i < 7; ++i) {
        HWND button = GetDlgItem(dlg, Id::NoFlag + i);
        SetXPButtonBitmap(button, chooser.pictures.Get(FlagPictures[i]), XPImageNormal, FALSE, TRUE);
        SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
    }
    FlagsKeys flags = Settings.Flags;
    for (int i = 0; i < 6; ++i) {
        // Rows are 22 apart: the last, i = 5, starts at 168 and ends at 188, just above "OK" at
        // 190.
        const int y = 58 + 22 * i;
        const ControlRow description[] = {
            {Id::FirstPicture + i, ControlKind::Other, "", 4, y, 12, 20, SS_BITMAP | SS_CENTERIMAGE, 0, false, "STATIC"},
            {Id::FirstDescription + i, ControlKind::Edit, DescriptionOf(flags, i)->c_str(), 19, y, 178, 20,
             ES_AUTOHSCROLL | WS_TABSTOP},
        };
        AddControls(dlg, description);
        SendDlgItemMessageA(dlg, Id::FirstPicture + i, STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(chooser.pictures.Get(FlagPictures[i + 1])));
    }
    const ControlRow ok[] = {{Id::Ok, ControlKind::DefaultButton, "OK", 78, 190, 54, 20}};
    AddControls(dlg, ok);
    for (int id = Id::Red; id <= Id::Black; ++id) AddTooltip(dlg, id);
    CenterWindow(dlg, 0);
    MoveCursorToButton(dlg, 40, 17, 0);
}

// Reads the edit field itself, so a tooltip follows unsaved typing. Blue, two ids after Red, reads
// the third field. A field of blanks gives an empty text.
std::string TooltipText(HWND dlg, int id) {
    if (id < Id::Red || id > Id::Black) return "";
    const std::string text = ControlText(dlg, Id::FirstDescription + id - Id::Red);
    return ansi::Trim(text).empty() ? "" : text;
}

// Handles only setup, colours and tooltip requests; the buttons are answered through kCommands.
INT_PTR CALLBACK FlagChooserProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{Id::Heading, Id::Heading, LabelText, LabelBack},
                                   {Id::FirstDescription, Id::FirstDescription + 5, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, *reinterpret_cast<FlagChooser*>(lParam));
        return TRUE;
    case WM_NOTIFY:
        return AnswerTooltip(lParam, [dlg](int id) { return TooltipText(dlg, id); }) ? TRUE : FALSE;
    }
    return FALSE;
}

}  // namespace

int ChooseMessageFlag(HWND owner) {
    const WindowShape shape{{"", 0, 0, CompactWidth, CompactHeight, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW},
                          FlagChooserProc, kCommands};
    // ChosenFlag starts at 0, so the answer is "no change" unless a button sets another.
    FlagChooser chooser;
    RunModalWindow(owner, shape, chooser);
    return chooser.ChosenFlag;
}
