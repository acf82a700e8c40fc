/*
 * Rewrites bracket tags, line breaks and sentence gaps as HTML by searching the text, with no
 * state kept between calls. Where a marker is missing, the passes leave the text around it as it
 * was. Order matters for the quote tags: ProtectQuoteTags looks for the code markers, so it has to
 * run before CodeBlocksToTextAreas removes them, and RestoreQuoteTags belongs after the quotation
 * boxes are made.
 */
#include "send/editor_markup.h"

#include "text/text_util.h"

namespace {

bool Holds(const std::string& text, const char* what) { return ansi::FindNoCase(text, what) != ansi::npos; }

std::string EscapeForTextArea(const std::string& text) {
    // The ampersand goes first; the other way round, the "&" of a new "&lt;" would be escaped
    // again.
    return ansi::ReplaceAll(ansi::ReplaceAll(text, "&", "&amp;"), "<", "&lt;");
}

}  // namespace

std::string NormalizeBreakTags(const std::string& text) {
    std::string t = ansi::ReplaceAll(text, "<BR />", "<br />");
    t = ansi::ReplaceAll(t, "<BR>", "<br />");
    return ansi::ReplaceAll(t, "<br>", "<br />");
}

DocumentKind DocumentKindOf(const std::string& text, bool forwardAsPage) {
    if (forwardAsPage) return {true, true, true};
    // The opening tags are searched without their ">", so that tags with attributes count as well.
    return {Holds(text, "<html") && Holds(text, "</html"), Holds(text, "<head") && Holds(text, "</head"),
            Holds(text, "<body") && Holds(text, "</body")};
}

std::string ReworkTextRegion(const std::string& text) {
    const std::string startMarker = "<!-- OM TEXT START -->", endMarker = "<!-- OM TEXT END -->";
    const size_t s = ansi::FindNoCase(text, startMarker);
    if (s == ansi::npos) return text;
    const size_t from = s + startMarker.size();
    const size_t e = ansi::FindNoCase(text, endMarker, from);
    if (e == ansi::npos) return text;
    const std::string region = text.substr(from, e - from);
    if (Holds(region, "<br>") || Holds(region, "<br />") || Holds(region, "<p>")) return text;
    std::string out;
    size_t i = 0;
    // The line break right after the start marker is copied without a tag, so the region does not
    // open with an empty line.
    if (region.compare(0, 2, "\r\n") == 0) out += "\r\n", i = 2;
    for (; i < region.size(); ++i) {
        // Both characters of the break are consumed here, the second by the extra step of i. An
        // empty line gets its own tag: "a", two breaks, "b" becomes "a<br />", "<br />", "b" on
        // three lines.
        if (region.compare(i, 2, "\r\n") == 0) {
            if (!ansi::EndsWithNoCase(out, "<br>") && !ansi::EndsWithNoCase(out, "<br />")) out += "<br />";
            out += "\r\n";
            ++i;
        } else {
            out += region[i];
        }
    }
    return text.substr(0, from) + out + text.substr(e);
}

void RunOutsideCodeBlock(std::string& text, const std::function<void(std::string&)>& pass) {
    const size_t open = ansi::FindNoCase(text, "[CODE]");
    if (open == ansi::npos) return pass(text);
    const size_t s = open + 6;
    const size_t close = ansi::FindNoCase(text, "[/CODE]", s);
    if (close == ansi::npos) return pass(text);
    if (ansi::FindNoCase(text, "[CODE]", close) != ansi::npos) return;
    const std::string saved = text.substr(s, close - s);
    // Blanks of the same length hide the code from the pass and keep a gap of exactly saved.size()
    // bytes to write back into.
    text.replace(s, saved.size(), std::string(saved.size(), ' '));
    pass(text);
    // The marker is searched anew because the pass may have lengthened or shortened the text
    // before it. The pass must leave the marker and the blanks after it alone, or the code lands
    // in the wrong place.
    const size_t again = ansi::FindNoCase(text, "[CODE]");
    if (again != ansi::npos) text.replace(again + 6, saved.size(), saved);
}

void ProtectQuoteTags(std::string& text) {
    const size_t q = ansi::FindNoCase(text, "[quote]"), u = ansi::FindNoCase(text, "[unquote]");
    const size_t c = ansi::FindNoCase(text, "[code]"), e = ansi::FindNoCase(text, "[/code]");
    if (q == ansi::npos || u == ansi::npos || c == ansi::npos || e == ansi::npos) return;
    // Only the first of each tag is looked at, and the quote pair must lie wholly inside the code
    // block.
    if (!(c < q && q < u && u < e)) return;
    // The replacement is as long as the tag, so the position u found earlier still holds for the
    // next line.
    text.replace(q, 7, "[xoute]");
    text.replace(u, 9, "[xnquote]");
}

std::string RestoreQuoteTags(const std::string& text) {
    // The tags come back in capitals, whatever their letter case was before.
    return ansi::ReplaceAll(ansi::ReplaceAll(text, "[xoute]", "[QUOTE]"), "[xnquote]", "[UNQUOTE]");
}

std::string JoinQuoteLineBreak(const std::string& text) {
    return ansi::ReplaceAll(ansi::ReplaceAll(text, "[QUOTE]\r\n", "[QUOTE]"), "[quote]\r\n", "[QUOTE]");
}

IncludeResult IncludeThemeScript(std::string& text, const std::string& scriptFile,
                                 const std::function<std::optional<std::string>(const std::string&)>& read) {
    const size_t open = text.find("[[");
    if (open == std::string::npos) return IncludeResult::NoMarker;
    const size_t close = text.find("]]");
    if (close == std::string::npos || close < open) return IncludeResult::LeftAsText;
    const std::string path = ansi::Trim(text.substr(open + 2, close - open - 2));
    // The path is compared before anything is read, so a message cannot pull in a file other than
    // the theme's script.
    if (path.empty() || !ansi::EqualsNoCase(path, ansi::Trim(scriptFile))) return IncludeResult::LeftAsText;
    std::optional<std::string> script = read(path);
    if (!script) return IncludeResult::LeftAsText;
    text = text.substr(0, open) + "<!-- *** START Ostra Mail THEMESCRIPT *** -->" + *script +
           "<!-- *** END Ostra Mail THEMESCRIPT *** -->\r\n" + text.substr(close + 2);
    return IncludeResult::Included;
}

std::string SpaceSentences(const std::string& text) {
    std::string t = text;
    for (const char* mark : {".  ", "?  ", "!  "}) {
        for (size_t at = t.find(mark); at != std::string::npos; at = t.find(mark, at + 3)) {
            // The nearest angle bracket before the mark decides: "<" means the mark stands inside
            // a tag and is skipped. At position 0 there is nothing before it, and at - 1 would
            // wrap around.
            const size_t tag = at == 0 ? std::string::npos : t.find_last_of("<>", at - 1);
            if (tag != std::string::npos && t[tag] == '<') continue;
            t.replace(at + 1, 1, "&nbsp;");
        }
    }
    return t;
}

std::string CodeBlocksToTextAreas(const std::string& text) {
    std::string t = text;
    for (;;) {
        const size_t c = ansi::FindNoCase(t, "[code]"), e = ansi::FindNoCase(t, "[/code]");
        // Each round removes one "[/code]" and adds none, so the loop ends.
        if (c == ansi::npos || e == ansi::npos || e < c + 6) break;
        std::string body = t.substr(c + 6, e - c - 6);
        if (!body.empty()) body.pop_back();
        // Rows count the CR LF pairs, and the last line only adds to the width. For a body of CR
        // LF, "ab", CR LF, "cde", CR the lengths are 0, 2 and 4, which gives rows=2 and cols=5.
        size_t rows = 0, longest = 0, lineStart = 0;
        for (size_t i = 0;; ++i) {
            if (i == body.size() || body.compare(i, 2, "\r\n") == 0) {
                longest = std::max(longest, i - lineStart);
                if (i == body.size()) break;
                ++rows;
                lineStart = i + 2;
                ++i;
            }
        }
        const std::string area = "<div><textarea rows=" + std::to_string(rows) + " cols=" + std::to_string(longest + 1) +
                                 ">" + EscapeForTextArea(body) + "</textarea></div>";
        t.replace(c, e + 7 - c, area);
    }
    return t;
}
