#pragma once
// The most-used folders file (om_pfolders.dat, and the mailbox window's om_ifolders.dat): one
// record a line, the folder and its use count, each in double quotes, a comma between them.
#include <string>
#include <vector>

struct FolderUse {
    std::string Folder;
    std::string Count;
};

// The records of the file, in order; a bare drive ("C:") gets its backslash.
std::vector<FolderUse> ParseFolderUses(const std::string& bytes);
// "C:" becomes "C:\"; any other text stays.
std::string WithDriveBackslash(const std::string& folder);
// The file's bytes for the records: each record whose count is not "0", in order, one line each.
std::string FolderUseLines(const std::vector<FolderUse>& records);
// The file without the missing folder: the first record of that folder (exactly) counts "0",
// and every record counting "0" is left out; the others keep their order and form.
std::string FolderUsesWithout(const std::vector<FolderUse>& records, const std::string& missingFolder);
