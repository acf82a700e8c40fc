/*
 * Compares the address book with the black list and the blocked domains, working on texts passed
 * in and returning new values, so nothing here opens a file or keeps state between calls.
 * CheckBlackListTexts drives the check: it looks for a black-listed address, then for a blocked
 * domain, and stops at the first hit; when neither is found it counts the black-list keys by
 * domain and derives the offer from that tally. MoveDomainsInTexts is the separate later step that
 * turns the chosen domains into new texts for both lists.
 */
#include "contacts/black_list_check.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>
#include "contacts/list_lines.h"

namespace {

bool HasAt(std::string_view text) { return text.find('@') != std::string_view::npos; }

// The text after the first "@" of an address key.
std::string_view AfterAt(std::string_view key) {
    const size_t at = key.find('@');
    return at == std::string_view::npos ? std::string_view() : key.substr(at + 1);
}

// The fixed width makes text order agree with number order up to 999999: "    12" sorts above "
// 9" because a digit is greater than a blank. SpammerTally's sort and SpammerOffer's comparison
// both depend on it.
std::string CountText(int count) {
    char text[16];
    std::snprintf(text, sizeof text, "%6d", count);
    return text;
}

// Fills all four lines, so the counts written before a stop are replaced, not mixed with the
// message.
std::array<std::string, 4> StopLines(const char* first, std::string second, const char* third) {
    return {first, std::move(second), third, "Please remove from one of these files."};
}

}  // namespace

std::vector<std::string> BlackListKeys(std::string_view blackText) {
    std::vector<std::string> keys;
    ForEachListLine(blackText, [&](std::string_view line, size_t, size_t) {
        std::string key = ListLineKey(line);
        if (!key.empty()) keys.push_back(std::move(key));
        return true;
    });
    return keys;
}

std::vector<std::string> ListTextLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachListLine(text, [&](std::string_view line, size_t, size_t) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

int FirstBlackListedEntry(const std::vector<CheckedBookEntry>& book, const std::vector<std::string>& blackKeys) {
    // The set's nodes come from a few large blocks: one allocation each is slow on a big list.
    std::pmr::monotonic_buffer_resource nodes(blackKeys.size() * 48 + 1024);
    // The set holds views into blackKeys rather than copies, so that vector must not change while
    // the set is in use.
    std::pmr::unordered_set<std::string_view> keys(&nodes);
    keys.reserve(blackKeys.size());
    for (const std::string& key : blackKeys) keys.insert(key);
    for (size_t i = 0; i < book.size(); ++i) {
        const std::string key = AddressKey(book[i].ToAddress);
        // A record whose address has no "@", an empty one included, is passed over even if the
        // black list holds the same text.
        if (HasAt(key) && keys.count(key)) return static_cast<int>(i);
    }
    return -1;
}

int FirstBlockedEntry(const std::vector<CheckedBookEntry>& book, const std::vector<std::string>& domainLines) {
    // Lines are taken as they stand: one with blanks around its domain matches nothing.
    std::unordered_set<std::string> domains;
    for (const std::string& line : domainLines) domains.insert(ansi::Lower(line));
    for (size_t i = 0; i < book.size(); ++i) {
        const std::string key = AddressKey(book[i].ToAddress);
        if (HasAt(key) && domains.count(std::string(AfterAt(key)))) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> SpammerTally(const std::vector<std::string>& blackKeys,
                                      const std::vector<CheckedBookEntry>& book) {
    // Keys are lower-cased and hold no blanks, so the text after "@" is the domain as it is
    // kept; the counts stay in first-seen order until the sort.
    struct Count {
        std::string_view domain;
        int count = 0;
    };
    std::vector<Count> tally;
    // Maps a domain to its index in the tally. Its views, like those in Count, point into
    // blackKeys.
    std::unordered_map<std::string_view, size_t> where;
    for (const std::string& key : blackKeys) {
        const std::string_view domain = AfterAt(key);
        if (domain.empty()) continue;
        auto [it, added] = where.try_emplace(domain, tally.size());
        if (added) tally.push_back({domain, 0});
        ++tally[it->second].count;
    }
    std::unordered_set<std::string> used;
    for (const CheckedBookEntry& entry : book) {
        // This key lives for one pass of the loop, so the set takes a copy of the domain, not a
        // view.
        const std::string key = AddressKey(entry.ToAddress);
        if (HasAt(key)) used.insert(std::string(AfterAt(key)));
    }
    std::vector<std::string> entries;
    entries.reserve(tally.size());
    // The mark goes at the end, where it leaves the count's six characters and the domain in place
    // for the sort.
    for (const Count& c : tally)
        entries.push_back(CountText(c.count) + " " + std::string(c.domain) +
                          (used.count(std::string(c.domain)) ? " ~~~!~~~" : ""));
    // Domains are lower-cased already, so the text order is the order with letter case ignored.
    std::sort(entries.begin(), entries.end(), std::greater<>());
    return entries;
}

std::vector<SpammerDomain> SpammerOffer(const std::vector<std::string>& tally) {
    std::vector<SpammerDomain> offer;
    for (const std::string& entry : tally) {
        // The length test comes before the six-character comparison and cuts below, which need a
        // complete count field.
        if (entry.find("~~~!~~~") != std::string::npos || entry.size() < 6) continue;
        // Compared as text: "     1" is dropped, while "     2" and "    10" are greater and stay,
        // the latter because its fifth character is a digit against a blank.
        if (entry.compare(0, 6, "     1") <= 0) continue;
        // The second part keeps the blank after the count, so " spam.example" must be trimmed
        // before it is used as a domain.
        offer.push_back({entry.substr(0, 6), entry.substr(6)});
    }
    return offer;
}

BlackListCheckResult CheckBlackListTexts(const std::vector<CheckedBookEntry>& book, std::string_view blackText,
                                         std::string_view domainText) {
    BlackListCheckResult result;
    const std::vector<std::string> keys = BlackListKeys(blackText);
    result.Lines[1] = std::to_string(keys.size()) + " e-mail addresses in Black List file.";
    result.Lines[0] = std::to_string(book.size()) + " e-mail addresses in Address Book file.";
    if (const int i = FirstBlackListedEntry(book, keys); i >= 0) {
        result.Stop = BlackListCheckStop::BlackListed;
        result.Lines = StopLines("The e-mail address in Address Book:",
                                 book[i].ToName + " - " + AddressKey(book[i].ToAddress),
                                 "is also in the BLACK LIST file.");
        return result;
    }
    const std::vector<std::string> domainLines = ListTextLines(domainText);
    // Counts empty lines too, unlike the black list's figure, which leaves empty keys out.
    result.Lines[2] = std::to_string(domainLines.size()) + " domain names in Blocked Domains file.";
    if (const int i = FirstBlockedEntry(book, domainLines); i >= 0) {
        result.Stop = BlackListCheckStop::BlockedDomain;
        result.Lines = StopLines("The domain part of e-mail address:", book[i].ToName + " - " + book[i].ToAddress,
                                 "is also in the BLOCKED DOMAINS file.");
        return result;
    }
    result.Offer = SpammerOffer(SpammerTally(keys, book));
    result.Lines[3] = "Done! Address Book and Blacklist files are O.K.";
    return result;
}

BlockedDomainMove MoveDomainsInTexts(std::string_view blackText, std::string_view domainText,
                                     const std::vector<std::string>& domains) {
    std::unordered_set<std::string> blocked;
    ForEachListLine(domainText, [&](std::string_view line, size_t, size_t) {
        blocked.insert(DomainLineKey(line));
        return true;
    });
    std::string lines;
    for (const std::string& domain : domains) {
        const std::string key = DomainLineKey(domain);
        // The insert is both the test and the record: a domain already in the list, or given twice
        // in the request, fails it and adds no second line.
        if (!key.empty() && blocked.insert(key).second) lines += BlockedDomainLine(key);
    }
    BlockedDomainMove move;
    // With nothing to add the text comes back unchanged, which MoveMarkedDomains uses to skip the
    // write.
    move.DomainText = std::string(domainText) + (lines.empty() ? std::string() : AppendedListText(domainText, lines));
    // Gets all the requested domains, not just the newly added ones, so addresses of a domain that
    // was already blocked are removed as well.
    move.BlackText = RemoveDomainLines(blackText, domains);
    return move;
}

std::string BackupPathOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    // A "." before the last slash belongs to a folder: "C:\mail.d\black" becomes
    // "C:\mail.d\black.bak", not a cut at "mail.".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".bak";
    return path.substr(0, dot + 1) + "bak";
}
