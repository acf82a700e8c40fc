#include "decode/html_sanitiser.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text/text_util.h"

namespace {

using ansi::FindNoCase;
using ansi::npos;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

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

// Equal bytes, compared in line: names are short and a library call per tag costs more.
bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Names found by their first byte, each with what it is to the cleaner.
class NameTable {
public:
    void Add(std::string_view name, unsigned what) {
        for (Entry& e : buckets_[static_cast<unsigned char>(name[0])])
            if (Same(e.name, name)) {
                e.what |= what;
                return;
            }
        buckets_[static_cast<unsigned char>(name[0])].push_back({name, what});
    }
    // 0 for a name not listed.
    unsigned Find(std::string_view name) const {
        if (name.empty()) return 0;
        for (const Entry& e : buckets_[static_cast<unsigned char>(name[0])])
            if (Same(e.name, name)) return e.what;
        return 0;
    }

private:
    struct Entry {
        std::string_view name;
        unsigned what;
    };
    std::vector<Entry> buckets_[256];
};

enum ElementKind : unsigned {
    Kept = 1,
    DropsContent = 2,
    RawText = 4,
    NoContent = 8,     // frame, embed: dropped, with no content of their own
    PlainText = 16,    // everything after it is text
    Meta = 32,
    StyleSheet = 64,
    LinkHolder = 128,  // a, area: may keep an href
    Picture = 256,     // img: may keep a src
};

const NameTable& Elements() {
    static const NameTable table = [] {
        NameTable t;
        for (std::string_view n : kElements) t.Add(n, Kept);
        for (std::string_view n : kElementsMore) t.Add(n, Kept);
        for (std::string_view n : kDropWithContent) t.Add(n, DropsContent);
        for (std::string_view n : kRawText) t.Add(n, RawText);
        const std::pair<std::string_view, unsigned> more[] = {
            {"frame", NoContent}, {"embed", NoContent}, {"plaintext", PlainText}, {"meta", Meta},
            {"style", StyleSheet}, {"a", LinkHolder},   {"area", LinkHolder},     {"img", Picture}};
        for (const auto& [name, what] : more) t.Add(name, what);
        return t;
    }();
    return table;
}

// The attributes that stay, by the check their value gets.
enum AttributeKind : unsigned { Words = 1, Href, Src, Background, UseMap, Style, MetaOnly };

const NameTable& Attributes() {
    static const NameTable table = [] {
        NameTable t;
        const std::pair<std::string_view, AttributeKind> checked[] = {
            {"href", Href},   {"src", Src},          {"background", Background}, {"usemap", UseMap},
            {"style", Style}, {"content", MetaOnly}, {"http-equiv", MetaOnly},   {"charset", MetaOnly}};
        for (const auto& [name, kind] : checked) t.Add(name, kind);
        for (std::string_view n : kAttributes)
            if (!t.Find(n)) t.Add(n, Words);
        for (std::string_view n : kAttributesMore)
            if (!t.Find(n)) t.Add(n, Words);
        return t;
    }();
    return table;
}

}  // namespace

namespace {

// `v` with its character references read, into `out` (emptied first).
void ReadCharacterReferencesInto(std::string_view v, std::string& out) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'},      {"gt", '>'},    {"quot", '"'},  {"apos", '\''}, {"colon", ':'},
        {"tab", '\t'}, {"newline", '\n'}, {"sol", '/'}, {"bsol", '\\'}, {"lpar", '('},  {"rpar", ')'},
        {"period", '.'}, {"num", '#'},  {"nbsp", ' '},  {"commat", '@'}};
    out.clear();
    for (size_t i = 0; i < v.size();) {
        const size_t amp = ansi::FindByte(v, '&', i);
        if (amp == npos) {
            out.append(v, i);
            break;
        }
        out.append(v, i, amp - i);
        i = amp;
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
        const std::string_view name = v.substr(j, k - j);
        bool found = false;
        for (const auto& [entity, ch] : kNamed) {
            if (name.size() != entity.size()) continue;
            size_t m = 0;
            while (m < name.size() && (name[m] | 0x20) == entity[m]) ++m;  // letters only here
            if (m < name.size()) continue;
            out += ch;
            i = (k < v.size() && v[k] == ';') ? k + 1 : k;
            found = true;
            break;
        }
        if (!found) out += v[i++];
    }
}

}  // namespace

std::string ReadCharacterReferences(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    ReadCharacterReferencesInto(v, out);
    return out;
}

namespace {

// The buffers one cleaning reuses from tag to tag.
struct Work {
    std::string read;  // a value with its references read
    std::string form;  // the same as a URL parser or a style sheet reader sees it
};

// As a URL parser sees it, into work.form: tabs and line breaks anywhere dropped, leading
// controls and blanks trimmed, lower case.
std::string_view UrlForm(std::string_view value, Work& work) {
    std::string_view read = value;
    if (ansi::FindByte(value, '&') != npos) {
        ReadCharacterReferencesInto(value, work.read);
        read = work.read;
    }
    std::string& out = work.form;
    out.clear();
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

bool SafeUrl(std::string_view value, UrlUse use, Work& work) {
    const std::string_view u = UrlForm(value, work);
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

// CSS with its comments dropped and its backslash escapes read, in lower case, into `out`.
void CssForm(std::string_view css, std::string& out) {
    out.clear();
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
}

bool SafeStyle(std::string_view css, std::string& form) {
    CssForm(css, form);
    const std::string_view c = form;
    for (std::string_view bad : {"expression", "behavior", "behaviour", "-moz-binding", "@import", "javascript",
                                 "vbscript", "image-set", "-webkit-image-set", "image(", "src(", "</style"}) {
        if (c.find(bad) != std::string_view::npos) return false;
    }
    for (size_t at = c.find("url("); at != std::string_view::npos; at = c.find("url(", at + 4)) {
        size_t close = c.find(')', at + 4);
        if (close == std::string_view::npos) return false;
        std::string_view target = ansi::StripView(c.substr(at + 4, close - at - 4), " \t\r\n\f\"'");
        if (!IsLocalDrivePath(target) && SchemeOf(target) != "cid") return false;
    }
    return true;
}

}  // namespace

bool IsSafeStyleText(std::string_view css) {
    std::string form;
    return SafeStyle(css, form);
}

namespace {

struct Attribute {
    std::string name;        // lower case
    std::string_view value;  // as written, quotes taken off
    bool hasValue = false;
};

// A tag as read; its attributes' memory is used again by the next tag.
struct Tag {
    std::string name;  // lower case
    unsigned kind = 0;  // what Elements() says of it
    bool end = false;
    std::vector<Attribute> attributes;
    size_t count = 0;  // attributes read

    void Clear() {
        end = false;
        count = 0;
    }
    Attribute& Next() {
        if (count == attributes.size()) attributes.emplace_back();
        Attribute& a = attributes[count++];
        a.value = {};
        a.hasValue = false;
        return a;
    }
};

// `text` in lower case into `out`.
void AssignLower(std::string& out, std::string_view text) {
    out.assign(text);
    for (char& c : out) c = ansi::ToLower(c);
}

// Reads a tag from its "<" up to the ">" that ends it, as an HTML tokenizer does; false when
// the text ends first (the browser drops such a tag too).
bool ReadTag(std::string_view h, size_t& pos, Tag& tag) {
    tag.Clear();
    size_t i = pos + 1;
    if (i < h.size() && h[i] == '/') {
        tag.end = true;
        ++i;
    }
    size_t nameStart = i;
    while (i < h.size() && !IsSpace(h[i]) && h[i] != '/' && h[i] != '>') ++i;
    AssignLower(tag.name, h.substr(nameStart, i - nameStart));
    for (;;) {
        while (i < h.size() && (IsSpace(h[i]) || h[i] == '/')) ++i;
        if (i >= h.size()) return false;
        if (h[i] == '>') {
            pos = i + 1;
            return true;
        }
        Attribute& a = tag.Next();
        size_t an = i++;  // a first "=" belongs to the name
        while (i < h.size() && !IsSpace(h[i]) && h[i] != '/' && h[i] != '>' && h[i] != '=') ++i;
        AssignLower(a.name, h.substr(an, i - an));
        size_t k = i;
        while (k < h.size() && IsSpace(h[k])) ++k;
        if (k < h.size() && h[k] == '=') {
            i = k + 1;
            while (i < h.size() && IsSpace(h[i])) ++i;
            if (i >= h.size()) return false;
            a.hasValue = true;
            if (h[i] == '"' || h[i] == '\'') {
                size_t close = ansi::FindByte(h, h[i], i + 1);
                if (close == npos) return false;
                a.value = h.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                size_t vs = i;
                while (i < h.size() && !IsSpace(h[i]) && h[i] != '>') ++i;
                a.value = h.substr(vs, i - vs);
            }
        }
    }
}

// A "+" is written as a reference wherever a reference reads as one: a browser that took the
// page for UTF-7 would read "+ADw-" as "<".
constexpr std::string_view kPlus = "&#43;";

// Short pieces byte by byte: the C library's memcpy under Wine costs more per call than the
// copy of a name or a short run.
void Append(std::string& out, std::string_view piece) {
    if (piece.size() > 16) return void(out.append(piece));
    for (char c : piece) out.push_back(c);
}

// The runs between the bytes `special` picks are copied whole; `each` writes a special byte.
template <typename Special, typename Each>
void AppendRuns(std::string_view text, Special special, std::string& out, Each each) {
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        while (at < text.size() && !special(text[at])) ++at;
        Append(out, text.substr(i, at - i));
        if (at == text.size()) break;
        each(text[at]);
        i = at + 1;
    }
}

void AppendQuotedValue(std::string_view v, std::string& out) {
    out += '"';
    AppendRuns(v, [](char c) { return c == '"' || c == '<' || c == '>' || c == '+' || c == '\0'; }, out,
               [&](char c) {
                   if (c == '"') out += "&quot;";
                   else if (c == '<') out += "&lt;";
                   else if (c == '>') out += "&gt;";
                   else if (c == '+') out += kPlus;
               });
    out += '"';
}

bool HasWord(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool KeepAttribute(const Tag& tag, const Attribute& a, Work& work) {
    switch (Attributes().Find(a.name)) {
    case 0: return false;
    case Href: return (tag.kind & LinkHolder) && SafeUrl(a.value, UrlUse::Link, work);
    case Src: return (tag.kind & Picture) && SafeUrl(a.value, UrlUse::Picture, work);
    case Background: return SafeUrl(a.value, UrlUse::Background, work);
    case UseMap: return UrlForm(a.value, work).starts_with('#');
    case Style:
        ReadCharacterReferencesInto(a.value, work.read);
        return SafeStyle(work.read, work.form);
    case MetaOnly: return tag.kind & Meta;
    default: {
        // Words only: a value that holds a scheme or a style has no business in the rest.
        const std::string_view u = UrlForm(a.value, work);
        return !HasWord(u, "javascript") && !HasWord(u, "vbscript") && !HasWord(u, "expression");
    }
    }
}

// A meta tag stays only when it is neither a declaration (http-equiv, a character set: the page
// declares its own) nor a pointer to a URL.
bool KeepMeta(const Tag& tag, Work& work) {
    for (size_t i = 0; i < tag.count; ++i) {
        const Attribute& a = tag.attributes[i];
        if (Same(a.name, "http-equiv") || Same(a.name, "charset")) return false;
        if (Same(a.name, "content") && HasWord(UrlForm(a.value, work), "url")) return false;
    }
    return true;
}

void WriteEndTag(std::string_view name, std::string& out) {
    out.push_back('<');
    out.push_back('/');
    Append(out, name);
    out.push_back('>');
}

void WriteTag(const Tag& tag, std::string& out, Work& work) {
    if (tag.end) return WriteEndTag(tag.name, out);
    out += '<';
    Append(out, tag.name);
    for (size_t i = 0; i < tag.count; ++i) {
        const Attribute& a = tag.attributes[i];
        if (!KeepAttribute(tag, a, work)) continue;
        out += ' ';
        Append(out, a.name);
        if (a.hasValue) {
            out += '=';
            AppendQuotedValue(a.value, out);
        }
    }
    out += '>';
}

// Where a raw-text element's content ends: the next "</name" followed by a blank, "/" or ">".
size_t RawTextEnd(std::string_view h, size_t from, std::string_view name) {
    char buffer[16];
    if (name.size() + 2 > sizeof buffer) return h.size();  // no listed name is that long
    buffer[0] = '<';
    buffer[1] = '/';
    name.copy(buffer + 2, name.size());
    const std::string_view pattern(buffer, name.size() + 2);
    for (size_t at = FindNoCase(h, pattern, from); at != npos; at = FindNoCase(h, pattern, at + 2)) {
        size_t after = at + 2 + name.size();
        if (after >= h.size() || IsSpace(h[after]) || h[after] == '/' || h[after] == '>') return at;
    }
    return h.size();
}

// Past the end tag that starts at `at` (to its ">", or to the end of the text).
size_t PastEndTag(std::string_view h, size_t at) {
    size_t gt = ansi::FindByte(h, '>', at);
    return gt == npos ? h.size() : gt + 1;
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
    AppendSanitisedHtml(h, out);
}

void AppendSanitisedHtml(std::string_view h, std::string& out) {
    out.reserve(out.size() + h.size() + 128);
    const NameTable& elements = Elements();
    Tag tag;
    Work work;
    size_t i = 0;
    while (i < h.size()) {
        size_t lt = ansi::FindByte(h, '<', i);
        if (lt == npos) lt = h.size();
        AppendMarkupText(h.substr(i, lt - i), out);
        i = lt;
        if (i >= h.size()) break;
        char next = i + 1 < h.size() ? h[i + 1] : '\0';
        if (next == '!' || next == '?' || (next == '/' && i + 2 < h.size() && !IsAsciiLetter(h[i + 2]))) {
            // Comments, declarations, processing instructions and bogus end tags all go.
            const bool comment = h.compare(i, 4, "<!--") == 0;
            size_t end = comment ? ansi::Find(h, "-->", i + 4) : ansi::FindByte(h, '>', i + 1);
            if (comment && end != npos) end += 2;
            i = end == npos ? h.size() : end + 1;
            continue;
        }
        if (!IsAsciiLetter(next) && next != '/') {
            out += "&lt;";
            ++i;
            continue;
        }
        size_t after = i;
        if (!ReadTag(h, after, tag)) break;
        i = after;
        const std::string& n = tag.name;
        const unsigned kind = tag.kind = elements.Find(n);
        if (tag.end) {
            if ((kind & Kept) && !(kind & Meta)) WriteEndTag(n, out);
            continue;
        }
        if (kind & PlainText) {
            AppendText(h.substr(i), out);
            break;
        }
        if (kind & DropsContent) {
            if (kind & NoContent) continue;
            size_t end = RawTextEnd(h, i, n);
            i = end < h.size() ? PastEndTag(h, end) : h.size();
            continue;
        }
        if (kind & RawText) {  // style, textarea, title
            size_t end = RawTextEnd(h, i, n);
            std::string_view content = h.substr(i, end - i);
            i = end < h.size() ? PastEndTag(h, end) : h.size();
            if (kind & StyleSheet) {
                if (!SafeStyle(content, work.form)) continue;
                WriteTag(tag, out, work);
                AppendStyle(content, out);
            } else {
                WriteTag(tag, out, work);
                AppendText(content, out);
            }
            WriteEndTag(n, out);
            continue;
        }
        if (!(kind & Kept)) continue;
        if ((kind & Meta) && !KeepMeta(tag, work)) continue;
        WriteTag(tag, out, work);
    }
}
