/*
 * Starts ziplog.exe when the log has outgrown the limit chosen in the settings, and turns the
 * outcome into a message. PackLogFile makes its checks from log to setting to size to program
 * files, so a missing ziplog.exe or zlib.dll is reported only when packing is really due.
 * ZipLogFile joins it to ZipLogMessage and shows a box only when there is text.
 */
#include "app/log_packer.h"
#include "base/files.h"
#include "base/paths.h"
#include "toolkit/message_box.h"

namespace {

// An empty folder stays empty; adding a backslash would turn it into the root of the current
// drive.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

ZipLogResult PackLogFile(const std::string& programFolder, const std::string& logPath,
                         const std::string& zipLogSetting) {
    if (!FileExists(logPath)) return ZipLogResult::NotNeeded;
    long long limit = 0;
    if (zipLogSetting == "1") limit = 256000;
    else if (zipLogSetting == "2") limit = 512000;
    else if (zipLogSetting == "3") limit = 768000;
    else if (zipLogSetting == "4") limit = 1024000;
    else return ZipLogResult::NotNeeded;
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(logPath.c_str(), GetFileExInfoStandard, &info)) return ZipLogResult::NotNeeded;
    // The size comes in two 32-bit halves, joined here so that a log of 4 GB or more is still
    // measured correctly.
    long long size = (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // A log of exactly the limit stays: with setting "1", 256000 bytes is left alone and 256001 is
    // packed.
    if (size <= limit) return ZipLogResult::NotNeeded;

    std::string folder = WithBackslash(programFolder);
    std::string program = folder + "ziplog.exe";
    if (!FileExists(program)) return ZipLogResult::ZipLogMissing;
    if (!FileExists(folder + "zlib.dll")) return ZipLogResult::ZlibMissing;
    // The final backslash is dropped except for a drive root: "C:\" has three characters and is
    // kept, because "C:" alone means the current folder of that drive.
    std::string current = folder.size() > 3 ? folder.substr(0, folder.size() - 1) : folder;
    SetCurrentDirectoryA(current.c_str());
    // The full path: the program beside us runs, never one found elsewhere on the search path.
    std::string command = "\"" + program + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, current.c_str(), &si,
                        &pi))
        return ZipLogResult::StartFailed;
    // Closing the handles does not end the program; it only gives up our hold on it.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Sleep(1000);
    return ZipLogResult::Started;
}

// StartFailed falls under the default too, so it has no text and ZipLogFile shows nothing for it.
std::string ZipLogMessage(ZipLogResult result) {
    switch (result) {
    case ZipLogResult::ZipLogMissing: return "Cannot ZIP the Log file, ZIPLOG.EXE program not found.";
    case ZipLogResult::ZlibMissing: return "Cannot ZIP the Log file, ZLIB.DLL file not found.";
    default: return {};
    }
}

void ZipLogFile(const std::string& programFolder, const std::string& logPath, const std::string& zipLogSetting) {
    std::string text = ZipLogMessage(PackLogFile(programFolder, logPath, zipLogSetting));
    if (!text.empty()) ShowMessage(text, MB_ICONEXCLAMATION, ProgramTitle, nullptr);
}
