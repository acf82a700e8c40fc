#pragma once
// The most-used folders chooser: it reads and rewrites a list file of folders and their counts.
#include <windows.h>
#include <string>

struct MostUsedFolderRequest {
    std::string ListPath;      // the list file: om_pfolders.dat, or the mailbox window's om_ifolders.dat
    std::string ChosenFolder;  // out: the chosen folder, "" when cancelled
};

// The folders of the list file over the owner: a click on a folder chooses it. A folder that no
// longer exists is reported and taken out of the file, and the list stays open. Returns
// ChosenFolder.
std::string ChooseMostUsedFolder(HWND owner, MostUsedFolderRequest& request);

namespace MostUsedFolderId {
enum : int { FoldersLabel = 3351, FoldersGrid = 3353, FoldersCancel = 3354 };
}
