/*
 * Turns message text into words and pauses for a voice. PrepareTextForReading cleans a body and
 * passes it to RewriteForReading, whose replacements run in a fixed order because later ones
 * change the dots and line breaks that earlier ones look for. NextSentence then cuts the result;
 * the caller keeps the position between calls and has to stop at the step marked as the rest.
 */
#include "decode/read_aloud_text.h"

#include <array>
#include <utility>

#include "text/text_util.h"
#include "decode/body_cleanup.h"

namespace {

using sv = std::string_view;
constexpr size_t npos = std::string::npos;

// Bytes from 0xC0 up count as letters, so an accented letter beside an abbreviation also prevents
// a whole-word match.
bool IsWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0;
}

// Every occurrence, left to right, inserted text never searched again; with wholeWord only where
// no letter or digit stands right before or after.
std::string Replace(sv text, sv from, sv to, bool wholeWord = false) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // `pos` is the end of what is already copied, so a match passed over, such as the "OM" in
    // "FROM", goes out unchanged with the next copy. `from` must not be empty, or the search would
    // stay at one place.
    for (size_t at = 0; (at = text.find(from, at)) != npos;) {
        const size_t end = at + from.size();
        if (wholeWord && ((at > 0 && IsWordChar(text[at - 1])) || (end < text.size() && IsWordChar(text[end])))) {
            ++at;
            continue;
        }
        out.append(text, pos, at - pos);
        out.append(to);
        pos = at = end;
    }
    out.append(text, pos);
    return out;
}

// From each `marker` (found in lower case) on, every "." up to a stop character reads " dot ".
// The walk starts at `skip` characters into the marker; one pass over the text.
std::string ReadDots(sv text, sv marker, size_t skip, sv stops) {
    const std::string lower = ansi::Lower(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t at = 0; (at = lower.find(marker, at)) != npos;) {
        size_t walk = at + skip;
        out.append(text, pos, walk - pos);
        for (; walk < text.size() && stops.find(text[walk]) == npos; ++walk) {
            if (text[walk] == '.') out += " dot ";
            else out += text[walk];
        }
        pos = at = walk;
    }
    out.append(text, pos);
    return out;
}

struct Rewrite {
    const char* from;
    const char* to;
    bool wholeWord = false;
};

std::string EndingWords(sv ending) {
    // ".txt" is spelt out letter by letter, the others are read as words.
    if (ansi::EqualsNoCase(ending, ".txt")) return " dot T X T";
    return " dot " + ansi::Lower(ending.substr(1));
}

}  // namespace

std::string RewriteForReading(std::string text) {
    static const sv kNote = "*** OM Note:";
    if (text.compare(0, kNote.size(), kNote) == 0) {
        const size_t rule = text.find("____\r\n");
        if (rule != npos) text.erase(0, rule + 6);
    }

    // Addresses come first, while their dots are still bare; the later "." rewrite would split
    // them into sentences.
    text = ReadDots(text, "www.", 3, " !>'\"\r?");
    text = ReadDots(text, "http://", 7, " !>'\"\r?");
    text = ReadDots(text, "@", 1, " !,>'\"\r?");

    static const std::array<sv, 15> kEndings = {".exe", ".zip", ".com", ".htm", ".jpg", ".mid", ".bmp", ".txt",
                                                 ".gif", ".html", ".wav", ".dll", ".ini", ".sys", ".dat"};
    // ".htm" also does the work of ".html": "a.html" becomes "a dot html", the "l" being left over
    // from the match. A mixed spelling such as ".Zip" is not found.
    for (sv e : kEndings) text = Replace(text, e, EndingWords(e));
    for (sv e : kEndings) text = Replace(text, ansi::Upper(e), EndingWords(e));

    // "[OM]" has to go before the bare "OM", which would match between the brackets, and
    // "a.s.a.p." before the "." row splits it. Longer runs of breaks shrink to a pair first, so
    // three breaks give one "." and not a dot and a blank.
    static const Rewrite kRewrites[] = {
        {"+++", ""},
        {"[OM]", " in the ostra mail testers group "},
        {"[om]", " in the ostra mail testers group "},
        {"[OstraCafe]", " in the happy ostra mail cafe "},
        {"[OstraMail]", " in the ostra mail academy group "},
        {"[OMStaff]", " in the ostra mail staff list "},
        {"[OMCrew]", " in the ostra mail crew list "},
        {"IMHO", " in my humble opinion", true},
        {"TTYL", " talk to you later!", true},
        {"BTW", " by the way ", true},
        {"a.s.a.p.", " as soon as possible "},
        {"NYC", " new york city ", true},
        {"OM", " oh em ", true},
        {",", ", "},
        {".", ". "},
        {"?", "? "},
        {"!", "! "},
        {"{image}", " "},
        {"\r\n\r\n\r\n\r\n", "\r\n\r\n"},
        {"\r\n\r\n\r\n", "\r\n\r\n"},
        {"\r\n\r\n", "."},
        {"\r\n", " "},
    };
    for (const Rewrite& r : kRewrites) text = Replace(text, r.from, r.to, r.wholeWord);
    text = Replace(text, DashRule, "");
    // Longest first, so ten dots become one ". "; starting at three would give three of them and a
    // spare dot.
    for (size_t dots = 10; dots >= 3; --dots) text = Replace(text, std::string(dots, '.'), ". ");
    return text;
}

std::string PrepareTextForReading(std::string text) {
    CleanedBody cleaned = CleanMessageBody(text, BodyOnly);
    return RewriteForReading(std::move(cleaned.text));
}

SentenceStep NextSentence(std::string_view text, size_t& begin) {
    SentenceStep step;
    // A `begin` at the end gives an empty rest that is not spoken; a text closing with a full stop
    // ends its walk this way.
    size_t end = begin < text.size() ? text.find_first_of(".!?", begin) : npos;
    if (end == npos) {
        step.rest = true;
        if (begin < text.size()) step.piece = std::string(text.substr(begin));
        step.speak = !ansi::Trim(step.piece).empty();
        begin = text.size();
        return step;
    }
    while (end + 1 < text.size() && text[end + 1] == '.') ++end;
    // A run of dots stays with its sentence: "Wait... what" gives "Wait..." and leaves `begin` at
    // 7, on the blank.
    step.piece = ansi::Trim(text.substr(begin, end + 1 - begin));
    static const sv kSilent[] = {"", ".", "!", "?", "' ..", ".."};
    step.speak = true;
    for (sv s : kSilent)
        if (step.piece == s) step.speak = false;
    begin = end + 1;
    return step;
}
