#include "text/text_util.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ansi {

char ToUpper(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    }
    return c;
}

char ToLower(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    }
    return c;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpper(c);
    return out;
}

namespace {

// ToLower of every byte, looked up instead of worked out for each character of a long text;
// `other` is the other byte with the same lower case (the byte itself when it has none).
struct LowerTable {
    char of[256];
    unsigned char other[256];
    LowerTable() {
        for (int b = 0; b < 256; ++b) {
            of[b] = ToLower(static_cast<char>(b));
            other[b] = static_cast<unsigned char>(b);
        }
        for (int b = 0; b < 256; ++b) {
            const unsigned char l = static_cast<unsigned char>(of[b]);
            if (l != b) other[b] = l, other[l] = static_cast<unsigned char>(b);
        }
    }
};

// The first i in [from, end) with p[i] == a or p[i] == b, else end; a word at a time.
size_t FindEitherByte(const char* p, size_t from, size_t end, unsigned char a, unsigned char b) {
    static_assert(std::endian::native == std::endian::little);
    using Word = std::uintptr_t;
    constexpr Word ones = ~Word(0) / 255, highs = ones * 0x80;
    const Word wa = ones * a, wb = ones * b;
    size_t i = from;
    for (; i < end && end - i >= sizeof(Word); i += sizeof(Word)) {
        Word w;
        std::memcpy(&w, p + i, sizeof w);
        const Word xa = w ^ wa, xb = w ^ wb;
        // A zero byte of xa or xb is a hit; the lowest flag is exact (a borrow only runs upwards).
        const Word hits = (((xa - ones) & ~xa) | ((xb - ones) & ~xb)) & highs;
        if (hits) return i + static_cast<size_t>(std::countr_zero(hits)) / 8;
    }
    for (; i < end; ++i)
        if (static_cast<unsigned char>(p[i]) == a || static_cast<unsigned char>(p[i]) == b) return i;
    return end;
}
const LowerTable& Lowers() {
    static const LowerTable table;
    return table;
}

}  // namespace

std::string Lower(std::string_view text) {
    const char* lower = Lowers().of;
    std::string out(text);
    for (char& c : out) c = lower[static_cast<unsigned char>(c)];
    return out;
}

static bool MatchAt(std::string_view text, size_t pos, std::string_view pattern) {
    const char* lower = Lowers().of;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (lower[static_cast<unsigned char>(text[pos + i])] != lower[static_cast<unsigned char>(pattern[i])])
            return false;
    return true;
}

size_t FindNoCase(std::string_view text, std::string_view pattern, size_t from) {
    if (pattern.empty() || text.size() < pattern.size()) return npos;
    const LowerTable& table = Lowers();
    const unsigned char first = static_cast<unsigned char>(table.of[static_cast<unsigned char>(pattern[0])]);
    const unsigned char other = table.other[first];
    const size_t end = text.size() - pattern.size() + 1;
    for (size_t i = from; i < end; ++i) {
        i = FindEitherByte(text.data(), i, end, first, other);
        if (i == end) return npos;
        if (MatchAt(text, i, pattern)) return i;
    }
    return npos;
}

size_t RFindNoCase(std::string_view text, std::string_view pattern, size_t before) {
    if (pattern.empty() || text.size() < pattern.size()) return npos;
    size_t i = text.size() - pattern.size();
    if (before < i) i = before;
    for (;; --i) {
        if (MatchAt(text, i, pattern)) return i;
        if (i == 0) return npos;
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && MatchAt(a, 0, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && MatchAt(text, 0, prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && MatchAt(text, text.size() - suffix.size(), suffix);
}

std::string Trim(std::string_view text) {
    return Strip(text, " ");
}

std::string_view StripView(std::string_view text, std::string_view set) {
    const size_t b = text.find_first_not_of(set);
    if (b == npos) return {};
    return text.substr(b, text.find_last_not_of(set) - b + 1);
}

std::string Strip(std::string_view text, std::string_view set) { return std::string(StripView(text, set)); }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    size_t size = text.size();
    if (to.size() > from.size())  // sized once, as EscapeHtml is
        for (size_t hit = text.find(from); hit != npos; hit = text.find(from, hit + from.size()))
            size += to.size() - from.size();
    out.reserve(size);
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos);
    return out;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit; (hit = FindNoCase(text, from, pos)) != npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos);
    return out;
}

std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

std::string ControlsToBlanks(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

std::string RemoveChars(std::string_view text, std::string_view set) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (set.find(c) == npos) out += c;
    return out;
}

void EscapeHtmlInto(std::string_view text, std::string& out, bool quotes) {
    // What each byte becomes, looked up: most bytes stay (no entry).
    static constexpr std::string_view kAmp = "&amp;", kLt = "&lt;", kGt = "&gt;", kQuot = "&quot;";
    const std::string_view* entity[256] = {};
    entity[static_cast<unsigned char>('&')] = &kAmp;
    entity[static_cast<unsigned char>('<')] = &kLt;
    entity[static_cast<unsigned char>('>')] = &kGt;
    if (quotes) entity[static_cast<unsigned char>('"')] = &kQuot;
    // Sized once: growing a long text copies it into fresh memory, which costs more than a look
    // at each byte.
    size_t size = text.size();
    for (char c : text)
        if (const std::string_view* e = entity[static_cast<unsigned char>(c)]) size += e->size() - 1;
    out.clear();
    out.reserve(size);
    if (size == text.size()) {
        out.append(text);
        return;
    }
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view* e = entity[static_cast<unsigned char>(text[i])];
        if (!e) continue;
        out.append(text, run, i - run);
        out += *e;
        run = i + 1;
    }
    out.append(text, run);
}

std::string EscapeHtml(std::string_view text, bool quotes) {
    std::string out;
    EscapeHtmlInto(text, out, quotes);
    return out;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int UpperHexValue(char c) {
    return (c >= 'a' && c <= 'f') ? -1 : HexValue(c);
}

size_t FindByte(std::string_view text, char c, size_t from) {
    const char* s = text.data();
    const size_t n = text.size();
    size_t i = from;
    if (i >= n) return npos;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted))))
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    for (; i < n; ++i)
        if (s[i] == c) return i;
    return npos;
#else
    const void* hit = std::memchr(s + i, c, n - i);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : npos;
#endif
}

size_t FindEitherByte(std::string_view text, char a, char b, size_t from) {
    if (from >= text.size()) return npos;
    const size_t at = FindEitherByte(text.data(), from, text.size(), static_cast<unsigned char>(a),
                                     static_cast<unsigned char>(b));
    return at == text.size() ? npos : at;
}

size_t Find(std::string_view text, std::string_view what, size_t from) {
    if (what.empty() || text.size() < what.size()) return npos;
    const size_t last = text.size() - what.size();
    for (size_t i = from; i <= last; ++i) {
        i = FindByte(text.substr(0, last + 1), what[0], i);
        if (i == npos) return npos;
        if (text.compare(i + 1, what.size() - 1, what.substr(1)) == 0) return i;
    }
    return npos;
}

size_t FindLastByte(std::string_view text, char c) {
    const char* s = text.data();
    size_t i = text.size();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i >= 16; i -= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 16));
        if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted))))
            return i - 16 + static_cast<size_t>(31 - __builtin_clz(mask));
    }
#endif
    while (i > 0)
        if (s[--i] == c) return i;
    return npos;
}

size_t FindLast(std::string_view text, std::string_view what) {
    if (what.empty() || text.size() < what.size()) return npos;
    // Candidates are the places of the first byte that leave room for the rest.
    std::string_view left = text.substr(0, text.size() - what.size() + 1);
    for (;;) {
        const size_t i = FindLastByte(left, what[0]);
        if (i == npos) return npos;
        if (text.compare(i + 1, what.size() - 1, what.substr(1)) == 0) return i;
        left = left.substr(0, i);
    }
}

size_t LineEnd(std::string_view text, size_t pos, size_t* next) {
    size_t lf = FindByte(text, '\n', pos);
    if (lf == npos) {
        if (next) *next = text.size();
        return text.size();
    }
    if (next) *next = lf + 1;
    return (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
}

std::string GroupThousands(long long value) {
    // The magnitude as unsigned, so the smallest long long has one too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string NumberText(long long value) { return (value >= 0 ? " " : "") + std::to_string(value); }

}  // namespace ansi
