/*
 * Carries out the send commands of the compose window: send now, store in the outbox, and open in
 * the default mailer. Each collects the form into the shared OutgoingMessage record, builds the
 * page into its Body and hands over to SmtpSendMessage. Since building overwrites Body, and
 * filling placeholders changes the fields, the typed texts are saved beforehand and put back
 * afterwards. Sending now and later also run the structure check and the field checks, which
 * report to the user themselves. Changes to the order of steps need care, as several helpers read
 * what an earlier one left in the record or in the window's ComposeState.
 */
#include "compose/send_commands.h"

#include "compose/compose_commands.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "compose/outbox_store.h"
#include "compose/compose_texts.h"
#include "compose/send_checks.h"
#include "contacts/address_book.h"
#include "compose/compose_form.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

namespace {

// How a sending from the form ended.
enum class SendEnd { ChecksFailed, NotSent, Sent };

// A short name for the one global record, not a copy: what a function here writes is what the
// checks and the sender see.
OutgoingMessageRecord& M = OutgoingMessage;

HWND Field(HWND dlg, int id) { return GetDlgItem(dlg, id); }

void FocusEditor(HWND dlg) {
    if (HWND editor = Field(dlg, ComposeId::Editor)) SetFocus(editor);
}

// The enlarged editor back to its size, so that the fields a check names are visible.
void NormalEditorSize(HWND dlg) {
    if (ComposeOf(dlg).EditorEnlarged) RestoreEditorSize(dlg);
}

std::string WorkHtml() { return AppPaths.WorkHtmlPath.empty() ? ProgramFolder + "om.htm" : AppPaths.WorkHtmlPath; }

std::string GroupsFolder() { return ProgramFolder + "OM_Data\\OM_Groups\\"; }

// Fills the placeholders with picks from the To and Nick fields as they are now.
bool FillFromForm(HWND dlg, std::string& text, PlaceholderTarget target) {
    return FillPlaceholders(text, ComposeFieldText(dlg, ComposeId::ToName), ComposeFieldText(dlg, ComposeId::ToNick),
                            PickRandomAlternative, target);
}

// The subject field with its placeholders filled, when it has any.
void FillSubjectField(HWND dlg) {
    std::string subject = ComposeFieldText(dlg, ComposeId::Subject);
    NormalizePlaceholders(subject);
    if (FillFromForm(dlg, subject, PlaceholderTarget::Subject)) SetComposeFieldText(dlg, ComposeId::Subject, subject);
}

// Body's placeholders filled; the editor shows the result when anything was filled.
void FillBody(HWND dlg) {
    NormalizePlaceholders(M.Body);
    if (FillFromForm(dlg, M.Body, PlaceholderTarget::Text)) SetComposeFieldText(dlg, ComposeId::Editor, M.Body);
}

// Gives the user the typed subject and text again, placeholders included, so that another send
// picks names anew.
void PutBack(HWND dlg, const std::string& subject, const std::string& text) {
    SetComposeFieldText(dlg, ComposeId::Subject, subject);
    SetComposeFieldText(dlg, ComposeId::Editor, text);
}

// Needs CollectComposeFields before it, which fills the record and sets ToAddressRefused. The
// order of the three conditions matters: the address is stored only after the fields have passed
// and the addressee was not refused.
bool ChecksPass(HWND dlg) {
    return CheckSendFields(dlg, M.YourName, M.YourAddress, M.ToName, M.ToAddress, M.Subject, M.YourSMTPServer) &&
           !ComposeOf(dlg).ToAddressRefused &&
           StoreComposeAddress(ansi::Lower(M.ToAddress), ReadComposeAddressFields(dlg));
}

std::vector<std::string> AccountTitles() {
    // ReadAccountRecord loads into the global CurrentAccountRecord, so the account that was
    // current is kept and put back after the loop. Records are numbered from 1, and one that
    // cannot be read adds no title.
    const AccountRecord kept = CurrentAccountRecord;
    std::vector<std::string> titles;
    const int count = CountAccountRecords();
    for (int n = 1; n <= count; ++n)
        if (ReadAccountRecord(n)) titles.push_back(AccountFieldText(CurrentAccountRecord.Title));
    CurrentAccountRecord = kept;
    return titles;
}

// The first list file name free for this window: BCC.TXT, or BCCSL<n>.TXT once Send Later was used.
std::string BlindCopyListPath(HWND dlg) {
    // BCC.TXT is reused by each direct send. After Send Later the loop takes the lowest number
    // without a file, so list files already there are not overwritten: with BCCSL1.TXT present the
    // result is BCCSL2.TXT.
    if (!ComposeOf(dlg).SendLaterUsed) return GroupsFolder() + "BCC.TXT";
    for (int n = 1;; ++n) {
        const std::string path = GroupsFolder() + "BCCSL" + std::to_string(n) + ".TXT";
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
}

// Builds `mode` into the work file and reads it back into Body; false when the builder failed.
bool BuildIntoBody(HWND dlg, int mode) {
    ComposeState& state = ComposeOf(dlg);
    // Set before the build, which receives a pointer to it.
    state.MessageTagLine = WrapTagLine(ComposeFieldText(dlg, ComposeId::TagLine));
    SaveComposeWorkingTheme(dlg);
    if (!BuildThemedHtml(mode, WorkHtml(), ComposePageText(state, M.Body), dlg, state.opening.ForwardAsPage,
                         &state.MessageTagLine))
        return false;
    // Read into a local first, so that Body keeps the typed text if the file cannot be read. Once
    // this succeeds Body is the finished page, and a caller who still needs the text must have
    // saved it.
    std::string page;
    if (!ReadWholeFile(WorkHtml(), page)) return false;
    M.Body = std::move(page);
    return true;
}

}  // namespace

// Copies the form into the record and, when there are blind copies, turns the recipients into a
// list file whose path takes the place of the To address. It also settles ToAddressRefused for
// ChecksPass. Body comes from the editor here, so a change made only in the record before this
// call is lost.
void CollectComposeFields(HWND dlg) {
    M.YourName = ComposeFieldText(dlg, ComposeId::FromName);
    M.YourNick = ComposeFieldText(dlg, ComposeId::Signature);
    M.YourAddress = ComposeFieldText(dlg, ComposeId::FromAddress);
    M.ToName = ComposeFieldText(dlg, ComposeId::ToName);
    M.ToNick = ComposeFieldText(dlg, ComposeId::ToNick);
    M.ToAddress = ComposeFieldText(dlg, ComposeId::ToAddress);
    // The To address as typed is needed further down, when the record's own gets the path of the
    // list file.
    const std::string typedTo = M.ToAddress;
    M.Subject = ComposeFieldText(dlg, ComposeId::Subject);
    // The field is written only on a change.
    if (RemoveSpamMarkers(M.Subject)) SetComposeFieldText(dlg, ComposeId::Subject, M.Subject);

    M.YourSMTPServer = ComposeFieldText(dlg, ComposeId::Server);
    M.YourHello = ComposeFieldText(dlg, ComposeId::Hello);
    M.YourRe = ComposeFieldText(dlg, ComposeId::Re);
    M.YourBye = ComposeFieldText(dlg, ComposeId::Bye);
    M.LogReplies = IsDlgButtonChecked(dlg, ComposeId::LogCheck) == BST_CHECKED ? 1 : 0;
    M.Body = ComposeFieldText(dlg, ComposeId::Editor);
    M.Attachments = ComposeFieldText(dlg, ComposeId::Attachments);
    for (char& c : CurrentTheme.YourHomePage)
        if (static_cast<unsigned char>(c) == 255) c = '"';

    ComposeState& state = ComposeOf(dlg);
    // Cleared on each collection, so a refusal from an earlier try does not block this one.
    state.ToAddressRefused = false;
    M.Bcc = ComposeFieldText(dlg, ComposeId::Bcc);
    if (ansi::Trim(M.Bcc) == ";") M.Bcc.clear();
    // Without blind copies the To address stays as typed, and ChecksPass alone decides on storing
    // it.
    if (M.Bcc.empty()) return;

    const bool toIsGroup = IsGroupAddressPath(typedTo);
    // A black-listed addressee must not go out hidden behind the list file.
    if (!toIsGroup)
        state.ToAddressRefused = !StoreComposeAddress(ansi::Lower(ansi::Trim(typedTo)), ReadComposeAddressFields(dlg));
    std::vector<BlindCopyEntry> entries;
    for (const std::string& address : BlindCopyAddresses(typedTo, M.Bcc)) {
        BlindCopyEntry entry{address, ""};
        // The name is taken from CurrentAddressRecord right after the search for this address,
        // before the next round searches again. An unknown address keeps an empty name.
        if (FindAddressBookRecord(address)) entry.name = AddressFieldText(CurrentAddressRecord.ToName);
        entries.push_back(std::move(entry));
    }
    std::string groupText;
    // Read before the list is written, because the typed group file may be the very BCC.TXT that
    // is about to be replaced. A missing file leaves the text empty.
    if (toIsGroup && FileExists(typedTo)) ReadWholeFile(typedTo, groupText);
    MakeFolder(GroupsFolder());
    // From here the field check sees a file path instead of the typed address and asks whether
    // that file exists.
    M.ToAddress = BlindCopyListPath(dlg);
    if (!WriteFileReplacing(M.ToAddress, BlindCopyListText(entries, groupText)))
        ShowMessage("The file " + M.ToAddress + " cannot be written.", 48, ProgramTitle, dlg);
}

// Gives 1 when the fields pass and 0 after telling the user what is missing. Only `server` is
// written back, without its marker. SubjectFocused records whether the focus went to the Subject,
// so that ComposeSendNow can set it again after restoring the fields.
int CheckSendFields(HWND dlg, std::string& fromName, std::string& fromAddress, std::string& toName,
                    std::string& toAddress, std::string& subject, std::string& server) {
    ComposeState& state = ComposeOf(dlg);
    state.SubjectFocused = false;
    SendFieldTexts texts{fromName, fromAddress, toName, toAddress, subject, server};
    // The text check does not touch the disk, so the existence of a group file is found out here
    // and passed in.
    const bool groupExists = IsGroupAddressPath(toAddress) && FileExists(toAddress);
    const SendFieldVerdict verdict = CheckSendFieldTexts(texts, AccountTitles(), groupExists);
    server = texts.server;
    if (verdict.ok) return 1;
    ShowMessage(verdict.message, 32, ProgramTitle, dlg);
    if (verdict.focusSubject) {
        if (HWND field = Field(dlg, ComposeId::Subject)) {
            SetFocus(field);
            // The caret at the end, as an End key stroke leaves it.
            const int length = GetWindowTextLengthA(field);
            SendMessageA(field, EM_SETSEL, length, length);
            state.SubjectFocused = true;
        }
    }
    return 0;
}

// Works on the record's Body, not on the editor, so callers load Body first. A message may come
// with result 1: the user is warned and the sending goes on.
int CheckHtmlStructure(HWND dlg) {
    const HtmlStructureVerdict verdict = CheckHtmlStructureText(M.Body);
    if (!verdict.message.empty()) {
        ShowMessage(verdict.message, 48, "ERROR", dlg);
        FocusEditor(dlg);
    }
    return verdict.result;
}

int CleanComposeSubject(HWND dlg) {
    const std::string group = ComposeFieldText(dlg, ComposeId::Group);
    const CleanSubject clean = CleanSubjectText(ComposeFieldText(dlg, ComposeId::Subject), group);
    // A blank group comes back unchanged, so its field is not written.
    if (clean.group != group) SetComposeFieldText(dlg, ComposeId::Group, clean.group);
    SetComposeFieldText(dlg, ComposeId::Subject, clean.subject);
    return 1;
}

void OfferMhtRenameForEmlForward(HWND dlg) {
    ComposeOpening& opening = ComposeOf(dlg).opening;
    // The offer is made only when three things hold: the message is a forward, the recipient
    // carries the ZAD mark and the forwarded file ends in ".eml".
    if (!opening.ComposeIsForward || ansi::Lower(M.ToAddress).find(ZadAddressMark) == std::string::npos ||
        !ansi::EndsWithNoCase(opening.ForwardAttachmentPath, ".eml"))
        return;
    if (ShowMessage("You are forwarding an .EML message to an ZAD user.\r\nDo you want to change the extension to .MHT?",
                    36, ProgramTitle, dlg) != IDYES)
        return;
    const std::string oldPath = opening.ForwardAttachmentPath;
    // Cuts the four characters of ".eml", whose presence was checked above: "note.eml" becomes
    // "note.mht".
    const std::string newPath = oldPath.substr(0, oldPath.size() - 4) + ".mht";
    // A file that already has the new name is replaced. On failure the function leaves before the
    // path and the attachment list are touched, so both still name the existing file.
    if (!MoveFileExA(oldPath.c_str(), newPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        ShowMessage("The file " + oldPath + " cannot be renamed.", 48, ProgramTitle, dlg);
        return;
    }
    opening.ForwardAttachmentPath = newPath;
    // Other attachments stay in the list.
    const std::string replaced = ansi::ReplaceAll(M.Attachments, oldPath, newPath);
    M.Attachments = replaced != M.Attachments ? replaced : newPath;
    SetComposeFieldText(dlg, ComposeId::Attachments, M.Attachments);
}

namespace {
// The common path of the direct sends: collect, check, build, send. The outcome tells failed
// checks from a message that was not sent, because ComposeSendNow places the focus differently for
// the two.
SendEnd SendFromForm(HWND dlg) {
    CollectComposeFields(dlg);
    if (!ChecksPass(dlg)) {
        NormalEditorSize(dlg);
        return SendEnd::ChecksFailed;
    }
    SendEnd end = SendEnd::NotSent;
    Settings.Abook.SMTPServer = M.YourSMTPServer;
    OfferMhtRenameForEmlForward(dlg);
    // The sender's summary and question always come up for a message from the compose window.
    const int dontAsk = Settings.Font.SendDontAsk;
    Settings.Font.SendDontAsk = 0;
    // The build puts the whole page into Body, so the plain text is kept and returned below,
    // whether or not the sending worked.
    const std::string text = M.Body;
    // The sender runs only on a successful build, and only its result 1 counts as sent.
    if (BuildIntoBody(dlg, BuildSendNow) && SmtpSendMessage(BuildSendNow, "", dlg) == 1) end = SendEnd::Sent;
    M.Body = text;
    Settings.Font.SendDontAsk = dontAsk;
    FocusEditor(dlg);
    return end;
}
}  // namespace

// Sends the form as it stands, without the structure check and the placeholder filling of
// ComposeSendNow, and drops the outcome.
void BuildAndSendMessage(HWND dlg) { SendFromForm(dlg); }

void ComposeSendNow(HWND dlg) {
    ComposeState& state = ComposeOf(dlg);
    // A second call while a send is under way only returns the focus. Each way out below has to
    // clear the flag, or the command would stay blocked for this window.
    if (state.SendNowBusy) {
        FocusEditor(dlg);
        return;
    }
    state.SendNowBusy = 1;
    // The restore repaints the window itself before the send goes on.
    if (state.EditorEnlarged) RestoreEditorSize(dlg);
    M.Body = ComposeFieldText(dlg, ComposeId::Editor);
    // Taken before placeholders are filled, so PutBack can restore what was typed.
    const std::string savedText = M.Body;
    if (!CheckHtmlStructure(dlg)) {
        SetComposeFieldText(dlg, ComposeId::Editor, savedText);
        state.SendNowBusy = 0;
        return;
    }
    const std::string savedSubject = ComposeFieldText(dlg, ComposeId::Subject);
    SaveComposeWorkingTheme(dlg);
    // Filling must come before cleaning, which drops everything up to the last "]". With the group
    // "News", an unfilled "Hi [[fullname]] there" would become "[News] there".
    FillSubjectField(dlg);
    CleanComposeSubject(dlg);
    // The filled text has to reach the editor as well, because SendFromForm collects the fields
    // again and reads Body from there.
    FillBody(dlg);
    state.SubjectFocused = false;
    const SendEnd end = SendFromForm(dlg);

    if (end == SendEnd::Sent) {
        state.AnsweredFlag = 1;
        NoteComposeTextSent(dlg);
    }
    // Comes before the focus is set, as the caret position below is measured on the restored
    // subject.
    PutBack(dlg, savedSubject, savedText);
    state.SendNowBusy = 0;
    // A failed subject check leaves the caret where the user has to type.
    if (end == SendEnd::ChecksFailed && state.SubjectFocused) {
        if (HWND field = Field(dlg, ComposeId::Subject)) {
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, savedSubject.size(), savedSubject.size());
        }
    } else {
        FocusEditor(dlg);
    }
}

// Follows the same steps as sending now, but builds an outbox file and stores it. The failure
// exits before the build restore the fields first.
void ComposeSendLater(HWND dlg) {
    const std::string savedSubject = ComposeFieldText(dlg, ComposeId::Subject);
    const std::string savedText = ComposeFieldText(dlg, ComposeId::Editor);
    // CheckHtmlStructure reads the record, so the editor's text has to be there first.
    M.Body = savedText;
    if (!CheckHtmlStructure(dlg)) {
        PutBack(dlg, savedSubject, savedText);
        return;
    }
    SaveComposeWorkingTheme(dlg);
    FillSubjectField(dlg);
    // Must be set before the fields are collected: it makes BlindCopyListPath choose a numbered
    // file instead of BCC.TXT.
    ComposeOf(dlg).SendLaterUsed = 1;
    CollectComposeFields(dlg);
    // Comes after the collection, which has just loaded Body from the editor. The other way round,
    // Body would be read a second time.
    FillBody(dlg);
    if (!ChecksPass(dlg)) {
        PutBack(dlg, savedSubject, savedText);
        return;
    }
    OfferMhtRenameForEmlForward(dlg);

    bool stored = false;
    // If building or sending fails, the store is skipped and `stored` stays false, so the message
    // is not marked as answered.
    if (BuildIntoBody(dlg, BuildOutboxFile) && SmtpSendMessage(BuildOutboxFile, "", dlg)) {
        stored = StoreInOutbox(dlg);
        // The fields are restored before the message box opens, so the user sees the typed text
        // behind it.
        PutBack(dlg, savedSubject, savedText);
        if (stored)
            ShowMessage("Done..!\r\n\r\nMessage is stored in the OUTBOX folder.", 64, ProgramTitle, dlg);
        else
            ShowMessage("The message could not be stored in the OUTBOX folder.", 48, ProgramTitle, dlg);
    }
    PutBack(dlg, savedSubject, savedText);
    FocusEditor(dlg);
    if (stored) {
        ComposeOf(dlg).AnsweredFlag = 1;
        NoteComposeTextSent(dlg);
    }
}

// Exports the message to a temporary .eml file and opens it with the program registered for that
// type. The fields are collected but not put through ChecksPass, so an incomplete form can be
// looked at too.
void ViewInDefaultMailer(HWND dlg) {
    const std::string folder = ProgramFolder + "om_data\\om_system\\om_temp\\";
    const std::string exportPath = folder + "omtemp~~.eml";
    // An export from an earlier run is removed before the new one is made.
    DeleteFileA(exportPath.c_str());
    MakeFolder(folder);
    CollectComposeFields(dlg);
    const int dontAsk = Settings.Font.SendDontAsk;
    Settings.Font.SendDontAsk = 0;
    const std::string text = M.Body;
    if (BuildIntoBody(dlg, BuildDefaultMailer)) {
        const int written = SmtpSendMessage(BuildDefaultMailer, exportPath, dlg, {.MailerExportActive = true});
        // The sender has told the user when it could not write the file.
        if (written) {
            const HINSTANCE opened = ShellExecuteA(dlg, "open", exportPath.c_str(), "", folder.c_str(),
                                                   SW_SHOWMAXIMIZED);
            Sleep(100);
            // ShellExecute reports success with a value above 32; the HINSTANCE it returns is not
            // a real handle.
            if (reinterpret_cast<INT_PTR>(opened) <= 32)
                ShowMessage("Can't run Mailer with .EML file", 48, ProgramTitle, MainWindow);
        }
    }
    // Runs after failures too, so the record holds the text again instead of the built page, and
    // the setting changed above gets its old value back.
    M.Body = text;
    Settings.Font.SendDontAsk = dontAsk;
    // RDW_UPDATENOW paints the window and its children before the call returns, not at the next
    // paint message.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (HWND button = Field(dlg, ComposeId::ViewInBrowser)) SetFocus(button);
    // The editor ends up with the focus; the button keeps it only if there is no editor.
    FocusEditor(dlg);
}

void ShowComposeHelp(HWND dlg) {
    FocusEditor(dlg);
    HWND senderName = Field(dlg, ComposeId::FromName);
    // The sender's name field is disabled while the help opens. Sleep holds this thread for a
    // second before the field is enabled again, also when the help could not be opened.
    if (senderName) EnableWindow(senderName, FALSE);
    ShellExecuteA(dlg, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    Sleep(1000);
    if (senderName) EnableWindow(senderName, TRUE);
}
