#include "toolkit/choosers.h"

#include "toolkit/browse_start.h"
#include "toolkit/dialog.h"
#include <commctrl.h>
#include <shlobj.h>

namespace {

FolderChooser InstalledChooser = nullptr;

// The browser's start folder. It goes to the browser as a wide path; under Wine the browser
// now and then selects nothing or a folder above it, at once or just after it shows, so for its
// first second and a half the start is put back whenever another folder is selected, until the
// user does anything in the browser (see toolkit/browse_start.h).
struct BrowseStart {
    std::wstring wide;
    std::string name;  // the start folder's own name, as the browser's tree shows it
    BrowseStartKeeper keeper;
    HWND browser = nullptr;
};

const char kBrowseStartProp[] = "OML.BrowseStart";
constexpr UINT_PTR kBrowseStartTimer = 0x4F4D;

// The browser open on this thread, for the input hook: one at a time, as it is modal.
BrowseStart* g_watchedStart = nullptr;

void SelectStart(HWND browser, BrowseStart& start) {
    start.keeper.Selecting = true;
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.wide.c_str()));
    start.keeper.Selecting = false;
}

// The name of the folder selected in the browser's tree; "" when there is none.
std::string SelectedName(HWND browser) {
    HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    for (HWND child = nullptr; !tree && (child = FindWindowExA(browser, child, nullptr, nullptr));)
        tree = FindWindowExA(child, nullptr, WC_TREEVIEWA, nullptr);
    const HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
    return item ? TreeItemText(tree, item) : "";
}

void CALLBACK RecheckStart(HWND browser, UINT, UINT_PTR timer, DWORD) {
    auto* start = static_cast<BrowseStart*>(GetPropA(browser, kBrowseStartProp));
    if (!start || !TakeBrowseStartCheck(start->keeper)) {
        KillTimer(browser, timer);
        return;
    }
    if (lstrcmpiA(SelectedName(browser).c_str(), start->name.c_str()) != 0) SelectStart(browser, *start);
}

// A key or mouse button going to the browser, or to any of its controls, is the user's.
LRESULT CALLBACK WatchBrowseInput(int code, WPARAM removed, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removed == PM_REMOVE && g_watchedStart && g_watchedStart->browser && msg->hwnd) {
        const UINT m = msg->message;
        const bool input = m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN ||
                           m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_MOUSEWHEEL;
        if (input && GetAncestor(msg->hwnd, GA_ROOT) == g_watchedStart->browser) NoteBrowseInput(g_watchedStart->keeper);
    }
    return CallNextHookEx(nullptr, code, removed, lParam);
}

// The path of a selection the browser reports; "" for its root or a folder without one.
std::string SelectionPath(LPARAM itemList) {
    const auto* item = reinterpret_cast<LPCITEMIDLIST>(itemList);
    char path[MAX_PATH] = {};
    if (!item || item->mkid.cb == 0 || !SHGetPathFromIDListA(item, path)) return "";
    return path;
}

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
    auto* start = reinterpret_cast<BrowseStart*>(data);
    if (!start) return 0;
    if (message == BFFM_SELCHANGED) {
        NoteBrowseSelection(start->keeper, SelectionPath(lParam));
        return 0;
    }
    if (message != BFFM_INITIALIZED) return 0;
    start->browser = browser;
    SetPropA(browser, kBrowseStartProp, start);
    SelectStart(browser, *start);
    // A drive shows under a name of the system's; only folders are checked.
    if (start->name.find(':') == std::string::npos) SetTimer(browser, kBrowseStartTimer, 250, RecheckStart);
    return 0;
}

}  // namespace

void SetFolderChooser(FolderChooser chooser) { InstalledChooser = chooser; }

std::string ChooseFolder(HWND owner, const std::string& title, const std::string& startFolder) {
    return InstalledChooser ? InstalledChooser(owner, title, startFolder) : std::string();
}

std::string BrowseForFolder(HWND owner, const std::string& title, const std::string& startFolder) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    char display[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    info.lpfn = SelectStartFolder;
    const DWORD attributes = GetFileAttributesA(startFolder.c_str());
    const bool startExists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    BrowseStart start;
    wchar_t wide[MAX_PATH] = {};
    if (startExists && MultiByteToWideChar(CP_ACP, 0, startFolder.c_str(), -1, wide, MAX_PATH) > 0) {
        std::string folder = startFolder;
        while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
        const size_t slash = folder.find_last_of('\\');
        start.name = slash == std::string::npos || folder.size() <= 3 ? folder : folder.substr(slash + 1);
        start.wide = wide;
        start.keeper.StartFolder = startFolder;
        info.lParam = reinterpret_cast<LPARAM>(&start);
    }
    std::string chosen;
    g_watchedStart = info.lParam ? &start : nullptr;
    HHOOK watch = g_watchedStart ? SetWindowsHookExA(WH_GETMESSAGE, WatchBrowseInput, nullptr, GetCurrentThreadId())
                                 : nullptr;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (watch) UnhookWindowsHookEx(watch);
    g_watchedStart = nullptr;
    if (item) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(item, path)) chosen = path;
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return chosen;
}

namespace {

using namespace ChooserId;

struct FileNameState {
    FileNameRequest* request = nullptr;
};

FileNameRequest& RequestOf(HWND dlg) { return *WindowState<FileNameState>(dlg)->request; }

void TakeName(HWND dlg) {
    RequestOf(dlg).EnteredFileName = ControlText(dlg, FileNameBox);
    CloseWindowFromTable(dlg, 1);
}

void DropName(HWND dlg) {
    RequestOf(dlg).EnteredFileName.clear();
    CloseWindowFromTable(dlg, 0);
}

constexpr CommandRow kCommands[] = {
    {.id = FileNameOk, .tooltip = "Control -  %FRMSAVEAOL_BTNOK", .run = TakeName},
    {.id = IDOK, .run = TakeName},
    {.id = FileNameCancel, .tooltip = "Control -  %FRMSAVEAOL_BTNCANCEL", .run = DropName},
    {.id = CmdClose, .run = DropName},
};

INT_PTR CALLBACK FileNameProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{FileNameLabel, FileNameLabel, LabelText, LabelBack},
                                   {FileNameBox, FileNameBox, FieldText, FieldBack}});
    if (msg != WM_INITDIALOG) return FALSE;
    const FileNameRequest& request = *reinterpret_cast<FileNameState*>(lParam)->request;
    CenterWindow(dlg, 1);
    const ControlRow controls[] = {
        {FileNameLabel, ControlKind::Label, "Enter File Name...", 5, 5, 290, 10, SS_CENTER},
        {FileNameBox, ControlKind::Edit, request.EnteredFileName.c_str(), 10, 18, 280, 13, WS_TABSTOP | ES_AUTOHSCROLL},
        {FileNameCancel, ControlKind::Button, "Cancel", 10, 37, 40, 14},
        {FileNameOk, ControlKind::DefaultButton, "OK", 250, 37, 40, 14},
    };
    AddControls(dlg, controls);
    SetFocus(GetDlgItem(dlg, FileNameBox));
    MoveCursorToButton(dlg, 270, 44, 1);
    return FALSE;
}

}  // namespace

int AskFileName(HWND owner, FileNameRequest& request) {
    const WindowShape shape{{"", 0, 0, 300, 56, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          FileNameProc, kCommands};
    FileNameState state{&request};
    return RunModalWindow(owner, shape, state) == 1 ? 1 : 0;
}
