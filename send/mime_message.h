#pragma once
// The MIME form of every outgoing message: header lines, the plain-text and HTML alternatives,
// the local files the HTML shows or plays embedded by Content-ID, the attachments and the
// business card. Pure text work: the lines go to a sink, the files come through a reader, and
// the send session hears about progress and log lines through events. No window code.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where message lines go: the SMTP connection, the sent copy, the file for another mail program.
struct SmtpLineSink {
    virtual ~SmtpLineSink() = default;
    // One line without its CR LF, already dot-stuffed. False stops the message (broken
    // connection, full disk).
    virtual bool Line(const std::string& line) = 0;
};

// Sends one message line: a line starting with "." gets one more "." in front, then the sink.
bool SmtpSendLine(SmtpLineSink& sink, const std::string& line);

// A sink that hands every line to two others (the connection and the sent copy); it fails as
// soon as either fails. `second` may be null.
struct TeeLineSink : SmtpLineSink {
    SmtpLineSink* first = nullptr;
    SmtpLineSink* second = nullptr;
    bool Line(const std::string& line) override;
};

// What the writer tells the send session while it writes. All optional.
struct MimeWriteEvents {
    virtual ~MimeWriteEvents() = default;
    // An HTML line or a base64 line was sent: its length + 2 for the sent counter.
    virtual void Count(size_t bytes) {}
    // After every base64 line of an embedded file or attachment (ShowSendProgressBar).
    virtual void ProgressStep() {}
    // The name of each embedded file as it starts (progress line 4002).
    virtual void ShowFileName(const std::string& name) {}
    // One line for the send log (labels and values, the wrapped plain text, the files).
    virtual void Log(const std::string& line) {}
};

// The fixed texts of the message.
extern const char* const TextBoundary;      // "----0001_TEXT"
extern const char* const EmbeddedBoundary;  // "----0002_EMBEDDED_FILE"
extern const char* const AttachedBoundary;  // "----0003_ATTACHED_FILE"
extern const char* const MailerVersion;     // "9.03"
// Content types of embedded files: MediaContentType (decode/local_files.h).
// Addresses at this mailing-list domain always get the business card.
extern const char* const BusinessCardListDomain;
extern const char* const BusinessCardAddress;  // the card's EMAIL line

struct MimeMessageInput {
    std::string inReplyTo;      // without angle brackets; empty: no In-Reply-To line
    std::string messageIdLine;  // the whole "Message-Id: <...>" line
    std::string dateLine;       // the whole "Date: ..." line
    std::string replyTo;
    std::string fromLine;  // "\"name\" <address>" (MakeAddressLine)
    std::string toLine;    // the same for the addressee; empty: no To line (file for another mailer)
    bool groupRecipients = false;  // the To line shows the addressee's name with the sender's address
    std::string subject;
    int priority = 3;
    std::string body;         // the HTML document
    std::string attachments;  // ";"-separated paths
    // The local files the document references, in CollectLocalImages order; file n (from 1) gets
    // the id "OM_n_@OM". An empty entry keeps its number and gives no part.
    std::vector<std::string> localFiles;
    bool businessCard = false;
    std::string themeName;  // for the log
    std::string programTitle = "Ostra Mail VOVU";
    // Reads a file in blocks, handing each to `block` in file order; false when the file cannot
    // be opened or read to its end, or when `block` returns false (which stops the read).
    // Empty: a plain binary read in blocks of MimeFileBlockSize.
    std::function<bool(const std::string& path, const std::function<bool(std::string_view block)>& block)> readFile;
};

// The block in which files are read and base64-encoded: whole 76-character lines (57 bytes each).
constexpr size_t MimeFileBlockSize = 57 * 1024;

enum class MimeWriteResult { Written, SinkFailed, FileUnreadable };

// Writes the whole message through SmtpSendLine into `sink`. Header texts and file names outside
// ASCII go out as encoded words (send/header_words.h); the log keeps them as typed. Stops at the
// first line the sink refuses, or at a file that cannot be read, from its start or midway
// (`failedFile` names it). Files go through the base64 encoder block by block, so memory does not
// grow with their size.
MimeWriteResult WriteMimeMessage(const MimeMessageInput& input, SmtpLineSink& sink, MimeWriteEvents& events,
                                 std::string* failedFile = nullptr);

// A double quote, the trimmed name, a double quote, a blank, "<", the trimmed address, ">";
// control characters in either become blanks, so a header value never breaks a line.
std::string MakeAddressLine(std::string_view name, std::string_view address);

// Whether the business card goes with this message: the theme's choice, off for a file for
// another mailer (sendMode 6), always on for an address at BusinessCardListDomain.
bool BusinessCardChosen(int themeChoice, int sendMode, std::string_view toAddress);

// Pieces of the writer, open for tests and the send log.
// Quoted-printable lines of a text part: "=" and bytes outside 32..126 (tab kept inside a line)
// as "=XX", blanks and tabs at a line end encoded, a "." that would start a line as "=2E" (so no
// line can end the data or need dot-stuffing), long lines cut with soft breaks that never split
// an "=XX" (maxLength 70 for the plain text). The HTML part (maxLength 900) breaks after the last
// ">" within the limit where there is one; every break is soft, so the HTML comes back unchanged.
std::vector<std::string> QuotedPrintableLines(std::string_view text, size_t maxLength, bool html);
// The plain-text alternative of an HTML document, before quoted-printable encoding.
std::string PlainTextOfBody(const std::string& body);
// The plain text as the send log shows it: lines over 70 characters wrapped at the last blank
// within the first 70, else at the first blank after them (the blank dropped); no blank: whole.
std::vector<std::string> WrapLogText(std::string_view text);
// The HTML document with each local file's path replaced by "cid:" and its id.
std::string HtmlWithContentIds(const std::string& body, const std::vector<std::string>& localFiles);
