// The HTML parts of the MIME page cleaned where they stand: decoded by their transfer encoding,
// passed through the allow-list cleaner and encoded again the same way.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_util.h"
#include "decode/codecs.h"
#include "decode/html_sanitiser.h"
#include "decode/kept_buffer.h"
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
void AppendQuotedPrintable(std::string_view text, std::string_view lineBreak, std::string& out) {
    out.reserve(out.size() + text.size() + text.size() / 8 + 16);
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
}

// Base64 in lines of 76 characters.
void AppendBase64Lines(std::string_view bytes, std::string_view lineBreak, std::string& out) {
    const std::string flat = Base64Encode(bytes);
    out.reserve(out.size() + flat.size() + flat.size() / 76 * lineBreak.size() + 2);
    for (size_t i = 0; i < flat.size(); i += 76) {
        if (i) out.append(lineBreak);
        out.append(flat, i, 76);
    }
}

// The body decoded into `buffer`; a body without a coding is read where it stands.
std::string_view DecodeInto(std::string_view body, Coding coding, std::string& buffer) {
    if (coding == Coding::Base64) Base64Decode(body, buffer);
    else if (coding == Coding::QuotedPrintable) DecodeQuotedPrintable(body, buffer);
    else return body;
    return buffer;
}

// The body written back in its coding, after `out`. Base64 keeps the line breaks and blanks
// that ended it.
void AppendEncoded(std::string_view text, Coding coding, std::string_view original, std::string& out) {
    const std::string_view lineBreak = LineBreakOf(original);
    if (coding == Coding::QuotedPrintable) return AppendQuotedPrintable(text, lineBreak, out);
    if (coding == Coding::Raw) return void(out.append(text));
    size_t keep = original.size();
    while (keep > 0 && std::string_view(" \t\r\n").find(original[keep - 1]) != npos) --keep;
    AppendBase64Lines(text, lineBreak, out);
    out.append(original.substr(keep));
}

std::string Encode(std::string_view text, Coding coding, std::string_view original) {
    std::string out;
    AppendEncoded(text, coding, original, out);
    return out;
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
void AppendKeptOffBoundaries(std::string_view html, const std::vector<std::string>& boundaries, std::string& out) {
    if (boundaries.empty()) return void(out.append(html));
    out.reserve(out.size() + html.size());
    for (size_t pos = 0; pos < html.size();) {
        size_t next = 0;
        size_t end = ansi::LineEnd(html, pos, &next);
        std::string_view line = html.substr(pos, end - pos);
        if (IsDelimiter(line, boundaries)) {
            out += "&#45;";
            out.append(line.substr(1));
        } else {
            out.append(line);
        }
        out.append(html.substr(end, next - end));
        if (next <= pos) break;
        pos = next;
    }
}

// An untyped part that a browser would take for a page.
bool LooksLikeHtml(std::string_view body) {
    for (std::string_view tag : {"<html", "<body", "<head", "<script", "<iframe", "<frame", "<object", "<embed",
                                 "<svg", "<meta", "<form", "<img", "<style", "<link", "<base", "<!doctype", "<a "})
        if (ansi::FindNoCase(body, tag) != npos) return true;
    return false;
}

// Working buffers of one cleaning, kept for the next message: fresh memory for a long text
// costs more than a pass over it. Ones longer than the keep limit are given back when it ends.
struct Buffers {
    std::string decoded;  // an HTML part's text
    std::string cleaned;  // the same cleaned
};

class KeptBuffers {
public:
    KeptBuffers() : buffers_(Kept()) {}
    ~KeptBuffers() {
        GiveBackIfLong(buffers_.decoded);
        GiveBackIfLong(buffers_.cleaned);
    }
    KeptBuffers(const KeptBuffers&) = delete;
    KeptBuffers& operator=(const KeptBuffers&) = delete;
    Buffers& operator*() { return buffers_; }

private:
    static Buffers& Kept() {
        thread_local Buffers buffers;
        return buffers;
    }
    Buffers& buffers_;
};

void Clean(std::string_view text, int reopen, std::vector<std::string>& boundaries, bool& foundHtml, Buffers& buffers,
           std::string& out);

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
    SanitiseWithCharsetMetaInto(text, charset, out);
}

// An HTML body decoded and cleaned into buffers.cleaned; `decoded` receives its text before
// the cleaning and `charset` the set it is now written in.
void CleanHtmlBody(std::string_view body, Coding coding, std::string_view declared, Buffers& buffers,
                   std::string_view& decoded, std::string& charset) {
    decoded = DecodeInto(body, coding, buffers.decoded);
    CleanPageInto(decoded, declared, buffers.cleaned, charset);
}

// That cleaned body encoded again after `out`; one the cleaner left as it was keeps its bytes.
void AppendCleanedBody(std::string_view body, Coding coding, std::string_view decoded, const std::string& cleaned,
                       const std::vector<std::string>& boundaries, std::string& out) {
    if (cleaned == decoded) return void(out.append(body));
    if (coding == Coding::Raw) return AppendKeptOffBoundaries(cleaned, boundaries, out);
    AppendEncoded(cleaned, coding, body, out);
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

void Clean(std::string_view text, int reopen, std::vector<std::string>& outer, bool& foundHtml, Buffers& buffers,
           std::string& out) {
    const MimeTree tree = ParseMime(text);
    out.reserve(out.size() + text.size() + text.size() / 16);
    size_t copied = 0;
    for (size_t i = 0; i < tree.parts.size(); ++i) {
        const MimePart& p = tree.parts[i];
        if (!p.hasBody || p.isContainer || p.isMessage || p.bodyBegin < copied) continue;
        const std::string_view body = text.substr(p.bodyBegin, p.bodyEnd - p.bodyBegin);
        const Coding coding = CodingOf(p);
        const bool container = p.mediaType.starts_with("multipart/") || p.mediaType == "message/rfc822";
        std::vector<std::string> boundaries;
        std::string cleaned, header;
        // An HTML body cleaned into buffers.cleaned, written out in its coding below.
        bool cleanedHtml = false;
        std::string_view decoded;
        size_t from = p.bodyBegin;
        if (p.mediaType == "text/html" || p.mediaType == "application/xhtml+xml" ||
            (p.mediaType.empty() && LooksLikeHtml(DecodeInto(body, coding, buffers.decoded)))) {
            foundHtml = true;
            std::string charset;
            CleanHtmlBody(body, coding, DeclaredCharset(p), buffers, decoded, charset);
            cleanedHtml = true;
            boundaries = BoundariesAround(tree, static_cast<int>(i), outer);
            if (p.begin >= copied && p.headerEnd <= from) header = HeaderDeclaring(text, p, charset);
        } else if (container && reopen < MaxReopen && coding != Coding::Raw) {
            // A container with an encoding: its decoded text is opened as a part of its own.
            boundaries = BoundariesAround(tree, static_cast<int>(i), outer);
            std::string decodedContainer;
            DecodeInto(body, coding, decodedContainer);  // decoded into it: the coding is not Raw
            if (p.mediaType == "message/rfc822") {
                Clean(decodedContainer, reopen + 1, boundaries, foundHtml, buffers, cleaned);
            } else {
                const MimeField* type = FindField(p, "content-type");
                const std::string head = "Content-Type: " + (type ? type->value : p.mediaType) + "\r\n\r\n";
                std::string inner;
                Clean(head + decodedContainer, reopen + 1, boundaries, foundHtml, buffers, inner);
                cleaned = inner.starts_with(head) ? inner.substr(head.size()) : SanitiseHtml(decodedContainer);
            }
            cleaned = cleaned == decodedContainer ? std::string(body) : Encode(cleaned, coding, body);
        } else if (container && reopen < MaxReopen && p.depth >= MimeMaxDepth &&
                   (p.mediaType == "message/rfc822" || !p.boundary.empty())) {
            // Nested past the parser's depth: a message opened again from its text, a multipart
            // from its own header.
            boundaries = BoundariesAround(tree, static_cast<int>(i), outer);
            if (p.mediaType != "message/rfc822") from = p.begin;
            Clean(text.substr(from, p.bodyEnd - from), reopen + 1, boundaries, foundHtml, buffers, cleaned);
        } else if (container) {
            // No way to read its parts (no boundary, or too deep): clean it as a page.
            foundHtml = true;
            std::string charset;
            CleanHtmlBody(body, coding, std::string_view(), buffers, decoded, charset);
            cleanedHtml = true;
            boundaries = BoundariesAround(tree, static_cast<int>(i), outer);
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
        if (cleanedHtml) AppendCleanedBody(body, coding, decoded, buffers.cleaned, boundaries, out);
        else out += cleaned;
        copied = p.bodyEnd;
    }
    out.append(text.substr(copied));
}

}  // namespace

namespace {

// Every HTML part of the text reads as a page the cleaner has nothing left to take from.
bool HtmlPartsAreClean(const std::string& text, Buffers& buffers) {
    const MimeTree tree = ParseMime(text);
    std::string charset;
    for (const MimePart& p : tree.parts) {
        if (!p.hasBody || p.isContainer || p.isMessage || p.mediaType != "text/html") continue;
        const std::string_view html = PartBodyText(text, p, buffers.decoded);
        CleanPageInto(html, DeclaredCharset(p), buffers.cleaned, charset);
        if (buffers.cleaned != html) return false;
    }
    return true;
}

}  // namespace

std::string SanitiseMimeHtmlParts(const std::string& message) {
    std::string out;
    SanitiseMimeHtmlPartsInto(message, out);
    return out;
}

void SanitiseMimeHtmlPartsInto(const std::string& message, std::string& out) {
    KeptBuffers kept;
    Buffers& buffers = *kept;
    bool foundHtml = false;
    std::vector<std::string> none;
    out.clear();
    Clean(message, 0, none, foundHtml, buffers, out);
    // A text that names an HTML part nobody could find has a structure a browser may read
    // otherwise: the whole text is cleaned as a page.
    if (!foundHtml && ansi::FindNoCase(message, "text/html") != npos) SanitiseHtmlInto(message, out);
    // What the cleaner took out (a stray NUL, a tag) can change how the text reads as MIME; the
    // text is cleaned again until it reads clean.
    for (int round = 0; round < 3 && !HtmlPartsAreClean(out, buffers); ++round) {
        bool again = false;
        std::string next;
        Clean(out, 0, none, again, buffers, next);
        out.swap(next);
    }
}
