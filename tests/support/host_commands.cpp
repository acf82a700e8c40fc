/*
 * Starts host programs through CreateProcessA and learns of their end by polling for a file.
 */
#include "support/host_commands.h"

namespace testing_support {

std::string HostPathOf(const std::string& windowsPath) {
    using UnixName = char*(CDECL*)(const WCHAR*);
    // Looked up at run time because only Wine's kernel32 exports it; elsewhere the result is "".
    auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return "";
    WCHAR wide[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH * 2);
    char* unixName = toUnix(wide);
    if (!unixName) return "";
    std::string result = unixName;
    // Wine allocates the name on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

bool StartHostCommand(std::string command) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool WaitForFile(const std::string& path, DWORD timeoutMs) {
    // The look comes before the time check, so a timeout of 0 still looks once and 120 looks at 0,
    // 50, 100 and 150.
    for (DWORD waited = 0;; waited += 50) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        if (waited >= timeoutMs) return false;
        Sleep(50);
    }
}

// A command that fails to start returns false without waiting.
bool RunHostCommand(const std::string& command, const std::string& doneFile, DWORD timeoutMs) {
    return StartHostCommand(command) && WaitForFile(doneFile, timeoutMs);
}

}  // namespace testing_support
