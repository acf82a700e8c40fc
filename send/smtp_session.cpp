/*
 * Sends or exports the composed message. SmtpSendMessage cleans up the shared OutgoingMessage
 * record, asks the user, and then writes a file (mode 6) or runs an SMTP session (mode 4). The
 * session is a Dialogue that talks through an SmtpChannel and reports through SmtpSessionEvents;
 * here these are the socket channel and SendEvents, which feeds the log, the progress window, the
 * tunnel and the sent copy. The SmtpSessionResult goes back to SmtpSendMessage, which shows the
 * outcome and takes down log, window and tunnel.
 */
#include "send/smtp_session.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/paths.h"
#include "base/settings.h"
#include "base/time_spent.h"
#include "text/text_util.h"
#include "decode/codecs.h"
#include "decode/local_files.h"
#include "receive/accounts.h"
#include "send/mail_date.h"
#include "send/md5.h"
#include "send/outgoing_message.h"
#include "send/send_log.h"
#include "send/send_progress.h"
#include "send/smtp_replies.h"
#include "send/smtp_tunnel.h"
#include "themes/theme_state.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"


// ---- Socket channel --------------------------------------------------------------------------

namespace {

// The static initializer runs once: Winsock starts at the first call, and later calls get the same
// answer, also when it was a failure.
bool StartWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// FormatMessage allocates the buffer, so it must go back through LocalFree once copied. The line
// end is cut because the text is put inside other messages, and a code Windows has no text for
// still gives something like "network error 12345".
std::string SocketErrorText(int error) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = text ? text : "";
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == '\r' || result.back() == '\n' || result.back() == ' ')) result.pop_back();
    if (result.empty()) result = "network error " + std::to_string(error);
    return result;
}

}  // namespace

SmtpSocketChannel::SmtpSocketChannel(std::string host, int port, int timeoutMs)
    : host_(std::move(host)), port_(port), line_(timeoutMs) {}

SmtpSocketChannel::~SmtpSocketChannel() { Close(); }

bool SmtpSocketChannel::IsOpen() const { return line_.IsOpen(); }

void SmtpSocketChannel::Close() { line_.Close(); }

// Turns the line's last failure into a sentence in failure_, closes the connection and returns
// false, so that Send and ReadLine can end in "|| Failed(...)". The two texts let the caller say
// what it was doing when the time ran out or the connection broke.
bool SmtpSocketChannel::Failed(const char* timedOut, const char* broken) {
    const int error = line_.LastError();
    switch (line_.LastFailure()) {
    case LineChannel::Failure::Closed:
        failure_ = "The server closed the connection";
        break;
    case LineChannel::Failure::LineTooLong:
        failure_ = "The server sent a line without end";
        break;
    case LineChannel::Failure::NotConnected:
        // A reason noted earlier is kept, because it says more than the fact that the connection
        // is now closed.
        if (failure_.empty()) failure_ = "The connection is closed";
        break;
    case LineChannel::Failure::TimedOut:
        failure_ = std::string(timedOut) + ": " + SocketErrorText(error);
        break;
    default:
        failure_ = std::string(broken) + (error ? ": " + SocketErrorText(error) : std::string());
        break;
    }
    Close();
    return false;
}

bool SmtpSocketChannel::Open() {
    // The same channel is opened a second time when the server refuses EHLO, so a reason from the
    // earlier connection must not remain.
    failure_.clear();
    if (!StartWinsock()) {
        failure_ = "Windows Sockets could not be started: " + SocketErrorText(WSAGetLastError());
        return false;
    }
    if (line_.Connect(host_, port_)) return true;
    const int error = line_.LastError();
    // A failed name look-up gets its own sentence; other errors name the host and the port.
    if (error == WSAHOST_NOT_FOUND || error == WSANO_DATA || error == WSATRY_AGAIN)
        failure_ = "The server " + host_ + " was not found: " + SocketErrorText(error);
    else
        failure_ = "Cannot connect to " + host_ + " port " + std::to_string(port_) + ": " + SocketErrorText(error);
    return false;
}

bool SmtpSocketChannel::Send(const std::string& line) {
    if (!line_.IsOpen()) {
        if (failure_.empty()) failure_ = "The connection is closed";
        return false;
    }
    // Lines are gathered into larger writes; a large attachment is hundreds of thousands of lines.
    return line_.Write(line) || Failed("The server did not take the data in time", "The connection broke");
}

bool SmtpSocketChannel::ReadLine(std::string& line) {
    line.clear();
    if (!line_.IsOpen()) {
        if (failure_.empty()) failure_ = "The connection is closed";
        return false;
    }
    return line_.ReadLine(line) || Failed("The server did not answer in time", "The connection broke");
}

// The name announced in HELO or EHLO. gethostname needs Winsock, which is therefore started here,
// before a channel is opened. A name with characters other than letters, digits, "-" and ".", such
// as "MY_PC", or one of 250 characters and more gives way to the address literal.
std::string LocalHostName() {
    StartWinsock();
    char name[256] = {};
    if (gethostname(name, sizeof name) == 0) {
        std::string host = name;
        bool plain = !host.empty() && host.size() < 250;
        for (char c : host)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.')) plain = false;
        if (plain) return host;
    }
    return "[127.0.0.1]";
}

// ---- Dialogue -------------------------------------------------------------------------------

namespace {

// "250-SIZE" announces another line, while "250 SIZE" and a bare "250" end the reply. A line that
// does not begin with three digits also counts as the last one, so ReadReply does not wait for
// more after it.
bool IsContinuation(const std::string& line) {
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
           line[3] == '-';
}

bool HasControlCharacters(const std::string& text) {
    // The unsigned type matters: as signed values, bytes above 127 would be negative and count as
    // control characters.
    for (unsigned char c : text)
        if (c < 32 || c == 127) return true;
    return false;
}

// RCPT TO commands sent ahead of their replies where the server pipelines.
constexpr size_t RecipientBatch = 100;

// One SMTP session from connect to QUIT. An object serves a single Run, since the result, the
// secrets and the recipient lists build up in it and are not reset. It keeps references to the
// channel, settings and events, which must outlive it. A step that cannot go on returns through
// Fail or Broken, which fill result_ and close the channel.
class Dialogue {
public:
    Dialogue(SmtpChannel& channel, const SmtpSessionSettings& settings, SmtpSessionEvents& events)
        : channel_(channel), settings_(settings), events_(events) {
        if (!settings.password.empty()) {
            // Every form in which the password could travel; none may reach a log line or a box.
            const std::string& p = settings.password;
            AddSecret(p);
            // AUTH LOGIN sends the password alone in Base64.
            AddSecret(Base64Encode(p));
            // AUTH PLAIN sends name and password joined by NULs, and the Base64 of that whole need
            // not contain the form above.
            AddSecret(Base64Encode(std::string(1, '\0') + settings.logInName + std::string(1, '\0') + p));
        }
    }

    SmtpSessionResult Run();

private:
    void AddSecret(const std::string& secret) {
        // Very short texts are left out, as replacing them everywhere would garble ordinary log
        // lines. An empty one must not get in at all: Redacted would find it at position 0 again
        // and again.
        if (secret.size() >= 3) secrets_.push_back(secret);
    }
    std::string Redacted(std::string text) const {
        for (const std::string& secret : secrets_)
            for (size_t at; (at = text.find(secret)) != std::string::npos;) text.replace(at, secret.size(), "********");
        return text;
    }
    // Steps log through here and not through events_ directly, so that the secrets are masked in
    // what the server says as well.
    void Log(const std::string& line) { events_.Log(Redacted(line)); }

    // A whole reply: every "ddd-" line and the last one. Each line is logged under `label`.
    // False when the connection broke (the step's mark is then the failure's mark).
    bool ReadReply(const std::string& label, std::vector<std::string>& lines) {
        lines.clear();
        std::string line;
        do {
            if (!channel_.ReadLine(line)) return false;
            if (!label.empty()) Log(label + line);
            lines.push_back(line);
        } while (IsContinuation(line));
        // After true there is at least one line, so callers use lines.back() without a test.
        return true;
    }
    // The reply as one text for the user (its lines joined) and its last line for the tests.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
        return text;
    }
    bool Send(const std::string& line) { return channel_.Send(line); }

    // Ends the dialogue in the error block with this mark and text.
    SmtpSessionResult Fail(const std::string& mark, const std::string& errorText) {
        result_.outcome = SmtpOutcome::Failed;
        result_.checkpoint = mark;
        // A server may quote what it was sent, so its words are masked before they reach a box.
        result_.errorText = Redacted(errorText);
        channel_.Close();
        return result_;
    }
    // A broken connection during the step with this mark: no server words to show.
    SmtpSessionResult Broken(const std::string& mark) {
        // The channel's reason is fetched before Fail closes the channel. The error text stays
        // empty, which makes SmtpErrorBoxText speak of a missing response.
        result_.failure = Redacted(channel_.FailureText());
        if (result_.failure.empty()) result_.failure = "The connection broke";
        return Fail(mark, "");
    }

    bool Connect(bool retry, SmtpSessionResult* aborted);
    SmtpSessionResult Authenticate(bool& ok);
    SmtpSessionResult Recipients(bool& ok);

    SmtpChannel& channel_;
    const SmtpSessionSettings& settings_;
    SmtpSessionEvents& events_;
    std::vector<std::string> secrets_;
    SmtpSessionResult result_;
    bool pipelining_ = false;  // the EHLO reply offers PIPELINING (RFC 2920)
    // The group's entries, read once; those still to be sent; those taken in this transaction.
    std::vector<GroupAddressEntry> group_;
    // Keeps a further transaction from reading the file again and queuing recipients the server
    // has already taken.
    bool groupRead_ = false;
    // Indexes into group_: the whole group at first, later those put off by a 452. When it is
    // empty after a message was taken, Run starts no further transaction.
    std::vector<size_t> pending_;
    size_t taken_ = 0;
};

// Works in stages: connect and greet, log in, one or more transactions of MAIL, RCPT, DATA and
// message, then QUIT. A failure before the end of the data returns at once through Fail or Broken;
// after it the outcome is Sent or Refused and the session still ends in the regular way.
SmtpSessionResult Dialogue::Run() {
    const std::string portMark = "02B) Can't open port " + std::to_string(settings_.port);
    // HELO brings no list of extensions, so it comes first only where neither log-in nor SSL is
    // set. Otherwise EHLO is tried and HELO is the fallback.
    bool useHelo = !settings_.authenticate && !settings_.ssl;
    std::vector<std::string> reply;
    // There are at most two rounds: the second greets with HELO, and that branch either fails or
    // leaves the loop.
    for (bool retry = false;; retry = true) {
        // Asked before each connection, because an SSL send needs its tunnel standing first. A no
        // ends the session as Aborted, without an error text.
        if (!events_.BeforeConnect(retry)) {
            channel_.Close();
            result_.outcome = SmtpOutcome::Aborted;
            return result_;
        }
        if (!channel_.Open()) return Broken(retry ? result_.checkpoint : "");

        // Greeting: all its lines; anything but 2xx means the server will not serve us.
        if (!ReadReply("Server reply .. ", reply)) return Broken(portMark);
        if (!IsSmtpSuccess(reply.back())) return Fail(portMark, Joined(reply));
        events_.Status(4001, "Log in...");

        const std::string greeting = (useHelo ? "HELO " : "EHLO ") + settings_.localHost;
        Log("Greeting ...... " + greeting);
        if (!Send(greeting)) return Broken("03b");
        if (!ReadReply("Server reply .. ", reply)) return Broken("03b");
        if (useHelo) {
            if (!IsSmtpSuccess(reply.back()))
                return Fail("03b", "Connection error: " + Joined(reply) + "\r\nLocal Host is: " + settings_.localHost);
            result_.method = SmtpAuthNone;
            break;
        }
        if (IsSmtpSuccess(reply.back())) {
            // Whoever greets with EHLO (also an SSL account without the log-in flag) logs in
            // when the server offers a method.
            result_.method = ChooseAuthMethod(reply);
            pipelining_ = OffersPipelining(reply);
            Log("Selected # ...." + std::string(" ") + std::to_string(result_.method));
            break;
        }
        // EHLO refused: start again with HELO on a new connection.
        std::vector<std::string> quitReply;
        // The answer to this QUIT is not required; a server that simply hangs up must not prevent
        // the second try.
        if (Send("QUIT") && ReadReply("", quitReply)) Log("02S) " + quitReply.back());
        channel_.Close();
        useHelo = true;
        Log("02-> GOTO TryHELO");
    }

    // Authenticate and Recipients say through ok whether to go on. Their returned result is used
    // only when ok is false.
    bool ok = false;
    SmtpSessionResult r = Authenticate(ok);
    if (!ok) return r;

    events_.Status(4001, "Sending...");
    const std::string& sender = settings_.sender;
    Log("Sender is ..... " + sender);
    // The sender is put between "<" and ">" in MAIL FROM, where a blank, an angle bracket or a
    // line break would spoil the command. Such an address fails before the transaction begins.
    if (sender.empty() || HasControlCharacters(sender) || sender.find_first_of(" <>") != std::string::npos)
        return Fail("05", "Invalid Email Address: " + sender);
    // One transaction, or more when the server took only part of the recipients (RFC 5321's
    // 452): the rest go in a further transaction of the same session.
    for (;; ++result_.transactions) {
        if (!Send("MAIL FROM: <" + sender + ">") || !ReadReply("Server reply .. ", reply)) return Broken("05");
        if (!IsSmtpSuccess(reply.back())) return Fail("05", "MAIL FROM error: " + Joined(reply));

        r = Recipients(ok);
        if (!ok) return r;

        Log("Request ....... DATA");
        if (!Send("DATA") || !ReadReply("Server reply .. ", reply)) return Broken("08");
        // The usual answer to DATA is 354, which the 2xx test would turn down, hence the wider
        // range.
        if (!IsSmtpPositive(reply.back())) return Fail("08", "DATA error: " + Joined(reply));

        std::string fileFailure;
        // False with a text means that a local file failed. False without one means that the
        // connection broke, and Broken then takes the channel's own reason.
        if (!events_.WriteMessage(channel_, result_.groupRecipients, fileFailure)) {
            if (!fileFailure.empty()) {
                result_.failure = fileFailure;
                // Fail closes the connection without the final ".", so the server does not get a
                // half-written message as a complete one.
                return Fail("09", "");
            }
            return Broken("09");
        }

        // End of the data. From here the message is out: no error block, but only a 2xx counts.
        events_.Status(4002, "Sent. Waiting for confirmation...");
        Log("Sending .......... End of Message.");
        std::string finalReply;
        if (channel_.Send(".")) {
            if (ReadReply("", reply)) {
                finalReply = Joined(reply);
                // A blank first answer is not taken as the verdict; one more reply is read.
                if (ansi::Trim(finalReply).empty() && ReadReply("", reply)) finalReply = Joined(reply);
            }
        }
        finalReply = Redacted(finalReply);
        result_.finalReply = finalReply;
        result_.replyCode = SmtpReplyCode(reply.empty() ? "" : reply.back());
        // The test for text matters when a "250-" line arrived but the connection broke before the
        // last line: reply is then filled while finalReply is still empty, and the message counts
        // as Refused.
        if (IsSmtpSuccess(reply.empty() ? "" : reply.back()) && !ansi::Trim(finalReply).empty()) {
            result_.outcome = SmtpOutcome::Sent;
            Log("Server reply ..... " + finalReply);
        } else {
            result_.outcome = SmtpOutcome::Refused;
            Log("Server reported... " + finalReply);
        }
        // With 250 pipelined recipients and a server that takes 100 for each message, the first
        // pass leaves 150 pending, the second 50 and the third none, which ends the loop. A
        // refused message ends it too, whatever is still pending.
        if (result_.outcome != SmtpOutcome::Sent || pending_.empty()) break;
        Log("Recipients .... the server took " + std::to_string(taken_) + "; " + std::to_string(pending_.size()) +
            " more go in a further transaction.");
        Log("Sender is ..... " + sender);
    }

    Log("Sending .......... QUIT");
    // The outcome stands by now, so a missing or negative answer to QUIT changes only the log.
    if (channel_.IsOpen() && channel_.Send("QUIT") && ReadReply("", reply) && !ansi::Trim(Joined(reply)).empty())
        Log((IsSmtpSuccess(reply.back()) ? "Server reply ..... " : "Server reported .. ") + Joined(reply));
    channel_.Close();
    return result_;
}

// Runs the exchange for the method in result_.method. The server has to answer 334 at each
// intermediate step and 235 at the end; another code fails with the mark of that step. ok turns
// true only at the end, so an early return stops Run.
SmtpSessionResult Dialogue::Authenticate(bool& ok) {
    ok = false;
    std::vector<std::string> reply;
    // Compared as text because one exact code is wanted here, not a range. A line shorter than
    // three characters gives what it has and matches nothing.
    auto code3 = [](const std::vector<std::string>& lines) { return lines.back().substr(0, 3); };
    switch (result_.method) {
    case SmtpAuthLogin: {
        Log("Authentication. AUTH LOGIN");
        if (!Send("AUTH LOGIN") || !ReadReply("Handshake ..... ", reply)) return Broken("03F)");
        if (code3(reply) != "334") return Fail("03F)", Joined(reply));
        const std::string user = Base64Encode(settings_.logInName);
        Log("Sending user .. " + user);
        if (!Send(user) || !ReadReply("Server reply .. ", reply)) return Broken("03D");
        if (code3(reply) != "334") return Fail("03D", "No Permission:  " + Joined(reply));
        Log("Sending Pwd ... ********");
        if (!Send(Base64Encode(settings_.password)) || !ReadReply("Server reply .. ", reply)) return Broken("03E)");
        if (code3(reply) != "235") return Fail("03E)", Joined(reply));
        break;
    }
    case SmtpAuthPlain: {
        Log("Authentication. AUTH PLAIN");
        if (!Send("AUTH PLAIN") || !ReadReply("Handshake ..... ", reply)) return Broken("03g");
        if (code3(reply) != "334") return Fail("03g", "No Permission:   " + Joined(reply));
        Log("Send User&Pwd.. ********");
        // The NULs are made as one-character strings because a "\0" literal would be read as empty
        // text. Nothing stands before the first NUL: that is the place of a separate authorization
        // name, which is not used.
        const std::string blob = std::string(1, '\0') + settings_.logInName + std::string(1, '\0') + settings_.password;
        if (!Send(Base64Encode(blob)) || !ReadReply("Server reply .. ", reply)) return Broken("03f");
        if (code3(reply) != "235") return Fail("03f", "No Permission:  " + Joined(reply));
        break;
    }
    case SmtpAuthCramMd5: {
        Log("Authentication. AUTH CRAM-MD5");
        if (!Send("AUTH CRAM-MD5") || !ReadReply("10) ", reply)) return Broken("03i");
        if (code3(reply) != "334") {
            Log("No Permission:  " + Joined(reply));
            return Fail("03i", "No Permission:  " + Joined(reply));
        }
        const std::string& line = reply.back();
        // The challenge follows "334 ", so four characters are skipped. For a bare "334" an empty
        // text is decoded instead, as substr would throw beyond the end.
        const std::string challenge = Base64Decode(line.size() > 4 ? std::string_view(line).substr(4) : "");
        // The password itself does not travel: the answer is the log-in name, a blank and a digest
        // of the challenge keyed with the password, all in Base64.
        const std::string answer = Base64Encode(settings_.logInName + " " + HmacMd5(challenge, settings_.password));
        // This text depends on the challenge and so could not be listed in the constructor. It
        // must be listed before the reply is read, since that reply is logged.
        AddSecret(answer);
        if (!Send(answer) || !ReadReply("Log in ........ ", reply)) return Broken("03h");
        if (code3(reply) != "235") {
            Log("No Permission:  " + Joined(reply));
            return Fail("03h", "No Permission:  " + Joined(reply));
        }
        break;
    }
    default:
        Log("Authentication. No authentication required");
        break;
    }
    ok = true;
    return result_;
}

// Names the receivers of the current transaction. toAddress is either a group file, whose entries
// are worked off through pending_, or a single address. One refused recipient fails the whole
// send; only a 452 that comes after some were taken puts recipients off to a further transaction.
SmtpSessionResult Dialogue::Recipients(bool& ok) {
    ok = false;
    std::vector<std::string> reply;
    const std::string& to = settings_.toAddress;
    if (IsGroupAddressPath(to)) {
        if (!groupRead_) {
            if (GetFileAttributesA(to.c_str()) == INVALID_FILE_ATTRIBUTES)
                return Fail("07c", "Group file " + to + " not found.");
            if (!ReadGroupAddressFile(to, group_)) {
                result_.failure = "The group file " + to + " cannot be read.";
                return Fail("07c", "");
            }
            groupRead_ = true;
            for (size_t i = 0; i < group_.size(); ++i) pending_.push_back(i);
        }
        const std::vector<size_t> sending = std::move(pending_);
        // The loop below fills pending_ again with those put off, so it must start empty; a
        // moved-from vector has no promised content.
        pending_.clear();
        taken_ = 0;
        bool limited = false;
        // RCPT TO in batches where the server pipelines, else one at a time; the log shows each
        // recipient with its reply either way.
        const size_t batch = pipelining_ ? RecipientBatch : 1;
        for (size_t i = 0; i < sending.size();) {
            // The limit showed in an earlier batch, so the rest are put off without asking the
            // server.
            if (limited) {
                pending_.push_back(sending[i++]);
                continue;
            }
            // The batch also ends before an entry without an address. For 250 good entries the
            // pipelined ranges are 0 to 99, 100 to 199 and 200 to 249. If the entry at i itself
            // has no address, end stays at i and the check after the batch returns, without which
            // the loop would stand still.
            size_t end = i;
            while (end < sending.size() && end - i < batch && !group_[sending[end]].address.empty()) ++end;
            // The commands of the batch go out before the first reply is read. Replies come in the
            // order of the commands, so exactly one must be read for each entry to keep them
            // matched.
            for (size_t k = i; k < end; ++k)
                if (!Send("RCPT TO: <" + group_[sending[k]].address + ">")) return Broken("07a");
            for (size_t k = i; k < end; ++k) {
                const GroupAddressEntry& entry = group_[sending[k]];
                Log("Send msg to ... " + entry.address);
                events_.Status(4002, entry.address);
                if (!ReadReply("", reply)) return Broken("07a");
                // 452 once some were taken: the server's limit, not a refusal of this one.
                const bool overLimit = SmtpReplyCode(reply.back()) == 452 && (taken_ > 0 || limited);
                // A 452 before any recipient was taken is a refusal like the others. Each further
                // transaction therefore takes at least one recipient or fails, and the loop in Run
                // comes to an end. Replies of the batch still unread do not matter here, as Fail
                // closes the connection.
                if (!overLimit && !IsSmtpSuccess(reply.back())) return Fail("07a", "RCPT TO error: " + Joined(reply));
                for (const std::string& l : reply) Log("Server reply .. " + l);
                if (overLimit) {
                    limited = true;
                    // Only this entry is put off: the server may still take a later one of the
                    // same batch, whose command is already out.
                    pending_.push_back(sending[k]);
                } else {
                    ++taken_;
                }
            }
            i = end;
            // Reached once the entries before it have been answered; the box then shows the line
            // of the group file as it was read.
            if (!limited && i < sending.size() && group_[sending[i]].address.empty())
                return Fail("06", "Invalid Email Address: " + group_[sending[i]].line);
        }
        // Run hands this on to WriteMessage, which passes it to the MIME writer.
        result_.groupRecipients = true;
    } else {
        Log("Send msg to ... " + to);
        if (!IsValidMailAddress(to)) return Fail("07B", "Invalid Email Address: " + to);
        if (!Send("RCPT TO: <" + to + ">") || !ReadReply("Server reply .. ", reply)) return Broken("07B");
        if (!IsSmtpSuccess(reply.back())) return Fail("07B", "RCPT TO error: " + Joined(reply) + "\r\n" + to);
    }
    ok = true;
    return result_;
}

}  // namespace

// Gathers the methods of all AUTH lines and then picks by a fixed preference: CRAM-MD5, LOGIN,
// PLAIN. The server's order does not count: "250-AUTH PLAIN LOGIN" sets plain and login and gives
// LOGIN. Unknown methods are passed over, and without a known one the answer is SmtpAuthNone.
int ChooseAuthMethod(const std::vector<std::string>& ehloLines) {
    bool cram = false, login = false, plain = false;
    for (const std::string& line : ehloLines) {
        if (line.size() < 4 || !IsSmtpSuccess(line)) continue;
        const std::string text = ansi::Upper(line.substr(4));
        // Both "AUTH LOGIN" and "AUTH=LOGIN" count; a longer word that merely begins with AUTH
        // does not.
        if (text.rfind("AUTH", 0) != 0 || text.size() < 5 || (text[4] != ' ' && text[4] != '=')) continue;
        size_t at = 5;
        while (at < text.size()) {
            size_t end = text.find(' ', at);
            if (end == std::string::npos) end = text.size();
            const std::string word = text.substr(at, end - at);
            cram |= word == "CRAM-MD5";
            login |= word == "LOGIN";
            plain |= word == "PLAIN";
            // Steps over the blank. Two blanks in a row give an empty word, which matches nothing,
            // and after the last word the position lies past the end and stops the loop.
            at = end + 1;
        }
    }
    return cram ? SmtpAuthCramMd5 : login ? SmtpAuthLogin : plain ? SmtpAuthPlain : SmtpAuthNone;
}

// The keyword must stand alone on its line. The shortest match, "250-PIPELINING", has 4 + 10 = 14
// characters, and the length test also keeps substr within the line.
bool OffersPipelining(const std::vector<std::string>& ehloLines) {
    for (const std::string& line : ehloLines)
        if (line.size() >= 14 && IsSmtpSuccess(line) && ansi::Upper(ansi::Trim(line.substr(4))) == "PIPELINING") return true;
    return false;
}

SmtpSessionResult RunSmtpSession(SmtpChannel& channel, const SmtpSessionSettings& settings, SmtpSessionEvents& events) {
    // A new object for each session, so that no recipient or secret of an earlier send is carried
    // over.
    Dialogue dialogue(channel, settings, events);
    return dialogue.Run();
}

std::string SmtpErrorBoxText(const std::string& checkpoint, const std::string& errorText) {
    // An empty text means that the server said nothing, as after Broken; otherwise the text is
    // shown as the server's report.
    if (ansi::Trim(errorText).empty())
        return "CheckPoint : " + checkpoint + "\r\nNo response from your Server...\r\n\r\nBad connection..?";
    return "CheckPoint : " + checkpoint + "\r\nYour Server reports :\r\n\r\n" + errorText;
}

// ---- The whole send --------------------------------------------------------------------------

SmtpSendTimes SmtpSendTimesTotal;

namespace {

std::string WithoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// The MIME writer's reports go to the progress window and the log.
struct MimeProgress : MimeWriteEvents {
    void Count(size_t bytes) override { AddSendProgress(static_cast<int64_t>(bytes)); }
    void ProgressStep() override { ShowSendProgressBar(); }
    void ShowFileName(const std::string& name) override { SetSendProgressLine(4002, name); }
    void Log(const std::string& line) override { SendLogLine(line); }
};

// The session's reports go to the log, the progress window and the tunnel; the message goes to
// the connection and, when chosen, to the sent copy.
struct SendEvents : SmtpSessionEvents {
    // The pointers must be set before the session starts: BeforeConnect reads account when ssl is
    // set, Write reads mime, and a failed sink is judged by channel. The objects belong to
    // SmtpSendMessage and outlive the session.
    const AccountRecord* account = nullptr;
    HWND owner = nullptr;
    bool ssl = false;
    SmtpChannel* channel = nullptr;
    MimeMessageInput* mime = nullptr;
    bool saveCopy = false;
    std::string subject;
    SentCopyFile copy;

    void Log(const std::string& line) override { SendLogLine(line); }
    void Status(int control, const std::string& text) override { SetSendProgressLine(control, text); }
    // Without SSL there is nothing to prepare. With it the tunnel is set up for each connection,
    // including the second one after a refused EHLO.
    bool BeforeConnect(bool retry) override { return !ssl || SetUpSmtpTunnel(*account, owner); }
    int writes = 0;  // a further transaction writes the message again, but not its copy

    TimeSpent messageTime;

    // A shell around Write, so that the time is taken on each of its return paths.
    bool WriteMessage(SmtpLineSink& connection, bool groupRecipients, std::string& failure) override {
        TimeSpentScope timed{messageTime};
        return Write(connection, groupRecipients, failure);
    }

    bool Write(SmtpLineSink& connection, bool groupRecipients, std::string& failure) {
        const bool first = writes++ == 0;
        if (saveCopy && first) {
            SYSTEMTIME now;
            GetLocalTime(&now);
            // The copy is opened before the first line goes out; when that fails, nothing of the
            // message has reached the server.
            if (!copy.Open(subject, now)) {
                failure = "The copy in the sent folder cannot be created.";
                return false;
            }
        }
        TeeLineSink tee;
        tee.first = &connection;
        // Null when no copy is wanted, and in a further transaction, which would otherwise put the
        // message into the copy a second time.
        tee.second = first && copy.IsOpen() ? &copy : nullptr;
        mime->groupRecipients = groupRecipients;
        MimeProgress progress;
        std::string failedFile;
        MimeWriteResult written = WriteMimeMessage(*mime, tee, progress, &failedFile);
        if (written == MimeWriteResult::FileUnreadable) {
            failure = "The file " + failedFile + " cannot be read.";
            return false;
        }
        if (written == MimeWriteResult::SinkFailed) {
            // Either sink may have failed. An open channel without a failure text points to the
            // copy. Otherwise failure stays empty, and Run reports a broken connection.
            if (channel->IsOpen() && channel->FailureText().empty())
                failure = "The copy in the sent folder cannot be written.";
            return false;
        }
        CompleteSendProgress();
        return true;
    }
};

}  // namespace

// Returns 1 when the work of the mode is done, else 0. Mode 3 only cleans up and confirms, mode 6
// writes the message to outputPath and mode 4 sends it. The clean-up changes the global
// OutgoingMessage itself, so the caller finds the changed fields afterwards. Once the progress
// window is open, each exit has to close it and remove the tunnel.
int SmtpSendMessage(int sendMode, const std::string& outputPath, HWND owner, const SmtpSendRequest& request) {
    OutgoingMessageRecord& m = OutgoingMessage;
    Lap lap;
    SmtpSendTimes times;

    // Preparation.
    m.YourAddress = ansi::Lower(m.YourAddress);
    m.ToAddress = ansi::Lower(m.ToAddress);
    m.YourName = WithoutQuotes(m.YourName);
    m.ToName = WithoutQuotes(m.ToName);
    // These fields become header lines, where a line break inside the text would begin another
    // header.
    m.Subject = ansi::Trim(ansi::ControlsToBlanks(m.Subject));
    if (m.Subject.empty()) m.Subject = "No subject";
    m.ReplyTo = ansi::ControlsToBlanks(m.ReplyTo);
    m.InReplyTo = ansi::ControlsToBlanks(m.InReplyTo);
    m.Attachments = ansi::Trim(m.Attachments);
    int64_t attachmentsSize = 0;
    if (!m.Attachments.empty()) {
        attachmentsSize = EncodedAttachmentsSize(m.Attachments);
        // A total of 0 is taken as a missing file and ends the send before a question, window or
        // log appears.
        if (attachmentsSize == 0) {
            ShowMessage("An attached file does not exist...", 32, ProgramTitle, owner);
            return 0;
        }
    }
    std::replace(m.Body.begin(), m.Body.end(), '\0', ' ');
    m.Body = ansi::Trim(m.Body);
    // Has to run on the cleaned body and before the size estimate and the MIME input, which both
    // read LocalImageList.
    CollectLocalImages(m.Body);
    int64_t embeddedSize = 0;
    for (const std::string& file : LocalImageList)
        if (!file.empty()) embeddedSize += GetBase64FileSize(file);
    const int64_t estimatedSize = EstimatedMessageSize(attachmentsSize, embeddedSize);

    // Confirmation.
    if (!request.MailerExportActive) {
        bool confirmed = ConfirmSend(sendMode, owner, estimatedSize);
        // Mode 3 ends here: the confirmation is its whole result.
        if (sendMode == 3) return confirmed ? 1 : 0;
        if (!confirmed) return 0;
    } else if (sendMode == 3) {
        // An export asks nothing, so mode 3 counts as confirmed.
        return 1;
    }
    if (sendMode != 4 && sendMode != 6) return 0;

    times.prepareMs = lap();
    OpenSendProgress(owner, sendMode, estimatedSize);
    times.windowMs = lap();
    const bool logging = sendMode == 4 && m.LogReplies != 0;

    MimeMessageInput mime;
    mime.inReplyTo = m.InReplyTo;
    mime.replyTo = m.ReplyTo;
    mime.fromLine = MakeAddressLine(m.YourName, m.YourAddress);
    mime.toLine = sendMode == 4 ? MakeAddressLine(m.ToName, m.ToAddress) : "";
    mime.subject = m.Subject;
    mime.priority = m.Priority;
    mime.body = m.Body;
    mime.attachments = m.Attachments;
    mime.localFiles = LocalImageList;
    mime.businessCard = BusinessCardChosen(Settings.Font.YourVCard, sendMode, m.ToAddress);
    mime.themeName = CurrentThemeName;
    mime.programTitle = ProgramTitle;

    // The error block: one "SMTP Error" box, the log's failure lines, and everything taken down.
    std::string failureShown;
    // Returns 0 in each case, so a failing step can simply return it. In mode 4 the channel is
    // closed before the boxes, which may wait long for the user. The "SMTP Error" box and the
    // log's failure lines belong to mode 4; mode 6 shows only the failure text. Window and tunnel
    // are taken down in both.
    auto errorBlock = [&](SmtpChannel* channel, const std::string& mark, const std::string& errorText,
                          const std::string& failure) {
        if (sendMode == 4) {
            SetSendProgressLine(4001, errorText);
            SetSendProgressLine(4002, "");
            if (channel) channel->Close();
            if (!failure.empty()) ShowMessage(failure, MB_OK, ProgramTitle, owner);
            ShowMessage(SmtpErrorBoxText(mark, errorText), 48, "SMTP Error", owner);
            CloseSendLogFailed(mark, errorText);
            Sleep(1000);
        } else if (!failure.empty()) {
            ShowMessage(failure, MB_OK, ProgramTitle, owner);
        }
        CloseSendProgress();
        RemoveSmtpTunnel();
        return 0;
    };

    if (sendMode == 6) {
        mime.messageIdLine = MakeMessageId(m.YourSMTPServer);
        mime.dateLine = FormatDateHeader();
        FileLineSink file;
        if (!file.Create(outputPath)) return errorBlock(nullptr, "", "", "The file " + outputPath + " cannot be created.");
        MimeProgress progress;
        std::string failedFile;
        MimeWriteResult written = WriteMimeMessage(mime, file, progress, &failedFile);
        CompleteSendProgress();
        // Closed before the results are judged, because a false from Close counts as a failed
        // write even when the writer reported success.
        bool closed = file.Close();
        if (written == MimeWriteResult::FileUnreadable)
            return errorBlock(nullptr, "", "", "The file " + failedFile + " cannot be read.");
        if (written != MimeWriteResult::Written || !closed)
            return errorBlock(nullptr, "", "", "The file " + outputPath + " cannot be written.");
        CloseSendProgress();
        RemoveSmtpTunnel();
        return 1;
    }

    if (logging && !OpenSendLog(m.YourSMTPServer))
        return errorBlock(nullptr, "", "", "The log file " + SendLogPath() + " cannot be opened.");

    // The account whose title the message names.
    const std::string title = LowerTrimmed(m.YourSMTPServer);
    bool found = false;
    const int count = CountAccountRecords();
    // Records count from 1. ReadAccountRecord puts its record into the global
    // CurrentAccountRecord, so the loop must stop at the match and read no further.
    for (int n = 1; n <= count && !found; ++n)
        found = ReadAccountRecord(n) && LowerTrimmed(AccountFieldText(CurrentAccountRecord.Title)) == title;
    if (!found)
        return errorBlock(nullptr, "00",
                          "Server " + ansi::Lower(m.YourSMTPServer) +
                              " is not in Accounts Database.\r\n\r\nSee Accounts in the OM Main Window.",
                          "");
    // A copy of its own, since another read of the account records would overwrite the global one
    // during the send.
    const AccountRecord account = CurrentAccountRecord;
    // From here on the field holds the server's address instead of the title, so the search above
    // must come first.
    m.YourSMTPServer = AccountFieldText(account.SmtpServer);
    SendLogLine("SMTP Server ... " + m.YourSMTPServer);

    const bool ssl = account.Ssl[0] == '1';
    int port = std::atoi(AccountFieldText(account.SmtpPort).c_str());
    // atoi gives 0 for an empty or non-numeric field, so such a field becomes 25, as does 70000.
    if (port <= 0 || port > 65535) port = 25;
    if (ssl) port = 110;  // the tunnel's local end
    // With SSL the socket goes to the tunnel on this computer and not to the server itself.
    SmtpSocketChannel channel(ssl ? "127.0.0.1" : m.YourSMTPServer, port);
    // The windows answer while the server is slow to reply or to take the message.
    channel.SetWaitHook([](bool) {
        PumpMessages();
        return true;
    });

    SmtpSessionSettings settings;
    settings.localHost = LocalHostName();
    settings.port = port;
    settings.authenticate = account.Authentication[0] == '1';
    settings.ssl = ssl;
    settings.logInName = AccountFieldText(account.LogInName);
    settings.password = GetAccountPassword(account);
    settings.sender = m.YourAddress;
    settings.toAddress = m.ToAddress;
    // The MIME writer's lines reach the log without passing Dialogue's Redacted, so the log needs
    // the secrets too. An account without a password adds none.
    for (const std::string& secret : {settings.password, Base64Encode(settings.password)})
        if (!secret.empty()) AddSendLogSecret(secret);

    // Made only now because MakeMessageId takes the server's address, which has just replaced the
    // title.
    mime.messageIdLine = MakeMessageId(m.YourSMTPServer);
    mime.dateLine = FormatDateHeader();

    SendEvents events;
    events.account = &account;
    events.owner = owner;
    events.ssl = ssl;
    events.channel = &channel;
    events.mime = &mime;
    // Read after ConfirmSend, where the user may have changed this setting.
    events.saveCopy = Settings.Font.SaveToSentFolder != 0;
    events.subject = m.Subject;
    times.accountMs = lap();
    SmtpSessionResult result = RunSmtpSession(channel, settings, events);
    // SecureZeroMemory is used because the compiler may drop a plain memset of memory that is not
    // read again.
    SecureZeroMemory(settings.password.data(), settings.password.size());
    times.messageMs = events.messageTime.Ms();
    // The session's time includes writing the message, which is taken off here: 900 ms with 700 ms
    // of writing leave 200 ms for the dialogue.
    times.dialogueMs = lap() - times.messageMs;

    // Aborted and Failed return from inside the switch. Refused and Sent go on to the common end,
    // since in both the message was written out and the log is closed in the regular way.
    switch (result.outcome) {
    case SmtpOutcome::Aborted:
        if (SendLogOpen()) CloseSendLog();
        CloseSendProgress();
        RemoveSmtpTunnel();
        return 0;
    case SmtpOutcome::Failed:
        return errorBlock(&channel, result.checkpoint, result.errorText, result.failure);
    case SmtpOutcome::Refused:
        ShowMessage(ansi::Trim(result.finalReply).empty()
                        ? "A-T-T-E-N-T-I-O-N !\r\n\r\nYour server did not reply to an SMTP command.\r\n\r\nCheck the LOG "
                          "File, please."
                        : "A-T-T-E-N-T-I-O-N !\r\n\r\nYour server reported:\r\n\r\n" + result.finalReply +
                              "\r\n\r\nCheck the LOG File, please.",
                    48, ProgramTitle, owner);
        break;
    case SmtpOutcome::Sent:
        // Only a message the server took is kept as sent.
        if (events.saveCopy) events.copy.Commit();
        break;
    }
    // The log is closed before ShowSendOutcome, which may open it in the note pad. The size is 0
    // when no log was open.
    const int64_t logSize = SendLogOpen() ? CloseSendLog() : 0;
    times.endMs = lap();
    // Between two messages of the outbox the progress window stays up.
    CloseSendProgress(request.OutboxBatchSending && result.outcome == SmtpOutcome::Sent);
    times.windowMs += lap();
    RemoveSmtpTunnel();
    ShowSendOutcome(result.replyCode, result.finalReply, logSize, logging, request.OutboxBatchSending, owner, owner);
    times.endMs += lap();
    SmtpSendTimes& total = SmtpSendTimesTotal;
    // Only sends that reached the end of the data are counted; the earlier returns leave the
    // totals alone.
    ++total.sends;
    total.prepareMs += times.prepareMs;
    total.windowMs += times.windowMs;
    total.accountMs += times.accountMs;
    total.dialogueMs += times.dialogueMs;
    total.messageMs += times.messageMs;
    total.endMs += times.endMs;
    // A refused message gives 0, just as a failed one does.
    return result.outcome == SmtpOutcome::Sent ? 1 : 0;
}
