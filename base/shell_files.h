#pragma once
// The shell's file operations: to the Recycle Bin, and copies that ask before replacing.
#include <string>

// Moves the file to the Recycle Bin without asking.
void DeleteToRecycleBin(const std::string& path);
// Copies with the shell, which asks before it replaces a file and shows its own boxes. 1 when
// the shell reports success and nothing was cancelled, else 0.
int CopyFilesWithShell(const std::string& source, const std::string& destination);
