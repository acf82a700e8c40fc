/*
 * Turns received subjects, contact tags and message bodies into the strings of a reply, working
 * from its arguments alone, so that only the caller's picker brings in chance. A tag is the first
 * "[" with the first "]" after it, and ReplySubject mends mismatched braces before it looks for
 * one. Line breaks are matched and written as CR LF, so text with other line ends passes the
 * quotation rules unjoined. AssembleReplyText puts the greeting and closing around the user's
 * text, and TextMiddle takes such a pair off again.
 */
#include "compose/reply_text.h"

#include "text/text_util.h"

namespace {

const char* const CrLf = "\r\n";

bool IsWordCharacter(char c) {
    // Where char is signed, bytes from 0xC0 up would be negative and fail the last test, which
    // counts them as letters.
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0;
}

// Every "re:" and "fw:" (any case) that starts a word removed; "Score:" keeps its letters.
std::string RemoveReplyPrefixes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // The test looks at the input, not at the output, so stacked prefixes go as well: in
        // "Re:Fw:x" the "F" follows a colon and only "x" remains. In "Score:" the "r" follows a
        // letter and stays.
        const bool wordStart = i == 0 || !IsWordCharacter(text[i - 1]);
        // The length test comes first and keeps text[i + 2] inside the string; a subject of just
        // "re:" becomes empty.
        if (wordStart && i + 3 <= text.size() && text[i + 2] == ':') {
            const std::string two = ansi::Lower(text.substr(i, 2));
            if (two == "re" || two == "fw") {
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Blanks, CRs and LFs off both ends.
std::string TrimLineEnds(const std::string& text) {
    size_t start = 0, end = text.size();
    auto blankish = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    while (start < end && blankish(text[start])) ++start;
    while (end > start && blankish(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// Both ends of the "[...]" part: the first "[" and the first "]" after it.
bool FindBracketedPart(const std::string& text, size_t& open, size_t& close) {
    // For "x] [a] [b]" this finds "[a]". When the result is false, `open` and `close` may be npos
    // and must not be used.
    open = text.find('[');
    if (open == std::string::npos) return false;
    close = text.find(']', open + 1);
    return close != std::string::npos;
}

std::string SingleBlanks(const std::string& text) { return ansi::Trim(ansi::CollapseBlanks(text)); }

// A tag without its marks: " []" and then " {}" off both ends.
std::string StripTagMarks(const std::string& tag) { return ansi::Strip(ansi::Strip(tag, " []"), " {}"); }

}  // namespace

ReplySubjectParts ReplySubject(const std::string& raw, const std::string& listAddress) {
    std::string value = ansi::Trim(raw);
    for (const char* marker : {"[?? Probable Spam]", "[Possible SPAM]", "***SUSPECTED SPAM***"})
        value = ansi::ReplaceAll(value, marker, "");
    // Done before CollapseBlanks, since a prefix removed from the middle leaves two blanks side by
    // side.
    value = RemoveReplyPrefixes(value);
    value = RepairTagBraces(value);
    value = ansi::ReplaceAll(value, "[ ", "[");
    value = ansi::ReplaceAll(value, " ]", "]");
    value = ansi::CollapseBlanks(value);

    ReplySubjectParts parts;
    size_t open = 0, close = 0;
    if (!FindBracketedPart(value, open, close)) {
        // "Re: RE: lunch" has lost both prefixes by now and becomes "Re: lunch".
        parts.subject = SingleBlanks("Re: " + ansi::Trim(value));
        return parts;
    }
    const std::string bracketed = ansi::Trim(value.substr(open, close - open + 1));
    // Text before the tag moves behind it: "Fw: news [Cats] food" becomes "[Cats] Re: news food".
    parts.subject = SingleBlanks(bracketed + " Re: " + ansi::Trim(value.substr(0, open)) + " " +
                                 ansi::Trim(value.substr(close + 1)));
    const std::string tag = ansi::Lower(ansi::Trim(ansi::RemoveChars(bracketed, "[]{}")));
    // "[Cats]" is kept when the list address contains "cats". The empty test is needed because a
    // search for an empty tag succeeds in any address.
    if (!tag.empty() && ansi::Lower(listAddress).find(tag) != std::string::npos) parts.group = bracketed;
    return parts;
}

std::string RepairTagBraces(std::string subject) {
    // Only mismatched pairs are mended: "{Cats]" and "[Cats}" both become "[Cats]", while "{Cats}"
    // stays as it is.
    const size_t brace = subject.find('{');
    if (brace != std::string::npos && subject.find(']', brace + 1) != std::string::npos) subject[brace] = '[';
    const size_t open = subject.find('[');
    if (open != std::string::npos) {
        const size_t closing = subject.find('}', open + 1);
        if (closing != std::string::npos) subject[closing] = ']';
    }
    return subject;
}

std::string ContactGroupTag(std::string tag) {
    for (char& c : tag)
        if (c == '\0') c = ' ';
    // Marks are taken off and put back, so "Cats" and "[Cats]" both give "[Cats]", and "[]" gives
    // an empty tag.
    tag = StripTagMarks(tag);
    if (tag.empty()) return tag;
    if (tag.find('[') == std::string::npos) tag.insert(0, "[");
    if (tag.find(']') == std::string::npos) tag += "]";
    return tag;
}

std::string SubjectWithGroupTag(const std::string& subject, const std::string& tag) {
    std::string rest = RepairTagBraces(subject);
    // The loop below needs a tag with a length to cut out, so an empty one has to leave here.
    if (tag.empty()) return rest;
    // Each pass cuts one hit and searches from the start again. With the tag "[Cats]", "Re: [cats]
    // food [Cats]" turns into "Re: food [Cats]", then "Re: food", and returns as "[Cats] Re:
    // food".
    for (size_t at; (at = ansi::FindNoCase(rest, tag)) != std::string::npos;) {
        const std::string before = ansi::Trim(rest.substr(0, at));
        const std::string after = ansi::Trim(rest.substr(at + tag.size()));
        rest = before.empty() || after.empty() ? before + after : before + " " + after;
    }
    return ansi::Trim(tag + " " + ansi::Trim(rest));
}

std::string KnownTagSpelling(const std::string& tag) {
    return ansi::EqualsNoCase(tag, "[omtesters]") ? "[OMTesters]" : tag;
}

ContactSubjectParts ContactSubject(const std::string& recordTag, const std::string& subjectField) {
    ContactSubjectParts parts;
    std::string tag = KnownTagSpelling(ansi::Trim(recordTag));
    for (char& c : tag)
        if (c == '\0') c = ' ';
    tag = ansi::Trim(tag);
    // An empty pair of marks sets groupSet with an empty group, which clears the field; a blank
    // record leaves groupSet false.
    if (tag == "[]" || tag == "{}") {
        tag.clear();
        parts.groupSet = true;
    }
    std::string subject = subjectField;
    size_t open = 0, close = 0;
    // The old tag goes even when the record has none to replace it.
    if (FindBracketedPart(subject, open, close)) {
        const std::string after = ansi::Trim(subject.substr(close + 1));
        const std::string before = ansi::Trim(subject.substr(0, open));
        subject = before.empty() ? after : after.empty() ? before : before + " " + after;
    }
    if (!tag.empty()) {
        const std::string bare = StripTagMarks(tag);
        // The spelling is checked again because wrapping can produce the known tag: "omtesters"
        // only now becomes "[omtesters]".
        tag = bare.empty() ? std::string() : KnownTagSpelling("[" + bare + "]");
    }
    if (!tag.empty()) {
        parts.group = tag;
        parts.groupSet = true;
        // A record tag of "{Cats}" and the field text "[Old] lunch" give "[Cats] lunch".
        subject = tag + " " + ansi::Trim(subject);
    }
    parts.subject = ansi::Trim(subject);
    return parts;
}

std::string WithGreetingComma(const std::string& text) {
    // A mark anywhere in the text counts: "Hi Ann" gets a comma, "Hi, Ann" and "Hi Ann!" do not.
    return text.find_first_of(".,:!") == std::string::npos ? text + "," : text;
}

std::string ReplyGreeting(const std::string& hello, const std::string& nick) {
    return WithGreetingComma(ansi::Trim(hello + " " + nick)) + CrLf;
}

ReplyWords PickReplyWords(const ReplyWordLists& lists, const AlternativePicker& pick) {
    ReplyWords words;
    // Each pick is finished before the next starts, so a picker that keeps state sees a fixed
    // order: hello, nick, re, bye, signatures.
    const std::string hello = pick(lists.hello);
    words.greeting = ReplyGreeting(hello, pick(lists.nick));
    words.intro = pick(lists.re);
    words.bye = WithGreetingComma(pick(lists.bye));
    words.signatureName = pick(lists.signatures);
    return words;
}

std::string IntroductionLine(const std::string& subject, const std::string& intro, const std::string& name,
                             const std::string& replyTo, const std::string& secondAddress) {
    size_t open = 0, close = 0;
    if (!FindBracketedPart(subject, open, close)) return intro + ":" + CrLf;
    const std::string tag = subject.substr(open + 1, close - open - 1);
    const std::string words = intro == "You wrote" ? "You wrote to" : intro;
    const std::string second = ansi::Lower(ansi::Trim(secondAddress));
    // A blank second address counts as the same one. With the tag "Cats" and the intro "wrote to",
    // equal addresses give "wrote to [Cats]:" and different ones "Ann wrote to [Cats]:".
    const bool sameAddress = second.empty() || ansi::Lower(ansi::Trim(replyTo)) == second;
    return (sameAddress ? "" : name + " ") + words + " [" + tag + "]:" + CrLf;
}

std::string CleanQuotedText(const std::string& body) {
    std::string text = body;
    const std::string underline(50, '_'), tildes(50, '~'), rule(80, '-');
    // These marks go only where they fill a whole line; the one CR LF put back keeps the
    // neighbouring lines apart.
    for (const std::string& mark : {underline, tildes, std::string("[QUOTE]"), std::string("[UNQUOTE]")})
        text = ansi::ReplaceAll(text, CrLf + mark + CrLf, CrLf);
    // The longer forms come first, because removing the bare rule first would leave its line break
    // or blank behind.
    for (const std::string& mark : {CrLf + (" " + rule), CrLf + rule, " " + rule, rule})
        text = ansi::ReplaceAll(text, mark, "");

    text = ansi::Trim(text);
    // Blanks and line ends can alternate at the end, so each CR LF removed is followed by another
    // trim.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, CrLf) == 0)
        text = ansi::Trim(text.substr(0, text.size() - 2));
    text += CrLf;

    // A blank before the line end would keep the joining loop from treating the break as one
    // inside a paragraph: "one \r\ntwo" has to be "one\r\ntwo" to become "one two".
    text = ansi::ReplaceAll(text, std::string(" ") + CrLf, CrLf);
    text = ansi::ReplaceAll(text, " {image} ", " ");
    text = ansi::ReplaceAll(text, "{image}", "");

    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    size_t lead = 0;
    while (lead < text.size() && text[lead] == ' ') ++lead;
    text.erase(0, lead);
    text = ansi::RemoveChars(text, std::string(1, '\0'));

    // Single line breaks inside a paragraph become blanks; empty and indented lines stay.
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool lineBreak = i >= 1 && i + 2 < text.size() && text[i] == '\r' && text[i + 1] == '\n';
        // In "a\r\n\r\nb" the first break is followed by a CR and the second preceded by an LF, so
        // both stay and the paragraphs remain apart. The bound on i + 2 makes the look ahead
        // valid.
        if (lineBreak && text[i - 1] != ' ' && text[i - 1] != '\n' && text[i + 2] != ' ' && text[i + 2] != '\r') {
            joined += ' ';
            // Skips the CR; the loop's own step then skips the LF.
            ++i;
            continue;
        }
        joined += text[i];
    }
    return TrimLineEnds(joined) + CrLf;
}


std::string AssembleReplyText(const std::string& greeting, const std::string& introLine, const std::string& quoted,
                              const std::string& closingBlock, bool quoteAtEnd) {
    // "[UNQUOTE]" follows directly, so `quoted` has to end in CR LF itself, as CleanQuotedText's
    // result does.
    const std::string quotation = std::string("[QUOTE]") + CrLf + quoted + "[UNQUOTE]";
    const std::string yourText = std::string("YOUR TEXT HERE") + CrLf + CrLf + closingBlock;
    std::string text = quoteAtEnd
                           ? greeting + CrLf + yourText + CrLf + CrLf + introLine + CrLf + quotation
                           : greeting + CrLf + introLine + quotation + CrLf + CrLf + yourText;
    // Repeated for the whole text, since the greeting and the closing block never went through
    // CleanQuotedText.
    text = ansi::ReplaceAll(text, " {image} ", " ");
    return ansi::ReplaceAll(text, "{image}", "");
}

bool TextMiddle(const std::string& text, const std::string& greeting, const std::string& closing,
                std::string& middle) {
    if (ansi::FindNoCase(text, "<html") != std::string::npos) return false;
    // Keeps the subtraction below from wrapping and the two ends from overlapping: "abc" does not
    // count as "ab" plus "bc".
    if (text.size() < greeting.size() + closing.size()) return false;
    if (text.compare(0, greeting.size(), greeting) != 0) return false;
    if (text.compare(text.size() - closing.size(), closing.size(), closing) != 0) return false;
    const std::string inner = text.substr(greeting.size(), text.size() - greeting.size() - closing.size());
    // Only CR and LF are trimmed, so blanks the user typed at either end stay.
    size_t start = 0, end = inner.size();
    while (start < end && (inner[start] == '\r' || inner[start] == '\n')) ++start;
    while (end > start && (inner[end - 1] == '\r' || inner[end - 1] == '\n')) --end;
    middle = inner.substr(start, end - start);
    return true;
}

bool IsSignaturePictureName(const std::string& name) {
    for (const char* ending : {".gif", ".jpg", ".png", ".bmp", ".wmf"})
        if (ansi::EndsWithNoCase(name, ending)) return true;
    return false;
}

std::string SignaturePictureTag(const std::string& folder, const std::string& name) {
    // Folder and name are joined as they are, so `folder` has to end in its separator.
    return "<img src=\"" + folder + name + "\" border=\"0\" alt=\"\" align=\"top\">";
}
