#include "toolkit/mark_all_chooser.h"
#include "toolkit/dialog.h"

namespace {

MarkAllAnswer* answer = nullptr;  // the open chooser's

INT_PTR CALLBACK MarkAllProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {});
    switch (msg) {
    case WM_INITDIALOG:
        AddButton(dlg, IdMarkAll, "MARK ALL", 10, 5, 80, 14, true);
        AddButton(dlg, IdUnmarkAll, "UN-MARK ALL", 10, 21, 80, 14);
        AddButton(dlg, IdMarkAllCancel, "Cancel", 10, 37, 80, 14);
        SetDialogKeys(dlg, {{VK_ESCAPE, CmdClose}, {VK_F10, CmdScreenCapture}});
        CenterWindow(dlg, 1);
        MoveCursorToButton(dlg, 50, 12, 1);
        SetFocus(GetDlgItem(dlg, IdMarkAll));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IdMarkAll:
        case IdUnmarkAll:
            if (HIWORD(wParam) != BN_CLICKED) return TRUE;
            answer->ChoiceMade = 1;
            answer->MarkAllChoice = LOWORD(wParam) == IdMarkAll ? "check" : "uncheck";
            EndDialog(dlg, 1);
            return TRUE;
        case IdMarkAllCancel:
            if (HIWORD(wParam) != BN_CLICKED) return TRUE;
            [[fallthrough]];
        case CmdClose:
        case IDCANCEL:
            answer->ChoiceMade = 0;
            EndDialog(dlg, 0);
            return TRUE;
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        answer->ChoiceMade = 0;
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int ChooseMarkAll(HWND owner, MarkAllAnswer& chosen) {
    chosen.ChoiceMade = 0;
    MarkAllAnswer* outer = answer;
    answer = &chosen;
    DialogFrame frame{"", 0, 0, 100, 55, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, MarkAllProc, 0);
    answer = outer;
    return chosen.ChoiceMade;
}
