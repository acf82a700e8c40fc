/*
 * Leads the user through one send: the question beforehand, the progress window during it and the
 * message about its outcome. SendProgress is the shared state. OpenSendProgress resets it and sets
 * the scale, AddSendProgress only counts bytes, and ShowSendProgressBar turns the count into text
 * and picture. CompleteSendProgress fills the bar, and CloseSendProgress destroys the window or
 * parks it for the next send.
 */
#include "send/send_progress.h"
#include "accessories/notepad.h"
#include "contacts/address_book.h"

#include <algorithm>

#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "send/outgoing_message.h"
#include "send/send_log.h"
#include "send/sending_progress_window.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

SendProgressFigures SendProgress;

namespace {

constexpr int LineStatus = 4001;
constexpr int LineDetail = 4002;
constexpr int LinePercent = 4003;
constexpr int BarPicture = 4006;

// Puts a bar bitmap of the program's resources into the picture and deletes the one it held
// (the empty bar, which the shared bar setter does not show).
void PutBarPicture(const std::string& name) {
    HWND window = SendProgress.SendingProgressWindow;
    if (!window || name.empty()) return;
    HANDLE bitmap = LoadImageA(AppInstance ? AppInstance : GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0);
    // STM_SETIMAGE hands back the bitmap the control held, which is then ours to delete. If the
    // load failed, the null handle just empties the picture.
    HANDLE old = reinterpret_cast<HANDLE>(
        SendDlgItemMessageA(window, BarPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (old && old != bitmap) DeleteObject(old);
}

}  // namespace

int64_t EstimatedMessageSize(int64_t attachmentsSize, int64_t embeddedSize) {
    // OpenSendProgress starts its counter at the same 3072, so this fixed part counts as sent from
    // the beginning.
    return attachmentsSize + embeddedSize + 3072;
}

// Zero gives an empty text; a caller that wants to show "0" must write it itself, as
// SendOutcomeMessage does.
std::string FormatThousands(int64_t value) { return value == 0 ? "" : ansi::GroupThousands(value); }

std::string SendSummaryText(const std::string& yourName, const std::string& yourAddress, const std::string& toName,
                            const std::string& toAddress, const std::string& subject, const std::string& server,
                            int64_t estimatedSize) {
    std::string text = "From :     " + yourName + " <" + yourAddress + ">\r\n";
    if (!ansi::Trim(toName).empty()) text += "To :          " + toName + " <" + toAddress + ">\r\n";
    text += "Subject : " + subject + "\r\n";
    text += "Via :         " + server + "\r\n";
    text += "Size of Message is about " + FormatThousands(estimatedSize / 1024) + " KB~";
    return text;
}

bool ConfirmSend(int sendMode, HWND owner, int64_t estimatedSize) {
    // On this path the reply address, the priority and the sent-folder setting stay as they are.
    if (sendMode == 4 && Settings.Font.SendDontAsk) return true;
    SendOptions options;
    options.replyToHistory = ReplyToHistory(AppPaths.AddressBookPath, OutgoingMessage.YourName);
    options.saveToSentFolder = Settings.Font.SaveToSentFolder;
    options.priority = OutgoingMessage.Priority;
    std::string text = SendSummaryText(OutgoingMessage.YourName, OutgoingMessage.YourAddress, OutgoingMessage.ToName,
                                       OutgoingMessage.ToAddress, OutgoingMessage.Subject, OutgoingMessage.YourSMTPServer,
                                       estimatedSize);
    int pressed = ShowSendOptions(owner, text, 97, options);
    // The choices are stored before the button is looked at, so they are kept after a cancel too.
    // Blanking the control characters keeps the reply address on one line.
    OutgoingMessage.ReplyTo = ansi::Trim(ansi::ControlsToBlanks(options.replyTo));
    SetSaveToSentFolder(options.saveToSentFolder);
    OutgoingMessage.Priority = options.priority;
    return pressed != IDCANCEL;
}

void OpenSendProgress(HWND parent, int sendMode, int64_t estimatedSize) {
    // The reset below would lose the window that CloseSendProgress parked, so its handle is
    // carried over.
    const HWND parked = SendProgress.ParkedSendingProgressWindow;
    SendProgress = {};
    SendProgress.ParkedSendingProgressWindow = parked;
    SendProgress.estimatedSize = estimatedSize;
    // At least 1, as the percentage is divided by it. An estimate of 1,003,072 bytes gives a step
    // of 10,030.
    SendProgress.percentStep = std::max<int64_t>(1, estimatedSize / 100);
    SendProgress.sentCounter = 3072;
    // A parked window is used again when there is one; otherwise a new one is shown.
    if (!TakeParkedSendingProgress(parent, SendProgress.SendingProgressWindow,
                                   SendProgress.ParkedSendingProgressWindow))
        ShowSendingProgress(parent, SendProgress.SendingProgressWindow);
    SetSendProgressLine(LineStatus, sendMode == 6 ? "Creating file..." : "Opening SMTP connection");
    PutBarPicture("BAR000_BMP");
    SetSendProgressLine(LinePercent, "0 %");
}

void SetSendProgressLine(int control, const std::string& text) {
    if (!SendProgress.SendingProgressWindow) return;
    SetDlgItemTextA(SendProgress.SendingProgressWindow, control, text.c_str());
    // Messages are pumped so that the new text gets painted while the send goes on.
    PumpMessages();
}

void AddSendProgress(int64_t bytes) { SendProgress.sentCounter += bytes; }

// The size is only an estimate, so the count can pass it; the result is held to 0 to 100. With a
// step of 10,030, 504,000 bytes give 50.
int SendProgressPercent(const SendProgressFigures& f) {
    int64_t percent = f.sentCounter / std::max<int64_t>(1, f.percentStep);
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

std::string SendBarPictureName(int percent) {
    if (percent <= 0) return "";
    // Rounds up to the next full ten: 1 gives 10, 41 gives 50 and 91 gives 100.
    int tens = std::min(100, (percent + 9) / 10 * 10);
    char name[16];
    wsprintfA(name, "BAR%03d_BMP", tens);
    return name;
}

void ShowSendProgressBar() {
    int percent = SendProgressPercent(SendProgress);
    // The number shown only rises, and the text is rewritten only when it changes.
    if (percent > SendProgress.shownPercent) {
        SendProgress.shownPercent = percent;
        SetSendProgressLine(LinePercent, " " + std::to_string(percent) + " %");
    }
    // The picture changes after a gain of at least ten: one set at 12 stays until 22. The bar
    // still ends full, because a picture set above 90 is already the full one and one set at 90 or
    // below is replaced at 100.
    if (percent - SendProgress.picturePercent > 9) {
        // The bar shows the next full ten: above 90 is the full bar.
        SetSendingProgressBar(SendProgress.SendingProgressWindow, std::min(100, (percent + 9) / 10 * 10));
        SendProgress.picturePercent = percent;
    }
}

void CompleteSendProgress() {
    // Divided by the step this gives at least 100 whatever the step is, so the bar fills even when
    // the estimate was too high.
    SendProgress.sentCounter = 1000 + 100 * SendProgress.percentStep;
    ShowSendProgressBar();
}

void CloseSendProgress(bool nextSendFollows) {
    HWND window = SendProgress.SendingProgressWindow;
    if (!window) return;
    if (nextSendFollows) {
        // Cleared before parking, so that progress calls between two sends do not write into the
        // parked window.
        SendProgress.SendingProgressWindow = nullptr;
        ParkSendingProgress(window, SendProgress.ParkedSendingProgressWindow);
        return;
    }
    // Taking the picture out returns the last bitmap, which is deleted here because the window
    // does not free it.
    HANDLE old = reinterpret_cast<HANDLE>(SendDlgItemMessageA(window, BarPicture, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (old) DeleteObject(old);
    SendProgress.SendingProgressWindow = nullptr;
    DestroyWindow(window);
}

bool SendOutcomeMessage(int replyCode, const std::string& finalReply, int64_t logSize, bool logging, bool outboxBatch,
                        std::string& text, UINT& style) {
    // Only replies from 200 to 299 count as sent. This test comes before the batch test, so a
    // failure is reported even during an outbox batch, while a success there passes without a
    // message.
    if (replyCode < 200 || replyCode > 299) {
        text = "There was a problem sending this message. View the log file, please.\r\n\r\n" + finalReply;
        style = 52;
        return true;
    }
    if (outboxBatch) return false;
    if (logging) {
        // A log below 1024 bytes divides to 0, which FormatThousands turns into an empty text;
        // hence the "0" put in below.
        std::string kb = FormatThousands(logSize / 1024);
        text = finalReply + "\r\n\r\nThe message is sent. View the log file?\r\n\r\n( Size of OM-LOG.TXT file is now " +
               (kb.empty() ? "0" : kb) + " KB )";
        style = 324;
    } else {
        text = finalReply + "\r\n\r\nThe message is sent...\r\n\r\nWrite to Log is disabled.";
        style = 64;
    }
    return true;
}

void ShowSendOutcome(int replyCode, const std::string& finalReply, int64_t logSize, bool logging, bool outboxBatch,
                     HWND owner, HWND noteOwner) {
    std::string text;
    UINT style = 0;
    if (!SendOutcomeMessage(replyCode, finalReply, logSize, logging, outboxBatch, text, style)) return;
    int pressed = ShowMessage(text, style, ProgramTitle, owner);
    if (pressed == IDYES) OpenInNotePad(noteOwner, SendLogPath(), "", 0);
}
