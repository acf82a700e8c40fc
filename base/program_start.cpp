/*
 * Starts an outside program either through the shell or as a process of its own, behind one
 * replaceable function pointer. StartProgram hands the request to the installed starter, or makes
 * the start itself while that pointer is null.
 */
#include "base/program_start.h"
#include <shellapi.h>

namespace {
ProgramStarter Starter = nullptr;
}

void SetProgramStarter(ProgramStarter starter) { Starter = starter; }

std::string StartCommandLine(const ProgramStart& start) {
    std::string line = start.program.find(' ') == std::string::npos ? start.program : "\"" + start.program + "\"";
    if (!start.parameters.empty()) line += " " + start.parameters;
    return line;
}

bool StartProgramNow(const ProgramStart& start) {
    if (start.throughShell) {
        const HINSTANCE result = ShellExecuteA(start.owner, start.verb.empty() ? nullptr : start.verb.c_str(),
                                               start.program.c_str(),
                                               start.parameters.empty() ? nullptr : start.parameters.c_str(), nullptr,
                                               start.show);
        // ShellExecuteA's result is no real instance handle: values up to 32 are error codes, so
        // 33 is the lowest that means success.
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
    std::string line = StartCommandLine(start);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(start.show);
    PROCESS_INFORMATION process{};
    // The program is the first, quoted, item of the line, so a bare name is searched for as the
    // system does.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // The result is ignored: a program that is still busy after the wait counts as started.
    if (start.waitUntilReady) WaitForInputIdle(process.hProcess, 5000);
    // Closing both handles gives up our hold on them; the program runs on.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool StartProgram(const ProgramStart& start) { return Starter ? Starter(start) : StartProgramNow(start); }
