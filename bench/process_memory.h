#pragma once
// The benchmark process's own memory figures.
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <string>
#include "support/program_folder.h"

// From kernel32 by name: the benchmarks link no psapi. Zeros when the call is missing.
inline PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    using Info = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    auto info = reinterpret_cast<Info>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
    if (!info || !info(GetCurrentProcess(), &counters, sizeof counters)) return PROCESS_MEMORY_COUNTERS{};
    return counters;
}

// What a benchmark child that sends in a fresh process reports in its result file: the time,
// its idle and peak working sets (MB), and its outcome ("sent" or a failure text).
struct ChildSendFigures {
    double ms = 0, idle = 0, peak = 0;
    std::string outcome = "FAILED: the child did not start";
};

// Runs this benchmark program again with the arguments (waiting at most timeoutMs) and reads the
// figures it wrote to resultFile, which is deleted afterwards.
inline ChildSendFigures RunSendChild(const std::string& arguments, const std::string& resultFile, DWORD timeoutMs) {
    ChildSendFigures figures;
    DeleteFileA(resultFile.c_str());
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string commandLine = "\"" + std::string(self) + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return figures;
    WaitForSingleObject(process.hProcess, timeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string text;
    char word[256] = "";
    if (testing_support::ReadBytes(resultFile, text) &&
        std::sscanf(text.c_str(), "%lf %lf %lf %255s", &figures.ms, &figures.idle, &figures.peak, word) == 4)
        figures.outcome = text.substr(text.find(word));
    else
        figures.outcome = "FAILED: no result from the child";
    DeleteFileA(resultFile.c_str());
    return figures;
}
