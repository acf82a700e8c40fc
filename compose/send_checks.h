#pragma once
// The text work behind Send Now and Send Later: the checks of the form and of the text's page
// structure, the subject clean-up, the placeholder filling and the blind-copy list. Pure text
// work; builds natively.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The outcome of the page-structure check: 0 stops the build. A message is shown whenever it is
// not empty (a text in the head part warns and still lets the build go on).
struct HtmlStructureVerdict {
    int result = 1;
    std::string message;
};
HtmlStructureVerdict CheckHtmlStructureText(std::string_view body);

// The six form texts the send check reads, the account titles (trimmed) and whether the group
// file that the To address names exists.
struct SendFieldTexts {
    std::string fromName, fromAddress, toName, toAddress, subject, server;
};
struct SendFieldVerdict {
    bool ok = true;
    std::string message;
    bool focusSubject = false;  // the Subject field gets the focus, the caret at its end
};
// Checks in the order the user is told about them; the first failure wins. A "no-auth" marker
// (any case) is taken out of `texts.server` and the server trimmed, also when a later check fails.
SendFieldVerdict CheckSendFieldTexts(SendFieldTexts& texts, const std::vector<std::string>& accountTitles,
                                     bool groupFileExists);


// Takes the spam tags that filters put into subjects out of a subject. True when it changed.
bool RemoveSpamMarkers(std::string& subject);

// The subject as the send commands clean it, and the group field that goes with it.
struct CleanSubject {
    std::string subject;
    std::string group;  // "[" + group + "]", or as it was when blank
};
CleanSubject CleanSubjectText(std::string_view subject, std::string_view group);

// Where a filled placeholder lands: names put into the message text are HTML-escaped, names put
// into a subject lose their control characters.
enum class PlaceholderTarget { Subject, Text };
// Replaces every "[[fullname]]" (any case) with a pick from the To name list and every
// "[[nickname]]" with a pick from the nick list; each occurrence asks `pick` anew. Returns true
// when anything was replaced. Picked names are never searched again.
bool FillPlaceholders(std::string& text, const std::string& toNames, const std::string& toNicks,
                      const std::function<std::string(const std::string&)>& pick, PlaceholderTarget target);

// The addresses of a blind-copy list: the To address first unless it is a group file path, then
// the blind copies of the ";"-separated list in their order, each trimmed; empty pieces are left out.
std::vector<std::string> BlindCopyAddresses(const std::string& toAddressTyped, const std::string& bcc);

struct BlindCopyEntry {
    std::string address;
    std::string name;  // the address book's name for it, empty when unknown
};
// The list file's text: each address, and when named, blanks up to the longest address + 5 and
// the name; then the addresses of `groupFileText` (the group file the To address named) that are
// not on the list yet. Lines end in CR LF.
std::string BlindCopyListText(const std::vector<BlindCopyEntry>& entries, std::string_view groupFileText);
