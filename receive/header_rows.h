#pragma once
// The rows of ServerHeaderTable (receive/server_headers.h) and their pieces: data in, data out.
// No window, no socket, no disk here: the check hands in the server's replies and the senders it
// read, and gets back the row text of 19 fields (fields 1-18 each followed by character 255).
#include <string>
#include <string_view>
#include <unordered_set>
#include "contacts/address_book.h"
#include "contacts/sender_lists.h"

constexpr char HeaderFieldSeparator = '\xFF';

// Field k (1 to 19) of a row, "" when the row has fewer.
std::string HeaderRowField(const std::string& row, int k);

// Sender marks of field 19.
constexpr char ListOrOwnMark = '!';
constexpr char KnownSenderMark = '\xAE';  // the registered sign
constexpr char BlackListedMark = '#';
constexpr char NoSenderMark = ' ';

// A header holding an address at this public mailing-list service is a list message.
extern const char* const MailingListServiceDomain;  // "@googlegroups.com"
// A POP3 host name containing this is a Google Mail server, which removes what it hands out.
extern const char* const GoogleMailPop3Domain;  // ".gmail.com"
bool IsGoogleMailHost(const std::string& host);
// Title and text of the Google Mail warning shown after a check that fetched from such a server.
extern const char* const GoogleMailTipTitle;
std::string GoogleMailTipText();

// The senders a fetch compares with, read once per fetch. Every test ignores case.
struct KnownSenderLists {
    AddressBookIndex Book;                         // the to-address of every address book record
    std::unordered_set<std::string> OwnAddresses;  // the sender addresses those records keep
    std::unordered_set<std::string> OwnNames;      // the sender names those records keep
    SenderLists Lists;                             // black list, white list, blocked domains

    // Adds the records of one address book file's bytes.
    void AddAddressBook(const std::string& fileName, const std::string& bytes);
};

// Field 19 for a header block: "!" for a mailing-list service message or the user's own address
// under one of the user's own names, the registered sign for an address book or white-list
// sender, "#" for a black-listed address or blocked domain (a blank with disableBlackList), else
// a blank. listAddress is field 15, replyAddress field 9.
char SenderMarkFor(std::string_view headerBlock, const std::string& listAddress, const std::string& replyAddress,
                   const KnownSenderLists& lists, int disableBlackList);

// The octet count of a "LIST n" reply: the last word of its first line ("" for an empty reply).
std::string ListReplyOctetText(const std::string& reply);
// The number an octet text begins with (0 when none).
long long OctetCountValue(const std::string& text);
// Field 17: the octet text right-aligned in 12 characters (longer texts keep their last 12).
std::string OctetCountField(const std::string& octetText);
// The header block of a "TOP n 20" reply: the reply without its closing "." line, cut after the
// line break that ends the header (it still starts with the server's "+OK" line).
std::string HeaderBlockOfTopReply(const std::string& reply);
// Field 14 for a date text of GetMessageDate, which is rewritten to local time as field 13:
// year, month, day and the time with seconds ("2007030509:14:37"); zeros when there is no date.
std::string HeaderDateSortKey(std::string& date, std::string_view zone, int utcOffsetMinutes);

// One row of ServerHeaderTable for a header block, the account, the message number and the
// server's "LIST n" reply. Tabs and characters 255 in the header count as blanks.
std::string BuildServerHeaderRow(const std::string& headerBlock, int account, int number,
                                 const std::string& listReply, const KnownSenderLists& lists,
                                 int disableBlackList, int utcOffsetMinutes);
