/*
 * Builds the page for a message preview, shows it through an installed viewer, and runs the
 * compose window's theme, attach, outbox and text-file commands. A preview temporarily fills the
 * placeholders in the editor, builds the themed page from that text, and puts the user's own
 * subject and text back at the end. If the viewer asks for sending, the message goes out before
 * that restore. The viewer and the mailbox opener are function pointers set from outside, and both
 * are tested for null before use.
 */
#include "compose/compose_preview.h"

#include <commdlg.h>
#include <richedit.h>
#include <exception>

#include "accessories/notepad.h"
#include "accessories/text_checksum.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_texts.h"
#include "compose/compose_tool_texts.h"
#include "compose/compose_window.h"
#include "compose/send_checks.h"
#include "compose/send_commands.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"
#include "themes/theme_editor.h"
#include "themes/theme_state.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

namespace {
using namespace ComposeId;

ComposePreviewViewer g_viewer = nullptr;
ComposeMailboxOpener g_mailboxOpener = nullptr;
// A preview is under way: a second request meanwhile (from the half-second wait) does nothing.
bool g_previewBusy = false;
constexpr UINT kAttachQuestion = 97;  // OK and Cancel

void FocusEditor(HWND dlg) {
    if (HWND editor = GetDlgItem(dlg, Editor)) SetFocus(editor);
}

// The fallback is a file beside the program, used while no work path is set.
std::string WorkHtml() { return AppPaths.WorkHtmlPath.empty() ? ProgramFolder + "om.htm" : AppPaths.WorkHtmlPath; }

// Handles the window's messages for the time given (or until the clock passes midnight).
void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The unsigned difference gives the right elapsed time even when the tick count wraps to 0
    // during the wait.
    while (GetTickCount() - start < milliseconds) {
        PumpMessages(1);
        Sleep(10);
    }
}

// What a preview changed, put back as the user left it.
struct PreviewRun {
    // The texts are copied before the placeholders are filled in. They are written back only if
    // that filling changed the editor, so an untouched editor is not rewritten.
    HWND dlg;
    std::string subject, text;
    bool filled = false;
    void PutBack() const {
        if (!filled) return;
        SetComposeFieldText(dlg, Subject, subject);
        SetComposeFieldText(dlg, Editor, text);
    }
};

void Preview(HWND dlg) {
    // Must stay first: later steps overwrite the subject and the editor, and these copies are the
    // way back.
    PreviewRun run{dlg, ComposeFieldText(dlg, Subject), ComposeFieldText(dlg, Editor)};
    ComposeShown.ComposePreviewMode = 1;
    ComposeState& s = ComposeOf(dlg);
    s.MessageTagLine = WrapTagLine(ComposeFieldText(dlg, TagLine));

    std::string body = PreviewBodyText(run.text);
    NormalizePlaceholders(body);
    // Works on the copy in body; the editor is updated only when a placeholder was really filled.
    run.filled = FillPlaceholders(body, ComposeFieldText(dlg, ToName), ComposeFieldText(dlg, ToNick),
                                  PickRandomAlternative, PlaceholderTarget::Text);
    if (run.filled) SetComposeFieldText(dlg, Editor, body);
    OutgoingMessage.Body = UnifiedLineBreakTags(body);

    // This way out must undo the same things as the normal end: the preview mode and the filled-in
    // text.
    if (!CheckHtmlStructure(dlg)) {
        ComposeShown.ComposePreviewMode = 0;
        run.PutBack();
        return;
    }
    // Character 0xFF in the home page stands for a double quote, and is turned back in the theme
    // itself before the page is built.
    for (char& c : CurrentTheme.YourHomePage)
        if (c == '\xFF') c = '"';
    CleanComposeSubject(dlg);
    FocusEditor(dlg);
    int sendRequested = 0;
    int mode = BuildPreview;
    // The viewer runs only after the page was built. Without a viewer sendRequested stays 0 and
    // nothing is sent.
    if (BuildThemedHtml(mode, WorkHtml(), ComposePageText(s, OutgoingMessage.Body), dlg, false, &s.MessageTagLine) &&
        g_viewer)
        sendRequested = g_viewer(dlg);
    ComposeShown.ComposePreviewMode = 0;
    FocusEditor(dlg);
    // The editor still holds the filled-in text here, so the message is built from what the
    // preview showed; moving PutBack above this would change that.
    if (sendRequested) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(500);
        BuildAndSendMessage(dlg);
    }
    run.PutBack();
}

void SetEditorTextPaused(HWND dlg, const std::string& text) {
    Sleep(100);
    SetComposeFieldText(dlg, Editor, text);
    Sleep(100);
}

void OpenProgramFile(HWND dlg, const char* name, int searchUp) {
    FocusEditor(dlg);
    OpenInNotePad(dlg, ProgramFolder + name, "", searchUp);
    FocusEditor(dlg);
}
}  // namespace

void SetComposePreviewViewer(ComposePreviewViewer viewer) { g_viewer = viewer; }
void SetComposeMailboxOpener(ComposeMailboxOpener opener) { g_mailboxOpener = opener; }

void PreviewInBrowser(HWND dlg) {
    const ComposeState& s = ComposeOf(dlg);
    // The numbered view is compared by checksum with the text it was opened with. An edited view
    // blocks the preview, which reads the editor and would miss those edits.
    if (s.LineNumberedView && TextChecksum(ComposeFieldText(dlg, ScriptView)) != s.LineNumberedChecksum) {
        ShowMessage("The script has changed.\r\nPlease return to the original script first.", MB_ICONQUESTION,
                    ProgramTitle, dlg);
        return;
    }
    if (g_previewBusy) return;
    // Stays set while messages are pumped inside Preview, so a nested request returns at once. The
    // catch below makes sure it is cleared after an exception too.
    g_previewBusy = true;
    try {
        Preview(dlg);
    } catch (const std::exception& e) {
        ComposeShown.ComposePreviewMode = 0;
        ShowMessage(std::string("Error...\r\n\r\n") + e.what(), MB_ICONEXCLAMATION, "ERROR", dlg);
    }
    FocusEditor(dlg);
    g_previewBusy = false;
}

void EditComposeTheme(HWND dlg) {
    SaveComposeWorkingTheme(dlg);
    // Read before the theme editor opens; the steps after it edit this copy, not what the editor
    // holds by then.
    std::string text = ComposeFieldText(dlg, Editor);
    ShowThemeEditor(dlg, {});
    // The old script line goes first, so changing the theme's script replaces the line instead of
    // adding a second one. The stripped text is then the base for the new line.
    if (RemoveThemeScriptLines(text)) SetEditorTextPaused(dlg, text);
    const std::string& script = CurrentTheme.YourThemeScriptFile;
    if (!script.empty() && FileExists(script)) SetEditorTextPaused(dlg, WithThemeScriptLine(text, script));
    SetComposeFieldText(dlg, TagLine, Settings.Name.YourTagLine);
    SelectYourTextHere(dlg);
    FocusEditor(dlg);
}

void AttachFiles(HWND dlg) {
    const std::string field = CleanAttachmentField(ComposeFieldText(dlg, Attachments));
    std::string answer = "*.*";
    DWORD flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS;
    if (!ChooseFilesToOpen(dlg, "Select multiple files by holding down CTRL and clicking.", answer,
                           FolderOfPath(Settings.Save.LastAttached), "All Files (*.*)|*.*", "", flags)) {
        FocusEditor(dlg);
        return;
    }
    const std::string lines = ChosenFilesLines(answer);
    std::string result = field;
    // Cancelling the file dialog leaves the field as typed, but declining this question still
    // writes back the tidied field without the new files.
    if (ShowMessage(ChosenFilesQuestion(lines), kAttachQuestion, ProgramTitle, dlg) == IDOK) {
        const AttachedFiles added = AddChosenFiles(field, lines);
        result = added.field;
        Settings.Save.LastAttached = added.lastAttached;
    }
    SetComposeFieldText(dlg, Attachments, result);
    FocusEditor(dlg);
}

void OpenOutboxFromCompose(HWND dlg) {
    // Set before the opener runs, because the mailbox window works on this folder.
    AppPaths.CurrentMailboxFolder = ProgramFolder + "om_data\\mailbox\\outbox\\";
    if (g_mailboxOpener) g_mailboxOpener(dlg);
    Sleep(10);
    FocusEditor(dlg);
    Sleep(10);
}

void OpenSendLog(HWND dlg) { OpenProgramFile(dlg, "om-log.txt", 1); }
void OpenNotesFile(HWND dlg) { OpenProgramFile(dlg, "om-notes.txt", 0); }
