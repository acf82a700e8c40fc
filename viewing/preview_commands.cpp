/*
 * Carries out the commands of the preview window: closing it, moving to a neighbouring message,
 * reading aloud, replying, printing and opening the message in other programs. They reach the open
 * window through Viewing and leave their result in its outcome flags. PreviewBusy is shared:
 * BusyWhile sets it while a file is written and another program opened, and commands that check it
 * do nothing meanwhile. Several commands end by giving the focus back to the message text.
 */
#include "viewing/preview_commands.h"

#include <commdlg.h>
#include <shellapi.h>

#include "accessories/notepad.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "compose/outside_programs.h"
#include "decode/preview_text.h"
#include "mailbox/current_message.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "toolkit/speech.h"
#include "viewing/attached_folder.h"
#include "viewing/preview_state.h"
#include "viewing/preview_text_area.h"
#include "viewing/printing.h"
#include "mailbox/viewer_state.h"

namespace {

HWND Owner() { return Viewing.PreviewWindow; }
// Usable only while the preview window is open, since neither the window state nor the request is
// checked for null.
PreviewRequest& Request() { return *WindowState<PreviewWindowState>(Owner())->request; }

// The destructor sets 0 rather than the earlier value, so these must not be nested: the inner one
// would end the busy time of the outer one.
struct BusyWhile {
    BusyWhile() { PreviewBusy = 1; }
    ~BusyWhile() { PreviewBusy = 0; }
};

// Guarded close with the flags set.
void CloseWith(int del, int up, int down) {
    if (PreviewIsBusy()) return;
    // The flags are only ever raised and must be set before the close. MarkGoUp, for example,
    // passes 1, 1, 0 and so sets Delete and PreviewUp together.
    if (PreviewWindowState* state = WindowState<PreviewWindowState>(Owner())) {
        if (del) state->outcome.Delete = 1;
        if (up) state->outcome.PreviewUp = 1;
        if (down) state->outcome.PreviewDown = 1;
    }
    ClosePreviewWindow();
}

// Speech is only asked to stop; handling some rounds of messages gives it time to do so before the
// window goes. PreviewBusy is not checked here, so Done and Esc work at any time.
void StopReadingThenClose(int rounds) {
    if (Speech.SpeechBusy) {
        Speech.SpeechStopRequest = 1;
        PumpMessages(rounds);
    }
    ClosePreviewWindow();
}

}  // namespace

bool PreviewIsBusy() { return PreviewBusy != 0; }

std::string SourceCopyPath() { return ProgramFolder + "om.tmp"; }

void PreviewDone() { StopReadingThenClose(5); }
void ClosePreviewOnEsc() { StopReadingThenClose(10); }
void GoUp() { CloseWith(0, 1, 0); }
void GoDown() { CloseWith(0, 0, 1); }
void MarkGoUp() { CloseWith(1, 1, 0); }
void MarkGoDown() { CloseWith(1, 0, 1); }
void MarkDone() { CloseWith(1, 0, 0); }

void SpeakPreviewText() {
    if (Speech.SpeechBusy) return;
    std::string text = PreviewText();
    ReadAloud(text);
}

// Sends out CurrentMessage.WorkingCopy, which the caller must have filled, and does not check
// PreviewBusy itself.
void OpenWorkingCopyInMailer(HWND owner) {
    BusyWhile busy;
    const std::string path = MailerMessagePath();
    if (!WriteFileReplacing(path, CurrentMessage.WorkingCopy)) {
        ShowMessage(SystemErrorText(GetLastError()), 64, "ERROR", owner);
    } else {
        const size_t slash = path.find_last_of('\\');
        // The program starts in the folder of the file: "D:\mail\a.eml" gives "D:\mail\". A path
        // without a folder gives "C:\".
        const std::string folder = slash == std::string::npos || slash == 0 ? "C:\\" : path.substr(0, slash + 1);
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteA(owner, "open", path.c_str(), nullptr, folder.c_str(), SW_SHOWMAXIMIZED));
        // ShellExecuteA reports success with a value above 32.
        if (result <= 32) ShowMessage(MailerFailedText, MB_ICONEXCLAMATION, ProgramTitle, owner);
    }
}

void OpenInDefaultMailer() {
    if (PreviewIsBusy()) return;
    CurrentMessage.WorkingCopy = CurrentMessage.RawText;
    OpenWorkingCopyInMailer(Owner());
    FocusPreviewText();
}

void ShowMessageSource() {
    if (PreviewIsBusy()) return;
    {
        BusyWhile busy;
        CurrentMessage.WorkingCopy = CurrentMessage.RawText;
        const std::string path = SourceCopyPath();
        if (WriteFileReplacing(path, CurrentMessage.RawText)) OpenInNotePad(Owner(), path, "", 0);
        else ShowMessage(SystemErrorText(GetLastError()), 64, "ERROR", Owner());
    }
    FocusPreviewText();
}

void QuickReply() {
    if (PreviewIsBusy()) return;
    // Opened from a compose window's Inbox command: that message is still being written.
    if (MailboxOpenedFromCompose) {
        ShowMessage("You are busy writing another message...", MB_ICONEXCLAMATION, ProgramTitle, Owner());
        return;
    }
    // The opener of a server message closes its session; it records the reply mark itself.
    PreviewRequest& request = Request();
    // The session ends before the compose window opens, and the request is then no longer treated
    // as a server message.
    if (request.EndServerSession) request.EndServerSession();
    request.ViewingServerMessage = 0;
    // The quoted text has to be ready before the compose window opens. That call returns the
    // AnsweredFlag, which is passed on to record the reply.
    FillReplyQuoteText();
    NoteComposeAnswered(Owner(), OpenComposeWindow(Owner(), {.MailboxWindowOpen = request.MailboxWindowOpen}).AnsweredFlag);
    FocusPreviewText();
}

void PrintFromPreview() {
    if (PreviewIsBusy()) return;
    ChoosePrinter(Owner(), {GetDlgItem(Owner(), PreviewId::Text)});
}

void OpenNotesFromPreview() {
    const std::string notes = AppPaths.NotesFilePath.empty() ? ProgramFolder + "om-notes.txt" : AppPaths.NotesFilePath;
    OpenInNotePad(Owner(), notes, "", 0);
}

void ExploreSaveFolder() {
    if (PreviewIsBusy()) return;
    ShellExecuteA(nullptr, "explore", Settings.Save.ExploreFolder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenHelpPage() {
    ShellExecuteA(nullptr, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
}

void ChoosePreviewFont() {
    HWND area = GetDlgItem(Owner(), PreviewId::Text);
    const int l = ScreenPixelsPerInch();
    LOGFONTA lf{};
    // A size that is not set counts as 10 points. Heights are converted with the screen's pixels
    // per inch, and the same value is used for the way back.
    lf.lfHeight = FontHeightForPoints(Settings.View.Size > 0 ? Settings.View.Size : 10, l);
    lf.lfWeight = Settings.View.Bold ? 800 : 0;
    lf.lfItalic = Settings.View.Italic ? 1 : 0;
    lstrcpynA(lf.lfFaceName, Settings.View.Face.c_str(), LF_FACESIZE);
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = Owner();
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    // The dialog writes the choice back into `lf`; on Cancel the settings stay as they were.
    if (ChooseFontA(&cf)) {
        Settings.View.Size = PointsForFontHeight(lf.lfHeight, l);
        Settings.View.Face = lf.lfFaceName;
        // Weights above 500 count as bold, so a choice of 600 is stored as bold and offered as 800
        // next time.
        Settings.View.Bold = lf.lfWeight > 500 ? 1 : 0;
        Settings.View.Italic = lf.lfItalic ? 1 : 0;
        ApplyPreviewFonts();
    }
    // A start of -1 removes the selection from the text.
    SendMessageA(area, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    InvalidateRect(area, nullptr, TRUE);
    FocusPreviewText();
}
