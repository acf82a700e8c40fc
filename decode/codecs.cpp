/*
 * Turns the encoded forms that mail travels in into plain bytes and Windows-1252 text, and encodes
 * bytes as base64. A header goes through DecodeEncodedWords, which undoes base64 or Q for each
 * word and hands the collected bytes to CharsetToAnsi; that picks a converter by charset name, and
 * the Unicode converters end in CodePointToAnsi. Bodies use the base64, quoted-printable and
 * uuencode decoders, which deal with bytes and leave the charset alone. The charset converters put
 * "?" where a character has no place in the code page or a sequence is broken, so bad input
 * shortens or marks the text but never stops it. Nothing is kept between calls: the tables are
 * constant, and each call works only on its arguments.
 */
#include "decode/codecs.h"
#include "decode/charset_tables.h"
#include "text/text_util.h"
#include <algorithm>
#include <vector>

// Names the same charsets, in the same order, as the first sixteen rows of Charsets, each written
// as an encoded word begins. DecodeEncodedWords does not consult this list, so a name added here
// is not converted until Charsets has a row for it.
const char* const EncodedWordTags =
    "=?GB2312? =?ISO-8859-1? =?ISO-8859-15? =?WINDOWS-1250? =?WINDOWS-1251? =?WINDOWS-1252? "
    "=?WINDOWS-1254? =?WINDOWS-1255? =?UTF-8? =?UTF-7? =?KOI8-R? =?ISO-2022-JP? =?ISO-8859-2? "
    "=?ISO-8859-5? =?BIG5? =?UNKNOWN?";

namespace {

// ---- Charsets -----------------------------------------------------------------------------

enum class Kind { Identity, SingleByte, Utf8, Utf7, Utf16, Utf16Le, Utf16Be, Gb2312, Big5, Iso2022Jp };

// One row of Charsets. CharsetToAnsi reads `high` for SingleByte rows only, so such a row must
// carry a table of 128 entries and the other kinds leave it null.
struct CharsetInfo {
    const char* name;
    Kind kind;
    const unsigned char* high;  // SingleByte: the bytes 0x80-0xFF
};

// ISO-8859-1 is read as Windows-1252, as mail programs and browsers do: its unused 0x80-0x9F
// range nearly always holds Windows-1252 quotes and dashes.
const CharsetInfo Charsets[] = {
    {"GB2312", Kind::Gb2312, nullptr},          {"ISO-8859-1", Kind::Identity, nullptr},
    {"ISO-8859-15", Kind::SingleByte, Iso8859_15High}, {"WINDOWS-1250", Kind::SingleByte, Windows1250High},
    {"WINDOWS-1251", Kind::SingleByte, Windows1251High}, {"WINDOWS-1252", Kind::Identity, nullptr},
    {"WINDOWS-1254", Kind::SingleByte, Windows1254High}, {"WINDOWS-1255", Kind::SingleByte, Windows1255High},
    {"UTF-8", Kind::Utf8, nullptr},             {"UTF-7", Kind::Utf7, nullptr},
    {"KOI8-R", Kind::SingleByte, Koi8RHigh},    {"ISO-2022-JP", Kind::Iso2022Jp, nullptr},
    {"ISO-8859-2", Kind::SingleByte, Iso8859_2High}, {"ISO-8859-5", Kind::SingleByte, Iso8859_5High},
    {"BIG5", Kind::Big5, nullptr},              {"UNKNOWN", Kind::Identity, nullptr},
    {"UTF-16", Kind::Utf16, nullptr},           {"UTF-16LE", Kind::Utf16Le, nullptr},
    {"UTF-16BE", Kind::Utf16Be, nullptr},
};

// Takes the name exactly as listed, apart from case; no aliases are known, so "latin1" gives null
// and CharsetToAnsi then passes the bytes through unchanged.
const CharsetInfo* FindCharset(std::string_view name) {
    for (const CharsetInfo& c : Charsets)
        if (ansi::EqualsNoCase(name, c.name)) return &c;
    return nullptr;
}

// Binary search, so the table must stay sorted by ascending code; an unsorted row could be missed
// without any sign. The result is a byte value from 0 to 255, or "?" for a code without a row.
int LookUp(const CodeByte* table, size_t count, uint32_t code) {
    const CodeByte* end = table + count;
    const CodeByte* it = std::lower_bound(table, end, code,
                                          [](const CodeByte& row, uint32_t c) { return row.code < c; });
    // lower_bound gives the first row that is not below `code`, which may be a higher one or the
    // end, so both must be ruled out before the row is used.
    return (it != end && it->code == code) ? it->ansi : '?';
}

// Swaps bytes in place, one for one, so the length stays the same. The table starts at byte 0x80:
// 0xE9 reads high[0x69].
std::string SingleByteToAnsi(std::string_view bytes, const unsigned char* high) {
    std::string out(bytes);
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) c = static_cast<char>(high[u - 0x80]);
    }
    return out;
}

// Two-byte charsets: a byte below 0x80 stands for itself; a lead byte with a valid trail byte
// is one character; a lead byte without one is one unknown character.
std::string DoubleByteToAnsi(std::string_view bytes, const CodeByte* table, size_t count,
                             bool (*isTrail)(unsigned char)) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b != 0x80 && b != 0xFF && i + 1 < bytes.size() &&
                   isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            // The table key is the lead byte above the trail byte: 0xB0 then 0xA1 looks up 0xB0A1.
            out += static_cast<char>(LookUp(table, count, (b << 8) | static_cast<unsigned char>(bytes[i + 1])));
            ++i;
        } else {
            // Also taken for 0x80 and 0xFF, which are no lead bytes. Only this one byte is used
            // up; the next is read on its own, so 0xB0 before a blank gives "?" and then the
            // blank, and a line break after a broken character survives.
            out += '?';
        }
    }
    return out;
}

// GBK trail bytes too, so that a GBK text labelled GB2312 never shows its trail bytes as letters.
bool IsGbTrail(unsigned char b) { return b >= 0x40 && b != 0x7F && b != 0xFF; }
// The gap from 0x7F to 0xA0 is not valid as a trail byte; a lead byte before one of those becomes
// a single "?" in DoubleByteToAnsi.
bool IsBig5Trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

// A small state machine: escape sequences switch the character set, and each following byte is
// read by the current mode until the next escape or line end.
std::string Iso2022JpToAnsi(std::string_view bytes) {
    enum { Ascii, Roman, Jis, Kana } mode = Ascii;
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            // Near the end of the text this is shorter than two characters and matches none of the
            // sequences. An unknown escape costs only the ESC byte itself; what follows is read in
            // the mode that was already set.
            std::string_view esc = bytes.substr(i + 1, 2);
            if (esc == "(B") mode = Ascii;
            else if (esc == "(J") mode = Roman;
            else if (esc == "$@" || esc == "$B") mode = Jis;
            else if (esc == "(I") mode = Kana;
            else { out += '?'; continue; }
            i += 2;
        } else if (b == '\r' || b == '\n') {
            out += static_cast<char>(b);
            // Each line starts in ASCII again, so a line that lost its closing escape cannot turn
            // the lines after it into wrong characters.
            mode = Ascii;
        } else if (b >= 0x80) {
            // The encoding uses seven bits only, so a high byte is invalid in every mode.
            out += '?';
        } else if (mode == Jis && b >= 0x21 && b <= 0x7E) {
            // A missing second byte becomes 0, which fails the range test below and gives "?"
            // instead of a read past the end.
            unsigned char t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            if (t >= 0x21 && t <= 0x7E) {
                out += static_cast<char>(LookUp(Jis0208ToAnsi, Jis0208ToAnsiCount, (b << 8) | t));
                ++i;
            } else {
                // The second byte is not skipped: if it is a line break or an ESC, it must still
                // take effect on the next turn.
                out += '?';
            }
        } else if (mode == Kana && b >= 0x21 && b <= 0x5F) {
            // Half-width katakana have no place in Windows-1252.
            out += '?';
        } else if (mode == Roman && b == 0x5C) {
            out += static_cast<char>(0xA5);  // yen sign
        } else if (mode == Roman && b == 0x7E) {
            out += '?';  // overline
        } else {
            // Besides ASCII this takes blanks and control characters in the other modes, which
            // keep their meaning there.
            out += static_cast<char>(b);
        }
    }
    return out;
}

// Alphabet of the shifted runs in UTF-7. The -1 for anything else, "=" included, is what ends a
// run in Utf7ToAnsi.
int ModifiedBase64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Plain characters are copied; "+" opens a run of base64 that holds UTF-16 units, high byte first,
// and the first character outside the alphabet closes it. Example: in "+AKM-" the values 0, 10 and
// 12 make 18 bits, whose top 16 are 0x00A3, the pound sign; the 2 bits left over are dropped.
std::string Utf7ToAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b != '+') {
            out += b < 0x80 ? static_cast<char>(b) : '?';
            ++i;
            continue;
        }
        ++i;
        // "+-" is the way a literal plus sign is written, so it must be caught before a run is
        // opened.
        if (i < bytes.size() && bytes[i] == '-') {
            out += '+';
            ++i;
            continue;
        }
        uint32_t bits = 0;
        int nbits = 0;
        uint32_t highSurrogate = 0;
        for (int v; i < bytes.size() && (v = ModifiedBase64Value(static_cast<unsigned char>(bytes[i]))) >= 0; ++i) {
            // Old bits are never cleared, only pushed up and out. That is harmless because at most
            // 20 bits are pending here and the unit is cut out with a 16-bit mask.
            bits = (bits << 6) | static_cast<uint32_t>(v);
            nbits += 6;
            if (nbits >= 16) {
                nbits -= 16;
                uint32_t unit = (bits >> nbits) & 0xFFFF;
                if (unit >= 0xD800 && unit < 0xDC00) {
                    // A high half is held back until the next unit shows whether it belongs to a
                    // pair. Another high half means the earlier one stood alone, so that one gets
                    // its "?" now.
                    if (highSurrogate) out += '?';
                    highSurrogate = unit;
                    continue;
                }
                if (unit >= 0xDC00 && unit < 0xE000) {
                    out += '?';  // a pair lies beyond the code page; a lone low half is invalid
                    highSurrogate = 0;
                    continue;
                }
                if (highSurrogate) out += '?';
                highSurrogate = 0;
                out += static_cast<char>(CodePointToAnsi(unit));
            }
        }
        // The run ended while a high half was still waiting for its partner.
        if (highSurrogate) out += '?';
        // A closing "-" belongs to the run and vanishes; any other character that ended the run is
        // ordinary text and is read by the outer loop.
        if (i < bytes.size() && bytes[i] == '-') ++i;
    }
    return out;
}

// UTF-16 in the given byte order, a byte order mark dropped; a pair of surrogates (beyond the
// code page) and a lone half are one "?" each, and so is an odd last byte.
std::string Utf16ToAnsi(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2 + 1);
    // Needs two bytes at `i`; both callers check the length first.
    auto unitAt = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = unitAt(i);
        // Only a mark at the very start is dropped, and only when it reads as 0xFEFF in the chosen
        // byte order.
        if (i == 0 && unit == 0xFEFF) continue;
        // The length test makes sure a whole second unit is there to look at. A high half too
        // close to the end falls to the other branch, which gives "?" as well.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const unsigned low = unitAt(i + 2);
            // The low half is skipped only when it really is one; otherwise that unit is a
            // character of its own and is read next.
            if (low >= 0xDC00 && low < 0xE000) i += 2;
            out += '?';
        } else {
            out += static_cast<char>(CodePointToAnsi(unit >= 0xD800 && unit < 0xE000 ? '?' : unit));
        }
    }
    if (i < bytes.size()) out += '?';
    return out;
}

// UTF-16 whose byte order its mark tells, else the order in which the zero bytes of its plain
// letters stand (little-endian when they tell nothing).
std::string Utf16AnyOrderToAnsi(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToAnsi(bytes, true);
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToAnsi(bytes, false);
    // A Latin letter has a zero high byte, which stands first in big-endian text. "Hi" as 48 00 69
    // 00 has two zeros at odd positions and none at even ones, so it is read as little-endian.
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 ? oddZeros : evenZeros);
    return Utf16ToAnsi(bytes, evenZeros > oddZeros);
}

// ---- Base64 -------------------------------------------------------------------------------

// The value of each byte: 0-63 for the alphabet, Pad for "=", Break for CR and LF, else Other.
enum : unsigned char { Pad = 64, Break = 65, Other = 0xFF };

// Built at compile time. Whatever is not in the alphabet has a value of 64 or more, so a single
// comparison separates data from everything else; both decoders rely on that.
struct Base64Table {
    unsigned char value[256];
    constexpr Base64Table() : value() {
        // The whole table is set to Other first, because the steps after it overwrite single
        // entries.
        for (int c = 0; c < 256; ++c) value[c] = Other;
        for (int c = 0; c < 64; ++c)
            value[static_cast<unsigned char>(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[c])] = static_cast<unsigned char>(c);
        value[static_cast<unsigned char>('=')] = Pad;
        value[static_cast<unsigned char>('\r')] = Break;
        value[static_cast<unsigned char>('\n')] = Break;
    }
};
constexpr Base64Table Base64Values;

// The cast matters: a plain char above 0x7F may be negative and would index before the table.
inline unsigned Base64Of(char c) { return Base64Values.value[static_cast<unsigned char>(c)]; }

// Four values of the alphabet as three bytes at `to`.
inline void PutGroup(char* to, unsigned a, unsigned b, unsigned c, unsigned d) {
    // Four times six bits make 24, taken off from the top. "TWFu" has the values 19, 22, 5 and 46,
    // which give 0x4D616E, the bytes of "Man".
    const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
    to[0] = static_cast<char>(v >> 16);
    to[1] = static_cast<char>(v >> 8);
    to[2] = static_cast<char>(v);
}

// Decodes whole groups of four alphabet characters from i on, stopping before the first group
// that holds anything else; true when that used up the text.
inline bool DecodeWholeGroups(const char* s, size_t n, size_t& i, char*& to) {
    // On return `i` and `to` stand just after the last whole group, so the caller can go on
    // character by character. The caller must have room for three bytes at `to` for every four
    // characters.
    while (i + 4 <= n) {
        const unsigned a = Base64Of(s[i]), b = Base64Of(s[i + 1]), c = Base64Of(s[i + 2]), d = Base64Of(s[i + 3]);
        // Alphabet values use only the low six bits, while Pad, Break and Other all have bit 6
        // set. The OR is therefore below 64 exactly when all four characters are data.
        if ((a | b | c | d) >= 64) break;
        PutGroup(to, a, b, c, d);
        to += 3;
        i += 4;
    }
    return i == n;
}

// Used for encoding; the decoding table spells out the same 64 characters in the same order, and
// the two must agree.
const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// ---- Unicode ------------------------------------------------------------------------------

unsigned char CodePointToAnsi(uint32_t codePoint) {
    // In these two ranges Windows-1252 and Unicode have the same numbers. 0x80 to 0x9F are control
    // codes in Unicode but printable characters in the code page, so they must not pass as they
    // are.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    // Codes above 0xFFFF are refused here because the rows of the table hold 16-bit codes.
    if (codePoint < 0xA0 || codePoint > 0xFFFF) return '?';
    return static_cast<unsigned char>(LookUp(WideToAnsi, WideToAnsiCount, codePoint));
}

// Strict decoding: the lead byte fixes the length and the allowed range of the second byte, so
// overlong forms and surrogates are turned away before a code point is built. Example: E2 82 AC
// starts with 2, becomes 0x82 and then 0x20AC, the euro sign, which CodePointToAnsi maps.
std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0, n = utf8.size();
    auto at = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
    while (i < n) {
        unsigned char b = at(i);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int length;
        uint32_t cp;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. They
        // and stray continuation bytes end in the last branch with one "?" each.
        if (b >= 0xC2 && b <= 0xDF) { length = 2; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
            length = 3; cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;       // no overlong forms
            if (b == 0xED) hi = 0x9F;       // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4; cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;       // nothing above U+10FFFF
        } else {
            out += '?';
            ++i;
            continue;
        }
        // One "?" for the longest valid beginning of a broken sequence; the byte that broke it
        // is read again as the start of what follows.
        size_t k = i + 1;
        // In E2 82 41 the loop stops at 41 with `k` on it, so the output is "?" followed by "A"
        // and the letter is not lost.
        bool ok = true;
        for (int m = 1; m < length; ++m, ++k) {
            unsigned char lowBound = m == 1 ? lo : 0x80, highBound = m == 1 ? hi : 0xBF;
            if (k >= n || at(k) < lowBound || at(k) > highBound) { ok = false; break; }
            cp = (cp << 6) | (at(k) & 0x3F);
        }
        out += ok ? static_cast<char>(CodePointToAnsi(cp)) : '?';
        i = k;
    }
    return out;
}

// An unknown charset is no failure: the bytes come back unchanged and `known`, when given, is set
// to false, which is the only way for a caller to tell that case from a real conversion.
std::string CharsetToAnsi(std::string_view charset, std::string_view bytes, bool* known) {
    const CharsetInfo* info = FindCharset(charset);
    if (known) *known = info != nullptr;
    if (!info) return std::string(bytes);
    switch (info->kind) {
    case Kind::Identity: return std::string(bytes);
    case Kind::SingleByte: return SingleByteToAnsi(bytes, info->high);
    case Kind::Utf8: return Utf8ToAnsi(bytes);
    case Kind::Utf7: return Utf7ToAnsi(bytes);
    case Kind::Utf16: return Utf16AnyOrderToAnsi(bytes);
    case Kind::Utf16Le: return Utf16ToAnsi(bytes, false);
    case Kind::Utf16Be: return Utf16ToAnsi(bytes, true);
    case Kind::Gb2312: return DoubleByteToAnsi(bytes, Gb2312ToAnsi, Gb2312ToAnsiCount, IsGbTrail);
    case Kind::Big5: return DoubleByteToAnsi(bytes, Big5ToAnsi, Big5ToAnsiCount, IsBig5Trail);
    case Kind::Iso2022Jp: return Iso2022JpToAnsi(bytes);
    }
    // Every Kind returns inside the switch; this is only the fallback for a value outside the
    // enum.
    return std::string(bytes);
}

// ---- Encoded words ------------------------------------------------------------------------

namespace {

// "*" has to be accepted so that a charset with a language after it is read as one name; "?" and
// blanks are not, so they end the name.
bool IsCharsetChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == ':' || c == '+' || c == '*';
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The Q form used in headers, where "_" stands for a blank. A real underscore comes as "=5F" and
// is appended directly, so it is not turned into a blank. An "=" without two hex digits after it
// stays as it is.
std::string DecodeQ(std::string_view payload) {
    std::string out;
    out.reserve(payload.size());
    for (size_t i = 0; i < payload.size(); ++i) {
        char c = payload[i];
        int h1, h2;
        if (c == '=' && i + 2 < payload.size() && (h1 = ansi::HexValue(payload[i + 1])) >= 0 &&
            (h2 = ansi::HexValue(payload[i + 2])) >= 0) {
            out += static_cast<char>(h1 * 16 + h2);
            i += 2;
        } else {
            out += c == '_' ? ' ' : c;
        }
    }
    return out;
}

// Filled by ReadEncodedWord, and reused from word to word by DecodeEncodedWords; a failed read
// leaves the old contents, so they count only after a true result.
struct EncodedWord {
    size_t end = 0;          // just after the word
    std::string charset;     // without an RFC 2231 language
    std::string bytes;       // the decoded payload
};

// Reads the encoded word that starts at `pos` ("=?"); false when none starts there.
bool ReadEncodedWord(std::string_view text, size_t pos, EncodedWord& word) {
    size_t q = pos + 2;
    while (q < text.size() && IsCharsetChar(static_cast<unsigned char>(text[q]))) ++q;
    // Demands a charset of at least one character and the "?" on both sides of the encoding
    // letter. In "=?UTF-8?Q?caf=C3=A9?=" `q` is 7, the letter stands at 8 and the payload starts
    // at 10.
    if (q == pos + 2 || q + 2 >= text.size() || text[q] != '?' || text[q + 2] != '?') return false;
    char letter = text[q + 1];
    bool base64 = letter == 'B' || letter == 'b';
    if (!base64 && letter != 'Q' && letter != 'q') return false;
    std::string_view charset = text.substr(pos + 2, q - pos - 2);
    size_t star = charset.find('*');
    word.charset = std::string(charset.substr(0, star));
    size_t start = q + 3;
    // Searched from the payload on, since a Q payload may begin with "=" and the "?" before it
    // would otherwise look like the end.
    size_t close = text.find("?=", start);
    std::string_view payload = text.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start);
    // A word without its closing "?=" takes the rest of the text as payload.
    word.end = close == std::string_view::npos ? text.size() : close + 2;
    if (base64)
        DecodeBase64Part(payload, word.bytes);
    else
        word.bytes = DecodeQ(payload);
    return true;
}

}  // namespace

// Joins the bytes of neighbouring words before converting them, because senders may split a
// character between two words: "=?UTF-8?Q?=C3?= =?UTF-8?Q?=A9?=" holds one e with an acute accent,
// while each half alone would give "?".
std::string DecodeEncodedWords(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::string runCharset, runBytes;  // adjacent words of one charset, converted together
    bool inRun = false;
    // Must run before anything else is appended to `out`, or the collected words would appear
    // after text that follows them.
    auto flush = [&] {
        if (inRun) out += CharsetToAnsi(runCharset, runBytes);
        runBytes.clear();
        inRun = false;
    };
    size_t pos = 0;
    EncodedWord word;
    while (pos < text.size()) {
        size_t hit = text.find("=?", pos);
        if (hit == std::string::npos) break;
        if (!ReadEncodedWord(text, hit, word)) {
            flush();
            // The two characters are copied and passed over, so the search moves on even when "=?"
            // is ordinary text.
            out.append(text, pos, hit + 2 - pos);
            pos = hit + 2;
            continue;
        }
        // Also true when the two words touch, with nothing between them.
        bool onlyWhite = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(pos),
                                     text.begin() + static_cast<std::ptrdiff_t>(hit), IsWhite);
        // White space between two words only separates them and is dropped; any other gap, or
        // white space before the first word, is text and is kept.
        if (!(inRun && onlyWhite)) {
            flush();
            out.append(text, pos, hit - pos);
        } else if (!ansi::EqualsNoCase(runCharset, word.charset)) {
            // With a different charset the collected bytes must be converted on their own, but the
            // white space between the words is still dropped.
            flush();
        }
        if (!inRun) {
            runCharset = word.charset;
            inRun = true;
        }
        runBytes += word.bytes;
        pos = word.end;
    }
    flush();
    // What follows the last word, its leading blanks included, is copied as it stands.
    if (pos < text.size()) out.append(text, pos);
    return out;
}

// ---- Base64 -------------------------------------------------------------------------------

size_t DecodeBase64Part(std::string_view text, std::string& out) {
    // Strict reading of one base64 part, which tells where the data ended: the length of the text
    // when all was read, the position of the first character that does not belong, or the position
    // of the fourth character of a padded group. `text` must not point into `out`, which is
    // emptied first.
    out.clear();
    // Three bytes for each four characters, with three spare for a remainder; the surplus is cut
    // off at the end.
    out.resize(text.size() / 4 * 3 + 3);
    char* to = out.data();
    const char* s = text.data();
    const size_t n = text.size();
    unsigned group[4];
    int filled = 0;
    size_t groupStart = 0;  // where the group's fourth character stands once it is read
    size_t i = 0;
    size_t result = n;
    while (i < n) {
        // Whole groups of four alphabet characters, the bulk of any body.
        if (filled == 0 && DecodeWholeGroups(s, n, i, to)) break;
        const unsigned v = Base64Of(s[i]);
        // Line breaks may fall inside a group as well, so they leave `filled` as it is.
        if (v == Break) { ++i; continue; }
        if (v == Other || (v == Pad && filled < 2)) { result = i; break; }  // padding never opens a group
        group[filled++] = v;
        groupStart = i++;
        if (filled < 4) continue;
        filled = 0;
        // Two data characters hold one byte: "TQ==" gives "M". The fourth character is not looked
        // at once the third is padding.
        if (group[2] == Pad) {
            *to++ = static_cast<char>((group[0] << 2) | (group[1] >> 4));
            result = groupStart;
            break;
        }
        // Three data characters hold two bytes: "TWE=" gives "Ma" and the result is 3.
        if (group[3] == Pad) {
            *to++ = static_cast<char>((group[0] << 2) | (group[1] >> 4));
            *to++ = static_cast<char>(((group[1] & 0x0F) << 4) | (group[2] >> 2));
            result = groupStart;
            break;
        }
        PutGroup(to, group[0], group[1], group[2], group[3]);
        to += 3;
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return result;
}

std::string Base64Decode(std::string_view text) {
    std::string out;
    Base64Decode(text, out);
    return out;
}

// The tolerant reading: characters outside the alphabet are passed over wherever they stand, "="
// too, and a last group without padding still gives its bytes. `text` must not point into `out`,
// which is resized before the first read.
void Base64Decode(std::string_view text, std::string& out) {
    out.resize(text.size() / 4 * 3 + 3);
    char* to = out.data();
    const char* s = text.data();
    const size_t n = text.size();
    unsigned group[4];
    int filled = 0;
    for (size_t i = 0; i < n;) {
        // The fast path may run only between groups; inside one it would pair characters with the
        // wrong neighbours.
        if (filled == 0 && DecodeWholeGroups(s, n, i, to)) break;
        const unsigned v = Base64Of(s[i++]);
        if (v >= 64) continue;  // everything outside the alphabet is skipped
        group[filled++] = v;
        if (filled < 4) continue;
        filled = 0;
        PutGroup(to, group[0], group[1], group[2], group[3]);
        to += 3;
    }
    // Leftover bits short of a byte are dropped.
    if (filled >= 2) *to++ = static_cast<char>((group[0] << 2) | (group[1] >> 4));
    // With three characters left, as in "TWE", two bytes come out; with two, one byte; a single
    // one holds only six bits and gives none.
    if (filled == 3) *to++ = static_cast<char>(((group[1] & 0x0F) << 4) | (group[2] >> 2));
    out.resize(static_cast<size_t>(to - out.data()));
}

// Writes one unbroken line with padding; a caller that needs lines of limited length has to split
// it. An empty input gives an empty result.
std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through unsigned char so that a byte above 0x7F is not sign-extended over its
    // neighbours in `v`.
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += Base64Alphabet[(v >> 18) & 63];
        out += Base64Alphabet[(v >> 12) & 63];
        out += Base64Alphabet[(v >> 6) & 63];
        out += Base64Alphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        // The missing bytes count as zero. A single "M" is 0x4D0000, whose first two values are 19
        // and 16, so the result is "TQ==".
        uint32_t v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out += Base64Alphabet[(v >> 18) & 63];
        out += Base64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Base64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// ---- Quoted-printable ---------------------------------------------------------------------

namespace {

// The length of the line break at `pos` (CR LF or a bare LF), 0 when none stands there.
size_t BreakAt(std::string_view text, size_t pos) {
    // `pos` may lie past the end, which counts as no break; the callers look ahead without
    // checking. A CR alone is no break either.
    if (pos < text.size() && text[pos] == '\n') return 1;
    if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') return 2;
    return 0;
}

}  // namespace

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    DecodeQuotedPrintable(text, out);
    return out;
}

// Decodes any pair of hex digits to its byte, whatever its value. `text` must not point into
// `out`, which is cleared first.
void DecodeQuotedPrintable(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '=') {
            // The run up to the next "=" as it stands.
            size_t eq = ansi::FindByte(text, '=', i);
            if (eq == std::string_view::npos) eq = text.size();
            out.append(text.data() + i, eq - i);
            // One short of the "=", since the loop adds one. This never steps back, because the
            // character at `i` is not "=" and `eq` is therefore at least i + 1.
            i = eq - 1;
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
            // Lands on the last character of the break, so "ab= " with CR LF and "cd" after it
            // joins to "abcd".
            i = k + br - 1;
            continue;
        }
        if (k == text.size()) break;  // a soft break at the very end
        // No escape and no soft break: only the "=" is copied, and the characters after it are
        // read as usual.
        out += c;
    }
}

std::string DecodeQpText(std::string_view text) {
    std::string out;
    DecodeQpText(text, out);
    return out;
}

// A more cautious decoder for text that may hold "=" signs of its own: only listed cases and
// values from 0x20 to 0xFE are decoded, the rest stays as written. The special cases must come
// before the general one. `text` must not point into `out`.
void DecodeQpText(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '=') {
            // The run up to the next "=" as it stands.
            size_t eq = text.find('=', i);
            if (eq == std::string_view::npos) eq = text.size();
            out.append(text.data() + i, eq - i);
            i = eq - 1;
            continue;
        }
        std::string_view rest = text.substr(i);
        // The UTF-8 form of the ellipsis becomes the one Windows-1252 byte for it; the general
        // case below would make three separate characters of it.
        if (rest.starts_with("=E2=80=A6")) {
            out += '\x85';
            i += 8;
        } else if (size_t br = BreakAt(text, i + 1)) {
            i += br;
        } else if (rest.starts_with("=20") && BreakAt(text, i + 3)) {
            i += 2;  // the break itself is copied next
        } else if (rest.starts_with("=09")) {
            // Needs its own case because a tab lies below 0x20, where the general case decodes
            // nothing.
            out += '\t';
            i += 2;
        } else {
            int h1 = i + 1 < text.size() ? ansi::UpperHexValue(text[i + 1]) : -1;
            int h2 = i + 2 < text.size() ? ansi::UpperHexValue(text[i + 2]) : -1;
            int v = h1 * 16 + h2;
            // `v` means something only when both digits are valid, so the signs are tested along
            // with it. Coded control characters such as "=0D", and "=FF", stay as text.
            if (h1 >= 0 && h2 >= 0 && v >= 0x20 && v <= 0xFE) {
                out += static_cast<char>(v);
                i += 2;
            } else {
                out += c;
            }
        }
    }
}

namespace {

// A row of a replacement table. `code` is compared with case, so "=3c" does not match "=3C", and a
// code without a row, such as "=E8", is left in the text.
struct QpRow {
    const char* code;
    const char* text;
    size_t length;  // of text, which may be a NUL-free byte string
};

// "=A9" and "=B8" give their own bytes (the copyright sign and the cedilla).
const QpRow PlainRows[] = {
    {"=3C", "<", 1}, {"=3E", ">", 1}, {"=2E", ".", 1}, {"=3D", "=", 1}, {"=E9", "\xE9", 1},
    {"=A3", "\xA3", 1}, {"=A9", "\xA9", 1}, {"=B8", "\xB8", 1}, {"=80", "\x80", 1},
    {"=0D", "\r", 1}, {"=0A", "\n", 1},
};

// For text that is HTML: a coded no-break space becomes an entity and a coded tab a blank. "&lt;"
// and "&gt;" are only put in capitals, so escaped brackets do not turn into tags at this step.
const QpRow HtmlRows[] = {
    {"=3C", "<", 1}, {"=3E", ">", 1}, {"=22", "\"", 1}, {"=27", "'", 1}, {"=3A", ":", 1},
    {"=3B", ";", 1}, {"=3F", "?", 1}, {"=23", "#", 1}, {"=25", "%", 1}, {"=26", "&", 1},
    {"&lt;", "&LT;", 4}, {"&gt;", "&GT;", 4}, {"=40", "@", 1}, {"=5F", "_", 1}, {"=2C", ",", 1},
    {"=2E", ".", 1}, {"=3D", "=", 1}, {"=E9", "\xE9", 1}, {"=A3", "\xA3", 1}, {"=80", "\x80", 1},
    {"=09", " ", 1}, {"=A0", "&nbsp;", 6}, {"=A9", "\xA9", 1}, {"=0D", "\r", 1}, {"=0A", "\n", 1},
};

}  // namespace

// Two passes: lines are joined first, then codes are replaced. A code split by a soft line break
// is therefore whole again in the second pass.
std::string DecodeQpTable(std::string_view text, QpTable table) {
    // Soft line breaks first, over the whole text.
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            if (size_t br = BreakAt(text, i + 1)) {
                i += br;
                continue;
            }
            if (text.substr(i, 3) == "=20" && BreakAt(text, i + 3)) {
                // Drops a coded blank at the end of a line; the line break after it is copied on
                // the next turns.
                i += 2;
                continue;
            }
        }
        joined += text[i];
    }
    const QpRow* rows = table == QpTable::Plain ? PlainRows : HtmlRows;
    size_t count = table == QpTable::Plain ? std::size(PlainRows) : std::size(HtmlRows);
    std::string out;
    out.reserve(joined.size());
    for (size_t i = 0; i < joined.size(); ++i) {
        // The scan goes over `joined` and never over its own output, so "=3D3C" gives "=3C" and
        // not "<".
        char c = joined[i];
        bool done = false;
        if (c == '=' || c == '&') {
            std::string_view rest = std::string_view(joined).substr(i);
            for (size_t r = 0; r < count && !done; ++r)
                if (rest.starts_with(rows[r].code)) {
                    out.append(rows[r].text, rows[r].length);
                    i += std::char_traits<char>::length(rows[r].code) - 1;
                    done = true;
                }
        }
        if (!done) out += c;
    }
    return out;
}

// ---- uuencode -----------------------------------------------------------------------------

namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// "begin", blanks, an octal mode, blanks and a name: the name's position, else npos.
size_t BeginLineName(std::string_view line) {
    // The blank after the word is part of the test, so `i` can start at 5, on that blank.
    if (!ansi::StartsWithNoCase(line, "begin ")) return ansi::npos;
    size_t i = 5;
    while (i < line.size() && line[i] == ' ') ++i;
    size_t digits = i;
    while (i < line.size() && IsOctal(line[i])) ++i;
    if (i == digits || i >= line.size() || line[i] != ' ') return ansi::npos;
    while (i < line.size() && line[i] == ' ') ++i;
    // The position counts from the start of the line: "begin 644 a.txt" gives 10. A line with no
    // name is refused.
    return i < line.size() ? i : ansi::npos;
}

// The mask makes both the blank and the backquote 0, as encoders use either for zero.
int UuValue(char c) { return (static_cast<unsigned char>(c) - 0x20) & 0x3F; }

// Every occurrence of `from` replaced by `to`, left to right, in one pass over `text` (a
// Knuth-Morris-Pratt scan): a plain find can compare most of a long block again at every line
// of a text made of near copies of it.
std::string ReplaceEveryBlock(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would have no first character to compare, so the text is returned as it is.
    if (from.empty()) return std::string(text);
    // For "aabaa" the values are 0, 1, 0, 1, 2. After a mismatch they tell how much of the pattern
    // still fits, so the text is never read backwards.
    std::vector<size_t> border(from.size(), 0);  // longest proper border of from[0..i]
    for (size_t i = 1, k = 0; i < from.size(); ++i) {
        while (k > 0 && from[i] != from[k]) k = border[k - 1];
        if (from[i] == from[k]) ++k;
        border[i] = k;
    }
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;  // text before this is already in `out`
    // `k` is how many characters of `from` match the text ending at `i`. It is set back to 0 at a
    // full match, so from[k] stays in range.
    for (size_t i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != from[k]) k = border[k - 1];
        if (text[i] == from[k]) ++k;
        if (k == from.size()) {
            size_t hit = i + 1 - from.size();
            out.append(text, copied, hit - copied);
            out.append(to);
            copied = i + 1;
            k = 0;  // occurrences never overlap
        }
    }
    out.append(text, copied);
    return out;
}

}  // namespace

// Takes the first uuencoded block out of `text` and gives its decoded bytes. On success `text`
// holds only the encoded lines, `fileName` the name, and `messageCopy` has the block replaced by
// the name. Without a begin line or an "end" line the result is empty and all three strings are
// left untouched. `messageCopy` must be a different string from `text`, which is overwritten
// before the block is looked up.
std::string UuDecode(std::string& text, std::string& fileName, std::string& messageCopy) {
    // A view into `text`, so everything cut from it must be copied before `text` is assigned.
    std::string_view all(text);
    size_t begin = ansi::npos, bodyStart = 0, nameAt = 0, nameEnd = 0;
    size_t pos = 0;
    // The begin line, at the start of a line.
    while (pos < all.size()) {
        size_t next;
        size_t end = ansi::LineEnd(all, pos, &next);
        size_t name = BeginLineName(all.substr(pos, end - pos));
        if (name != ansi::npos && next > end) {  // a begin line must end with a line break
            begin = pos;
            nameAt = pos + name;
            nameEnd = end;
            bodyStart = next;
            break;
        }
        pos = next;
    }
    if (begin == ansi::npos) return std::string();
    // The "end" line; the encoded lines stand between the two.
    size_t endLine = ansi::npos;
    for (pos = bodyStart; pos < all.size();) {
        size_t next;
        size_t end = ansi::LineEnd(all, pos, &next);
        std::string_view line = all.substr(pos, end - pos);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Blanks after the word were removed from the view only; `endLine` still points to the
        // start of the line.
        if (ansi::EqualsNoCase(line, "end")) {
            endLine = pos;
            break;
        }
        pos = next;
    }
    if (endLine == ansi::npos) return std::string();

    std::string out;
    for (pos = bodyStart; pos < endLine;) {
        size_t next;
        size_t end = ansi::LineEnd(all, pos, &next);
        std::string_view line = all.substr(pos, end - pos);
        pos = next;
        if (line.empty()) continue;
        // The first character tells how many bytes the line holds: "M" is 45, a backquote 0.
        // Characters beyond that count are ignored.
        int count = UuValue(line[0]);
        std::string_view data = line.substr(1);
        // Characters missing from a short line count as zero bits.
        auto value = [&](size_t k) { return k < data.size() ? UuValue(data[k]) : 0; };
        for (size_t k = 0; count > 0 && k < data.size(); k += 4) {
            // "#0V%T" announces 3 bytes, and the values 16, 54, 5 and 52 give "Cat".
            int c1 = value(k), c2 = value(k + 1), c3 = value(k + 2), c4 = value(k + 3);
            char bytes[3] = {static_cast<char>((c1 << 2) | (c2 >> 4)),
                             static_cast<char>(((c2 & 0x0F) << 4) | (c3 >> 2)),
                             static_cast<char>(((c3 & 0x03) << 6) | c4)};
            // The last group may carry fewer than three real bytes; the rest is filler and must
            // not reach the output.
            int take = count < 3 ? count : 3;
            out.append(bytes, static_cast<size_t>(take));
            count -= take;
        }
    }
    // Runs from "begin" through the three letters of "end", so the line break after them stays in
    // `messageCopy`.
    std::string block(all.substr(begin, endLine + 3 - begin));
    std::string name = ansi::Trim(all.substr(nameAt, nameEnd - nameAt));
    std::string encoded(all.substr(bodyStart, endLine - bodyStart));
    fileName = name;
    text = encoded;
    messageCopy = ReplaceEveryBlock(messageCopy, block, name);
    return out;
}
