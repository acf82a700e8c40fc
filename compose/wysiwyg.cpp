// The round trip through the outside WYSIWYG editor: the themed page goes out as om.htm, the
// compose window waits hidden until the editor's window has gone, and the page that comes back is
// cleaned into the editor.
#include <shellapi.h>

#include <exception>
#include <string>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_texts.h"
#include "compose/compose_window.h"
#include "compose/send_commands.h"
#include "compose/wysiwyg_page.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

namespace {

std::string WorkHtml() { return AppPaths.WorkHtmlPath.empty() ? ProgramFolder + "om.htm" : AppPaths.WorkHtmlPath; }

bool WysiwygWindowOpen() {
    WindowSearch search;
    EnumWindows(FindWysiwygWindowProc, reinterpret_cast<LPARAM>(&search));
    return search.WindowFound != 0;
}

// The window file: the main window's place and size in dialog units.
void WriteWindowFile(HWND dlg) {
    HWND main = GetWindow(dlg, GW_OWNER);
    if (!main) main = dlg;
    RECT r{};
    GetWindowRect(main, &r);
    const LONG units = GetDialogBaseUnits();
    const int x = LOWORD(units) ? LOWORD(units) : 8, y = HIWORD(units) ? HIWORD(units) : 16;
    WriteFileReplacing(AppPaths.WysiwygDataPath,
                       WindowFileLine(MulDiv(r.left, 4, x), MulDiv(r.top, 8, y), MulDiv(r.right - r.left, 4, x),
                                      MulDiv(r.bottom - r.top, 8, y)));
}

void RoundTrip(HWND dlg) {
    for (const std::string& path : {AppPaths.WysiwygEditorPath, AppPaths.WysiwygLibraryPath})
        if (!FileExists(path)) {
            ShowMessage("File " + ansi::Upper(path) + " not found..", MB_ICONEXCLAMATION, ProgramTitle, dlg);
            return;
        }
    ComposeState& s = ComposeOf(dlg);
    HWND editor = GetDlgItem(dlg, ComposeId::Editor);
    SaveComposeWorkingTheme(dlg);
    WriteWindowFile(dlg);
    ComposeShown.ComposePreviewMode = 1;
    s.MessageTagLine = WrapTagLine(ComposeFieldText(dlg, ComposeId::TagLine));
    std::string body = ComposeFieldText(dlg, ComposeId::Editor);
    if (ansi::Trim(body).empty()) body = "\r\n";
    OutgoingMessage.Body = body;
    for (char& c : CurrentTheme.YourHomePage)
        if (c == '\xFF') c = '"';
    CleanComposeSubject(dlg);

    int mode = BuildPreview;
    const std::string page = WorkHtml();
    if (!BuildThemedHtml(mode, page, ComposePageText(s, body), dlg, false, &s.MessageTagLine)) {
        ComposeShown.ComposePreviewMode = 0;
        return;
    }
    // Written afresh, so that the editor finds a new file of its own.
    std::string sent;
    ReadWholeFile(page, sent);
    Sleep(100);
    DeleteFileA(page.c_str());
    Sleep(100);
    WriteFileReplacing(page, sent);
    Sleep(100);

    std::string folder = ProgramFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    SetCurrentDirectoryA(folder.c_str());
    ShowWindow(dlg, SW_HIDE);
    PumpMessages(5);
    const std::string program = ShortPathName(AppPaths.WysiwygEditorPath);
    SHELLEXECUTEINFOA run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS;
    run.lpVerb = "open";
    run.lpFile = program.c_str();
    run.lpParameters = "om.htm\xFF";
    run.lpDirectory = folder.c_str();
    run.nShow = SW_RESTORE;
    // The editor's process is waited for: on a busy machine its window can come up after any
    // fixed wait, and the message would show again under it.
    if (ShellExecuteExA(&run) && run.hProcess) {
        WaitForSingleObject(run.hProcess, INFINITE);
        CloseHandle(run.hProcess);
    } else {
        Sleep(2000);
    }
    while (WysiwygWindowOpen()) Sleep(1000);
    ShowWindow(dlg, SW_SHOW);
    PumpMessages(5);

    std::string returned;
    ReadWholeFile(page, returned);
    if (returned != sent) {
        const std::string cleaned = CleanReturnedPage(sent, returned);
        Sleep(100);
        SetWindowTextA(editor, cleaned.c_str());
        Sleep(100);
    }
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(editor);
    ComposeShown.ComposePreviewMode = 0;
}

}  // namespace

void RunWysiwygEditor(HWND dlg) {
    try {
        RoundTrip(dlg);
    } catch (const std::exception& e) {
        ComposeShown.ComposePreviewMode = 0;
        ShowWindow(dlg, SW_SHOW);
        ShowMessage(std::string("Error...\r\n\r\n") + e.what(), MB_ICONEXCLAMATION, "ERROR", dlg);
    }
}
