/*
 * Holds a POP3 conversation over a line channel, from log-in to QUIT. LogIn makes up to three
 * attempts through TryLogIn and reports them to the event object; afterwards single commands go
 * through Exchange, mailbox listings through Listing and runs of commands through RunBatch.
 * Replies are matched to commands by order alone, so a reply left unread would be taken for the
 * answer to a later command. outOfStep_ records that state: RunBatch, Capabilities and Quit test
 * it first, while Exchange and Listing leave that to their callers.
 */
#include <winsock2.h>
#include "receive/pop3_session.h"
#include "text/text_util.h"

// The kind of failure is looked at first, and the socket error code counts only for kinds that
// have no text of their own here. Error 0 then gives an empty text.
std::string LineFailureText(LineChannel::Failure failure, int error) {
    switch (failure) {
    case LineChannel::Failure::None:
        return "";
    case LineChannel::Failure::Stopped:
        return "Stopped.";
    case LineChannel::Failure::LineTooLong:
        return "The server sent a line without end.";
    default:
        break;
    }
    switch (error) {
    case 0:
        return "";
    case WSAETIMEDOUT:
        return "The server did not answer within 30 seconds.";
    case WSAECONNREFUSED:
        return "The server refused the connection.";
    case WSAECONNRESET:
        return "The server closed the connection.";
    case WSAENOTCONN:
        return "There is no connection to the server.";
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
    case WSATRY_AGAIN:
        return "The server name was not found.";
    case WSAEADDRNOTAVAIL:
        return "The server's address or port is not valid.";
    default: {
        char text[512] = {};
        // Inserts are ignored because no arguments are passed for the placeholders some system
        // messages contain. If the system knows no text, the buffer stays empty and only the
        // number is told.
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(error),
                       0, text, sizeof text, nullptr);
        // System messages usually end in a line break, which is cut off so that the text fits on
        // one progress line.
        std::string description = text;
        while (!description.empty() &&
               (description.back() == '\n' || description.back() == '\r' || description.back() == ' '))
            description.pop_back();
        return "Socket error " + std::to_string(error) + (description.empty() ? "." : ": " + description);
    }
    }
}

std::string Pop3Dialogue::FailureText() const { return LineFailureText(channel_.LastFailure(), channel_.LastError()); }

bool Pop3Dialogue::Exchange(const std::string& command, std::string& reply) {
    // Cleared first, so a failed write leaves an empty reply and not the one of the command
    // before. TryLogIn uses the same string for USER and PASS and depends on this.
    reply.clear();
    return channel_.Write(command) && channel_.ReadLine(reply);
}

Pop3Dialogue::Attempt Pop3Dialogue::TryLogIn(const Pop3LogInSettings& s, std::string& status) {
    if (channel_.IsOpen()) Quit();
    // What was learned about one connection must not carry over to the next, which may offer other
    // capabilities and has no replies due.
    caps_ = {};
    capsAsked_ = false;
    outOfStep_ = false;
    std::string greeting;
    bool opened = s.ssl ? channel_.Connect("127.0.0.1", 110) : channel_.Connect(s.host, s.port);
    opened = opened && channel_.ReadLine(greeting);
    if (!opened) {
        // The cause is read before Quit uses the channel again.
        const bool stopped = channel_.LastFailure() == LineChannel::Failure::Stopped;
        if (!s.ssl && !stopped) {
            status = channel_.LastError() == WSAETIMEDOUT ? "Server TIME OUT..." : "No reply from Server.";
            events_.Progress(3, status);
        }
        Quit();
        return stopped ? Attempt::Stopped : Attempt::Failed;
    }

    events_.Progress(3, s.title + " found. Authorizing...");
    std::string reply;
    const bool userAnswered = Exchange("USER " + s.logInName, reply);
    if (!userAnswered || reply.compare(0, 3, "+OK") != 0) {
        // A reply that never came is told by its reason.
        const std::string said = userAnswered || !reply.empty() ? reply : FailureText();
        events_.Progress(3, "");
        if (!s.ssl) events_.Progress(3, "Error: " + said);
        status = "Error: " + said;
        const bool stopped = channel_.LastFailure() == LineChannel::Failure::Stopped;
        if (channel_.Failed()) {
            Quit();
        } else {
            std::string ignored;
            Exchange("QUIT", ignored);
            Quit();
        }
        return stopped ? Attempt::Stopped : Attempt::Failed;
    }

    const bool passAnswered = Exchange("PASS " + s.password, reply);
    // Tested before the empty reply below, because a Stop can leave the reply empty too and would
    // then be told as a wrong password.
    if (channel_.LastFailure() == LineChannel::Failure::Stopped) {
        Quit();
        return Attempt::Stopped;
    }
    if (ansi::Trim(reply).empty()) {
        // The server hung up or said nothing: no retry, the password is the likely cause.
        if (!s.ssl) {
            events_.Progress(2, "Error: Password incorrect?");
            events_.Progress(3, "..or Server down..?");
        }
        status = "Error: Password incorrect?";
        // The connection is closed before the wait, so it is not held open for those five seconds.
        // Dropped then makes LogIn return without asking for a retry.
        Drop();
        events_.Wait(5000);
        return Attempt::Dropped;
    }
    if (passAnswered && reply.compare(0, 3, "+OK") == 0) {
        events_.Connected(true, false);
        return Attempt::Authorized;
    }
    if (!s.ssl) events_.Progress(3, "Error: " + reply);
    status = "Error: " + reply;
    Quit();
    return Attempt::Failed;
}

// Only a Failed attempt leads to another one. The question comes before attempts 2 and 3, and the
// default AskRetry answers false, so an event object that does not override it gets a single
// attempt.
bool Pop3Dialogue::LogIn(const Pop3LogInSettings& s, std::string& status, bool& stopped) {
    stopped = false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1) {
            if (!events_.AskRetry(s.ssl, status)) {
                Quit();
                events_.Connected(false, true);
                return false;
            }
            events_.Connected(false, false);
        }
        // Has to come before TryLogIn, which for an SSL account connects straight to the tunnel's
        // local port.
        if (!events_.PrepareTunnel(attempt)) return false;
        if (attempt > 1 && !s.ssl) {
            events_.Progress(2, "Retry # " + std::to_string(attempt));
            events_.Progress(3, "");
        }
        switch (TryLogIn(s, status)) {
        case Attempt::Authorized:
            return true;
        case Attempt::Dropped:
            return false;
        case Attempt::Stopped:
            stopped = true;
            events_.Connected(false, true);
            return false;
        case Attempt::Failed:
            events_.Connected(false, true);
            break;
        }
    }
    // Reached only after three failed attempts, since the other outcomes return from inside the
    // loop.
    events_.Progress(3, "No reply from server, please try later.");
    events_.Wait(2000);
    Quit();
    events_.Connected(false, true);
    if (s.ssl) events_.RemoveTunnel();
    return false;
}

const Pop3Capabilities& Pop3Dialogue::Capabilities() {
    if (capsAsked_ || !channel_.IsOpen() || OutOfStep()) return caps_;
    // Set before the command goes out, so a CAPA that is refused or fails is not repeated on this
    // connection. caps_ then keeps its reset value and offers nothing, which makes batches run one
    // command at a time.
    capsAsked_ = true;
    std::string status, block;
    if (!channel_.Write("CAPA") || !channel_.ReadLine(status)) return caps_;
    if (status.compare(0, 3, "+OK") != 0) return caps_;
    if (channel_.ReadBlock(block, false)) caps_ = ParseCapabilities(block);
    return caps_;
}

bool Pop3Dialogue::Listing(const std::string& command, std::string& block, bool& refused) {
    refused = false;
    block.clear();
    std::string status;
    if (!channel_.Write(command) || !channel_.ReadLine(status)) return false;
    // A refusal is a single line. Reading a block after it would wait for lines that do not come.
    if (status.compare(0, 3, "+OK") != 0) {
        refused = true;
        return false;
    }
    return channel_.ReadBlock(block, false);
}

// The status line does not show whether more lines follow, so the caller has to say so from the
// command it sent. whole is set last, which leaves a reply marked as cut whichever of the two
// reads fails.
bool Pop3Dialogue::ReadReply(bool multiLine, bool unstuff, Pop3Reply& reply,
                             const std::function<void(size_t)>& progress) {
    reply.status.clear();
    reply.block.clear();
    reply.whole = false;
    if (!channel_.ReadLine(reply.status)) return false;
    if (multiLine && reply.Positive() && !channel_.ReadBlock(reply.block, unstuff, progress)) return false;
    reply.whole = true;
    return true;
}

// Each turn sends what the window allows and then reads one reply. With 100 commands and a window
// of 64, 64 go out first; when 32 replies have been read, 32 more follow, and the last 4 go after
// another 32 replies.
bool Pop3Dialogue::RunBatch(const Batch& b) {
    if (OutOfStep()) return false;
    // Pipelining may itself send CAPA, which is in order here because no command of the batch is
    // out yet. With mayPipeline false it is not called, so the batch causes no CAPA.
    CommandWindow window(b.count, b.window, b.mayPipeline && Pipelining());
    while (!window.Done()) {
        for (size_t n = window.ToSend(); n > 0; --n) {
            if (b.before && !b.before(window.NextToSend())) {
                // The result is still true, because the connection has not failed; a caller that
                // wants to go on has to look at OutOfStep.
                if (window.InFlight() > 0) outOfStep_ = true;
                return true;
            }
            if (!channel_.Write(b.command(window.NextToSend()))) return false;
            window.Sent(1);
        }
        const size_t index = window.NextToAnswer();
        const bool multiLine = b.multiLine && b.multiLine(index);
        Pop3Reply reply;
        std::function<void(size_t)> progress;
        if (b.progress) progress = [&](size_t bytes) { b.progress(index, bytes); };
        const bool read = ReadReply(multiLine, b.unstuff, reply, progress);
        window.Answered();
        // Called even when the read failed, so that the handler can see how far the reply came.
        // Its answer counts only if the read succeeded.
        const Step step = b.reply(index, reply);
        if (!read) return false;
        if (step == Step::Next) continue;
        if (step == Step::Abandon) {
            if (window.InFlight() > 0) outOfStep_ = true;
            return true;
        }
        // The replies still due are read, so that the next command meets its own reply.
        while (window.InFlight() > 0) {
            const size_t due = window.NextToAnswer();
            // The same multi-line test is needed for dropped replies, or the lines of a block
            // would be counted as the status lines of the commands after it.
            if (!ReadReply(b.multiLine && b.multiLine(due), b.unstuff, reply, nullptr)) return false;
            window.Answered();
        }
        return true;
    }
    return true;
}

bool Pop3Dialogue::Verify(const std::vector<ListedMessage>& messages, size_t& firstChanged) {
    firstChanged = messages.size();
    if (messages.empty()) return true;
    ServerListing listing;
    std::string block;
    bool refused = false;
    listing.ByUid = ListingByUid(messages);
    if (listing.ByUid && !Listing("UIDL", block, refused)) {
        if (!refused) return false;
        // A refused UIDL is no failure: the comparison changes to sizes, and the LIST below is
        // tried on the same connection.
        listing.ByUid = false;
    }
    if (!listing.ByUid && !Listing("LIST", block, refused)) {
        if (!refused) return false;
        // No listing of the whole mailbox: each message alone, as LIST n.
        bool same = true;
        Batch b;
        b.count = messages.size();
        b.command = [&](size_t i) { return "LIST " + std::to_string(messages[i].Number); };
        b.reply = [&](size_t i, Pop3Reply& reply) {
            // A cut reply says nothing about the message, so firstChanged stays untouched;
            // RunBatch returns false for it in any case.
            if (!reply.whole) return Step::Abandon;
            same = ListReplyMatches(reply.status, messages[i].Number, messages[i].Octets);
            if (same) return Step::Next;
            firstChanged = i;
            // One difference is enough. Stop and not Abandon, because LIST commands already sent
            // still have replies due and the session is to remain usable.
            return Step::Stop;
        };
        return RunBatch(b);
    }
    for (const ListingLine& line : ParseListing(block)) listing.Values.emplace(line.Number, line.Value);
    firstChanged = FirstNotSame(messages, listing);
    return true;
}

bool Pop3Dialogue::VerifyOne(const ListedMessage& m, bool& same) {
    same = false;
    const std::string number = std::to_string(m.Number);
    std::string reply;
    if (!m.Uid.empty()) {
        if (!Exchange("UIDL " + number, reply)) return false;
        std::string uid;
        // A readable reply for this number decides the matter, even when the id differs. A refusal
        // or a reply that does not parse goes on to LIST.
        if (ParseListingReply(reply, m.Number, uid)) {
            same = uid == m.Uid;
            return true;
        }
    }
    if (!Exchange("LIST " + number, reply)) return false;
    same = ListReplyMatches(reply, m.Number, m.Octets);
    return true;
}

QuitOutcome Pop3Dialogue::Quit(std::string* refusal) {
    if (!channel_.IsOpen()) return QuitOutcome::NoSession;
    if (OutOfStep()) {
        // The next line to arrive could belong to an earlier command, so an answer to QUIT could
        // not be recognised and none is awaited.
        channel_.WriteWithoutWaiting("QUIT");
        Drop();
        return QuitOutcome::Lost;
    }
    QuitOutcome result = QuitOutcome::Lost;
    // A refusal is answered with another QUIT, three in all at most, and refusal receives the text
    // of the latest one. A failed exchange ends the loop at once.
    for (int tries = 0; tries < 3; ++tries) {
        std::string reply;
        if (!Exchange("QUIT", reply)) break;
        if (reply.compare(0, 3, "+OK") == 0) {
            result = QuitOutcome::Confirmed;
            break;
        }
        result = QuitOutcome::Refused;
        if (refusal) *refusal = reply;
    }
    Drop();
    return result;
}

void Pop3Dialogue::Drop() {
    channel_.Close();
    // Replies still due go away with the connection, so the mark goes too. caps_ and capsAsked_
    // stay until the next log-in resets them.
    outOfStep_ = false;
}
