#include "decode/view_page.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/text_util.h"
#include "decode/body_cleanup.h"
#include "decode/codecs.h"
#include "decode/html_sanitiser.h"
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

bool Has(const std::string& s, std::string_view what) { return s.find(what) != std::string::npos; }

// The next '=' or '&' at or after `i`; the size when none.
size_t NextCode(std::string_view t, size_t i) {
    while (i < t.size() && t[i] != '=' && t[i] != '&') ++i;
    return i;
}

// A working buffer of the passes, kept for the next message: fresh memory for a long text costs
// more than a pass over it. One longer than `kKeep` is given back when its pass ends.
class Scratch {
public:
    explicit Scratch(std::string& buffer) : buffer_(buffer) { buffer_.clear(); }
    ~Scratch() {
        constexpr size_t kKeep = 8u << 20;
        if (buffer_.capacity() > kKeep) std::string().swap(buffer_);
    }
    std::string& operator*() { return buffer_; }

private:
    std::string& buffer_;
};

std::string DecodeByTable(const std::string& text, const Rows& rows) {
    // Soft breaks first: "=\r\n" goes and "=20\r\n" ends the line; the runs between '='
    // signs are copied whole.
    thread_local std::string softBuffer;
    Scratch scratch(softBuffer);
    std::string& soft = *scratch;
    soft.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const void* eq = std::memchr(text.data() + i, '=', text.size() - i);
        const size_t at = eq ? static_cast<size_t>(static_cast<const char*>(eq) - text.data()) : text.size();
        soft.append(text, i, at - i);
        if (at == text.size()) break;
        if (text.compare(at, 3, "=\r\n") == 0) {
            i = at + 3;
        } else if (text.compare(at, 5, "=20\r\n") == 0) {
            soft += "\r\n";
            i = at + 5;
        } else {
            soft += '=';
            i = at + 1;
        }
    }
    std::string out;
    out.reserve(soft.size());
    for (size_t i = 0; i < soft.size();) {
        const size_t at = NextCode(soft, i);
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
    return out;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

// A page of the builder's own around text that is already HTML, each "\r\n" of the text written
// "<br />\r\n"; sized once, with room for what the plain steps add after it.
std::string PageAroundLines(const std::string& body) {
    size_t breaks = 0;
    for (size_t at = body.find("\r\n"); at != npos; at = body.find("\r\n", at + 2)) ++breaks;
    std::string page;
    page.reserve(body.size() + breaks * 6 + 512);
    page += "<html>\r\n<head>\r\n</head>\r\n";
    page += ViewBodyTag;
    page += "\r\n";
    size_t pos = 0;
    for (size_t at = body.find("\r\n"); at != npos; pos = at + 2, at = body.find("\r\n", pos)) {
        page.append(body, pos, at - pos);
        page += "<br />\r\n";
    }
    page.append(body, pos);
    page += "\r\n";
    return page;
}

// From the last line break followed by "--" up to the blank or CR after the boundary's
// closing "--", everything becomes blanks.
void BlankClosingBoundary(std::string& t) {
    size_t at = t.rfind("\r\n--");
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
    PageHtml page = HtmlForPage(t, declared);
    t = std::move(page.html);
    charset = std::move(page.charset);
}

std::string AfterBlankLine(const std::string& t) {
    size_t at = t.find("\r\n\r\n");
    return at == std::string::npos ? t : t.substr(at + 4);
}

std::string PlainSteps(std::string t, bool escape, const ViewPageInput& in, ViewPage& page) {
    t = DecodeViewPlainTable(t);
    if (escape) t = ansi::EscapeHtml(t);
    t = LinkifyHtmlBody(t);
    t = PageAroundLines(t);
    if (!in.attachments.empty()) {
        t += "<hr>\r\n<br />\r\n";
        for (const std::string& name : in.attachments)
            t += "<img src=\"" + ansi::EscapeHtml(in.attachedFolder + name) + "\">\r\n<br style=\"clear:all\" />\r\n";
        page.picturesShown = true;
    }
    t += "</body>\r\n</html>\r\n";
    return t;
}

// The page of an HTML part without "<html>"; `charset` receives the set it is written in.
std::string HtmlFragmentPage(std::string t, std::string& charset) {
    size_t ct = FindNoCase(t, "content-type: text/html");
    std::string declared;
    if (ct != npos) {
        t.erase(0, ct);  // in place: a copy of a long text costs more than moving it
        size_t blank = t.find("\r\n\r\n");
        if (blank != npos) {
            declared = CharsetOfHeader(std::string_view(t).substr(0, blank + 2));
            t.erase(0, blank + 4);
            for (int k = 4; k <= 14; ++k) {
                size_t cut = t.find("\r\n" + std::string(static_cast<size_t>(k), '-') + "=_");
                if (cut != npos) {
                    t.resize(cut);
                    break;
                }
            }
        }
    } else {
        t = AfterBlankLine(t);
        for (int n = 0; n < 2; ++n) {
            size_t at = FindNoCase(t, "content-type");
            if (at == npos) break;
            size_t blank = t.find("\r\n\r\n", at);
            if (blank == npos) break;
            t.erase(0, blank + 4);
        }
    }
    t = DecodeViewHtmlTable(t);
    IntoPageCharset(t, declared, charset);
    t = LinkifyHtmlBody(t);
    std::string page = "<html>\r\n<head>\r\n</head>\r\n";
    // What the page holds before the changes below.
    const bool hasBody = FindNoCase(t, "<body") != npos, hasTable = FindNoCase(t, "<table") != npos;
    const bool hasBodyTag = hasBody && FindNoCase(t, "<body>") != npos;
    if (!hasBody) {
        page += std::string(ViewBodyTag) + "\r\n";
        BlankClosingBoundary(t);
        if (!hasTable) {
            t = ansi::ReplaceAll(ansi::ReplaceAll(t, "</div>\r\n", "</div>"), "</DIV>\r\n", "</div>");
            t = ansi::ReplaceAll(t, "\r\n", "<br />\r\n");
        }
    } else if (hasBodyTag) {
        t = ansi::ReplaceAll(ansi::ReplaceAll(t, "<body>", ViewBodyTag), "<BODY>", ViewBodyTag);
    }
    page.reserve(page.size() + t.size() + 32);
    page += t;
    page += "\r\n";
    if (FindNoCase(t, "</body") == npos) page += "</body>\r\n";
    page += "</html>\r\n";
    return page;
}

// Where the cut of the egp blocks resumes in the kept text: `pattern` found first in `kept`
// followed by `rest`, a match that straddles the two included; npos when none.
size_t FindAcross(const std::string& kept, std::string_view rest, std::string_view pattern, bool& straddles) {
    straddles = false;
    for (size_t k = std::min(kept.size(), pattern.size() - 1); k >= 1; --k) {
        if (kept.compare(kept.size() - k, k, pattern.substr(0, k)) == 0 &&
            rest.substr(0, pattern.size() - k) == pattern.substr(k)) {
            straddles = true;
            return kept.size() - k;
        }
    }
    size_t at = rest.find(pattern);
    return at == std::string_view::npos ? npos : kept.size() + at;
}

void ReplaceSpan(std::string& t, std::string& lower, size_t at, size_t length, std::string_view with) {
    t.replace(at, length, with);
    lower.replace(at, length, with);
}

// "inline" becomes "attachment" in the certificate part that follows the last `last`, when it
// stands before the first `other` after it.
void SwapCertificateInline(std::string& t, std::string& lower, std::string_view last, std::string_view other) {
    size_t a = lower.rfind(last);
    if (a == npos) return;
    size_t o = lower.find(other, a + last.size());
    size_t i = lower.find("inline", a + last.size());
    if (o != npos && i != npos && i < o) ReplaceSpan(t, lower, i, 6, "attachment");
}

// Teletype blocks that hold a list's "your use ... to unsubscribe" footer go, from its "Yahoo!
// Groups Links" heading when it has one. After a cut the search goes on where the block began.
std::string CutListFooters(const std::string& t, const std::string& lower) {
    std::string out;
    out.reserve(t.size());
    size_t copied = 0, from = 0;
    size_t heading = npos;
    bool headingKnown = false;
    for (;;) {
        size_t tt = lower.find("<tt>", from);
        if (tt == npos) break;
        size_t end = lower.find("</tt>", tt + 4);
        if (end == npos) break;
        if (!headingKnown || (heading != npos && heading < tt)) {
            heading = lower.find("yahoo! groups links", tt);
            headingKnown = true;
        }
        size_t start = heading != npos && heading > tt && heading < end ? heading : tt;
        std::string_view block = std::string_view(lower).substr(start, end - start);
        if (block.find("your use") != std::string_view::npos && block.find("to unsubscribe") != std::string_view::npos) {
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
std::string CutEgpBlocks(const std::string& t, const std::string& lower) {
    static constexpr std::string_view kBegin = "<!-- |**|begin egp ", kEnd = "<!-- |**|end egp ";
    if (lower.find(kBegin) == npos) return t;
    std::string kept, keptLower;
    kept.reserve(t.size());
    keptLower.reserve(t.size());
    size_t cur = 0;
    for (;;) {
        bool straddles = false;
        const std::string_view rest = std::string_view(lower).substr(cur);
        size_t b = FindAcross(keptLower, rest, kBegin, straddles);
        if (b == npos) break;
        // The rest of the begin marker lies in the text still to read.
        size_t markerEnd = cur + (b + kBegin.size() - keptLower.size());
        size_t e = lower.find(kEnd, markerEnd);
        size_t g = e == npos ? npos : lower.find('>', e + kEnd.size());
        if (g == npos) break;
        if (straddles) {
            kept.resize(b);
            keptLower.resize(b);
        } else {
            kept.append(t, cur, b - keptLower.size());
            keptLower.append(lower, cur, b - keptLower.size());
        }
        cur = g + 1;
    }
    kept.append(t, cur, npos);
    return kept;
}

// The last `start` marker through the ">" after the last `end` marker, when the end follows.
void CutLastPair(std::string& t, std::string& lower, std::string_view start, std::string_view end) {
    size_t a = lower.rfind(start);
    size_t z = lower.rfind(end);
    if (a == npos || z == npos || z <= a) return;
    size_t g = lower.find('>', z + end.size());
    if (g != npos) ReplaceSpan(t, lower, a, g + 1 - a, "");
}

}  // namespace

void CutAdvertBlocks(std::string& t) {
    // Each cut only where its text stands: a long text is not copied for nothing.
    for (auto [from, to] : {std::pair<std::string_view, std::string_view>{">__._,_.___<", "><"},
                            {">__,_._,___<", "><"},
                            {"<!-- Start Recommendations -->", ""},
                            {"<!-- End Recommendations -->", ""}})
        if (t.find(from) != npos) t = ansi::ReplaceAll(t, from, to);
    std::string lower = ansi::Lower(t);
    SwapCertificateInline(t, lower, "x-avg=cert;", "avg certification");
    SwapCertificateInline(t, lower, "avg certification", "x-avg=cert;");
    size_t start = lower.find("<!-- adstart -->");
    size_t end = lower.find("<!-- adend -->");
    if (start != npos && end != npos && end > start) ReplaceSpan(t, lower, start, end + 14 - start, "");
    if (lower.find("<tt>") != npos) {
        t = CutListFooters(t, lower);
        lower = ansi::Lower(t);
    }
    size_t d = lower.rfind("do you yahoo!?");
    size_t a = d == npos ? npos : lower.find("</a>", d);
    if (a != npos && std::string_view(lower).substr(d, a - d).find(ansi::Lower(ListServiceDomain)) != std::string_view::npos)
        ReplaceSpan(t, lower, d, a + 4 - d, "");
    if (lower.find("<!-- |**|begin egp ") != npos) {
        t = CutEgpBlocks(t, lower);
        lower = ansi::Lower(t);
    }
    CutLastPair(t, lower, "<!-- start home free head", "<!-- end home free head");
    CutLastPair(t, lower, "<!-- start home free foot", "<!-- end home free foot");
    CutLastPair(t, lower, "<!-- begin beseen hit", "!-- end beseen hit");
}

std::string DecodeViewPlainTable(const std::string& text) {
    static const Rows rows = {{"=3C", "<"},         {"=3E", ">"},         {"=2E", "."},
                              {"=3D", "="},         {"=E9", Byte(0xE9)},  {"=A3", Byte(0xA3)},
                              {"=A9", Byte(0xA9)},  {"=B8", Byte(0xB8)},  {"=80", Byte(0x80)},
                              {"=0D", "\r"},        {"=0A", "\n"}};
    return DecodeByTable(text, rows);
}

std::string DecodeViewHtmlTable(const std::string& text) {
    static const Rows rows = {
        {"=3C", "<"},  {"=3E", ">"},  {"=22", "\""}, {"=27", "'"},        {"=3A", ":"},        {"=3B", ";"},
        {"=3F", "?"},  {"=23", "#"},  {"=25", "%"},  {"=26", "&"},        {"&lt;", "&LT;"},    {"&gt;", "&GT;"},
        {"=40", "@"},  {"=5F", "_"},  {"=2C", ","},  {"=2E", "."},        {"=3D", "="},        {"=E9", Byte(0xE9)},
        {"=A3", Byte(0xA3)}, {"=80", Byte(0x80)}, {"=09", " "}, {"=A0", "&nbsp;"}, {"=A9", Byte(0xA9)},
        {"=0D", "\r"}, {"=0A", "\n"}};
    return DecodeByTable(text, rows);
}

namespace {

void ResolveNumericReferencesInto(const std::string& text, std::string& out) {
    out.clear();
    if (!Has(text, "&#")) {
        out = text;
        return;
    }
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
        const void* amp = std::memchr(text.data() + i, '&', text.size() - i);
        const size_t at = amp ? static_cast<size_t>(static_cast<const char*>(amp) - text.data()) : text.size();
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

void MakeCodeBlocksInto(const std::string& text, std::string& out) {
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
        std::string block = close > open + 6 ? text.substr(open + 6, close - open - 7) : "";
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
    std::string t = in.message;
    std::string lower = ansi::Lower(t);
    if (ansi::StartsWithNoCase(t, "<! TO-NAME:")) {
        page.kind = ViewPageKind::Html;
        IntoPageCharset(t, std::string_view(), page.charset);
    } else if (Has(lower, "application/x-zip-compressed") && !Has(lower, "text/html")) {
        page.kind = ViewPageKind::Mime;
    } else {
        size_t mark = lower.find("\r\n=ff=fe");
        if (mark != npos) {
            t = t.substr(0, mark + 2) + ansi::ReplaceAll(t.substr(mark + 8), "=00", "");
            lower = ansi::Lower(t);
        }
        if (Has(lower, "text/html")) {
            page.base64Part = Has(lower, "content-type:") && Has(lower, "base64");
            CutAdvertBlocks(t);
            if (page.base64Part) {
                page.kind = ViewPageKind::Mime;
            } else if (FindNoCase(t, "<html") != npos || FindNoCase(t, "</html") != npos) {
                t = LinkifyHtmlBody(t);
                page.kind = ViewPageKind::Mime;
            } else {
                t = HtmlFragmentPage(t, page.charset);
            }
        } else if (Has(lower, "text/plain")) {
            std::string p = in.previewText;
            while (!p.empty() && p.back() == ' ') p.pop_back();
            size_t rule = p.find("____\r\n");
            if (p.starts_with("*** OM Note:") && rule != npos) p = p.substr(rule + 6);
            t = PlainSteps(p, true, in, page);
        } else {
            if (Has(lower, "\r\nreceived:") || Has(lower, "\r\nfrom: ")) t = AfterBlankLine(t);
            size_t ct = ansi::Lower(t).find("content-type:");
            std::string declared;
            if (ct != npos) {
                page.base64Part = Has(t, "base64");
                size_t blank = t.find("\r\n\r\n", ct);
                if (blank != npos) {
                    declared = CharsetOfHeader(std::string_view(t).substr(ct, blank + 2 - ct));
                    t = t.substr(blank + 4);
                    size_t next = ansi::Lower(t).find("content-type:");
                    if (next != npos) {
                        t = t.substr(0, next + 1);
                        size_t last = t.rfind("\r\n\r\n");
                        if (last != npos) t = t.substr(0, last);
                    }
                }
            }
            if (page.base64Part) {
                std::string decoded;
                DecodeBase64Part(ansi::RemoveChars(t, "\r\n"), decoded);
                IntoPageCharset(decoded, declared, page.charset);
                t = ansi::ReplaceAll(decoded, "=", "=3D");
            } else {
                IntoPageCharset(t, declared, page.charset);
            }
            t = PlainSteps(t, false, in, page);
        }
    }
    {
        // The two passes through one kept buffer, the second back into the page's own.
        thread_local std::string referencesBuffer;
        Scratch references(referencesBuffer);
        ResolveNumericReferencesInto(t, *references);
        MakeCodeBlocksInto(*references, t);
    }
    if (page.kind == ViewPageKind::Html) {
        std::string cleaned;
        SanitiseHtmlInto(t, cleaned);
        InsertCharsetMeta(cleaned, page.charset);
        t.swap(cleaned);
    } else {
        // Each HTML part declares its own set.
        t = SanitiseMimeHtmlParts(t);
        page.charset.clear();
    }
    page.text = std::move(t);
    return page;
}
