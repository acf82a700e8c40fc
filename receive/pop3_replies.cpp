/*
 * Reads the text of POP3 replies and works out how many commands may go out ahead of them. Both
 * block parsers cut lines off the front of a view until it is empty, and numbered lines pass
 * through SplitNumbered, which also serves the one-message reply. The views point into the
 * caller's text, so what is returned is copied into strings first. The window only counts and
 * relies on its caller to report what was sent and answered.
 */
#include "receive/pop3_replies.h"
#include <algorithm>
#include <cctype>

namespace {

// Without a line feed the whole remainder is the line and the view becomes empty, so the parsers'
// loops also end on a last line that was cut short.
std::string_view NextLine(std::string_view& text) {
    const size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// "n rest": the number and the text after the blanks that follow it.
bool SplitNumbered(std::string_view line, int& number, std::string_view& rest) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t digits = i;
    long long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        // Tested after each digit, so value cannot overflow on a long row of digits: 2147483647
        // still passes, 2147483648 does not.
        if (value > 0x7FFFFFFF) return false;
    }
    // "12" alone passes with an empty rest, while "0", "12a" and a line without digits are
    // refused.
    if (i == digits || value <= 0 || (i < line.size() && line[i] != ' ')) return false;
    while (i < line.size() && line[i] == ' ') ++i;
    number = static_cast<int>(value);
    rest = line.substr(i);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return true;
}

}  // namespace

Pop3Capabilities ParseCapabilities(std::string_view block) {
    Pop3Capabilities caps;
    caps.Answered = true;
    while (!block.empty()) {
        std::string_view line = NextLine(block);
        const std::string_view word = line.substr(0, line.find(' '));
        caps.Pipelining |= SameWord(word, "PIPELINING");
        caps.Uidl |= SameWord(word, "UIDL");
    }
    return caps;
}

std::vector<ListingLine> ParseListing(std::string_view block) {
    std::vector<ListingLine> lines;
    while (!block.empty()) {
        int number = 0;
        std::string_view rest;
        if (SplitNumbered(NextLine(block), number, rest)) lines.push_back({number, std::string(rest.substr(0, rest.find(' ')))});
    }
    return lines;
}

bool ParseListingReply(std::string_view reply, int number, std::string& value) {
    if (reply.substr(0, 3) != "+OK") return false;
    std::string_view line = reply.substr(3);
    line = line.substr(0, line.find_first_of("\r\n"));
    int n = 0;
    std::string_view rest;
    if (!SplitNumbered(line, n, rest) || n != number || rest.empty()) return false;
    value = std::string(rest.substr(0, rest.find(' ')));
    return true;
}

// A window of 0 is raised to 1, because ToSend could otherwise not release a single command.
CommandWindow::CommandWindow(size_t commands, size_t window, bool pipelined)
    : commands_(commands), window_(pipelined ? std::max<size_t>(window, 1) : 1) {}

size_t CommandWindow::ToSend() const {
    const size_t left = commands_ - sent_;
    if (left == 0) return 0;
    const size_t inFlight = InFlight();
    // With a window of 64, 33 in flight hold everything back and 32 let up to 32 more go. A window
    // of 1 halves to 0, so one command in flight is enough to wait.
    if (inFlight > window_ / 2) return 0;
    return std::min(left, window_ - inFlight);
}
