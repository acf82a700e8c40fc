/*
 * Wraps the shell's delete and copy operations for a single path each, building the specially
 * terminated strings they need.
 */
#include "base/shell_files.h"

#include <windows.h>
#include <shellapi.h>

void DeleteToRecycleBin(const std::string& path) {
    // The shell reads a list of names that ends with an empty one, hence the extra zeros.
    const std::string from = path + std::string(2, '\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION;
    SHFileOperationA(&op);
}

int CopyFilesWithShell(const std::string& source, const std::string& destination) {
    const std::string from = source + std::string(2, '\0');
    const std::string to = destination + std::string(2, '\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_NOCONFIRMMKDIR;
    // A cancelled copy can still return 0, so the abort flag counts too.
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted ? 1 : 0;
}
