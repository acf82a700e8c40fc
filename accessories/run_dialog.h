#pragma once
// The RUN list: a small launcher that remembers the programs, files and web addresses the user
// ran, and hands the chosen one back to the window that opened it, which runs it.
#include <windows.h>
#include <string>

struct RunDialogOutcome {
    std::string RunCommand;  // as typed or chosen; empty after Cancel, Esc or a refused command
};

// The dialog's controls.
namespace RunDialogId {
enum : int {
    Heading = 3301,
    Grid = 3303,
    Command = 3304,
    Run = 3305,
    Cancel = 3306,
    Remove = 3307,
    Browse = 3308,
};
}

// Runs the dialog modally over the owner on the list file of AppPaths (written with the default
// entries when it is missing or empty). RUN! adds a new command to the list.
RunDialogOutcome ShowRunDialog(HWND owner);
