#include "base/tip_window.h"
#include "base/settings.h"
#include "toolkit/dialog.h"
#include "toolkit/speech.h"

TipWindowTexts Tip;

namespace {

using namespace TipId;

const char kWarningTitle[] = "GMAIL MESSAGES";

bool g_withCheckBox = false;  // the open window's case

void Build(HWND dlg) {
    CenterWindow(dlg, 1);
    const int frameHeight = g_withCheckBox ? 135 : 155, textHeight = g_withCheckBox ? 120 : 140;
    AddLabel(dlg, Title, Tip.TipTitle + " - Press F12 to listen.", 5, 5, 290, 12, SS_CENTER);
    AddControl(dlg, "Button", "", BS_GROUPBOX, 5, 13, 290, frameHeight, Frame, WS_EX_WINDOWEDGE);
    AddEdit(dlg, Text, Tip.TipText, ES_MULTILINE | ES_READONLY | WS_VSCROLL, 10, 23, 280, textHeight, 0);
    if (g_withCheckBox) {
        AddLabel(dlg, CheckLabel, "  Do not show this warning again... ", 55, 154, 140, 12, SS_RIGHT);
        AddCheckBox(dlg, Check, "", 195, 154, 10, 12, Settings.Save.NoGMailWarning != 0, 0);
    }
    AddButton(dlg, Ok, "OK", 135, 174, 31, 12, true);
    SetFocus(GetDlgItem(dlg, Ok));
    MoveCursorToButton(dlg, 150, 180, 1);
    SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_F12, CmdReadAloud}});
}

INT_PTR CALLBACK TipProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{Title, Check, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return FALSE;
    case WM_CLOSE:
        Tip.TipText.clear();
        return FALSE;  // the dialog manager turns it into IDCANCEL
    case WM_DESTROY:
        Speech.SpeechStopRequest = 1;  // a reading still going stops after its sentence
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case CmdReadAloud:
            if (Speech.SpeechBusy == 0) ReadAloud(Tip.TipText);
            return TRUE;
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        case IDCANCEL:
            // Esc first stops a reading; the window closes on the next one.
            if (Speech.SpeechBusy != 0) Speech.SpeechStopRequest = 1;
            else EndDialog(dlg, 0);
            return TRUE;
        case Ok:
            if (HIWORD(wParam) != BN_CLICKED) return TRUE;
            if (g_withCheckBox) Settings.Save.NoGMailWarning = IsDlgButtonChecked(dlg, Check) == BST_CHECKED ? 1 : 0;
            EndDialog(dlg, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowTipWindow(HWND owner, const std::string& title, const std::string& text) {
    Tip.TipTitle = title;
    Tip.TipText = text;
    const bool outer = g_withCheckBox;
    g_withCheckBox = title == kWarningTitle && Settings.Save.NoGMailWarning == 0;
    DialogFrame frame{"", 0, 0, 300, 190, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, TipProc, 0);
    g_withCheckBox = outer;
}
