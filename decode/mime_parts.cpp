/*
 * Splits a message text into a flat list of parts linked by parent and child indexes, and turns
 * part bodies and header parameters into plain bytes. The parser walks the lines once with a stack
 * of open parts: header lines fill the innermost part, a blank line or a non-header line starts
 * its body, and a boundary line ends the parts inside its container and may open the next. Once a
 * header is over, its fields decide whether the body is searched for further parts. Decoding needs
 * the same unchanged text, since the tree keeps body offsets only.
 */
#include "decode/mime_parts.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "text/text_util.h"

namespace {

using ansi::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What a value is trimmed of.
constexpr std::string_view WhiteSpace = " \t\r\n";

// A line of the text: [begin, end) without its line break; `next` is where the following one starts.
struct Line {
    size_t begin, end, next;
};

// Both CR LF and a bare LF end a line. A last line without a break gets next == end, which
// HeaderLine uses to recognise it.
Line LineAt(std::string_view text, size_t pos) {
    const size_t at = ansi::FindByte(text, '\n', pos);
    if (at == npos) return {pos, text.size(), text.size()};
    size_t end = (at > pos && text[at - 1] == '\r') ? at - 1 : at;
    return {pos, end, at + 1};
}

// The colon of a "Name:" line whose name is printable characters other than ":" (blanks may
// stand between the name and the colon); npos for any other line.
size_t FieldColon(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] != ':' && static_cast<unsigned char>(line[i]) > 0x20 &&
           static_cast<unsigned char>(line[i]) < 0x7F)
        ++i;
    // A name needs at least one character, so ": x" and a line that starts with a blank both give
    // npos.
    if (i == 0) return npos;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return i < line.size() && line[i] == ':' ? i : npos;
}

// The delimiter line of `boundary`: 1 for a part delimiter, 2 for the closing one, else 0.
int DelimiterKind(std::string_view line, std::string_view boundary) {
    if (line.size() < 2 + boundary.size() || line[0] != '-' || line[1] != '-') return 0;
    if (line.compare(2, boundary.size(), boundary) != 0) return 0;
    // What follows the boundary decides: for "abc", "--abc" gives 1, with or without trailing
    // blanks, "--abc--" gives 2, and "--abcd" or "--abc--x" gives 0, so a boundary that is the
    // beginning of a longer one does not match it.
    std::string_view rest = line.substr(2 + boundary.size());
    int kind = 1;
    if (rest.size() >= 2 && rest[0] == '-' && rest[1] == '-') {
        kind = 2;
        rest.remove_prefix(2);
    }
    for (char c : rest)
        if (!IsBlank(c)) return 0;
    return kind;
}

// At most four digits, so std::stoi on an accepted text cannot overflow.
bool IsSectionNumber(std::string_view s) {
    return !s.empty() && s.size() <= 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A "%" without two hex digits after it is kept as written: "%41" becomes "A", "5%" stays
        // "5%".
        if (s[i] == '%' && i + 2 < s.size() && ansi::HexValue(s[i + 1]) >= 0 && ansi::HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(ansi::HexValue(s[i + 1]) * 16 + ansi::HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    MimeTree Run() {
        // Part 0 stands for the whole message and exists even for an empty text, so callers can
        // read parts[0] without a check.
        StartPart(0, -1, 0);
        size_t pos = 0;
        while (pos < text_.size()) {
            Line line = LineAt(text_, pos);
            std::string_view view = text_.substr(line.begin, line.end - line.begin);
            // Delimiters are tried ahead of the header, so a boundary line also ends a part whose
            // header has no blank line after it.
            if (view.size() >= 2 && view[0] == '-' && view[1] == '-' && TryDelimiter(view, line)) {
                pos = line.next;
                continue;
            }
            // Body lines need no work: a body is known by the offsets set when it starts and when
            // it ends.
            if (inHeader_) HeaderLine(view, line);
            pos = line.next;
        }
        // Whatever is still open ends with the text.
        for (int i = static_cast<int>(open_.size()) - 1; i >= 0; --i) EndPart(open_[i], text_.size(), false);
        open_.clear();
        return std::move(tree_);
    }

private:
    std::string_view text_;
    MimeTree tree_;
    std::vector<int> open_;  // parts begun and not ended, outermost first
    bool inHeader_ = false;  // the innermost open part is still reading its header

    MimePart& Current() { return tree_.parts[open_.back()]; }

    void StartPart(size_t begin, int parent, int depth) {
        MimePart part;
        part.begin = begin;
        part.headerEnd = begin;
        part.parent = parent;
        part.depth = depth;
        int index = static_cast<int>(tree_.parts.size());
        // This can move the parts in memory, so a MimePart reference taken before StartPart must
        // not be used after it. The stack and the parent and child links hold indexes for that
        // reason.
        tree_.parts.push_back(std::move(part));
        if (parent >= 0) tree_.parts[parent].children.push_back(index);
        open_.push_back(index);
        inHeader_ = true;
    }

    // Ends a part at `at` (the start of the line that ends it). `byDelimiter`: the line break
    // before `at` belongs to the delimiter, not to the body.
    void EndPart(int index, size_t at, bool byDelimiter) {
        MimePart& p = tree_.parts[index];
        if (open_.back() == index && inHeader_) {
            // The header never ended: no body.
            p.headerEnd = at;
            p.hasBody = false;
            p.bodyBegin = p.bodyEnd = at;
            inHeader_ = false;
            Classify(index);
            return;
        }
        // For "Hi" CR LF "--b" the body ends right after "Hi". The checks against bodyBegin keep
        // an empty body from giving up the line break that ends the header.
        size_t end = at;
        if (byDelimiter && end > p.bodyBegin && text_[end - 1] == '\n') {
            --end;
            if (end > p.bodyBegin && text_[end - 1] == '\r') --end;
        }
        p.bodyEnd = std::max(end, p.bodyBegin);
    }

    bool TryDelimiter(std::string_view view, const Line& line) {
        // Innermost container first. A match further out also ends inner multiparts that never got
        // their closing line. A closed container no longer matches, so its boundary is plain text
        // after that unless another open container uses the same one.
        for (int k = static_cast<int>(open_.size()) - 1; k >= 0; --k) {
            MimePart& c = tree_.parts[open_[k]];
            if (!c.isContainer || c.closed || (k == static_cast<int>(open_.size()) - 1 && inHeader_)) continue;
            int kind = DelimiterKind(view, c.boundary);
            if (!kind) continue;
            // Past the part limit, delimiters are body text of the part that holds them.
            if (kind == 1 && tree_.parts.size() >= MimeMaxParts) {
                tree_.truncated = true;
                return false;
            }
            int container = open_[k];
            // Every part inside the container ends here.
            while (static_cast<int>(open_.size()) - 1 > k) {
                // EndPart compares the index with open_.back() to see whether the header is still
                // open, so the part is popped only afterwards.
                EndPart(open_.back(), line.begin, true);
                open_.pop_back();
                inHeader_ = false;
            }
            if (kind == 2) {
                tree_.parts[container].closed = true;
            } else {
                StartPart(line.next, container, tree_.parts[container].depth + 1);
            }
            return true;
        }
        return false;
    }

    void HeaderLine(std::string_view view, const Line& line) {
        MimePart& p = Current();
        bool lastLine = line.next == line.end;  // no line break after it
        if (view.empty() && !lastLine) {
            p.headerEnd = line.begin;
            EnterBody(line.next);
            return;
        }
        // A line of blanks alone counts as folded too and does not end the header. Before the
        // first field there is nothing to continue, and the line is dropped.
        if (IsBlank(view.empty() ? 'x' : view[0])) {
            if (!p.fields.empty()) {
                // A folded line: its line break goes, its leading white space stays.
                p.fields.back().value.append(view);
            }
        } else if (size_t colon = FieldColon(view); colon != npos) {
            MimeField f;
            size_t nameEnd = 0;
            while (nameEnd < colon && !IsBlank(view[nameEnd])) ++nameEnd;
            f.name = ansi::Lower(view.substr(0, nameEnd));
            f.value.assign(view.substr(colon + 1));
            // Position in the whole text just after the colon, before any trimming; Classify adds
            // the leading blanks to find where the encoding is written.
            f.valueBegin = line.begin + colon + 1;
            p.fields.push_back(std::move(f));
        } else if (tree_.parts.size() == 1 && p.fields.empty() && view.substr(0, 5) == "From ") {
            // An mbox separator line ahead of the message's header.
        } else if (line.begin == 0 && WithoutStatusLine(text_).size() < text_.size()) {
            // The server's status line that message files of earlier versions begin with.
        } else {
            // Not a header line: the body starts here without a blank line.
            p.headerEnd = line.begin;
            // The line itself opens the body, hence line.begin where the blank-line case passes
            // line.next. EnterBody may add a part, so p is not valid after it.
            EnterBody(line.begin);
            // The line is body text; a nested message reads it as its first header line.
            if (inHeader_) HeaderLine(view, line);
            return;
        }
        if (lastLine) p.headerEnd = line.next;
    }

    void EnterBody(size_t bodyBegin) {
        int index = open_.back();
        MimePart& p = tree_.parts[index];
        // Set before Classify, which makes a part a container or a message only when it has a
        // body.
        p.hasBody = true;
        p.bodyBegin = p.bodyEnd = bodyBegin;
        inHeader_ = false;
        Classify(index);
        MimePart& q = tree_.parts[index];
        if (q.isMessage && tree_.parts.size() >= MimeMaxParts) {
            q.isMessage = false;
            tree_.truncated = true;
        }
        // An attached message's child starts at once with a header of its own. A multipart instead
        // waits for its first delimiter, and the lines before that belong to no child.
        if (q.isMessage) StartPart(bodyBegin, index, q.depth + 1);
    }

    void Classify(int index) {
        MimePart& p = tree_.parts[index];
        for (MimeField& f : p.fields) {
            std::string trimmed = ansi::Strip(f.value, WhiteSpace);
            size_t lead = f.value.find_first_not_of(" \t");
            if (lead == std::string::npos) lead = 0;
            // Correct only when the value starts on the field's own line. With "base64" on a
            // folded line the dropped line break makes this offset fall short, the comparison
            // below fails and encodingPos stays unset. UnpackMessage overwrites the text at that
            // position, so a wrong one would damage the message.
            size_t first = f.valueBegin + lead;
            f.value = std::move(trimmed);
            if (f.name == "content-type" && p.mediaType.empty()) {
                ParseStructuredValue(f.value, p.mediaType, p.typeParams);
            } else if (f.name == "content-transfer-encoding" && p.encodingPos == npos) {
                size_t n = 0;
                while (n < f.value.size() && !IsBlank(f.value[n]) && f.value[n] != ';' && f.value[n] != '(') ++n;
                p.encoding = ansi::Lower(std::string_view(f.value).substr(0, n));
                // The value's position, when its first line holds it as written.
                if (first + n <= text_.size() && ansi::EqualsNoCase(text_.substr(first, n), p.encoding))
                    p.encodingPos = first;
            } else if (f.name == "content-disposition" && p.disposition.empty()) {
                ParseStructuredValue(f.value, p.disposition, p.dispositionParams);
            }
        }
        // An empty value compares equal to the empty text at its position, so the position set
        // above is withdrawn.
        if (p.encoding.empty()) p.encodingPos = npos;
        if (const MimeParam* b = FindParam(p.typeParams, "boundary")) p.boundary = ParamText(*b);
        // Parts inside an encoded body could not be given as offsets into the raw text, so such a
        // part stays a leaf. So does a part at MimeMaxDepth, or a multipart without a boundary.
        bool opaque = p.encoding == "base64" || p.encoding == "quoted-printable";
        if (p.depth < MimeMaxDepth && p.hasBody && !opaque) {
            p.isContainer = p.mediaType.rfind("multipart/", 0) == 0 && !p.boundary.empty();
            p.isMessage = p.mediaType == "message/rfc822";
        }
    }
};

}  // namespace

MimeTree ParseMime(std::string_view text) {
    return Parser(text).Run();
}

// Names are stored in lower case, so the name asked for must be too. The first of repeated fields
// wins; the pointer leads into the part and lives no longer than its fields.
const MimeField* FindField(const MimePart& part, std::string_view name) {
    for (const MimeField& f : part.fields)
        if (f.name == name) return &f;
    return nullptr;
}

const MimeParam* FindParam(const std::vector<MimeParam>& params, std::string_view name) {
    for (const MimeParam& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

// Parameters are appended to params, which is not cleared. For attachment; filename="a;b.txt" the
// token is "attachment" and the value "a;b.txt", because a semicolon inside quotes does not end
// it.
void ParseStructuredValue(std::string_view value, std::string& token, std::vector<MimeParam>& params) {
    size_t i = 0;
    size_t semi = value.find(';');
    token = ansi::Lower(ansi::Strip(value.substr(0, semi), WhiteSpace));
    if (semi == npos) return;
    i = semi + 1;
    // Gathered sections of each base name: (number, text, encoded).
    struct Raw {
        std::string base;
        int number;
        bool encoded;
        std::string text;
        bool section;  // an RFC 2231 section ("name*", "name*0", "name*1*"...)
    };
    std::vector<Raw> raws;
    while (i < value.size()) {
        while (i < value.size() && (IsBlank(value[i]) || value[i] == ';')) ++i;
        size_t nameBegin = i;
        while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
        std::string name = ansi::Lower(ansi::Strip(value.substr(nameBegin, i - nameBegin), WhiteSpace));
        std::string text;
        if (i < value.size() && value[i] == '=') {
            ++i;
            while (i < value.size() && IsBlank(value[i])) ++i;
            if (i < value.size() && value[i] == '"') {
                ++i;
                // Only \" and \\ are escapes: Windows mailers write paths with bare backslashes.
                while (i < value.size() && value[i] != '"') {
                    // "C:\new\a.txt" thus keeps its backslashes, while \" adds a quote without
                    // ending the value.
                    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == '"' || value[i + 1] == '\\')) ++i;
                    text += value[i++];
                }
                if (i < value.size()) ++i;  // the closing quote
                while (i < value.size() && value[i] != ';') ++i;
            } else {
                size_t b = i;
                while (i < value.size() && value[i] != ';') ++i;
                text = ansi::Strip(value.substr(b, i - b), WhiteSpace);
            }
        }
        if (name.empty()) continue;
        Raw raw{name, 0, false, std::move(text), false};
        // "filename*1*" becomes base "filename", number 1, encoded; "filename*" is number 0,
        // encoded. With anything else after the star, as in "filename*x", the whole name stays an
        // ordinary parameter.
        if (size_t star = name.find('*'); star != std::string::npos) {
            std::string_view rest = std::string_view(name).substr(star + 1);
            bool encoded = false, valid = true;
            int number = 0;
            if (rest.empty()) {
                encoded = true;
            } else {
                if (rest.back() == '*') {
                    encoded = true;
                    rest.remove_suffix(1);
                }
                valid = IsSectionNumber(rest);
                if (valid) number = std::stoi(std::string(rest));
            }
            if (valid) {
                raw.base = name.substr(0, star);
                raw.number = number;
                raw.encoded = encoded;
                raw.section = true;
            }
        }
        raws.push_back(std::move(raw));
    }
    // Group by base name: RFC 2231 sections in number order (a repeated number keeps the first)
    // win over a plain value; of plain values the first stays.
    std::map<std::string_view, std::vector<const Raw*>> byBase;
    // Keeps the parameters in the order of their first appearance, which the sorted map loses. The
    // views and pointers lead into raws, so raws must not change from here on.
    std::vector<std::string_view> order;
    for (const Raw& raw : raws) {
        auto [it, added] = byBase.try_emplace(raw.base);
        if (added) order.push_back(raw.base);
        // Beyond 200 entries, further ones of the same name are dropped.
        if (it->second.size() < 200) it->second.push_back(&raw);
    }
    for (std::string_view base : order) {
        std::vector<const Raw*> sections;
        const Raw* plain = nullptr;
        for (const Raw* raw : byBase[base]) {
            if (!raw->section) {
                if (!plain) plain = raw;
            } else {
                sections.push_back(raw);
            }
        }
        MimeParam p;
        p.name = base;
        if (!sections.empty()) {
            std::stable_sort(sections.begin(), sections.end(),
                             [](const Raw* a, const Raw* b) { return a->number < b->number; });
            int last = -1;
            for (const Raw* s : sections) {
                if (s->number == last) continue;
                last = s->number;
                MimeParam::Section section{s->text, s->encoded};
                // Only an encoded section 0 can carry the prefix: "utf-8'en'a%20b" gives charset
                // "utf-8" and text "a%20b". Without two quotes the text stays whole and the
                // charset empty.
                if (p.sections.empty() && s->number == 0 && s->encoded) {
                    // charset'language'value
                    p.extended = true;
                    size_t q1 = section.text.find('\'');
                    size_t q2 = q1 == std::string::npos ? q1 : section.text.find('\'', q1 + 1);
                    if (q2 != std::string::npos) {
                        p.charset = section.text.substr(0, q1);
                        section.text.erase(0, q2 + 1);
                    }
                }
                p.sections.push_back(std::move(section));
            }
        } else {
            // plain is set here: a base name is entered together with a Raw, and without sections
            // that one is plain.
            p.sections.push_back(MimeParam::Section{plain->text, false});
        }
        params.push_back(std::move(p));
    }
}

std::string ParamText(const MimeParam& param, bool dropBlanks) {
    std::string bytes;
    for (const MimeParam::Section& s : param.sections) {
        // Blanks go before the percent decoding, so those written as %20 survive: "a b%20c" in an
        // encoded section becomes "ab c".
        std::string text = dropBlanks ? ansi::RemoveChars(s.text, " ") : s.text;
        bytes += s.encoded ? PercentDecode(text) : text;
    }
    // Converted after joining, because a multibyte character may be split between two sections.
    if (param.extended && !param.charset.empty()) return CharsetToAnsi(param.charset, bytes);
    return bytes;
}

std::string DecodePartBody(std::string_view text, const MimePart& part) {
    std::string out;
    DecodePartBody(text, part, out);
    return out;
}

// The result points into either text or buffer, so it holds only while both stay alive and
// unchanged. An encoding not handled here gives the body as it stands.
std::string_view PartBodyText(std::string_view text, const MimePart& part, std::string& buffer) {
    if (!part.hasBody || part.bodyEnd <= part.bodyBegin) return {};
    const std::string_view body = text.substr(part.bodyBegin, part.bodyEnd - part.bodyBegin);
    const std::string& e = part.encoding;
    if (e == "base64") {
        Base64Decode(body, buffer);
        return buffer;
    }
    if (e == "quoted-printable") {
        DecodeQuotedPrintable(body, buffer);
        return buffer;
    }
    if (e == "x-uuencode" || e == "uuencode" || e == "x-uue") {
        std::string copy(body), name, unused;
        std::string bytes = UuDecode(copy, name, unused);
        // A block with a name but no bytes counts as an empty file; with neither, the raw body is
        // returned below.
        if (!bytes.empty() || !name.empty()) {
            buffer.swap(bytes);
            return buffer;
        }
    }
    return body;
}

void DecodePartBody(std::string_view text, const MimePart& part, std::string& out) {
    const std::string_view body = PartBodyText(text, part, out);
    // A decoded body already sits in out and is not copied. A missing or empty body clears out,
    // which matters to UnpackMessage: it reuses one buffer and would otherwise see the previous
    // part's bytes.
    if (body.data() != out.data()) out.assign(body);
}
