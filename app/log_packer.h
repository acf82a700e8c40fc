#pragma once
#include <string>

// Packing the log at shut-down with the outside program ziplog.exe (and its zlib.dll) of the
// program folder, when the log is larger than the ZIPLOG setting's limit ("1" to "4": 256000 to
// 1024000 bytes; any other value: never).
enum class ZipLogResult {
    NotNeeded,        // no log, a log within its limit, or packing switched off
    ZipLogMissing,    // ziplog.exe is not in the program folder
    ZlibMissing,      // zlib.dll is not in the program folder
    Started,          // ziplog.exe was started; it packs the log on its own
    StartFailed,      // ziplog.exe is there but would not start
};
// Does the work and tells what happened; shows nothing.
ZipLogResult PackLogFile(const std::string& programFolder, const std::string& logPath,
                         const std::string& zipLogSetting);
// The message the user gets for a result; "" when there is nothing to say.
std::string ZipLogMessage(ZipLogResult result);
// PackLogFile, then the message of its result, if any.
void ZipLogFile(const std::string& programFolder, const std::string& logPath, const std::string& zipLogSetting);
