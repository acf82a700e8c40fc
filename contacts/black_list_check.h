#pragma once
// The address book checked against the black list and the blocked domains, the black-listed
// senders counted by domain, and the move of spamming domains to the blocked domains: pure
// functions over the files' texts, each file read once by the caller.
#include <array>
#include <string>
#include <string_view>
#include <vector>

// What the check needs of one address book record.
struct CheckedBookEntry {
    std::string ToAddress;  // trimmed, letter case as stored
    std::string ToName;     // trimmed
};

// One domain offered for blocking: the count right-aligned in six characters and a blank
// followed by the domain, as the check leaves them.
struct SpammerDomain {
    std::string CountText;
    std::string DomainText;
    bool operator==(const SpammerDomain&) const = default;
};

enum class BlackListCheckStop { None, BlackListed, BlockedDomain };

// The whole check's result: the four lines the window ends with, where it stopped, and (when it
// ran to its end) the domains to offer in their order.
struct BlackListCheckResult {
    BlackListCheckStop Stop = BlackListCheckStop::None;
    std::array<std::string, 4> Lines;
    std::vector<SpammerDomain> Offer;
};

// The keys of the black list (the reader rule), the empty ones left out, in file order.
std::vector<std::string> BlackListKeys(std::string_view blackText);
// Every line of a list's text as it stands, empty ones included.
std::vector<std::string> ListTextLines(std::string_view text);

// The first record whose address (lower-cased, trimmed, holding "@") is a black-list key, or -1.
int FirstBlackListedEntry(const std::vector<CheckedBookEntry>& book, const std::vector<std::string>& blackKeys);
// The first record whose address's domain equals a blocked-domain line, letter case ignored, or -1.
int FirstBlockedEntry(const std::vector<CheckedBookEntry>& book, const std::vector<std::string>& domainLines);

// The black-listed addresses (keys as BlackListKeys gives them) counted by domain, each entry "count right-aligned in six, a blank,
// the domain" with " ~~~!~~~" after a domain the address book uses, sorted in descending order,
// letter case ignored. A key without a domain after its "@" is not counted.
std::vector<std::string> SpammerTally(const std::vector<std::string>& blackKeys,
                                      const std::vector<CheckedBookEntry>& book);
// The tally's entries to offer for blocking: no address book entry and a count of 2 or more.
std::vector<SpammerDomain> SpammerOffer(const std::vector<std::string>& tally);

// The check in full over the three files' contents.
BlackListCheckResult CheckBlackListTexts(const std::vector<CheckedBookEntry>& book, std::string_view blackText,
                                         std::string_view domainText);

// The lists after moving these domains to the blocked domains: each domain (trimmed, lower-cased)
// appended once to the domain list, and every black-list line whose key's domain is one of them
// left out; every other line kept byte for byte.
struct BlockedDomainMove {
    std::string DomainText;
    std::string BlackText;
};
BlockedDomainMove MoveDomainsInTexts(std::string_view blackText, std::string_view domainText,
                                     const std::vector<std::string>& domains);

// A file's backup name: the path up to and including its last "." followed by "bak"
// (om-black.dat -> om-black.bak); ".bak" added when the file name has no ".".
std::string BackupPathOf(const std::string& path);
