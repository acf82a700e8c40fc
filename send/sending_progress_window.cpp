#include "send/sending_progress_window.h"
#include "toolkit/dialog.h"
#include "toolkit/progress_bar.h"

HWND SendingProgressWindow = nullptr;

namespace {

constexpr int StopId = SendingFirstLine + 6;  // no Stop button; the colour range ends there
constexpr int Height = 76;

void BuildWindow(HWND dlg) {
    for (int line = 0; line < 3; ++line)
        AddEdit(dlg, SendingFirstLine + line, line == 0 ? "Sending..." : "", ES_READONLY | ES_CENTER | ES_AUTOHSCROLL, 0,
                6 + 14 * line, 160, 12, 0);
    HWND bar = AddControl(dlg, "Static", "BAR000_BMP", SS_BITMAP | SS_REALSIZECONTROL, 30, 46, 100, 10, SendingBarPicture);
    ShowWindow(bar, SW_HIDE);
    CenterWindow(dlg, 1);
}

INT_PTR CALLBACK SendingProgressProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam, {{SendingFirstLine, StopId, LabelText, LabelBack}});
    switch (message) {
    case WM_INITDIALOG:
        BuildWindow(dlg);
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}});
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == CmdScreenCapture) {
            CaptureDialog(dlg);
            return TRUE;
        }
        // A line that gains or loses the focus is repainted whole.
        if (id >= SendingFirstLine && id < SendingFirstLine + 3 && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
            HWND line = reinterpret_cast<HWND>(lParam);
            InvalidateRect(line, nullptr, TRUE);
            UpdateWindow(line);
            return TRUE;
        }
        return id == IDCANCEL;  // Esc does nothing here
    }
    case WM_DESTROY:
        FreeProgressBar(dlg, SendingBarPicture);
        if (SendingProgressWindow == dlg) SendingProgressWindow = nullptr;
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowSendingProgress(HWND parent) {
    DialogFrame frame{"", 0, 0, 160, Height, WS_POPUP | WS_VISIBLE | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    SendingProgressWindow = CreateModelessDialog(parent, frame, SendingProgressProc, 0);
}

void SetSendingProgressBar(int percentage) {
    if (SendingProgressWindow) SetProgressBar(SendingProgressWindow, SendingBarPicture, percentage);
}
