#pragma once
// The folder chooser other windows share.
#include <windows.h>
#include <string>

// The shell's folder browser (file-system folders only, with an edit box) over the owner, the
// start folder selected when it exists. The chosen folder's path, or "" when cancelled.
std::string ChooseFolder(HWND owner, const std::string& title, const std::string& startFolder);

// The most-used folders (om_pfolders.dat) over the owner: the chosen folder, "" when cancelled.
std::string ChooseMostUsedFolder(HWND owner);

// Tests replace the browser with a function of their own; null puts the browser back.
using FolderChooser = std::string (*)(HWND owner, const std::string& title, const std::string& startFolder);
void SetFolderChooser(FolderChooser chooser);
