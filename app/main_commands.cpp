/*
 * Carries out the main window's commands, whether they come from a button, a key, the
 * notification-area menu or the Ctrl+L search. One table, kCommands, ties a command's id, caption
 * and key to its worker; RunMainCommand finds the row by id, RunMainSearchEntry by the number in
 * its caption, and both run it through RunRow. The workers share global state such as MainWindow,
 * HeaderLists and OutgoingMessage. Many of them reset the sender photo and end the POP3 session
 * before they open another window, and some bring the main window forward afterwards.
 */
#include "app/main_commands.h"
#include "base/main_window_state.h"
#include "accessories/credits_window.h"
#include "accessories/notepad.h"
#include "accessories/run_dialog.h"
#include "base/shell.h"
#include "text/text_util.h"
#include <winsock2.h>
#include <shellapi.h>
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "contacts/address_book_window.h"
#include "contacts/rules_window.h"
#include "app/colors_window.h"
#include "app/settings_window.h"
#include "receive/mail_watch.h"
#include "send/outgoing_message.h"
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/accounts_grid.h"
#include "receive/check_commands.h"
#include "receive/accounts_window.h"
#include "receive/download.h"
#include "receive/header_grids.h"
#include "app/main_state.h"
#include "app/main_tray.h"
#include "app/main_layout.h"
#include "base/files.h"
#include "toolkit/xpbutton.h"
#include "receive/pop3.h"
#include "receive/sender_photo.h"
#include "receive/server_delete.h"
#include "receive/server_reading.h"
#include "toolkit/command_filter.h"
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
    // MainWindow can be null here, for instance when the command has closed the window.
    if (MainWindow) SetFocus(GetDlgItem(MainWindow, MainId::AccountsGrid));
}

// The photo box shows the default photo again and no sender is remembered for it.
void ForceDefaultPhoto() {
    SenderPhoto.PhotoResetRequest = 1;
    ResetSenderPhoto();
    SenderPhoto.PhotoBoxSender.clear();
}

// Inbox, Outbox and Sent: the mailbox window on that folder, the POP3 session ended first.
void ShowMailbox(const char* folder) {
    // The folder is set before the window opens, since OpenMailboxWindow is not given it as an
    // argument. It ends in a backslash, as in "om_data\mailbox\inbox\".
    AppPaths.CurrentMailboxFolder = ProgramFolder + "om_data\\mailbox\\" + folder + "\\";
    Pop3Quit();
    OpenMailboxWindow(MainWindow);
    if (MainWindow) {
        // Topmost and straight back raises the window above the others without leaving it pinned
        // there.
        SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

// Index 0 is the main header grid and 1 the known-senders grid. Either handle may be null, so
// callers test it.
HWND HeaderGrids(int k) { return k == 0 ? HeaderLists.MainHeaderGrid : HeaderLists.KnownHeaderGrid; }

// Brings the main window to the front without moving it: topmost, then not topmost again.
void BringMainWindowForward(DWORD pauseMs) {
    // The pause is taken twice, so a value of 50 holds the calling thread for about 100 ms.
    if (!MainWindow) return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, flags);
    Sleep(pauseMs);
    SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    Sleep(pauseMs);
}

// Both grids get their new measures first and are redrawn in a second pass. When the zoom is
// already at its limit, changed is false and only the scrolling and the redraw remain.
void ApplyZoom(int zoom, bool changed, bool scrollToTop) {
    for (int k = 0; k < 2; ++k) {
        HWND grid = HeaderGrids(k);
        if (!grid) continue;
        if (changed) {
            SendMessageA(grid, GM_SET_ZOOM, static_cast<WPARAM>(zoom), 0);
            // The date column is fitted with the new zoom, so this follows the zoom message. The
            // second argument tells the known-senders grid (k = 1) from the main one.
            FitHeaderDateColumn(grid, k == 1, zoom);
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

// A stored zoom below 100 counts as 100. With 0 stored, zooming out gives 100 again, so the grids
// are not resized, but 100 is saved and the lists still scroll to the top, as they do for every
// step down.
void Zoom(int step) {
    ResetSenderPhoto();
    const int zoom = Settings.Font.Zoom < 100 ? 100 : Settings.Font.Zoom;
    const int next = NextZoom(zoom, step);
    SetZoom(next);
    ApplyZoom(next, next != zoom, step < 0);
}

}  // namespace

// Only the sign of step counts; the size of a step is fixed at 10. Starting from a multiple of ten
// the result stays within 100 to 390: 380 goes up to 390, and 390 stays. A step of 0 changes
// nothing.
int NextZoom(int zoom, int step) {
    if (zoom < 100) zoom = 100;
    if (step > 0 && zoom < 390) return zoom + 10;
    if (step < 0 && zoom > 100) return zoom - 10;
    return zoom;
}

void ZoomIn() { Zoom(+10); }
void ZoomOut() { Zoom(-10); }

// Both grids are handled, so if each has a current row, both marks flip. Only the text in column 4
// changes here; nothing is sent to the server.
void ToggleDeleteMarks() {
    const struct {
        HWND grid;
        int row;
    } grids[] = {{HeaderLists.KnownHeaderGrid, HeaderLists.KnownGridCurrentRow}, {HeaderLists.MainHeaderGrid, HeaderLists.MainGridCurrentRow}};
    for (const auto& g : grids) {
        // Row 0 means that no row is current in that grid.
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
    // The counts are taken before the dialog opens, because the accounts may change in it and the
    // rows that show the counts are removed below.
    const ShownAccountCounts shown = TakeShownAccountCounts();
    OpenAccountsDialog(MainWindow);
    if (!grid) return;
    const LRESULT now = SendMessageA(grid, GM_GET_ROW_COUNT, 0, 0);
    SendMessageA(grid, GM_DELETE_ROWS, static_cast<WPARAM>(now - 1), 0);
    // The height depends on AccountCount, so the list is fitted after the dialog has closed. The
    // counts can go back only once the rows have been built again.
    FitAccountsList();
    BuildAccountsGrid(MainWindow, MainId::AccountsGrid);
    RestoreShownAccountCounts(shown);
}

void NewMessage() {
    ResetSenderPhoto();
    Pop3Quit();
    // The compose window starts empty, not as an answer to the header last clicked.
    OutgoingMessage.Subject.clear();
    // These fields still describe the header last clicked and are shared with the rest of the
    // program, so they are emptied before the compose window opens.
    SelectedServerMessage.Sender.clear();
    SelectedServerMessage.PriorityLabel.clear();
    SelectedServerMessage.Subject.clear();
    OpenComposeWindow(MainWindow, {.ComposeIsNewMessage = 1, .MailboxWindowOpen = OpenMailbox.MailboxWindowOpen});
    // Done after the compose window call, so the photo box does not go on showing or remembering
    // an earlier sender.
    ForceDefaultPhoto();
}

// The address book over the main window; Add offers the sender of the header row chosen in the
// main header grid, else in the known-senders grid.
void ShowAddressBookCommand() {
    ResetSenderPhoto();
    AddressBookRequest request;
    const struct {
        HWND grid;
        int row;
    } chosen[] = {{HeaderLists.MainHeaderGrid, HeaderLists.MainGridCurrentRow},
                  {HeaderLists.KnownHeaderGrid, HeaderLists.KnownGridCurrentRow}};
    for (const auto& c : chosen) {
        // Rows count from 1, so 0 means nothing is chosen. The first grid with a chosen row wins;
        // if neither has one, HasHeaderSender keeps its default and no sender is passed.
        if (!c.grid || c.row < 1) continue;
        request.HasHeaderSender = true;
        request.Sender = {GridGetText(c.grid, 9, c.row), GridGetText(c.grid, 15, c.row)};
        break;
    }
    ShowAddressBook(MainWindow, request);
    ForceDefaultPhoto();
    if (MainWindow) {
        InvalidateRect(MainWindow, nullptr, TRUE);
        // UpdateWindow paints at once instead of waiting for the message queue to run empty.
        UpdateWindow(MainWindow);
    }
}

// Takes the same steps as NewMessage, with StationeryMode set as well. Afterwards it brings the
// main window forward instead of resetting the photo box.
void NewStationery() {
    ResetSenderPhoto();
    Pop3Quit();
    OutgoingMessage.Subject.clear();
    SelectedServerMessage.Sender.clear();
    SelectedServerMessage.PriorityLabel.clear();
    SelectedServerMessage.Subject.clear();
    OpenComposeWindow(MainWindow,
                      {.ComposeIsNewMessage = 1, .StationeryMode = 1, .MailboxWindowOpen = OpenMailbox.MailboxWindowOpen});
    BringMainWindowForward(50);
}

void ShowHelp() {
    ResetSenderPhoto();
    Pop3Quit();
    // With no verb given, Windows uses the default action for the help page's file type.
    ShellExecuteA(MainWindow, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    Sleep(100);
}

void ShowRunList() {
    Pop3Quit();
    const RunDialogOutcome outcome = ShowRunDialog(MainWindow);
    // A blank command, such as one of spaces only, ends here. Trimming serves the test alone; the
    // command is passed on as it was entered.
    if (ansi::Trim(outcome.RunCommand).empty()) return;
    // Topmost is taken off first, so the main window cannot stay above the program about to start.
    if (MainWindow) SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShellOpen(MainWindow, outcome.RunCommand);
}

void ShowCredits() {
    ResetSenderPhoto();
    Pop3Quit();
    ShowCreditsWindow(MainWindow);
    BringMainWindowForward(50);
}

void ShowPreferences() {
    const SettingsWindowOutcome outcome = ShowSettingsWindow(MainWindow);
    // The rules window opens only after the settings window has returned, so the two are not open
    // together. The flag is handed on in the request.
    if (outcome.OpenRulesAfterSettings != 1) return;
    RulesWindowRequest rules{.OpenRulesAfterSettings = 1};
    ShowMessageRules(MainWindow, rules);
}

void ShowColors() {
    ResetSenderPhoto();
    Pop3Quit();
    ShowColorSettings(MainWindow);
}

void ShowLog() { OpenInNotePad(MainWindow, AppPaths.LogFilePath, "", 1); }
void ShowNotes() { OpenInNotePad(MainWindow, AppPaths.NotesFilePath, "", 0); }


void ShowCalendar() {
    const std::string& program = AppPaths.CalendarProgramPath;
    // The backslash is kept: "C:\cal\cal.exe" gives "C:\cal\", and a program in the root gives
    // "C:\", not "C:".
    const std::string folder = program.substr(0, program.find_last_of('\\') + 1);
    SetCurrentDirectoryA(folder.c_str());
    // The quotes keep a path with spaces together as one argument. The string is not const because
    // CreateProcessA takes a writable buffer.
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // The handles are valid only after a successful start, so they are closed inside this branch.
    // Nobody waits for the calendar to end.
    if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

void ExitProgram(HWND mainWindow) {
    // A false answer cancels the exit before anything has been changed.
    if (!TestPendingMarks(1)) return;
    // The flag has to be set before WM_CLOSE is sent, because SendMessageA runs the window's close
    // handling before it returns.
    if (MainWindowState* state = WindowState<MainWindowState>(mainWindow)) state->exitConfirmed = 1;
    // Leaving: the connection is dropped without a word to the server.
    if (const UINT_PTR socket = Pop3.Socket.exchange(0)) closesocket(static_cast<SOCKET>(socket));
    CloseWatchStatusWindow();
    SendMessageA(mainWindow, WM_CLOSE, 0, 0);
}

// Gives the accounts list and the picture below it their places for the current AccountCount. Top,
// width and height come from the computed layout, while the left edge is read from the list as it
// stands. It can be called again whenever the number of accounts changes.
void FitAccountsList() {
    HWND dlg = MainWindow;
    if (!dlg) return;
    const MainMeasures m = ComputeMainMeasures(MainGeometry.Size.cx, MainGeometry.Size.cy, GetSystemMetrics(SM_CYCAPTION));
    const std::vector<ControlRow> rows = MainControlRows(m, {.accountCount = AccountCount});
    // The pointer returned points into rows, so it is good only while that vector is unchanged.
    // Null means the layout has no such control.
    auto rowOf = [&](int id) -> const ControlRow* {
        for (const ControlRow& r : rows)
            if (r.id == id) return &r;
        return nullptr;
    };
    auto leftOf = [&](HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        // GetWindowRect gives screen coordinates, while SetWindowPos expects a child's place in
        // its parent's client area. The 2 converts both corners of the rectangle.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return static_cast<int>(r.left);
    };
    HWND grid = GetDlgItem(dlg, MainId::AccountsGrid);
    const ControlRow* list = rowOf(MainId::AccountsGrid);
    if (!grid || !list) return;
    const int left = leftOf(grid);
    SetWindowPos(grid, nullptr, left, list->y, list->w, list->h, SWP_NOZORDER | SWP_NOACTIVATE);

    HWND background = GetDlgItem(dlg, MainId::Background);
    const ControlRow* picture = rowOf(MainId::Background);
    // The layout may have no picture for this number of accounts. An existing one is then hidden,
    // not destroyed, so that it can be shown again later.
    if (!picture) {
        if (background) ShowWindow(background, SW_HIDE);
        return;
    }
    // The picture control may not exist yet. It is then created from its layout row, moved to the
    // list's left edge, and fetched again by id.
    if (!background) {
        ControlRow row = *picture;
        row.x = left;
        AddControls(dlg, {&row, 1});
        background = GetDlgItem(dlg, MainId::Background);
    } else if (!FileExists(AppPaths.BackgroundPicturePath)) {
        // The built-in picture depends on the number of accounts, so it is loaded again here. When
        // the file at BackgroundPicturePath exists, the picture already in the control stays.
        HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), BackgroundPictureName(AccountCount), IMAGE_BITMAP, 0, 0, 0);
        HANDLE old = reinterpret_cast<HANDLE>(
            SendMessageA(background, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
        // The control hands back the bitmap it held before, which must be deleted or it leaks at
        // every change. The comparison guards the bitmap just set.
        if (old && old != bitmap) DeleteObject(old);
    }
    SetWindowPos(background, nullptr, left, picture->y, picture->w, picture->h, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(background, SW_SHOW);
    InvalidateRect(dlg, nullptr, TRUE);
}

namespace {

// The workers of the rows. A button whose command opens another window gives the keyboard back
// to the accounts list; the key and Ctrl+L roads of the same command leave it.
template <auto Command>
void Run(HWND) {
    // The template turns a command without parameters into a function that takes the dialog
    // handle, the form a table row needs. As the command is a template argument, each use is a
    // plain function pointer and the table can be constexpr.
    Command();
}
template <auto Command>
void RunThenFocusList(HWND) {
    Command();
    FocusAccountsGrid();
}
// Adapts handlers that expect the wParam of a WM_COMMAND message. They see a click with control id
// 0, so they cannot tell which button it came from, and their result is dropped.
template <INT_PTR (*Click)(WPARAM)>
void RunClick(HWND) {
    Click(MAKEWPARAM(0, BN_CLICKED));
}

void ShowInbox(HWND) { ShowMailbox("inbox"); }
void ShowOutbox(HWND) { ShowMailbox("outbox"); }
void ShowSentMailbox(HWND) { ShowMailbox("sent"); }
void Capture(HWND dlg) { CaptureDialog(dlg); }
void TrayShow(HWND dlg) {
    ShowFromTray(dlg);
    Sleep(100);
}
// The tray menu's Exit does not ask about the pending marks.
void TrayExit(HWND dlg) {
    // The icon goes before the window does, as the icon belongs to that window.
    RemoveTrayIcon(dlg);
    CloseWatchStatusWindow();
    SendMessageA(dlg, WM_CLOSE, 0, 0);
}

// Commands whose window comes later have a row without a worker: their button, key and entry
// do nothing yet.
constexpr CommandRow kCommands[] = {
    // The Ctrl+L entries in their order.
    {CmdKeyAccounts, "01 - Accounts", VK_F8, 0, nullptr, nullptr, Run<ShowAccountsCommand>},
    {MainId::AddressBook, "02 - Address book", 0, 0, nullptr, nullptr, Run<ShowAddressBookCommand>},
    {MainId::Calendar, "03 - Agenda / Calendar", 0, 0, nullptr, "Calendar/Agenda", Run<ShowCalendar>},
    {MainId::BlackList, "04 - BL - Blacklist", 0, 0, nullptr, "Add marked messages to Black List", RunClick<BlacklistButtonClick>},
    {MainId::Check, "05 - Check", 0, 0, nullptr, "Check Active Server(s)", Run<RunCheckCommand>},
    {MainId::Colors, "06 - Colors", 0, 0, nullptr, nullptr, RunThenFocusList<ShowColors>},
    {MainId::Delete, "07 - Delete", 0, 0, nullptr, "Delete Marked message(s) from server", RunClick<DeleteButtonClick>},
    {MainId::Download, "08 - DL - Download", 0, 0, nullptr, "DOWNLOAD marked message(s) and store in INBOX", RunClick<DownloadButtonClick>},
    {MainId::Exit, "09 - Exit", VK_ESCAPE, 0, "Esc", "End program", ExitProgram},
    {MainId::Forward, "11 - Forward", 0, 0, "F4", nullptr, RunClick<ForwardButtonClick>},
    {MainId::Inbox, "12 - Inbox", 0, 0, nullptr, nullptr, ShowInbox},
    {MainId::Info, "13 - INFO", VK_F1, 0, nullptr, nullptr, Run<ShowHelp>},
    {MainId::Log, "14 - Log", 0, 0, nullptr, nullptr, Run<ShowLog>},
    {CmdKeyNewMessage, "15 - New message", VK_F5, 0, "F5", nullptr, Run<NewMessage>},
    {CmdSearchNotes, "16 - Notes", 0, 0, nullptr, nullptr, Run<ShowNotes>},
    {MainId::Outbox, "17 - Outbox", 0, 0, nullptr, nullptr, ShowOutbox},
    {MainId::Preferences, "18 - Preferences", 0, 0, nullptr, nullptr, RunThenFocusList<ShowPreferences>},
    {MainId::View, "19 - Read message", 0, 0, "F2", nullptr, RunClick<ViewButtonClick>},
    {MainId::Reply, "20 - Reply", 0, 0, "F3", nullptr, RunClick<ReplyButtonClick>},
    {MainId::Run, "21 - RUN", 0, 0, nullptr, nullptr, Run<ShowRunList>},
    {MainId::Sent, "22 - Sent", 0, 0, nullptr, nullptr, ShowSentMailbox},
    {CmdScreenCapture, "23 - Screen shot", VK_F10, 0, "F10", nullptr, Capture},
    {MainId::AllView, "24 - Show All", 0, 0, nullptr, "All in one list", Run<ShowAllMessagesView>},
    {MainId::KnownView, "25 - Show Known", 0, 0, nullptr, "Known only", Run<ShowKnownOnlyView>},
    {MainId::UnknownView, "26 - Show Unknown", 0, 0, nullptr, "Unknown only", Run<ShowUnknownOnlyView>},
    {MainId::SplitView, "27 - Show Unknown / Known", 0, 0, nullptr, "Unknown/Known split", Run<ShowSplitView>},
    {CmdKeyStationery, "28 - Stationery", VK_F6, 0, nullptr, nullptr, Run<NewStationery>},
    {MainId::Watch, "29 - Watch", 0, 0, nullptr, nullptr, Run<WatchButtonClick>},
    {MainId::WhiteList, "30 - WL - White List", 0, 0, nullptr,
     "Sender is O.K. - Add to White List - Do NOT add to Address Book", RunClick<WhitelistButtonClick>},
    {MainId::ZoomIn, "31 - Zoom In", 0, 0, nullptr, "Zoom IN", Run<ZoomIn>},
    {MainId::ZoomOut, "32 - Zoom Out", 0, 0, nullptr, "Zoom OUT", Run<ZoomOut>},
    // The buttons whose click gives the keyboard back to the accounts list.
    {MainId::NewMessage, nullptr, 0, 0, nullptr, nullptr, RunThenFocusList<NewMessage>},
    {MainId::Stationery, nullptr, 0, 0, nullptr, nullptr, RunThenFocusList<NewStationery>},
    {MainId::Accounts, nullptr, 0, 0, nullptr, nullptr, RunThenFocusList<ShowAccountsCommand>},
    {MainId::Notes, nullptr, 0, 0, nullptr, nullptr, RunThenFocusList<ShowNotes>},
    {MainId::Connected, nullptr, 0, 0, nullptr, "Click here to Log-Off from Server", Run<LogOffServer>},
    {MainId::StarLeft, nullptr, 0, 0, nullptr, nullptr, Run<ShowCredits>},
    {MainId::StarRight, nullptr, 0, 0, nullptr, nullptr, Run<ShowCredits>},
    // Keys of their own.
    {CmdKeyView, nullptr, VK_F2, 0, nullptr, nullptr, Run<ViewServerMessage>},
    {CmdKeyEnter, nullptr, VK_RETURN, 0, nullptr, nullptr, Run<ViewServerMessage>},
    {CmdKeyReply, nullptr, VK_F3, 0, nullptr, nullptr, Run<ReplyToServerMessage>},
    {CmdKeyForward, nullptr, VK_F4, 0, nullptr, nullptr, Run<ForwardServerMessage>},
    {CmdKeyAddressBook, nullptr, VK_F7, 0, nullptr, nullptr, Run<ShowAddressBookCommand>},
    {CmdKeyPreferences, nullptr, VK_F9, 0, nullptr, nullptr, Run<ShowPreferences>},
    {CmdKeyDelete, nullptr, VK_DELETE, 0, nullptr, nullptr, Run<ToggleDeleteMarks>},
    {CmdKeySearch, nullptr, 'L', FCONTROL, nullptr, nullptr, SearchMainCommands},
    {CmdKeyClick, nullptr, VK_SPACE, FCONTROL, nullptr, nullptr, Run<ClickAtCursor>},
    // Cancel of the dialog manager; the notification-area menu.
    {CmdClose, nullptr, 0, 0, nullptr, nullptr, ExitProgram},
    {CmdTrayShow, nullptr, 0, 0, nullptr, nullptr, TrayShow},
    {CmdTrayExit, nullptr, 0, 0, nullptr, nullptr, TrayExit},
};

// The first row with the id wins, so ids must be unique in the table. That is why a command with
// different key and button behaviour has two ids, such as CmdKeyNewMessage and MainId::NewMessage.
const CommandRow* RowOf(int id) {
    for (const CommandRow& row : kCommands)
        if (row.id == id) return &row;
    return nullptr;
}

void RunRow(HWND dlg, const CommandRow& row) {
    // A row without an enabled test counts as enabled. A row without a worker, or one whose test
    // says no, does nothing and gives no sign of it.
    if (row.run && (!row.enabled || row.enabled(dlg))) row.run(dlg);
}

}  // namespace

std::span<const CommandRow> MainCommands() { return kCommands; }

// True means that the id is in the table, not that a worker ran. A focus notice from a known
// button (BN_SETFOCUS, 6) is thus taken as handled without running the command.
bool RunMainCommand(HWND dlg, WORD id, WORD code) {
    const CommandRow* row = RowOf(id);
    if (!row) return false;
    if (code <= 1) RunRow(dlg, *row);  // BN_CLICKED (STN_CLICKED of the pictures) or a key
    return true;
}

// Whatever the two vectors held before is replaced, not added to.
void FillMainCommandLists(std::vector<std::string>& names, std::vector<std::string>& keys) {
    CommandSearchRequest lists = CommandSearchListOf(kCommands);
    names = std::move(lists.CommandNames);
    keys = std::move(lists.CommandKeys);
}

// The number is compared with the one in the caption, not with the row's place: 11 finds "11 -
// Forward", which stands tenth. No caption has 10, so that gives false, as do 0 and negative
// numbers. Rows without a caption are passed over before CommandNumberOf is called.
bool RunMainSearchEntry(HWND dlg, int number) {
    for (const CommandRow& row : kCommands)
        if (row.caption && number > 0 && CommandNumberOf(row.caption) == number) {
            RunRow(dlg, row);
            return true;
        }
    return false;
}

// The list shown and the lookup of the chosen number both come from kCommands, so they cannot
// drift apart. This command's own row has no caption, so a search cannot start itself again.
void SearchMainCommands(HWND dlg) {
    CommandSearchRequest request = CommandSearchListOf(kCommands);
    RunMainSearchEntry(dlg, ShowCommandSearch(dlg, request));
}
