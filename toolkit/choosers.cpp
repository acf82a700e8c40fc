#include "toolkit/choosers.h"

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

// Until the chooser is built nothing is chosen.
std::string ChooseMostUsedFolder(HWND owner) { return ""; }
