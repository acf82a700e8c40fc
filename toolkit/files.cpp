/*
 * Checks names by their file attributes, treating hidden or system entries as absent.
 */
#include "toolkit/files.h"
#include <windows.h>

bool FileExists(const std::string& name) {
    DWORD a = GetFileAttributesA(name.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool FolderExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

// Creates only the last part of the path, so its parent must exist; a failure is not reported.
void MakeFolder(const std::string& path) {
    if (!FolderExists(path)) CreateDirectoryA(path.c_str(), nullptr);
}
