/*
 * Opens, fills and closes two small progress windows, one for the POP3 session and one for a
 * message. The same code builds both from a ProgressKind, and their handles, open marks and stop
 * requests lie in the shared ProgressWindows, where a Stop button leaves its request. An open
 * window has a state on the heap that is freed with its last message. Show and Set calls do
 * nothing while WatchRunning is 1, and text is written only to a window marked as open.
 */
#include "receive/progress_windows.h"
#include "toolkit/progress_bar.h"
#include "toolkit/dialog.h"
#include <span>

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
// The code below tells the two kinds apart by address, so a state must point at one of these
// objects and not at a copy. Their ids, 3801 to 3807 and 3901 to 3907, do not overlap.
constexpr ProgressKind kPop3{3801, 80, "Starting...", false};
constexpr ProgressKind kMessage{3901, 76, "", true};

constexpr int BarId(const ProgressKind& kind) { return kind.firstLine + 5; }
constexpr int StopId(const ProgressKind& kind) { return kind.firstLine + 6; }

// The stored preview handle may belong to a window that has already gone, so it is tested before
// it is used as the parent.
HWND ProgressParent() {
    HWND preview = ProgressWindows.PreviewWindow;
    return preview && IsWindow(preview) ? preview : MainWindow;
}

// An open progress window's state: which of the two it is and whether it has a Stop button.
// Made by its Show function, dropped when the window has gone.
struct ProgressWindowState {
    const ProgressKind* kind;
    bool stopButton;
};

void SetLine(HWND window, int open, const ProgressKind& kind, int level, const std::string& text) {
    // Levels 1 to 3 map to ids from firstLine on, so level 2 of the POP3 window is 3802. A closed
    // window or another level is passed over, which spares callers the test.
    if (!open || !window || level < 1 || level > 3) return;
    HWND line = GetDlgItem(window, kind.firstLine + level - 1);
    SetWindowTextA(line, text.c_str());
    InvalidateRect(line, nullptr, TRUE);
    // Paints now, without waiting for the message queue to run empty, so the text shows even when
    // the caller goes straight on with its work.
    UpdateWindow(line);
}

// Stop and Esc of the POP3 window: the loop sees the request at its next test; the window goes now.
void StopPop3Progress(HWND) {
    ProgressWindows.StopRequest = 1;
    ProgressWindows.Pop3ProgressOpen = 0;
    HWND window = ProgressWindows.Pop3ProgressWindow;
    // Cleared before DestroyWindow, because WM_DESTROY arrives inside that call. It then finds no
    // match with the stored handle and leaves the shared fields alone.
    ProgressWindows.Pop3ProgressWindow = nullptr;
    if (window) DestroyWindow(window);
}

// Stop of the message window asks the download to end; the window stays until its opener
// closes it. Esc does nothing there.
void StopMessage(HWND) { ProgressWindows.MessageStopRequest = 1; }

constexpr CommandRow kPop3Commands[] = {
    {.id = StopId(kPop3), .run = StopPop3Progress},
    {.id = CmdClose, .run = StopPop3Progress},
};
constexpr CommandRow kMessageCommands[] = {
    {.id = StopId(kMessage), .run = StopMessage},
    {.id = CmdClose},
};

void BuildProgressWindow(HWND dlg, const ProgressWindowState& state) {
    const ProgressKind& kind = *state.kind;
    constexpr DWORD kLine = ES_READONLY | ES_CENTER | ES_AUTOHSCROLL;
    const ControlRow controls[] = {
        {kind.firstLine, ControlKind::Other, kind.firstText, 0, 6, 160, 12, kLine, 0, false, "Edit"},
        {kind.firstLine + 1, ControlKind::Other, "", 0, 20, 160, 12, kLine, 0, false, "Edit"},
        {kind.firstLine + 2, ControlKind::Other, "", 0, 34, 160, 12, kLine, 0, false, "Edit"},
        {BarId(kind), ControlKind::Other, "BAR000_BMP", 30, 46, 100, 10, SS_BITMAP | SS_REALSIZECONTROL, 0,
         !kind.barShown, "Static"},
        // The POP3 window's Stop is a plain default button, the message window's an XPBUTTON.
        {StopId(kind), &kind == &kPop3 ? ControlKind::Other : ControlKind::Button, "Stop", 65, 60, 30, 12,
         &kind == &kPop3 ? DWORD(BS_DEFPUSHBUTTON | WS_TABSTOP) : 0, 0, false, "Button"},
    };
    // Stop is the last row, so a span of 4 leaves out just the button. A row added after it would
    // need a different count here.
    AddControls(dlg, std::span<const ControlRow>(controls, state.stopButton ? 5 : 4));
    CenterWindow(dlg, 1);
}

INT_PTR CALLBACK ProgressProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressWindowState* state = WindowState<ProgressWindowState>(dlg);
    // Without a state there is no kind to go by, so the message is left to the default handling.
    if (!state) return FALSE;
    const ProgressKind& kind = *state->kind;
    if (IsControlColorMessage(message))
        return AnswerControlColor(message, wParam, lParam, {{kind.firstLine, StopId(kind), LabelText, LabelBack}});
    switch (message) {
    case WM_INITDIALOG:
        BuildProgressWindow(dlg, *state);
        // FALSE tells the dialog manager not to set the keyboard focus itself.
        return FALSE;
    case WM_COMMAND: {
        // A line that gains or loses the focus is repainted whole.
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id >= kind.firstLine && id < kind.firstLine + 3 && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
            HWND line = reinterpret_cast<HWND>(lParam);
            InvalidateRect(line, nullptr, TRUE);
            UpdateWindow(line);
            return TRUE;
        }
        // Stop is not handled here: its function stands in the command table passed when the
        // window is created.
        return FALSE;
    }
    case WM_DESTROY: {
        FreeProgressBar(dlg, BarId(kind));
        const bool pop3 = &kind == &kPop3;
        HWND& window = pop3 ? ProgressWindows.Pop3ProgressWindow : ProgressWindows.MessageProgressWindow;
        // Hide and Stop clear the handle first, so this matches when the window goes some other
        // way, for example together with its owner. The comparison also keeps a late window from
        // wiping the entry of a newer one.
        if (window == dlg) {
            window = nullptr;
            (pop3 ? ProgressWindows.Pop3ProgressOpen : ProgressWindows.MessageProgressOpen) = 0;
        }
        return FALSE;
    }
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message a window receives, so no later one needs the state.
        // Freeing it in WM_DESTROY would be too early.
        delete state;
        return FALSE;
    }
    return FALSE;
}

HWND OpenProgressWindow(HWND parent, const ProgressKind& kind, bool stopButton) {
    const std::span<const CommandRow> commands = &kind == &kPop3 ? std::span<const CommandRow>(kPop3Commands)
                                                                 : std::span<const CommandRow>(kMessageCommands);
    const WindowShape shape{{"", 0, 0, 160, kind.height, WS_POPUP | WS_VISIBLE | DS_MODALFRAME,
                           WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          ProgressProc, commands};
    auto* state = new ProgressWindowState{&kind, stopButton};
    HWND window = CreateModelessWindow(parent, shape, *state);
    // The window frees its state when it goes; if none was made, that is left to this function.
    if (!window) delete state;
    return window;
}

}  // namespace

void ShowPop3Progress() {
    if (ProgressWindows.WatchRunning == 1 || ProgressWindows.Pop3ProgressOpen) return;
    // Marked before the window is made, so a second call during the creation returns at the test
    // above. A failed creation takes the mark back.
    ProgressWindows.Pop3ProgressOpen = 1;
    ProgressWindows.Pop3ProgressWindow = OpenProgressWindow(ProgressParent(), kPop3, true);
    if (!ProgressWindows.Pop3ProgressWindow) ProgressWindows.Pop3ProgressOpen = 0;
}

void SetPop3Progress(int level, const std::string& text) {
    if (ProgressWindows.WatchRunning == 1) return;
    SetLine(ProgressWindows.Pop3ProgressWindow, ProgressWindows.Pop3ProgressOpen, kPop3, level, text);
}

void HidePop3Progress() {
    // An open window stays as it is while WatchRunning is 1, since the call returns before
    // touching it.
    if (ProgressWindows.WatchRunning == 1 || !ProgressWindows.Pop3ProgressOpen) return;
    ProgressWindows.Pop3ProgressOpen = 0;
    HWND window = ProgressWindows.Pop3ProgressWindow;
    ProgressWindows.Pop3ProgressWindow = nullptr;
    if (window) DestroyWindow(window);
}

void ShowMessageProgress(int OfferMessageStop) {
    if (ProgressWindows.WatchRunning == 1 || ProgressWindows.MessageProgressOpen) return;
    ProgressWindows.MessageProgressOpen = 1;
    // Reset before the window can be clicked, so that a Stop pressed for an earlier message does
    // not count for this one.
    ProgressWindows.MessageStopRequest = 0;
    // Only the value 1 gives a Stop button; with any other value the window is built without it.
    ProgressWindows.MessageProgressWindow = OpenProgressWindow(ProgressParent(), kMessage, OfferMessageStop == 1);
    if (!ProgressWindows.MessageProgressWindow) ProgressWindows.MessageProgressOpen = 0;
}

void SetMessageProgress(int level, const std::string& text) {
    if (ProgressWindows.WatchRunning == 1) return;
    SetLine(ProgressWindows.MessageProgressWindow, ProgressWindows.MessageProgressOpen, kMessage, level, text);
}

void HideMessageProgress() {
    // WatchRunning is not tested here, unlike in HidePop3Progress, so a message window opened
    // before it became 1 can still be closed.
    if (!ProgressWindows.MessageProgressOpen) return;
    ProgressWindows.MessageProgressOpen = 0;
    HWND window = ProgressWindows.MessageProgressWindow;
    ProgressWindows.MessageProgressWindow = nullptr;
    if (window) DestroyWindow(window);
}
