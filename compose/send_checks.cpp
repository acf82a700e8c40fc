/*
 * Judges the texts of a message form before it is sent and prepares the derived ones, using
 * strings alone and no window or file. The checks give back a verdict with a message for the
 * caller to show, while the clean-up and placeholder functions change or return text. Searches
 * mostly run on a lower-case copy of equal length, so that a position found there also fits the
 * original. Two kinds of square brackets meet here, the [Group] tag of a subject and the [[...]]
 * placeholders, so placeholders should be filled before a subject is cleaned.
 */
#include "compose/send_checks.h"

#include <algorithm>

#include "text/text_util.h"
#include "decode/mail_address.h"

namespace {

constexpr const char* BodyHint = "Text should be in the <BODY> part.\r\n\r\n";

// Line breaks and tabs out: they count as nothing in the structure check.
std::string WithoutBreaks(std::string_view text) { return ansi::RemoveChars(text, "\r\n\t"); }

// Only blanks count here, so callers in the structure check run WithoutBreaks first. An empty text
// is blank too.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Overwrites with blanks every section from `open` to the end of `close` (searched in `text`,
// already lower case). An opening mark without its closing mark ends the pass.
void BlankOut(std::string& text, std::string_view open, std::string_view close) {
    // Blanks are written over the section instead of cutting it out, so the length stays the same
    // and `from` remains a valid position. The search goes on behind the closing mark, which means
    // sections do not nest.
    size_t from = 0;
    while (true) {
        const size_t start = text.find(open, from);
        if (start == std::string::npos) return;
        const size_t end = text.find(close, start + open.size());
        if (end == std::string::npos) return;
        std::fill(text.begin() + start, text.begin() + end + close.size(), ' ');
        from = end + close.size();
    }
}

// For showing in a message: the gaps left by blanked tags shrink, and the stray words stand close
// together.
std::string Leftover(const std::string& text) { return ansi::Trim(ansi::CollapseBlanks(text)); }

SendFieldVerdict Fail(std::string message, bool focusSubject = false) {
    SendFieldVerdict verdict;
    verdict.ok = false;
    verdict.message = std::move(message);
    verdict.focusSubject = focusSubject;
    return verdict;
}

// Removes every `tag` (exact letter case); true when one was there.
bool RemoveExact(std::string& text, std::string_view tag) {
    // ReplaceAll gives back an equal text when the tag is absent, so the comparison tells whether
    // something was removed.
    std::string cut = ansi::ReplaceAll(text, tag, "");
    if (cut == text) return false;
    text = std::move(cut);
    return true;
}

// The key by which addresses are compared in the list file: "ABC Some Name" gives "abc". Without a
// blank, find returns npos and substr keeps the whole word.
std::string FirstWordLower(std::string_view line) {
    std::string word = ansi::Trim(line);
    return ansi::Lower(word.substr(0, word.find(' ')));
}

}  // namespace

// Looks at three places in turn: inside the head, above <html> and below </html>. Tags there are
// blanked out, and what remains must be text that a reader would not expect to lose. The first
// finding returns at once. A body without these tags passes with the default result 1 and no
// message.
HtmlStructureVerdict CheckHtmlStructureText(std::string_view body) {
    HtmlStructureVerdict verdict;
    if (ansi::Trim(WithoutBreaks(body)).empty()) return {0, "Error: Message is empty."};

    const std::string lower = ansi::Lower(body);
    const size_t head = lower.find("<head");
    if (head != std::string::npos) {
        const size_t headEnd = lower.find("</head>", head);
        if (headEnd == std::string::npos) return {0, "Error: </HEAD> closing tag missing"};
        // The part starts at "<head" itself, so the last pass below can blank the opening tag
        // together with its attributes.
        std::string part = WithoutBreaks(std::string_view(lower).substr(head, headEnd - head));
        // Sections whose content is not page text go first, as a whole. The pass for single tags
        // must come last: run earlier, it would turn "<title>hi</title>" into a bare "hi", which
        // would then be reported as stray text.
        BlankOut(part, "<!", "-->");
        BlankOut(part, "<script", "</script>");
        BlankOut(part, "<title", "</title>");
        BlankOut(part, "<style", "</style>");
        BlankOut(part, "<xml", "</xml>");
        BlankOut(part, "<", ">");
        if (!IsBlank(part))
            return {1, std::string("There is some text in the <HEAD> part.\r\n") + BodyHint + Leftover(part)};
    }

    // Position 0 means nothing stands above the tag, and npos means there is no page frame to
    // check against.
    const size_t html = lower.find("<html");
    if (html != std::string::npos && html > 0) {
        std::string above = WithoutBreaks(body.substr(0, html));
        std::string aboveLower = ansi::Lower(above);
        // Tags are found in the lower-case copy and blanked in both.
        size_t from = 0;
        // `above` keeps the typed letter case for the message, and both copies have the same
        // length. A "<" without a following ">" ends the loop and stays in the text, so it is
        // reported.
        while (true) {
            const size_t open = aboveLower.find('<', from);
            if (open == std::string::npos) break;
            const size_t close = aboveLower.find('>', open + 1);
            if (close == std::string::npos) break;
            std::fill(above.begin() + open, above.begin() + close + 1, ' ');
            from = close + 1;
        }
        if (!IsBlank(above))
            return {0, std::string("There is some text above the <HTML> part.\r\n") + BodyHint + Leftover(above)};
    }

    // The last closing tag counts, so an earlier one inside the text does not make the rest look
    // misplaced. The 7 below is the length of "</html>".
    const size_t htmlEnd = lower.rfind("</html>");
    if (htmlEnd != std::string::npos && htmlEnd > 0) {
        const std::string below = WithoutBreaks(body.substr(htmlEnd + 7));
        if (!IsBlank(below))
            return {0, std::string("There is some text below the </HTML> tag.\r\n") + BodyHint + Leftover(below)};
    }
    return verdict;
}

SendFieldVerdict CheckSendFieldTexts(SendFieldTexts& t, const std::vector<std::string>& accountTitles,
                                     bool groupFileExists) {
    // The marker goes whatever else fails, as the server field shows it afterwards.
    const size_t marker = ansi::FindNoCase(t.server, "no-auth");
    // The 7 is the length of "no-auth": "Home no-auth" becomes "Home", which can then match an
    // account title further down.
    if (marker != std::string::npos) t.server = ansi::Trim(t.server.erase(marker, 7));

    const std::string fromName = ansi::Trim(t.fromName);
    if (fromName.empty() || fromName == "!") return Fail("Enter your FULL name, please.");
    const std::string fromAddress = ansi::Trim(t.fromAddress);
    if (fromAddress.empty()) return Fail("Enter your E-mail address that you want to use to SEND this message, please.");
    if (!IsValidMailAddress(ansi::Lower(fromAddress))) return Fail("Invalid FROM email address");
    if (ansi::Trim(t.toName).empty()) return Fail("Enter the name of the recipient, please.");
    const std::string toAddress = ansi::Trim(t.toAddress);
    if (toAddress.empty()) return Fail("Enter the e-mail address of the recipient, please.");
    // A colon as second character marks a drive path such as "C:\...", so the address is a group
    // file and needs to exist instead of passing the mail address check. The size test keeps the
    // index in range.
    if (t.toAddress.size() >= 2 && t.toAddress[1] == ':') {
        if (!groupFileExists) return Fail("File " + t.toAddress + " not found...");
    } else if (!IsValidMailAddress(ansi::Lower(toAddress))) {
        return Fail("Invalid TO: email address");
    }

    const std::string& subject = t.subject;
    // A subject with nothing but a group in it counts as empty: for "[News] " the text around the
    // brackets is a single blank. The closing bracket is searched only when an opening one was
    // found.
    bool noSubject = IsBlank(subject);
    const size_t open = subject.find('[');
    const size_t close = open == std::string::npos ? std::string::npos : subject.find(']', open + 1);
    if (close != std::string::npos && IsBlank(subject.substr(0, open) + subject.substr(close + 1))) noSubject = true;
    if (noSubject) return Fail("Enter the Subject, please.", true);
    const std::string lowerSubject = ansi::Lower(subject);
    // Placeholders bring brackets of their own, so the count of groups is left out while one is
    // still in the subject.
    if (lowerSubject.find("[[nickname]]") == std::string::npos && lowerSubject.find("[[fullname]]") == std::string::npos) {
        // Counts closed pairs, each search starting behind the last "]". "[a] text [b]" gives 2
        // and fails, while "[a] text [b" gives 1 and passes.
        int groups = 0;
        size_t from = 0;
        while (true) {
            const size_t o = subject.find('[', from);
            if (o == std::string::npos) break;
            const size_t c = subject.find(']', o + 1);
            if (c == std::string::npos) break;
            ++groups;
            from = c + 1;
        }
        if (groups > 1) return Fail("There is more than one [Group] in the Subject.", true);
    }

    if (t.server.empty()) return Fail("Select the Server to SEND this message, please.");
    // The title must match exactly, letter case included.
    if (std::find(accountTitles.begin(), accountTitles.end(), t.server) == accountTitles.end())
        return Fail("Select the Server to SEND this message, please.");
    return {};
}

bool RemoveSpamMarkers(std::string& subject) {
    bool changed = false;
    // Lowers the subject anew on each call, so a test sees what the removals before it left.
    auto contains = [&](std::string_view lowerTag) { return ansi::Lower(subject).find(lowerTag) != std::string::npos; };
    if (contains("[spam]")) {
        changed |= RemoveExact(subject, "[spam]");
        changed |= RemoveExact(subject, "[SPAM]");
    }
    if (contains("[phishing]")) {
        changed |= RemoveExact(subject, "[phishing]");
        changed |= RemoveExact(subject, "[PHISHING]");
    }
    for (std::string_view tag : {std::string_view("[Possible SPAM]"), std::string_view("[?? Probable Spam]")}) {
        if (!contains(ansi::Lower(tag))) continue;
        RemoveExact(subject, tag);
        std::string trimmed = ansi::Trim(subject);
        changed |= trimmed != subject;
        subject = std::move(trimmed);
    }
    return changed;
}

CleanSubject CleanSubjectText(std::string_view subjectText, std::string_view groupText) {
    // Blanks inside the brackets go first, so "[ News ]" and "[News]" are treated alike.
    std::string subject = ansi::ReplaceAll(subjectText, "[ ", "[");
    subject = ansi::ReplaceAll(subject, " ]", "]");
    // Longer tags stand before the shorter ones they contain. With "***SPAM***" first,
    // "*****SPAM*****" would leave "****" behind.
    for (std::string_view tag : {"**Possible_Spam**", "*****SPAM***** ", "*****SPAM*****", "****SPAM****", "***SPAM***"})
        subject = ansi::ReplaceAll(subject, tag, "");
    // Two passes bring a run of up to four blanks down to one: four become two, then one.
    for (int pass = 0; pass < 2; ++pass) subject = ansi::ReplaceAll(subject, "  ", " ");

    CleanSubject clean;
    // Brackets typed by the user are taken off before new ones are put on, so "News" and "[News]"
    // both end as "[News]".
    const std::string group = ansi::Strip(groupText, "[] ");
    if (group.empty()) {
        clean.subject = ansi::Trim(subject);
        clean.group = std::string(groupText);
        return clean;
    }
    clean.group = "[" + group + "]";
    // What stands up to the last "]" is replaced by the group: with the group "News", "Re: [Old]
    // Hello" becomes "[News] Hello". Without a bracket the whole subject is kept behind the group.
    const size_t close = subject.rfind(']');
    clean.subject = clean.group + " " + ansi::Trim(close == std::string::npos ? subject : subject.substr(close + 1));
    return clean;
}

bool FillPlaceholders(std::string& text, const std::string& toNames, const std::string& toNicks,
                      const std::function<std::string(const std::string&)>& pick, PlaceholderTarget target) {
    static constexpr std::string_view fullName = "[[fullname]]", nickName = "[[nickname]]";
    bool filled = false;
    size_t from = 0;
    while (true) {
        const size_t full = ansi::FindNoCase(text, fullName, from);
        const size_t nick = ansi::FindNoCase(text, nickName, from);
        if (full == std::string::npos && nick == std::string::npos) return filled;
        // npos is the largest size_t, so the comparison also holds when only one of the two was
        // found.
        const bool isFull = full < nick;
        const size_t at = isFull ? full : nick;
        std::string name = pick(isFull ? toNames : toNicks);
        if (target == PlaceholderTarget::Text)
            name = ansi::EscapeHtml(name);
        else
            std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
        // Both placeholders are 12 characters long, so one length serves for either. A placeholder
        // of another length would need its own.
        text.replace(at, fullName.size(), name);
        from = at + name.size();
        filled = true;
    }
}

std::vector<std::string> BlindCopyAddresses(const std::string& toAddressTyped, const std::string& bcc) {
    std::vector<std::string> addresses;
    const std::string to = ansi::Trim(toAddressTyped);
    if (!(toAddressTyped.size() >= 2 && toAddressTyped[1] == ':') && !to.empty()) addresses.push_back(to);
    size_t start = 0;
    // `start` may equal the size, as after a closing ";": the last piece is then empty and is left
    // out. "a; b;" gives "a" and "b".
    while (start <= bcc.size()) {
        const size_t semicolon = bcc.find(';', start);
        const std::string piece = ansi::Trim(std::string_view(bcc).substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (!piece.empty()) addresses.push_back(piece);
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return addresses;
}

std::string BlindCopyListText(const std::vector<BlindCopyEntry>& entries, std::string_view groupFileText) {
    size_t longest = 0;
    for (const BlindCopyEntry& e : entries) longest = std::max(longest, e.address.size());
    std::string text;
    std::vector<std::string> known;
    for (const BlindCopyEntry& e : entries) {
        std::string line = e.address;
        const std::string name = ansi::Trim(e.name);
        // With addresses of 10 and 14 characters the padding is 9 and 5 blanks, so both names
        // begin at column 19. `longest` covers all entries, so the subtraction cannot go below
        // zero.
        if (!name.empty()) line += std::string(longest + 5 - e.address.size(), ' ') + name;
        text += line + "\r\n";
        known.push_back(FirstWordLower(e.address));
    }
    size_t pos = 0;
    while (pos < groupFileText.size()) {
        size_t next = 0;
        const size_t end = ansi::LineEnd(groupFileText, pos, &next);
        // Tabs become blanks here, so FirstWordLower can cut the address off from a name that
        // follows it.
        const std::string line = ansi::Trim(ansi::ControlsToBlanks(groupFileText.substr(pos, end - pos)));
        // Guarantees progress: if no later line start is reported, the loop ends.
        pos = next > pos ? next : groupFileText.size();
        // Lines starting with ";" are skipped like empty ones.
        if (line.empty() || line[0] == ';') continue;
        const std::string address = FirstWordLower(line);
        if (std::find(known.begin(), known.end(), address) != known.end()) continue;
        // Remembering the address also keeps a repeat within the group file from being written
        // twice.
        known.push_back(address);
        text += address + "\r\n";
    }
    return text;
}
