#include "toolkit/choosers.h"

#include "toolkit/dialog.h"
#include <shlobj.h>

namespace {

FolderChooser InstalledChooser = nullptr;

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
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
    info.lParam = startExists ? reinterpret_cast<LPARAM>(startFolder.c_str()) : 0;
    std::string chosen;
    if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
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
    const WindowSpec spec{{"", 0, 0, 300, 56, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
                          FileNameProc, kCommands};
    FileNameState state{&request};
    return RunModalWindow(owner, spec, state) == 1 ? 1 : 0;
}
