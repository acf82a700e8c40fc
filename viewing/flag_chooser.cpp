#include "viewing/flag_chooser.h"

#include <string>

#include "base/settings.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/xpbutton.h"
#include "viewing/pictures.h"

int ChosenFlag = 0;

namespace {

constexpr int CompactWidth = 201, CompactHeight = 36, FullWidth = 222, FullHeight = 210;
const char* const FlagPictures[7] = {"FLAGNONE_BMP", "FLAGRED_BMP", "FLAGGREEN_BMP", "FLAGBLUE_BMP",
                                     "FLAGYELLOW_BMP", "FLAGPINK_BMP", "FLAGBLACK_BMP"};

struct ChooserState {
    PictureSet pictures;
};
ChooserState* g_state = nullptr;

std::string* DescriptionOf(FlagsKeys& flags, int index) {
    std::string* fields[6] = {&flags.Red, &flags.Green, &flags.Blue, &flags.Yellow, &flags.Pink, &flags.Black};
    return fields[index];
}

void Build(HWND dlg) {
    for (int i = 0; i < 7; ++i) {
        HWND button = AddButton(dlg, FlagChooserId::NoFlag + i, "", 1 + 25 * i, 1, 24, 34);
        SetXPButtonBitmap(button, g_state->pictures.Get(FlagPictures[i]), XPImageNormal, FALSE, TRUE);
        SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
    }
    AddButton(dlg, FlagChooserId::More, "?", 176, 1, 20, 34);
    AddLabel(dlg, FlagChooserId::Heading, "Description", 26, 40, 176, 16, SS_CENTER);
    FlagsKeys flags = Settings.Flags;
    for (int i = 0; i < 6; ++i) {
        const int y = 58 + 22 * i;
        HWND picture = AddControl(dlg, "STATIC", "", SS_BITMAP | SS_CENTERIMAGE, 4, y, 12, 20,
                                  FlagChooserId::FirstPicture + i);
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(g_state->pictures.Get(FlagPictures[i + 1])));
        AddEdit(dlg, FlagChooserId::FirstDescription + i, *DescriptionOf(flags, i), ES_AUTOHSCROLL | WS_TABSTOP, 19, y,
                178, 20);
    }
    AddButton(dlg, FlagChooserId::Ok, "OK", 78, 190, 54, 20, true);
    for (int id = FlagChooserId::Red; id <= FlagChooserId::Black; ++id) AddTooltip(dlg, id);
    SetDialogKeys(dlg, {{VK_ESCAPE, CmdClose}, {VK_F10, CmdScreenCapture}});
    CenterWindow(dlg, 0);
    MoveCursorToButton(dlg, 40, 17, 0);
}

void SaveDescriptions(HWND dlg) {
    FlagsKeys flags = Settings.Flags;
    for (int i = 0; i < 6; ++i) *DescriptionOf(flags, i) = ControlText(dlg, FlagChooserId::FirstDescription + i);
    SetFlagDescriptions(flags);
}

void Close(HWND dlg, int chosen) {
    SaveDescriptions(dlg);
    ChosenFlag = chosen;
    EndDialog(dlg, chosen);
}

void ShowFullForm(HWND dlg) {
    RECT r{0, 0, FullWidth, FullHeight};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_EXSTYLE)));
    SetWindowPos(dlg, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

std::string TooltipText(HWND dlg, int id) {
    if (id < FlagChooserId::Red || id > FlagChooserId::Black) return "";
    const std::string text = ControlText(dlg, FlagChooserId::FirstDescription + id - FlagChooserId::Red);
    return ansi::Trim(text).empty() ? "" : text;
}

INT_PTR CALLBACK FlagChooserProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{FlagChooserId::Heading, FlagChooserId::Heading, LabelText, LabelBack},
                                   {FlagChooserId::FirstDescription, FlagChooserId::FirstDescription + 5, FieldText,
                                    FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_NOTIFY:
        if (AnswerTooltip(lParam, [dlg](int id) { return TooltipText(dlg, id); })) return TRUE;
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id >= FlagChooserId::NoFlag && id <= FlagChooserId::Black) {
            if (HIWORD(wParam) == BN_CLICKED) Close(dlg, id - FlagChooserId::NoFlag + 1);
            return TRUE;
        }
        switch (id) {
        case FlagChooserId::More:
            if (HIWORD(wParam) == BN_CLICKED) ShowFullForm(dlg);
            return TRUE;
        case FlagChooserId::Ok:
            if (HIWORD(wParam) != BN_CLICKED) return TRUE;
            [[fallthrough]];
        case CmdClose:
        case IDCANCEL:
            Close(dlg, 0);
            return TRUE;
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE:
        Close(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int ChooseMessageFlag(HWND owner) {
    ChooserState state;
    ChooserState* outer = g_state;
    g_state = &state;
    ChosenFlag = 0;
    DialogFrame frame{"", 0, 0, CompactWidth, CompactHeight, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW};
    RunModalDialog(owner, frame, FlagChooserProc, 0);
    g_state = outer;
    return ChosenFlag;
}
