#pragma once
// The lines of the black list, the white list and the blocked domains: their formats, the one
// reader rule, and edits of a list's text. Lines end in CR LF (a bare LF is read as well).
#include <string>
#include <string_view>
#include <vector>

#include "text/text_util.h"

// Calls f(line, start, next) for every line of the text: the line without its line break, where it
// starts and where the next one starts. f returns false to stop.
template <typename F>
void ForEachListLine(std::string_view text, F&& f) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = 0;
        const size_t end = ansi::LineEnd(text, pos, &next);
        if (!f(text.substr(pos, end - pos), pos, next)) return;
        pos = next;
    }
}

// The key of a black- or white-list line: the text before its first blank, lower-cased, trimmed.
// A line that is empty or starts with a blank has the empty key, which matches nothing.
std::string ListLineKey(std::string_view line);
// An address as the lookups compare it: lower-cased and trimmed.
std::string AddressKey(std::string_view address);
// The domain of an address key: the text after its first "@", lower-cased and trimmed;
// "" when there is no "@".
std::string DomainOfAddress(std::string_view address);
// A blocked-domain line as every reader compares it: trimmed and lower-cased.
std::string DomainLineKey(std::string_view line);

// A value taken from a message header with CR, LF and every other control character removed,
// so that it cannot start a new line in a list file.
std::string CleanHeaderValue(std::string_view value);
// The first address of a posting-address value: the text before the first "," or ";", trimmed.
std::string FirstPostingAddress(std::string_view value);

// One black-list line with its CR LF: the address (case kept, trimmed) padded with blanks to 50
// characters (one blank when 50 or longer), the date text, a blank, the trimmed reply address.
std::string BlackListLine(std::string_view address, std::string_view date, std::string_view replyAddress);
// One white-list line with its CR LF: the address lower-cased and trimmed, padded with blanks to
// 40 characters (two blanks when 40 or longer), then the reply address lower-cased, trimmed and
// with its words capitalised.
std::string WhiteListLine(std::string_view address, std::string_view replyAddress);
// One blocked-domain line with its CR LF: the domain lower-cased and trimmed.
std::string BlockedDomainLine(std::string_view domain);

// True when a line of the list text has the address's key. No "@" in the address: false.
bool ListHasAddress(std::string_view listText, std::string_view address);
// True when a line of the blocked-domain text equals the address's domain.
bool DomainListHasAddress(std::string_view domainText, std::string_view address);

// The list text without the lines whose key is one of the addresses' keys; every other line is
// kept byte for byte.
std::string RemoveAddressLines(std::string_view listText, const std::vector<std::string>& addresses);
// The black-list text without the lines whose key's domain is one of the domains.
std::string RemoveDomainLines(std::string_view listText, const std::vector<std::string>& domains);
// Text to add to a file so that `lines` start on a line of their own: a CR LF first when the
// file's text does not end with a line break.
std::string AppendedListText(std::string_view fileText, std::string_view lines);

