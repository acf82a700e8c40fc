/*
 * Runs the mail watch: cycles that log in to the accounts, count and fetch their headers, alert
 * the user and then pause, while a small status window shows the progress. StartWatchMode reads
 * the account records and calls WatchAccounts, which asks for the options, hides the main window
 * and loops over CheckAccountsOnce and Pause. It all happens on the calling thread, and the waits
 * handle window messages, so button handlers run in the middle of a cycle. They end the watch by
 * changing shared flags: WatchStatusOpen when the status window closes, WatchRunning when Watch is
 * chosen again. The loops must therefore test these flags again after steps that take time.
 */
#include "receive/mail_watch.h"

#include <algorithm>
#include <vector>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/sound.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "receive/server_headers.h"
#include "receive/watch_dialog.h"
#include "receive/watch_rules.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

MailWatchState MailWatch;

namespace {

using namespace WatchStatusId;

// Called once for each completed cycle, just before its pause; null when nobody follows.
WatchCycleFollower g_follower = nullptr;

// ---- Waits ---------------------------------------------------------------------------------

// A wait of the session's share of ms (Pop3.WaitPercent): 0 in tests that lower it.
DWORD Scaled(int ms) {
    // Multiplied as long long so that a large wait cannot overflow: 500 ms at 20 percent gives
    // 100. Zero and negative results become no wait.
    const long long scaled = static_cast<long long>(ms) * Pop3.WaitPercent.load() / 100;
    return scaled > 0 ? static_cast<DWORD>(scaled) : 0;
}

bool MessagePending() {
    MSG m;
    // The message is left in the queue, for PumpMessages to take out and handle.
    return PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

// One pending window message handled, or a wait of up to ms for one to arrive.
void HandleOneMessageOrWait(int ms) {
    if (MessagePending()) {
        PumpMessages(1);
        return;
    }
    // MWMO_INPUTAVAILABLE makes the wait return for messages that an earlier peek has already
    // seen; without it they could lie unhandled until new input came.
    MsgWaitForMultipleObjectsEx(0, nullptr, Scaled(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// A wait during which the windows keep answering (the status window's button among them).
void WatchWait(int ms) {
    // The unsigned subtraction from start stays right when the tick count wraps around to 0.
    const DWORD length = Scaled(ms), start = GetTickCount();
    do {
        if (MessagePending()) {
            PumpMessages(1);
            // Jumps to the loop's time test, so a steady stream of messages cannot hold the wait
            // much beyond its length. With a length of 0 at most one message is handled.
            continue;
        }
        const DWORD passed = GetTickCount() - start;
        if (passed >= length) break;
        MsgWaitForMultipleObjectsEx(0, nullptr, length - passed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    } while (GetTickCount() - start < length);
}

// ---- The status window ---------------------------------------------------------------------

struct StatusWindowState {
    HBITMAP picture = nullptr;  // the picture button's bitmap, ours to delete
};

// The handle may outlive its window, so it is checked on each use; callers take null as nothing to
// draw on.
HWND StatusWindow() {
    HWND window = MailWatch.WatchStatusWindow;
    return window && IsWindow(window) ? window : nullptr;
}

// The status window goes: restored first, so that its place is its normal one, which the
// settings keep.
void EndStatusWindow(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    RECT r;
    if (GetWindowRect(window, &r)) {
        Settings.Watch.WatchTop = std::to_string(r.top);
        Settings.Watch.WatchLeft = std::to_string(r.left);
    }
    // Cleared before the window is destroyed: this flag tells the cycle loop and Pause to stop.
    // The window's state is freed later, in WM_NCDESTROY.
    MailWatch.WatchStatusOpen = 0;
    if (MailWatch.WatchStatusWindow == window) MailWatch.WatchStatusWindow = nullptr;
    DestroyWindow(window);
}

// The picture button ends the watch during the pause; while a cycle checks it does nothing.
void PictureClicked(HWND window) {
    if (MailWatch.WatchCheckingNow == 0) EndStatusWindow(window);
}

void Ignore(HWND) {}

constexpr int kEscapeTaken = 4459;  // Esc does not close the status window

// The close command runs EndStatusWindow directly, without the test in PictureClicked, so it ends
// the watch during a check as well.
constexpr CommandRow kStatusCommands[] = {
    {.id = Picture, .run = PictureClicked},
    {.id = CmdClose, .run = EndStatusWindow},
    {.id = kEscapeTaken, .key = VK_ESCAPE, .run = Ignore},
    {.id = CmdScreenCapture, .run = CaptureDialog},
};

void SetPicture(HWND window, const char* name) {
    StatusWindowState* state = WindowState<StatusWindowState>(window);
    if (!state) return;
    HMODULE module = MailWatch.WatchPictureModule ? MailWatch.WatchPictureModule : GetModuleHandleA(nullptr);
    auto* bitmap = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, 0));
    HANDLE old = reinterpret_cast<HANDLE>(
        SendDlgItemMessageA(window, Picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // STM_SETIMAGE hands back the bitmap the control held, which is ours to delete. It can be a
    // copy made by the control, so the bitmap kept in the state is deleted separately when the
    // handles differ, and not twice when they are the same.
    if (old && old != bitmap) DeleteObject(old);
    if (state->picture && state->picture != old) DeleteObject(state->picture);
    state->picture = bitmap;
}

void SetLines(HWND window, const std::vector<std::string>& lines) {
    HWND list = GetDlgItem(window, List);
    // Drawing is off while the list is refilled, which avoids flicker on each update. Switching it
    // on again does not repaint by itself, hence the InvalidateRect at the end.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void BuildStatusWindow(HWND window) {
    // The sizes here are provisional; OpenStatusWindow places both controls once it knows the
    // height of a line.
    const ControlRow controls[] = {
        {Picture, ControlKind::Other, "", 0, 0, 10, 10, SS_BITMAP | SS_NOTIFY, 0, false, "Static"},
        {List, ControlKind::Other, "", 0, 10, 10, 10,
         LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_NOSEL | LBS_HASSTRINGS, 0, false, "ListBox"},
    };
    AddControls(window, controls);
    const int tabStop = 16;
    SendDlgItemMessageA(window, List, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    SetWindowIcon(window, 1024);
}

INT_PTR CALLBACK StatusWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        BuildStatusWindow(window);
        // FALSE keeps the dialog manager from setting the keyboard focus itself.
        return FALSE;
    case WM_NCDESTROY:
        // The last message the window gets, so the state made in OpenStatusWindow and its bitmap
        // are freed here, whichever way the window was closed.
        if (StatusWindowState* state = WindowState<StatusWindowState>(window)) {
            if (state->picture) DeleteObject(state->picture);
            delete state;
        }
        return FALSE;
    }
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam, {{List, Picture, LabelText, LabelBack}});
    return FALSE;
}

// Opens the status window with its opening lines, sized to them, at its saved place (the bottom
// right corner the first time), above every other window.
HWND OpenStatusWindow(const std::vector<std::string>& lines) {
    // WS_EX_APPWINDOW gives the window a taskbar button, which the user needs to find it while the
    // main window is hidden.
    const WindowShape shape{{"", 0, 0, 100, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                             WS_EX_APPWINDOW | WS_EX_TOPMOST},
                            StatusWindowProc, kStatusCommands};
    // On the heap because the window lives on after this function returns.
    auto* state = new StatusWindowState;
    HWND window = CreateModelessWindow<StatusWindowState>(nullptr, shape, *state);
    if (!window) {
        delete state;
        return nullptr;
    }
    // MapDialogRect turns dialog units into pixels by the window's own font, so the window has to
    // exist before it can be sized.
    RECT units{0, 0, 60, 60};
    MapDialogRect(window, &units);
    RECT picture{0, 0, 71, 9};
    MapDialogRect(window, &picture);
    HWND list = GetDlgItem(window, List);
    SetLines(window, lines);
    const int lineHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int count = static_cast<int>(lines.size());
    const WatchWindowSize size = SizeWatchWindow(units.right, GetSystemMetrics(SM_CYCAPTION),
                                                 GetSystemMetrics(SM_CYBORDER), lineHeight, count);
    const WatchWindowPlace place =
        PlaceWatchWindow(Settings.Watch.WatchLeft, Settings.Watch.WatchTop,
                         GetSystemMetrics(SM_CXFULLSCREEN) - size.width, GetSystemMetrics(SM_CYFULLSCREEN) - size.height);
    // A corner place goes into the settings at once, so they hold a usable place even before the
    // window is closed.
    if (place.corner) {
        Settings.Watch.WatchLeft = std::to_string(place.left);
        Settings.Watch.WatchTop = std::to_string(place.top);
    }
    SetWindowPos(window, HWND_TOPMOST, place.left, place.top, size.width, size.height, SWP_NOACTIVATE);
    RECT client;
    GetClientRect(window, &client);
    // The picture takes a strip on top and the list the rest: 5 lines of 13 pixels give a strip of
    // 15 and a list of 65 below it. Later SetLines calls do not resize the list, so the opening
    // lines fix its height.
    MoveWindow(GetDlgItem(window, Picture), 0, 0, picture.right, lineHeight + 2, FALSE);
    MoveWindow(list, 0, lineHeight + 2, client.right, count * lineHeight, FALSE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return window;
}

// ---- The cycles ----------------------------------------------------------------------------

std::vector<WatchAccountLine> AccountLines() {
    // The table's columns count from 1 and can be shorter than AccountCount. A missing entry
    // leaves the default in its line, so there is still one line per account number.
    std::vector<WatchAccountLine> lines;
    for (int n = 1; n <= AccountCount; ++n) {
        WatchAccountLine line;
        if (n < static_cast<int>(AccountTable.Active.size())) line.active = AccountTable.Active[n];
        if (n < static_cast<int>(AccountTable.Title.size())) line.title = AccountTable.Title[n];
        if (n < static_cast<int>(AccountTable.WatchCount.size())) line.watchCount = AccountTable.WatchCount[n];
        lines.push_back(line);
    }
    return lines;
}

// Like ShowPicture and SetCaption, does nothing once the window is gone, so a cycle need not test
// for it before each display.
void ShowLines(const std::vector<std::string>& lines) {
    if (HWND window = StatusWindow()) SetLines(window, lines);
}

void ShowPicture(const char* name) {
    if (HWND window = StatusWindow()) SetPicture(window, name);
}

void SetCaption(const std::string& text) {
    if (HWND window = StatusWindow()) SetWindowTextA(window, text.c_str());
}

std::vector<std::string> ServerRows() {
    std::vector<std::string> rows;
    // Rows count from 1, entry 0 is skipped; the second test guards against a count larger than
    // the vector.
    for (int i = 1; i <= ServerHeaderCount && i < static_cast<int>(ServerHeaderRows.size()); ++i)
        rows.push_back(ServerHeaderRows[i]);
    return rows;
}

// The accounts of one cycle; false when the status window closed meanwhile (the watch ends).
bool CheckAccountsOnce(bool& fetchFlag) {
    ServerMessageEntries.assign(1, ServerMessageEntry{});
    ServerMessageUids.clear();
    for (int n = 1; n <= AccountCount; ++n) {
        // A missing entry or '0' skips the account; any other character lets it be checked.
        if (n >= static_cast<int>(AccountTable.Active.size()) || AccountTable.Active[n] == '0') continue;
        // After a failed login the account keeps the count of its last successful check, and the
        // cycle goes on with the next account.
        if (Pop3Login(n)) {
            // The user may have closed the window during the login, so the flag is read again
            // before the next server call, and once more after the count.
            if (!MailWatch.WatchStatusOpen) return false;
            if (n < static_cast<int>(WaitingCounts.size())) WaitingCounts[n] = 0;
            int count = Pop3Stat(n);
            if (!MailWatch.WatchStatusOpen) return false;
            AccountTable.WatchCount.resize(std::max<size_t>(AccountTable.WatchCount.size(), n + 1), 0);
            AccountTable.WatchCount[n] = count;
            if (count > 0) {
                fetchFlag = Pop3FetchHeaders(n, count);
                // A failed fetch ends the round for the remaining accounts too, but the function
                // still returns true: the watch goes on, and the caller drops the headers. The
                // session is closed by the next Pop3Quit in WatchAccounts.
                if (!fetchFlag) break;
            }
        }
        ShowLines(WatchCycleLines(AccountLines(), n));
        Pop3Quit();
        WatchWait(100);
    }
    return true;
}

// The pause between two cycles; its caption counts the seconds down.
void Pause(const std::string& suffix) {
    std::string shown;
    for (;;) {
        // One message at a time, so that a click on the picture or a second Watch is noticed by
        // the tests below right after it was handled.
        HandleOneMessageOrWait(500);
        if (WatchPauseTimer(0, 0) == 1 || !MailWatch.WatchStatusOpen || !ProgressWindows.WatchRunning) return;
        // The caption is set just when the seconds text has changed, not on each of the many
        // wake-ups.
        if (Pop3.PauseSecondsLeft != shown) {
            shown = Pop3.PauseSecondsLeft;
            SetCaption(shown + suffix);
        }
    }
}

void AlertUser() {
    if (Settings.Watch.DoNotPopUp != 1)
        if (HWND window = StatusWindow()) ShowWindow(window, SW_RESTORE);
    PlayEventSound("WatchSound");
    // Gives the sound about a second, in ten waits of 100 ms that keep the windows answering,
    // before it is stopped.
    for (int i = 0; i < 10; ++i) WatchWait(100);
    StopSound();
    CloseSound();
}

bool WindowSeen() {
    HWND window = StatusWindow();
    return window && IsWindowVisible(window) && !IsIconic(window);
}

void WatchAccounts() {
    ResetSenderPhoto();
    WatchDialogRequest request;
    request.fields = {MailWatch.WatchWords, Settings.Watch.WatchAnyText, Settings.Watch.DoNotPopUp,
                      Settings.Watch.WatchPause, Settings.Watch.Sound};
    const WatchDialogOutcome outcome = ShowWatchDialog(MainWindow, request);
    const WatchDialogFields& f = outcome.fields;
    // The answers are kept even when the dialog did not start a watch; the test for that comes
    // after them.
    MailWatch.WatchWords = f.words;
    Settings.Watch.Sound = f.sound;
    Settings.Watch.WatchPause = f.pause;
    Settings.Watch.WatchAnyText = f.anyText;
    Settings.Watch.DoNotPopUp = f.doNotPopUp;
    ProgressWindows.WatchRunning = outcome.started ? 1 : 0;
    if (!ProgressWindows.WatchRunning) return;

    const std::vector<std::string> words = WatchWordList(MailWatch.WatchWords, Settings.Watch.WatchAnyText);
    if (MainWindow) ShowWindow(MainWindow, SW_HIDE);
    MailWatch.WatchStatusOpen = 1;
    MailWatch.WatchStatusWindow = OpenStatusWindow(WatchOpeningLines(AccountLines()));
    // Without a status window there would be no way to end the watch from it, so the loop is
    // skipped and the code after it shows the main window again.
    if (!MailWatch.WatchStatusWindow) MailWatch.WatchStatusOpen = 0;
    ProgressWindows.WatchRunning = 1;
    ServerHeaderCount = 0;

    bool fetchFlag = false;
    for (int cycle = 1; MailWatch.WatchStatusOpen; ++cycle) {
        ShowLines({});
        ShowPicture("CHECKING_BMP");
        MailWatch.WatchCheckingNow = 1;
        // Saved before the count is reset, because the alert decision needs both: with 3 headers
        // last time and 5 now it gets five rows and a previous total of 3.
        const int previousTotal = ServerHeaderCount;
        ServerHeaderCount = 0;
        Pop3Quit();
        // One entry more than there are accounts, since account numbers index it from 1; a
        // negative AccountCount is taken as 0.
        WaitingCounts.assign(static_cast<size_t>(AccountCount > 0 ? AccountCount : 0) + 1, 0);
        ShowLines(WatchCycleLines(AccountLines(), 0));
        if (!CheckAccountsOnce(fetchFlag)) {
            Pop3Quit();
            break;
        }
        // When a fetch failed, the partly read headers are not shown. With the count at 0
        // ServerRows returns nothing, and the next cycle compares with a total of 0.
        if (fetchFlag) FillHeaderGrids();
        else ServerHeaderCount = 0;

        const WatchAlertDecision decision =
            DecideWatchAlert(ServerRows(), previousTotal, Settings.Watch.WatchAnyText, words);
        // The first cycle gives no alert: mail already waiting then just sets the total for the
        // next comparison. The follower still learns of the decision itself.
        const bool alertGiven = cycle > 1 && decision.alert;
        if (alertGiven) AlertUser();

        WatchPauseTimer(1, static_cast<int>(WatchNumberValue(Settings.Watch.WatchPause)));
        // Worked out after AlertUser, which may have restored the window and so changed what
        // WindowSeen answers. The text then stays the same for the whole pause.
        const std::string suffix = WatchCaptionSuffix(WindowSeen(), decision.match);
        ShowPicture("PAUSE_BMP");
        // From here on a click on the picture ends the watch.
        MailWatch.WatchCheckingNow = 0;
        if (g_follower) g_follower({cycle, decision.alert, decision.match, alertGiven});
        Pause(suffix);
        if (!ProgressWindows.WatchRunning || !MailWatch.WatchStatusOpen) break;
        SetCaption("Check");
        WatchWait(100);
    }

    // The window is still open when a second Watch ended the loop by clearing WatchRunning;
    // closing it here also saves its place.
    if (HWND window = StatusWindow()) EndStatusWindow(window);
    MailWatch.WatchStatusOpen = 0;
    WatchWait(100);
    if (MainWindow) ShowWindow(MainWindow, SW_SHOW);
    WatchWait(50);
    // A cycle broken off in CheckAccountsOnce leaves this at 1, so it is reset on the common way
    // out.
    MailWatch.WatchCheckingNow = 0;
    ProgressWindows.WatchRunning = 0;
    Pop3Quit();
}

}  // namespace

// StartWatchMode comes back after the whole watch is over, so the focus is set when the main
// window is visible again.
void WatchButtonClick() {
    StartWatchMode();
    if (MainWindow) SetFocus(GetDlgItem(MainWindow, MainId::AccountsGrid));
}

void StartWatchMode() {
    // A second Watch ends the running one, which is further down this thread's stack.
    if (ProgressWindows.WatchRunning == 1) {
        Pop3Quit();
        // Closes nothing itself: Pause sees the cleared flag, and WatchAccounts then closes the
        // window and shows the main window.
        ProgressWindows.WatchRunning = 0;
        return;
    }
    bool anyActive = false;
    const int records = CountAccountRecords();
    for (int n = 1; n <= records; ++n) {
        // An unreadable record ends the reading; the accounts before it can still be watched.
        if (!ReadAccountRecord(n)) break;
        // The columns grow to the file's records; the watch counts of the run stay.
        for (auto* column : {&AccountTable.Title, &AccountTable.Pop3Server})
            if (static_cast<int>(column->size()) <= n) column->resize(n + 1);
        // Account n needs n + 1 entries because entry 0 is unused.
        if (static_cast<int>(AccountTable.Active.size()) <= n) AccountTable.Active.resize(n + 1, ' ');
        if (static_cast<int>(AccountTable.WatchCount.size()) <= n) AccountTable.WatchCount.resize(n + 1, 0);
        AccountTable.Active[n] = CurrentAccountRecord.Active[0];
        AccountTable.Title[n] = AccountFieldText(CurrentAccountRecord.Title);
        anyActive = anyActive || CurrentAccountRecord.Active[0] == '1';
    }
    if (!anyActive) {
        ShowMessage("No server is set to ACTIVE.", MB_ICONEXCLAMATION | MB_OK, ProgramTitle, MainWindow);
        return;
    }
    WatchAccounts();
}

// Closes the window and clears the flag, but does not wait for the cycles, which stop when they
// next test it. The Sleep handles no window messages.
void CloseWatchStatusWindow() {
    if (!MailWatch.WatchStatusOpen) return;
    if (HWND window = StatusWindow()) EndStatusWindow(window);
    MailWatch.WatchStatusOpen = 0;
    Sleep(100);
}

void SetWatchCycleFollower(WatchCycleFollower follower) { g_follower = follower; }
