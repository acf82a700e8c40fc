#include "app/main_commands.h"
#include "base/main_window_state.h"
#include "accessories/notepad.h"
#include <winsock2.h>
#include <shellapi.h>
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "mailbox/compose_form.h"
#include "send/outgoing_message.h"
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
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/process.h"
#include "viewing/mailbox_window.h"
#include "mailbox/viewer_state.h"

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

// Brings the main window to the front without moving it: topmost, then not topmost again.
void BringMainWindowForward(DWORD pauseMs) {
    if (!MainWindow) return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, flags);
    Sleep(pauseMs);
    SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    Sleep(pauseMs);
}

// A command whose worker comes with the window it opens: the main window's own button runs it
// (and does nothing while that button has no handler).
void PressMainButton(int id) {
    if (MainWindow) SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

struct SearchEntry {
    int number;
    const char* name;
    const char* key;
    void (*worker)();
};

const SearchEntry kSearchEntries[] = {
    {1, "01 - Accounts", "", ShowAccountsCommand},
    {2, "02 - Address book", "", [] { PressMainButton(MainId::AddressBook); }},
    {3, "03 - Agenda / Calendar", "", ShowCalendar},
    {4, "04 - BL - Blacklist", "", BlacklistCommand},
    {5, "05 - Check", "", RunCheckCommand},
    {6, "06 - Colors", "", [] { PressMainButton(MainId::Colors); }},
    {7, "07 - Delete", "", DeleteCommand},
    {8, "08 - DL - Download", "", [] { DownloadMarkedMessages(); }},
    {9, "09 - Exit", "Esc", [] { ExitProgram(MainWindow); }},
    {11, "11 - Forward", "F4", [] { PressMainButton(MainId::Forward); }},
    {12, "12 - Inbox", "", [] { PressMainButton(MainId::Inbox); }},
    {13, "13 - INFO", "", ShowHelp},
    {14, "14 - Log", "", ShowLog},
    {15, "15 - New message", "F5", NewMessage},
    {16, "16 - Notes", "", ShowNotes},
    {17, "17 - Outbox", "", [] { PressMainButton(MainId::Outbox); }},
    {18, "18 - Preferences", "", [] { PressMainButton(MainId::Preferences); }},
    {19, "19 - Read message", "F2", [] { PressMainButton(MainId::View); }},
    {20, "20 - Reply", "F3", [] { PressMainButton(MainId::Reply); }},
    {21, "21 - RUN", "", [] { PressMainButton(MainId::Run); }},
    {22, "22 - Sent", "", [] { PressMainButton(MainId::Sent); }},
    {23, "23 - Screen shot", "F10", [] { CaptureDialog(MainWindow); }},
    {24, "24 - Show All", "", [] { ShowAllMessagesView(); }},
    {25, "25 - Show Known", "", [] { ShowKnownOnlyView(); }},
    {26, "26 - Show Unknown", "", [] { ShowUnknownOnlyView(); }},
    {27, "27 - Show Unknown / Known", "", [] { ShowSplitView(); }},
    {28, "28 - Stationery", "", NewStationery},
    {29, "29 - Watch", "", [] { PressMainButton(MainId::Watch); }},
    {30, "30 - WL - White List", "", WhiteListSelectedSender},
    {31, "31 - Zoom In", "", ZoomIn},
    {32, "32 - Zoom Out", "", ZoomOut},
};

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
    // The compose window starts empty, not as an answer to the header last clicked.
    OutgoingMessage.Subject.clear();
    SelectedServerMessage.Sender.clear();
    SelectedServerMessage.PriorityLabel.clear();
    SelectedServerMessage.Subject.clear();
    OpenComposeWindow(MainWindow, {.ComposeIsNewMessage = 1, .MailboxWindowOpen = MailboxWindowOpen});
    ForceDefaultPhoto();
}

void NewStationery() {
    ResetSenderPhoto();
    Pop3Quit();
    OutgoingMessage.Subject.clear();
    SelectedServerMessage.Sender.clear();
    SelectedServerMessage.PriorityLabel.clear();
    SelectedServerMessage.Subject.clear();
    OpenComposeWindow(MainWindow,
                      {.ComposeIsNewMessage = 1, .StationeryMode = 1, .MailboxWindowOpen = MailboxWindowOpen});
    BringMainWindowForward(50);
}

void ShowHelp() {
    ResetSenderPhoto();
    Pop3Quit();
    ShellExecuteA(MainWindow, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    Sleep(100);
}

void ShowLog() { OpenInNotePad(MainWindow, AppPaths.LogFilePath, "", 1); }
void ShowNotes() { OpenInNotePad(MainWindow, AppPaths.NotesFilePath, "", 0); }

void FillMainCommandLists(std::vector<std::string>& names, std::vector<std::string>& keys) {
    names.clear();
    keys.clear();
    for (const SearchEntry& e : kSearchEntries) {
        names.push_back(e.name);
        keys.push_back(e.key);
    }
}

bool RunMainSearchEntry(int number) {
    for (const SearchEntry& e : kSearchEntries)
        if (e.number == number) {
            e.worker();
            return true;
        }
    return false;
}

void SearchMainCommands() {
    CommandSearchRequest request;
    FillMainCommandLists(request.CommandNames, request.CommandKeys);
    RunMainSearchEntry(ShowCommandSearch(MainWindow, request));
}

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
    case CmdKeyStationery: NewStationery(); return true;
    case CmdKeySearch: SearchMainCommands(); return true;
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
    case MainId::Stationery:
        if (!click) return true;
        NewStationery();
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
