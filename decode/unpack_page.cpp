/*
 * Prepares the HTML of a message for showing as a page: cuts the document out of the surrounding
 * text, mends its markup, removes advert and mailing-list blocks, and points references to
 * embedded parts at given paths. The public functions take a text and return a new one, with no
 * state kept between calls. PointCidReferences finds only keys in the form ContentIdKey builds, so
 * its map has to be filled with those.
 */
#include "decode/unpack_page.h"

#include <cstring>

#include "decode/body_cleanup.h"
#include "text/text_util.h"

namespace {

using ansi::FindNoCase;
using ansi::npos;
using ansi::RFindNoCase;

// The host whose documentation link marks a mailing-list service's footer.
const char* const ListServiceDocsHost = "docs.yahoo.com";

bool HoldsNoCase(std::string_view text, std::string_view pattern) { return FindNoCase(text, pattern) != npos; }

// Deletes [begin, end) from `text` in place.
void Cut(std::string& text, size_t begin, size_t end) { text.erase(begin, end - begin); }

// The block from the nearest `open` before the first `marker` through the first `close` after
// that `open`, when the marker lies inside it; every copy of it goes when `keep` says so.
void CutEnclosingBlock(std::string& h, std::string_view marker, std::string_view open, std::string_view close,
                       std::string_view mustHold1, std::string_view mustHold2) {
    size_t m = FindNoCase(h, marker);
    // A marker at 0 has nothing before it, and `m - 1` would wrap around.
    if (m == npos || m == 0) return;
    size_t o = RFindNoCase(h, open, m - 1);
    if (o == npos) return;
    size_t c = FindNoCase(h, close, o);
    if (c == npos || m >= c) return;
    std::string block = h.substr(o, c + close.size() - o);
    // The block goes only if it holds `mustHold1` and, unless that one is empty, `mustHold2`;
    // identical copies elsewhere in the text then go with it.
    if (!HoldsNoCase(block, mustHold1) || (!mustHold2.empty() && !HoldsNoCase(block, mustHold2))) return;
    h = ansi::ReplaceAll(h, block, "");
}

// Every "<META" tag that holds "scrippy" before its ">" goes.
void CutScrippyMeta(std::string& h) {
    // `copied` is the end of the text already dealt with, `pos` where the search goes on. Kept
    // tags go out with the stretch before the next cut or with the tail, so one pass is enough.
    std::string out;
    size_t copied = 0, pos = 0;
    for (;;) {
        size_t m = FindNoCase(h, "<META", pos);
        if (m == npos) break;
        size_t g = h.find('>', m);
        if (g == npos) break;
        if (HoldsNoCase(std::string_view(h).substr(m, g - m), "scrippy")) {
            out.append(h, copied, m - copied);
            copied = g + 1;
            pos = g + 1;
        } else {
            pos = m + 1;
        }
    }
    if (copied == 0) return;
    out.append(h, copied, npos);
    h.swap(out);
}

// Each "<!-- |**|begin egp " ... "<!-- |**|end egp " ... ">" block goes.
void CutEgpBlocks(std::string& h) {
    const std::string_view begin = "<!-- |**|begin egp ", end = "<!-- |**|end egp ";
    std::string out;
    size_t copied = 0, pos = 0;
    for (;;) {
        size_t b = FindNoCase(h, begin, pos);
        if (b == npos) break;
        size_t e = FindNoCase(h, end, b + begin.size());
        if (e == npos) break;
        size_t g = h.find('>', e + end.size());
        if (g == npos) break;
        out.append(h, copied, b - copied);
        copied = pos = g + 1;
    }
    if (copied == 0) return;
    out.append(h, copied, npos);
    h.swap(out);
}

// Teletype blocks holding a list's "your use" footer with the service's documentation host.
void CutListFooters(std::string& h) {
    std::string out;
    size_t copied = 0, pos = 0;
    for (;;) {
        size_t t = FindNoCase(h, "<tt>", pos);
        if (t == npos) break;
        size_t e = FindNoCase(h, "</tt>", t + 4);
        if (e == npos) break;
        std::string_view inside = std::string_view(h).substr(t, e - t);
        size_t y = FindNoCase(inside, "yahoo! groups links");
        // With the links heading inside, the cut starts at the heading and not at "<tt>", so text
        // ahead of it in the same block stays.
        size_t start = y == npos ? t : t + y;
        std::string_view block = std::string_view(h).substr(start, e + 5 - start);
        if (HoldsNoCase(block, "your use") && HoldsNoCase(block, ListServiceDocsHost)) {
            out.append(h, copied, start - copied);
            copied = e + 5;
        }
        pos = e + 5;
    }
    if (copied == 0) return;
    out.append(h, copied, npos);
    h.swap(out);
}

// The last `start` marker through the ">" after the last `end` marker, when the end follows.
void CutLastPair(std::string& h, std::string_view start, std::string_view end) {
    size_t s = RFindNoCase(h, start);
    size_t e = RFindNoCase(h, end);
    // Both searches take the last occurrence, so an end marker ahead of the last start makes no
    // pair and nothing is cut.
    if (s == npos || e == npos || e <= s) return;
    size_t g = h.find('>', e + end.size());
    if (g == npos) return;
    Cut(h, s, g + 1);
}

}  // namespace

// With only a closing tag the text is taken from its start behind an added "<html>":
// "a</html>\r\nb" gives "<html>a</html>\r\n". Without either tag the result is empty, and without
// a closing tag it runs to the end.
std::string TakeHtmlDocument(std::string_view html) {
    // One walk over the "<"s: the first "<html", and the first "</html" after it (or anywhere
    // when there is no "<html").
    size_t x = npos, y = npos;
    for (size_t a = html.find('<'); a != npos; a = html.find('<', a + 1)) {
        std::string_view rest = html.substr(a + 1);
        if (x == npos && ansi::StartsWithNoCase(rest, "html")) {
            x = a;
            if (y != npos && y < x) y = npos;  // only a closing tag after the opening one counts
        } else if (y == npos && ansi::StartsWithNoCase(rest, "/html")) {
            y = a;
        }
        if (x != npos && y != npos) break;
    }
    std::string prefix;
    if (x == npos) {
        if (y == npos) return std::string();
        prefix = "<html>";
        x = 0;
    }
    size_t end = html.size();
    // The line of the closing tag is kept whole, line break included; with no line feed after it,
    // everything to the end stays.
    if (y != npos) {
        size_t lf = html.find('\n', y);
        if (lf != npos) end = lf + 1;
    }
    return prefix + std::string(html.substr(x, end - x));
}

std::string RepairHtmlText(std::string_view html) {
    // Blanks at line ends.
    std::string t;
    t.reserve(html.size());
    // Blanks are held back until the next character shows whether they end a line. Only "\r\n"
    // counts as a line end, so "a  \r\nb  " becomes "a\r\nb  ", the last two blanks being put back
    // after the loop.
    size_t blanks = 0;
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == ' ') {
            ++blanks;
            continue;
        }
        bool lineEnd = c == '\r' && i + 1 < html.size() && html[i + 1] == '\n';
        if (!lineEnd) t.append(blanks, ' ');
        blanks = 0;
        t += c;
    }
    t.append(blanks, ' ');
    t = ansi::ReplaceAll(t, "&#9;", " ");
    for (const char* p : {"><PARAM NAME=", "><param name=", "> <PARAM NAME=", "> <param name="})
        t = ansi::ReplaceAll(t, p, ">\r\n<PARAM NAME=");

    // The first "background=" gets its value quoted when it has no quotes.
    size_t b = FindNoCase(t, "background=");
    // A dot in front means a script property such as "body.background=", not an attribute. Only
    // the first occurrence is looked at, so such a hit ends the step.
    if (b != npos && (b == 0 || t[b - 1] != '.')) {
        size_t v = b + 11;
        while (v < t.size() && (t[v] == ' ' || t[v] == '\t')) ++v;
        size_t lineEnd = t.find("\r\n", v);
        if (lineEnd != npos) {
            std::string_view value = std::string_view(t).substr(v, lineEnd - v);
            value = value.substr(0, value.find('>'));
            value = value.substr(0, value.find(' '));
            if (!value.empty() && value.find('"') == npos) {
                // The closing quote goes in first, since an opening one would shift its place by
                // one.
                t.insert(v + value.size(), 1, '"');
                t.insert(v, 1, '"');
            }
        }
    }
    return t;
}

std::string RemoveAdvertBlocks(std::string h) {
    h = ansi::ReplaceAll(h, ">__._,_.___<", "><");
    h = ansi::ReplaceAll(h, ">__,_._,___<", "><");
    CutEnclosingBlock(h, TrackingServiceDomain, "<table", "</table>", "notified", "received");
    CutEnclosingBlock(h, "hotbar_promo", "<div", "</div>", ToolbarPromoDomain, "");
    if (size_t b = FindNoCase(h, "<BASE"); b != npos)
        if (size_t g = h.find('>', b); g != npos) Cut(h, b, g + 1);
    CutScrippyMeta(h);
    CutEgpBlocks(h);
    h = ansi::ReplaceAll(h, "<!-- Start Recommendations -->", "");
    h = ansi::ReplaceAll(h, "<!-- End Recommendations -->", "");
    CutListFooters(h);
    // The slogan is cut through the next "</a>" only when the list service's domain stands between
    // them, so the bare words in a letter stay.
    if (size_t d = RFindNoCase(h, "Do you Yahoo!?"); d != npos) {
        size_t a = FindNoCase(h, "</a>", d);
        if (a != npos && HoldsNoCase(std::string_view(h).substr(d, a - d), ListServiceDomain)) Cut(h, d, a + 4);
    }
    CutLastPair(h, "<!-- start home free head", "!-- end home free head");
    CutLastPair(h, "<!-- start home free foot", "!-- end home free foot");
    CutLastPair(h, "<!-- begin beseen hit", "!-- end beseen hit");
    return h;
}

std::string ContentIdKey(std::string_view contentId) {
    std::string key = "cid:";
    // Quotes, semicolons, blanks and angle brackets are left out: "<Pic1@Host>" gives
    // "cid:pic1@host".
    for (char c : contentId)
        if (c != '"' && c != ';' && c != ' ' && c != '<' && c != '>') key += ansi::ToLower(c);
    return key;
}

std::string PointCidReferences(std::string_view html, const std::unordered_map<std::string, std::string>& paths) {
    if (paths.empty()) return std::string(html);
    std::string out;
    out.reserve(html.size());
    size_t copied = 0, pos = 0;
    for (;;) {
        size_t c = FindNoCase(html, "cid:", pos);
        if (c == npos) break;
        // The reference runs up to a quote, angle bracket, ";", ")", blank, tab or line break.
        // std::strchr also matches the zero that closes its list, so a zero byte in the text ends
        // it too.
        size_t end = c + 4;
        while (end < html.size() && !std::strchr("\"'<>;) \t\r\n", html[end])) ++end;
        std::string key = "cid:" + ansi::Lower(html.substr(c + 4, end - c - 4));
        auto hit = paths.find(key);
        if (hit == paths.end()) {
            pos = c + 4;
            continue;
        }
        out.append(html, copied, c - copied);
        // The path gets quotes of its own unless a double quote already stands in front:
        // src=cid:a1 becomes src="path", while src="cid:a1" keeps the quotes it has.
        bool quoted = c > 0 && html[c - 1] == '"';
        if (quoted) out += hit->second;
        else out += '"' + hit->second + '"';
        copied = pos = end;
    }
    out.append(html, copied, npos);
    return out;
}

std::string ShortenLineBreakRuns(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '\r' && i + 1 < html.size() && html[i + 1] == '\n') {
            size_t run = 0;
            while (i + 1 < html.size() && html[i] == '\r' && html[i + 1] == '\n') {
                ++run;
                i += 2;
            }
            // Each step does the arithmetic of turning `n` breaks into one, from 20 down to 3: a
            // run of 5 ends as 1, a run of 21 as 2 (1 + 1), and runs of 1 or 2 stay.
            for (size_t n = 20; n >= 3; --n) run = run / n + run % n;
            for (size_t k = 0; k < run; ++k) out += "\r\n";
        } else {
            out += html[i++];
        }
    }
    return out;
}
