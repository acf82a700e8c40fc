/*
 * Asks a three-way question in a small modal window and writes the answer straight into the
 * caller's struct. MarkAllState carries a pointer to that struct into the window, the command
 * table maps each button to a handler, and the handlers all end in Answer, which stores the choice
 * before closing.
 */
#include "toolkit/mark_all_chooser.h"
#include "toolkit/dialog.h"

namespace {

struct MarkAllState {
    MarkAllAnswer* answer = nullptr;
};

void Answer(HWND dlg, int made, const char* choice) {
    MarkAllAnswer& answer = *WindowState<MarkAllState>(dlg)->answer;
    answer.ChoiceMade = made;
    if (choice) answer.MarkAllChoice = choice;
    CloseWindowFromTable(dlg, made);
}

void Mark(HWND dlg) { Answer(dlg, 1, "check"); }
void Unmark(HWND dlg) { Answer(dlg, 1, "uncheck"); }
void Cancel(HWND dlg) { Answer(dlg, 0, nullptr); }

constexpr CommandRow kCommands[] = {
    {.id = IdMarkAll, .run = Mark},
    {.id = IdUnmarkAll, .run = Unmark},
    {.id = IdMarkAllCancel, .run = Cancel},
    {.id = CmdClose, .run = Cancel},
};

constexpr ControlRow kControls[] = {
    {IdMarkAll, ControlKind::DefaultButton, "MARK ALL", 10, 5, 80, 14},
    {IdUnmarkAll, ControlKind::Button, "UN-MARK ALL", 10, 21, 80, 14},
    {IdMarkAllCancel, ControlKind::Button, "Cancel", 10, 37, 80, 14},
};

INT_PTR CALLBACK MarkAllProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    if (msg != WM_INITDIALOG) return FALSE;
    AddControls(dlg, kControls);
    CenterWindow(dlg, 1);
    // The middle of MARK ALL: 10 + 80 / 2 = 50 across and 5 + 14 / 2 = 12 down.
    MoveCursorToButton(dlg, 50, 12, 1);
    SetFocus(GetDlgItem(dlg, IdMarkAll));
    // FALSE keeps the focus just set; TRUE would let the dialog manager choose.
    return FALSE;
}

}  // namespace

int ChooseMarkAll(HWND owner, MarkAllAnswer& chosen) {
    // Cleared first, so a window that ends without a handler running counts as cancelled.
    chosen.ChoiceMade = 0;
    const WindowShape shape{{"", 0, 0, 100, 55, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          MarkAllProc, kCommands};
    MarkAllState state{&chosen};
    RunModalWindow(owner, shape, state);
    return chosen.ChoiceMade;
}
