#include "decode/header_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "decode/codecs.h"
#include "text/text_util.h"

int NoSubjectFound = 0;

namespace {

const char* const MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A line ends in CR LF, LF, or a lone CR that is the text's last byte: a mailbox index reads a
// message head only up to the CR of its last line.
size_t BreakAt(std::string_view text, size_t pos) {
    if (pos < text.size() && text[pos] == '\n') return 1;
    if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') return 2;
    if (pos + 1 == text.size() && text[pos] == '\r') return 1;
    return 0;
}

// Where the line that starts at `pos` ends, by the line ends of BreakAt; `next` receives where
// the following line starts.
size_t LineEnd(std::string_view text, size_t pos, size_t* next = nullptr) {
    size_t end = ansi::LineEnd(text, pos, next);
    if (end == text.size() && end > pos && text[end - 1] == '\r') --end;
    return end;
}

bool IsFold(std::string_view text, size_t pos) {
    return pos < text.size() && (text[pos] == ' ' || text[pos] == '\t');
}

// The first (or last) field `name` of a header block, its folded lines joined.
std::string FieldOfBlock(std::string_view block, std::string_view name, bool last, bool* found) {
    bool have = false;
    std::string value;
    size_t pos = 0;
    while (pos < block.size()) {
        size_t next;
        size_t end = LineEnd(block, pos, &next);
        std::string_view line = block.substr(pos, end - pos);
        pos = next;
        if (IsFold(line, 0)) continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view fieldName = line.substr(0, colon);
        while (!fieldName.empty() && (fieldName.back() == ' ' || fieldName.back() == '\t'))
            fieldName.remove_suffix(1);
        if (!ansi::EqualsNoCase(fieldName, name)) continue;
        have = true;
        value.assign(line.substr(colon + 1));
        while (IsFold(block, pos)) {
            end = LineEnd(block, pos, &next);
            value.append(block.substr(pos, end - pos));
            pos = next;
        }
        if (!last) break;
    }
    if (found) *found = have;
    return value;
}

// A field value with its leading white space gone and its tabs made blanks.
std::string Clean(std::string value) {
    for (char& c : value)
        if (c == '\t') c = ' ';
    size_t b = value.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : value.substr(b);
}

std::string Field(std::string_view block, std::string_view name, bool* found = nullptr) {
    return Clean(FieldOfBlock(block, name, false, found));
}

std::string DecodedField(std::string_view block, std::string_view name, bool* found = nullptr) {
    return DecodeEncodedWords(Field(block, name, found));
}

std::string Byte255ToBlank(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) == 0xFF) c = ' ';
    return text;
}

bool HasAt(std::string_view text) { return text.find('@') != std::string_view::npos; }

// Where the comment that opens at `open` ends (past its ")", or the value's end); `text`, when
// given, receives what it says: nested parentheses kept, escapes read.
size_t CommentEnd(std::string_view value, size_t open, std::string* text = nullptr) {
    int depth = 1;
    size_t i = open + 1;
    for (; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            c = value[++i];
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
        if (text) *text += c;
    }
    return i;
}

// The pieces of an address value, in order, as RFC 5322 reads them: blanks, plain text,
// quoted strings and comments (their text unescaped), and "<" with what follows up to ">".
struct AddressPiece {
    enum Kind { Blank, Text, Quoted, Comment, Angle } kind;
    std::string text;
};

std::vector<AddressPiece> AddressPieces(std::string_view value) {
    std::vector<AddressPiece> pieces;
    const size_t n = value.size();
    for (size_t i = 0; i < n;) {
        const char c = value[i];
        if (c == ' ' || c == '\t') {
            if (pieces.empty() || pieces.back().kind != AddressPiece::Blank) pieces.push_back({AddressPiece::Blank, " "});
            ++i;
        } else if (c == '(') {
            AddressPiece piece{AddressPiece::Comment, {}};
            i = CommentEnd(value, i, &piece.text);
            pieces.push_back(std::move(piece));
        } else if (c == '"') {
            AddressPiece piece{AddressPiece::Quoted, {}};
            for (++i; i < n && value[i] != '"'; ++i) piece.text += value[i] == '\\' && i + 1 < n ? value[++i] : value[i];
            i = std::min(i + 1, n);
            pieces.push_back(std::move(piece));
        } else if (c == '<') {
            const size_t gt = value.find('>', i + 1);
            const size_t end = gt == std::string_view::npos ? n : gt;
            pieces.push_back({AddressPiece::Angle, std::string(value.substr(i + 1, end - i - 1))});
            i = std::min(end + 1, n);
        } else {
            const size_t end = std::min(value.find_first_of(" \t(\"<", i), n);
            pieces.push_back({AddressPiece::Text, std::string(value.substr(i, end - i))});
            i = end;
        }
    }
    return pieces;
}

// The name an address value gives, read before its encoded words are decoded; empty when it
// has none. Before an angle address it is the display name (quoted strings unquoted, comments
// left out); beside a bare address, a quoted name standing apart, else the comments before or
// after the address, the old "carol@example.com (Carol)" form. A comment inside the address
// ("carol(home)@example.com") is no name. A value without an address is a name as it stands.
std::string RawNameOfAddress(std::string_view value) {
    const std::vector<AddressPiece> pieces = AddressPieces(value);
    using K = AddressPiece::Kind;
    auto startsWithAt = [&](size_t i) {
        return i < pieces.size() && pieces[i].kind == K::Text && pieces[i].text[0] == '@';
    };
    size_t angle = pieces.size(), first = pieces.size(), last = 0;
    bool hasAt = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const K kind = pieces[i].kind;
        if (kind == K::Angle && angle == pieces.size()) angle = i;
        if (kind == K::Text && HasAt(pieces[i].text)) hasAt = true;
        if (kind != K::Blank && kind != K::Comment) {
            first = std::min(first, i);
            last = i;
        }
    }
    const bool bare = angle == pieces.size() && hasAt;
    std::string phrase, comments;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const AddressPiece& p = pieces[i];
        if (p.kind == K::Comment) {
            if (!bare && i < angle) phrase += ' ';
            // Beside a bare address only the comments outside it count.
            if (bare && i > first && i < last) continue;
            if (!comments.empty()) comments += ' ';
            comments += p.text;
        } else if (!bare) {
            // A display name: everything but comments before the angle address.
            if (i < angle) phrase += p.text;
        } else if (p.kind == K::Quoted && !startsWithAt(i + 1)) {
            if (!phrase.empty()) phrase += ' ';
            phrase += p.text;
        }
    }
    phrase = ansi::Trim(phrase);
    return phrase.empty() ? ansi::Trim(comments) : phrase;
}

// An address field value read as RFC 5322 reads it: quoted strings and comments are text, never
// brackets. `angle`: an angle address "<...>" stands outside them (`inner` its contents); `open`:
// a "<" outside them has no ">" after it. `plain`: the value without its comments and without
// quoted words that stand apart (a display name without brackets), for a value without an angle
// address; a quoted local part ("a b"@x) stays.
struct AddressScan {
    bool angle = false;
    bool open = false;
    std::string inner;
    std::string plain;
};

// A bare address trimmed, and out of the quotes when the whole of it is quoted ("a@x").
std::string Unquoted(const std::string& value) {
    std::string s = ansi::Trim(value);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = ansi::Trim(s.substr(1, s.size() - 2));
    return s;
}

AddressScan ScanAddress(std::string_view value) {
    AddressScan scan;
    const size_t n = value.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = value[i];
        if (c == '(') {
            // A comment, nested comments and escapes included, is dropped: inside an address
            // ("carol(home)@example.com") it joins what stands beside it.
            i = CommentEnd(value, i) - 1;
            continue;
        }
        if (c == '"') {
            size_t end = i + 1;
            for (; end < n && value[end] != '"'; ++end)
                if (value[end] == '\\') ++end;
            end = std::min(end, n - 1);
            // Kept only when it is a local part, right before "@".
            if (end + 1 < n && value[end + 1] == '@') scan.plain.append(value.substr(i, end - i + 1));
            else scan.plain += ' ';
            i = end;
            continue;
        }
        if (c == '<') {
            const size_t gt = value.find('>', i + 1);
            if (gt == std::string_view::npos) {
                scan.open = true;
                scan.plain.append(value.substr(i));
                return scan;
            }
            scan.angle = true;
            scan.inner = std::string(value.substr(i + 1, gt - i - 1));
            return scan;
        }
        scan.plain += c;
    }
    // Nothing but a quoted name: the value as it stands is all there is.
    if (!HasAt(scan.plain) && !value.empty()) {
        std::string kept;
        for (size_t i = 0; i < n; ++i) {
            if (value[i] == '(') {
                i = CommentEnd(value, i) - 1;
                kept += ' ';
            } else {
                kept += value[i];
            }
        }
        scan.plain = kept;
    }
    return scan;
}

// The name of a raw address value, decoded, without outer blanks and double quotes.
std::string DisplayName(std::string_view value) {
    return ansi::Strip(DecodeEncodedWords(RawNameOfAddress(value)), " \"");
}

// The address of a raw address value, decoded, without its comments, brackets and quotes.
std::string ShownAddress(std::string_view value) {
    const AddressScan scan = ScanAddress(value);
    return ansi::Strip(DecodeEncodedWords(scan.angle ? scan.inner : scan.plain), " \"<>");
}

// A value shown in a list or written into an index line: no control bytes, no outer blanks.
std::string ForDisplay(std::string_view text) {
    return ansi::Trim(ansi::ControlsToBlanks(text));
}

// The value of a "<! KEY: value >" envelope line of the program's own stored messages.
bool EnvelopeValue(std::string_view block, std::string_view key, std::string& value) {
    size_t at = ansi::FindNoCase(block, key);
    if (at == ansi::npos) return false;
    size_t start = at + key.size();
    value.assign(block.substr(start, LineEnd(block, start) - start));
    return true;
}

bool Digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

std::string TwoDigits(int v) {
    char buf[8];
    buf[0] = static_cast<char>('0' + v / 10 % 10);
    buf[1] = static_cast<char>('0' + v % 10);
    return std::string(buf, 2);
}

int MonthNumber(std::string_view name) {
    for (int m = 0; m < 12; ++m)
        if (ansi::EqualsNoCase(name, MonthNames[m])) return m + 1;
    return 0;
}

bool IsZone(std::string_view z) {
    return z.size() == 5 && (z[0] == '+' || z[0] == '-') && Digits(z.substr(1));
}

// The zone text of a date value: the first "+hhmm", else the first "-hhmm".
std::string ZoneOf(std::string_view value) {
    for (char sign : {'+', '-'})
        for (size_t p = value.find(sign); p != std::string_view::npos; p = value.find(sign, p + 1))
            if (IsZone(value.substr(p, 5)) && (p + 5 == value.size() || value[p + 5] < '0' || value[p + 5] > '9'))
                return std::string(value.substr(p, 5));
    return std::string();
}

std::string ZoneOrNone(std::string zone) { return zone.empty() ? "-0000" : zone; }

struct Date {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = -1;
    std::string zone;
};

std::string ZoneOfName(std::string_view name) {
    static const struct { const char* name; const char* zone; } names[] = {
        {"GMT", "+0000"}, {"UT", "+0000"}, {"UTC", "+0000"}, {"Z", "+0000"},
        {"EST", "-0500"}, {"EDT", "-0400"}, {"CST", "-0600"}, {"CDT", "-0500"},
        {"MST", "-0700"}, {"MDT", "-0600"}, {"PST", "-0800"}, {"PDT", "-0700"},
    };
    for (const auto& n : names)
        if (ansi::EqualsNoCase(name, n.name)) return n.zone;
    return std::string();
}

// "[Weekday,] day month year hh:mm[:ss] [zone]", as mail dates are written.
bool ParseDate(std::string_view value, Date& d) {
    std::string_view tokens[8];
    size_t count = 0;
    for (size_t i = 0; i < value.size() && count < 8;) {
        while (i < value.size() && (value[i] == ' ' || value[i] == ',' || value[i] == '\t')) ++i;
        size_t start = i;
        while (i < value.size() && value[i] != ' ' && value[i] != ',' && value[i] != '\t') ++i;
        if (i > start) tokens[count++] = value.substr(start, i - start);
    }
    size_t t = 0;
    if (t < count && !tokens[t].empty() && !Digits(tokens[t].substr(0, 1))) ++t;  // weekday
    if (count < t + 4) return false;
    std::string_view day = tokens[t], month = tokens[t + 1], year = tokens[t + 2], time = tokens[t + 3];
    if (!Digits(day) || day.size() > 2 || !Digits(year) || (year.size() != 2 && year.size() != 4)) return false;
    d.day = Number(day);
    d.month = MonthNumber(month.substr(0, 3));
    if (d.month == 0 || month.size() < 3 || d.day < 1 || d.day > 31) return false;
    d.year = Number(year);
    if (year.size() == 2) d.year += d.year < 50 ? 2000 : 1900;
    size_t c1 = time.find(':');
    if (c1 == std::string_view::npos || c1 == 0 || c1 > 2 || !Digits(time.substr(0, c1))) return false;
    std::string_view minute = time.substr(c1 + 1, 2);
    if (minute.size() != 2 || !Digits(minute)) return false;
    d.hour = Number(time.substr(0, c1));
    d.minute = Number(minute);
    std::string_view rest = time.substr(c1 + 3);
    if (!rest.empty()) {
        if (rest.size() != 3 || rest[0] != ':' || !Digits(rest.substr(1))) return false;
        d.second = Number(rest.substr(1));
    }
    if (d.hour > 23 || d.minute > 59 || d.second > 60) return false;
    d.zone.clear();
    if (count > t + 4) d.zone = IsZone(tokens[t + 4]) ? std::string(tokens[t + 4]) : ZoneOfName(tokens[t + 4]);
    return true;
}

std::string DateText(const Date& d, bool withSeconds) {
    std::string text = TwoDigits(d.day) + " " + MonthNames[d.month - 1] + " " + std::to_string(d.year) + " " +
                       TwoDigits(d.hour) + ":" + TwoDigits(d.minute);
    if (withSeconds && d.second >= 0) text += ":" + TwoDigits(d.second);
    return text;
}

// Days since 1 March of year 0 in the proleptic Gregorian calendar, and back.
long DaysFromCivil(long y, long m, long d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void CivilFromDays(long z, long& y, long& m, long& d) {
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

long FloorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string_view WithoutStatusLine(std::string_view message) {
    // "+OK" and a blank or the line's end: a field name holds no blank and ends in a colon.
    if (message.compare(0, 3, "+OK") != 0) return message;
    if (message.size() > 3 && message[3] != ' ' && message[3] != '\r' && message[3] != '\n') return message;
    size_t next;
    LineEnd(message, 0, &next);
    return message.substr(next);
}

std::string_view MessageHeaderBlock(std::string_view message) {
    std::string_view rest = WithoutStatusLine(message);
    size_t pos = message.size() - rest.size();
    // Line breaks ahead of a header without a status line are skipped; after one, an empty
    // line is an empty header.
    if (pos == 0)
        while (size_t br = BreakAt(message, pos)) pos += br;
    size_t start = pos;
    while (pos < message.size()) {
        if (BreakAt(message, pos)) return message.substr(start, pos - start);
        LineEnd(message, pos, &pos);
    }
    return message.substr(start);
}

std::string FindHeaderField(std::string_view message, std::string_view name, bool* found) {
    return FieldOfBlock(MessageHeaderBlock(message), name, false, found);
}

// ---- Addresses and ids --------------------------------------------------------------------

std::string GetAddresseeName(const std::string& message) {
    std::string_view block = MessageHeaderBlock(message);
    bool found;
    std::string value = Field(block, "to", &found);
    std::string result;
    if (found) {
        size_t lt = value.rfind('<'), gt = value.rfind('>');
        if (lt != std::string::npos && gt != std::string::npos && lt < gt) {
            result = ansi::Strip(std::string_view(value).substr(0, lt), " \"");
            if (result.empty()) result = ansi::Trim(value);
        } else {
            result = value;
        }
        // The program's own sent mail writes a name outside ASCII as encoded words.
        result = DecodeEncodedWords(result);
    } else if (EnvelopeValue(block, "<! TO-NAME: ", value)) {
        size_t gt = value.rfind('>');
        if (gt != std::string::npos) {
            result = ansi::Strip(std::string_view(value).substr(0, gt), " \"");
            if (result.empty()) result = ansi::Trim(value);
        } else {
            result = value;
        }
    }
    result = ansi::ControlsToBlanks(result);
    return ansi::Trim(result).empty() ? "Unknown..." : result;
}

ReplyAddress GetReplyAddress(const std::string& message) {
    std::string_view block = MessageHeaderBlock(message);
    bool hasReplyTo, hasFrom, hasListPost, hasSender, hasReturnPath;
    // Names and addresses are cut out of the raw values and decoded after: a decoded quote,
    // bracket or parenthesis is text.
    std::string replyTo = Field(block, "reply-to", &hasReplyTo);
    std::string from = Field(block, "from", &hasFrom);
    if (hasReplyTo) {
        std::string fromName = DisplayName(from);
        if (!fromName.empty() && !HasAt(fromName)) return {ForDisplay(fromName)};
        return {ForDisplay(Byte255ToBlank(ShownAddress(replyTo)))};
    }
    Field(block, "list-post", &hasListPost);
    std::string chosen;
    bool have = false;
    if (hasFrom) {
        chosen = from;
        have = true;
    } else {
        // Without a From field, the Sender field names the correspondent.
        std::string sender = Field(block, "sender", &hasSender);
        if (hasSender) {
            chosen = sender;
            have = true;
        }
    }
    if (have) {
        std::string name = DisplayName(chosen);
        return {ForDisplay(name.empty() ? ShownAddress(chosen) : name)};
    }
    std::string returnPath = DecodedField(block, "return-path", &hasReturnPath);
    if (hasReturnPath) return {ForDisplay(ansi::Strip(returnPath, " \"<>"))};
    return {std::string(), 1};
}

std::string GetListPostAddress(const std::string& message) {
    std::string_view block = MessageHeaderBlock(message);
    bool found;
    const AddressScan listPost = ScanAddress(Field(block, "list-post", &found));
    if (found && listPost.angle) {
        const std::string inner = ansi::Trim(listPost.inner);
        size_t m = ansi::FindNoCase(inner, "mailto:");
        if (m != ansi::npos && HasAt(std::string_view(inner).substr(m + 7))) return ForDisplay(inner.substr(m + 7));
    }
    const AddressScan replyTo = ScanAddress(Byte255ToBlank(Field(block, "reply-to", &found)));
    if (found) {
        if (replyTo.angle) {
            if (HasAt(replyTo.inner)) return ForDisplay(Byte255ToBlank(DecodeEncodedWords(replyTo.inner)));
        } else if (!replyTo.open) {
            std::string s = Unquoted(Byte255ToBlank(DecodeEncodedWords(replyTo.plain)));
            if (HasAt(s)) return ForDisplay(s);
        }
    }
    const AddressScan from = ScanAddress(Field(block, "from", &found));
    if (!found) return std::string();
    std::string reduced;
    if (from.angle)
        reduced = ansi::Trim(DecodeEncodedWords(from.inner));
    else if (!from.open)
        reduced = Unquoted(DecodeEncodedWords(from.plain));
    return HasAt(reduced) ? ForDisplay(reduced) : "?";
}

std::string GetMessageId(const std::string& message) {
    return ansi::ControlsToBlanks(ansi::Strip(Field(MessageHeaderBlock(message), "message-id"), "<> "));
}

std::string GetSenderAddress(const std::string& message) {
    std::string_view block = MessageHeaderBlock(message);
    bool found;
    std::string value = Field(block, "reply-to", &found);
    if (!found) value = Field(block, "from", &found);
    if (!found) {
        value = Field(block, "return-path", &found);
        if (found) {
            std::string stripped = ansi::Strip(value, " <>");
            if (!ansi::Trim(stripped).empty()) value = stripped;
        }
    }
    if (!found) value = "?";
    const AddressScan scan = ScanAddress(value);
    if (scan.angle && !scan.inner.empty()) return ansi::ControlsToBlanks(scan.inner);
    if (scan.angle || scan.open) return ansi::ControlsToBlanks(value);
    return ForDisplay(scan.plain);
}

std::string GetFromField(const std::string& message) {
    const AddressScan scan = ScanAddress(Field(MessageHeaderBlock(message), "from"));
    return ForDisplay(DecodeEncodedWords(scan.angle ? scan.inner : scan.plain));
}

// ---- Subject ------------------------------------------------------------------------------

namespace {

bool Contains(std::string_view text, std::string_view tag) { return ansi::FindNoCase(text, tag) != ansi::npos; }

// Moves the spam markers of the filters that tag subjects to one place.
std::string NormaliseSpamTags(std::string s) {
    struct { const char* tag; const char* exact[2]; const char* appended; } suffixTags[] = {
        {"[spam]", {"[SPAM]", "[spam]"}, " [spam]"},
        {"[phishing]", {"[PHISHING]", "[phishing]"}, " [phishing]"},
        {"[possible spam]", {"[Possible SPAM]", nullptr}, " [Possible SPAM]"},
        {"[?? probable spam]", {"[?? Probable Spam]", nullptr}, " [?? Probable Spam]"},
    };
    for (const auto& t : suffixTags) {
        if (!Contains(s, t.tag)) continue;
        for (const char* exact : t.exact)
            if (exact) s = ansi::ReplaceAll(s, exact, "");
        s = ansi::Trim(s) + t.appended;
    }
    if (Contains(s, "***SUSPECTED SPAM***"))
        s = ansi::Trim(ansi::CollapseBlanks(ansi::ReplaceAll(s, "***SUSPECTED SPAM***", "")));

    size_t spam;
    if (Contains(s, "*****SPAM***** ")) {
        s = ansi::ReplaceAll(s, "*****SPAM***** ", "");
    } else if (Contains(s, "*****SPAM*****")) {
        s = ansi::CollapseBlanks(ansi::ReplaceAll(s, "*****SPAM*****", ""));
    } else if ((spam = ansi::FindNoCase(s, "***SPAM***")) != ansi::npos && spam > 0) {
        s = ansi::CollapseBlanks("***SPAM*** " + s.substr(0, spam) + s.substr(spam + 10));
    } else if (spam == 0) {
        if (s.size() == 10 || s[10] != ' ') s.insert(10, " ");
        s = ansi::CollapseBlanks(s);
    } else if (!Contains(s, "[spam]")) {
        // A list's "[tag]" goes in front: "Re: [club] meeting" becomes "[club] Re: meeting".
        size_t lb = s.find('[');
        size_t rb = lb == std::string::npos ? lb : s.find(']', lb);
        if (lb != std::string::npos && lb > 0 && rb != std::string::npos)
            s = ansi::Trim(std::string_view(s).substr(lb, rb - lb + 1)) + " " + ansi::Trim(std::string_view(s).substr(0, lb)) +
                " " + ansi::Trim(std::string_view(s).substr(rb + 1));
        size_t close = s.find(']');
        if (close != std::string::npos && s.find("] ") == std::string::npos)
            s.insert(close + 1, " ");
        close = s.find(']');
        if (close != std::string::npos && s.compare(close + 1, 2, "  ") == 0) s.erase(close + 1, 1);
    }
    return s;
}

}  // namespace

std::string GetMessageSubject(const std::string& message) {
    NoSubjectFound = 0;
    std::string_view block = MessageHeaderBlock(message);
    bool found;
    std::string s = FieldOfBlock(block, "subject", false, &found);
    if (!found) {
        std::string value;
        if (EnvelopeValue(block, "<! SUBJECT: ", value))
            return ForDisplay(Byte255ToBlank(ansi::Strip(value, " >")));
        NoSubjectFound = 1;
        return "No subject...";
    }
    for (char& c : s)
        if (c == '\t') c = ' ';
    s = DecodeEncodedWords(ansi::Trim(s));
    if (s.find("=?us-ascii?Q?") != std::string::npos)
        s = ansi::ReplaceAll(ansi::ReplaceAll(s, "=?us-ascii?Q?", ""), "?=", "");
    s = ansi::Trim(ansi::ReplaceAll(s, "[Norton AntiSpam]", ""));
    DecodeHexEscapes(s);
    s = ansi::ReplaceAll(ansi::ReplaceAll(s, "[ ", "["), " ]", "]");
    s = ansi::RemoveChars(s, "\t\r\n");
    s = NormaliseSpamTags(s);
    // 255 separates the cells of a header list row; control bytes never reach a list or index.
    return ForDisplay(Byte255ToBlank(s));
}

// ---- Dates --------------------------------------------------------------------------------

MessageDate GetMessageDate(const std::string& message) {
    std::string_view block = MessageHeaderBlock(message);
    bool found;
    std::string received = FieldOfBlock(block, "received", true, &found);
    Date d;
    if (found) {
        for (char& c : received)
            if (c == '\t') c = ' ';
        for (const char* weekday : {"Sun, ", "Mon, ", "Tue, ", "Wed, ", "Thu, ", "Fri, ", "Sat, "}) {
            size_t at = received.find(weekday);
            if (at == std::string::npos) continue;
            if (ParseDate(std::string_view(received).substr(at + 4), d)) return {DateText(d, true), ZoneOrNone(d.zone)};
            break;
        }
    }
    std::string value = ansi::Trim(Field(block, "date", &found));
    if (!found) return {std::string(17, ' ')};
    if (ParseDate(value, d)) return {DateText(d, false), ZoneOrNone(d.zone)};
    // Not a date as mail writes it: show what stands there, without weekday, zone and seconds.
    size_t comma = value.find(',');
    if (comma != std::string::npos) value = ansi::Trim(std::string_view(value).substr(comma + 1));
    const std::string zone = ZoneOrNone(ZoneOf(value));
    if (value.size() >= 3 && value[value.size() - 3] != ':') {
        size_t blank = value.rfind(' ');
        value = ansi::Trim(std::string_view(value).substr(0, blank == std::string::npos ? 0 : blank));
    }
    if (value.size() >= 2 && value[1] == ' ') value.insert(0, "0");
    size_t colon = value.rfind(':');
    if (colon != std::string::npos && value.find(':') != colon) value.resize(colon);
    return {ForDisplay(value), zone};
}

void SplitDateForSorting(std::string& date, std::string_view zone, std::string& day, std::string& month,
                         std::string& year, std::string& time, int utcOffsetMinutes) {
    std::string d = date;
    if (d.size() < 17) d.resize(17, ' ');
    for (size_t i = 17; i < 20 && i < d.size(); ++i) d[i] = ' ';  // the seconds go
    d[3] = ansi::ToUpper(d[3]);
    d[4] = ansi::ToLower(d[4]);
    d[5] = ansi::ToLower(d[5]);
    day = d.substr(0, 2);
    year = d.substr(7, 4);
    time = d.substr(12, 5);
    if (time[1] == ':') {
        time = "0" + time.substr(0, 4);
        d = d.substr(0, 12) + time;
    }
    int monthNumber = MonthNumber(d.substr(3, 3));
    month = TwoDigits(monthNumber);

    if (!IsZone(zone)) zone = "-0000";
    int zoneMinutes = Number(zone.substr(1, 2)) * 60 + Number(zone.substr(3, 2));
    if (zone[0] == '-') zoneMinutes = -zoneMinutes;
    bool valid = monthNumber > 0 && Digits(day) && Digits(year) && Digits(time.substr(0, 2)) && time[2] == ':' &&
                 Digits(time.substr(3, 2)) && Number(day) >= 1 && Number(day) <= 31 && Number(year) >= 1;
    if (!valid || zoneMinutes == utcOffsetMinutes) {
        date = d;
        return;
    }
    // Any shift, however large, lands on a real date: count in minutes from a fixed day.
    long minutes = DaysFromCivil(Number(year), monthNumber, Number(day)) * 1440L + Number(time.substr(0, 2)) * 60L +
                   Number(time.substr(3, 2)) + (static_cast<long>(utcOffsetMinutes) - zoneMinutes);
    long days = FloorDiv(minutes, 1440), inDay = minutes - days * 1440;
    long y, m, dd;
    CivilFromDays(days, y, m, dd);
    if (y < 1 || y > 9999) {
        date = d;
        return;
    }
    char yearText[8];
    std::snprintf(yearText, sizeof yearText, "%04ld", y);
    day = TwoDigits(static_cast<int>(dd));
    month = TwoDigits(static_cast<int>(m));
    year = yearText;
    time = TwoDigits(static_cast<int>(inDay / 60)) + ":" + TwoDigits(static_cast<int>(inDay % 60));
    d.replace(0, 2, day);
    d.replace(3, 3, MonthNames[m - 1]);
    d.replace(7, 4, year);
    d.replace(12, 5, time);
    date = d;
}

// ---- Priority -----------------------------------------------------------------------------

std::string GetMessagePriority(const std::string& message) {
    std::string_view block = MessageHeaderBlock(message);
    bool found;
    std::string value = ansi::Trim(Field(block, "x-priority", &found));
    if (found) return (value == "1" || value == "2" || value == "4" || value == "5") ? value : "Z";
    struct { const char* field; const char* high; const char* low; } named[] = {
        {"x-msmail-priority", "high", "low"},
        {"priority", "urgent", "non-urgent"},
        {"importance", "high", "low"},
    };
    for (const auto& n : named) {
        value = ansi::Lower(ansi::Trim(Field(block, n.field, &found)));
        if (!found) continue;
        if (value == n.high) return "1";
        if (value == n.low) return "5";
        return "Z";
    }
    return "Z";
}

std::string PriorityLabel(std::string_view priority) {
    if (priority == "1" || priority == "2") return "PRIORITY:HIGH - ";
    if (priority == "4" || priority == "5") return "PRIORITY:LOW - ";
    return "";
}

// ---- Escapes and safe names ---------------------------------------------------------------

void DecodeHexEscapesIn(std::string& text) {
    // Every escape gives fewer bytes than it takes, so the result is written over the text
    // behind the reading position.
    char* s = text.data();
    const size_t n = text.size();
    size_t w = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c != '=' && c != '&') {
            // The run up to the next "=" or "&" as it stands.
            size_t k = i + 1;
            while (k < n && s[k] != '=' && s[k] != '&') ++k;
            if (w != i) std::memmove(s + w, s + i, k - i);
            w += k - i;
            i = k - 1;
            continue;
        }
        if (c == '=' && i + 2 < n) {
            // "=XX", and "=&XX" for the bytes 128 to 255.
            size_t at = s[i + 1] == '&' ? i + 2 : i + 1;
            int h1 = at + 1 < n ? ansi::UpperHexValue(s[at]) : -1;
            int h2 = at + 1 < n ? ansi::UpperHexValue(s[at + 1]) : -1;
            if (h1 >= 0 && h2 >= 0 && (at == i + 1 || h1 >= 8)) {
                s[w++] = static_cast<char>(h1 * 16 + h2);
                i = at + 1;
                continue;
            }
        } else if (c == '&' && i + 5 < n && s[i + 1] == '#' && s[i + 2] >= '1' && s[i + 2] <= '2' &&
                   Digits(std::string_view(text).substr(i + 3, 2)) && s[i + 5] == ';') {
            int v = Number(std::string_view(text).substr(i + 2, 3));
            if (v >= 128 && v <= 255) {
                s[w++] = static_cast<char>(v);
                i += 5;
                continue;
            }
        }
        s[w++] = c;
    }
    text.resize(w);
}

std::string DecodeHexEscapes(std::string& text) {
    DecodeHexEscapesIn(text);
    return text;
}

namespace {

std::string SafeName(std::string& text, std::string_view removed) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && removed.find(c) == std::string_view::npos) out += c;
    if (out.size() > 40) out.resize(40);
    text = out;
    return ansi::Trim(out);
}

}  // namespace

std::string MakeSafeSubjectName(std::string& text) {
    std::string s = text;
    for (const char* tag : {"**Possible_Spam**", "*****SPAM***** ", "*****SPAM*****", "****SPAM****", "***SPAM***"})
        s = ansi::ReplaceAll(s, tag, "");
    s = ansi::CollapseBlanks(s);
    text = s;
    return SafeName(text, "*/?\\!#$%&':;.,|<>\"");
}

std::string MakeSafeFileName(std::string& text) {
    return SafeName(text, "*/:?\\$%&';.|<>\"");
}
