/*
 * Turns header-grid rows into the lists of messages to fetch or delete, reads a finished RETR
 * reply, and tests whether a message on the server is still the one listed earlier. Rows become
 * HeaderRowMarks first, and both DownloadList and PlanDeletion work on those and pass over rows
 * where IsMessage is false. RetrReplyComplete tells when a growing reply is whole, after which
 * StoredMessageFromRetr can take it apart. The functions share no state; results depend on the
 * arguments alone.
 */
#include "receive/transfer_plan.h"
#include <algorithm>
#include <cstdio>
#include "text/text_util.h"

namespace {

// A whole positive number, or 0: the account and message columns hold nothing else.
int PositiveNumber(const std::string& cell) {
    const std::string t = ansi::Trim(cell);
    // Nine digits at most, so the largest value, 999999999, fits an int without an overflow test
    // in the loop.
    if (t.empty() || t.size() > 9) return 0;
    int value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// ---- The marks of a header grid row ---------------------------------------------------------

long long OctetCountOf(const std::string& cell) {
    const std::string t = ansi::Trim(cell);
    // Fifteen digits stay well within a long long. A sign or an inner blank gives -1, which keeps
    // "no size" apart from a real size of 0.
    if (t.empty() || t.size() > 15) return -1;
    long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

HeaderRowMarks HeaderRowMarksFromText(int row, const std::string& rowText) {
    std::vector<std::string> cells(1);
    for (char c : rowText) {
        if (c == '\xFF') cells.emplace_back();
        else cells.back() += c;
    }
    // Pads short rows with empty cells, so the fixed indexes below are valid for any text, even an
    // empty one. Indexes count from 0 where the header's columns count from 1: cells[16] is column
    // 17.
    cells.resize(20);
    HeaderRowMarks m;
    m.Row = row;
    m.Account = PositiveNumber(cells[0]);
    m.Number = PositiveNumber(cells[1]);
    m.ListMark = ansi::Trim(cells[2]);
    m.DeleteMark = ansi::Trim(cells[3]);
    m.Picture = ansi::Trim(cells[6]);
    m.Sender = cells[8];
    m.Download = ansi::Trim(cells[9]);
    m.Date = cells[12];
    m.Address = cells[14];
    m.Octets = OctetCountOf(cells[16]);
    m.SenderMark = cells[18];
    // Account and Number are set together or not at all: account 12 with an empty number cell ends
    // as 0 and 0.
    if (!m.IsMessage()) m.Account = m.Number = 0;
    return m;
}

// ---- Download ---------------------------------------------------------------------------------

namespace {

bool IsFlagCharacter(char c) { return (c >= '1' && c <= '5') || (c >= 'A' && c <= 'F'); }

}  // namespace

char FileNameFlagFor(const std::string& pictureCode) {
    // The code must be exactly one character: "3" gives '3', while "Z", "12" and an empty text
    // give a blank.
    return pictureCode.size() == 1 && IsFlagCharacter(pictureCode[0]) ? pictureCode[0] : ' ';
}

std::vector<MarkedMessage> DownloadList(const std::vector<HeaderRowMarks>& mainRows,
                                        const std::vector<HeaderRowMarks>& knownRows) {
    std::vector<MarkedMessage> list;
    for (const auto* rows : {&mainRows, &knownRows})
        for (const HeaderRowMarks& r : *rows)
            if (r.IsMessage() && r.Download == "D/L")
                list.push_back({r.Account, r.Number, r.Octets, FileNameFlagFor(r.Picture), r.Row, rows == &knownRows});
    // The sort puts both copies of a message side by side, which std::unique needs. It must be
    // stable: main-grid rows were added first, so for a message in both grids the main-grid entry,
    // with its Row and KnownGrid false, is the one that stays.
    std::stable_sort(list.begin(), list.end(), [](const MarkedMessage& a, const MarkedMessage& b) {
        return a.Account != b.Account ? a.Account < b.Account : a.Number < b.Number;
    });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const MarkedMessage& a, const MarkedMessage& b) {
                               return a.Account == b.Account && a.Number == b.Number;
                           }),
               list.end());
    return list;
}

bool RetrReplyComplete(const std::string& received) {
    // A partial "+O" also lands here, but without a line break it counts as unfinished, so the
    // caller goes on reading.
    if (received.compare(0, 3, "+OK") != 0) {
        // A refusal is one line; anything that does not start "+OK" ends with its first line.
        return received.find('\n') != std::string::npos;
    }
    // The five characters include the line break before the dot. In an empty message,
    // "+OK\r\n.\r\n", the status line's own break serves as that one.
    return received.size() >= 5 && received.compare(received.size() - 5, 5, "\r\n.\r\n") == 0;
}

// Copies the body in runs between dot-stuffed lines instead of line by line. For example
// "+OK\r\n..a\r\nb\r\n.\r\n" stores ".a\r\nb\r\n". An empty body gives Stored with an empty
// message, and Incomplete leaves the message empty too.
RetrResult StoredMessageFromRetr(const std::string& reply, std::string& message) {
    message.clear();
    if (reply.compare(0, 3, "+OK") != 0) {
        message = reply.substr(0, reply.find_first_of("\r\n"));
        return RetrResult::Refused;
    }
    if (reply.size() < 5 || reply.compare(reply.size() - 5, 5, "\r\n.\r\n") != 0) return RetrResult::Incomplete;
    // The lines after the status line up to the terminating "." line, so the last one keeps
    // its CR LF; a line that starts with ".." loses its first dot.
    const size_t end = reply.size() - 3;
    // The find cannot fail, because the test above proved that the reply ends with a CR LF.
    size_t i = reply.find("\r\n") + 2;
    message.reserve(end - i);
    while (i < end) {
        // Here i is at the start of a line on every pass, so two dots can only be a stuffed one.
        // Stepping over the first dot before the search also guarantees progress.
        if (reply.compare(i, 2, "..") == 0) ++i;
        const size_t cut = reply.find("\r\n..", i);
        // A run ends after the CR LF, so the line break is copied and the next pass starts on the
        // stuffed dots.
        const size_t stop = cut == std::string::npos || cut + 2 >= end ? end : cut + 2;
        message.append(reply, i, stop - i);
        i = stop;
    }
    return RetrResult::Stored;
}

// ---- Delete -----------------------------------------------------------------------------------

std::string DeleteEntryText(int account, int number) {
    // Two ints take at most 22 characters, so the text and its end mark fit. Account 3, message 12
    // gives "    3   12".
    char text[32];
    std::snprintf(text, sizeof text, "%5d%5d", account, number);
    return text;
}

DeletePlan PlanDeletion(const std::vector<HeaderRowMarks>& mainRows, const std::vector<HeaderRowMarks>& knownRows,
                        std::vector<DeleteEntry>& entries) {
    entries.clear();
    for (const auto* rows : {&mainRows, &knownRows})
        for (const HeaderRowMarks& r : *rows) {
            if (!r.IsMessage()) continue;
            // Tested before the "Del" mark, so a row with both marks refuses as well. Entries
            // gathered from earlier rows are dropped, and the caller gets an empty list with the
            // refusal.
            if (r.Download == "D/L") {
                entries.clear();
                return DeletePlan::DownloadMarked;
            }
            if (r.DeleteMark == "Del") entries.push_back({r.Account, r.Number, r.Octets});
        }
    if (entries.empty()) return DeletePlan::NothingMarked;
    // Descending order, the reverse of DownloadList; it also brings duplicates together for
    // std::unique.
    std::sort(entries.begin(), entries.end(), [](const DeleteEntry& a, const DeleteEntry& b) {
        return a.Account != b.Account ? a.Account > b.Account : a.Number > b.Number;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const DeleteEntry& a, const DeleteEntry& b) {
                                  return a.Account == b.Account && a.Number == b.Number;
                              }),
                  entries.end());
    return DeletePlan::Ready;
}

// ---- Is it still the same message? ------------------------------------------------------------

bool ListReplyMatches(const std::string& reply, int number, long long octets) {
    // An unknown size (-1) never matches. The prefix test also makes the offset of 3 below valid,
    // as the line then has at least three characters.
    if (octets < 0 || reply.compare(0, 3, "+OK") != 0) return false;
    const std::string line = reply.substr(0, reply.find_first_of("\r\n"));
    long long n = -1, size = -1;
    char extra = 0;
    // Both numbers must be read; text after them is accepted. "+OK 3 1200" matches message 3 with
    // 1200 octets.
    if (std::sscanf(line.c_str() + 3, " %lld %lld %c", &n, &size, &extra) < 2) return false;
    return n == number && size == octets;
}


Identity CheckIdentity(const ListedMessage& message, const ServerListing& listing) {
    const auto found = listing.Values.find(message.Number);
    if (found == listing.Values.end()) return Identity::Vanished;
    // An empty Uid is Changed even if the listing's value is empty too, so two missing ids never
    // pass as the same message.
    if (listing.ByUid) return found->second == message.Uid && !message.Uid.empty() ? Identity::Same : Identity::Changed;
    if (message.Octets < 0) return Identity::Changed;
    // Compared as text, so the listing must hold plain decimal digits: "01200" would not equal
    // 1200.
    return found->second == std::to_string(message.Octets) ? Identity::Same : Identity::Changed;
}

// One message without an id sends the whole list to LIST, since CheckIdentity would call that
// message Changed in a UIDL listing. An empty list gives false.
bool ListingByUid(const std::vector<ListedMessage>& messages) {
    if (messages.empty()) return false;
    for (const ListedMessage& m : messages)
        if (m.Uid.empty()) return false;
    return true;
}

// Vanished and Changed both stop the search. With no messages the result is 0, which equals
// messages.size() and so reads as "all the same".
size_t FirstNotSame(const std::vector<ListedMessage>& messages, const ServerListing& listing) {
    for (size_t i = 0; i < messages.size(); ++i)
        if (CheckIdentity(messages[i], listing) != Identity::Same) return i;
    return messages.size();
}
