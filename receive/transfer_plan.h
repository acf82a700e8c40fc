#pragma once
// What Download and Delete do with the marks of the header grids, decided without a window, a
// socket or the disk: the marks of a row, the messages to fetch and to delete and their order,
// the test that a message on the server is still the one the check listed, and the bytes stored
// from a RETR reply.
#include <string>
#include <unordered_map>
#include <vector>

// ---- The marks of a header grid row ---------------------------------------------------------

struct HeaderRowMarks {
    int Row = 0;             // grid row, from 1
    int Account = 0;         // column 1, 0 when not a number above 0
    int Number = 0;          // column 2
    std::string ListMark;    // column 3: "BL", "WL" or empty
    std::string DeleteMark;  // column 4: "Del" or empty
    std::string Picture;     // column 7: priority "1".."5", flag "A".."F" or "Z"
    std::string Sender;      // column 9
    std::string Download;    // column 10: "D/L", "OK" or empty
    std::string Date;        // column 13
    std::string Address;     // column 15
    long long Octets = 0;    // column 17, -1 when it holds no number
    std::string SenderMark;  // column 19: "!", "\xAE", "#" or " "
    // A row that names a message on a server.
    bool IsMessage() const { return Account > 0 && Number > 0; }
};

// The marks of one row from its row text (cells separated by the character 255).
HeaderRowMarks HeaderRowMarksFromText(int row, const std::string& rowText);
// The octet count of a cell: its digits after leading blanks; -1 when it holds none.
long long OctetCountOf(const std::string& cell);

// ---- Download ---------------------------------------------------------------------------------

// One message to fetch.
struct MarkedMessage {
    int Account = 0;
    int Number = 0;
    long long Octets = 0;  // as the check's "LIST" gave it; -1 when the row holds none
    char Priority = ' ';   // the file name's flag character
    int Row = 0;           // the grid row it was read from
    bool KnownGrid = false;  // from the known-senders grid
};
// The rows marked "D/L" of both grids, in fetching order: account by account, ascending message
// numbers; a message in both lists is taken once.
std::vector<MarkedMessage> DownloadList(const std::vector<HeaderRowMarks>& mainRows,
                                        const std::vector<HeaderRowMarks>& knownRows);
// The file name's flag character for the grid's picture code: "1".."5" and "A".."F" stay,
// anything else is a blank.
char FileNameFlagFor(const std::string& pictureCode);

// What the reply to "RETR" gave.
enum class RetrResult {
    Stored,      // complete: `message` holds what is stored
    Refused,     // the server did not answer "+OK": `message` holds its reply line
    Incomplete,  // the connection ended before the terminating line
};
// The stored bytes from the whole reply: the message the server sent, without the "+OK" status
// line and the terminating "." line, dot-stuffing undone (its own last line break stays).
RetrResult StoredMessageFromRetr(const std::string& reply, std::string& message);
// True once `received` holds a complete reply: the terminating line after a "+OK" line, or a
// whole first line that is not "+OK".
bool RetrReplyComplete(const std::string& received);

// ---- Delete -----------------------------------------------------------------------------------

// One message to delete.
struct DeleteEntry {
    int Account = 0;
    int Number = 0;
    long long Octets = 0;  // as the check's "LIST" gave it, -1 when unknown
};
enum class DeletePlan { Ready, DownloadMarked, NothingMarked };
// The rows marked "Del" of both grids, highest account and highest message number first. A row
// still marked "D/L" refuses the whole deletion.
DeletePlan PlanDeletion(const std::vector<HeaderRowMarks>& mainRows, const std::vector<HeaderRowMarks>& knownRows,
                        std::vector<DeleteEntry>& entries);
// The entry as a 10-character text: account and message number right-aligned in 5 each.
std::string DeleteEntryText(int account, int number);

// ---- Is it still the same message? ------------------------------------------------------------

// True when a reply to "LIST n" names message n with exactly the octet count of the check.
bool ListReplyMatches(const std::string& reply, int number, long long octets);

// A message as the check listed it.
struct ListedMessage {
    int Number = 0;
    long long Octets = -1;  // -1 when the row holds no size
    std::string Uid;        // "" when the check got no UIDL
};
// What one "UIDL" or one "LIST" of the whole mailbox said now.
struct ServerListing {
    bool ByUid = false;  // a UIDL listing; else a LIST listing
    std::unordered_map<int, std::string> Values;  // message number: unique id, or octets as text
};
enum class Identity {
    Same,
    Changed,  // another unique id, or (without one) another size
    Vanished, // the number is no longer on the server
};
// A UIDL listing compares unique ids; a LIST listing compares sizes (a message of unknown size
// counts as changed).
Identity CheckIdentity(const ListedMessage& message, const ServerListing& listing);
// A UIDL listing is asked for only when every message has a unique id from the check.
bool ListingByUid(const std::vector<ListedMessage>& messages);
// The index of the first message that is not the same, or messages.size() when all are.
size_t FirstNotSame(const std::vector<ListedMessage>& messages, const ServerListing& listing);
