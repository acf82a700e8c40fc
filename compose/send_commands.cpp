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
#include "compose/send_checks.h"
#include "contacts/address_book.h"
#include "mailbox/compose_form.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"

namespace {

// How the last BuildAndSendMessage ended.
enum class SendEnd { ChecksFailed, NotSent, Sent };
SendEnd LastSendEnd = SendEnd::NotSent;
// The last failed field check put the focus into the Subject field.
bool SubjectFocused = false;
// The address book refused the typed To address while a blind-copy list replaced it.
bool ToAddressRefused = false;

OutgoingMessageRecord& M = OutgoingMessage;

HWND Field(int id) { return ComposeWindow ? GetDlgItem(ComposeWindow, id) : nullptr; }

void FocusEditor() {
    if (HWND editor = Field(ComposeId::Editor)) SetFocus(editor);
}

// The enlarged editor back to its size, so that the fields a check names are visible.
void NormalEditorSize() {
    if (EditorEnlarged) RestoreEditorSize();
}

std::string WorkHtml() { return AppPaths.WorkHtmlPath.empty() ? ProgramFolder + "om.htm" : AppPaths.WorkHtmlPath; }

std::string GroupsFolder() { return ProgramFolder + "OM_Data\\OM_Groups\\"; }

// Fills the placeholders with picks from the To and Nick fields as they are now.
bool FillFromForm(std::string& text, PlaceholderTarget target) {
    return FillPlaceholders(text, ComposeFieldText(ComposeId::ToName), ComposeFieldText(ComposeId::ToNick),
                            PickRandomAlternative, target);
}

// The subject field with its placeholders filled, when it has any.
void FillSubjectField() {
    std::string subject = ComposeFieldText(ComposeId::Subject);
    NormalizePlaceholders(subject);
    if (FillFromForm(subject, PlaceholderTarget::Subject)) SetComposeFieldText(ComposeId::Subject, subject);
}

// Body's placeholders filled; the editor shows the result when anything was filled.
void FillBody() {
    NormalizePlaceholders(M.Body);
    if (FillFromForm(M.Body, PlaceholderTarget::Text)) SetComposeFieldText(ComposeId::Editor, M.Body);
}

void PutBack(const std::string& subject, const std::string& text) {
    SetComposeFieldText(ComposeId::Subject, subject);
    SetComposeFieldText(ComposeId::Editor, text);
}

bool ChecksPass() {
    return CheckSendFields(M.YourName, M.YourAddress, M.ToName, M.ToAddress, M.Subject, M.YourSMTPServer) &&
           !ToAddressRefused && StoreComposeAddress(ansi::Lower(M.ToAddress), ReadComposeAddressFields(ComposeWindow));
}

std::vector<std::string> AccountTitles() {
    const AccountRecord kept = CurrentAccountRecord;
    std::vector<std::string> titles;
    const int count = CountAccountRecords();
    for (int n = 1; n <= count; ++n)
        if (ReadAccountRecord(n)) titles.push_back(AccountFieldText(CurrentAccountRecord.Title));
    CurrentAccountRecord = kept;
    return titles;
}

// The first list file name free for this window: BCC.TXT, or BCCSL<n>.TXT once Send Later was used.
std::string BlindCopyListPath() {
    if (!SendLaterUsed) return GroupsFolder() + "BCC.TXT";
    for (int n = 1;; ++n) {
        const std::string path = GroupsFolder() + "BCCSL" + std::to_string(n) + ".TXT";
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
}

// Builds `mode` into the work file and reads it back into Body; false when the builder failed.
bool BuildIntoBody(int mode) {
    if (!BuildThemedHtml(mode, WorkHtml(), M.Body, ComposeWindow, ForwardAsPage)) return false;
    std::string page;
    if (!ReadWholeFile(WorkHtml(), page)) return false;
    M.Body = std::move(page);
    return true;
}

}  // namespace

void CollectComposeFields() {
    M.YourName = ComposeFieldText(ComposeId::FromName);
    M.YourNick = ComposeFieldText(ComposeId::Signature);
    M.YourAddress = ComposeFieldText(ComposeId::FromAddress);
    M.ToName = ComposeFieldText(ComposeId::ToName);
    M.ToNick = ComposeFieldText(ComposeId::ToNick);
    M.ToAddress = ComposeFieldText(ComposeId::ToAddress);
    const std::string typedTo = M.ToAddress;
    M.Subject = ComposeFieldText(ComposeId::Subject);
    if (RemoveSpamMarkers(M.Subject)) SetComposeFieldText(ComposeId::Subject, M.Subject);

    M.YourSMTPServer = ComposeFieldText(ComposeId::Server);
    M.YourHello = ComposeFieldText(ComposeId::Hello);
    M.YourRe = ComposeFieldText(ComposeId::Re);
    M.YourBye = ComposeFieldText(ComposeId::Bye);
    M.LogReplies = ComposeWindow && IsDlgButtonChecked(ComposeWindow, ComposeId::LogCheck) == BST_CHECKED ? 1 : 0;
    M.Body = ComposeFieldText(ComposeId::Editor);
    M.Attachments = ComposeFieldText(ComposeId::Attachments);
    for (char& c : CurrentTheme.YourHomePage)
        if (static_cast<unsigned char>(c) == 255) c = '"';

    ToAddressRefused = false;
    M.Bcc = ComposeFieldText(ComposeId::Bcc);
    if (ansi::Trim(M.Bcc) == ";") M.Bcc.clear();
    if (M.Bcc.empty()) return;

    const bool toIsGroup = IsGroupAddressPath(typedTo);
    // A black-listed addressee must not go out hidden behind the list file.
    if (!toIsGroup)
        ToAddressRefused = !StoreComposeAddress(ansi::Lower(ansi::Trim(typedTo)), ReadComposeAddressFields(ComposeWindow));
    std::vector<BlindCopyEntry> entries;
    for (const std::string& address : BlindCopyAddresses(typedTo, M.Bcc)) {
        BlindCopyEntry entry{address, ""};
        if (FindAddressBookRecord(address)) entry.name = AddressFieldText(CurrentAddressRecord.ToName);
        entries.push_back(std::move(entry));
    }
    std::string groupText;
    if (toIsGroup && FileExists(typedTo)) ReadWholeFile(typedTo, groupText);
    MakeFolder(GroupsFolder());
    M.ToAddress = BlindCopyListPath();
    if (!WriteFileReplacing(M.ToAddress, BlindCopyListText(entries, groupText)))
        ShowMessage("The file " + M.ToAddress + " cannot be written.", 48, ProgramTitle, ComposeWindow);
}

int CheckSendFields(std::string& fromName, std::string& fromAddress, std::string& toName, std::string& toAddress,
                    std::string& subject, std::string& server) {
    SubjectFocused = false;
    SendFieldTexts texts{fromName, fromAddress, toName, toAddress, subject, server};
    const bool groupExists = IsGroupAddressPath(toAddress) && FileExists(toAddress);
    const SendFieldVerdict verdict = CheckSendFieldTexts(texts, AccountTitles(), groupExists);
    server = texts.server;
    if (verdict.ok) return 1;
    ShowMessage(verdict.message, 32, ProgramTitle, ComposeWindow);
    if (verdict.focusSubject) {
        if (HWND field = Field(ComposeId::Subject)) {
            SetFocus(field);
            // The caret at the end, as an End key stroke leaves it.
            const int length = GetWindowTextLengthA(field);
            SendMessageA(field, EM_SETSEL, length, length);
            SubjectFocused = true;
        }
    }
    return 0;
}

int CheckHtmlStructure() {
    const HtmlStructureVerdict verdict = CheckHtmlStructureText(M.Body);
    if (!verdict.message.empty()) {
        ShowMessage(verdict.message, 48, "ERROR", ComposeWindow);
        FocusEditor();
    }
    return verdict.result;
}

int CleanComposeSubject() {
    const std::string group = ComposeFieldText(ComposeId::Group);
    const CleanSubject clean = CleanSubjectText(ComposeFieldText(ComposeId::Subject), group);
    if (clean.group != group) SetComposeFieldText(ComposeId::Group, clean.group);
    SetComposeFieldText(ComposeId::Subject, clean.subject);
    return 1;
}

void OfferMhtRenameForEmlForward() {
    if (!ComposeIsForward || ansi::Lower(M.ToAddress).find(ZadAddressMark) == std::string::npos ||
        !ansi::EndsWithNoCase(ForwardAttachmentPath, ".eml"))
        return;
    if (ShowMessage("You are forwarding an .EML message to an ZAD user.\r\nDo you want to change the extension to .MHT?",
                    36, ProgramTitle, ComposeWindow) != IDYES)
        return;
    const std::string oldPath = ForwardAttachmentPath;
    const std::string newPath = oldPath.substr(0, oldPath.size() - 4) + ".mht";
    if (!MoveFileExA(oldPath.c_str(), newPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        ShowMessage("The file " + oldPath + " cannot be renamed.", 48, ProgramTitle, ComposeWindow);
        return;
    }
    ForwardAttachmentPath = newPath;
    // Other attachments stay in the list.
    const std::string replaced = ansi::ReplaceAll(M.Attachments, oldPath, newPath);
    M.Attachments = replaced != M.Attachments ? replaced : newPath;
    SetComposeFieldText(ComposeId::Attachments, M.Attachments);
}

void BuildAndSendMessage() {
    LastSendEnd = SendEnd::ChecksFailed;
    CollectComposeFields();
    if (!ChecksPass()) {
        NormalEditorSize();
        return;
    }
    LastSendEnd = SendEnd::NotSent;
    Settings.Abook.SMTPServer = M.YourSMTPServer;
    OfferMhtRenameForEmlForward();
    // The sender's summary and question always come up for a message from the compose window.
    const int dontAsk = Settings.Font.SendDontAsk;
    Settings.Font.SendDontAsk = 0;
    const std::string text = M.Body;
    if (BuildIntoBody(BuildSendNow)) {
        Sleep(200);
        if (SmtpSendMessage(BuildSendNow, "", ComposeWindow) == 1) LastSendEnd = SendEnd::Sent;
    }
    M.Body = text;
    Settings.Font.SendDontAsk = dontAsk;
    FocusEditor();
}

void ComposeSendNow() {
    if (SendNowBusy) {
        FocusEditor();
        return;
    }
    SendNowBusy = 1;
    if (EditorEnlarged) {
        RestoreEditorSize();
        Sleep(100);
    }
    M.Body = ComposeFieldText(ComposeId::Editor);
    const std::string savedText = M.Body;
    if (!CheckHtmlStructure()) {
        SetComposeFieldText(ComposeId::Editor, savedText);
        SendNowBusy = 0;
        return;
    }
    const std::string savedSubject = ComposeFieldText(ComposeId::Subject);
    SaveWorkingTheme();
    FillSubjectField();
    CleanComposeSubject();
    FillBody();
    SubjectFocused = false;
    BuildAndSendMessage();

    if (LastSendEnd == SendEnd::Sent) {
        AnsweredFlag = 1;
        NoteComposeTextSent();
    }
    PutBack(savedSubject, savedText);
    SendNowBusy = 0;
    // A failed subject check leaves the caret where the user has to type.
    if (LastSendEnd == SendEnd::ChecksFailed && SubjectFocused) {
        if (HWND field = Field(ComposeId::Subject)) {
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, savedSubject.size(), savedSubject.size());
        }
    } else {
        FocusEditor();
    }
}

void ComposeSendLater() {
    const std::string savedSubject = ComposeFieldText(ComposeId::Subject);
    const std::string savedText = ComposeFieldText(ComposeId::Editor);
    M.Body = savedText;
    if (!CheckHtmlStructure()) {
        PutBack(savedSubject, savedText);
        return;
    }
    SaveWorkingTheme();
    FillSubjectField();
    SendLaterUsed = 1;
    CollectComposeFields();
    FillBody();
    if (!ChecksPass()) {
        PutBack(savedSubject, savedText);
        return;
    }
    OfferMhtRenameForEmlForward();

    bool stored = false;
    if (BuildIntoBody(BuildOutboxFile) && SmtpSendMessage(BuildOutboxFile, "", ComposeWindow)) {
        stored = StoreInOutbox();
        PutBack(savedSubject, savedText);
        if (stored)
            ShowMessage("Done..!\r\n\r\nMessage is stored in the OUTBOX folder.", 64, ProgramTitle, ComposeWindow);
        else
            ShowMessage("The message could not be stored in the OUTBOX folder.", 48, ProgramTitle, ComposeWindow);
    }
    PutBack(savedSubject, savedText);
    FocusEditor();
    if (stored) {
        AnsweredFlag = 1;
        NoteComposeTextSent();
    }
}

void ViewInDefaultMailer() {
    const std::string folder = ProgramFolder + "om_data\\om_system\\om_temp\\";
    const std::string exportPath = folder + "omtemp~~.eml";
    DeleteFileA(exportPath.c_str());
    MakeFolder(folder);
    CollectComposeFields();
    const int dontAsk = Settings.Font.SendDontAsk;
    Settings.Font.SendDontAsk = 0;
    const std::string text = M.Body;
    if (BuildIntoBody(BuildDefaultMailer)) {
        const int written =
            SmtpSendMessage(BuildDefaultMailer, exportPath, ComposeWindow, {.MailerExportActive = true});
        // The sender has told the user when it could not write the file.
        if (written) {
            const HINSTANCE opened = ShellExecuteA(ComposeWindow, "open", exportPath.c_str(), "", folder.c_str(),
                                                   SW_SHOWMAXIMIZED);
            Sleep(100);
            if (reinterpret_cast<INT_PTR>(opened) <= 32)
                ShowMessage("Can't run Mailer with .EML file", 48, ProgramTitle, MainWindow);
        }
    }
    M.Body = text;
    Settings.Font.SendDontAsk = dontAsk;
    if (ComposeWindow) RedrawWindow(ComposeWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (HWND button = Field(ComposeId::ViewInBrowser)) SetFocus(button);
    FocusEditor();
}

void ShowComposeHelp() {
    FocusEditor();
    HWND senderName = Field(ComposeId::FromName);
    if (senderName) EnableWindow(senderName, FALSE);
    ShellExecuteA(ComposeWindow, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, SW_SHOW);
    Sleep(1000);
    if (senderName) EnableWindow(senderName, TRUE);
}
