/*
 * Builds, searches and edits the text of the address and domain lists in memory, without touching
 * a file. Writers and readers meet in the keys: a line is found or removed by its lower-cased
 * first word or domain, so case and the columns after the address do not matter. Removal returns a
 * new text, while AppendedListText returns just the piece to add.
 */
#include "contacts/list_lines.h"
#include <unordered_set>
#include "base/text_search.h"

namespace {

// At least one blank always follows the text, which ListLineKey needs to find the end of the
// address. With width 50, 9 characters get 41 blanks and 50 characters get minimumGap.
std::string Padded(std::string text, size_t width, size_t minimumGap) {
    text.append(text.size() < width ? width - text.size() : minimumGap, ' ');
    return text;
}

}  // namespace

std::string ListLineKey(std::string_view line) {
    // The text before the first blank holds no blank, so it is trimmed already.
    return ansi::Lower(line.substr(0, line.find(' ')));
}

std::string AddressKey(std::string_view address) {
    return ansi::Trim(ansi::Lower(address));
}

std::string DomainOfAddress(std::string_view address) {
    std::string key = AddressKey(address);
    size_t at = key.find('@');
    return at == std::string::npos ? std::string() : ansi::Trim(key.substr(at + 1));
}

std::string DomainLineKey(std::string_view line) {
    return ansi::Trim(ansi::Lower(line));
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there, fall below
// 0x20 and be dropped. Tabs go too, and "Ann", CR, LF, "Bob" becomes "AnnBob".
std::string CleanHeaderValue(std::string_view value) {
    std::string clean;
    clean.reserve(value.size());
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    return clean;
}

std::string FirstPostingAddress(std::string_view value) {
    return ansi::Trim(value.substr(0, value.find_first_of(",;")));
}

// Only the ends of the addresses are trimmed and the date goes in unchanged, so line breaks inside
// the values must be gone before the call.
std::string BlackListLine(std::string_view address, std::string_view date, std::string_view replyAddress) {
    return Padded(ansi::Trim(address), 50, 1) + std::string(date) + " " + ansi::Trim(replyAddress) + "\r\n";
}

std::string WhiteListLine(std::string_view address, std::string_view replyAddress) {
    std::string name = AddressKey(replyAddress);
    CapitalizeWords(name);
    return Padded(AddressKey(address), 40, 2) + name + "\r\n";
}

std::string BlockedDomainLine(std::string_view domain) {
    return DomainLineKey(domain) + "\r\n";
}

// The key holds an "@" and so is never empty, which keeps lines led by a blank from matching. The
// search ends at the first hit.
bool ListHasAddress(std::string_view listText, std::string_view address) {
    if (address.find('@') == std::string_view::npos) return false;
    std::string key = AddressKey(address);
    bool found = false;
    ForEachListLine(listText, [&](std::string_view line, size_t, size_t) {
        // The key is the first word; a line led by a blank has an empty one.
        std::string_view word = line.substr(0, line.find(' '));
        found = word.size() == key.size() && ansi::EqualsNoCase(word, key);
        return !found;
    });
    return found;
}

bool DomainListHasAddress(std::string_view domainText, std::string_view address) {
    std::string domain = DomainOfAddress(address);
    if (domain.empty()) return false;
    bool found = false;
    ForEachListLine(domainText, [&](std::string_view line, size_t, size_t) {
        // A line shorter than the domain cannot equal it, so the length test saves making a key.
        // The whole domain must agree: "shop.com" does not cover "mail.shop.com".
        found = line.size() >= domain.size() && DomainLineKey(line) == domain;
        return !found;
    });
    return found;
}

namespace {

// The list text without the lines whose key (as `lineKey` makes it) is one of `keys`.
template <typename LineKey>
std::string RemoveKeyedLines(std::string_view listText, const std::unordered_set<std::string>& keys, LineKey lineKey) {
    std::string kept;
    kept.reserve(listText.size());
    ForEachListLine(listText, [&](std::string_view line, size_t pos, size_t next) {
        std::string key = lineKey(line);
        // The span from pos to next includes the line break, so kept lines come through unchanged.
        if (key.empty() || !keys.count(key)) kept.append(listText.substr(pos, next - pos));
        return true;
    });
    return kept;
}

// Blank values are left out, so an empty entry in the caller's list removes nothing.
template <typename MakeKey>
std::unordered_set<std::string> KeySet(const std::vector<std::string>& values, MakeKey makeKey) {
    std::unordered_set<std::string> keys;
    for (const std::string& value : values) {
        std::string key = makeKey(value);
        if (!key.empty()) keys.insert(key);
    }
    return keys;
}

}  // namespace

std::string RemoveAddressLines(std::string_view listText, const std::vector<std::string>& addresses) {
    return RemoveKeyedLines(listText, KeySet(addresses, [](const std::string& a) { return AddressKey(a); }),
                            [](std::string_view line) { return ListLineKey(line); });
}

std::string RemoveDomainLines(std::string_view listText, const std::vector<std::string>& domains) {
    return RemoveKeyedLines(listText, KeySet(domains, [](const std::string& d) { return DomainLineKey(d); }),
                            [](std::string_view line) { return DomainOfAddress(ListLineKey(line)); });
}

std::string AppendedListText(std::string_view fileText, std::string_view lines) {
    std::string text;
    if (!fileText.empty() && fileText.back() != '\n') text = "\r\n";
    text.append(lines);
    return text;
}
