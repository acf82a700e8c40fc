#pragma once
#include <functional>
#include <string>
#include <string_view>

// Writes a whole file so that a crash or a full disk never leaves it half written: the bytes go
// to a temporary file in the same folder, which then replaces the old file in one step.
// Returns false, with the old file untouched and no temporary left behind, when any step fails;
// GetLastError then tells why.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// Writes every byte into an open file (a HANDLE) and, unless `flush` is false, flushes it. A write
// that takes fewer bytes than it was given is a failure: the reason is what the next write gives,
// else ERROR_DISK_FULL (a full disk under Wine reports success with a short count and no error).
// False with GetLastError telling why.
bool WriteAllBytes(void* file, std::string_view bytes, bool flush = true);

// Tests only, in place of the system's WriteFile under WriteAllBytes (nullptr puts it back): a
// test plays a full disk with it. The program never sets it.
using FileWriteCall = std::function<bool(void* file, const char* data, unsigned long size, unsigned long& written)>;
void SetFileWriteCall(FileWriteCall call);

// Reads a whole file into bytes (others may keep it open for reading and writing). False, with
// bytes empty and GetLastError telling why, when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
