#pragma once
// The view page and its passes as they were before they copied whole runs, kept to compare
// today's with over random and hostile text. Test code only.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decode/body_cleanup.h"
#include "decode/codecs.h"
#include "decode/mime_parts.h"
#include "decode/page_charset.h"
#include "decode/view_page.h"
#include "text/text_util.h"
#include "link_making_before.h"

namespace before {

using ansi::npos;
using Rows = std::vector<std::pair<std::string, std::string>>;

inline bool Has(const std::string& s, std::string_view what) { return s.find(what) != std::string::npos; }

inline std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ansi::ToLower(c);
    return out;
}

inline bool MatchAt(std::string_view text, size_t pos, std::string_view pattern) {
    for (size_t i = 0; i < pattern.size(); ++i)
        if (ansi::ToLower(text[pos + i]) != ansi::ToLower(pattern[i])) return false;
    return true;
}

inline size_t FindNoCase(std::string_view text, std::string_view pattern, size_t from = 0) {
    if (pattern.empty() || text.size() < pattern.size()) return npos;
    char first = ansi::ToLower(pattern[0]);
    for (size_t i = from; i + pattern.size() <= text.size(); ++i)
        if (ansi::ToLower(text[i]) == first && MatchAt(text, i, pattern)) return i;
    return npos;
}


// The allow-list cleaner.
namespace {

using ansi::npos;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

template <size_t N>
bool InList(std::string_view name, const std::string_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

// Elements kept with their attributes filtered.
constexpr std::string_view kElements[] = {
    "a",       "abbr",    "acronym", "address", "area",   "article", "aside",   "b",      "bdi",
    "bdo",     "big",     "blockquote", "body", "br",     "caption", "center",  "cite",   "code",
    "col",     "colgroup", "dd",     "del",     "details", "dfn",    "dir",     "div",    "dl",
    "dt",      "em",      "figcaption", "figure", "font", "footer",  "h1",      "h2",     "h3",
    "h4",      "h5",      "h6",      "head",    "header", "hr",      "html",    "i",      "img",
    "ins",     "kbd",     "li",      "main",    "map",    "mark",    "menu",    "meta",   "nav",
    "nobr",    "ol",      "p",       "pre",     "q",      "s",       "samp",    "section", "small",
    "span",    "strike",  "strong",  "style",   "sub",    "summary", "sup",     "table",  "tbody",
    "td",      "textarea", "tfoot",  "th",      "thead",  "title",
};
constexpr std::string_view kElementsMore[] = {"tr", "tt", "u", "ul", "var", "wbr",
                                                            "time", "label", "legend", "fieldset"};

// Elements that go with everything up to their end tag.
constexpr std::string_view kDropWithContent[] = {
    "script", "iframe", "frame", "frameset", "object", "applet", "embed",
    "noscript", "noembed", "noframes", "xmp", "template", "xml"};

// Elements whose content is text to the parser, not markup.
constexpr std::string_view kRawText[] = {
    "script", "style", "xmp", "iframe", "noembed", "noframes", "noscript", "textarea", "title", "template"};

constexpr std::string_view kAttributes[] = {
    "abbr",        "align",     "alink",    "alt",        "background", "bgcolor",    "border",
    "cellpadding", "cellspacing", "char",   "charoff",    "charset",    "class",      "clear",
    "color",       "cols",      "colspan",  "compact",    "content",    "coords",     "dir",
    "face",        "headers",   "height",   "href",       "hspace",     "http-equiv", "id",
    "lang",        "leftmargin", "link",    "marginheight", "marginwidth", "media",   "name",
    "noshade",     "nowrap",    "readonly", "rows",       "rowspan",    "rules",      "scope",
    "shape",       "size",      "span",     "src",        "start",      "style",      "summary",
    "text",        "title",     "topmargin", "type",
};
constexpr std::string_view kAttributesMore[] = {"usemap", "valign", "value", "vlink", "vspace",
                                                             "width"};

bool AllowedElement(std::string_view n) { return InList(n, kElements) || InList(n, kElementsMore); }
bool AllowedAttribute(std::string_view n) { return InList(n, kAttributes) || InList(n, kAttributesMore); }

}  // namespace

inline std::string ReadCharacterReferences(std::string_view v) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'},      {"gt", '>'},    {"quot", '"'},  {"apos", '\''}, {"colon", ':'},
        {"tab", '\t'}, {"newline", '\n'}, {"sol", '/'}, {"bsol", '\\'}, {"lpar", '('},  {"rpar", ')'},
        {"period", '.'}, {"num", '#'},  {"nbsp", ' '},  {"commat", '@'}};
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size();) {
        if (v[i] != '&') {
            out += v[i++];
            continue;
        }
        size_t j = i + 1;
        if (j < v.size() && v[j] == '#') {
            ++j;
            bool hex = j < v.size() && (v[j] == 'x' || v[j] == 'X');
            if (hex) ++j;
            unsigned long n = 0;
            size_t digits = 0;
            while (j < v.size()) {
                int d = hex ? ansi::HexValue(v[j]) : (v[j] >= '0' && v[j] <= '9' ? v[j] - '0' : -1);
                if (d < 0) break;
                n = std::min<unsigned long>(n * (hex ? 16 : 10) + static_cast<unsigned long>(d), 0x110000);
                ++j;
                ++digits;
            }
            if (digits == 0) {
                out += v[i++];
                continue;
            }
            if (j < v.size() && v[j] == ';') ++j;
            // Anything past one byte is no letter of a scheme; a stand-in keeps it from matching one.
            out += n > 0 && n < 256 ? static_cast<char>(n) : '\x01';
            i = j;
            continue;
        }
        size_t k = j;
        while (k < v.size() && IsAsciiLetter(v[k])) ++k;
        std::string name = Lower(v.substr(j, k - j));
        bool found = false;
        for (const auto& [entity, ch] : kNamed) {
            if (name == entity) {
                out += ch;
                i = (k < v.size() && v[k] == ';') ? k + 1 : k;
                found = true;
                break;
            }
        }
        if (!found) out += v[i++];
    }
    return out;
}

namespace {

// As a URL parser sees it: tabs and line breaks anywhere dropped, leading controls and blanks
// trimmed, lower case.
std::string UrlForm(std::string_view value) {
    std::string read = ReadCharacterReferences(value);
    std::string out;
    for (char c : read) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (out.empty() && static_cast<unsigned char>(c) <= ' ') continue;
        out += ansi::ToLower(c);
    }
    return out;
}

// "x:\..." or "x:/..." with x a drive letter.
bool IsLocalDrivePath(std::string_view u) {
    return u.size() >= 3 && IsAsciiLetter(u[0]) && u[1] == ':' && (u[2] == '\\' || u[2] == '/');
}

// The scheme before the first ":" when nothing of a path comes first; empty otherwise.
std::string_view SchemeOf(std::string_view u) {
    size_t colon = u.find(':');
    if (colon == std::string_view::npos) return {};
    std::string_view s = u.substr(0, colon);
    if (s.find_first_of("/?#\\") != std::string_view::npos) return {};
    return s;
}

enum class UrlUse { Link, Picture, Background };

bool SafeUrl(std::string_view value, UrlUse use) {
    std::string u = UrlForm(value);
    if (use == UrlUse::Link) {
        if (!u.empty() && u[0] == '#') return true;
        std::string_view s = SchemeOf(u);
        return s == "http" || s == "https" || s == "mailto";
    }
    if (IsLocalDrivePath(u)) return true;
    std::string_view s = SchemeOf(u);
    if (s == "cid") return true;
    return use == UrlUse::Picture && (s == "http" || s == "https");
}

// CSS with its comments dropped and its backslash escapes read, in lower case.
std::string CssForm(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    for (size_t i = 0; i < css.size();) {
        char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            size_t end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? css.size() : end + 2;
            continue;
        }
        if (c == '\\' && i + 1 < css.size()) {
            size_t j = i + 1;
            unsigned long n = 0;
            size_t digits = 0;
            while (j < css.size() && digits < 6 && ansi::HexValue(css[j]) >= 0) {
                n = n * 16 + static_cast<unsigned long>(ansi::HexValue(css[j]));
                ++j;
                ++digits;
            }
            if (digits > 0) {
                if (j < css.size() && IsSpace(css[j])) ++j;
                out += n > 0 && n < 256 ? ansi::ToLower(static_cast<char>(n)) : '\x01';
                i = j;
            } else if (css[j] == '\n' || css[j] == '\r') {
                i = j + 1;
            } else {
                out += ansi::ToLower(css[j]);
                i = j + 1;
            }
            continue;
        }
        if (c != '\0') out += ansi::ToLower(c);
        ++i;
    }
    return out;
}

}  // namespace

inline bool IsSafeStyleText(std::string_view css) {
    std::string c = CssForm(css);
    for (std::string_view bad : {"expression", "behavior", "behaviour", "-moz-binding", "@import", "javascript",
                                 "vbscript", "image-set", "-webkit-image-set", "image(", "src(", "</style"}) {
        if (c.find(bad) != std::string::npos) return false;
    }
    for (size_t at = c.find("url("); at != std::string::npos; at = c.find("url(", at + 4)) {
        size_t close = c.find(')', at + 4);
        if (close == std::string::npos) return false;
        std::string target = ansi::Strip(c.substr(at + 4, close - at - 4), " \t\r\n\f\"'");
        if (!IsLocalDrivePath(target) && SchemeOf(target) != "cid") return false;
    }
    return true;
}

namespace {

struct Attribute {
    std::string name;   // lower case
    std::string value;  // as written, quotes taken off
    bool hasValue = false;
};

struct Tag {
    std::string name;  // lower case
    bool end = false;
    std::vector<Attribute> attributes;
};

// Reads a tag from its "<" up to the ">" that ends it, as an HTML tokenizer does; false when
// the text ends first (the browser drops such a tag too).
bool ReadTag(std::string_view h, size_t& pos, Tag& tag) {
    size_t i = pos + 1;
    if (i < h.size() && h[i] == '/') {
        tag.end = true;
        ++i;
    }
    size_t nameStart = i;
    while (i < h.size() && !IsSpace(h[i]) && h[i] != '/' && h[i] != '>') ++i;
    tag.name = Lower(h.substr(nameStart, i - nameStart));
    for (;;) {
        while (i < h.size() && (IsSpace(h[i]) || h[i] == '/')) ++i;
        if (i >= h.size()) return false;
        if (h[i] == '>') {
            pos = i + 1;
            return true;
        }
        Attribute a;
        size_t an = i++;  // a first "=" belongs to the name
        while (i < h.size() && !IsSpace(h[i]) && h[i] != '/' && h[i] != '>' && h[i] != '=') ++i;
        a.name = Lower(h.substr(an, i - an));
        size_t k = i;
        while (k < h.size() && IsSpace(h[k])) ++k;
        if (k < h.size() && h[k] == '=') {
            i = k + 1;
            while (i < h.size() && IsSpace(h[i])) ++i;
            if (i >= h.size()) return false;
            a.hasValue = true;
            if (h[i] == '"' || h[i] == '\'') {
                size_t close = h.find(h[i], i + 1);
                if (close == std::string_view::npos) return false;
                a.value = std::string(h.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                size_t vs = i;
                while (i < h.size() && !IsSpace(h[i]) && h[i] != '>') ++i;
                a.value = std::string(h.substr(vs, i - vs));
            }
        }
        tag.attributes.push_back(std::move(a));
    }
}

// A "+" is written as a reference wherever a reference reads as one: a browser that took the
// page for UTF-7 would read "+ADw-" as "<".
constexpr std::string_view kPlus = "&#43;";

std::string QuotedValue(std::string_view v) {
    std::string out;
    out.reserve(v.size() + 2);
    out += '"';
    for (char c : v) {
        if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '+') out += kPlus;
        else if (c != '\0') out += c;
    }
    out += '"';
    return out;
}

bool KeepAttribute(const Tag& tag, const Attribute& a) {
    if (!AllowedAttribute(a.name)) return false;
    const std::string& n = a.name;
    if (n == "href") return (tag.name == "a" || tag.name == "area") && SafeUrl(a.value, UrlUse::Link);
    if (n == "src") return tag.name == "img" && SafeUrl(a.value, UrlUse::Picture);
    if (n == "background") return SafeUrl(a.value, UrlUse::Background);
    if (n == "usemap") return UrlForm(a.value).starts_with('#');
    if (n == "style") return IsSafeStyleText(ReadCharacterReferences(a.value));
    if (n == "content" || n == "http-equiv" || n == "charset") return tag.name == "meta";
    // Words only: a value that holds a scheme or a style has no business in the rest.
    std::string u = UrlForm(a.value);
    return u.find("javascript") == std::string::npos && u.find("vbscript") == std::string::npos &&
           u.find("expression") == std::string::npos;
}

// A meta tag stays only when it is neither a declaration (http-equiv, a character set: the page
// declares its own) nor a pointer to a URL.
bool KeepMeta(const Tag& tag) {
    for (const Attribute& a : tag.attributes) {
        if (a.name == "http-equiv" || a.name == "charset") return false;
        if (a.name == "content" && UrlForm(a.value).find("url") != std::string::npos) return false;
    }
    return true;
}

void WriteTag(const Tag& tag, std::string& out) {
    if (tag.end) {
        out += "</" + tag.name + ">";
        return;
    }
    out += '<';
    out += tag.name;
    for (const Attribute& a : tag.attributes) {
        if (!KeepAttribute(tag, a)) continue;
        out += ' ';
        out += a.name;
        if (a.hasValue) {
            out += '=';
            out += QuotedValue(a.value);
        }
    }
    out += '>';
}

// Where a raw-text element's content ends: the next "</name" followed by a blank, "/" or ">".
size_t RawTextEnd(std::string_view h, size_t from, std::string_view name) {
    for (size_t at = FindNoCase(h, std::string("</") + std::string(name), from); at != npos;
         at = FindNoCase(h, std::string("</") + std::string(name), at + 2)) {
        size_t after = at + 2 + name.size();
        if (after >= h.size() || IsSpace(h[after]) || h[after] == '/' || h[after] == '>') return at;
    }
    return h.size();
}

// Past the end tag that starts at `at` (to its ">", or to the end of the text).
size_t PastEndTag(std::string_view h, size_t at) {
    size_t gt = h.find('>', at);
    return gt == std::string_view::npos ? h.size() : gt + 1;
}

void AppendText(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '+') out += kPlus;
        else if (c != '\0') out += c;
    }
}

// Text between tags as written, but for NUL and "+".
void AppendMarkupText(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c == '+') out += kPlus;
        else if (c != '\0') out += c;
    }
}

// A style sheet as written, its "+" escaped the way CSS reads it (no reference is read there).
void AppendStyle(std::string_view css, std::string& out) {
    for (char c : css) {
        if (c == '+') out += "\\2B ";
        else out += c;
    }
}

}  // namespace

inline std::string SanitiseHtml(std::string_view h) {
    std::string out;
    out.reserve(h.size());
    size_t i = 0;
    while (i < h.size()) {
        size_t lt = h.find('<', i);
        if (lt == std::string_view::npos) lt = h.size();
        AppendMarkupText(h.substr(i, lt - i), out);
        i = lt;
        if (i >= h.size()) break;
        char next = i + 1 < h.size() ? h[i + 1] : '\0';
        if (next == '!' || next == '?' || (next == '/' && i + 2 < h.size() && !IsAsciiLetter(h[i + 2]))) {
            // Comments, declarations, processing instructions and bogus end tags all go.
            size_t end = h.substr(i, 4) == "<!--" ? h.find("-->", i + 4) : h.find('>', i + 1);
            if (h.substr(i, 4) == "<!--" && end != std::string_view::npos) end += 2;
            i = end == std::string_view::npos ? h.size() : end + 1;
            continue;
        }
        if (!IsAsciiLetter(next) && next != '/') {
            out += "&lt;";
            ++i;
            continue;
        }
        Tag tag;
        size_t after = i;
        if (!ReadTag(h, after, tag)) break;
        i = after;
        const std::string& n = tag.name;
        if (tag.end) {
            if (AllowedElement(n) && n != "meta") WriteTag(tag, out);
            continue;
        }
        if (n == "plaintext") {  // everything after it is text
            AppendText(h.substr(i), out);
            break;
        }
        if (InList(n, kDropWithContent)) {
            if (n == "frame" || n == "embed") continue;  // no content of their own
            size_t end = RawTextEnd(h, i, n);
            i = end < h.size() ? PastEndTag(h, end) : h.size();
            continue;
        }
        if (InList(n, kRawText)) {  // style, textarea, title
            size_t end = RawTextEnd(h, i, n);
            std::string_view content = h.substr(i, end - i);
            i = end < h.size() ? PastEndTag(h, end) : h.size();
            if (n == "style") {
                if (!IsSafeStyleText(content)) continue;
                WriteTag(tag, out);
                AppendStyle(content, out);
            } else {
                WriteTag(tag, out);
                AppendText(content, out);
            }
            out += "</" + n + ">";
            continue;
        }
        if (!AllowedElement(n)) continue;
        if (n == "meta" && !KeepMeta(tag)) continue;
        WriteTag(tag, out);
    }
    return out;
}

// Quoted-printable decoding and the MIME page's cleaning.
inline size_t BreakAt(std::string_view text, size_t pos) {
    if (pos < text.size() && text[pos] == '\n') return 1;
    if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') return 2;
    return 0;
}

inline std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        int h1 = i + 1 < text.size() ? ansi::HexValue(text[i + 1]) : -1;
        int h2 = i + 2 < text.size() ? ansi::HexValue(text[i + 2]) : -1;
        if (h1 >= 0 && h2 >= 0) {
            out += static_cast<char>(h1 * 16 + h2);
            i += 2;
            continue;
        }
        // A soft line break, with the blanks some programs leave before it.
        size_t k = i + 1;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
        if (size_t br = BreakAt(text, k)) {
            i = k + br - 1;
            continue;
        }
        if (k == text.size()) break;  // a soft break at the very end
        out += c;
    }
    return out;
}

namespace {

using ansi::npos;

// How deep parts hidden in encoded or over-deep containers are opened again.
constexpr int MaxReopen = 6;

enum class Coding { Raw, Base64, QuotedPrintable };

Coding CodingOf(const MimePart& p) {
    if (p.encoding == "base64") return Coding::Base64;
    if (p.encoding == "quoted-printable") return Coding::QuotedPrintable;
    return Coding::Raw;
}

// The line break the body writes: CR LF unless it only has bare line feeds.
std::string_view LineBreakOf(std::string_view body) {
    size_t lf = body.find('\n');
    return lf != npos && (lf == 0 || body[lf - 1] != '\r') ? "\n" : "\r\n";
}

const char* const Hex = "0123456789ABCDEF";

// Quoted-printable with lines of at most 76 characters; the line breaks of the text stay hard
// breaks as written, and a "-" that starts a line is written "=2D" so that no line of the part
// can read as a boundary.
std::string EncodeQuotedPrintable(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 16);
    size_t lineLength = 0;
    char code[3] = {'=', '0', '0'};
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t br = 0;
        if (c == '\n') br = 1;
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') br = 2;
        if (br) {
            out.append(text.substr(i, br));
            i += br - 1;
            lineLength = 0;
            continue;
        }
        const bool lineEndsNext = i + 1 == text.size() || text[i + 1] == '\n' ||
                                  (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n');
        const bool plain = (c >= 33 && c <= 126 && c != '=' && !(c == '-' && lineLength == 0)) ||
                           ((c == ' ' || c == '\t') && !lineEndsNext);
        std::string_view token;
        if (plain) {
            token = std::string_view(text.data() + i, 1);
        } else {
            code[1] = Hex[c >> 4];
            code[2] = Hex[c & 15];
            token = std::string_view(code, 3);
        }
        if (lineLength + token.size() > 75) {
            out += '=';
            out.append(lineBreak);
            lineLength = 0;
            if (c == '-') token = "=2D";  // now it starts a line
        }
        out.append(token);
        lineLength += token.size();
    }
    return out;
}

// Base64 in lines of 76 characters.
std::string EncodeBase64Lines(std::string_view bytes, std::string_view lineBreak) {
    const std::string flat = Base64Encode(bytes);
    std::string out;
    out.reserve(flat.size() + flat.size() / 76 * lineBreak.size() + 2);
    for (size_t i = 0; i < flat.size(); i += 76) {
        if (i) out.append(lineBreak);
        out.append(flat, i, 76);
    }
    return out;
}

std::string Decode(std::string_view body, Coding coding) {
    if (coding == Coding::Base64) return Base64Decode(body);
    if (coding == Coding::QuotedPrintable) return DecodeQuotedPrintable(body);
    return std::string(body);
}

// The body written back in its coding. Base64 keeps the line breaks and blanks that ended it.
std::string Encode(std::string_view text, Coding coding, std::string_view original) {
    const std::string_view lineBreak = LineBreakOf(original);
    if (coding == Coding::QuotedPrintable) return EncodeQuotedPrintable(text, lineBreak);
    if (coding == Coding::Raw) return std::string(text);
    size_t keep = original.size();
    while (keep > 0 && std::string_view(" \t\r\n").find(original[keep - 1]) != npos) --keep;
    return EncodeBase64Lines(text, lineBreak) + std::string(original.substr(keep));
}

// A delimiter line of one of the boundaries ("--" + boundary, then "--" or blanks only).
bool IsDelimiter(std::string_view line, const std::vector<std::string>& boundaries) {
    if (line.size() < 2 || line[0] != '-' || line[1] != '-') return false;
    for (const std::string& b : boundaries) {
        if (line.size() < 2 + b.size() || line.compare(2, b.size(), b) != 0) continue;
        std::string_view rest = line.substr(2 + b.size());
        if (rest.starts_with("--")) rest.remove_prefix(2);
        if (rest.find_first_not_of(" \t") == npos) return true;
    }
    return false;
}

// Cleaned HTML written without an encoding: a line that now reads as a delimiter of a boundary
// around it (a dropped tag can bring one to the start of a line) begins with "&#45;" instead.
void KeepOffBoundaries(std::string& html, const std::vector<std::string>& boundaries) {
    if (boundaries.empty()) return;
    std::string out;
    out.reserve(html.size());
    for (size_t pos = 0; pos < html.size();) {
        size_t next = 0;
        size_t end = ansi::LineEnd(html, pos, &next);
        std::string_view line = std::string_view(html).substr(pos, end - pos);
        if (IsDelimiter(line, boundaries)) {
            out += "&#45;";
            out.append(line.substr(1));
        } else {
            out.append(line);
        }
        out.append(html, end, next - end);
        if (next <= pos) break;
        pos = next;
    }
    html.swap(out);
}

// An untyped part that a browser would take for a page.
bool LooksLikeHtml(std::string_view body) {
    for (std::string_view tag : {"<html", "<body", "<head", "<script", "<iframe", "<frame", "<object", "<embed",
                                 "<svg", "<meta", "<form", "<img", "<style", "<link", "<base", "<!doctype", "<a "})
        if (ansi::FindNoCase(body, tag) != npos) return true;
    return false;
}

std::string Clean(std::string_view text, int reopen, std::vector<std::string>& boundaries, bool& foundHtml);

// The charset parameter of the part's Content-Type; empty without one.
std::string DeclaredCharset(const MimePart& p) {
    const MimeParam* charset = FindParam(p.typeParams, "charset");
    return charset ? ParamText(*charset) : std::string();
}

// An HTML text as the page holds it: in a set the page can declare, cleaned, and naming that
// set at the top of its head.
PageHtml CleanPageHtml(std::string_view html, std::string_view declared) {
    PageHtml page = HtmlForPage(html, declared);
    page.html = WithCharsetMeta(SanitiseHtml(page.html), page.charset);
    return page;
}

// An HTML body decoded, cleaned and encoded again; one the cleaner leaves as it was keeps its
// bytes. `charset` receives the set it is now written in.
std::string CleanHtmlBody(std::string_view body, Coding coding, std::string_view declared,
                          const std::vector<std::string>& boundaries, std::string& charset) {
    const std::string decoded = Decode(body, coding);
    PageHtml page = CleanPageHtml(decoded, declared);
    charset = page.charset;
    if (page.html == decoded) return std::string(body);
    if (coding == Coding::Raw) KeepOffBoundaries(page.html, boundaries);
    return Encode(page.html, coding, body);
}

// Where the field whose value starts at `valueBegin` ends: before the line break of its last
// folded line.
size_t FieldEnd(std::string_view text, size_t valueBegin, size_t headerEnd) {
    size_t next = 0;
    size_t end = ansi::LineEnd(text, valueBegin, &next);
    while (next < headerEnd && (text[next] == ' ' || text[next] == '\t')) end = ansi::LineEnd(text, next, &next);
    return std::min(end, headerEnd);
}

// A parameter value written again in quotes: quotes, backslashes and controls left out.
std::string QuotedParam(const std::string& value) {
    std::string out = "\"";
    for (char c : value)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= ' ') out += c;
    return out + "\"";
}

// The header of an HTML part with every Content-Type naming `charset` (the media type and the
// other parameters kept); a header without one gets one at its top.
std::string HeaderDeclaring(std::string_view text, const MimePart& p, const std::string& charset) {
    std::string value = (p.mediaType.empty() ? std::string("text/html") : p.mediaType) + "; charset=" + charset;
    for (const MimeParam& param : p.typeParams)
        if (param.name != "charset" && !param.name.empty()) value += "; " + param.name + "=" + QuotedParam(ParamText(param));
    std::string out;
    size_t copied = p.begin;
    bool had = false;
    for (const MimeField& f : p.fields) {
        if (f.name != "content-type" || f.valueBegin < copied || f.valueBegin > p.headerEnd) continue;
        const size_t end = FieldEnd(text, f.valueBegin, p.headerEnd);
        size_t begin = f.valueBegin;
        while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
        out.append(text.substr(copied, begin - copied));
        if (begin == f.valueBegin) out += ' ';
        out += value;
        copied = end;
        had = true;
    }
    out.append(text.substr(copied, p.headerEnd - copied));
    if (!had) out = "Content-Type: " + value + std::string(LineBreakOf(text.substr(p.begin))) + out;
    return out;
}

// The boundaries of the containers around part `index`, with those of the callers.
std::vector<std::string> BoundariesAround(const MimeTree& tree, int index, const std::vector<std::string>& outer) {
    std::vector<std::string> all = outer;
    for (int p = tree.parts[static_cast<size_t>(index)].parent; p >= 0; p = tree.parts[static_cast<size_t>(p)].parent)
        if (tree.parts[static_cast<size_t>(p)].isContainer) all.push_back(tree.parts[static_cast<size_t>(p)].boundary);
    return all;
}

std::string Clean(std::string_view text, int reopen, std::vector<std::string>& outer, bool& foundHtml) {
    const MimeTree tree = ParseMime(text);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t copied = 0;
    for (size_t i = 0; i < tree.parts.size(); ++i) {
        const MimePart& p = tree.parts[i];
        if (!p.hasBody || p.isContainer || p.isMessage || p.bodyBegin < copied) continue;
        const std::string_view body = text.substr(p.bodyBegin, p.bodyEnd - p.bodyBegin);
        const Coding coding = CodingOf(p);
        const bool container = p.mediaType.starts_with("multipart/") || p.mediaType == "message/rfc822";
        std::vector<std::string> boundaries;
        std::string cleaned, header;
        size_t from = p.bodyBegin;
        if (p.mediaType == "text/html" || p.mediaType == "application/xhtml+xml" ||
            (p.mediaType.empty() && LooksLikeHtml(Decode(body, coding)))) {
            foundHtml = true;
            std::string charset;
            cleaned = CleanHtmlBody(body, coding, DeclaredCharset(p), BoundariesAround(tree, static_cast<int>(i), outer),
                                    charset);
            if (p.begin >= copied && p.headerEnd <= from) header = HeaderDeclaring(text, p, charset);
        } else if (container && reopen < MaxReopen && coding != Coding::Raw) {
            // A container with an encoding: its decoded text is opened as a part of its own.
            boundaries = BoundariesAround(tree, static_cast<int>(i), outer);
            std::string decoded = Decode(body, coding);
            if (p.mediaType == "message/rfc822") {
                cleaned = Clean(decoded, reopen + 1, boundaries, foundHtml);
            } else {
                const MimeField* type = FindField(p, "content-type");
                const std::string head = "Content-Type: " + (type ? type->value : p.mediaType) + "\r\n\r\n";
                std::string inner = Clean(head + decoded, reopen + 1, boundaries, foundHtml);
                cleaned = inner.starts_with(head) ? inner.substr(head.size()) : SanitiseHtml(decoded);
            }
            cleaned = cleaned == decoded ? std::string(body) : Encode(cleaned, coding, body);
        } else if (container && reopen < MaxReopen && p.depth >= MimeMaxDepth &&
                   (p.mediaType == "message/rfc822" || !p.boundary.empty())) {
            // Nested past the parser's depth: a message opened again from its text, a multipart
            // from its own header.
            boundaries = BoundariesAround(tree, static_cast<int>(i), outer);
            if (p.mediaType != "message/rfc822") from = p.begin;
            cleaned = Clean(text.substr(from, p.bodyEnd - from), reopen + 1, boundaries, foundHtml);
        } else if (container) {
            // No way to read its parts (no boundary, or too deep): clean it as a page.
            foundHtml = true;
            std::string charset;
            cleaned = CleanHtmlBody(body, coding, std::string_view(), BoundariesAround(tree, static_cast<int>(i), outer),
                                    charset);
        } else {
            continue;
        }
        if (from < copied) continue;
        if (header.empty()) {
            out.append(text.substr(copied, from - copied));
        } else {
            out.append(text.substr(copied, p.begin - copied));
            out += header;
            out.append(text.substr(p.headerEnd, from - p.headerEnd));
        }
        // A header that ended at a line that is no field (and no blank line) could be read on by
        // another reader, into the cleaned text: a blank line ends it for every reader.
        if (from == p.bodyBegin && p.headerEnd == p.bodyBegin) out.append(LineBreakOf(body));
        out += cleaned;
        copied = p.bodyEnd;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

namespace {

// Every HTML part of the text reads as a page the cleaner has nothing left to take from.
bool HtmlPartsAreClean(const std::string& text) {
    const MimeTree tree = ParseMime(text);
    std::string html;
    for (const MimePart& p : tree.parts) {
        if (!p.hasBody || p.isContainer || p.isMessage || p.mediaType != "text/html") continue;
        DecodePartBody(text, p, html);
        if (CleanPageHtml(html, DeclaredCharset(p)).html != html) return false;
    }
    return true;
}

}  // namespace

inline std::string SanitiseMimeHtmlParts(const std::string& message) {
    bool foundHtml = false;
    std::vector<std::string> none;
    std::string out = Clean(message, 0, none, foundHtml);
    // A text that names an HTML part nobody could find has a structure a browser may read
    // otherwise: the whole text is cleaned as a page.
    if (!foundHtml && ansi::FindNoCase(message, "text/html") != npos) out = SanitiseHtml(message);
    // What the cleaner took out (a stray NUL, a tag) can change how the text reads as MIME; the
    // text is cleaned again until it reads clean.
    for (int round = 0; round < 3 && !HtmlPartsAreClean(out); ++round) {
        bool again = false;
        out = Clean(out, 0, none, again);
    }
    return out;
}

// The view page.
namespace {



std::string DecodeByTable(const std::string& text, const Rows& rows) {
    std::string soft;
    soft.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "=\r\n") == 0) {
            i += 3;
        } else if (text.compare(i, 5, "=20\r\n") == 0) {
            soft += "\r\n";
            i += 5;
        } else {
            soft += text[i++];
        }
    }
    std::string out;
    out.reserve(soft.size());
    for (size_t i = 0; i < soft.size();) {
        bool hit = false;
        if (soft[i] == '=' || soft[i] == '&') {
            for (const auto& [code, becomes] : rows) {
                if (soft.compare(i, code.size(), code) == 0) {
                    out += becomes;
                    i += code.size();
                    hit = true;
                    break;
                }
            }
        }
        if (!hit) out += soft[i++];
    }
    return out;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

// A page of the builder's own around text that is already HTML.
std::string PageAround(const std::string& body) {
    return std::string("<html>\r\n<head>\r\n</head>\r\n") + ViewBodyTag + "\r\n" + body + "\r\n";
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
    t = PageAround(ansi::ReplaceAll(t, "\r\n", "<br />\r\n"));
    if (!in.attachments.empty()) {
        t += "<hr>\r\n<br />\r\n";
        for (const std::string& name : in.attachments)
            t += "<img src=\"" + ansi::EscapeHtml(in.attachedFolder + name) + "\">\r\n<br style=\"clear:all\" />\r\n";
        page.picturesShown = true;
    }
    return t + "</body>\r\n</html>\r\n";
}

// The page of an HTML part without "<html>"; `charset` receives the set it is written in.
std::string HtmlFragmentPage(std::string t, std::string& charset) {
    const std::string lower = ansi::Lower(t);
    size_t ct = lower.find("content-type: text/html");
    std::string declared;
    if (ct != npos) {
        t = t.substr(ct);
        size_t blank = t.find("\r\n\r\n");
        if (blank != npos) {
            declared = CharsetOfHeader(std::string_view(t).substr(0, blank + 2));
            t = t.substr(blank + 4);
            for (int k = 4; k <= 14; ++k) {
                size_t cut = t.find("\r\n" + std::string(static_cast<size_t>(k), '-') + "=_");
                if (cut != npos) {
                    t = t.substr(0, cut);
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
            t = t.substr(blank + 4);
        }
    }
    t = DecodeViewHtmlTable(t);
    IntoPageCharset(t, declared, charset);
    t = LinkifyHtmlBody(t);
    std::string page = "<html>\r\n<head>\r\n</head>\r\n";
    const std::string tl = ansi::Lower(t);
    if (!Has(tl, "<body")) {
        page += std::string(ViewBodyTag) + "\r\n";
        BlankClosingBoundary(t);
        if (!Has(tl, "<table")) {
            t = ansi::ReplaceAll(ansi::ReplaceAll(t, "</div>\r\n", "</div>"), "</DIV>\r\n", "</div>");
            t = ansi::ReplaceAll(t, "\r\n", "<br />\r\n");
        }
    } else if (Has(tl, "<body>")) {
        t = ansi::ReplaceAll(ansi::ReplaceAll(t, "<body>", ViewBodyTag), "<BODY>", ViewBodyTag);
    }
    page += t + "\r\n";
    if (!Has(ansi::Lower(t), "</body")) page += "</body>\r\n";
    return page + "</html>\r\n";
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

inline void CutAdvertBlocks(std::string& t) {
    t = ansi::ReplaceAll(ansi::ReplaceAll(t, ">__._,_.___<", "><"), ">__,_._,___<", "><");
    t = ansi::ReplaceAll(ansi::ReplaceAll(t, "<!-- Start Recommendations -->", ""), "<!-- End Recommendations -->", "");
    std::string lower = ansi::Lower(t);
    SwapCertificateInline(t, lower, "x-avg=cert;", "avg certification");
    SwapCertificateInline(t, lower, "avg certification", "x-avg=cert;");
    size_t start = lower.find("<!-- adstart -->");
    size_t end = lower.find("<!-- adend -->");
    if (start != npos && end != npos && end > start) ReplaceSpan(t, lower, start, end + 14 - start, "");
    t = CutListFooters(t, lower);
    lower = ansi::Lower(t);
    size_t d = lower.rfind("do you yahoo!?");
    size_t a = d == npos ? npos : lower.find("</a>", d);
    if (a != npos && std::string_view(lower).substr(d, a - d).find(ansi::Lower(ListServiceDomain)) != std::string_view::npos)
        ReplaceSpan(t, lower, d, a + 4 - d, "");
    t = CutEgpBlocks(t, lower);
    lower = ansi::Lower(t);
    CutLastPair(t, lower, "<!-- start home free head", "<!-- end home free head");
    CutLastPair(t, lower, "<!-- start home free foot", "<!-- end home free foot");
    CutLastPair(t, lower, "<!-- begin beseen hit", "!-- end beseen hit");
}

inline std::string DecodeViewPlainTable(const std::string& text) {
    static const Rows rows = {{"=3C", "<"},         {"=3E", ">"},         {"=2E", "."},
                              {"=3D", "="},         {"=E9", Byte(0xE9)},  {"=A3", Byte(0xA3)},
                              {"=A9", Byte(0xA9)},  {"=B8", Byte(0xB8)},  {"=80", Byte(0x80)},
                              {"=0D", "\r"},        {"=0A", "\n"}};
    return DecodeByTable(text, rows);
}

inline std::string DecodeViewHtmlTable(const std::string& text) {
    static const Rows rows = {
        {"=3C", "<"},  {"=3E", ">"},  {"=22", "\""}, {"=27", "'"},        {"=3A", ":"},        {"=3B", ";"},
        {"=3F", "?"},  {"=23", "#"},  {"=25", "%"},  {"=26", "&"},        {"&lt;", "&LT;"},    {"&gt;", "&GT;"},
        {"=40", "@"},  {"=5F", "_"},  {"=2C", ","},  {"=2E", "."},        {"=3D", "="},        {"=E9", Byte(0xE9)},
        {"=A3", Byte(0xA3)}, {"=80", Byte(0x80)}, {"=09", " "}, {"=A0", "&nbsp;"}, {"=A9", Byte(0xA9)},
        {"=0D", "\r"}, {"=0A", "\n"}};
    return DecodeByTable(text, rows);
}

inline std::string ResolveNumericReferences(const std::string& text) {
    if (!Has(text, "&#")) return text;
    static const std::pair<const char*, const char*> kTypographic[] = {
        {"&#338;", "&#140;"},   {"&#339;", "&#156;"},   {"&#352;", "&#138;"},   {"&#353;", "&#154;"},
        {"&#376;", "&#159;"},   {"&#710;", "&#136;"},   {"&#732;", "&#152;"},   {"&#8206;", "&#0160;"},
        {"&#8207;", "&#0160;"}, {"&#8211;", "&#0150;"}, {"&#8216;", "&#0145;"}, {"&#8217;", "&#0146;"},
        {"&#8218;", "&#0130;"}, {"&#8220;", "&#0147;"}, {"&#8221;", "&#0148;"}, {"&#8222;", "&#0132;"},
        {"&#8224;", "&#0134;"}, {"&#8225;", "&#0135;"}, {"&#8226;", "&#0149;"}, {"&#8230;", "&#0133;"},
        {"&#8240;", "&#0137;"}, {"&#8249;", "&#0139;"}, {"&#8250;", "&#0155;"}, {"&#8260;", "&#0047;"},
        {"&#8364;", "&#0128;"}};
    // One pass over the "&#" digits ";" tokens: the typographic ones take their codes, then a
    // token of 32..254 written without leading zeros becomes the byte.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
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
    return out;
}

inline std::string MakeCodeBlocks(const std::string& text) {
    // One pass: the text after a block is the input as it came. A block can hold a "[/code]" that
    // only the removed breaks made; being the first one then, it stops the blocks after it.
    std::string out;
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
    return out;
}

inline ViewPage BuildViewPageText(const ViewPageInput& in) {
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
            } else if (Has(ansi::Lower(t), "<html") || Has(ansi::Lower(t), "</html")) {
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
    t = MakeCodeBlocks(ResolveNumericReferences(t));
    if (page.kind == ViewPageKind::Html) {
        t = WithCharsetMeta(SanitiseHtml(t), page.charset);
    } else {
        // Each HTML part declares its own set.
        t = SanitiseMimeHtmlParts(t);
        page.charset.clear();
    }
    page.text = std::move(t);
    return page;
}

}  // namespace before
