#include "viewing/outbox_sending.h"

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
#include "viewing/mailbox_grid.h"

OutboxSendMode OutboxSendChoice = OutboxSendMode::Cancelled;
double OutboxRefillMs = 0;
int OutboxRefills = 0;

namespace {

constexpr int PathColumn = 13;

void Choose(HWND dlg, OutboxSendMode mode) {
    const int number = LeadingRoundedNumber(ControlText(dlg, IdOutboxLimit));
    Settings.Options.OutBoxNumber = number > 0 ? number : 0;
    Settings.Font.SaveToSentFolder2 = IsDlgButtonChecked(dlg, IdOutboxKeepCopy) == BST_CHECKED ? 1 : 0;
    if (mode == OutboxSendMode::Number && number < 1) {
        ShowMessage("Enter number of message to send, please.", 64, ProgramTitle, dlg);
        return;
    }
    OutboxSendChoice = mode;
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK SendModeProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (IsControlColorMessage(msg))
        return AnswerControlColor(msg, wParam, 0, {{IdOutboxLimit, IdOutboxLimit, FieldText, FieldBack},
                                                   {IdOutboxLimitLabel, IdOutboxLimitLabel, LabelText, LabelBack},
                                                   {IdOutboxKeepCopy, IdOutboxKeepCopy, LabelText, LabelBack}});
    switch (msg) {
    case WM_INITDIALOG: {
        const int n = Settings.Options.OutBoxNumber;
        AddButton(dlg, IdOutboxSendHighlighted, "Send High-lighted Message Only", 10, 8, 160, 14);
        AddButton(dlg, IdOutboxSendAll, "Send All Message", 10, 26, 160, 14, true);
        AddLabel(dlg, IdOutboxLimitLabel, "Limit:", 10, 47, 22, 10);
        AddEdit(dlg, IdOutboxLimit, n > 0 ? std::to_string(n) : "", ES_AUTOHSCROLL | WS_TABSTOP, 34, 45, 26, 12);
        AddButton(dlg, IdOutboxSendNumber, "Send A Number Of Messages", 64, 44, 106, 14);
        AddCheckBox(dlg, IdOutboxKeepCopy, "Store a copy of each message in the SENT box", 10, 65, 160, 10,
                    Settings.Font.SaveToSentFolder2 != 0);
        AddButton(dlg, IdOutboxCancel, "Cancel", 10, 86, 160, 14);
        SetDialogKeys(dlg, {{VK_ESCAPE, CmdClose}, {VK_F10, CmdScreenCapture}});
        CenterWindow(dlg, 1);
        MoveCursorToButton(dlg, 78, 40, 1);
        SetFocus(GetDlgItem(dlg, IdOutboxSendAll));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IdOutboxSendHighlighted:
        case IdOutboxSendAll:
        case IdOutboxSendNumber:
        case IdOutboxCancel: {
            if (HIWORD(wParam) != BN_CLICKED) return TRUE;
            const int id = LOWORD(wParam);
            Choose(dlg, id == IdOutboxSendHighlighted ? OutboxSendMode::Highlighted
                        : id == IdOutboxSendAll       ? OutboxSendMode::All
                        : id == IdOutboxSendNumber    ? OutboxSendMode::Number
                                                      : OutboxSendMode::Cancelled);
            return TRUE;
        }
        case CmdClose:
        case IDCANCEL:
            OutboxSendChoice = OutboxSendMode::Cancelled;
            EndDialog(dlg, 0);
            return TRUE;
        case CmdScreenCapture:
            CaptureDialog(dlg);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        OutboxSendChoice = OutboxSendMode::Cancelled;
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

enum class Outcome { Sent, Stop };

// Sends the outbox file CurrentFilePath names; `row` is its row in the list, for the user.
Outcome SendOne(HWND owner, int row) {
    std::string text;
    const bool readable = ReadWholeFile(CurrentFilePath, text);
    if (!readable || !ReadOutboxHeader()) {
        ShowMessage("Missing data in OutBox File nr." + ansi::NumberText(row), 48, ProgramTitle, owner);
        OpenInNotePad(owner, CurrentFilePath, "", 0);
        return Outcome::Stop;
    }
    OutgoingMessage.Body = text.substr(OutboxDocumentStart(text));
    const std::string path = CurrentFilePath;
    const int savedCopyChoice = Settings.Font.SaveToSentFolder;
    SetSaveToSentFolder(Settings.Font.SaveToSentFolder2);
    OutboxBatchSending = true;
    const int sent = SmtpSendMessage(4, "", owner);
    OutboxBatchSending = false;
    SetSaveToSentFolder(savedCopyChoice);
    if (!sent) return Outcome::Stop;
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

void RefillList() {
    const auto start = std::chrono::steady_clock::now();
    FillMailboxGrid();
    OutboxRefillMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++OutboxRefills;
}

void SendBatch(HWND owner, int limit) {
    Settings.Font.SendDontAsk = 1;
    OutboxRefillMs = 0;
    OutboxRefills = 0;
    for (;;) {
        RefillList();
        const size_t rows = MailboxIndexTable.Count;
        CurrentFilePath = GridGetText(MailboxGrid, PathColumn, 1);
        if (CurrentFilePath.empty()) return;
        if (SendOne(owner, 1) != Outcome::Sent) return;
        if (limit > 0) --limit;
        if (rows <= 1 || limit == 0) {
            RefillList();
            ShowDoneBox(owner);
            return;
        }
    }
}

}  // namespace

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
    OutboxSendChoice = OutboxSendMode::Cancelled;
    DialogFrame frame{"", 0, 0, 180, 110, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true};
    RunModalDialog(owner, frame, SendModeProc, 0);
    return OutboxSendChoice;
}

namespace {

void SendChosenMessages(HWND owner) {
    switch (ChooseOutboxSendMode(owner)) {
    case OutboxSendMode::Cancelled: return;
    case OutboxSendMode::All: SendBatch(owner, -1); return;
    case OutboxSendMode::Number: SendBatch(owner, Settings.Options.OutBoxNumber); return;
    case OutboxSendMode::Highlighted:
        if (MailboxGridRow < 1) {
            ShowMessage("Select a message, please.", 64, ProgramTitle, owner);
            return;
        }
        CurrentFilePath = GridGetText(MailboxGrid, PathColumn, MailboxGridRow);
        if (CurrentFilePath.empty()) return;
        if (SendOne(owner, MailboxGridRow) == Outcome::Sent) FillMailboxGrid();
        return;
    }
}

}  // namespace

void SendOutboxMessages(HWND owner) {
    // The windows answer while a message goes out: a second Send meanwhile does nothing.
    static bool sending = false;
    if (sending) return;
    sending = true;
    SendChosenMessages(owner);
    sending = false;
}
