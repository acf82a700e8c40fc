#include "toolkit/choosers.h"

#include "toolkit/dialog.h"
#include <shlobj.h>

namespace {

FolderChooser ReplacedChooser = nullptr;

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

}  // namespace

void SetFolderChooser(FolderChooser chooser) { ReplacedChooser = chooser; }

std::string ChooseFolder(HWND owner, const std::string& title, const std::string& startFolder) {
    if (ReplacedChooser) return ReplacedChooser(owner, title, startFolder);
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

std::string* g_enteredFileName = nullptr;  // the open prompt's

INT_PTR CALLBACK FileNameProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, lParam,
                                  {{FileNameLabel, FileNameLabel, LabelText, LabelBack},
                                   {FileNameBox, FileNameBox, FieldText, FieldBack}});
    switch (msg) {
    case WM_INITDIALOG:
        CenterWindow(dlg, 1);
        AddLabel(dlg, FileNameLabel, "Enter File Name...", 5, 5, 290, 10, SS_CENTER);
        AddEdit(dlg, FileNameBox, *g_enteredFileName, WS_TABSTOP | ES_AUTOHSCROLL, 10, 18, 280, 13);
        AddButton(dlg, FileNameCancel, "Cancel", 10, 37, 40, 14);
        AddButton(dlg, FileNameOk, "OK", 250, 37, 40, 14, true);
        AddTooltip(dlg, FileNameOk);
        AddTooltip(dlg, FileNameCancel);
        SetDialogKeys(dlg, {{VK_F10, CmdScreenCapture}, {VK_ESCAPE, CmdClose}});
        SetFocus(GetDlgItem(dlg, FileNameBox));
        MoveCursorToButton(dlg, 270, 44, 1);
        return FALSE;
    case WM_NOTIFY:
        return AnswerTooltip(lParam, [](int id) {
            return std::string(id == FileNameOk ? "Control -  %FRMSAVEAOL_BTNOK" : "Control -  %FRMSAVEAOL_BTNCANCEL");
        });
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case FileNameOk:
        case IDOK:
            if (LOWORD(wParam) == FileNameOk && HIWORD(wParam) != BN_CLICKED) return TRUE;
            *g_enteredFileName = ControlText(dlg, FileNameBox);
            EndDialog(dlg, 1);
            return TRUE;
        case FileNameCancel:
            if (HIWORD(wParam) != BN_CLICKED) return TRUE;
            [[fallthrough]];
        case CmdClose:
        case IDCANCEL:
            g_enteredFileName->clear();
            EndDialog(dlg, 0);
            return TRUE;
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void AskFileName(HWND owner, std::string& enteredFileName) {
    std::string* outer = g_enteredFileName;
    g_enteredFileName = &enteredFileName;
    DialogFrame frame{"", 0, 0, 300, 56, WS_POPUP | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, FileNameProc, 0);
    g_enteredFileName = outer;
}
