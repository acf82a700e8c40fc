#pragma once
// Runs a peer program of the host system beside a benchmark and prints what it reports.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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

// Two host shell command lines, each run three times by the host shell and timed there: the best
// milliseconds of each, or negative figures when they could not run. `tag` names the script.
inline std::pair<double, double> BestHostMs(const std::string& tag, const std::string& first, const std::string& second) {
    const char* shell = "Z:\\bin\\sh";
    if (GetFileAttributesA(shell) == INVALID_FILE_ATTRIBUTES) {
        std::printf("peers: no host shell, no comparison\n");
        return {-1, -1};
    }
    const std::string base = "/tmp/oml_bench_" + tag + "_peer_" + std::to_string(GetCurrentProcessId());
    const std::string scriptPath = base + ".sh", resultPath = base + "_result.txt";
    const std::string script =
        "best() { b=; for i in 1 2 3; do s=$(date +%s%N); \"$@\" > /dev/null; e=$(date +%s%N);\n"
        "  t=$(( (e - s) / 1000 )); if [ -z \"$b\" ] || [ $t -lt $b ]; then b=$t; fi; done; echo $b; }\n"
        "a=$(best " + first + ")\n"
        "b=$(best " + second + ")\n"
        "printf '%d %d\\n' $a $b > '" + resultPath + ".part'\n"
        "mv '" + resultPath + ".part' '" + resultPath + "'\n";
    std::pair<double, double> ms{-1, -1};
    std::string text;
    if (!testing_support::WriteBytes("Z:" + scriptPath, script)) {
        std::printf("peers: cannot write the script\n");
    } else if (!testing_support::StartHostCommand(std::string(shell) + " " + scriptPath)) {
        std::printf("peers: could not be started (error %lu)\n", GetLastError());
    } else if (!testing_support::WaitForFile("Z:" + resultPath, 120000) ||
               !testing_support::ReadBytes("Z:" + resultPath, text)) {
        std::printf("peers: no result within two minutes\n");
    } else {
        long long a = 0, b = 0;
        if (std::sscanf(text.c_str(), "%lld %lld", &a, &b) == 2) ms = {a / 1000.0, b / 1000.0};
    }
    DeleteFileA(("Z:" + scriptPath).c_str());
    DeleteFileA(("Z:" + resultPath).c_str());
    return ms;
}
