/*
 * Shows a modal window with a read-only, scrolling text and an OK button. ShowTipWindow fills a
 * TipState on its own stack; Build lays the controls out from it, and the command handlers get it
 * back through StateOf. Reading aloud is steered by two shared Speech fields: SpeechBusy bars a
 * second reading, and SpeechStopRequest asks the running one to end.
 */
#include "base/tip_window.h"
#include "base/settings.h"
#include "toolkit/dialog.h"
#include "toolkit/speech.h"
#include <vector>

namespace {

using namespace TipId;

const char kWarningTitle[] = "GMAIL MESSAGES";

// The tip on show: F12 reads TipText for as long as the window is open.
struct TipState {
    std::string TipTitle;
    std::string TipText;
    // Fixed at opening; Confirm relies on it to query the box only when Build has made one.
    bool withCheckBox = false;
};

TipState& StateOf(HWND dlg) { return *WindowState<TipState>(dlg); }

void ReadTip(HWND dlg) {
    if (Speech.SpeechBusy != 0) return;
    std::string text = StateOf(dlg).TipText;  // the reader may change what it is given
    ReadAloud(text);
}

void Confirm(HWND dlg) {
    // Without the check box the setting keeps its value.
    if (StateOf(dlg).withCheckBox) Settings.Save.NoGMailWarning = IsDlgButtonChecked(dlg, Check) == BST_CHECKED ? 1 : 0;
    CloseWindowFromTable(dlg, 1);
}

// Esc first stops a reading; the window closes on the next one.
void Leave(HWND dlg) {
    if (Speech.SpeechBusy != 0) Speech.SpeechStopRequest = 1;
    else CloseWindowFromTable(dlg, 0);
}

constexpr CommandRow kCommands[] = {
    {.id = Ok, .run = Confirm},
    {.id = CmdReadAloud, .key = VK_F12, .run = ReadTip},
    {.id = CmdClose, .run = Leave},
};

void Build(HWND dlg, const TipState& tip) {
    CenterWindow(dlg, 1);
    // With the check box the frame ends at 13 + 135 = 148, clear of the box at 154; without it at
    // 168, still above OK at 174.
    const int frameHeight = tip.withCheckBox ? 135 : 155, textHeight = tip.withCheckBox ? 120 : 140;
    const std::string title = tip.TipTitle + " - Press F12 to listen.";
    std::vector<ControlRow> controls = {
        {Title, ControlKind::Label, title.c_str(), 5, 5, 290, 12, SS_CENTER},
        {Frame, ControlKind::Other, "", 5, 13, 290, frameHeight, BS_GROUPBOX, 0, false, "Button", WS_EX_WINDOWEDGE},
        {Text, ControlKind::Other, tip.TipText.c_str(), 10, 23, 280, textHeight, ES_MULTILINE | ES_READONLY | WS_VSCROLL,
         0, false, "Edit"},
    };
    if (tip.withCheckBox) {
        controls.push_back({CheckLabel, ControlKind::Label, "  Do not show this warning again... ", 55, 154, 140, 12, SS_RIGHT});
        controls.push_back({Check, ControlKind::Other, "", 195, 154, 10, 12, BS_AUTOCHECKBOX, 0, false, "Button"});
    }
    controls.push_back({Ok, ControlKind::DefaultButton, "OK", 135, 174, 31, 12});
    AddControls(dlg, controls);
    if (tip.withCheckBox && Settings.Save.NoGMailWarning != 0) CheckDlgButton(dlg, Check, BST_CHECKED);
    SetFocus(GetDlgItem(dlg, Ok));
    // The point 150, 180 lies inside OK, which spans 135 to 166 across and 174 to 186 down.
    MoveCursorToButton(dlg, 150, 180, 1);
}

INT_PTR CALLBACK TipProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{Title, Check, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg, *reinterpret_cast<TipState*>(lParam));
        // FALSE keeps the focus Build gave to OK; TRUE would let the system choose the control.
        return FALSE;
    case WM_DESTROY:
        Speech.SpeechStopRequest = 1;  // a reading still going stops after its sentence
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowTipWindow(HWND owner, const std::string& title, const std::string& text) {
    // The title must match exactly, case included; once the setting is 1, the same warning still
    // opens, but without the box.
    TipState state{title, text, title == kWarningTitle && Settings.Save.NoGMailWarning == 0};
    const WindowShape shape{{"", 0, 0, 300, 190, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          TipProc, kCommands};
    RunModalWindow(owner, shape, state);
}
