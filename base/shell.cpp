/*
 * Starts programs, files and addresses through StartProgram after splitting the target into file
 * and parameters. ShellOpen runs the installed preparation before it looks at the target, so the
 * preparation runs even when the file turns out to be missing. Both hooks may be unset; a page
 * without a viewer then goes through ShellOpen.
 */
#include "base/shell.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/program_start.h"
#include "text/text_util.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

namespace {
std::function<void()> ShellOpenPreparation;
void (*PageViewer)(HWND, const std::string&, PageSource) = nullptr;
}  // namespace

void SetPageViewer(void (*viewer)(HWND, const std::string&, PageSource)) { PageViewer = viewer; }

void ShowPageFile(HWND owner, const std::string& page, PageSource source) {
    if (PageViewer) PageViewer(owner, page, source);
    else if (!page.empty()) ShellOpen(owner, page);
}

void SetShellOpenPreparation(std::function<void()> prepare) { ShellOpenPreparation = std::move(prepare); }

ShellTarget SplitShellTarget(const std::string& target) {
    ShellTarget t;
    t.file = target;
    // Matches the name anywhere in the target and in any case. local stays false, so ShellOpen
    // skips its existence test.
    if (ansi::Lower(target).find("xnview") != std::string::npos) {
        t.parameters = "-browser";
        return t;
    }
    if (target.size() < 2 || target[1] != ':') return t;
    t.local = true;
    size_t quote = target.find('"');
    if (quote != std::string::npos) {
        t.file = ansi::Trim(target.substr(0, quote));
        // Drops the quotes: C:\a.exe "D:\b c.txt" gives the file C:\a.exe and the parameters D:\b
        // c.txt.
        for (char c : target.substr(quote + 1))
            if (c != '"') t.parameters += c;
    }
    return t;
}

int ShellOpen(HWND window, const std::string& target) {
    if (ShellOpenPreparation) ShellOpenPreparation();
    ShellTarget t = SplitShellTarget(target);
    if (t.local && !FileExists(t.file)) {
        ShowMessage(t.file + "\r\ndoes not exist...", MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return 1;
    }
    // The first test keeps a null window from matching a null MainWindow.
    if (window && window == MainWindow) {
        ShowWindow(MainWindow, SW_HIDE);
        ShowWindow(MainWindow, SW_MINIMIZE);
    }
    StartProgram({.throughShell = true, .program = t.file, .parameters = t.parameters, .owner = window});
    Sleep(1000);
    return 1;
}

