#include "decode/html_sanitiser.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "text/text_util.h"

namespace {

using ansi::FindNoCase;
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

std::string ReadCharacterReferences(std::string_view v) {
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
        std::string name = ansi::Lower(v.substr(j, k - j));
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

bool IsSafeStyleText(std::string_view css) {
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
    tag.name = ansi::Lower(h.substr(nameStart, i - nameStart));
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
        a.name = ansi::Lower(h.substr(an, i - an));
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

// The runs between the bytes `special` picks are copied whole; `each` writes a special byte.
template <typename Special, typename Each>
void AppendRuns(std::string_view text, Special special, std::string& out, Each each) {
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        while (at < text.size() && !special(text[at])) ++at;
        out.append(text, i, at - i);
        if (at == text.size()) break;
        each(text[at]);
        i = at + 1;
    }
}

void AppendText(std::string_view text, std::string& out) {
    AppendRuns(text, [](char c) { return c == '<' || c == '>' || c == '+' || c == '\0'; }, out, [&](char c) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '+') out += kPlus;
    });
}

// Text between tags as written, but for NUL and "+".
void AppendMarkupText(std::string_view text, std::string& out) {
    AppendRuns(text, [](char c) { return c == '+' || c == '\0'; }, out, [&](char c) {
        if (c == '+') out += kPlus;
    });
}

// A style sheet as written, its "+" escaped the way CSS reads it (no reference is read there).
void AppendStyle(std::string_view css, std::string& out) {
    AppendRuns(css, [](char c) { return c == '+'; }, out, [&](char) { out += "\\2B "; });
}

}  // namespace

std::string SanitiseHtml(std::string_view h) {
    std::string out;
    SanitiseHtmlInto(h, out);
    return out;
}

void SanitiseHtmlInto(std::string_view h, std::string& out) {
    out.clear();
    out.reserve(h.size() + 128);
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
}
