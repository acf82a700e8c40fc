/*
 * Prepares a forwarded original for the editor in independent steps that share no state. One pass
 * decodes high-byte codes in visible text, another expands encoded line breaks, and the splitter
 * cuts the page around its body. The splitter's two helpers give offsets into the same string, so
 * the three pieces join up again without loss.
 */
#include "compose/forward_text.h"

#include <cctype>

#include "text/text_util.h"

namespace {
int UpperHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(const std::string& text, size_t at, const char* word) {
    for (size_t k = 0; word[k]; ++k) {
        if (at + k >= text.size()) return false;
        // Only the text is lowered, so `word` must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != word[k]) return false;
    }
    return true;
}
}  // namespace

std::string DecodeForwardedText(const std::string& html) {
    std::string out;
    out.reserve(html.size());
    // Both start false, so text before the first ">" is copied undecoded.
    bool inText = false, inScript = false;
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            // Inside a script a "<" counts only when it begins the closing tag; comparisons in the
            // script don't end the section.
            if (inScript) {
                if (StartsWithNoCase(html, i, "</script")) inScript = false;
            } else if (StartsWithNoCase(html, i, "<script")) {
                inScript = true;
            }
            inText = false;
        } else if (c == '>') {
            inText = !inScript;
        } else if (c == '=' && inText && i + 2 < html.size()) {
            const int hi = UpperHexValue(html[i + 1]), lo = UpperHexValue(html[i + 2]);
            // "=E9" gives 14 * 16 + 9 = 233 and is decoded; "=41" has a first digit below 8 and
            // stays as it is.
            if (hi >= 8 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // The loop's own step skips the third character of the code.
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string ExpandEncodedLineBreaks(const std::string& text) {
    static const std::string code = "=0D=0A";
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, from)) {
        out.append(text, from, at - from);
        out += "\r\n";
        // The search resumes after the code: in "a=0D=0Ab" it is found at 1 and the copy goes on
        // from 7.
        from = at + code.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// ForwardNoteLine counts from 0, so the empty line has to stay directly after the first marker
// line.
const char* const ForwardNoteRegion = "<!-- OM TEXT START -->\r\n\r\n<!-- OM TEXT END -->\r\n";

namespace {
// Where the opening tag `name` found first ends (just after its ">" and a line break that
// follows), or npos.
size_t AfterOpeningTag(const std::string& page, const char* name) {
    const size_t at = ansi::FindNoCase(page, name);
    if (at == std::string::npos) return std::string::npos;
    const size_t close = page.find('>', at);
    if (close == std::string::npos) return std::string::npos;
    size_t end = close + 1;
    // `end` may equal the page's length; compare accepts that position and finds no match.
    if (page.compare(end, 2, "\r\n") == 0) end += 2;
    return end;
}

// Where the last closing tag `name` begins (with the line break before it), or npos.
size_t BeforeClosingTag(const std::string& page, const char* name, size_t from) {
    const size_t at = ansi::RFindNoCase(page, name);
    // A closing tag before `from` would make the body's length wrap below zero in the caller.
    if (at == std::string::npos || at < from) return std::string::npos;
    // The line break is taken only if it lies wholly after `from`. In "<body>\r\n</body>" both
    // offsets are 8, so the break stays with the head and the body is empty.
    if (at >= from + 2 && page.compare(at - 2, 2, "\r\n") == 0) return at - 2;
    return at;
}
}  // namespace

ForwardedPage SplitForwardedPage(const std::string& page) {
    size_t begin = AfterOpeningTag(page, "<body");
    const char* closing = "</body";
    if (begin == std::string::npos) {
        begin = AfterOpeningTag(page, "<html");
        closing = "</html";
    }
    if (begin == std::string::npos) begin = 0;
    size_t end = BeforeClosingTag(page, closing, begin);
    if (end == std::string::npos) end = page.size();
    return {page.substr(0, begin), page.substr(begin, end - begin), page.substr(end)};
}
