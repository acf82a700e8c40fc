#pragma once
// Starting outside programs: every start goes through one call, which tests can replace to see
// what would be started.
#include <windows.h>
#include <string>

struct ProgramStart {
    bool throughShell = false;  // the shell's "open" of program with parameters; else the process
                                // is made directly from the command line program + " " + parameters
    std::string program;
    std::string parameters;
    int show = SW_SHOWNORMAL;
    bool waitUntilReady = false;  // a direct start waits (5 s at most) until the program takes input
    std::string verb = "open";    // the shell's verb; empty for the file's default verb
    HWND owner = nullptr;         // the window the shell's own messages are shown over
};
// The command line a direct start runs: the program (quoted when it holds a blank), a blank and
// the parameters; the program alone without parameters.
std::string StartCommandLine(const ProgramStart& start);
// Starts it through the installed starter; true when it was started.
bool StartProgram(const ProgramStart& start);
// The program's own start, for a test's starter that records and then starts.
bool StartProgramNow(const ProgramStart& start);

// Tests put a starter of their own in; null puts the program's own back.
using ProgramStarter = bool (*)(const ProgramStart& start);
void SetProgramStarter(ProgramStarter starter);
