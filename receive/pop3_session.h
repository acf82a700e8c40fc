#pragma once
// The POP3 dialogue (RFC 1939, with CAPA and PIPELINING of RFC 2449) over a line channel: the
// log-in with its three attempts, STAT, CAPA, listings, batches of commands whose replies are
// matched to them in order, and QUIT. No window, message box or global in here: progress lines,
// the "Retry ?" question, the connection pictures, the tunnel and the waits go out through
// Pop3Events. receive/pop3.h keeps the program's one session over it.
#include <cstddef>
#include <functional>
#include <string>
#include "base/line_channel.h"
#include "receive/pop3_replies.h"
#include "receive/transfer_plan.h"

struct Pop3LogInSettings {
    std::string title;  // the account's title, trimmed
    std::string host;
    int port = 110;
    std::string logInName;
    std::string password;
    bool ssl = false;  // through the tunnel's local end, 127.0.0.1 port 110
};

// What the dialogue tells and asks its caller. All optional.
struct Pop3Events {
    virtual ~Pop3Events() = default;
    // Lines 1 to 3 of the POP3 progress window.
    virtual void Progress(int line, const std::string& text) {}
    // Before attempts 2 and 3: true to try again. `statusText` says why the last one failed.
    virtual bool AskRetry(bool ssl, const std::string& statusText) { return false; }
    // Before every attempt (the tunnel of an SSL account): false ends the log-in.
    virtual bool PrepareTunnel(int attempt) { return true; }
    // After the third failed attempt of an SSL account.
    virtual void RemoveTunnel() {}
    // The connected picture (true) or the not-connected one; `ended` when a session just ended.
    virtual void Connected(bool connected, bool ended) {}
    // A wait of the dialogue: after a failed log-in, between STAT repeats.
    virtual void Wait(int ms) {}
};

enum class QuitOutcome {
    NoSession,  // no connection was open
    Confirmed,  // "+OK" to QUIT: deletions took effect
    Refused,    // the server refused QUIT: nothing marked for deletion was removed
    Lost,       // the connection failed before or during QUIT (then QUIT went out unanswered)
};

// One reply of a batch: its status line and, for a positive reply to a multi-line command, the
// lines up to the "." line. `whole` is false when the connection failed inside the reply.
struct Pop3Reply {
    std::string status;
    std::string block;
    bool whole = false;
    bool Positive() const { return status.compare(0, 3, "+OK") == 0; }
};

class Pop3Dialogue {
public:
    Pop3Dialogue(LineChannel& channel, Pop3Events& events) : channel_(channel), events_(events) {}

    LineChannel& Channel() { return channel_; }

    // The three attempts of a log-in; `status` holds the last failure's text. `stopped` is set
    // when the user's Stop ended it.
    bool LogIn(const Pop3LogInSettings& settings, std::string& status, bool& stopped);

    // One command and its one-line reply. False when the connection failed.
    bool Exchange(const std::string& command, std::string& reply);

    // The server's capabilities, asked once per connection with CAPA (a refusal offers none).
    const Pop3Capabilities& Capabilities();
    bool Pipelining() { return Capabilities().Pipelining; }
    bool CapabilitiesAsked() const { return capsAsked_; }

    // A listing of the whole mailbox ("LIST" or "UIDL"): false with `refused` when the server
    // refused it, false without when the connection failed.
    bool Listing(const std::string& command, std::string& block, bool& refused);

    enum class Step { Next, Stop, Abandon };
    struct Batch {
        size_t count = 0;
        std::function<std::string(size_t)> command;
        // A positive reply to this command goes on over lines up to ".".
        std::function<bool(size_t)> multiLine;
        bool unstuff = false;  // undo the dot-stuffing of the lines
        size_t window = 64;    // commands in flight when pipelining
        bool mayPipeline = true;  // false: one at a time even where the server offers more
        // Before each command goes out: false ends the batch at once, without the replies
        // still due (the session is then out of step when some are).
        std::function<bool(size_t)> before;
        // Each reply in command order. Stop: the replies still due are read and dropped, so that
        // the session stays usable; Abandon: they are not, and the session is out of step.
        std::function<Step(size_t, Pop3Reply&)> reply;
        // Bytes of a multi-line reply received so far (for progress).
        std::function<void(size_t, size_t)> progress;
    };
    // Sends the commands, pipelined when the server offers it (else one at a time), and hands
    // the replies over in order. False when the connection failed; a reply cut by the failure
    // is handed over with `whole` false first.
    bool RunBatch(const Batch& batch);

    // Whether the messages are still the ones the check listed, in one round trip: one UIDL when
    // each has a unique id, else one LIST (a server that refuses the listing is asked LIST n for
    // each). `firstChanged` is the index of the first that is not the same, messages.size() when
    // all are. False when the connection failed.
    bool Verify(const std::vector<ListedMessage>& messages, size_t& firstChanged);
    // The same for one message, without a listing of the whole mailbox: "UIDL n" when the check
    // kept its unique id (a refusal falls back), else "LIST n" with the size the check saw.
    // False when the connection failed.
    bool VerifyOne(const ListedMessage& message, bool& same);

    // QUIT: answered, unless the connection already failed or is out of step; then QUIT is sent
    // without waiting. The connection is closed in every case.
    QuitOutcome Quit(std::string* refusal = nullptr);
    // Closes without QUIT.
    void Drop();
    bool OutOfStep() const { return outOfStep_ || channel_.Failed(); }

private:
    enum class Attempt { Authorized, Dropped, Failed, Stopped };
    Attempt TryLogIn(const Pop3LogInSettings& settings, std::string& status);
    // The reason of the last failure as told to the user.
    std::string FailureText() const;
    bool ReadReply(bool multiLine, bool unstuff, Pop3Reply& reply, const std::function<void(size_t)>& progress);

    LineChannel& channel_;
    Pop3Events& events_;
    Pop3Capabilities caps_;
    bool capsAsked_ = false;
    bool outOfStep_ = false;
};

// The text told for a failure of the line channel.
std::string LineFailureText(LineChannel::Failure failure, int error);
