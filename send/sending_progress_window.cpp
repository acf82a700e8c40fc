#include "send/sending_progress_window.h"
#include "toolkit/dialog.h"
#include "toolkit/progress_bar.h"

namespace {

constexpr int StopId = SendingFirstLine + 6;  // no Stop button; the colour range ends there
constexpr int Height = 76;
constexpr UINT CloseIfParked = WM_APP + 1;

// The open window's state: where its opener keeps the handle, and where it is kept while parked
// between two sends of a batch. Made by ShowSendingProgress, dropped when the window has gone.
struct SendingProgressState {
    HWND* window;
    HWND* parked = nullptr;
};

bool IsParked(const SendingProgressState& state, HWND dlg) { return state.parked && *state.parked == dlg; }

// Esc and the close box do nothing here.
constexpr CommandRow kCommands[] = {
    {.id = CmdClose},
};

void BuildWindow(HWND dlg) {
    constexpr DWORD kLine = ES_READONLY | ES_CENTER | ES_AUTOHSCROLL;
    const ControlRow controls[] = {
        {SendingFirstLine, ControlKind::Other, "Sending...", 0, 6, 160, 12, kLine, 0, false, "Edit"},
        {SendingFirstLine + 1, ControlKind::Other, "", 0, 20, 160, 12, kLine, 0, false, "Edit"},
        {SendingFirstLine + 2, ControlKind::Other, "", 0, 34, 160, 12, kLine, 0, false, "Edit"},
        {SendingBarPicture, ControlKind::Other, "BAR000_BMP", 30, 46, 100, 10, SS_BITMAP | SS_REALSIZECONTROL, 0, true,
         "Static"},
    };
    AddControls(dlg, controls);
    CenterWindow(dlg, 1);
}

INT_PTR CALLBACK SendingProgressProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    SendingProgressState* state = WindowState<SendingProgressState>(dlg);
    if (!state) return FALSE;
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam, {{SendingFirstLine, StopId, LabelText, LabelBack}});
    switch (message) {
    case WM_INITDIALOG:
        BuildWindow(dlg);
        return FALSE;
    case CloseIfParked:
        // No send took the window back before the thread came to its messages.
        if (IsParked(*state, dlg)) DestroyWindow(dlg);
        return TRUE;
    case WM_COMMAND: {
        // A line that gains or loses the focus is repainted whole.
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id >= SendingFirstLine && id < SendingFirstLine + 3 && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
            HWND line = reinterpret_cast<HWND>(lParam);
            InvalidateRect(line, nullptr, TRUE);
            UpdateWindow(line);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        FreeProgressBar(dlg, SendingBarPicture);
        if (*state->window == dlg) *state->window = nullptr;
        if (IsParked(*state, dlg)) *state->parked = nullptr;
        return FALSE;
    case WM_NCDESTROY:
        delete state;
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowSendingProgress(HWND parent, HWND& window) {
    const WindowShape shape{{"", 0, 0, 160, Height, WS_POPUP | WS_VISIBLE | DS_MODALFRAME,
                           WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          SendingProgressProc, kCommands};
    auto* state = new SendingProgressState{&window};
    window = CreateModelessWindow(parent, shape, *state);
    if (!window) delete state;
}

void ParkSendingProgress(HWND window, HWND& parked) {
    SendingProgressState* state = WindowState<SendingProgressState>(window);
    if (!state) return;
    if (parked && parked != window) DestroyWindow(parked);
    parked = window;
    state->parked = &parked;
    PostMessageA(window, CloseIfParked, 0, 0);
}

bool TakeParkedSendingProgress(HWND parent, HWND& window, HWND& parked) {
    HWND taken = parked;
    if (!taken) return false;
    parked = nullptr;
    if (GetWindow(taken, GW_OWNER) != parent) {
        DestroyWindow(taken);
        return false;
    }
    WindowState<SendingProgressState>(taken)->window = &window;
    window = taken;
    // As a new window shows itself.
    SetDlgItemTextA(taken, SendingFirstLine, "Sending...");
    SetDlgItemTextA(taken, SendingFirstLine + 1, "");
    SetDlgItemTextA(taken, SendingFirstLine + 2, "");
    ShowWindow(GetDlgItem(taken, SendingBarPicture), SW_HIDE);
    return true;
}

void SetSendingProgressBar(HWND window, int percentage) {
    if (window) SetProgressBar(window, SendingBarPicture, percentage);
}
