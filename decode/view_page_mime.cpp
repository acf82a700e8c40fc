// The HTML parts of the MIME page cleaned where they stand: decoded by their transfer encoding,
// passed through the allow-list cleaner and encoded again the same way.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_util.h"
#include "decode/codecs.h"
#include "decode/html_sanitiser.h"
#include "decode/mime_parts.h"
#include "decode/page_charset.h"
#include "decode/view_page.h"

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
    // Bytes written as they are wherever they stand ("-" can start a line, blanks can end one).
    auto always = [](unsigned char b) { return b >= 33 && b <= 126 && b != '=' && b != '-'; };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (always(c) && lineLength < 75) {
            // A run of them, as much as the line has room for.
            size_t j = i + 1;
            const size_t stop = i + std::min<size_t>(75 - lineLength, text.size() - i);
            while (j < stop && always(static_cast<unsigned char>(text[j]))) ++j;
            out.append(text.substr(i, j - i));
            lineLength += j - i;
            i = j - 1;
            continue;
        }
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
// The page's text is read where it stands unless it must be decoded.
void CleanPageInto(std::string_view html, std::string_view declared, std::string& out, std::string& charset) {
    std::string_view text;
    std::string decoded;
    if (!HtmlForPageInPlace(html, declared, text, charset)) {
        PageHtml page = HtmlForPage(html, declared);
        decoded.swap(page.html);
        charset.swap(page.charset);
        text = decoded;
    }
    SanitiseHtmlInto(text, out);
    InsertCharsetMeta(out, charset);
}

PageHtml CleanPageHtml(std::string_view html, std::string_view declared) {
    PageHtml page;
    CleanPageInto(html, declared, page.html, page.charset);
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
    std::string html, cleaned, charset;
    for (const MimePart& p : tree.parts) {
        if (!p.hasBody || p.isContainer || p.isMessage || p.mediaType != "text/html") continue;
        DecodePartBody(text, p, html);
        CleanPageInto(html, DeclaredCharset(p), cleaned, charset);
        if (cleaned != html) return false;
    }
    return true;
}

}  // namespace

std::string SanitiseMimeHtmlParts(const std::string& message) {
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
