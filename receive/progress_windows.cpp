#include "receive/progress_windows.h"
#include "toolkit/progress_bar.h"
#include "toolkit/dialog.h"

ProgressWindowFlags ProgressWindows;

namespace {

// The two windows share one layout (send/sending_progress_window.cpp builds the sending window
// the same way); the ids of each start at its own base.
struct ProgressKind {
    int firstLine;  // lines firstLine .. firstLine + 2, bar firstLine + 5, Stop firstLine + 6
    int height;
    const char* firstText;
    bool barShown;
};
constexpr ProgressKind kPop3{3801, 80, "Starting...", false};
constexpr ProgressKind kMessage{3901, 76, "", true};

int BarId(const ProgressKind& kind) { return kind.firstLine + 5; }
int StopId(const ProgressKind& kind) { return kind.firstLine + 6; }

HWND ProgressParent() {
    HWND preview = ProgressWindows.PreviewWindow;
    return preview && IsWindow(preview) ? preview : MainWindow;
}

void BuildProgressWindow(HWND dlg, const ProgressKind& kind) {
    for (int line = 0; line < 3; ++line)
        AddEdit(dlg, kind.firstLine + line, line == 0 ? kind.firstText : "", ES_READONLY | ES_CENTER | ES_AUTOHSCROLL, 0,
                6 + 14 * line, 160, 12, 0);
    HWND bar = AddControl(dlg, "Static", "BAR000_BMP", SS_BITMAP | SS_REALSIZECONTROL, 30, 46, 100, 10, BarId(kind));
    if (!kind.barShown) ShowWindow(bar, SW_HIDE);
    CenterWindow(dlg, 1);
}

// What every progress window answers alike: colours, repainting a line that gains or loses the
// focus, and F10. Returns true with result set when the message was one of these.
bool CommonMessage(HWND dlg, const ProgressKind& kind, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (IsControlColorMessage(message)) {
        result = AnswerControlColor(message, wParam, lParam, {{kind.firstLine, StopId(kind), LabelText, LabelBack}});
        return true;
    }
    if (message != WM_COMMAND) return false;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == CmdScreenCapture) {
        CaptureDialog(dlg);
        result = TRUE;
        return true;
    }
    if (id >= kind.firstLine && id < kind.firstLine + 3 && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        HWND line = reinterpret_cast<HWND>(lParam);
        InvalidateRect(line, nullptr, TRUE);
        UpdateWindow(line);
        result = TRUE;
        return true;
    }
    return false;
}

void SetLine(HWND window, int open, const ProgressKind& kind, int level, const std::string& text) {
    if (!open || !window || level < 1 || level > 3) return;
    HWND line = GetDlgItem(window, kind.firstLine + level - 1);
    SetWindowTextA(line, text.c_str());
    InvalidateRect(line, nullptr, TRUE);
    UpdateWindow(line);
}

// Stop and Esc of the POP3 window: the loop sees the request at its next test; the window goes now.
void StopPop3Progress() {
    ProgressWindows.StopRequest = 1;
    ProgressWindows.Pop3ProgressOpen = 0;
    HWND window = ProgressWindows.Pop3ProgressWindow;
    ProgressWindows.Pop3ProgressWindow = nullptr;
    if (window) DestroyWindow(window);
}

INT_PTR CALLBACK Pop3ProgressProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (CommonMessage(dlg, kPop3, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_INITDIALOG: {
        BuildProgressWindow(dlg, kPop3);
        AddControl(dlg, "Button", "Stop", BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 60, 30, 12, StopId(kPop3));
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
        return FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if ((id == StopId(kPop3) && HIWORD(wParam) == BN_CLICKED) || id == CmdClose || id == IDCANCEL) {
            StopPop3Progress();
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        FreeProgressBar(dlg, BarId(kPop3));
        if (ProgressWindows.Pop3ProgressWindow == dlg) {
            ProgressWindows.Pop3ProgressWindow = nullptr;
            ProgressWindows.Pop3ProgressOpen = 0;
        }
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK MessageProgressProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (CommonMessage(dlg, kMessage, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        BuildProgressWindow(dlg, kMessage);
        if (ProgressWindows.OfferMessageStop == 1) AddButton(dlg, StopId(kMessage), "Stop", 65, 60, 30, 12);
        ProgressWindows.OfferMessageStop = 0;
        ProgressWindows.MessageStopRequest = 0;
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}});
        return FALSE;
    case WM_COMMAND:
        // Stop asks the download to end; the window stays until its opener closes it.
        if (LOWORD(wParam) == StopId(kMessage) && HIWORD(wParam) == BN_CLICKED) {
            ProgressWindows.MessageStopRequest = 1;
            return TRUE;
        }
        return LOWORD(wParam) == IDCANCEL;  // Esc does nothing here
    case WM_DESTROY:
        FreeProgressBar(dlg, BarId(kMessage));
        if (ProgressWindows.MessageProgressWindow == dlg) {
            ProgressWindows.MessageProgressWindow = nullptr;
            ProgressWindows.MessageProgressOpen = 0;
        }
        return FALSE;
    }
    return FALSE;
}

HWND OpenProgressWindow(HWND parent, const ProgressKind& kind, DLGPROC proc) {
    DialogFrame frame{"", 0, 0, 160, kind.height, WS_POPUP | WS_VISIBLE | DS_MODALFRAME,
                      WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    return CreateModelessDialog(parent, frame, proc, 0);
}

}  // namespace

void ShowPop3Progress() {
    if (ProgressWindows.WatchRunning == 1 || ProgressWindows.Pop3ProgressOpen) return;
    ProgressWindows.Pop3ProgressOpen = 1;
    ProgressWindows.Pop3ProgressWindow = OpenProgressWindow(ProgressParent(), kPop3, Pop3ProgressProc);
    if (!ProgressWindows.Pop3ProgressWindow) ProgressWindows.Pop3ProgressOpen = 0;
}

void SetPop3Progress(int level, const std::string& text) {
    if (ProgressWindows.WatchRunning == 1) return;
    SetLine(ProgressWindows.Pop3ProgressWindow, ProgressWindows.Pop3ProgressOpen, kPop3, level, text);
}

void HidePop3Progress() {
    if (ProgressWindows.WatchRunning == 1 || !ProgressWindows.Pop3ProgressOpen) return;
    ProgressWindows.Pop3ProgressOpen = 0;
    HWND window = ProgressWindows.Pop3ProgressWindow;
    ProgressWindows.Pop3ProgressWindow = nullptr;
    if (window) DestroyWindow(window);
}

void ShowMessageProgress() {
    if (ProgressWindows.WatchRunning == 1 || ProgressWindows.MessageProgressOpen) return;
    ProgressWindows.MessageProgressOpen = 1;
    ProgressWindows.MessageProgressWindow = OpenProgressWindow(ProgressParent(), kMessage, MessageProgressProc);
    if (!ProgressWindows.MessageProgressWindow) ProgressWindows.MessageProgressOpen = 0;
}

void SetMessageProgress(int level, const std::string& text) {
    if (ProgressWindows.WatchRunning == 1) return;
    SetLine(ProgressWindows.MessageProgressWindow, ProgressWindows.MessageProgressOpen, kMessage, level, text);
}

void HideMessageProgress() {
    if (!ProgressWindows.MessageProgressOpen) return;
    ProgressWindows.MessageProgressOpen = 0;
    HWND window = ProgressWindows.MessageProgressWindow;
    ProgressWindows.MessageProgressWindow = nullptr;
    if (window) DestroyWindow(window);
}
