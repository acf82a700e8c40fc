#pragma once
#include <string>

// Writes a whole file so that a crash or a full disk never leaves it half written: the bytes go
// to a temporary file in the same folder, which then replaces the old file in one step.
// Returns false, with the old file untouched and no temporary left behind, when any step fails;
// GetLastError then tells why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);
