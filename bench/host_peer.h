#pragma once
// Runs a peer program of the host system beside a benchmark and prints what it reports.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "support/host_commands.h"
#include "support/program_folder.h"

// Starts `command` and waits (two minutes at most) for the result file it writes last, given as a
// host path; prints the file's lines.
inline void RunHostPeer(const std::string& command, const std::string& hostResultPath, const char* label) {
    const std::string resultFile = "Z:" + hostResultPath;
    if (!testing_support::StartHostCommand(command)) {
        std::printf("%s: could not be started (error %lu)\n", label, GetLastError());
        return;
    }
    std::string text;
    if (testing_support::WaitForFile(resultFile, 120000) && testing_support::ReadBytes(resultFile, text))
        std::fputs(text.c_str(), stdout);
    else
        std::printf("%s: no result within two minutes\n", label);
}

// The peer's result file as one figure a line.
inline std::vector<double> FiguresOfLines(const std::string& text) {
    std::vector<double> figures;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        figures.push_back(std::atof(text.substr(pos, end - pos).c_str()));
        pos = end + 1;
    }
    return figures;
}
