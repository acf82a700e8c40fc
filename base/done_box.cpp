// The "Done!" notice. It lives above the toolkit because its text takes the editor font size of
// the settings.
#include "base/done_box.h"
#include "base/settings.h"
#include "toolkit/dialog.h"
#include "toolkit/process.h"

namespace {

using namespace DoneBoxId;

HFONT g_noticeFont = nullptr;  // the open box's

HFONT CreateNoticeFont() {
    HDC screen = GetDC(nullptr);
    const int height = -(Settings.Font.EditorSize * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, 800, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

void Build(HWND dlg) {
    CenterWindow(dlg, 1);
    AddControl(dlg, "Button", "", BS_GROUPBOX, 3, 0, 74, 57, Frame);
    HWND text = AddEdit(dlg, Text, "Done!", ES_READONLY | ES_CENTER, 10, 12, 60, 18, 0);
    PumpMessages(5);
    g_noticeFont = CreateNoticeFont();
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(g_noticeFont), TRUE);
    AddButton(dlg, Ok, "OK", 25, 36, 31, 13, true);
    PumpMessages(5);
    SetFocus(GetDlgItem(dlg, Ok));
    MoveCursorToButton(dlg, 40, 42, 1);
    SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}});
}

INT_PTR CALLBACK DoneBoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, lParam, {{8000, 8003, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return FALSE;
    case WM_DESTROY:
        if (g_noticeFont) DeleteObject(g_noticeFont);
        g_noticeFont = nullptr;
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
            RedrawWindow(reinterpret_cast<HWND>(lParam), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            return TRUE;
        }
        switch (id) {
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        case Ok:
            if (code != BN_CLICKED) return TRUE;
            [[fallthrough]];
        case IDCANCEL:  // the dialog manager's Esc
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

void ShowDoneBox(HWND owner) {
    DialogFrame frame{"", 0, 0, 80, 60, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, DoneBoxProc, 0);
    PumpMessages(5);
}
