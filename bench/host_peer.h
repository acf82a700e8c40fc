#pragma once
// Runs a peer program of the host system beside a benchmark and prints what it reports.
#include <windows.h>
#include <cstdio>
#include <string>

// Starts `command` and waits (two minutes at most) for the result file it writes last, given as a
// host path; prints the file's lines. Wine cannot wait on a host process, hence the file.
inline void RunHostPeer(std::string command, const std::string& hostResultPath, const char* label) {
    const std::string resultFile = "Z:" + hostResultPath;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("%s: could not be started (error %lu)\n", label, GetLastError());
        return;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    bool done = false;
    for (int i = 0; i < 1200 && !done; ++i) {
        done = GetFileAttributesA(resultFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!done) Sleep(100);
    }
    if (FILE* f = done ? std::fopen(resultFile.c_str(), "rb") : nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) std::fputs(line, stdout);
        std::fclose(f);
    } else {
        std::printf("%s: no result within two minutes\n", label);
    }
}
