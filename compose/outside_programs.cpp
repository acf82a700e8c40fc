/*
 * Serves compose window commands that leave the editor for something else and then come back to
 * it: a typed command, the calendar, the mailbox window and an edited script. The mailbox is
 * reached through an installed function pointer, and the current mailbox folder and
 * MailboxOpenedFromCompose are shared with other code.
 */
#include "compose/outside_programs.h"

#include <commdlg.h>
#include <richedit.h>
#include <string>

#include "accessories/run_dialog.h"
#include "accessories/text_checksum.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/program_start.h"
#include "base/shell.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/wysiwyg_page.h"
#include "text/text_util.h"
#include "toolkit/message_box.h"

int MailboxOpenedFromCompose = 0;

namespace {

ComposeInboxOpener InboxOpener = nullptr;

HWND EditorOf(HWND dlg) { return GetDlgItem(dlg, ComposeId::Editor); }

}  // namespace

void SetComposeInboxOpener(ComposeInboxOpener opener) { InboxOpener = opener; }

void RunProgramCommand(HWND dlg) {
    const RunDialogOutcome outcome = ShowRunDialog(dlg);
    if (ansi::Trim(outcome.RunCommand).empty()) return;
    // Making the window topmost and then normal again lifts it above the others without keeping it
    // there. The two flags make the zero position and size ignored.
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Focus is set before the command starts, so it is not taken back from the program's window
    // afterwards.
    SetFocus(EditorOf(dlg));
    ShellOpen(dlg, outcome.RunCommand);
}

void StartCalendar(HWND dlg) {
    const std::string program = AppPaths.CalendarProgramPath;
    if (!FileExists(program)) {
        ShowMessage("File " + ansi::Upper(program) + " not found..", MB_ICONEXCLAMATION, ProgramTitle, dlg);
    } else {
        // Started in its own folder, which the calendar keeps its files in.
        const std::string folder = program.substr(0, program.find_last_of('\\'));
        SetCurrentDirectoryA(folder.c_str());
        ProgramStart start;
        start.program = program;
        start.owner = dlg;
        StartProgram(start);
    }
    SetFocus(EditorOf(dlg));
}

void OpenInboxFromCompose(HWND dlg) {
    AppPaths.CurrentMailboxFolder = ProgramFolder + "om_data\\mailbox\\inbox\\";
    // The flag covers just the opener's call, so the opener has to return after the mailbox window
    // closes, not before.
    MailboxOpenedFromCompose = 1;
    if (InboxOpener) InboxOpener(dlg);
    MailboxOpenedFromCompose = 0;
    SetFocus(EditorOf(dlg));
}

// The checksum must come from the numbered text, as the comparison is made before the line numbers
// are removed.
void CheckChangedScript(HWND dlg, const std::string& numberedText, unsigned checksum) {
    if (TextChecksum(numberedText) == checksum) return;
    if (ShowMessage("The script has changed.\r\nDo you want to replace the original script?", MB_YESNO | MB_ICONQUESTION,
                    ProgramTitle, dlg) != IDYES)
        return;
    SetWindowTextA(EditorOf(dlg), RemoveLineNumbers(numberedText).c_str());
}

void SelectYourTextHere(HWND dlg) {
    HWND editor = EditorOf(dlg);
    // Searched by the control itself, so that the selection is in its own character positions;
    // without FR_MATCHCASE the search ignores case.
    char what[] = "YOUR TEXT HERE";
    FINDTEXTEXA find{};
    find.lpstrText = what;
    // An end of -1 means the end of the text.
    find.chrg = {0, -1};
    CHARRANGE last{-1, -1};
    while (SendMessageA(editor, EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&find)) >= 0) {
        last = find.chrgText;
        // A match that does not move forward would repeat forever. Otherwise the next search
        // starts behind this match, so `last` ends up on the final marker.
        if (find.chrgText.cpMax <= find.chrg.cpMin) break;
        find.chrg.cpMin = find.chrgText.cpMax;
    }
    if (last.cpMin < 0) return;
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&last));
    Sleep(100);
}
