/*
 * Runs the modal mailbox window: a folder tree on the left, the message grid beside it and a row
 * of buttons that depends on the listed folder. A change in the tree passes QuitCheckMarks and
 * then ListFolder, which stores the folder in AppPaths.CurrentMailboxFolder before the grid is
 * filled from it. Buttons, keys and the Ctrl+L list end in the same kCommands rows. The window's
 * state is a local of OpenMailboxWindow, reached through the window handle while the window is
 * open. Code that moves the tree goes through ShowInTree, which decides whether TreeChanged
 * reacts.
 */
#include "viewing/mailbox_window.h"

#include <shellapi.h>

#include <cstdlib>
#include <vector>

#include "accessories/notepad.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/shell.h"
#include "text/text_util.h"
#include "compose/compose_window.h"
#include "contacts/rules_window.h"
#include "ctlpack.h"
#include "mailbox/current_message.h"
#include "mailbox/mailbox_folders.h"
#include "mailbox/viewer_state.h"
#include "toolkit/choosers.h"
#include "toolkit/command_search.h"
#include "toolkit/ctlpack_calls.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "base/most_used_folders.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "toolkit/xpbutton.h"
#include "viewing/file_commands.h"
#include "viewing/mailbox_rows.h"
#include "viewing/outbox_sending.h"

// Tells the rest of the program which mailbox window is open. OpenMailboxWindow saves and restores
// it, so an inner window doesn't wipe out the entry of an outer one.
MailboxWindowShown OpenMailbox;

namespace {

namespace Id = MailboxWindowId;
namespace Col = MailboxColumn;

// Lives for one run of the window. MailboxFolderPath can differ from the tree's selection while
// TreeChanged is still asking the user.
struct MailboxWindowState {
    MailboxList list;
    // The folder last accepted in the folder tree; the tree goes back to it when the user stays.
    std::string MailboxFolderPath;
    // Set while the window itself points the folder tree somewhere: the tree's report is not a
    // change of folder then.
    bool resettingTree = false;
    // The folder the tree shows at its top.
    std::string treeRoot;
};

// The pointer is dereferenced at once, so dlg has to be a window with its state attached;
// MailboxListOf answers null instead.
MailboxWindowState& StateOf(HWND dlg) { return *WindowState<MailboxWindowState>(dlg); }
MailboxList& ListOf(HWND dlg) { return StateOf(dlg).list; }

std::string Folder() { return AppPaths.CurrentMailboxFolder; }

// The fallback of 800 by 600 applies while no main window size is recorded, so that the layout
// sums in Build still have a real size to work from.
int WindowWidth() { return MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800; }
int WindowHeight() { return MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600; }

void ShowControl(HWND dlg, int id, bool show) { ShowWindow(GetDlgItem(dlg, id), show ? SW_SHOW : SW_HIDE); }

// The buttons of the listed folder's kind.
void ShowButtonsOfKind(HWND dlg) {
    // MailboxKindOf matches "\outbox\" and "\sent\" with both backslashes, so the trailing one has
    // to be there. Forward and Edit share one place in the window, as do Refresh and Send, and the
    // outbox test shows exactly one of each pair.
    const MailboxKind kind = MailboxKindOf(WithTrailingBackslash(Folder()));
    const bool outbox = kind == MailboxKind::Outbox;
    ShowControl(dlg, Id::Reply, kind == MailboxKind::Other);
    ShowControl(dlg, Id::Rules, !outbox);
    ShowControl(dlg, Id::Refresh, !outbox);
    ShowControl(dlg, Id::Forward, !outbox);
    ShowControl(dlg, Id::Edit, outbox);
    ShowControl(dlg, Id::Send, outbox);
    ShowControl(dlg, Id::Extract, kind == MailboxKind::Other);
}

// 1 when the window may close or change folder: no marks, or the user agrees (the Delete command
// runs first when only "Del" marks are set).
int QuitCheckMarks(MailboxList& list) {
    // Without a grid there are no marks to lose, so the caller may go on.
    if (!list.MailboxGrid) return 1;
    const int rows = GridRowCount(list.MailboxGrid);
    MailboxIndexTable.Count = static_cast<size_t>(rows);
    int deletes = 0, others = 0;
    for (int row = 1; row <= rows; ++row) {
        // A row counts once, and "Del" wins over a copy or move mark in the same row, so the total
        // is a number of messages and not of marks.
        if (ansi::Trim(GridGetText(list.MailboxGrid, Col::Del, row)) == "Del") ++deletes;
        else if (ansi::Trim(GridGetText(list.MailboxGrid, Col::Copy, row)) == "Copy" ||
                 ansi::Trim(GridGetText(list.MailboxGrid, Col::Move, row)) == "Move")
            ++others;
    }
    // Three "Del" marks alone run the deletion, and its result decides whether the caller goes on.
    // Two "Del" marks and one "Copy" mark skip it and ask about 3 messages instead.
    if (others == 0 && deletes > 0) return DeleteMarkedMessages(list);
    if (others + deletes == 0) return 1;
    // No is the default button, so pressing Enter keeps the marks and the window.
    return ShowMessage(QuitAnywayQuestion(others + deletes), MB_YESNO | MB_DEFBUTTON2, ProgramTitle, list.window) ==
                   IDNO
               ? 0
               : 1;
}

// The top of the folder tree for a folder: the program's mailbox folder for the folders in it,
// else the folder itself (one reached with Jump to folder), never the whole file system.
std::string TreeRootFor(const std::string& folder) {
    const std::string mailbox = ProgramFolder + "OM_Data\\MAILBOX";
    const std::string wanted = ansi::Lower(WithTrailingBackslash(folder));
    // The backslash behind the name keeps a sibling such as "MAILBOX2" from passing as a folder
    // inside MAILBOX. Both sides are in lower case, so the spelling of the path doesn't matter.
    if (wanted.rfind(ansi::Lower(mailbox) + "\\", 0) == 0) return mailbox;
    std::string own = WithTrailingBackslash(folder);
    // Adding a backslash first means that exactly one can be taken off, whether or not the folder
    // came with it: "D:\Old" and "D:\Old\" both give "D:\Old".
    own.pop_back();
    return own;
}

// Shows the folder in the tree, re-rooted when it lies outside the tree's top; the tree then
// reports the change unless the window itself is resetting it.
void ShowInTree(HWND dlg, const std::string& folder, bool report) {
    MailboxWindowState& state = StateOf(dlg);
    HWND tree = GetDlgItem(dlg, Id::FolderTree);
    const std::string root = TreeRootFor(folder);
    // The new root is remembered only when the tree accepted it, so a failed change is tried again
    // at the next call.
    if (!ansi::EqualsNoCase(root, state.treeRoot) && SetFolderBrowserRoot(tree, root)) state.treeRoot = root;
    // The former value is put back afterwards instead of false, so a call made during another
    // reset doesn't end that reset early. The flag covers only the path change in between.
    const bool resetting = state.resettingTree;
    state.resettingTree = !report;
    SetFolderBrowserPath(tree, folder);
    state.resettingTree = resetting;
}

void PointTree(HWND dlg, const std::string& folder) { ShowInTree(dlg, folder, false); }

std::string TreePath(HWND dlg) {
    HWND tree = GetDlgItem(dlg, Id::FolderTree);
    const LRESULT length = SendMessageA(tree, CPM_GETLENGTH, 0, 0);
    if (length <= 0) return "";
    // The extra zeroed bytes leave room for the terminator, and the text returned ends at the
    // first zero.
    std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
    SendMessageA(tree, CPM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

void SetFolderLabel(HWND dlg, const std::string& text) { SetDlgItemTextA(dlg, Id::FolderLabel, text.c_str()); }

void ListFolder(HWND dlg, const std::string& folder) {
    // The global path comes first because both the button choice and the grid fill read it. The
    // stored form ends in a backslash, which ShowCommandList counts on when it asks for the
    // folder's kind.
    AppPaths.CurrentMailboxFolder = WithTrailingBackslash(folder);
    // From here on this is the folder the tree returns to when the user refuses a later change.
    StateOf(dlg).MailboxFolderPath = AppPaths.CurrentMailboxFolder;
    SetFolderLabel(dlg, MailboxFolderLabel(folder));
    ShowButtonsOfKind(dlg);
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    FillMailboxGrid(ListOf(dlg));
    SetCursor(old);
}

void TreeChanged(HWND dlg) {
    MailboxWindowState& state = StateOf(dlg);
    // Without this test, putting the tree back after a refusal would ask the user about the same
    // marks again.
    if (state.resettingTree) return;
    if (!QuitCheckMarks(state.list)) {
        // The tree has already moved when its report arrives, so staying means pointing it back at
        // the last accepted folder.
        PointTree(dlg, state.MailboxFolderPath);
        return;
    }
    const std::string path = TreePath(dlg);
    // A tree item that yields no path leaves the present list standing.
    if (!path.empty()) ListFolder(dlg, path);
}

void CloseMailboxWindow(HWND dlg) {
    // The marks are checked before anything is released, since the check can still run a deletion
    // and writes to the index table. A refusal leaves the window exactly as it was.
    if (!QuitCheckMarks(ListOf(dlg))) return;
    ReleaseMailboxIndexTable();
    OpenMailbox.MailboxWindowOpen = 0;
    CloseWindowFromTable(dlg, 0);
}

// The flag is a pointer to the member of PreviewRequest to switch on; null asks for plain viewing.
// The row is the one last clicked or chosen in the grid.
void ViewWith(HWND dlg, int PreviewRequest::*flag) {
    PreviewRequest request;
    if (flag) request.*flag = 1;
    MailboxList& list = ListOf(dlg);
    ViewSelectedMessages(list, list.MailboxGridRow, request);
}

void Refresh(HWND dlg) {
    // The index is removed only for paths that contain "\mailbox"; a folder elsewhere, reached
    // with Jump to folder, keeps its omail.idx.
    if (ansi::Lower(Folder()).find("\\mailbox") == std::string::npos) return;
    // The index goes before the fill, as the fill would otherwise take its rows from the old one.
    DeleteFileA((WithTrailingBackslash(Folder()) + "omail.idx").c_str());
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    FillMailboxGrid(ListOf(dlg));
    SetCursor(old);
    ShowDoneBox(dlg);
}

void JumpToFolder(HWND dlg) {
    // Cancelling the chooser gives an empty path, which leaves tree and list alone.
    MostUsedFolderRequest request{AppPaths.MostUsedMailboxesPath};
    const std::string chosen = ChooseMostUsedFolder(dlg, request);
    if (chosen.empty()) return;
    // The tree reports the change, which lists the folder.
    ShowInTree(dlg, chosen, true);
    const size_t slash = chosen.rfind('\\');
    SetFolderLabel(dlg, ansi::Lower(slash == std::string::npos ? chosen : chosen.substr(slash)));
}

void Explore(HWND dlg) {
    std::string folder = LastIndexedFolder;
    // The title search below uses the part behind the last backslash, so a trailing one would
    // leave an empty title: "C:\OM\Inbox\" has to become "C:\OM\Inbox" to give "Inbox".
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (folder.empty()) return;
    ShellExecuteA(dlg, "explore", folder.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    // Gives the folder window a second to appear; a search made at once could miss it and end the
    // wait too early.
    Sleep(1000);
    const size_t slash = folder.rfind('\\');
    WindowSearch search;
    search.WindowSearchTitle = slash == std::string::npos ? folder : folder.substr(slash + 1);
    for (;;) {
        // Reset before each pass, or a window found once would count as open forever. The loop
        // ends on the first pass that finds no window of that title.
        search.WindowFound = 0;
        EnumWindows(FindNamedWindowProc, reinterpret_cast<LPARAM>(&search));
        if (!search.WindowFound) break;
        Sleep(100);
    }
    // Files may have been moved or deleted while the folder window was open, so the list is filled
    // again.
    FillMailboxGrid(ListOf(dlg));
}

void EditOutboxFile(HWND dlg) {
    const MailboxList& list = ListOf(dlg);
    // Row 0 means that no row has been chosen yet.
    if (list.MailboxGridRow <= 0) return;
    const std::string path = ansi::Trim(GridGetText(list.MailboxGrid, Col::Path, list.MailboxGridRow));
    if (path.empty()) return;
    // Set before the editor opens, so that the program's current message is the file being edited.
    CurrentFilePath = path;
    OpenInNotePad(dlg, path, "", 0);
}

void OpenRules(HWND dlg) {
    RulesWindowRequest rules;
    ShowMessageRules(dlg, rules);
}

// Declared ahead because the table below names it.
void ShowCommandList(HWND dlg);

// The window's commands. The Ctrl+L list differs by folder kind (see ShowCommandList); every
// entry runs its row here.
constexpr CommandRow kCommands[] = {
    {.id = Id::Notes, .tooltip = "OM Note Pad",
     .run = [](HWND dlg) { OpenInNotePad(dlg, AppPaths.NotesFilePath, "", 0); }},
    {.id = Id::Jump, .tooltip = "Jump to folder", .run = JumpToFolder},
    {.id = Id::Delete, .tooltip = "Delete file(s)", .run = [](HWND dlg) { DeleteMarkedMessages(ListOf(dlg)); }},
    {.id = Id::Copy, .tooltip = "Copy file(s)", .run = [](HWND dlg) { CopyMarkedMessages(ListOf(dlg)); }},
    {.id = Id::Move, .tooltip = "Move file(s)", .run = [](HWND dlg) { MoveMarkedMessages(ListOf(dlg)); }},
    {.id = Id::Extract, .tooltip = "Extract Pictures, Music etc. from marked message(s) and store in a folder",
     .run = [](HWND dlg) { ExtractMarkedMessages(ListOf(dlg)); }},
    {.id = Id::Reply, .key = VK_F3, .run = [](HWND dlg) { ViewWith(dlg, &PreviewRequest::ReplyOnOpen); }},
    {.id = Id::Rules, .run = OpenRules},
    {.id = Id::Forward, .key = VK_F4, .run = [](HWND dlg) { ViewWith(dlg, &PreviewRequest::ForwardOnOpen); }},
    {.id = Id::Edit, .run = EditOutboxFile},
    {.id = Id::Send, .tooltip = "Send Message(s)", .run = [](HWND dlg) { SendOutboxMessages(dlg, ListOf(dlg)); }},
    {.id = Id::Refresh, .run = Refresh},
    {.id = Id::View, .key = VK_F2, .tooltip = "View Message (F2)", .run = [](HWND dlg) { ViewWith(dlg, nullptr); }},
    {.id = Id::Explore, .tooltip = "Maintenance", .run = Explore},
    {.id = Id::Done, .tooltip = "Done", .run = CloseMailboxWindow},
    {.id = Id::Help, .key = VK_F1, .run = [](HWND dlg) { ShellOpen(dlg, AppPaths.HelpIndexPath); }},
    {.id = Id::CommandList, .key = 'L', .modifiers = FCONTROL, .run = ShowCommandList},
    {.id = CmdScreenCapture, .run = CaptureDialog},
    {.id = CmdClose, .run = CloseMailboxWindow},
};

// The row each entry of the folder kinds' Ctrl+L lists runs.
int CommandIdOf(MailboxCommand command) {
    using C = MailboxCommand;
    switch (command) {
    // None falls through to 0, which is no command's row.
    case C::None: break;
    case C::Copy: return Id::Copy;
    case C::Delete: return Id::Delete;
    case C::Done: return Id::Done;
    case C::Explore: return Id::Explore;
    case C::Extract: return Id::Extract;
    case C::Jump: return Id::Jump;
    case C::Move: return Id::Move;
    case C::Notes: return Id::Notes;
    case C::Refresh: return Id::Refresh;
    case C::Rules: return Id::Rules;
    case C::Send: return Id::Send;
    case C::ScreenShot: return CmdScreenCapture;
    case C::View: return Id::View;
    }
    return 0;
}

// Ctrl+L: the list of the folder's kind, each entry a row of the table above.
void ShowCommandList(HWND dlg) {
    // The stored folder already ends in a backslash, since Build and ListFolder both put it there.
    const MailboxKind kind = MailboxKindOf(Folder());
    // The entries below point into this list's strings without copying them, so it has to stay
    // alive and unchanged until RunCommandSearch returns.
    const MailboxCommandList list = MailboxCommandsFor(kind);
    std::vector<CommandRow> entries;
    for (size_t i = 0; i < list.Names.size(); ++i) {
        // Conversion stops at the blank, so "09 - Rules" gives 9. The number and the folder kind
        // give the command, and the command gives the row to run, whatever place the entry has in
        // the list.
        const int number = std::atoi(list.Names[i].c_str());
        entries.push_back({.id = CommandIdOf(MailboxCommandForNumber(kind, number)),
                           .caption = list.Names[i].c_str(),
                           .keyName = list.Keys[i].c_str()});
    }
    RunCommandSearch(dlg, entries);
}

void Build(HWND dlg, MailboxWindowState& state) {
    OpenMailbox.window = dlg;
    SetWindowIcon(dlg, 1024);
    const int w = WindowWidth(), h = WindowHeight();
    // The tree takes a fifth of the width less 10. At a width of 1000 that is 190: the grid starts
    // at 206, is 774 wide and ends at 980.
    const int s = w / 5 - 10, c = GetSystemMetrics(SM_CYCAPTION);
    const ControlRow controls[] = {
        {Id::Notes, ControlKind::Button, "Notes", 10, 5, 60, 24},
        {Id::FolderTree, ControlKind::Other, "", 10, 35, s, h - c - 60, WS_TABSTOP, 0, false, CTLPACK_FOLDER_CLASS,
         WS_EX_CLIENTEDGE},
        {Id::FolderLabel, ControlKind::Edit, "", 72, 5, s - 78, 24, ES_READONLY},
        {Id::Jump, ControlKind::Button, "", s - 6, 5, 40, 24, 0, 128},
        {Id::Delete, ControlKind::Button, "Del", s + 46, 5, 40, 24},
        {Id::Copy, ControlKind::Button, "Copy", s + 86, 5, 40, 24},
        {Id::Move, ControlKind::Button, "Move", s + 126, 5, 40, 24},
        {Id::Extract, ControlKind::Button, "", s + 171, 5, 30, 24, 0, 109},
        {Id::FlagDescription, ControlKind::Edit, "", s + 205, 5, 150, 24, ES_READONLY, 0, true},
        {Id::Reply, ControlKind::Button, "Reply", w - 500, 5, 60, 24, 0, 0, true},
        {Id::Rules, ControlKind::Button, "Message Rules", w - 440, 5, 120, 24, 0, 0, true},
        {Id::Forward, ControlKind::Button, "Forward", w - 320, 5, 60, 24, 0, 0, true},
        {Id::Edit, ControlKind::Button, "Edit", w - 320, 5, 60, 24, 0, 0, true},
        {Id::Send, ControlKind::Button, "Send", w - 260, 5, 60, 24, 0, 0, true},
        {Id::Refresh, ControlKind::Button, "Refresh", w - 260, 5, 60, 24},
        {Id::View, ControlKind::Button, "View", w - 200, 5, 60, 24},
        {Id::Explore, ControlKind::Button, "Explore", w - 140, 5, 60, 24},
        {Id::Done, ControlKind::Button, "Done", w - 80, 5, 60, 24},
        {Id::Grid, ControlKind::Grid, "15, 1", s + 16, 35, w - s - 36, h - c - 60, WS_VSCROLL | WS_BORDER},
    };
    // The controls have to exist before the lines below, which look them up by their ids to set
    // the label, the tree and the buttons.
    AddControls(dlg, controls, XPPlaceHCenter | XPPlaceVCenter);
    AppPaths.CurrentMailboxFolder = WithTrailingBackslash(Folder());
    state.MailboxFolderPath = AppPaths.CurrentMailboxFolder;
    SetFolderLabel(dlg, MailboxFolderLabel(Folder()));
    // The tree is pointed silently because the grid isn't built yet; a report here would make
    // TreeChanged fill it too soon. BuildMailboxGrid does the first fill at the end.
    PointTree(dlg, Folder());
    ShowButtonsOfKind(dlg);
    BuildMailboxGrid(state.list, dlg, Id::Grid, Id::FlagDescription);
}

INT_PTR CALLBACK MailboxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) {
        // A read-only edit field asks for its colours with the static message, so both messages
        // are tested to keep the two fields black on white.
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            if (id == Id::FolderLabel || id == Id::FlagDescription) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkColor(dc, RGB(255, 255, 255));
                // A stock brush belongs to the system and must not be deleted. Colour messages are
                // among the few whose result a dialog procedure returns directly.
                return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
            }
        }
        return AnswerControlColor(msg, wParam, lParam, {}, LabelText, LabelBack);
    }
    switch (msg) {
    case WM_INITDIALOG:
        // lParam carries the state OpenMailboxWindow handed to RunModalWindow.
        Build(dlg, *reinterpret_cast<MailboxWindowState*>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        MailboxList& list = ListOf(dlg);
        // Both the id and the window have to match before lParam is read as a grid record, as
        // other controls send notifications of a different layout.
        if (header->idFrom != static_cast<UINT_PTR>(Id::Grid) || header->hwndFrom != list.MailboxGrid) return FALSE;
        // A dialog procedure's own return value only says that the message was handled; the answer
        // for the grid has to go through DWLP_MSGRESULT.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, MailboxGridClick(list, reinterpret_cast<GridNotifyRecord*>(lParam)));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == Id::FolderTree && HIWORD(wParam) == CPN_SELCHANGE) TreeChanged(dlg);
        // FALSE leaves the buttons' commands unhandled here; they belong to the kCommands rows
        // given with the window's shape.
        return LOWORD(wParam) == Id::FolderTree ? TRUE : FALSE;
    }
    return FALSE;
}

}  // namespace

// The list belongs to the running window, so the pointer must not be kept after the window closes.
MailboxList* MailboxListOf(HWND window) {
    MailboxWindowState* state = WindowState<MailboxWindowState>(window);
    return state ? &state->list : nullptr;
}

void OpenMailboxWindow(HWND owner) {
    const int w = WindowWidth(), h = WindowHeight();
    const int fx = GetSystemMetrics(SM_CXSIZEFRAME), fy = GetSystemMetrics(SM_CYSIZEFRAME);
    const int c = GetSystemMetrics(SM_CYCAPTION), menu = GetSystemMetrics(SM_CYMENU);
    // The size leaves room for frame, caption and menu: with a frame width of 4, a main window
    // 1024 wide gives 1024 - 16 = 1008.
    const WindowShape shape{{ProgramTitle + " - MAILBOX", MainGeometry.Origin.x, MainGeometry.Origin.y, w - 4 * fx,
                           h - menu - 5 * fy - c,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE, 0},
                          MailboxProc, kCommands};
    // Copied before the new window writes its own handle and open mark, and put back once it has
    // closed.
    const MailboxWindowShown outer = OpenMailbox;
    // A local is enough because RunModalWindow returns only after the window has closed; a window
    // that outlived this call would lose its list.
    MailboxWindowState state;
    state.list.MailboxWindowOpen = 1;
    OpenMailbox.MailboxWindowOpen = 1;
    RunModalWindow(owner, shape, state);
    OpenMailbox = outer;
}
