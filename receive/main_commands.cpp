/*
 * Turns the main window's command ids into actions: RunMainCommand takes an id with its
 * notification code and runs a helper from here or hands over to the check, list, delete and
 * download code. Composing and help both end the mail session first through Pop3Quit, while
 * leaving the program just drops the socket. The two header grids share one zoom value, kept in
 * Settings.Font.Zoom. Some buttons that open another window give the keyboard back to the accounts
 * grid afterwards.
 */
#include "receive/main_commands.h"
#include <winsock2.h>
#include <shellapi.h>
#include "app/paths.h"
#include "app/settings.h"
#include "compose/compose_window.h"
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/accounts_grid.h"
#include "receive/accounts_window.h"
#include "receive/download.h"
#include "receive/header_grids.h"
#include "receive/main_window.h"
#include "receive/pop3.h"
#include "receive/sender_photo.h"
#include "receive/server_delete.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/process.h"

namespace {

constexpr int IdConnected = 2012, IdCheck = 2013, IdDelete = 2014, IdWhiteList = 2015, IdBlackList = 2016,
              IdDownload = 2017, IdSplitView = 2020, IdUnknownView = 2021, IdKnownView = 2022, IdAllView = 2023,
              IdZoomIn = 2025, IdZoomOut = 2026, IdExit = 2029, IdNewMessage = 2034, IdInfo = 2027, IdLog = 2033,
              IdAccounts = 2041, IdNotes = 2045, IdAccountsGrid = 2005;
// The column ApplyZoom realigns, the same number in both header grids.
constexpr int kDateColumn = 13;

// After a command that opened another window the keyboard goes back to the accounts list.
void FocusAccountsGrid() {
    if (MainWindow) SetFocus(GetDlgItem(MainWindow, IdAccountsGrid));
}

// The photo box shows the default photo again and no sender is remembered for it.
void ForceDefaultPhoto() {
    PhotoResetRequest = 1;
    ResetSenderPhoto();
    PhotoBoxSender.clear();
}

// Index 0 is the main header grid, any other index the known one. Either handle can be null, so
// ApplyZoom tests it before use.
HWND HeaderGrids(int k) { return k == 0 ? MainHeaderGrid : KnownHeaderGrid; }

// Ctrl+Space: a left click where the mouse is.
void ClickAtCursor() {
    INPUT press{};
    press.type = INPUT_MOUSE;
    // No move flag and no coordinates are set, so the press lands where the pointer already is.
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &press, sizeof press);
    Sleep(10);
    press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &press, sizeof press);
    Sleep(10);
}

// Works in two passes, so that both grids have their new settings before either is scrolled or
// redrawn. When changed is false the first pass sends nothing and the grids are only redrawn.
void ApplyZoom(int zoom, bool changed, bool scrollToTop) {
    for (int k = 0; k < 2; ++k) {
        HWND grid = HeaderGrids(k);
        if (!grid) continue;
        if (changed) {
            SendMessageA(grid, GM_SET_ZOOM, static_cast<WPARAM>(zoom), 0);
            SendMessageA(grid, GM_SHOW_HSCROLL, zoom > 100 ? 1 : 0, 0);
            // A zoomed date no longer fits right-aligned: it starts at the left.
            SendMessageA(grid, GM_SET_COLUMN_ALIGN, kDateColumn, zoom > 100 ? 0 : 2);
        }
    }
    for (int k = 0; k < 2; ++k) {
        HWND grid = HeaderGrids(k);
        if (!grid) continue;
        if (scrollToTop) SendMessageA(grid, GM_SCROLL_TO_ROW, 1, 1);
        SendMessageA(grid, GM_REDRAW, 0, 0);
    }
}

// The reference makes the new value land in the settings as well. At 390 with +10 NextZoom gives
// 390 back, so changed is false and the grids keep their settings.
void Zoom(int step) {
    ResetSenderPhoto();
    int& zoom = Settings.Font.Zoom;
    if (zoom < 100) zoom = 100;
    const int next = NextZoom(zoom, step);
    const bool changed = next != zoom;
    zoom = next;
    // A step down scrolls both grids to row 1, even when the zoom was already at 100.
    ApplyZoom(zoom, changed, step < 0);
}

}  // namespace

// Only the sign of step counts; the move is 10 either way. A multiple of ten stays within 100 to
// 390: 380 goes up to 390 and stays there, 100 stays on a step down, and 50 is first raised to
// 100, so a step up gives 110.
int NextZoom(int zoom, int step) {
    if (zoom < 100) zoom = 100;
    if (step > 0 && zoom < 390) return zoom + 10;
    if (step < 0 && zoom > 100) return zoom - 10;
    return zoom;
}

void ZoomIn() { Zoom(+10); }
void ZoomOut() { Zoom(-10); }

// Each grid's current row is flipped on its own, so one may gain the mark while the other loses
// it. Row 0 is passed over.
void ToggleDeleteMarks() {
    const struct {
        HWND grid;
        int row;
    } grids[] = {{KnownHeaderGrid, KnownGridCurrentRow}, {MainHeaderGrid, MainGridCurrentRow}};
    for (const auto& g : grids) {
        if (!g.grid || g.row == 0) continue;
        GridSetText(g.grid, 4, g.row, GridGetText(g.grid, 4, g.row) == "Del" ? "" : "Del");
        SendMessageA(g.grid, GM_REDRAW, 0, 0);
    }
}

void ShowAccountsCommand() {
    ResetSenderPhoto();
    HWND grid = MainWindow ? GetDlgItem(MainWindow, IdAccountsGrid) : nullptr;
    // Counted before the dialog, because the rebuilt list is compared with it at the end.
    const LRESULT before = grid ? SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0) : 0;
    OpenAccountsDialog(MainWindow);
    if (!grid) return;
    const LRESULT now = SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0);
    SendMessageA(grid, GM_DELETE_ROWS, static_cast<WPARAM>(now - 1), 0);
    SendMessageA(grid, GM_REDRAW, 0, 0);
    BuildAccountsGrid(MainWindow, IdAccountsGrid);
    if (SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0) > before) SendMessageA(grid, GM_SHOW_VSCROLL, 1, 0);
}

// The session is ended before the compose window opens, and the selected message's fields must be
// cleared before that call too.
void NewMessage() {
    ResetSenderPhoto();
    Pop3Quit();
    ComposeMode = 1;
    // The compose window starts empty, not as an answer to the header last clicked.
    SelectedServerMessage.Sender.clear();
    SelectedServerMessage.PriorityLabel.clear();
    SelectedServerMessage.Subject.clear();
    OpenComposeWindow(MainWindow);
    ForceDefaultPhoto();
}

void ShowHelp() {
    ResetSenderPhoto();
    Pop3Quit();
    // A null verb opens the help page with the program registered for its type.
    ShellExecuteA(MainWindow, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    Sleep(100);
}

void ShowLog() { OpenInNotePad(MainWindow, AppPaths.LogFilePath, "", 1); }
void ShowNotes() { OpenInNotePad(MainWindow, AppPaths.NotesFilePath, "", 0); }

// A false result from TestPendingMarks cancels the exit before anything has changed. After that
// the socket is taken with an exchange to 0, which also ends the keep-alive loop, since it
// compares Pop3.Socket with its own session.
void ExitProgram(HWND mainWindow) {
    if (!TestPendingMarks(1)) return;
    ExitConfirmed = 1;
    // Leaving: the connection is dropped without a word to the server.
    if (const UINT_PTR socket = Pop3Socket.exchange(0)) closesocket(static_cast<SOCKET>(socket));
    SendMessageA(mainWindow, WM_CLOSE, 0, 0);
}

// True means the id belongs to this table, even when the code was not a click and nothing ran;
// false leaves the message to the caller.
bool RunMainCommand(HWND dlg, WORD id, WORD code) {
    const WPARAM wParam = MAKEWPARAM(id, code);
    const bool click = code == BN_CLICKED;  // also STN_CLICKED of the pictures
    switch (id) {
    // Keys.
    case CmdKeyInfo: ShowHelp(); return true;
    case CmdKeyNewMessage: NewMessage(); return true;
    case CmdKeyAccounts: ShowAccountsCommand(); return true;
    case CmdKeyDelete: ToggleDeleteMarks(); return true;
    case CmdKeyClick: ClickAtCursor(); return true;
    case CmdClose:
    // A dialog gets IDCANCEL for the Escape key, so that key passes the pending marks test as
    // well.
    case IDCANCEL: ExitProgram(dlg); return true;
    // Buttons and pictures.
    case IdInfo: if (click) ShowHelp(); return true;
    case IdLog: if (click) ShowLog(); return true;
    case IdNewMessage:
        // Other notifications count as handled but must not move the keyboard focus.
        if (!click) return true;
        NewMessage();
        FocusAccountsGrid();
        return true;
    case IdAccounts:
        if (!click) return true;
        ShowAccountsCommand();
        FocusAccountsGrid();
        return true;
    case IdNotes:
        if (!click) return true;
        ShowNotes();
        FocusAccountsGrid();
        return true;
    case IdCheck: if (click) RunCheckCommand(); return true;
    // This handler and the three after it get the packed id and code, as click is not tested for
    // them here.
    case IdBlackList: BlacklistButtonClick(wParam); return true;
    case IdDelete: DeleteButtonClick(wParam); return true;
    case IdWhiteList: WhitelistButtonClick(wParam); return true;
    case IdDownload: DownloadButtonClick(wParam); return true;
    case IdSplitView: if (click) ShowSplitView(); return true;
    case IdUnknownView: if (click) ShowUnknownOnlyView(); return true;
    case IdKnownView: if (click) ShowKnownOnlyView(); return true;
    case IdAllView: if (click) ShowAllMessagesView(); return true;
    case IdZoomIn: if (click) ZoomIn(); return true;
    case IdZoomOut: if (click) ZoomOut(); return true;
    case IdExit: if (click) ExitProgram(dlg); return true;
    case IdConnected: if (click) LogOffServer(); return true;
    }
    return false;
}
