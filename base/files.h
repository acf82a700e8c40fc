#pragma once
#include <string>
#include <vector>

// True for a plain file (not a folder, not hidden or system); false for an empty name or one
// holding any of "*?<>|". Blanks around the name and zero characters in it are ignored.
bool FileExists(const std::string& name);
// True for an existing folder that is neither hidden nor system; a drive root always counts.
bool FolderExists(const std::string& path);
// Creates the folder (and any missing folders above it) when it does not exist yet;
// a failure is reported to the user in a message box and the caller goes on.
void MakeFolder(const std::string& path);
// Deletes every file in the folder, whatever its attributes; sub-folders stay.
void EmptyFolder(const std::string& folder);
// The files of a folder with the ending (".htm", letter case ignored), in the folder listing's order.
std::vector<std::string> FilesEndingWith(const std::string& folder, const std::string& ending);
// The path when it names a file; else the file of the same name in fallbackFolder when that
// exists; else "".
std::string LocateFile(const std::string& path, const std::string& fallbackFolder);
// The short (8.3) and long forms of a path, converted element by element; an element that does
// not exist is kept as given. The result has no trailing backslash.
std::string ShortPathName(const std::string& path);
std::string LongPathName(const std::string& path);

// The system's description of an error code, without its trailing line break.
std::string SystemErrorText(unsigned long error);
