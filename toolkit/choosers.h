#pragma once
// The folder chooser other windows share.
#include <windows.h>
#include <string>

// The shell's folder browser (file-system folders only, with an edit box) over the owner, the
// start folder selected when it exists. The chosen folder's path, or "" when cancelled.
std::string ChooseFolder(HWND owner, const std::string& title, const std::string& startFolder);

// The most-used folders of the list file MostUsedFoldersPath (om_pfolders.dat; the mailbox window
// points it at its own list) over the owner: a click on a folder chooses it, and the chosen
// folder comes back ("" when cancelled). A folder that no longer exists is reported and taken
// out of the file, and the list stays open. Built in base/most_used_folders.cpp: it reads the
// data folder's paths.
std::string ChooseMostUsedFolder(HWND owner);

// The one-line file-name prompt "Enter File Name...": starts with the given text; OK leaves the
// typed text in it untrimmed, Cancel (or Esc) the empty text.
void AskFileName(HWND owner, std::string& enteredFileName);

namespace ChooserId {
enum : int {
    FoldersLabel = 3351, FoldersGrid = 3353, FoldersCancel = 3354,
    FileNameLabel = 6501, FileNameBox = 6504, FileNameOk = 6507, FileNameCancel = 6508,
};
}

// Tests replace the browser with a function of their own; null puts the browser back.
using FolderChooser = std::string (*)(HWND owner, const std::string& title, const std::string& startFolder);
void SetFolderChooser(FolderChooser chooser);
