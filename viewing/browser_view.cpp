/*
 * Shows a saved message or page in a modal window around a hosted browser control and tells the
 * caller what the user chose there. ShowBrowserView picks a button set from the owner window, runs
 * the window and returns the ViewerOutcome; the commands mostly write flags into that outcome and
 * close, leaving deleting, replying or moving to the caller. State for one view lives in
 * BrowserViewState on ShowBrowserView's stack, while BrowserView carries size and cursor from one
 * view to the next. The controls must be built before the browser is bound, because the browser
 * sits in one of them.
 */
#include "viewing/browser_view.h"

#include <ole2.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "accessories/browser_host.h"
#include "accessories/file_picker.h"
#include "accessories/notepad.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "text/text_util.h"
#include "compose/compose_window.h"
#include "decode/mime.h"
#include "egrid32pro.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/header_marks.h"
#include "receive/server_reading.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/screen_color.h"
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "toolkit/speech.h"
#include "toolkit/xpbutton.h"
#include "viewing/message_saving.h"
#include "viewing/preview_text_area.h"

// Outlives the single view: the closing commands leave here whether the next view opens maximized
// and where the cursor goes, and Layout keeps the last width here.
BrowserViewValues BrowserView;

namespace {

using namespace BrowserViewId;

// Waits that only give the screen time to follow.
constexpr DWORD kShortWait = 10;

// When set, ShowBrowserView returns this function's outcome and creates no window.
ViewerOutcome (*g_standIn)(HWND owner) = nullptr;
void (*g_callRecorder)(const std::string& method, const std::string& argument) = nullptr;

// Dereferences without a check, so it may be called only while the window has its state attached;
// CallBrowser, which allows for a missing state, asks WindowState itself.
BrowserViewState& StateOf(HWND dlg) { return *WindowState<BrowserViewState>(dlg); }

// The view's controls at a client width and height, in their order of creation; the buttons of
// the right side stand at a fixed distance from the right edge. Which of them a view has follows
// its owner (Present).
std::vector<ControlRow> ViewControls(int w, int h) {
    using K = ControlKind;
    // Several rows share a place on purpose, because Present or ShowSizeButton keeps them from
    // being seen together: the size pair with each other and with Save, and Send Now with the
    // three delete buttons. A new button needs the same check. At a client width of 1200 the
    // address box is 420 wide and ends at 554, one pixel before GO! at 555. The pane's text is
    // what AtlAxWin takes as the control to host.
    return {
        {Notes, K::Button, "Notes", 10, 7, 60, 24},
        {Back, K::Button, "", 70, 7, 32, 24, 0, 120},
        {Forward, K::Button, "", 102, 7, 32, 24, 0, 121},
        {UrlBox, K::Edit, CurrentFilePath.c_str(), 134, 7, w - 780, 24, ES_AUTOHSCROLL | WS_TABSTOP},
        {Go, K::Button, "GO!", w - 645, 7, 60, 24},
        {FullNormal, K::Button, "Full / Normal", w - 585, 7, 100, 24},
        {Size1024, K::Button, "1024x768", w - 470, 7, 100, 24},
        {YourSetting, K::Button, "Your Setting", w - 470, 7, 100, 24, 0, 0, true},
        {Source, K::Button, "Source", w - 370, 7, 60, 24},
        {Reply, K::Button, "Reply", w - 310, 7, 60, 24},
        {Up, K::Button, "", w - 250, 7, 30, 24, 0, 118},
        {Down, K::Button, "", w - 220, 7, 30, 24, 0, 119},
        {SendNow, K::Button, "Send Now", w - 170, 7, 90, 24},
        {Save, K::Button, "Save", w - 430, 7, 60, 24},
        {DeleteUp, K::Button, "", w - 170, 7, 30, 24, 0, 116},
        {Delete, K::Button, "", w - 140, 7, 30, 24, 0, 124},
        {DeleteDown, K::Button, "", w - 110, 7, 30, 24, 0, 117},
        {Done, K::Button, "Done", w - 80, 7, 60, 24},
        {Pane, K::Other, BrowserProgId.c_str(), 10, 40, w - 30, h - 90, WS_TABSTOP, 0, false, "AtlAxWin"},
    };
}

// ---- The owner decides --------------------------------------------------------------------------

bool Is(HWND owner, HWND window) { return window && owner == window; }
bool OwnedByPreview(HWND owner) { return Is(owner, Viewing.PreviewWindow); }
bool OwnedByCompose(HWND owner) { return Is(owner, ComposeShown.window); }
bool OwnedByThemeEditor(HWND owner) { return Is(owner, ThemeEditor.ThemeEditorWindow); }
// The owners that show pages, not messages.
bool OwnedByPageWindow(HWND owner) {
    // The attached-message window counts here and in ShowsReceivedMail as well: it gets the page
    // buttons, but its browser is bound as for received mail.
    return OwnedByThemeEditor(owner) || Is(owner, FilePicker.FilePickerWindow) || Is(owner, Viewing.AttachedMessageWindow);
}
// Received mail: the preview and the attached-message window.
bool ShowsReceivedMail(HWND owner) { return OwnedByPreview(owner) || Is(owner, Viewing.AttachedMessageWindow); }

int ScreenWidth() { return ScreenMetrics.ScreenWidth > 0 ? ScreenMetrics.ScreenWidth : GetSystemMetrics(SM_CXSCREEN); }
// The 1024x768 choice is offered only where the screen is wider than that; at exactly 1024 there
// is no pair.
bool HasSizePair(HWND owner) { return (OwnedByCompose(owner) || OwnedByThemeEditor(owner)) && ScreenWidth() > 1024; }

// ---- The browser control ------------------------------------------------------------------------

void CallBrowser(HWND dlg, const wchar_t* method, const std::string& argument, bool withArgument) {
    // Recorded before the browser is looked up, so a call is seen even when no control exists.
    if (g_callRecorder) {
        std::string name;
        // Narrowing character by character is enough because the method names passed are plain
        // ASCII literals.
        for (const wchar_t* c = method; *c; ++c) name += static_cast<char>(*c);
        g_callRecorder(name, argument);
    }
    BrowserViewState* state = WindowState<BrowserViewState>(dlg);
    IDispatch* BrowserObject = state ? state->browser : nullptr;
    // Without a state or a control the call is dropped silently, so commands need not check for
    // the browser themselves.
    if (!BrowserObject) return;
    if (!withArgument) {
        CallByName(BrowserObject, method, DISPATCH_METHOD);
        return;
    }
    // The variant belongs to this function and must be cleared after the call, or the string in it
    // would leak on each navigation.
    VARIANT text = TextArgument(argument);
    CallByName(BrowserObject, method, DISPATCH_METHOD, {&text, 1});
    VariantClear(&text);
}

void Navigate(HWND dlg, const std::string& address) { CallBrowser(dlg, L"NAVIGATE", address, true); }

// The pane's control as a dispatch object; false when there is none.
bool CreateBrowser(HWND dlg) {
    BrowserViewState& state = StateOf(dlg);
    // Settled before binding, since the first Navigate follows at once. Received mail sets it by
    // owner; for other owners the request's outsidePage decides.
    const bool noScript = ShowsReceivedMail(state.owner) || (state.request && state.request->outsidePage);
    state.browser = BindHostedBrowser(GetDlgItem(dlg, Pane), noScript);
    if (!state.browser) return false;
    Navigate(dlg, CurrentFilePath);
    // Owners that show messages get the same address a second time, so a call recorder sees two
    // NAVIGATE calls for the preview and one for a compose or page window.
    if (!OwnedByCompose(state.owner) && !OwnedByPageWindow(state.owner)) Navigate(dlg, CurrentFilePath);
    return true;
}

// Clearing the pointer makes repeated calls harmless; CloseView, OnDestroy and ShowBrowserView
// each call this for the same state.
void ReleaseBrowser(BrowserViewState& state) {
    if (state.browser) state.browser->Release();
    state.browser = nullptr;
}

// ---- Closing ------------------------------------------------------------------------------------

void CloseView(HWND dlg) {
    // The common end of the closing commands. They fill in the outcome and the BrowserView values
    // before coming here; the outcome itself survives, as it belongs to ShowBrowserView's state.
    ReleaseBrowser(StateOf(dlg));
    HostedBrowserActive = 0;
    EndDialog(dlg, 0);
}

POINT CursorNow() {
    POINT p{0, 0};
    GetCursorPos(&p);
    return p;
}

// The window covers the desktop's work area (it is maximized, or as large).
int ViewFillsWorkArea(HWND dlg) {
    // Compares sizes only, not positions. A maximized window may be larger than the work area by
    // its frame: 1936x1056 over a work area of 1920x1040 gives 1.
    RECT work{}, window{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(dlg, &window);
    return window.right - window.left >= work.right - work.left && window.bottom - window.top >= work.bottom - work.top
               ? 1
               : 0;
}

void CloseWithRow(HWND dlg, int del, int up, int down) {
    // Measured while the window still stands, so the view of the next row can open at the same
    // size.
    BrowserView.OpenViewMaximized = ViewFillsWorkArea(dlg);
    ViewerOutcome& outcome = StateOf(dlg).outcome;
    // Flags are only set, never cleared, so they combine: (1, 0, 1) asks for Delete and
    // BrowserDown together, and the caller carries out both.
    if (del) outcome.Delete = 1;
    if (up) outcome.BrowserUp = 1;
    if (down) outcome.BrowserDown = 1;
    // The next view puts the cursor back here when the automatic cursor is on, which leaves it
    // over the same button for going through row after row.
    BrowserView.RememberedCursorPos = CursorNow();
    CloseView(dlg);
}

void DoneCommand(HWND dlg) {
    BrowserView.OpenViewMaximized = 0;
    // Zero means that nothing is remembered: WM_INITDIALOG tests x and then takes the cursor's
    // position of that moment instead of moving it.
    BrowserView.RememberedCursorPos = {0, 0};
    CloseView(dlg);
}

void EscapeCommand(HWND dlg) {
    // While speech is running, Escape only asks it to stop and the view stays open; closing takes
    // another Escape once the speech has ended.
    if (Speech.SpeechBusy) {
        Speech.SpeechStopRequest = 1;
        return;
    }
    BrowserView.OpenViewMaximized = 0;
    if (HostedBrowserActive) BrowserView.RememberedCursorPos = {0, 0};
    CloseView(dlg);
}

void CloseBoxCommand(HWND dlg) {
    // The close box does nothing until WM_INITDIALOG has finished and set HostedBrowserActive. The
    // remembered cursor position is left as it is.
    if (!HostedBrowserActive) return;
    BrowserView.OpenViewMaximized = 0;
    CloseView(dlg);
}

void ReplyCommand(HWND dlg, bool fromKey) {
    // F3 has no meaning while a message being composed is previewed, so the key beeps and the view
    // stays; the Reply button passes false and skips this test.
    if (fromKey && ComposeShown.ComposePreviewMode) {
        MessageBeep(0);
        return;
    }
    BrowserView.OpenViewMaximized = 0;
    StateOf(dlg).outcome.Reply = 1;
    CloseView(dlg);
}

// The sending and the forward mark the message answered only when the message really goes: the
// compose window's outcome says so.
void SendNowCommand(HWND dlg) {
    BrowserView.OpenViewMaximized = 0;
    // Sending is reported through the same Delete flag that DeleteCommand sets, so what the flag
    // means depends on the owner that opened the view.
    StateOf(dlg).outcome.Delete = 1;
    CloseView(dlg);
}

void ForwardCommand(HWND dlg) {
    // OpenViewMaximized stays untouched here, unlike in the reply. ShowBrowserView clears the
    // request again for owners other than the preview.
    StateOf(dlg).outcome.ForwardRequest = 1;
    CloseView(dlg);
}

void DeleteCommand(HWND dlg) {
    BrowserView.OpenViewMaximized = 0;
    StateOf(dlg).outcome.Delete = 1;
    // The cursor is remembered as in CloseWithRow, but the next view will not open maximized.
    BrowserView.RememberedCursorPos = CursorNow();
    CloseView(dlg);
}

// ---- Sizes --------------------------------------------------------------------------------------

struct MainPlace {
    // x and y are the window's outer corner on the screen, width and height its client area, so
    // the four together are not one rectangle of the main window.
    int x, y, width, height;
};
// The main window's position and client size, read each time.
MainPlace MainWindowPlace() {
    // Used when there is no main window: the remembered size, or 800x600 for a side that was never
    // set.
    MainPlace p{0, 0, MainGeometry.Size.cx > 0 ? static_cast<int>(MainGeometry.Size.cx) : 800,
                MainGeometry.Size.cy > 0 ? static_cast<int>(MainGeometry.Size.cy) : 600};
    if (MainWindow && IsWindow(MainWindow)) {
        RECT w, c;
        GetWindowRect(MainWindow, &w);
        GetClientRect(MainWindow, &c);
        p = {static_cast<int>(w.left), static_cast<int>(w.top), static_cast<int>(c.right), static_cast<int>(c.bottom)};
    }
    return p;
}

// The two buttons stand in the same place and exactly one is shown. Owners without the pair have
// neither control, hence the null tests.
void ShowSizeButton(HWND dlg, bool size1024) {
    if (HWND b = GetDlgItem(dlg, Size1024)) ShowWindow(b, size1024 ? SW_SHOW : SW_HIDE);
    if (HWND b = GetDlgItem(dlg, YourSetting)) ShowWindow(b, size1024 ? SW_HIDE : SW_SHOW);
}

void PlaceAtMainWindow(HWND dlg, int width, int height) {
    const MainPlace main = MainWindowPlace();
    // A maximized window has to be restored first; otherwise MoveWindow would resize it while
    // Windows still treats it as maximized.
    ShowWindow(dlg, SW_RESTORE);
    MoveWindow(dlg, main.x, main.y, width, height, TRUE);
}

void ToggleViewMaximized(HWND dlg) {
    // Leaving the fixed 1024 size by this road also brings the 1024x768 button back.
    ShowSizeButton(dlg, true);
    // A reference, so that the chained assignments below change the view's own flag and the one
    // for the next view together.
    int& maximized = StateOf(dlg).ViewMaximized;
    if (maximized == 0) {
        ShowWindow(dlg, SW_MAXIMIZE);
        maximized = BrowserView.OpenViewMaximized = 1;
    } else {
        const MainPlace main = MainWindowPlace();
        PlaceAtMainWindow(dlg, main.width, main.height);
        maximized = BrowserView.OpenViewMaximized = 0;
    }
    Sleep(kShortWait);
}

void SetViewSize1024(HWND dlg) {
    // Shows Your Setting in place of the button just pressed, which offers the way back through
    // RestoreViewSize.
    ShowSizeButton(dlg, false);
    PlaceAtMainWindow(dlg, 1024, 768);
    StateOf(dlg).ViewMaximized = BrowserView.OpenViewMaximized = 0;
}

void RestoreViewSize(HWND dlg) {
    ShowSizeButton(dlg, true);
    const MainPlace main = MainWindowPlace();
    PlaceAtMainWindow(dlg, main.width, main.height);
    StateOf(dlg).ViewMaximized = BrowserView.OpenViewMaximized = 0;
}

// ---- Layout -------------------------------------------------------------------------------------

// Moves the control to its place in the rows.
void MoveToRow(HWND dlg, int id, const std::vector<ControlRow>& rows) {
    HWND control = GetDlgItem(dlg, id);
    // Controls that Present left out for this owner do not exist, so Layout can pass the full
    // lists of ids.
    if (!control) return;
    for (const ControlRow& r : rows)
        if (r.id == id) MoveWindow(control, r.x, r.y, r.w, r.h, TRUE);
}

void Layout(HWND dlg) {
    RECT client;
    GetClientRect(dlg, &client);
    const int w = client.right, h = client.bottom;
    // Left to right when the window narrows, right to left when it widens, so that buttons
    // never pass over each other on the way.
    static const int kLeftToRight[] = {Go,    FullNormal, Save,   Size1024, YourSetting, Source, Reply,
                                       Up,    Down,       DeleteUp, Delete,  DeleteDown,  Done,   SendNow};
    static const int kRightToLeft[] = {Done,  DeleteDown, Delete, DeleteUp, SendNow,     Down,   Up,
                                       Reply, Size1024,   YourSetting, Source, Save,      Go,     FullNormal};
    const std::vector<ControlRow> rows = ViewControls(w, h);
    // The last width may come from an earlier view, since it is kept in BrowserView. An unchanged
    // width takes the right-to-left branch.
    if (w < BrowserView.LastViewWidth) {
        MoveToRow(dlg, UrlBox, rows);
        for (int id : kLeftToRight) MoveToRow(dlg, id, rows);
    } else {
        for (int id : kRightToLeft) MoveToRow(dlg, id, rows);
        MoveToRow(dlg, UrlBox, rows);
    }
    MoveToRow(dlg, Pane, rows);
    BrowserView.LastViewWidth = w;
    // Going topmost and straight back lifts the window above the ordinary ones without leaving it
    // permanently on top; position and size are kept.
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Every layout, and so every resize, gives the focus to the page, taking it from the address
    // box if it was there.
    SetFocus(GetDlgItem(dlg, Pane));
}

// ---- Commands of their own ----------------------------------------------------------------------

std::string TempFolder() { return ProgramFolder + "om_data\\om_system\\om_temp"; }

void ShowPageSource(HWND dlg) {
    const std::string temp = TempFolder();
    MakeFolder(temp);
    // Must come before unpacking: the first .htm found below is taken as this message's page, and
    // a leftover from an earlier call could be found instead.
    EmptyFolder(temp);
    std::string text;
    // An unreadable file is treated as an empty message; if unpacking then yields no page, the
    // command ends without opening anything.
    if (!ReadWholeFile(CurrentFilePath, text)) text.clear();
    UnpackOptions options;
    options.UnpackTargetFolder = temp;
    options.keepAttachmentList = true;  // the preview's list stays the preview's
    UnpackMessage(text, options);
    const std::vector<std::string> pages = FilesEndingWith(temp, ".htm");
    if (pages.empty()) return;
    OpenInNotePad(dlg, temp + "\\" + pages.front(), "", 0);
    Sleep(kShortWait);
}

// The server row of the message saved: "Del" (not at Google Mail, which deletes on download)
// and "OK" for downloaded.
void MarkSavedServerRow(int account, int number) {
    HWND grid = HeaderLists.MainHeaderGrid;
    int row = FindHeaderRow(grid, account, number);
    // Row 0 means not found. The main grid is searched first, then the known one, and a message in
    // neither is left unmarked.
    if (!row) {
        grid = HeaderLists.KnownHeaderGrid;
        row = FindHeaderRow(grid, account, number);
    }
    if (!row) return;
    // The server name is lowered first, so "Pop.Gmail.com" matches as well; then column 4 keeps
    // its text and only column 10 is set.
    if (ansi::Lower(AccountFieldText(CurrentAccountRecord.Pop3Server)).find(".gmail.com") == std::string::npos)
        GridSetText(grid, 4, row, "Del");
    GridSetText(grid, 10, row, "OK");
    SendMessageA(grid, GM_REDRAW, 0, 0);
}

void SaveViewedMessage(HWND dlg) {
    BrowserViewState& state = StateOf(dlg);
    PreviewRequest none;
    // The empty request stands in when the caller gave none, so the save always has one to work
    // on.
    PreviewRequest& viewing = state.request->viewing ? *state.request->viewing : none;
    // Only a message read from the server has a row; the save clears the flag.
    const bool fromServer = viewing.ViewingServerMessage == 1 && LoadedServerMessage.Number != 0;
    // Taken before the save, so that marking the row does not depend on what the save leaves in
    // LoadedServerMessage.
    const int account = LoadedServerMessage.Account, number = LoadedServerMessage.Number;
    state.outcome.SaveFolderChosen = SaveMessageToMailbox(state.owner, viewing);
    if (state.outcome.SaveFolderChosen && fromServer) MarkSavedServerRow(account, number);
}

void ShowColorUnderCursor(HWND dlg) { OfferColorUnderCursor(dlg, ProgramTitle); }

void ReadViewAloud() {
    // A second F12 during reading is ignored, so two readings never overlap from here; Escape is
    // what stops one.
    if (Speech.SpeechBusy) return;
    std::string text = ComposeShown.ComposePreviewMode
                           ? ComposeReadAloudText(ComposeFieldText(ComposeShown.window, ComposeId::Editor))
                           : PreviewText();
    ReadAloud(text);
}

void OpenNotes(HWND dlg) {
    const std::string notes = AppPaths.NotesFilePath.empty() ? ProgramFolder + "om-notes.txt" : AppPaths.NotesFilePath;
    OpenInNotePad(dlg, notes, "", 0);
    Sleep(kShortWait);
}

void OpenHelp() {
    ShellExecuteA(nullptr, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, 5);
    Sleep(kShortWait);
}

void FocusUrlBox(HWND dlg) {
    SetForegroundWindow(dlg);
    SetFocus(GetDlgItem(dlg, UrlBox));
    // The key goes to whatever has the focus, so the two calls above must come first; it puts the
    // caret behind the address.
    PressKey(VK_END);
}

void NavigateToUrlBox(HWND dlg) { Navigate(dlg, ControlText(dlg, UrlBox)); }

// ---- The command table --------------------------------------------------------------------------

bool RowKeysAct(HWND dlg) {
    // Guards the Ctrl and Alt arrow keys in the command table: compose and page views have no
    // message row to move from, so the keys must not close them.
    const int set = StateOf(dlg).BrowserButtonSet;
    return set == MessageButtons || set == MessageButtonsNoSave;
}

void GoBack(HWND dlg) {
    CallBrowser(dlg, L"GOBACK", "", false);
    Sleep(kShortWait);
}
void GoForward(HWND dlg) {
    CallBrowser(dlg, L"GOFORWARD", "", false);
    Sleep(kShortWait);
}
void GoToUrl(HWND dlg) {
    NavigateToUrlBox(dlg);
    Sleep(kShortWait);
}
void F4Command(HWND dlg) {
    // One key with two meanings: it sends in a compose preview and asks for a forward elsewhere.
    if (ComposeShown.ComposePreviewMode) SendNowCommand(dlg);
    else ForwardCommand(dlg);
}
// Declared ahead because the command table names it, while its body needs CommandsOf, which is
// built from that table.
void RunSearch(HWND dlg);

// Every command of the view; the Ctrl+L entries of a button set are given below.
constexpr CommandRow kCommands[] = {
    {Notes, nullptr, 0, 0, nullptr, "Ostra Mail Note Pad", OpenNotes},
    {Back, nullptr, 0, 0, nullptr, "Previous WEB Page. (Right-click for Menu)", GoBack},
    {Forward, nullptr, 0, 0, nullptr, "Next WEB Page. (Right-click for Menu)", GoForward},
    {Go, nullptr, 0, 0, nullptr, "Surf!", GoToUrl},
    {FullNormal, nullptr, 0, 0, nullptr, "F2 Full / Normal Screen", ToggleViewMaximized},
    {Size1024, nullptr, 0, 0, nullptr, nullptr, SetViewSize1024},
    {YourSetting, nullptr, 0, 0, nullptr, nullptr, RestoreViewSize},
    {Save, nullptr, 0, 0, nullptr, "Save this message to disk", SaveViewedMessage},
    {Source, nullptr, 0, 0, nullptr, "View the Source.", ShowPageSource},
    {Reply, nullptr, 0, 0, nullptr, "Reply to this Message", [](HWND d) { ReplyCommand(d, false); }},
    {Up, nullptr, 0, 0, nullptr, "Go one row UP", [](HWND d) { CloseWithRow(d, 0, 1, 0); }},
    {Down, nullptr, 0, 0, nullptr, "Go one row DOWN", [](HWND d) { CloseWithRow(d, 0, 0, 1); }},
    {SendNow, nullptr, 0, 0, nullptr, "Send now", SendNowCommand},
    {DeleteUp, nullptr, 0, 0, nullptr, "Delete and go one row UP", [](HWND d) { CloseWithRow(d, 1, 1, 0); }},
    {Delete, nullptr, 0, 0, nullptr, "Delete Message", DeleteCommand},
    {DeleteDown, nullptr, 0, 0, nullptr, "Delete and go one row DOWN", [](HWND d) { CloseWithRow(d, 1, 0, 1); }},
    {Done, nullptr, 0, 0, nullptr, "Done.", DoneCommand},
    {UrlBox, nullptr, 0, 0, nullptr, nullptr, FocusUrlBox},
    {KeyF1, nullptr, VK_F1, 0, nullptr, nullptr, [](HWND) { OpenHelp(); }},
    {KeyF2, nullptr, VK_F2, 0, nullptr, nullptr, ToggleViewMaximized},
    {KeyF3, nullptr, VK_F3, 0, nullptr, nullptr, [](HWND d) { ReplyCommand(d, true); }},
    {KeyF4, nullptr, VK_F4, 0, nullptr, nullptr, F4Command},
    {CmdScreenCapture, nullptr, VK_F10, 0, nullptr, nullptr, [](HWND d) { CaptureDialog(d); }},
    {KeyEsc, nullptr, VK_ESCAPE, 0, nullptr, nullptr, EscapeCommand},
    {CmdClose, nullptr, 0, 0, nullptr, nullptr, CloseBoxCommand},
    {KeyF11, nullptr, VK_F11, 0, nullptr, nullptr, ShowColorUnderCursor},
    {KeyF12, nullptr, VK_F12, 0, nullptr, nullptr, [](HWND) { ReadViewAloud(); }},
    {KeySearch, nullptr, 'L', FCONTROL, nullptr, nullptr, RunSearch},
    {KeyCtrlDown, nullptr, VK_DOWN, FCONTROL, nullptr, nullptr, [](HWND d) { CloseWithRow(d, 0, 0, 1); }, RowKeysAct},
    {KeyCtrlUp, nullptr, VK_UP, FCONTROL, nullptr, nullptr, [](HWND d) { CloseWithRow(d, 0, 1, 0); }, RowKeysAct},
    {KeyAltDown, nullptr, VK_DOWN, FALT, nullptr, nullptr, [](HWND d) { CloseWithRow(d, 1, 0, 1); }, RowKeysAct},
    {KeyAltUp, nullptr, VK_UP, FALT, nullptr, nullptr, [](HWND d) { CloseWithRow(d, 1, 1, 0); }, RowKeysAct},
};

// The Ctrl+L entries of each button set, in their order.
constexpr CommandEntry kMessageEntries[] = {
    {Delete, "01 - Delete", ""},
    {DeleteDown, "02 - Delete / Down 1 row", "Alt + Down"},
    {DeleteUp, "03 - Delete / Up 1 row", "Alt + Up"},
    {Done, "04 - Done", ""},
    {KeyF4, "06 - Forward", "F4"},
    {Down, "07 - Go Down 1 row", "Ctrl + Down"},
    {Up, "08 - Go Up 1 row", "Ctrl + Up"},
    {Go, "09 - Go!", ""},
    {Forward, "10 - Next WEB Page", ""},
    {Notes, "11 - Notes", ""},
    {Back, "12 - Previous WEB Page", ""},
    {Reply, "13 - Reply", "F3"},
    {Save, "14 - Save", ""},
    {CmdScreenCapture, "15 - Screen shot", "F10"},
    {Source, "16 - Source", ""},
    {UrlBox, "17 - URL text box", ""},
};
// The numbers are part of the label text and run separately in each set, so an inserted entry
// means renumbering those after it in that set only.
constexpr CommandEntry kComposeEntries[] = {
    {Done, "01 - Done", ""},
    {Go, "02 - Go!", ""},
    {Forward, "03 - Next WEB Page", ""},
    {Notes, "04 - Notes", ""},
    {Back, "05 - Previous WEB Page", ""},
    {SendNow, "06 - Send Now", ""},
    {CmdScreenCapture, "07 - Screen shot", "F10"},
    {Source, "08 - Source", ""},
    {UrlBox, "09 - URL text box", ""},
};
// For a preview opened while the mailbox window is open: it offers neither Save nor Forward,
// matching Present, which gives this set no Save button.
constexpr CommandEntry kMessageNoSaveEntries[] = {
    {Delete, "01 - Delete", ""},
    {DeleteDown, "02 - Delete / Down 1 row", "Alt + Down"},
    {DeleteUp, "03 - Delete / Up 1 row", "Alt + Up"},
    {Done, "04 - Done", ""},
    {Down, "06 - Go Down 1 row", "Ctrl + Down"},
    {Up, "07 - Go Up 1 row", "Ctrl + Up"},
    {Go, "08 - Go!", ""},
    {Forward, "09 - Next WEB Page", ""},
    {Notes, "10 - Notes", ""},
    {Back, "11 - Previous WEB Page", ""},
    {Reply, "12 - Reply", ""},
    {CmdScreenCapture, "13 - Screen shot", "F10"},
    {Source, "14 - Source", ""},
    {UrlBox, "15 - URL text box", ""},
};
// No deleting, moving, replying or saving, since these owners show pages rather than a row of a
// message list.
constexpr CommandEntry kPageEntries[] = {
    {Done, "01 - Done", ""},
    {Go, "02 - Go!", ""},
    {Forward, "03 - Next WEB Page", ""},
    {Notes, "04 - Notes", ""},
    {Back, "05 - Previous WEB Page", ""},
    {CmdScreenCapture, "06 - Screen shot", "F10"},
    {Source, "07 - Source", ""},
    {UrlBox, "08 - URL text box", ""},
};


std::span<const CommandRow> CommandsOf(int buttonSet) {
    // Built once at the first call and kept for the life of the program, so the returned spans
    // stay valid after the function ends.
    static const std::vector<CommandRow> message = CommandTableFor(kCommands, kMessageEntries),
                                         compose = CommandTableFor(kCommands, kComposeEntries),
                                         noSave = CommandTableFor(kCommands, kMessageNoSaveEntries),
                                         page = CommandTableFor(kCommands, kPageEntries);
    switch (buttonSet) {
    case MessageButtons: return message;
    case ComposeButtons: return compose;
    case MessageButtonsNoSave: return noSave;
    default: return page;
    }
}

void RunSearch(HWND dlg) { RunCommandSearch(dlg, CommandsOf(StateOf(dlg).BrowserButtonSet)); }

// ---- The window ---------------------------------------------------------------------------------

std::string ViewTitle(const BrowserViewRequest& request) {
    if (CurrentMessage.Correspondent.empty()) return ProgramTitle;
    const PreviewRequest none;
    const PreviewRequest& viewing = request.viewing ? *request.viewing : none;
    // The priority text is joined straight to "From:" without a space, so it must bring its own.
    // With no priority, correspondent Ann and subject Lunch, the program title is followed by " -
    // From: Ann.  Subject: Lunch".
    std::string title = viewing.ViewingSentMail
                            ? ProgramTitle + " - To: " + CurrentMessage.Correspondent + "."
                            : ProgramTitle + " - " + viewing.ViewedPriorityText + "From: " + CurrentMessage.Correspondent + ".";
    if (!CurrentMessage.Subject.empty()) title += "  Subject: " + CurrentMessage.Subject;
    return title;
}

LRESULT CALLBACK UrlBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND dlg = GetParent(box);
    // Copied before the navigation, because OnDestroy clears the field and the message still has
    // to be passed on afterwards.
    WNDPROC classProc = StateOf(dlg).urlBoxClassProc;
    // Acts when Enter is released, not when it is pressed; the message goes on to the edit control
    // either way.
    if (msg == WM_KEYUP && wParam == VK_RETURN) GoToUrl(dlg);
    return CallWindowProcA(classProc, box, msg, wParam, lParam);
}

// The buttons of the owner's kind.
int ButtonSetOfOwner(HWND owner, const BrowserViewRequest& request) {
    // Without a viewing request the full message set is used; only an open mailbox window takes
    // Save away.
    if (OwnedByPageWindow(owner)) return PageButtons;
    if (OwnedByCompose(owner)) return ComposeButtons;
    return request.viewing && request.viewing->MailboxWindowOpen ? MessageButtonsNoSave : MessageButtons;
}

// Whether the view over its owner has the control.
bool Present(int id, const BrowserViewState& state) {
    // Reply, Up and Down follow the owner, while the delete buttons follow the set, so an unlisted
    // owner with the message set gets Delete but no row buttons.
    const int set = state.BrowserButtonSet;
    switch (id) {
    case Size1024:
    case YourSetting: return HasSizePair(state.owner);
    case Reply:
    case Up:
    case Down: return OwnedByPreview(state.owner);
    case SendNow: return set == ComposeButtons;
    case Save: return set == MessageButtons;
    case DeleteUp:
    case Delete:
    case DeleteDown: return set == MessageButtons || set == MessageButtonsNoSave;
    default: return true;
    }
}

void BuildControls(HWND dlg) {
    RECT client;
    GetClientRect(dlg, &client);
    BrowserViewState& state = StateOf(dlg);
    std::vector<ControlRow> rows;
    for (const ControlRow& row : ViewControls(client.right, client.bottom))
        if (Present(row.id, state)) rows.push_back(row);
    AddControls(dlg, rows, XPPlaceHCenter | XPPlaceVCenter);
    // The previous procedure is kept for two uses: UrlBoxProc passes each message on to it, and
    // OnDestroy puts it back.
    state.urlBoxClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(GetDlgItem(dlg, UrlBox), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UrlBoxProc)));
}

void OnDestroy(HWND dlg) {
    // Ends a reading that is still going on, so that it does not continue after its view has
    // closed.
    Speech.SpeechStopRequest = 1;
    BrowserViewState& state = StateOf(dlg);
    ReleaseBrowser(state);
    // The children still exist when the parent gets WM_DESTROY. Putting the class procedure back
    // now means their last messages no longer reach UrlBoxProc, which needs the window's state.
    if (HWND url = GetDlgItem(dlg, UrlBox); url && state.urlBoxClassProc)
        SetWindowLongPtrA(url, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.urlBoxClassProc));
    state.urlBoxClassProc = nullptr;
    // The archive lasts only as long as a view: closing any view deletes it, so it has to be
    // written anew before each showing.
    const std::string archive = ProgramFolder + "om.mht";
    if (FileExists(archive)) DeleteFileA(archive.c_str());
    state.ViewMaximized = 0;
}

INT_PTR CALLBACK BrowserViewProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowIcon(dlg, 1024);
        // An x of 0 means no remembered position, so the present one is stored and the cursor is
        // not moved.
        if (BrowserView.RememberedCursorPos.x == 0) BrowserView.RememberedCursorPos = CursorNow();
        else if (AutoCursorEnabled()) SetCursorPos(BrowserView.RememberedCursorPos.x, BrowserView.RememberedCursorPos.y);
        BuildControls(dlg);
        // Needs the pane that BuildControls has just made. On failure only a flag is set, and
        // ShowBrowserView reports it once the window is gone.
        if (!CreateBrowser(dlg)) {
            StateOf(dlg).controlMissing = true;
            EndDialog(dlg, 0);
            return FALSE;
        }
        if (BrowserView.OpenViewMaximized) ShowWindow(dlg, SW_SHOWMAXIMIZED);
        Layout(dlg);
        // Set last: from here on the close box works.
        HostedBrowserActive = 1;
        // FALSE keeps the focus that Layout gave to the page; TRUE would let the dialog manager
        // choose a control.
        return FALSE;
    }
    case WM_SIZE:
        // Sizes can arrive before the controls exist, and a minimized window has no client area to
        // lay out, so both are skipped.
        if (wParam != SIZE_MINIMIZED && GetDlgItem(dlg, Pane)) Layout(dlg);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(dlg);
        return FALSE;
    default:
        if (IsControlColorMessage(msg))
            return AnswerControlColor(msg, wParam, lParam, {{8400, 8402, 26, 27}}, 26, 25);
        return FALSE;
    }
}

}  // namespace

void SetBrowserViewStandIn(ViewerOutcome (*standIn)(HWND owner)) { g_standIn = standIn; }

void SetBrowserCallRecorder(void (*recorder)(const std::string& method, const std::string& argument)) {
    g_callRecorder = recorder;
}

CommandSearchRequest BrowserCommandSearchList(int buttonSet) { return CommandSearchListOf(CommandsOf(buttonSet)); }

// Prepares editor text for speech: line breaks become spaces and the first quoted passage is
// dropped, so "Hi<br>[quote]old[unquote]bye" is read as "Hi bye". Only the two spellings of the
// tag are replaced, and later quotes stay.
std::string ComposeReadAloudText(std::string text) {
    for (const char* br : {"<br>", "<BR>"})
        for (size_t at = text.find(br); at != std::string::npos; at = text.find(br, at + 1)) text.replace(at, 4, " ");
    const size_t quote = text.find("[quote]");
    if (quote != std::string::npos) {
        const size_t unquote = text.find("[unquote]", quote);
        // 9 is the length of "[unquote]", so the closing mark goes too. A quote that is never
        // closed is kept whole.
        if (unquote != std::string::npos) text.erase(quote, unquote + 9 - quote);
    }
    return text;
}

// Gives the order used in web pages, red first, although a COLORREF holds red in its lowest byte:
// RGB(255, 128, 0) becomes "FF8000". Six digits and the final null fit the buffer.
std::string ColorCode(COLORREF color) {
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return code;
}

std::string BrowserFailedText(const std::string& page) {
    return "The web browser control could not be started to show" + std::string("\r\n") + page;
}

ViewerOutcome ShowBrowserView(HWND owner, const BrowserViewRequest& request) {
    if (g_standIn) return g_standIn(owner);
    BrowserViewState state;
    // Only a pointer is kept; the caller's request stays alive because this function does not
    // return before the window has closed.
    state.request = &request;
    state.owner = owner;
    state.BrowserButtonSet = ButtonSetOfOwner(owner, request);

    const RECT main = [] {
        RECT r{0, 0, 0, 0};
        if (MainWindow && IsWindow(MainWindow)) GetWindowRect(MainWindow, &r);
        return r;
    }();
    const MainPlace place = MainWindowPlace();
    // The main window's client size less frame and menu measures: for a client of 1000x700, frames
    // of 4 and a menu of 20 it is 992x668.
    const int width = place.width - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = place.height - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME);
    const WindowShape shape{{ViewTitle(request), static_cast<int>(main.left), static_cast<int>(main.top), width, height,
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE, WS_EX_WINDOWEDGE},
                          BrowserViewProc,
                          CommandsOf(state.BrowserButtonSet)};
    RunModalWindow(owner, shape, state);
    // Repeated here for endings that do not pass through CloseView, such as a control that could
    // not be created.
    HostedBrowserActive = 0;
    ReleaseBrowser(state);
    // Only the preview acts on a forward request.
    if (!OwnedByPreview(owner)) state.outcome.ForwardRequest = 0;
    if (state.controlMissing) ShowMessage(BrowserFailedText(CurrentFilePath), MB_ICONERROR, "ERROR", owner);
    return state.outcome;
}
