#include "viewing/mailbox_window.h"

#include <shellapi.h>

#include <vector>

#include "accessories/notepad.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/shell.h"
#include "text/text_util.h"
#include "contacts/rules_window.h"
#include "ctlpack.h"
#include "mailbox/compose_form.h"
#include "mailbox/mailbox_folders.h"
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
#include "viewing/mailbox_grid.h"
#include "viewing/mailbox_rows.h"
#include "viewing/outbox_sending.h"
#include "viewing/pictures.h"
#include "viewing/preview_window.h"
#include "mailbox/viewer_state.h"

HWND MailboxWindow = nullptr;
std::string MailboxFolderPath;

namespace {

namespace Id = MailboxWindowId;
namespace Col = MailboxColumn;

void (*g_viewer)(HWND owner) = nullptr;

double SystemSeconds() { return static_cast<double>(GetTickCount()) / 1000.0; }
double (*g_clock)() = SystemSeconds;

// Set while the window itself points the folder tree somewhere: the tree's report is not a
// change of folder then.
bool g_resettingTree = false;

std::string Folder() { return AppPaths.CurrentMailboxFolder; }

HWND Control(int id) { return GetDlgItem(MailboxWindow, id); }

void ShowControl(int id, bool show) { ShowWindow(Control(id), show ? SW_SHOW : SW_HIDE); }

bool MessageFileThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CountFiles(const std::string& folder, std::initializer_list<const char*> patterns) {
    int count = 0;
    for (const char* pattern : patterns) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return count;
}

void PointTree(const std::string& folder) {
    g_resettingTree = true;
    SetFolderBrowserPath(Control(Id::FolderTree), folder);
    g_resettingTree = false;
}

std::string TreePath() {
    HWND tree = Control(Id::FolderTree);
    const LRESULT length = SendMessageA(tree, CPM_GETLENGTH, 0, 0);
    if (length <= 0) return "";
    std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
    SendMessageA(tree, CPM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

void SetFolderLabel(const std::string& text) { SetWindowTextA(Control(Id::FolderLabel), text.c_str()); }

void ListFolder(const std::string& folder) {
    AppPaths.CurrentMailboxFolder = WithTrailingBackslash(folder);
    MailboxFolderPath = AppPaths.CurrentMailboxFolder;
    SetFolderLabel(MailboxFolderLabel(folder));
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    FillMailboxGrid();
    SetCursor(old);
}

void TreeChanged() {
    if (g_resettingTree) return;
    if (!QuitCheckMarks()) {
        PointTree(MailboxFolderPath);
        return;
    }
    const std::string path = TreePath();
    if (!path.empty()) ListFolder(path);
}

void CloseWindow() {
    if (!QuitCheckMarks()) return;
    ReleaseMailboxIndexTable();
    MailboxWindowOpen = 0;
    EndDialog(MailboxWindow, 0);
}

void ViewWith(int PreviewOpenFlags::*flag) {
    if (flag) PreviewOpenRequest.*flag = 1;
    ViewSelectedMessages(MailboxGridRow);
    if (flag) PreviewOpenRequest.*flag = 0;
}

void Refresh() {
    if (ansi::Lower(Folder()).find("\\mailbox") == std::string::npos) return;
    DeleteFileA((WithTrailingBackslash(Folder()) + "omail.idx").c_str());
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    FillMailboxGrid();
    SetCursor(old);
    ShowDoneBox(MailboxWindow);
}

void JumpToFolder() {
    MostUsedFolderRequest request{AppPaths.MostUsedMailboxesPath};
    const std::string chosen = ChooseMostUsedFolder(MailboxWindow, request);
    if (chosen.empty()) return;
    // The tree reports the change, which lists the folder.
    SetFolderBrowserPath(Control(Id::FolderTree), chosen);
    const size_t slash = chosen.rfind('\\');
    SetFolderLabel(ansi::Lower(slash == std::string::npos ? chosen : chosen.substr(slash)));
}

void Explore() {
    std::string folder = LastIndexedFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (folder.empty()) return;
    ShellExecuteA(MailboxWindow, "explore", folder.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    Sleep(1000);
    const size_t slash = folder.rfind('\\');
    WindowSearch search;
    search.WindowSearchTitle = slash == std::string::npos ? folder : folder.substr(slash + 1);
    for (;;) {
        search.WindowFound = 0;
        EnumWindows(FindNamedWindowProc, reinterpret_cast<LPARAM>(&search));
        if (!search.WindowFound) break;
        Sleep(100);
    }
    FillMailboxGrid();
}

void EditOutboxFile() {
    if (MailboxGridRow <= 0) return;
    const std::string path = ansi::Trim(GridGetText(MailboxGrid, Col::Path, MailboxGridRow));
    if (path.empty()) return;
    CurrentFilePath = path;
    OpenInNotePad(MailboxWindow, path, "", 0);
}

void RunCommand(MailboxCommand command) {
    using C = MailboxCommand;
    switch (command) {
    case C::None: break;
    case C::Copy: CopyMarkedMessages(); break;
    case C::Delete: DeleteMarkedMessages(); break;
    case C::Done: CloseWindow(); break;
    case C::Explore: Explore(); break;
    case C::Extract: ExtractMarkedMessages(); break;
    case C::Jump: JumpToFolder(); break;
    case C::Move: MoveMarkedMessages(); break;
    case C::Notes: OpenInNotePad(MailboxWindow, AppPaths.NotesFilePath, "", 0); break;
    case C::Refresh: Refresh(); break;
    case C::Rules: {
        RulesWindowRequest rules;
        ShowMessageRules(MailboxWindow, rules);
        break;
    }
    case C::Send: SendOutboxMessages(MailboxWindow); break;
    case C::ScreenShot: CaptureDialog(MailboxWindow); break;
    case C::View: ViewWith(nullptr); break;
    }
}

void ShowCommandList() {
    const MailboxKind kind = MailboxKindOf(Folder());
    MailboxCommandList list = MailboxCommandsFor(kind);
    CommandSearchRequest request;
    request.CommandNames = list.Names;
    request.CommandKeys = list.Keys;
    ShowCommandSearch(MailboxWindow, request);
    RunCommand(MailboxCommandForNumber(kind, request.CommandSearchChoice));
}

std::string TooltipText(int id) {
    switch (id) {
    case Id::Notes: return "OM Note Pad";
    case Id::Jump: return "Jump to folder";
    case Id::Send: return "Send Message(s)";
    case Id::View: return "View Message (F2)";
    case Id::Delete: return "Delete file(s)";
    case Id::Copy: return "Copy file(s)";
    case Id::Move: return "Move file(s)";
    case Id::Extract: return "Extract Pictures, Music etc. from marked message(s) and store in a folder";
    case Id::Explore: return "Maintenance";
    case Id::Done: return "Done";
    default: return "";
    }
}

void Build(HWND dlg) {
    MailboxWindow = dlg;
    SetWindowIcon(dlg, 1024);
    const int w = MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800;
    const int h = MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600;
    const int s = w / 5 - 10, c = GetSystemMetrics(SM_CYCAPTION);
    AddButton(dlg, Id::Notes, "Notes", 10, 5, 60, 24);
    AddControl(dlg, CTLPACK_FOLDER_CLASS, "", WS_TABSTOP, 10, 35, s, h - c - 60, Id::FolderTree, WS_EX_CLIENTEDGE);
    AddEdit(dlg, Id::FolderLabel, "", ES_READONLY, 72, 5, s - 78, 24);
    HWND jump = AddButton(dlg, Id::Jump, "", s - 6, 5, 40, 24);
    SetXPButtonIcon(jump, SmallIcon(128), XPImageNormal, FALSE);
    SetXPButtonImagePlacement(jump, XPPlaceHCenter | XPPlaceVCenter, FALSE);
    AddButton(dlg, Id::Delete, "Del", s + 46, 5, 40, 24);
    AddButton(dlg, Id::Copy, "Copy", s + 86, 5, 40, 24);
    AddButton(dlg, Id::Move, "Move", s + 126, 5, 40, 24);
    HWND extract = AddButton(dlg, Id::Extract, "", s + 171, 5, 30, 24);
    SetXPButtonIcon(extract, SmallIcon(109), XPImageNormal, FALSE);
    SetXPButtonImagePlacement(extract, XPPlaceHCenter | XPPlaceVCenter, FALSE);
    ShowWindow(AddEdit(dlg, Id::FlagDescription, "", ES_READONLY, s + 205, 5, 150, 24), SW_HIDE);
    ShowWindow(AddButton(dlg, Id::Reply, "Reply", w - 500, 5, 60, 24), SW_HIDE);
    ShowWindow(AddButton(dlg, Id::Rules, "Message Rules", w - 440, 5, 120, 24), SW_HIDE);
    ShowWindow(AddButton(dlg, Id::Forward, "Forward", w - 320, 5, 60, 24), SW_HIDE);
    ShowWindow(AddButton(dlg, Id::Edit, "Edit", w - 320, 5, 60, 24), SW_HIDE);
    ShowWindow(AddButton(dlg, Id::Send, "Send", w - 260, 5, 60, 24), SW_HIDE);
    AddButton(dlg, Id::Refresh, "Refresh", w - 260, 5, 60, 24);
    AddButton(dlg, Id::View, "View", w - 200, 5, 60, 24);
    AddButton(dlg, Id::Explore, "Explore", w - 140, 5, 60, 24);
    AddButton(dlg, Id::Done, "Done", w - 80, 5, 60, 24);
    AddGrid(dlg, Id::Grid, "15, 1", WS_VSCROLL | WS_BORDER, s + 16, 35, w - s - 36, h - c - 60);
    for (int id : {Id::Notes, Id::Jump, Id::Send, Id::View, Id::Delete, Id::Copy, Id::Move, Id::Extract, Id::Explore,
                   Id::Done})
        AddTooltip(dlg, id);
    SetDialogKeys(dlg, {{VK_F1, Id::Help},
                        {VK_F2, Id::View},
                        {VK_F3, Id::Reply},
                        {VK_F4, Id::Forward},
                        {VK_F10, CmdScreenCapture},
                        {VK_ESCAPE, CmdClose},
                        {'L', Id::CommandList, FCONTROL}});
    AppPaths.CurrentMailboxFolder = WithTrailingBackslash(Folder());
    MailboxFolderPath = AppPaths.CurrentMailboxFolder;
    SetFolderLabel(MailboxFolderLabel(Folder()));
    PointTree(Folder());
    BuildMailboxGrid(dlg, Id::Grid);
}

INT_PTR CALLBACK MailboxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg)) {
        if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            if (id == Id::FolderLabel || id == Id::FlagDescription) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkColor(dc, RGB(255, 255, 255));
                return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
            }
        }
        return AnswerControlColor(msg, wParam, lParam, {}, LabelText, LabelBack);
    }
    switch (msg) {
    case WM_INITDIALOG:
        Build(dlg);
        return TRUE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom == static_cast<UINT_PTR>(Id::Grid) && header->hwndFrom == MailboxGrid) {
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, MailboxGridClick(reinterpret_cast<GridNotifyRecord*>(lParam)));
            return TRUE;
        }
        return AnswerTooltip(lParam, TooltipText) ? TRUE : FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == Id::FolderTree) {
            if (code == CPN_SELCHANGE) TreeChanged();
            return TRUE;
        }
        if (id == Id::FolderLabel || id == Id::FlagDescription) return FALSE;
        if (lParam && code != BN_CLICKED) return TRUE;
        switch (id) {
        case Id::Help: ShellOpen(dlg, AppPaths.HelpIndexPath); return TRUE;
        case Id::View: ViewWith(nullptr); return TRUE;
        case Id::Reply: ViewWith(&PreviewOpenFlags::ReplyOnOpen); return TRUE;
        case Id::Forward: ViewWith(&PreviewOpenFlags::ForwardOnOpen); return TRUE;
        case CmdScreenCapture: CaptureDialog(dlg); return TRUE;
        case Id::Rules: {
            RulesWindowRequest rules;
            ShowMessageRules(dlg, rules);
            return TRUE;
        }
        case Id::Send: SendOutboxMessages(dlg); return TRUE;
        case Id::Notes: OpenInNotePad(dlg, AppPaths.NotesFilePath, "", 0); return TRUE;
        case Id::CommandList: ShowCommandList(); return TRUE;
        case Id::Refresh: Refresh(); return TRUE;
        case Id::Jump: JumpToFolder(); return TRUE;
        case Id::Explore: Explore(); return TRUE;
        case Id::Edit: EditOutboxFile(); return TRUE;
        case Id::Delete: DeleteMarkedMessages(); return TRUE;
        case Id::Copy: CopyMarkedMessages(); return TRUE;
        case Id::Move: MoveMarkedMessages(); return TRUE;
        case Id::Extract: ExtractMarkedMessages(); return TRUE;
        case Id::Done:
        case CmdClose:
        case IDCANCEL: CloseWindow(); return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE: CloseWindow(); return TRUE;
    }
    return FALSE;
}

// The read and replied marks a viewing leaves on the row's file; outbox files keep their names.
void MarkViewedRow(int row, const std::string& viewedPath, double startedAt) {
    if (ansi::Lower(viewedPath).find("\\outbox\\") != std::string::npos) return;
    if (viewedPath.find('\\') == std::string::npos) return;
    const ViewerRequestFlags& r = ViewerRequest;
    std::string wanted;
    if (AnsweredFlag) {
        wanted = PathWithNameChar(PathWithNameChar(viewedPath, ReadMarkPosition, '_'), RepliedMarkPosition, '_');
    } else if (r.Delete || r.PreviewUp || r.PreviewDown || r.BrowserUp || r.BrowserDown ||
               g_clock() - startedAt > 6.0) {
        wanted = PathWithNameChar(viewedPath, ReadMarkPosition, '_');
    } else {
        return;
    }
    const std::string now = RenameMessageFile(viewedPath, wanted);
    if (now != viewedPath) GridSetText(MailboxGrid, Col::Path, row, now);
    DecorateMailboxRow(row);
    SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
}

// The header line's priority for a stored message, from the priority digit of its name.
std::string PriorityTextOf(char flagLetter) {
    if (flagLetter == '1' || flagLetter == '2') return "PRIORITY:HIGH - ";
    if (flagLetter == '4' || flagLetter == '5') return "PRIORITY:LOW - ";
    return "";
}

void CountFolderViewing(const std::string& path) {
    const std::string file = AppPaths.MostUsedMailboxesPath;
    if (file.empty()) return;
    std::string text;
    ReadWholeFile(file, text);
    WriteFileReplacing(file, CountFolderUse(text, ViewedFolderOf(path)));
}

}  // namespace

void SetMailboxViewer(void (*viewer)(HWND owner)) { g_viewer = viewer; }

void SetMailboxViewingClock(double (*secondsNow)()) { g_clock = secondsNow ? secondsNow : SystemSeconds; }

int CountMailboxFiles(const std::string& folder) {
    const std::string f = WithTrailingBackslash(folder);
    const std::string upper = ansi::Upper(f);
    const bool outbox = upper.find("\\OUTBOX\\") != std::string::npos;
    if (MailboxWindow) {
        const bool sent = upper.find("\\SENT\\") != std::string::npos;
        ShowControl(Id::Reply, !outbox && !sent);
        ShowControl(Id::Rules, !outbox);
        ShowControl(Id::Refresh, !outbox);
        ShowControl(Id::Forward, !outbox);
        ShowControl(Id::Edit, outbox);
        ShowControl(Id::Send, outbox);
    }
    return outbox ? CountFiles(f, {"*.htm"}) : CountFiles(f, {"*.eml", "*.nws", "*.mht"});
}

int QuitCheckMarks() {
    if (!MailboxGrid) return 1;
    const int rows = GridRowCount(MailboxGrid);
    MailboxIndexTable.Count = static_cast<size_t>(rows);
    int deletes = 0, others = 0;
    for (int row = 1; row <= rows; ++row) {
        if (ansi::Trim(GridGetText(MailboxGrid, Col::Del, row)) == "Del") ++deletes;
        else if (ansi::Trim(GridGetText(MailboxGrid, Col::Copy, row)) == "Copy" ||
                 ansi::Trim(GridGetText(MailboxGrid, Col::Move, row)) == "Move")
            ++others;
    }
    if (others == 0 && deletes > 0) return DeleteMarkedMessages();
    if (others + deletes == 0) return 1;
    return ShowMessage(QuitAnywayQuestion(others + deletes), MB_YESNO | MB_DEFBUTTON2, ProgramTitle, MailboxWindow) ==
                   IDNO
               ? 0
               : 1;
}

void ViewSelectedMessages(int row) {
    if (row <= 0 || !MailboxGrid) return;
    SendMessageA(MailboxGrid, GM_SHOW_FOCUS, 1, 0);
    for (;;) {
        const std::string path = ansi::Trim(GridGetText(MailboxGrid, Col::Path, row));
        CurrentFilePath = path;
        if (path.empty()) break;
        if (!MessageFileThere(path)) {
            const size_t slash = path.rfind('\\');
            ShowMessage(MissingFileMessage(slash == std::string::npos ? path : path.substr(slash)), MB_OK | MB_ICONINFORMATION,
                        ProgramTitle, MailboxWindow);
            break;
        }
        CountFolderViewing(path);
        LoadCurrentMessage(path);
        CurrentMessage.Subject = GridGetText(MailboxGrid, Col::Subject, row);
        CurrentMessage.Correspondent = GridGetText(MailboxGrid, Col::Addressee, row);
        ClearViewerRequest();
        const double startedAt = g_clock();
        AnsweredFlag = 0;
        Viewing.ViewingServerMessage = 0;
        Viewing.ViewedPriorityText = PriorityTextOf(NameCharOfPath(path, FlagLetterPosition));
        Viewing.ViewedFlagLetter = ' ';
        Viewing.RelistMailbox = FillMailboxGrid;  // a save from the viewer lists the folder again
        (g_viewer ? g_viewer : OpenPreviewWindow)(MailboxWindow);
        Viewing.RelistMailbox = nullptr;
        PumpMessages();
        if (MailboxWindow) {
            SetWindowPos(MailboxWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetWindowPos(MailboxWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        ClearCurrentMessage();
        Viewing.PreviewShown = 0;
        MarkViewedRow(row, path, startedAt);
        if (ViewerRequest.Delete) {
            GridSetText(MailboxGrid, Col::Del, row, "Del");
            SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
        }
        const int rows = GridRowCount(MailboxGrid);
        if (ViewerRequest.PreviewUp || ViewerRequest.BrowserUp) {
            if (row <= 1) break;
            SendMessageA(MailboxGrid, GM_FOCUS_UP, 0, 0);
            --row;
        } else if (ViewerRequest.PreviewDown || ViewerRequest.BrowserDown) {
            if (row >= rows) break;
            SendMessageA(MailboxGrid, GM_FOCUS_DOWN, 0, 0);
            ++row;
        } else {
            break;
        }
        MailboxGridRow = row;
        SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
        PumpMessages();
    }
    SendMessageA(MailboxGrid, GM_REDRAW, 0, 0);
    PumpMessages();
}

void OpenMailboxWindow(HWND owner) {
    MailboxWindowOpen = 1;
    const int w = MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800;
    const int h = MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600;
    const int fx = GetSystemMetrics(SM_CXSIZEFRAME), fy = GetSystemMetrics(SM_CYSIZEFRAME);
    const int c = GetSystemMetrics(SM_CYCAPTION), menu = GetSystemMetrics(SM_CYMENU);
    DialogFrame frame{ProgramTitle + " - MAILBOX",
                      MainGeometry.Origin.x,
                      MainGeometry.Origin.y,
                      w - 4 * fx,
                      h - menu - 5 * fy - c,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE,
                      0};
    HWND outerWindow = MailboxWindow;
    HWND outerGrid = MailboxGrid;
    RunModalDialog(owner, frame, MailboxProc, 0);
    MailboxWindow = outerWindow;
    MailboxGrid = outerGrid;
    MailboxWindowOpen = 0;
    ReleaseMailboxPictures();
}
