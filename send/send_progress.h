#pragma once
// What the user sees of a send: the summary with its send options and question, the sending
// progress window (lines 4001-4003, bar picture 4006) and the question after the session.
#include <windows.h>
#include <cstdint>
#include <string>

// The progress of one send: its figures and its window.
struct SendProgressFigures {
    int64_t estimatedSize = 3072;
    int64_t percentStep = 30;  // estimatedSize / 100, never 0
    int64_t sentCounter = 0;
    int shownPercent = 0;
    int picturePercent = 0;
    // The open sending progress window, else 0.
    HWND SendingProgressWindow = nullptr;
    // The window a send of a batch left open for the next send (CloseSendProgress), else 0; it
    // outlives the figures of one send.
    HWND ParkedSendingProgressWindow = nullptr;
};
extern SendProgressFigures SendProgress;

// Attachments + embedded files + 3072.
int64_t EstimatedMessageSize(int64_t attachmentsSize, int64_t embeddedSize);

// "###,###" of a whole number: groups of three digits joined by ","; 0 gives "".
std::string FormatThousands(int64_t value);

// The summary lines joined by CR LF, ending in " KB~" (the send-options box drops the "~").
// The "To :" line only for a non-blank addressee name.
std::string SendSummaryText(const std::string& yourName, const std::string& yourAddress, const std::string& toName,
                            const std::string& toAddress, const std::string& subject, const std::string& server,
                            int64_t estimatedSize);

// Shows the summary for SendMode 3 ("Message to OUT Box") or 4 ("Send Message Now") over the
// owner and takes the send options over into OutgoingMessage (ReplyTo, Priority) and the
// SaveToSentFolder setting. True unless the user cancelled. SendMode 4 with SendDontAsk set
// asks nothing and returns true.
bool ConfirmSend(int sendMode, HWND owner, int64_t estimatedSize);

// Opens the sending progress window over `parent` (the mailbox window for the outbox, else the
// compose window): counter 3072, line 4001 "Opening SMTP connection" (SendMode 4) or "Creating
// file..." (6), bar picture 0, "0 %".
void OpenSendProgress(HWND parent, int sendMode, int64_t estimatedSize);
// Puts a text into line 4001, 4002 or 4003 and lets the window repaint.
void SetSendProgressLine(int control, const std::string& text);
// Adds to the sent counter.
void AddSendProgress(int64_t bytes);
// Percentage into line 4003 (never backwards, at most 100) and the bar picture every 10 points.
void ShowSendProgressBar();
// The end of the message: counter 1000 + 100 x step, then ShowSendProgressBar.
void CompleteSendProgress();
// Deletes the bar picture and destroys the window. In a batch whose next send follows at once,
// the window stays for that send and closes only when none took it (ParkSendingProgress).
void CloseSendProgress(bool nextSendFollows = false);

// The percentage ShowSendProgressBar would show for the figures, and the bar picture for a
// percentage ("BAR010_BMP" above 0 ... "BAR100_BMP" above 90; "" for 0).
int SendProgressPercent(const SendProgressFigures& figures);
std::string SendBarPictureName(int percent);

// The question after a session (SendMode 4). replyCode is the code of the server's reply to the
// end of the data, 0 when there was none: anything but 2xx gives the problem question (the
// message was not accepted); a 2xx gives, unless outboxBatch, the "sent" box (with the log
// offer when logging is on). Yes opens the log in the note pad over noteOwner.
void ShowSendOutcome(int replyCode, const std::string& finalReply, int64_t logSize, bool logging, bool outboxBatch,
                     HWND owner, HWND noteOwner);
// The text that box shows, and its style; false when no box is shown.
bool SendOutcomeMessage(int replyCode, const std::string& finalReply, int64_t logSize, bool logging, bool outboxBatch,
                        std::string& text, UINT& style);
