/*
 * Sends messages stored as outbox files through SMTP and deletes each file after it went.
 * SendOutboxMessages asks for the mode with a modal chooser, then sends either the highlighted row
 * or a batch that walks the list from its first row. Data passes through globals: CurrentFilePath
 * selects the file, ReadOutboxHeader and SendOne fill OutgoingMessage from it, and SmtpSendMessage
 * runs after that. The list has to be refilled after deletions, since its rows hold the paths of
 * the files.
 */
#include "viewing/outbox_sending.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "accessories/notepad.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "mailbox/current_message.h"
#include "mailbox/mailbox_folders.h"
#include "mailbox/outbox_header.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"

namespace {

// The list column that holds the full path of a row's file.
constexpr int PathColumn = 13;

struct SendModeChooser {
    OutboxSendMode OutboxSendChoice = OutboxSendMode::Cancelled;
};

// Runs for all four buttons, Cancel included, and stores the limit and the check box before
// looking at the mode. A limit below 1 is stored as 0, and in Number mode it also keeps the
// chooser open with a message. Otherwise the answer is written to the caller's SendModeChooser and
// the window closes.
void Choose(HWND dlg, OutboxSendMode mode) {
    const int number = LeadingRoundedNumber(ControlText(dlg, IdOutboxLimit));
    Settings.Options.OutBoxNumber = number > 0 ? number : 0;
    Settings.Font.SaveToSentFolder2 = IsDlgButtonChecked(dlg, IdOutboxKeepCopy) == BST_CHECKED ? 1 : 0;
    if (mode == OutboxSendMode::Number && number < 1) {
        ShowMessage("Enter number of message to send, please.", 64, ProgramTitle, dlg);
        return;
    }
    WindowState<SendModeChooser>(dlg)->OutboxSendChoice = mode;
    CloseWindowFromTable(dlg, 1);
}

constexpr CommandRow kSendModeCommands[] = {
    {.id = IdOutboxSendHighlighted, .run = [](HWND dlg) { Choose(dlg, OutboxSendMode::Highlighted); }},
    {.id = IdOutboxSendAll, .run = [](HWND dlg) { Choose(dlg, OutboxSendMode::All); }},
    {.id = IdOutboxSendNumber, .run = [](HWND dlg) { Choose(dlg, OutboxSendMode::Number); }},
    {.id = IdOutboxCancel, .run = [](HWND dlg) { Choose(dlg, OutboxSendMode::Cancelled); }},
};

void BuildSendModeChooser(HWND dlg) {
    // A stored 0 means no limit was given and shows as an empty field. The string `limit` must
    // live until AddControls has run, because the table only points into it.
    const int n = Settings.Options.OutBoxNumber;
    const std::string limit = n > 0 ? std::to_string(n) : "";
    const ControlRow controls[] = {
        {IdOutboxSendHighlighted, ControlKind::Button, "Send High-lighted Message Only", 10, 8, 160, 14},
        {IdOutboxSendAll, ControlKind::DefaultButton, "Send All Message", 10, 26, 160, 14},
        {IdOutboxLimitLabel, ControlKind::Label, "Limit:", 10, 47, 22, 10},
        {IdOutboxLimit, ControlKind::Edit, limit.c_str(), 34, 45, 26, 12, ES_AUTOHSCROLL | WS_TABSTOP},
        {IdOutboxSendNumber, ControlKind::Button, "Send A Number Of Messages", 64, 44, 106, 14},
        {IdOutboxKeepCopy, ControlKind::CheckBox, "Store a copy of each message in the SENT box", 10, 65, 160, 10},
        {IdOutboxCancel, ControlKind::Button, "Cancel", 10, 86, 160, 14},
    };
    AddControls(dlg, controls);
    CheckDlgButton(dlg, IdOutboxKeepCopy, Settings.Font.SaveToSentFolder2 != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The check box's text is longer than its place in some fonts: it gets the room it needs.
    WidenControl(dlg, IdOutboxKeepCopy, CheckBoxWidthForText(GetDlgItem(dlg, IdOutboxKeepCopy)));
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 78, 40, 1);
    SetFocus(GetDlgItem(dlg, IdOutboxSendAll));
}

INT_PTR CALLBACK SendModeProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, 0, {{IdOutboxLimit, IdOutboxLimit, FieldText, FieldBack},
                                                   {IdOutboxLimitLabel, IdOutboxLimitLabel, LabelText, LabelBack},
                                                   {IdOutboxKeepCopy, IdOutboxKeepCopy, LabelText, LabelBack}});
    // FALSE as the answer to WM_INITDIALOG keeps the focus that BuildSendModeChooser set; TRUE
    // would let the system choose the control.
    if (msg == WM_INITDIALOG) BuildSendModeChooser(dlg);
    return FALSE;
}

enum class Outcome { Sent, Stop };

// Sends the outbox file CurrentFilePath names; `row` is its row in the list, for the user.
Outcome SendOne(HWND owner, int row) {
    std::string text;
    const bool readable = ReadWholeFile(CurrentFilePath, text);
    // An unreadable file or an incomplete envelope opens in the notepad, so the user can look at
    // it, and the batch stops.
    if (!readable || !ReadOutboxHeader()) {
        ShowMessage("Missing data in OutBox File nr." + ansi::NumberText(row), 48, ProgramTitle, owner);
        OpenInNotePad(owner, CurrentFilePath, "", 0);
        return Outcome::Stop;
    }
    // ReadOutboxHeader has filled the envelope fields; the body is the rest of the same file, from
    // where the document starts.
    OutgoingMessage.Body = text.substr(OutboxDocumentStart(text));
    // A copy, so the deletion below hits the file that was read even if CurrentFilePath changes
    // while the message goes out.
    const std::string path = CurrentFilePath;
    const int savedCopyChoice = Settings.Font.SaveToSentFolder;
    // The outbox has its own choice about keeping a copy. It replaces the general setting for this
    // one send, and the old value is put back whether the send worked or not.
    SetSaveToSentFolder(Settings.Font.SaveToSentFolder2);
    const int sent = SmtpSendMessage(4, "", owner, {.OutboxBatchSending = true});
    SetSaveToSentFolder(savedCopyChoice);
    if (!sent) return Outcome::Stop;
    // DeleteFileA refuses a read-only file, so the attributes are cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(path.c_str())) {
        // Left in place it would be sent again by the next round of the batch.
        ShowMessage("The message was sent but could not be removed from the outbox:\r\n" + path +
                        "\r\n\r\nSending stops here.",
                    48, ProgramTitle, owner);
        return Outcome::Stop;
    }
    return Outcome::Sent;
}

// Every fill within a batch goes through here, so that its time and number are counted in the
// result.
void RefillList(MailboxList& list, OutboxBatch& batch) {
    const auto start = std::chrono::steady_clock::now();
    FillMailboxGrid(list);
    batch.OutboxRefillMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++batch.OutboxRefills;
}

// Sends from the top of the list, the oldest stored message first. The list is filled once and
// its rows walked in order; it is filled again when they are used up (a message stored meanwhile
// is then sent too) and when the batch stops, so it never shows a file that went.
OutboxBatch SendBatch(HWND owner, MailboxList& list, int limit) {
    // A limit of -1 sends everything, as it is never counted down and so never reaches 0. With a
    // limit of 3 and two rows, both go and 1 remains; after the refill a message stored meanwhile
    // is sent too, otherwise the empty list ends the batch.
    Settings.Font.SendDontAsk = 1;
    OutboxBatch batch;
    RefillList(list, batch);
    for (;;) {
        const int rows = static_cast<int>(MailboxIndexTable.Count);
        // An empty list still gets one pass: row 1 then has no path, and the batch returns without
        // the done box.
        for (int row = 1; row <= std::max(rows, 1); ++row) {
            CurrentFilePath = GridGetText(list.MailboxGrid, PathColumn, row);
            if (CurrentFilePath.empty() || SendOne(owner, 1) != Outcome::Sent) {
                // At row 1 no file has been deleted since the last fill, so the list is still
                // right. A stop at row 3 means that rows 1 and 2 are gone and must disappear from
                // it.
                if (row > 1) RefillList(list, batch);
                return batch;
            }
            if (limit > 0) --limit;
            if (limit == 0) break;
        }
        RefillList(list, batch);
        if (limit == 0 || MailboxIndexTable.Count == 0) {
            ShowDoneBox(owner);
            return batch;
        }
    }
}

}  // namespace

// An unreadable file returns false and leaves OutgoingMessage alone. An incomplete envelope also
// returns false, but its fields have been copied by then.
bool ReadOutboxHeader() {
    std::string text;
    if (!ReadWholeFile(CurrentFilePath, text)) return false;
    const OutboxHeader h = ParseOutboxHeader(text);
    OutgoingMessage.ToName = h.toName;
    OutgoingMessage.ToAddress = h.toAddress;
    OutgoingMessage.YourName = h.fromName;
    OutgoingMessage.YourAddress = h.fromAddress;
    OutgoingMessage.Subject = h.subject;
    OutgoingMessage.YourSMTPServer = h.smtp;
    OutgoingMessage.Attachments = h.attachments;
    // Never answer another message's id.
    OutgoingMessage.InReplyTo = h.inReplyTo;
    return h.complete;
}

OutboxSendMode ChooseOutboxSendMode(HWND owner) {
    const WindowShape shape{
        {"", 0, 0, 180, 110, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
        SendModeProc, kSendModeCommands};
    // Starts as Cancelled, so closing the window without a button gives that answer. It may live
    // on the stack because the window using it is modal.
    SendModeChooser chooser;
    RunModalWindow(owner, shape, chooser);
    return chooser.OutboxSendChoice;
}

namespace {

OutboxBatch SendChosenMessages(HWND owner, MailboxList& list) {
    switch (ChooseOutboxSendMode(owner)) {
    case OutboxSendMode::Cancelled: return {};
    case OutboxSendMode::All: return SendBatch(owner, list, -1);
    // Choose has just stored this number and lets Number mode through only from 1 up, so the batch
    // never starts with 0.
    case OutboxSendMode::Number: return SendBatch(owner, list, Settings.Options.OutBoxNumber);
    case OutboxSendMode::Highlighted:
        if (list.MailboxGridRow < 1) {
            ShowMessage("Select a message, please.", 64, ProgramTitle, owner);
            return {};
        }
        CurrentFilePath = GridGetText(list.MailboxGrid, PathColumn, list.MailboxGridRow);
        if (CurrentFilePath.empty()) return {};
        // The refill here bypasses RefillList, so a single send reports an empty OutboxBatch.
        if (SendOne(owner, list.MailboxGridRow) == Outcome::Sent) FillMailboxGrid(list);
        return {};
    }
    return {};
}

}  // namespace

OutboxBatch SendOutboxMessages(HWND owner, MailboxList& list) {
    // The windows answer while a message goes out: a second Send meanwhile does nothing.
    static bool sending = false;
    if (sending) return {};
    sending = true;
    const OutboxBatch batch = SendChosenMessages(owner, list);
    sending = false;
    return batch;
}
