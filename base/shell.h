#pragma once
// Opening programs, files and web addresses with the shell.
#include <windows.h>
#include <functional>
#include <string>

// How ShellOpen starts a target: the file or address to open and its parameters; local is set
// for a target whose second character is ":", which must name an existing file.
struct ShellTarget {
    std::string file;
    std::string parameters;
    bool local = false;
};
ShellTarget SplitShellTarget(const std::string& target);
// Opens a program, file or web address with the shell verb "open" through the program's one
// starter (StartProgram, base/program_start.h) and waits a second. Runs the
// preparation the program installed first (it closes an open POP3 session); a missing local file
// is reported and not opened. Opening from the main window hides and minimises it first.
// Always returns 1.
int ShellOpen(HWND window, const std::string& target);

// What must happen before the shell opens anything (the main window ends the POP3 session and
// resets the sender photo); installed once at start-up.
void SetShellOpenPreparation(std::function<void()> prepare);

// Where a page comes from: written by the program, or a file from outside (received, downloaded
// or picked by the user), which is shown as received mail is, with no script running.
enum class PageSource { Program, Outside };
// Shows an HTML file in the program's browser view over the owner, through the viewer start-up
// installs; without one the page opens with the shell.
void ShowPageFile(HWND owner, const std::string& page, PageSource source);
void SetPageViewer(void (*viewer)(HWND owner, const std::string& page, PageSource source));
