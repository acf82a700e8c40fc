#include "decode/view_page.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "text/text_util.h"
#include "decode/body_cleanup.h"
#include "decode/codecs.h"
#include "decode/html_sanitiser.h"
#include "decode/kept_buffer.h"
#include "decode/link_runs.h"
#include "decode/mime_parts.h"
#include "decode/page_charset.h"

const char* const ViewBodyTag =
    "<body style=\"margin-top:100px; margin-left:100px; margin-right:100px; font-size:12pt; "
    "font-weight:normal; font-family:'Trebuchet MS'\">";

namespace {

using ansi::FindNoCase;
using ansi::npos;
using Rows = std::vector<std::pair<std::string, std::string>>;

// `text` decoded by the table into `out`, `work` holding the text between the two steps. `text`
// may lie in `out`: it is read before `out` is written.
void DecodeByTableInto(std::string_view text, const Rows& rows, std::string& out, std::string& work) {
    // Soft breaks first: "=\r\n" goes and "=20\r\n" ends the line; the runs between '='
    // signs are copied whole. A text without one (a plain text mostly) is read as it stands,
    // unless it lies in `out`.
    std::string_view soft = text;
    const std::less_equal<const char*> notAfter;
    const bool inOut = notAfter(out.data(), text.data()) && notAfter(text.data(), out.data() + out.size());
    if (inOut || ansi::Find(text, "=\r\n") != npos || ansi::Find(text, "=20\r\n") != npos) {
        work.clear();
        work.reserve(text.size());
        for (size_t i = 0; i < text.size();) {
            const size_t at = std::min(ansi::FindByte(text, '=', i), text.size());
            work.append(text, i, at - i);
            if (at == text.size()) break;
            if (text.compare(at, 3, "=\r\n") == 0) {
                i = at + 3;
            } else if (text.compare(at, 5, "=20\r\n") == 0) {
                work += "\r\n";
                i = at + 5;
            } else {
                work += '=';
                i = at + 1;
            }
        }
        soft = work;
    }
    // Each code starts with '=' or '&'; a table without a '&' code stops only at '='.
    bool amp = false;
    for (const auto& row : rows) amp = amp || row.first[0] == '&';
    out.clear();
    out.reserve(soft.size());
    for (size_t i = 0; i < soft.size();) {
        const size_t at = std::min(amp ? ansi::FindEitherByte(soft, '=', '&', i) : ansi::FindByte(soft, '=', i), soft.size());
        out.append(soft, i, at - i);
        if (at == soft.size()) break;
        i = at;
        bool hit = false;
        for (const auto& [code, becomes] : rows) {
            if (soft.compare(i, code.size(), code) == 0) {
                out += becomes;
                i += code.size();
                hit = true;
                break;
            }
        }
        if (!hit) out += soft[i++];
    }
}

std::string DecodeByTable(const std::string& text, const Rows& rows) {
    thread_local std::string softBuffer;
    KeptBuffer scratch(softBuffer);
    std::string out;
    DecodeByTableInto(text, rows, out, *scratch);
    return out;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

const Rows& PlainRows() {
    static const Rows rows = {{"=3C", "<"},         {"=3E", ">"},         {"=2E", "."},
                              {"=3D", "="},         {"=E9", Byte(0xE9)},  {"=A3", Byte(0xA3)},
                              {"=A9", Byte(0xA9)},  {"=B8", Byte(0xB8)},  {"=80", Byte(0x80)},
                              {"=0D", "\r"},        {"=0A", "\n"}};
    return rows;
}

const Rows& HtmlRows() {
    static const Rows rows = {
        {"=3C", "<"},  {"=3E", ">"},  {"=22", "\""}, {"=27", "'"},        {"=3A", ":"},        {"=3B", ";"},
        {"=3F", "?"},  {"=23", "#"},  {"=25", "%"},  {"=26", "&"},        {"&lt;", "&LT;"},    {"&gt;", "&GT;"},
        {"=40", "@"},  {"=5F", "_"},  {"=2C", ","},  {"=2E", "."},        {"=3D", "="},        {"=E9", Byte(0xE9)},
        {"=A3", Byte(0xA3)}, {"=80", Byte(0x80)}, {"=09", " "}, {"=A0", "&nbsp;"}, {"=A9", Byte(0xA9)},
        {"=0D", "\r"}, {"=0A", "\n"}};
    return rows;
}

// A page of the builder's own around text that is already HTML, each "\r\n" of the text written
// "<br />\r\n", into `page`; sized once, with room for what the plain steps add after it.
void PageAroundLinesInto(std::string_view body, std::string& page) {
    size_t breaks = 0;
    for (size_t at = ansi::Find(body, "\r\n"); at != npos; at = ansi::Find(body, "\r\n", at + 2)) ++breaks;
    page.clear();
    page.reserve(body.size() + breaks * 6 + 512);
    page += "<html>\r\n<head>\r\n</head>\r\n";
    page += ViewBodyTag;
    page += "\r\n";
    size_t pos = 0;
    for (size_t at = ansi::Find(body, "\r\n"); at != npos; pos = at + 2, at = ansi::Find(body, "\r\n", pos)) {
        page.append(body, pos, at - pos);
        page += "<br />\r\n";
    }
    page.append(body, pos);
    page += "\r\n";
}

// The fragment's lines as the page shows them, appended to `page`: a line break after "</div>"
// goes ("</DIV>" becoming "</div>"), every other one is written "<br />\r\n".
void AppendFragmentLines(std::string_view t, std::string& page) {
    size_t pos = 0;
    for (size_t at = ansi::Find(t, "\r\n"); at != npos; pos = at + 2, at = ansi::Find(t, "\r\n", pos)) {
        if (at >= pos + 6 && t.compare(at - 6, 6, "</div>") == 0) {
            page.append(t, pos, at - pos);
        } else if (at >= pos + 6 && t.compare(at - 6, 6, "</DIV>") == 0) {
            page.append(t, pos, at - 6 - pos);
            page += "</div>";
        } else {
            page.append(t, pos, at - pos);
            page += "<br />\r\n";
        }
    }
    page.append(t, pos);
}

// From the last line break followed by "--" up to the blank or CR after the boundary's
// closing "--", everything becomes blanks.
void BlankClosingBoundary(std::string& t) {
    size_t at = ansi::FindLast(t, "\r\n--");
    if (at == std::string::npos) return;
    if (t.size() < 2 || t.compare(t.size() - 2, 2, "\r\n") != 0) t += "\r\n";
    for (size_t k = at + 2; k < t.size(); ++k) {
        if ((t[k] == ' ' || t[k] == '\r') && k > at + 2 && t.compare(k - 2, 2, "--") == 0) {
            std::fill(t.begin() + static_cast<std::ptrdiff_t>(at), t.begin() + static_cast<std::ptrdiff_t>(k), ' ');
            return;
        }
    }
}

// The charset parameter of the first Content-Type field of a header text; empty without one.
std::string CharsetOfHeader(std::string_view header) {
    const size_t at = FindNoCase(header, "content-type:");
    if (at == npos) return std::string();
    std::string value;
    size_t pos = at + 13, next = 0;
    for (;;) {
        const size_t end = ansi::LineEnd(header, pos, &next);
        value.append(header.substr(pos, end - pos));
        if (next >= header.size() || (header[next] != ' ' && header[next] != '\t')) break;
        pos = next;
    }
    std::string type;
    std::vector<MimeParam> params;
    ParseStructuredValue(value, type, params);
    const MimeParam* charset = FindParam(params, "charset");
    return charset ? ParamText(*charset) : std::string();
}

// `t` brought into a set the page can declare, which `charset` receives.
void IntoPageCharset(std::string& t, std::string_view declared, std::string& charset) {
    std::string_view kept;
    if (HtmlForPageInPlace(t, declared, kept, charset)) {
        t.erase(0, t.size() - kept.size());
        return;
    }
    PageHtml page = HtmlForPage(t, declared);
    t = std::move(page.html);
    charset = std::move(page.charset);
}

// The text after the first blank line; all of it without one.
std::string_view AfterBlankLine(std::string_view t) {
    size_t at = ansi::Find(t, "\r\n\r\n");
    return at == npos ? t : t.substr(at + 4);
}

// A pass from `t` into `spare`, whose result then becomes `t`: the two buffers take turns, so a
// long page takes fresh memory twice, not once for each pass.
template <class Pass>
void Step(std::string& t, std::string& spare, Pass pass) {
    pass(std::string_view(t), spare);
    t.swap(spare);
}

// The page of a plain text into `t` (which `text` may lie in).
void PlainSteps(std::string_view text, bool escape, const ViewPageInput& in, ViewPage& page, std::string& t,
                std::string& spare) {
    DecodeByTableInto(text, PlainRows(), t, spare);
    if (escape) Step(t, spare, [](std::string_view from, std::string& to) { ansi::EscapeHtmlInto(from, to); });
    Step(t, spare, LinkifyHtmlBodyInto);
    Step(t, spare, PageAroundLinesInto);
    if (!in.attachments.empty()) {
        t += "<hr>\r\n<br />\r\n";
        for (const std::string& name : in.attachments)
            t += "<img src=\"" + ansi::EscapeHtml(in.attachedFolder + name) + "\">\r\n<br style=\"clear:all\" />\r\n";
        page.picturesShown = true;
    }
    t += "</body>\r\n</html>\r\n";
}

// The page of an HTML part without "<html>", from the message in `t` and into it; `charset`
// receives the set it is written in.
void HtmlFragmentPage(std::string& t, std::string& spare, std::string& charset) {
    std::string_view part = t;
    size_t ct = FindNoCase(part, "content-type: text/html");
    std::string declared;
    if (ct != npos) {
        part.remove_prefix(ct);
        size_t blank = ansi::Find(part, "\r\n\r\n");
        if (blank != npos) {
            declared = CharsetOfHeader(part.substr(0, blank + 2));
            part.remove_prefix(blank + 4);
            for (int k = 4; k <= 14; ++k) {
                size_t cut = ansi::Find(part, "\r\n" + std::string(static_cast<size_t>(k), '-') + "=_");
                if (cut != npos) {
                    part = part.substr(0, cut);
                    break;
                }
            }
        }
    } else {
        part = AfterBlankLine(part);
        for (int n = 0; n < 2; ++n) {
            size_t at = FindNoCase(part, "content-type");
            if (at == npos) break;
            size_t blank = ansi::Find(part, "\r\n\r\n", at);
            if (blank == npos) break;
            part.remove_prefix(blank + 4);
        }
    }
    DecodeByTableInto(part, HtmlRows(), t, spare);
    IntoPageCharset(t, declared, charset);
    Step(t, spare, LinkifyHtmlBodyInto);
    // What the page holds before the changes below.
    const bool hasBody = FindNoCase(t, "<body") != npos, hasTable = FindNoCase(t, "<table") != npos;
    const bool hasBodyTag = hasBody && FindNoCase(t, "<body>") != npos;
    if (!hasBody) BlankClosingBoundary(t);
    if (hasBodyTag) t = ansi::ReplaceAll(ansi::ReplaceAll(t, "<body>", ViewBodyTag), "<BODY>", ViewBodyTag);
    // No change above or below makes or breaks a "</body".
    const bool hasBodyEnd = FindNoCase(t, "</body") != npos;
    std::string& page = spare;
    page.clear();
    page.reserve(t.size() + t.size() / 8 + 512);
    page += "<html>\r\n<head>\r\n</head>\r\n";
    if (!hasBody) {
        page += ViewBodyTag;
        page += "\r\n";
    }
    if (!hasBody && !hasTable)
        AppendFragmentLines(t, page);
    else
        page += t;
    page += "\r\n";
    if (!hasBodyEnd) page += "</body>\r\n";
    page += "</html>\r\n";
    t.swap(page);
}

// The last `what` in the text, in any case; npos when none. Forward searches: the library's
// rfind compares at every place.
size_t LastNoCase(std::string_view t, std::string_view what) {
    size_t last = npos;
    for (size_t at = FindNoCase(t, what); at != npos; at = FindNoCase(t, what, at + 1)) last = at;
    return last;
}

// Where the cut of the egp blocks resumes in the kept text: `pattern` found first in `kept`
// followed by `rest`, a match that straddles the two included, in any case; npos when none.
size_t FindAcross(const std::string& kept, std::string_view rest, std::string_view pattern, bool& straddles) {
    straddles = false;
    for (size_t k = std::min(kept.size(), pattern.size() - 1); k >= 1; --k) {
        if (ansi::EqualsNoCase(std::string_view(kept).substr(kept.size() - k), pattern.substr(0, k)) &&
            ansi::EqualsNoCase(rest.substr(0, pattern.size() - k), pattern.substr(k))) {
            straddles = true;
            return kept.size() - k;
        }
    }
    size_t at = FindNoCase(rest, pattern);
    return at == npos ? npos : kept.size() + at;
}

// "inline" becomes "attachment" in the certificate part that follows the last `last`, when it
// stands before the first `other` after it.
void SwapCertificateInline(std::string& t, std::string_view last, std::string_view other) {
    size_t a = LastNoCase(t, last);
    if (a == npos) return;
    size_t o = FindNoCase(t, other, a + last.size());
    size_t i = FindNoCase(t, "inline", a + last.size());
    if (o != npos && i != npos && i < o) t.replace(i, 6, "attachment");
}

// Teletype blocks that hold a list's "your use ... to unsubscribe" footer go, from its "Yahoo!
// Groups Links" heading when it has one. After a cut the search goes on where the block began.
std::string CutListFooters(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    size_t copied = 0, from = 0;
    size_t heading = npos;
    bool headingKnown = false;
    for (;;) {
        size_t tt = FindNoCase(t, "<tt>", from);
        if (tt == npos) break;
        size_t end = FindNoCase(t, "</tt>", tt + 4);
        if (end == npos) break;
        if (!headingKnown || (heading != npos && heading < tt)) {
            heading = FindNoCase(t, "yahoo! groups links", tt);
            headingKnown = true;
        }
        size_t start = heading != npos && heading > tt && heading < end ? heading : tt;
        std::string_view block = std::string_view(t).substr(start, end - start);
        if (FindNoCase(block, "your use") != npos && FindNoCase(block, "to unsubscribe") != npos) {
            out.append(t, copied, start - copied);
            copied = from = end + 5;
        } else {
            from = end + 5;
        }
    }
    out.append(t, copied, npos);
    return out;
}

// Every "<!-- |**|begin egp " block up to the ">" after its end marker, as often as the text
// holds one; a marker that two cuts bring together counts too.
void CutEgpBlocks(std::string& t) {
    static constexpr std::string_view kBegin = "<!-- |**|begin egp ", kEnd = "<!-- |**|end egp ";
    std::string kept;
    kept.reserve(t.size());
    size_t cur = 0;
    for (;;) {
        bool straddles = false;
        const std::string_view rest = std::string_view(t).substr(cur);
        size_t b = FindAcross(kept, rest, kBegin, straddles);
        if (b == npos) break;
        // The rest of the begin marker lies in the text still to read.
        size_t markerEnd = cur + (b + kBegin.size() - kept.size());
        size_t e = FindNoCase(t, kEnd, markerEnd);
        size_t g = e == npos ? npos : ansi::FindByte(t, '>', e + kEnd.size());
        if (g == npos) break;
        if (straddles)
            kept.resize(b);
        else
            kept.append(t, cur, b - kept.size());
        cur = g + 1;
    }
    kept.append(t, cur, npos);
    t = std::move(kept);
}

// The last `start` marker through the ">" after the last `end` marker, when the end follows.
void CutLastPair(std::string& t, std::string_view start, std::string_view end) {
    size_t a = LastNoCase(t, start);
    size_t z = a == npos ? npos : LastNoCase(t, end);
    if (a == npos || z == npos || z <= a) return;
    size_t g = ansi::FindByte(t, '>', z + end.size());
    if (g != npos) t.erase(a, g + 1 - a);
}

}  // namespace

void CutAdvertBlocks(std::string& t) {
    // Each cut only where its text stands: a long text is neither copied nor searched backwards
    // for nothing. Every comment marker holds "!--", rare in mail, and looked for again after a
    // cut, which can bring one together.
    for (auto [from, to] : {std::pair<std::string_view, std::string_view>{">__._,_.___<", "><"},
                            {">__,_._,___<", "><"},
                            {"<!-- Start Recommendations -->", ""},
                            {"<!-- End Recommendations -->", ""}})
        if (ansi::Find(t, from) != npos) t = ansi::ReplaceAll(t, from, to);
    auto comments = [&t] { return ansi::Find(t, "!--") != npos; };
    if (FindNoCase(t, "x-avg=cert;") != npos) SwapCertificateInline(t, "x-avg=cert;", "avg certification");
    if (FindNoCase(t, "certification") != npos) SwapCertificateInline(t, "avg certification", "x-avg=cert;");
    if (comments()) {
        size_t start = FindNoCase(t, "<!-- adstart -->");
        size_t end = start == npos ? npos : FindNoCase(t, "<!-- adend -->");
        if (start != npos && end != npos && end > start) t.erase(start, end + 14 - start);
    }
    if (FindNoCase(t, "<tt>") != npos) t = CutListFooters(t);
    if (ansi::Find(t, "!?") != npos) {
        size_t d = LastNoCase(t, "do you yahoo!?");
        size_t a = d == npos ? npos : FindNoCase(t, "</a>", d);
        if (a != npos && FindNoCase(std::string_view(t).substr(d, a - d), ListServiceDomain) != npos)
            t.erase(d, a + 4 - d);
    }
    if (comments() && FindNoCase(t, "<!-- |**|begin egp ") != npos) CutEgpBlocks(t);
    for (auto [start, end] : {std::pair<std::string_view, std::string_view>{"<!-- start home free head",
                                                                             "<!-- end home free head"},
                              {"<!-- start home free foot", "<!-- end home free foot"},
                              {"<!-- begin beseen hit", "!-- end beseen hit"}})
        if (comments()) CutLastPair(t, start, end);
}

std::string DecodeViewPlainTable(const std::string& text) { return DecodeByTable(text, PlainRows()); }

std::string DecodeViewHtmlTable(const std::string& text) { return DecodeByTable(text, HtmlRows()); }

namespace {

void ResolveNumericReferencesInto(std::string_view text, std::string& out) {
    out.clear();
    static const std::pair<const char*, const char*> kTypographic[] = {
        {"&#338;", "&#140;"},   {"&#339;", "&#156;"},   {"&#352;", "&#138;"},   {"&#353;", "&#154;"},
        {"&#376;", "&#159;"},   {"&#710;", "&#136;"},   {"&#732;", "&#152;"},   {"&#8206;", "&#0160;"},
        {"&#8207;", "&#0160;"}, {"&#8211;", "&#0150;"}, {"&#8216;", "&#0145;"}, {"&#8217;", "&#0146;"},
        {"&#8218;", "&#0130;"}, {"&#8220;", "&#0147;"}, {"&#8221;", "&#0148;"}, {"&#8222;", "&#0132;"},
        {"&#8224;", "&#0134;"}, {"&#8225;", "&#0135;"}, {"&#8226;", "&#0149;"}, {"&#8230;", "&#0133;"},
        {"&#8240;", "&#0137;"}, {"&#8249;", "&#0139;"}, {"&#8250;", "&#0155;"}, {"&#8260;", "&#0047;"},
        {"&#8364;", "&#0128;"}};
    // One pass over the "&#" digits ";" tokens: the typographic ones take their codes, then a
    // token of 32..254 written without leading zeros becomes the byte. The text between two
    // '&' is copied whole.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t at = std::min(ansi::FindByte(text, '&', i), text.size());
        out.append(text, i, at - i);
        if (at == text.size()) break;
        i = at;
        if (text.compare(i, 2, "&#") == 0) {
            size_t j = i + 2;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            if (j > i + 2 && j < text.size() && text[j] == ';') {
                std::string_view token(text.data() + i, j + 1 - i);
                for (const auto& [from, to] : kTypographic) {
                    if (token == from) {
                        token = to;
                        break;
                    }
                }
                const std::string_view digits = token.substr(2, token.size() - 3);
                int n = 0;
                if (digits.size() <= 3)
                    for (char c : digits) n = n * 10 + (c - '0');
                if (digits[0] != '0' && n >= 32 && n <= 254 && n != 34 && n != 38 && n != 39 &&
                    n != 60 && n != 62)
                    out += static_cast<char>(n);
                else
                    out += token;
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
}

void MakeCodeBlocksInto(std::string_view text, std::string& out) {
    // One pass: the text after a block is the input as it came. A block can hold a "[/code]" that
    // only the removed breaks made; being the first one then, it stops the blocks after it.
    out.clear();
    size_t from = 0;
    bool closeInOut = false;
    for (;;) {
        size_t open = FindNoCase(text, "[code]", from);
        if (open == npos || closeInOut) break;
        size_t close = FindNoCase(text, "[/code]", from);
        if (close == npos || close < open + 6) break;
        std::string block(close > open + 6 ? text.substr(open + 6, close - open - 7) : std::string_view());
        for (const char* br : {"<br />", "<BR />", "<br>", "<BR>"}) block = ansi::ReplaceAll(block, br, "");
        size_t rows = 1, cols = 0, lineLength = 0;
        for (char c : block) {
            if (c == '\n') {
                ++rows;
                lineLength = 0;
            } else {
                cols = std::max(cols, ++lineLength);
            }
        }
        closeInOut = FindNoCase(block, "[/code]") != npos;
        out.append(text, from, open - from);
        out += "<div><textarea rows=3D" + std::to_string(rows) + " cols=3D" + std::to_string(cols + 1) + ">" + block +
               "</textarea></div>";
        from = close + 7;
    }
    out.append(text, from);
}

}  // namespace

std::string ResolveNumericReferences(const std::string& text) {
    std::string out;
    ResolveNumericReferencesInto(text, out);
    return out;
}

std::string MakeCodeBlocks(const std::string& text) {
    std::string out;
    MakeCodeBlocksInto(text, out);
    return out;
}

ViewPage BuildViewPageText(const ViewPageInput& in) {
    ResetLinkSkipFlags();
    ViewPage page;
    page.charset = PageCharset;
    // `t` becomes the page; the passes write into `spare` and `t` by turns.
    thread_local std::string spareBuffer;
    KeptBuffer scratch(spareBuffer);
    std::string& spare = *scratch;
    std::string t;
    const std::string& m = in.message;
    // Both sized once for what the passes usually make of a text: a buffer that grows is copied
    // into fresh memory, and only the memory written is taken.
    const size_t room = 2 * std::max(m.size(), in.previewText.size()) + (64u << 10);
    t.reserve(room);
    spare.reserve(room);
    auto has = [](std::string_view text, std::string_view what) { return FindNoCase(text, what) != npos; };
    if (ansi::StartsWithNoCase(m, "<! TO-NAME:")) {
        t = m;
        page.kind = ViewPageKind::Html;
        IntoPageCharset(t, std::string_view(), page.charset);
    } else if (has(m, "application/x-zip-compressed") && !has(m, "text/html")) {
        t = m;
        page.kind = ViewPageKind::Mime;
    } else {
        // The message is copied only on the roads that change it.
        const size_t mark = FindNoCase(m, "\r\n=ff=fe");
        if (mark != npos) t = m.substr(0, mark + 2) + ansi::ReplaceAll(std::string_view(m).substr(mark + 8), "=00", "");
        const std::string_view msg = mark != npos ? std::string_view(t) : std::string_view(m);
        if (has(msg, "text/html")) {
            page.base64Part = has(msg, "content-type:") && has(msg, "base64");
            if (mark == npos) t = m;
            CutAdvertBlocks(t);
            if (page.base64Part) {
                page.kind = ViewPageKind::Mime;
            } else if (FindNoCase(t, "<html") != npos || FindNoCase(t, "</html") != npos) {
                Step(t, spare, LinkifyHtmlBodyInto);
                page.kind = ViewPageKind::Mime;
            } else {
                HtmlFragmentPage(t, spare, page.charset);
            }
        } else if (has(msg, "text/plain")) {
            std::string_view p = in.previewText;
            while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
            size_t rule = ansi::Find(p, "____\r\n");
            if (p.starts_with("*** OM Note:") && rule != npos) p.remove_prefix(rule + 6);
            PlainSteps(p, true, in, page, t, spare);
        } else {
            if (mark == npos) t = m;
            std::string_view body = t;
            if (has(body, "\r\nreceived:") || has(body, "\r\nfrom: ")) body = AfterBlankLine(body);
            size_t ct = FindNoCase(body, "content-type:");
            std::string declared;
            if (ct != npos) {
                page.base64Part = ansi::Find(body, "base64") != npos;
                size_t blank = ansi::Find(body, "\r\n\r\n", ct);
                if (blank != npos) {
                    declared = CharsetOfHeader(body.substr(ct, blank + 2 - ct));
                    body.remove_prefix(blank + 4);
                    size_t next = FindNoCase(body, "content-type:");
                    if (next != npos) {
                        body = body.substr(0, next + 1);
                        size_t last = body.rfind("\r\n\r\n");
                        if (last != npos) body = body.substr(0, last);
                    }
                }
            }
            if (page.base64Part) {
                std::string decoded;
                DecodeBase64Part(ansi::RemoveChars(body, "\r\n"), decoded);
                IntoPageCharset(decoded, declared, page.charset);
                t = ansi::ReplaceAll(decoded, "=", "=3D");
            } else {
                const size_t from = static_cast<size_t>(body.data() - t.data());
                t.resize(from + body.size());
                t.erase(0, from);
                IntoPageCharset(t, declared, page.charset);
            }
            PlainSteps(t, false, in, page, t, spare);
        }
    }
    // Each pass only where the text holds what it changes: without it the pass copies the text.
    if (ansi::Find(t, "&#") != npos) Step(t, spare, ResolveNumericReferencesInto);
    if (FindNoCase(t, "[code]") != npos) Step(t, spare, MakeCodeBlocksInto);
    if (page.kind == ViewPageKind::Html) {
        SanitiseWithCharsetMetaInto(t, page.charset, spare);
        t.swap(spare);
    } else {
        // Each HTML part declares its own set.
        SanitiseMimeHtmlPartsInto(t, spare);
        t.swap(spare);
        page.charset.clear();
    }
    page.text = std::move(t);
    return page;
}
