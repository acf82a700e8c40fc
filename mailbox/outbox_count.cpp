/*
 * Counts the "*.htm" files of the Outbox folder under ProgramFolder; a missing folder is created,
 * and a search that cannot start counts as 0.
 */
#include "mailbox/outbox_count.h"
#include <windows.h>
#include "base/paths.h"
#include "base/files.h"

int CountOutboxMessages() {
    const std::string folder = ProgramFolder + "OM_Data\\MAILBOX\\Outbox";
    if (!FolderExists(folder)) {
        MakeFolder(folder);
        return 0;
    }
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.htm").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        // A directory can match the pattern too.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}
