#pragma once
#include <string>

// Writes a whole file so that a crash or a full disk never leaves it half written: the bytes go
// to a temporary file in the same folder, which then replaces the old file in one step.
// Returns false, with the old file untouched and no temporary left behind, when any step fails;
// GetLastError then tells why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// Reads a whole file into bytes (others may keep it open for reading and writing). False, with
// bytes empty and GetLastError telling why, when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
