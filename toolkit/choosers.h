#pragma once
// The folder chooser and the file-name prompt other windows share.
#include <windows.h>
#include <string>

// The folder chooser installed at start-up (BrowseForFolder) over the owner, the start folder
// selected when it exists. The chosen folder's path, or "" when cancelled or none is installed.
std::string ChooseFolder(HWND owner, const std::string& title, const std::string& startFolder);

// The chooser ChooseFolder runs: start-up installs BrowseForFolder, tests a function of their own.
using FolderChooser = std::string (*)(HWND owner, const std::string& title, const std::string& startFolder);
void SetFolderChooser(FolderChooser chooser);
// The shell's folder browser: file-system folders only, with an edit box.
std::string BrowseForFolder(HWND owner, const std::string& title, const std::string& startFolder);

// The one-line file-name prompt "Enter File Name...": the box starts with EnteredFileName; OK
// leaves the typed text in it untrimmed, Cancel (or Esc) the empty text. Returns 1 for OK, else 0.
struct FileNameRequest {
    std::string EnteredFileName;  // in and out
};
int AskFileName(HWND owner, FileNameRequest& request);

namespace ChooserId {
enum : int { FileNameLabel = 6501, FileNameBox = 6504, FileNameOk = 6507, FileNameCancel = 6508 };
}
