// ShellOpen lives apart so that only its callers need the main window's handle.
#include "app/paths.h"
#include "receive/pop3.h"
#include "receive/sender_photo.h"
#include "toolkit/files.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include <shellapi.h>

extern HWND MainWindow;

// The sender photo is reset and Pop3Quit called every time, before the target is looked at. The
// answer is 1 even when a local file is missing.
int ShellOpen(HWND window, const std::string& target) {
    ResetSenderPhoto();
    Pop3Quit();
    ShellTarget t = SplitShellTarget(target);
    if (t.local && !FileExists(t.file)) {
        ShowMessage(t.file + "\r\ndoes not exist...", MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return 1;
    }
    // The first test keeps a null window from matching a MainWindow that is still null.
    if (window && window == MainWindow) {
        ShowWindow(MainWindow, SW_HIDE);
        ShowWindow(MainWindow, SW_MINIMIZE);
    }
    ShellExecuteA(window, "open", t.file.c_str(), t.parameters.empty() ? nullptr : t.parameters.c_str(), nullptr,
                  SW_SHOWNORMAL);
    Sleep(1000);
    return 1;
}
