#pragma once
#include <string>

// True for a plain file (not a folder, not hidden or system); false for an empty name or one
// holding any of "*?<>|".
bool FileExists(const std::string& name);
// True for an existing folder or plain file that is neither hidden nor system.
bool FolderExists(const std::string& path);
// Creates one folder level when it does not exist yet; failures are reported to the user.
void MakeFolder(const std::string& path);
