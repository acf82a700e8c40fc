/*
 * Turns a server's LIST and TOP replies into rows of the header table and takes single fields out
 * of such rows again. BuildServerHeaderRow is the centre: it blanks separators in the header
 * block, gathers priority, addresses, date, size and sort keys through the helpers, and has
 * SenderMarkFor compare the sender with the KnownSenderLists. Those lists belong to the caller and
 * must be filled before rows are built, or their senders come out unmarked. Nothing is kept here
 * between calls.
 */
#include "receive/header_rows.h"
#include "text/text_util.h"
#include "decode/header_fields.h"
#include "mailbox/index_file.h"

// Skips k - 1 separators and returns the text up to the next one, or up to the end of the row for
// field 19, which has no separator behind it. A k below 1 gives field 1.
std::string HeaderRowField(const std::string& row, int k) {
    size_t start = 0;
    for (int i = 1; i < k; ++i) {
        size_t sep = row.find(HeaderFieldSeparator, start);
        if (sep == std::string::npos) return "";
        start = sep + 1;
    }
    size_t end = row.find(HeaderFieldSeparator, start);
    return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const char* const MailingListServiceDomain = "@googlegroups.com";
const char* const GoogleMailPop3Domain = ".gmail.com";
const char* const GoogleMailTipTitle = "GMAIL MESSAGES";

// The host is lower-cased first, so POP.GMAIL.COM matches; the leading dot of the constant keeps a
// bare gmail.com from matching.
bool IsGoogleMailHost(const std::string& host) { return ansi::Lower(host).find(GoogleMailPop3Domain) != std::string::npos; }

std::string GoogleMailTipText() {
    return "\r\nATTENTION!\r\n\r\n"
           "Google Mail REMOVES messages immediately from their POP3 server once they are downloaded! "
           "They do not offer a real option to leave copies of the messages on the server...\r\n\r\n"
           "This also applies to messages which you open for viewing in either "
           "the Plain Text Window or in OM's Browser Window.\r\n\r\n"
           "After reading messages on-line, they will be removed by GMail !!\r\n\r\n"
           "You are best advised to download the messages you want directly "
           "to your hard disk, by marking them and clicking on the D/L button.";
}

void KnownSenderLists::AddAddressBook(const std::string& fileName, const std::string& bytes) {
    AddToAddressBookIndex(Book, fileName, bytes);
    const size_t count = AddressRecordCount(bytes.size());
    for (size_t n = 0; n < count; ++n) {
        // Records have a fixed size, so record n starts n * AddressRecordSize bytes into the file.
        AddressRecord record = AddressRecordFromBytes(bytes.data() + n * AddressRecordSize);
        // An empty own address or name would make every sender without one look like the user.
        std::string address = AddressKey(AddressFieldText(record.SenderAddress));
        if (!address.empty()) OwnAddresses.insert(std::move(address));
        std::string name = AddressKey(AddressFieldText(record.SenderName));
        if (!name.empty()) OwnNames.insert(std::move(name));
    }
}

char SenderMarkFor(std::string_view headerBlock, const std::string& listAddress, const std::string& replyAddress,
                   const KnownSenderLists& lists, int disableBlackList) {
    // The order of the tests decides. This one searches the whole header block and comes first, so
    // a list message gets "!" even when its sender is black-listed.
    if (ansi::FindNoCase(headerBlock, MailingListServiceDomain) != ansi::npos) return ListOrOwnMark;
    const std::string key = AddressKey(listAddress);
    // An own address is settled here, before the address book and the black list are asked: under
    // a name that is not the user's it gets a blank, whatever those lists hold.
    if (!key.empty() && lists.OwnAddresses.count(key))
        return lists.OwnNames.count(AddressKey(replyAddress)) ? ListOrOwnMark : NoSenderMark;
    if (!key.empty() && (lists.Book.Find(key) || lists.Lists.WhiteKeys.count(key))) return KnownSenderMark;
    if (lists.Lists.BlackHit(key) != SenderListHit::None) return disableBlackList ? NoSenderMark : BlackListedMark;
    return NoSenderMark;
}

std::string ListReplyOctetText(const std::string& reply) {
    std::string line = reply.substr(0, reply.find("\r\n"));
    // Trailing blanks go first, or the last word would come out empty. "+OK 3 1204" gives "1204";
    // a line of one word is returned whole.
    size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    size_t blank = line.rfind(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

long long OctetCountValue(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    long long value = 0;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The test comes before the multiplication, so the result cannot pass 999999999999999;
        // further digits are ignored.
        if (value > 99999999999999LL) break;  // far beyond any message; keeps the sum in range
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string OctetCountField(const std::string& octetText) {
    if (octetText.size() >= 12) return octetText.substr(octetText.size() - 12);
    // Leading blanks make text order follow number order: "1204" gets eight of them and sorts
    // before "15000" with seven.
    return std::string(12 - octetText.size(), ' ') + octetText;
}

std::string HeaderBlockOfTopReply(const std::string& reply) {
    std::string text = reply;
    size_t end = text.rfind("\r\n.\r\n");
    if (end != std::string::npos) text.resize(end + 2);
    size_t blankLine = text.find("\r\n\r\n");
    // The + 2 keeps the line break of the last header line and drops the blank line and the body
    // lines after it.
    if (blankLine != std::string::npos) text.resize(blankLine + 2);
    return text;
}

std::string HeaderDateSortKey(std::string& date, std::string_view zone, int utcOffsetMinutes) {
    // The split drops the seconds, which no zone shift changes; take them from the text first.
    std::string seconds = "00";
    if (date.size() > 12) {
        size_t first = date.find(':', 12);
        size_t second = first == std::string::npos ? first : date.find(':', first + 1);
        // Seconds count when the two colons stand three apart and two digits follow: "09:14:37"
        // gives "37", while a time of "09:14" keeps "00".
        if (second != std::string::npos && second - first == 3 && second + 2 < date.size() &&
            ansi::AllDigits(date.substr(second + 1, 2)))
            seconds = date.substr(second + 1, 2);
    }
    std::string day, month, year, time;
    SplitDateForSorting(date, zone, day, month, year, time, utcOffsetMinutes);
    // Each part is checked before it enters the key, since one odd part would upset the text order
    // of the column; the zeros sort before real dates.
    if (!ansi::AllDigits(year) || year.size() != 4 || !ansi::AllDigits(month) || !ansi::AllDigits(day) || time.size() != 5 ||
        !ansi::AllDigits(time.substr(0, 2)) || time[2] != ':' || !ansi::AllDigits(time.substr(3, 2)))
        return "00000000" "00:00:00";
    return year + month + day + time + ":" + seconds;
}

std::string BuildServerHeaderRow(const std::string& headerBlock, int account, int number,
                                 const std::string& listReply, const KnownSenderLists& lists,
                                 int disableBlackList, int utcOffsetMinutes) {
    std::string block = headerBlock;
    // HeaderRowField finds fields by counting separators, so one inside a subject or name would
    // shift the fields behind it. They are blanked in a copy before anything is extracted.
    for (char& c : block)
        if (c == '\t' || c == HeaderFieldSeparator) c = ' ';

    const std::string priority = GetMessagePriority(block);
    const std::string reply = GetReplyAddress(block).text;
    const std::string subject = GetMessageSubject(block);
    MessageDate messageDate = GetMessageDate(block);
    std::string& date = messageDate.text;
    // Must run before the fields are gathered: it rewrites date, a reference into messageDate, and
    // the rewritten text becomes field 13.
    const std::string sortKey = HeaderDateSortKey(date, messageDate.MessageTimeZone, utcOffsetMinutes);
    const std::string listAddress = GetListPostAddress(block);
    const std::string from = GetFromField(block);
    const std::string octets = ListReplyOctetText(listReply);
    const char mark = SenderMarkFor(block, listAddress, reply, lists, disableBlackList);

    const std::string fields[18] = {std::to_string(account), std::to_string(number), "BL", " ", " ", " ",
                                    priority, " ", reply, " ", subject,
                                    MessageSizeText(static_cast<uint64_t>(OctetCountValue(octets))),
                                    date, sortKey, listAddress, from, OctetCountField(octets), " "};
    std::string row;
    for (const std::string& field : fields) {
        row += field;
        row += HeaderFieldSeparator;
    }
    row += mark;
    return row;
}
