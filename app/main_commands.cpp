#include "app/main_commands.h"
#include "base/main_window_state.h"
#include "accessories/notepad.h"
#include <winsock2.h>
#include <shellapi.h>
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/accounts_grid.h"
#include "receive/check_commands.h"
#include "receive/accounts_window.h"
#include "receive/download.h"
#include "receive/header_grids.h"
#include "app/main_window.h"
#include "receive/pop3.h"
#include "receive/sender_photo.h"
#include "receive/server_delete.h"
#include "receive/server_reading.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/process.h"
#include "viewing/mailbox_window.h"
#include "viewing/viewer_state.h"

namespace {

constexpr int kDateColumn = 13;

// After a command that opened another window the keyboard goes back to the accounts list.
void FocusAccountsGrid() {
    if (MainWindow) SetFocus(GetDlgItem(MainWindow, MainId::AccountsGrid));
}

// The photo box shows the default photo again and no sender is remembered for it.
void ForceDefaultPhoto() {
    PhotoResetRequest = 1;
    ResetSenderPhoto();
    PhotoBoxSender.clear();
}

// Inbox, Outbox and Sent: the mailbox window on that folder, the POP3 session ended first.
void ShowMailbox(const char* folder, bool sent) {
    AppPaths.CurrentMailboxFolder = ProgramFolder + "om_data\\mailbox\\" + folder + "\\";
    Pop3Quit();
    if (sent) Viewing.ViewingSentMail = 1;
    OpenMailboxWindow(MainWindow);
    if (sent) Viewing.ViewingSentMail = 0;
    if (MainWindow) {
        SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

HWND HeaderGrids(int k) { return k == 0 ? MainHeaderGrid : KnownHeaderGrid; }

// Ctrl+Space: a left click where the mouse is.
void ClickAtCursor() {
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &press, sizeof press);
    Sleep(10);
    press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &press, sizeof press);
    Sleep(10);
}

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

void Zoom(int step) {
    ResetSenderPhoto();
    const int zoom = Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom;
    const int next = NextZoom(zoom, step);
    SetZoom(next);
    ApplyZoom(next, next != zoom, step < 0);
}

}  // namespace

int NextZoom(int zoom, int step) {
    if (zoom < 100) zoom = 100;
    if (step > 0 && zoom < 390) return zoom + 10;
    if (step < 0 && zoom > 100) return zoom - 10;
    return zoom;
}

void ZoomIn() { Zoom(+10); }
void ZoomOut() { Zoom(-10); }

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

// The list is built again for the accounts as they now are, at its new height; the numbers of
// the last count stay with their accounts.
void ShowAccountsCommand() {
    ResetSenderPhoto();
    HWND grid = MainWindow ? GetDlgItem(MainWindow, MainId::AccountsGrid) : nullptr;
    const ShownAccountCounts shown = TakeShownAccountCounts();
    OpenAccountsDialog(MainWindow);
    if (!grid) return;
    const LRESULT now = SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0);
    SendMessageA(grid, GM_DELETE_ROWS, static_cast<WPARAM>(now - 1), 0);
    FitAccountsList();
    BuildAccountsGrid(MainWindow, MainId::AccountsGrid);
    RestoreShownAccountCounts(shown);
}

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
    ShellExecuteA(MainWindow, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    Sleep(100);
}

void ShowLog() { OpenInNotePad(MainWindow, AppPaths.LogFilePath, "", 1); }
void ShowNotes() { OpenInNotePad(MainWindow, AppPaths.NotesFilePath, "", 0); }

void ExitProgram(HWND mainWindow) {
    if (!TestPendingMarks(1)) return;
    ExitConfirmed = 1;
    // Leaving: the connection is dropped without a word to the server.
    if (const UINT_PTR socket = Pop3.Socket.exchange(0)) closesocket(static_cast<SOCKET>(socket));
    SendMessageA(mainWindow, WM_CLOSE, 0, 0);
}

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
    case CmdKeyView:
    case CmdKeyEnter: ViewServerMessage(); return true;
    case CmdKeyReply: ReplyToServerMessage(); return true;
    case CmdKeyForward: ForwardServerMessage(); return true;
    case CmdClose:
    case IDCANCEL: ExitProgram(dlg); return true;
    // Buttons and pictures.
    case MainId::Info: if (click) ShowHelp(); return true;
    case MainId::Log: if (click) ShowLog(); return true;
    case MainId::NewMessage:
        if (!click) return true;
        NewMessage();
        FocusAccountsGrid();
        return true;
    case MainId::Accounts:
        if (!click) return true;
        ShowAccountsCommand();
        FocusAccountsGrid();
        return true;
    case MainId::Notes:
        if (!click) return true;
        ShowNotes();
        FocusAccountsGrid();
        return true;
    case MainId::Check: if (click) RunCheckCommand(); return true;
    case MainId::BlackList: BlacklistButtonClick(wParam); return true;
    case MainId::Delete: DeleteButtonClick(wParam); return true;
    case MainId::WhiteList: WhitelistButtonClick(wParam); return true;
    case MainId::Download: DownloadButtonClick(wParam); return true;
    case MainId::View: ViewButtonClick(wParam); return true;
    case MainId::Reply: ReplyButtonClick(wParam); return true;
    case MainId::Forward: ForwardButtonClick(wParam); return true;
    case MainId::SplitView: if (click) ShowSplitView(); return true;
    case MainId::UnknownView: if (click) ShowUnknownOnlyView(); return true;
    case MainId::KnownView: if (click) ShowKnownOnlyView(); return true;
    case MainId::AllView: if (click) ShowAllMessagesView(); return true;
    case MainId::ZoomIn: if (click) ZoomIn(); return true;
    case MainId::ZoomOut: if (click) ZoomOut(); return true;
    case MainId::Exit: if (click) ExitProgram(dlg); return true;
    case MainId::Connected: if (click) LogOffServer(); return true;
    case MainId::Inbox: if (click) ShowMailbox("inbox", false); return true;
    case MainId::Outbox: if (click) ShowMailbox("outbox", false); return true;
    case MainId::Sent: if (click) ShowMailbox("sent", true); return true;
    }
    return false;
}
