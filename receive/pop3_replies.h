#pragma once
// Pieces of the POP3 dialogue that need no socket: the capabilities a CAPA reply names, the lines
// of a LIST or UIDL listing, and the bookkeeping of commands sent ahead of their replies
// (pipelining).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the server said it offers in its reply to CAPA (RFC 2449).
struct Pop3Capabilities {
    bool Answered = false;  // CAPA was answered "+OK"
    bool Pipelining = false;
    bool Uidl = false;
};
// The capabilities of a CAPA reply's lines (the block after "+OK"); the names ignore case.
Pop3Capabilities ParseCapabilities(std::string_view block);

// One line of a LIST or UIDL listing: "n value".
struct ListingLine {
    int Number = 0;
    std::string Value;
};
// The lines of a listing block (the lines after "+OK", CR LF each); lines that do not start
// with a message number are left out.
std::vector<ListingLine> ParseListing(std::string_view block);
// The value of a one-message reply "+OK n value" for message n; false for a refusal or another
// message's number.
bool ParseListingReply(std::string_view reply, int number, std::string& value);

// Commands sent ahead of their replies. One at a time, a command goes out only when the reply
// to the one before has been read. Pipelined, up to `window` commands are in flight; the window
// is topped up once half of it has been answered, so that commands leave in batches.
class CommandWindow {
public:
    CommandWindow(size_t commands, size_t window, bool pipelined);
    // How many commands to send now.
    size_t ToSend() const;
    void Sent(size_t count) { sent_ += count; }
    void Answered() { ++answered_; }
    size_t NextToSend() const { return sent_; }
    size_t NextToAnswer() const { return answered_; }
    size_t InFlight() const { return sent_ - answered_; }
    bool Done() const { return answered_ == commands_; }

private:
    size_t commands_;
    size_t window_;
    size_t sent_ = 0;
    size_t answered_ = 0;
};
