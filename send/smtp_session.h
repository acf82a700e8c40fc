#pragma once
// The SMTP sending session: SmtpSendMessage runs a whole send (summary, progress, account,
// tunnel, dialogue, MIME message, log, sent copy, final question). The dialogue itself is
// RunSmtpSession over a line channel, so that tests can play it against a scripted server as
// well as a real one.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

#include "base/line_channel.h"
#include "send/mime_message.h"

// What a caller asks of a send beside its mode: the default-mailer view sets MailerExportActive
// (no summary box), the mailbox window's outbox sending sets OutboxBatchSending (no closing box
// after a message that went out).
struct SmtpSendRequest {
    bool MailerExportActive = false;
    bool OutboxBatchSending = false;
};

// Where the sends of this run spent their time, in milliseconds, added up over every SendMode 4
// send; the benchmark prints it a message.
struct SmtpSendTimes {
    int sends = 0;
    double prepareMs = 0;   // from the call to the progress window: the message's fields and files
    double windowMs = 0;    // opening and closing the progress window
    double accountMs = 0;   // finding the account, the local host name, the password
    double dialogueMs = 0;  // connecting and the SMTP commands, without the message itself
    double messageMs = 0;   // building the MIME message into the connection
    double endMs = 0;       // the log, the tunnel and the closing question
};
extern SmtpSendTimes SmtpSendTimesTotal;

// SendMode 3 confirms a message for the outbox, 4 sends it now, 6 writes it as an .eml file to
// `outputPath`. Returns 1 when confirmed, sent (the server accepted the end of the data) or
// written; 0 when cancelled or failed. Reads and adjusts OutgoingMessage.
int SmtpSendMessage(int sendMode, const std::string& outputPath, HWND owner, const SmtpSendRequest& request = {});

// A connection that carries CR LF lines. Sent lines may be buffered; every read sends what is
// buffered first.
struct SmtpChannel : SmtpLineSink {
    virtual bool Open() = 0;  // closes an earlier connection first
    virtual bool Send(const std::string& line) = 0;  // CR LF appended
    // One line up to LF, CR dropped. False on a broken connection or a time-out.
    virtual bool ReadLine(std::string& line) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // What the last failed call ran into, for the user.
    virtual std::string FailureText() const = 0;
    bool Line(const std::string& line) override { return Send(line); }
};

// TCP through the shared line channel (base/line_channel.h). `timeoutMs` bounds the connect and
// every read and write.
class SmtpSocketChannel : public SmtpChannel {
public:
    SmtpSocketChannel(std::string host, int port, int timeoutMs = 60000);
    ~SmtpSocketChannel() override;
    SmtpSocketChannel(const SmtpSocketChannel&) = delete;
    SmtpSocketChannel& operator=(const SmtpSocketChannel&) = delete;
    bool Open() override;
    bool Send(const std::string& line) override;
    bool ReadLine(std::string& line) override;
    void Close() override;
    bool IsOpen() const override;
    std::string FailureText() const override { return failure_; }
    // Runs every 50 ms while the connection waits or carries bytes (see LineChannel).
    void SetWaitHook(std::function<bool(bool first)> hook) { line_.SetWaitHook(std::move(hook)); }

private:
    // Takes the channel's failure into the text for the user and closes.
    bool Failed(const char* timedOut, const char* broken);
    std::string host_;
    int port_;
    LineChannel line_;
    std::string failure_;
};

// The authentication methods as the log numbers them.
enum SmtpAuthMethod { SmtpAuthNone = 0, SmtpAuthLogin = 1, SmtpAuthPlain = 2, SmtpAuthCramMd5 = 3 };

struct SmtpSessionSettings {
    std::string localHost;      // the EHLO/HELO argument
    int port = 25;              // named in checkpoint "02B"
    bool authenticate = true;   // the account's flag; false greets with HELO (an SSL account still with EHLO)
    bool ssl = false;           // SSL accounts always start with EHLO
    std::string logInName;
    std::string password;
    std::string sender;         // MAIL FROM address
    std::string toAddress;      // one address, or the path of a group address file
};

// What the dialogue tells its caller. All optional.
struct SmtpSessionEvents {
    virtual ~SmtpSessionEvents() = default;
    virtual void Log(const std::string& line) {}
    // Progress lines 4001 and 4002.
    virtual void Status(int control, const std::string& text) {}
    // Before every connection (the tunnel of an SSL account); false ends the send quietly.
    virtual bool BeforeConnect(bool retry) { return true; }
    // Writes the message after DATA was accepted; false when a line could not be sent (the
    // channel's FailureText says why) or a file could not be read (failure set).
    virtual bool WriteMessage(SmtpLineSink& connection, bool groupRecipients, std::string& failure) { return true; }
};

enum class SmtpOutcome {
    Sent,     // the end of the data was answered 2xx
    Refused,  // the message went out but the end of the data was refused or not answered
    Failed,   // a checkpoint failed before the message went out (the error block)
    Aborted,  // BeforeConnect said no (the tunnel program is missing)
};

struct SmtpSessionResult {
    SmtpOutcome outcome = SmtpOutcome::Failed;
    std::string checkpoint;  // mark of the failing step
    std::string errorText;   // the server's words with the step's prefix; empty for a broken line
    std::string failure;     // a broken connection, a time-out or an unreadable file
    std::string finalReply;  // the reply to the end of the data
    int replyCode = 0;       // its code; 0 when there was none
    int method = SmtpAuthNone;
    bool groupRecipients = false;
    int transactions = 1;  // more than one when the server limited the recipients of one
};

// The whole dialogue from connecting to QUIT. The password and every text derived from it are
// replaced by asterisks in everything this passes on (log lines, error texts).
SmtpSessionResult RunSmtpSession(SmtpChannel& channel, const SmtpSessionSettings& settings, SmtpSessionEvents& events);

// The text of the "SMTP Error" box.
std::string SmtpErrorBoxText(const std::string& checkpoint, const std::string& errorText);

// The method an EHLO reply offers, read only from its AUTH lines ("250-AUTH ..." or
// "250 AUTH=..."): CRAM-MD5 before LOGIN before PLAIN; 0 when none is offered.
int ChooseAuthMethod(const std::vector<std::string>& ehloLines);

// True when an EHLO reply offers PIPELINING (RFC 2920): RCPT TO then goes out in batches.
bool OffersPipelining(const std::vector<std::string>& ehloLines);

// The local machine's name for EHLO/HELO, or an address literal when it is not a plain host name.
std::string LocalHostName();
