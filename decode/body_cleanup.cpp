#include "decode/body_cleanup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "text/text_util.h"

const char* const DashRule = "----------------------------------------";

const char* const TrackingServiceDomain = "didtheyreadit.com";
const char* const TrackingImagePrefix = "http://xpostmail.didtheyreadit.com/";
const char* const ToolbarPromoDomain = "hotbar.com";
const char* const ListServiceDomain = "yahoo.com";

namespace {

using sv = std::string_view;
constexpr size_t npos = std::string::npos;
const std::string kCrLf = "\r\n";
const std::string kBlankLine = "\r\n\r\n";

// ---------------------------------------------------------------------------------------------
// Scanning. A search looks for its first (or last) byte and another byte of the pattern at
// once, sixteen positions at a time where the processor has SSE2, and compares the rest only
// where both agree; the C library's memchr stops at every "<" of a page for a tag pattern.

// The positions i in [from, last], in order, where s[i] is `a1` or `a2`, s[i + 1] is `c1` or
// `c2`, s[i + span] is `b1` or `b2` and `verify(i)` holds: the first such i, else npos.
// s[last + max(span, 1)] must be readable unless c1 and c2 take every byte (`anyNext`).
struct ScanBytes {
    unsigned char a1, a2, c1, c2, b1, b2;
    size_t span;
    bool anyNext;  // s[i + 1] is not compared
};

inline bool NextMatches(const char* s, size_t i, const ScanBytes& k) {
    return k.anyNext || static_cast<unsigned char>(s[i + 1]) == k.c1 || static_cast<unsigned char>(s[i + 1]) == k.c2;
}

template <typename Verify>
size_t ScanPairs(const char* s, size_t from, size_t last, const ScanBytes& k, Verify verify) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i va1 = _mm_set1_epi8(static_cast<char>(k.a1)), va2 = _mm_set1_epi8(static_cast<char>(k.a2));
    const __m128i vc1 = _mm_set1_epi8(static_cast<char>(k.c1)), vc2 = _mm_set1_epi8(static_cast<char>(k.c2));
    const __m128i vb1 = _mm_set1_epi8(static_cast<char>(k.b1)), vb2 = _mm_set1_epi8(static_cast<char>(k.b2));
    for (; i <= last && last - i >= 15; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k.span));
        __m128i m = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va1), _mm_cmpeq_epi8(x, va2)),
                                  _mm_or_si128(_mm_cmpeq_epi8(y, vb1), _mm_cmpeq_epi8(y, vb2)));
        if (!k.anyNext) {
            const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
            m = _mm_and_si128(m, _mm_or_si128(_mm_cmpeq_epi8(z, vc1), _mm_cmpeq_epi8(z, vc2)));
        }
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(m)); mask; mask &= mask - 1) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (verify(at)) return at;
        }
    }
#endif
    for (; i <= last; ++i) {
        const unsigned char x = static_cast<unsigned char>(s[i]), y = static_cast<unsigned char>(s[i + k.span]);
        if ((x == k.a1 || x == k.a2) && (y == k.b1 || y == k.b2) && NextMatches(s, i, k) && verify(i)) return i;
    }
    return npos;
}

// The same from `start` down to 0: the last such i, else npos.
template <typename Verify>
size_t ScanPairsBack(const char* s, size_t start, const ScanBytes& k, Verify verify) {
    size_t end = start + 1;  // positions below `end` are left
#if defined(__SSE2__)
    const __m128i va1 = _mm_set1_epi8(static_cast<char>(k.a1)), va2 = _mm_set1_epi8(static_cast<char>(k.a2));
    const __m128i vc1 = _mm_set1_epi8(static_cast<char>(k.c1)), vc2 = _mm_set1_epi8(static_cast<char>(k.c2));
    const __m128i vb1 = _mm_set1_epi8(static_cast<char>(k.b1)), vb2 = _mm_set1_epi8(static_cast<char>(k.b2));
    for (; end >= 16; end -= 16) {
        const size_t base = end - 16;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base + k.span));
        __m128i m = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va1), _mm_cmpeq_epi8(x, va2)),
                                  _mm_or_si128(_mm_cmpeq_epi8(y, vb1), _mm_cmpeq_epi8(y, vb2)));
        if (!k.anyNext) {
            const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base + 1));
            m = _mm_and_si128(m, _mm_or_si128(_mm_cmpeq_epi8(z, vc1), _mm_cmpeq_epi8(z, vc2)));
        }
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(m)); mask;) {
            const unsigned bit = 31u - static_cast<unsigned>(__builtin_clz(mask));
            if (verify(base + bit)) return base + bit;
            mask &= ~(1u << bit);
        }
    }
#endif
    while (end > 0) {
        const size_t i = --end;
        const unsigned char x = static_cast<unsigned char>(s[i]), y = static_cast<unsigned char>(s[i + k.span]);
        if ((x == k.a1 || x == k.a2) && (y == k.b1 || y == k.b2) && NextMatches(s, i, k) && verify(i)) return i;
    }
    return npos;
}

// The first `c` at or after `from`, else npos.
size_t FindByte(sv text, char c, size_t from) {
    if (from >= text.size()) return npos;
    const unsigned char b = static_cast<unsigned char>(c);
    return ScanPairs(text.data(), from, text.size() - 1, {b, b, 0, 0, b, b, 0, true}, [](size_t) { return true; });
}

// The first occurrence of `pattern` at or after `from`, exactly.
size_t FindExact(sv text, sv pattern, size_t from) {
    const size_t m = pattern.size();
    if (m == 0) return from <= text.size() ? from : npos;
    if (text.size() < m || from > text.size() - m) return npos;
    if (m == 1) return FindByte(text, pattern[0], from);
    const char* s = text.data();
    const unsigned char a = static_cast<unsigned char>(pattern[0]), b = static_cast<unsigned char>(pattern[m - 1]);
    const unsigned char c = static_cast<unsigned char>(pattern[1]);
    return ScanPairs(s, from, text.size() - m, {a, a, c, c, b, b, m - 1, false}, [&](size_t i) {
        for (size_t j = 2; j + 1 < m; ++j)
            if (s[i + j] != pattern[j]) return false;
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Counting. Every search and every erase of this file goes through the helpers below, which add
// the positions they went over or moved; CleanMessageBody reports the sum, so a test can bound
// the work of a clean-up by the size of its text.

thread_local size_t scanSteps = 0;

// A search from `from` ended at `hit` (npos: ran to the end of a text of `size`).
size_t Scanned(size_t from, size_t hit, size_t size) {
    const size_t end = hit == npos ? size : hit;
    scanSteps += end > from ? end - from + 1 : 1;
    return hit;
}

// A backward search from `before` ended at `hit` (npos: ran back to the start).
size_t ScannedBack(size_t before, size_t hit, size_t size) {
    const size_t start = std::min(before, size);
    scanSteps += start - (hit == npos ? 0 : std::min(hit, start)) + 1;
    return hit;
}

// Erasing moves what follows the cut: that counts too.
void Erase(std::string& text, size_t pos, size_t count = npos) {
    scanSteps += text.size() - std::min(pos, text.size()) + 1;
    text.erase(pos, count);
}

size_t Find(sv text, sv pattern, size_t from = 0) { return Scanned(from, FindExact(text, pattern, from), text.size()); }
size_t Find(sv text, char c, size_t from = 0) { return Scanned(from, FindByte(text, c, from), text.size()); }
size_t RFind(sv text, sv pattern, size_t before = npos) {
    return ScannedBack(before, text.rfind(pattern, before), text.size());
}

// ---------------------------------------------------------------------------------------------
// Searching. Case-insensitive searches fold with the system's Windows-1252 lower case (as
// ansi::FindNoCase does) through a table, because the clean-up runs dozens of them over texts
// of a megabyte and more.

struct FoldTable {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> cases{};      // how many bytes fold to the same lower case
    std::array<unsigned char, 256> first{};      // the first two bytes that fold to it (the same
    std::array<unsigned char, 256> second{};     // byte twice when only one does)
    FoldTable() {
        for (int c = 0; c < 256; ++c)
            lower[c] = static_cast<unsigned char>(ansi::ToLower(static_cast<char>(c)));
        for (int c = 0; c < 256; ++c) {
            const unsigned char l = lower[c];
            if (cases[l] == 0) first[l] = second[l] = static_cast<unsigned char>(c);
            else if (cases[l] == 1) second[l] = static_cast<unsigned char>(c);
            ++cases[l];
        }
    }
};
const FoldTable kFold;

inline unsigned char Fold(char c) { return kFold.lower[static_cast<unsigned char>(c)]; }

bool MatchCi(sv text, size_t pos, sv pattern) {
    if (pos > text.size() || text.size() - pos < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (Fold(text[pos + i]) != Fold(pattern[i])) return false;
    return true;
}

// The bytes a case-insensitive scan for `pattern` compares (its first, second and last
// characters in both cases); only for characters that one or two bytes fold to.
ScanBytes CiBytes(sv pattern) {
    const unsigned char f = Fold(pattern[0]), l = Fold(pattern[pattern.size() - 1]);
    ScanBytes k{kFold.first[f], kFold.second[f], 0, 0, kFold.first[l], kFold.second[l], pattern.size() - 1, true};
    if (pattern.size() >= 2) {
        const unsigned char c = Fold(pattern[1]);
        if (kFold.cases[c] <= 2) k = {k.a1, k.a2, kFold.first[c], kFold.second[c], k.b1, k.b2, k.span, false};
    }
    return k;
}

// The first occurrence of `pattern` at or after `from`, without regard to case.
size_t FindCi(sv text, sv pattern, size_t from = 0) {
    if (pattern.empty() || text.size() < pattern.size() || from > text.size() - pattern.size())
        return npos;
    const size_t m = pattern.size(), last = text.size() - m;
    const unsigned char f = Fold(pattern[0]), l = Fold(pattern[m - 1]);
    auto rest = [&](size_t i) { return MatchCi(text, i, pattern); };
    size_t hit = npos;
    if (kFold.cases[f] <= 2 && kFold.cases[l] <= 2) {
        hit = ScanPairs(text.data(), from, last, CiBytes(pattern), rest);
    } else {
        for (size_t i = from; i <= last; ++i)
            if (Fold(text[i]) == f && rest(i)) { hit = i; break; }
    }
    return Scanned(from, hit, text.size());
}

// The last occurrence that starts at or before `before`, without regard to case.
size_t RFindCi(sv text, sv pattern, size_t before = npos) {
    if (pattern.empty() || text.size() < pattern.size()) return npos;
    const size_t m = pattern.size();
    const unsigned char f = Fold(pattern[0]), l = Fold(pattern[m - 1]);
    const size_t start = std::min(before, text.size() - m);
    auto rest = [&](size_t i) { return MatchCi(text, i, pattern); };
    size_t hit = npos;
    if (kFold.cases[f] <= 2 && kFold.cases[l] <= 2) {
        hit = ScanPairsBack(text.data(), start, CiBytes(pattern), rest);
    } else {
        for (size_t i = start;; --i) {
            if (Fold(text[i]) == f && rest(i)) { hit = i; break; }
            if (i == 0) break;
        }
    }
    return ScannedBack(start, hit, text.size());
}

bool HoldsCi(sv text, sv pattern) { return FindCi(text, pattern) != npos; }

// Exact search that stays linear for the long patterns taken from a message (a boundary, a
// whole tracking table): Knuth-Morris-Pratt once the pattern is longer than a few words.
class ExactSearcher {
public:
    explicit ExactSearcher(sv pattern) : pattern_(pattern) {
        if (pattern_.size() <= kShort) return;
        fail_.assign(pattern_.size(), 0);
        for (size_t i = 1, k = 0; i < pattern_.size(); ++i) {
            while (k > 0 && pattern_[i] != pattern_[k]) k = fail_[k - 1];
            if (pattern_[i] == pattern_[k]) ++k;
            fail_[i] = k;
        }
    }
    size_t Find(sv text, size_t from = 0) const {
        if (pattern_.empty() || from > text.size()) return npos;
        if (pattern_.size() <= kShort) return Scanned(from, FindExact(text, pattern_, from), text.size());
        for (size_t i = from, k = 0; i < text.size(); ++i) {
            while (k > 0 && text[i] != pattern_[k]) k = fail_[k - 1];
            if (text[i] == pattern_[k] && ++k == pattern_.size()) return Scanned(from, i + 1 - k, text.size());
        }
        return Scanned(from, npos, text.size());
    }
    size_t size() const { return pattern_.size(); }

private:
    static constexpr size_t kShort = 48;
    std::string pattern_;
    std::vector<size_t> fail_;
};

// ---------------------------------------------------------------------------------------------
// Memory. A step that builds a new text writes it into a spare buffer and keeps the buffer of
// the text it replaced for the next step, so a clean-up allocates a few buffers of the text's
// size once instead of one at every step (a fresh megabyte costs more than a pass over it).
// The spares go when the outermost public call returns.

thread_local std::vector<std::string> spares;
thread_local int spareUsers = 0;

struct SpareScope {
    SpareScope() { ++spareUsers; }
    ~SpareScope() {
        if (--spareUsers == 0) std::vector<std::string>().swap(spares);
    }
    SpareScope(const SpareScope&) = delete;
    SpareScope& operator=(const SpareScope&) = delete;
};

// An empty text with room for `capacity` bytes, from the spares when there is one.
std::string TakeSpare(size_t capacity) {
    std::string s;
    if (!spares.empty()) {
        // The largest, so that a text growing from step to step does not need a new one.
        auto largest = std::max_element(spares.begin(), spares.end(), [](const std::string& a, const std::string& b) {
            return a.capacity() < b.capacity();
        });
        s.swap(*largest);
        spares.erase(largest);
        s.clear();
    }
    s.reserve(capacity);
    return s;
}

// `text` becomes `next`; the buffer it held is kept as a spare.
void Become(std::string& text, std::string&& next) {
    text.swap(next);
    if (spareUsers > 0 && spares.size() < 4 && next.capacity() >= 4096) {
        next.clear();
        spares.push_back(std::move(next));
    }
}


// Builds the text that stays while a scan from left to right cuts pieces out of it; a scan
// reads only at or after the end of the last cut. As long as what stays fits in front of where
// the scan is, the text is rewritten where it is; when a replacement would run past it, the rest
// is built in a spare buffer. The text changes only when something was cut.
class Cutter {
public:
    explicit Cutter(std::string& text) : text_(text) {}
    Cutter(const Cutter&) = delete;
    Cutter& operator=(const Cutter&) = delete;
    // Drops [from, to) and puts `with` in its place.
    void Cut(size_t from, size_t to, sv with = {}) {
        if (!copying_) {
            const size_t keep = from - pos_;
            const bool aliased = with.data() >= text_.data() && with.data() < text_.data() + text_.size();
            if (!aliased && write_ + keep + with.size() <= to) {
                char* s = text_.data();
                if (keep && write_ != pos_) std::memmove(s + write_, s + pos_, keep);
                write_ += keep;
                if (!with.empty()) std::memcpy(s + write_, with.data(), with.size());
                write_ += with.size();
                pos_ = to;
                cut_ = true;
                return;
            }
            out_ = TakeSpare(text_.size() + with.size());
            out_.append(text_, 0, write_);
            copying_ = true;
        }
        out_.append(text_, pos_, from - pos_);
        out_.append(with);
        pos_ = to;
        cut_ = true;
    }
    void Finish() {
        if (!cut_) return;
        if (copying_) {
            out_.append(text_, pos_);
            Become(text_, std::move(out_));
        } else {
            const size_t rest = text_.size() - pos_;
            if (rest && write_ != pos_) std::memmove(text_.data() + write_, text_.data() + pos_, rest);
            text_.resize(write_ + rest);
        }
        cut_ = copying_ = false;
        pos_ = write_ = 0;
    }

private:
    std::string& text_;
    std::string out_;
    size_t pos_ = 0;    // where the text not yet looked at starts
    size_t write_ = 0;  // the end of what stays, when rewriting in place
    bool cut_ = false;
    bool copying_ = false;
};

// Every occurrence replaced, exactly and left to right, inserted text never rescanned.
void ReplaceIn(std::string& text, sv from, sv to) {
    if (from.empty()) return;
    ExactSearcher searcher(from);
    Cutter cutter(text);
    for (size_t pos = 0, hit; (hit = searcher.Find(text, pos)) != npos; pos = hit + from.size())
        cutter.Cut(hit, hit + from.size(), to);
    cutter.Finish();
}

// One replacement of a list that runs in order.
struct Swap {
    sv from;
    sv to;
};

// Which of the (at most 64) patterns of `swaps` occur in `text`, bit i for swaps[i]: one pass
// for them all, stopping where their first bytes are.
uint64_t PresentPatterns(sv text, const Swap* swaps, size_t n) {
    std::array<unsigned char, 256> head{};  // 1 + the first pattern with that first byte
    std::array<unsigned char, 64> next{};   // 1 + the next pattern with the same first byte
    unsigned char firsts[4] = {};
    size_t distinct = 0;
    uint64_t wanted = 0;
    for (size_t i = n; i-- > 0;) {
        if (swaps[i].from.empty() || swaps[i].from.size() > text.size()) continue;
        const unsigned char c = static_cast<unsigned char>(swaps[i].from[0]);
        if (head[c] == 0) {
            if (distinct < 4) firsts[distinct] = c;
            ++distinct;
        }
        next[i] = head[c];
        head[c] = static_cast<unsigned char>(i + 1);
        wanted |= uint64_t{1} << i;
    }
    if (!wanted) return 0;
    for (size_t d = distinct; d < 4; ++d) firsts[d] = firsts[0];
    const char* s = text.data();
    const size_t size = text.size();
    uint64_t found = 0;
    auto check = [&](size_t at) {
        for (unsigned j = head[static_cast<unsigned char>(s[at])]; j; j = next[j - 1]) {
            const sv from = swaps[j - 1].from;
            if (found >> (j - 1) & 1 || size - at < from.size()) continue;
            if (from.size() > 1 && s[at + 1] != from[1]) continue;
            if (std::memcmp(s + at + 1, from.data() + 1, from.size() - 1) == 0) found |= uint64_t{1} << (j - 1);
        }
        return found == wanted;
    };
    size_t i = 0;
#if defined(__SSE2__)
    if (distinct <= 4) {
        const __m128i v0 = _mm_set1_epi8(static_cast<char>(firsts[0])), v1 = _mm_set1_epi8(static_cast<char>(firsts[1]));
        const __m128i v2 = _mm_set1_epi8(static_cast<char>(firsts[2])), v3 = _mm_set1_epi8(static_cast<char>(firsts[3]));
        for (; i + 16 <= size; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v0), _mm_cmpeq_epi8(x, v1)),
                                           _mm_or_si128(_mm_cmpeq_epi8(x, v2), _mm_cmpeq_epi8(x, v3)));
            for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(m)); mask; mask &= mask - 1)
                if (check(i + static_cast<size_t>(__builtin_ctz(mask)))) {
                    scanSteps += i + 16;
                    return found;
                }
        }
    }
#endif
    for (; i < size; ++i)
        if (head[static_cast<unsigned char>(s[i])] && check(i)) break;
    scanSteps += std::min(i + 1, size);
    return found;
}

// The replacements of `swaps` one after the other, each over the whole result of the one
// before, as that many ReplaceIn calls would make them; a pattern that does not occur costs no
// pass of its own.
void ReplaceSeq(std::string& text, const Swap* swaps, size_t n) {
    for (size_t done = 0; done < n;) {
        const size_t count = std::min<size_t>(n - done, 64);
        const uint64_t present = PresentPatterns(text, swaps + done, count);
        size_t i = 0;
        while (i < count && !(present >> i & 1)) ++i;
        if (i == count) {
            done += count;
            continue;
        }
        ReplaceIn(text, swaps[done + i].from, swaps[done + i].to);
        done += i + 1;  // what follows is looked at again in the changed text
    }
}

void ReplaceSeq(std::string& text, std::initializer_list<Swap> swaps) { ReplaceSeq(text, swaps.begin(), swaps.size()); }

void ReplaceEach(std::string& text, std::initializer_list<sv> patterns, sv to) {
    std::vector<Swap> swaps;
    swaps.reserve(patterns.size());
    for (sv p : patterns) swaps.push_back({p, to});
    ReplaceSeq(text, swaps.data(), swaps.size());
}

void RemoveChar(std::string& text, char c) {
    scanSteps += text.size() + 1;
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

void RemoveMarks(std::string& text) { RemoveChar(text, MarkChar); }

// The quoted-printable undoing of a text shown as plain text, in place.
void DecodeQpTextIn(std::string& text) {
    std::string out = TakeSpare(text.size());
    DecodeQpText(text, out);
    Become(text, std::move(out));
}

std::string DashLine() { return kCrLf + DashRule; }

// ---------------------------------------------------------------------------------------------
// Cuts. Each runs once over the text from left to right, copying what stays; a search never
// goes back before the end of the last cut.


// Block cut: find `open` (any case) and `close` after it, cut from the opening through the
// character `extra` places after the start of the closing text, or through the first ">"
// after the closing text when `toGt` is set; stop at the first opening without its closing.
struct Block {
    sv open;
    sv close;
    size_t extra = 0;
    bool toGt = false;
    bool closeExact = false;
};

void CutBlocks(std::string& text, const Block& b) {
    Cutter cutter(text);
    for (size_t pos = 0;;) {
        size_t a = FindCi(text, b.open, pos);
        if (a == npos) break;
        size_t z = b.closeExact ? Find(text, b.close, a) : FindCi(text, b.close, a);
        if (z == npos || z <= a) break;
        if (b.toGt) {
            size_t g = Find(text, '>', z);
            if (g == npos) break;
            pos = g + 1;
        } else {
            pos = std::min(z + b.extra + 1, text.size());
        }
        cutter.Cut(a, pos);
    }
    cutter.Finish();
}

// Tag cut: every tag that starts with `prefix` and one of `names` (any case; a name also takes
// any longer tag name that begins with it) is cut through the first ">" after it. A "<" inside
// a tag belongs to that tag. Stops at the first such tag without a ">" after it.
void CutTags(std::string& text, sv prefix, std::initializer_list<sv> names) {
    // The names by their folded first character, shortest first: [start[c], start[c + 1]).
    std::vector<sv> sorted(names);
    std::stable_sort(sorted.begin(), sorted.end(), [](sv x, sv y) {
        return Fold(x[0]) != Fold(y[0]) ? Fold(x[0]) < Fold(y[0]) : x.size() < y.size();
    });
    std::array<unsigned short, 257> start{};
    for (sv name : sorted) ++start[Fold(name[0]) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] = static_cast<unsigned short>(start[c] + start[c - 1]);

    Cutter cutter(text);
    for (size_t a = 0; (a = Find(text, '<', a)) != npos;) {
        bool hit = false;
        const size_t at = a + prefix.size();
        if (at < text.size() && MatchCi(text, a, prefix)) {
            const unsigned char first = Fold(text[at]);
            for (size_t i = start[first]; i < start[first + 1u]; ++i)
                if (MatchCi(text, at, sorted[i])) { hit = true; break; }
        }
        if (!hit) { ++a; continue; }
        size_t g = Find(text, '>', a);
        if (g == npos) break;
        cutter.Cut(a, g + 1);
        a = g + 1;
    }
    cutter.Finish();
}

// Every "<" with a ">" after it is cut through that ">"; a "<" without one ends the cutting.
void CutAnyTags(std::string& text) {
    Cutter cutter(text);
    for (size_t a = 0; (a = Find(text, '<', a)) != npos;) {
        size_t g = Find(text, '>', a);
        if (g == npos) break;
        cutter.Cut(a, g + 1);
        a = g + 1;
    }
    cutter.Finish();
}

// ---------------------------------------------------------------------------------------------
// Smaller steps shared by the routes of CleanMessageBody.

void QuoteTags(std::string& t) {
    const std::string open = DashLine() + kBlankLine;
    const std::string close = DashLine() + kCrLf;
    ReplaceSeq(t, {{"[QUOTE]", open}, {"[UNQUOTE]", close}, {"[quote]", open}, {"[unquote]", close}});
}

void ProgramQuoteMarkers(std::string& t) {
    ReplaceEach(t, {"<! *** START Ostra Mail QUOTE ***>", "<! *** END Ostra Mail QUOTE ***>",
                    "<!-- *** START Ostra Mail QUOTE *** -->", "<!-- *** END Ostra Mail QUOTE *** -->"},
                DashLine());
}

// A pair of dots that SMTP stuffed at the start of a line (after blanks only, and not part of
// a longer row of dots or followed by a blank) loses its second dot.
void UnstuffDots(std::string& text) {
    Cutter cutter(text);
    for (size_t p = 0; (p = FindExact(text, "..", p)) != npos;) {
        // Only the first character of a line after its blanks counts.
        size_t q = p;
        while (q > 0 && text[q - 1] == ' ') --q;
        if (q > 0 && text[q - 1] != '\n') { ++p; continue; }
        const bool stuffed = p + 2 >= text.size() || (text[p + 2] != '.' && text[p + 2] != ' ');
        if (stuffed) cutter.Cut(p + 1, p + 2);
        p += stuffed ? 2 : 1;
    }
    cutter.Finish();
}

// "=20" becomes a blank except inside scripts, where the escape stays.
void BlanksOutsideScripts(std::string& t) {
    std::vector<std::pair<size_t, size_t>> scripts;
    for (size_t s = 0;;) {
        size_t a = FindCi(t, "<script", s);
        if (a == npos) break;
        size_t z = FindCi(t, "</script", a);
        if (z == npos) { scripts.emplace_back(a, t.size()); break; }
        scripts.emplace_back(a, z);
        s = z;
    }
    size_t r = 0;
    for (size_t e = 0; (e = Find(t, "=20", e)) != npos; e += 3) {
        while (r < scripts.size() && scripts[r].second <= e) ++r;
        bool inside = r < scripts.size() && scripts[r].first < e && e < scripts[r].second;
        if (!inside) t[e] = t[e + 1] = t[e + 2] = MarkChar;
    }
    ReplaceIn(t, std::string(3, MarkChar), " ");
}

// The program's own stationery and list mail end their HTML with a line of dashes and "=_".
void CutAtDashBoundary(std::string& t) {
    for (int n = 2; n <= 14; ++n) {
        size_t p = Find(t, kCrLf + std::string(n, '-') + "=_");
        if (p != npos) { t.resize(p); return; }
    }
}

std::string StripAndFinish(std::string t, std::string* tickerNote) {
    return FinishPlainText(StripMarkupBlocks(std::move(t), tickerNote));
}

void RemoveEverywhere(std::string* text, const std::string& block) {
    if (text) ReplaceIn(*text, block, "");
}

// The read-receipt script of the tracking service: a table that mentions the service and
// says the sender will be "notified". With the user's consent the table, the address of its
// tracking image and the empty image tag left behind go from the raw and the working text.
void OfferToDisableTracking(std::string& w, const BodyCleanHooks& hooks) {
    size_t k = FindCi(w, TrackingServiceDomain);
    if (k == npos || k == 0) return;
    size_t t1 = RFindCi(w, "<table", k - 1);
    if (t1 == npos) return;
    size_t t2 = FindCi(w, "</table>", t1);
    if (t2 == npos || !(k < t2)) return;
    const std::string block = w.substr(t1, t2 + 8 - t1);
    if (!HoldsCi(block, "notified")) return;
    if (!hooks.askDisableTracking || !hooks.askDisableTracking(TrackingScriptQuestion())) return;

    RemoveEverywhere(hooks.rawMessage, block);
    RemoveEverywhere(&w, block);
    auto dropImageAddress = [](std::string* t) {
        if (!t) return;
        size_t k2 = FindCi(*t, TrackingImagePrefix);
        if (k2 == npos || k2 == 0) return;
        size_t q1 = t->rfind('"', k2 - 1);
        size_t q2 = t->find('"', k2);
        if (q1 != npos && q2 != npos && k2 < q2) t->erase(q1 + 1, q2 - q1 - 1);
    };
    dropImageAddress(hooks.rawMessage);
    dropImageAddress(&w);
    const std::string emptyImage = "<img src=3D\"\">";
    RemoveEverywhere(hooks.rawMessage, emptyImage);
    RemoveEverywhere(&w, emptyImage);
}

// A browser toolbar's advert block goes from the raw text; the working text keeps it for this
// call and the markup stages take out its tags.
void DropToolbarAdvert(const std::string& w, const BodyCleanHooks& hooks) {
    size_t k = FindCi(w, "hotbar_promo");
    if (k == npos || k == 0) return;
    size_t d1 = RFindCi(w, "<div", k - 1);
    if (d1 == npos) return;
    size_t d2 = FindCi(w, "</div>", d1);
    if (d2 == npos || !(k < d2)) return;
    const std::string block = w.substr(d1, d2 + 6 - d1);
    if (HoldsCi(block, ToolbarPromoDomain)) RemoveEverywhere(hooks.rawMessage, block);
}

// The plain path: a received message without HTML. Works on the caller's text.
void CleanPlainMessage(std::string& t) {
    const sv banner = "\r\n--=======AVGMAIL";
    size_t a = Find(t, banner);
    if (a != npos) {
        size_t b = Find(t, kBlankLine, a);
        if (b != npos) Erase(t, a, b + 2 - a);  // the second line break of the blank line stays
        a = Find(t, banner);
        size_t b2 = a == npos ? npos : Find(t, "=======--", a);
        if (a != npos && b2 != npos) Erase(t, a, b2 + 9 - a);
    }

    size_t y = FindCi(t, "content-type: text/plain");
    if (y == npos) {
        size_t b = Find(t, kBlankLine);
        if (b != npos) Erase(t, 0, b + 4);
    } else {
        Erase(t, 0, y);
        size_t b = Find(t, kBlankLine);
        if (b != npos) {
            Erase(t, 0, b + 4);
            size_t next = FindCi(t, "content-type:");
            bool quoted = next != npos && next >= 3 && t.compare(next - 3, 3, "\r\n>") == 0;
            if (next != npos && !quoted) {
                t.resize(next + 1);
                size_t b2 = RFind(t, kBlankLine);
                if (b2 != npos) {
                    t.resize(b2 + 1);
                } else {
                    // No blank line ahead of the next part: its boundary line and the "C" of its
                    // header go too.
                    size_t line = RFind(t, "\r\n", next);
                    size_t prev = line == npos || line == 0 ? npos : RFind(t, "\r\n", line - 1);
                    size_t from = prev == npos ? 0 : prev + 2;
                    if (line != npos && t.compare(from, 2, "--") == 0) t.resize(prev == npos ? 0 : prev);
                }
            }
        }
    }
    DecodeQpTextIn(t);
}

// The text part of a multipart message: the first part after a "boundary=" whose type is
// text/plain. Returns false when none is found (the caller goes on with the whole text).
bool SelectTextPart(std::string& w, int mode) {
    for (size_t s = 0;;) {
        size_t p = FindCi(w, "boundary=", s);
        if (p == npos) {
            size_t tp = FindCi(w, "content-type: text/plain", s);
            if (tp == npos) return false;
            size_t b = Find(w, kBlankLine, tp + 23);
            if (b != npos) Erase(w, 0, b + 4);
            if (mode == WholeMessage) {
                QuoteTags(w);
                DecodeHexEscapesIn(w);
                RemoveMarks(w);
            }
            return true;
        }
        size_t l = Find(w, kCrLf, p + 9);
        if (l == npos) return false;
        std::string boundary = ansi::RemoveChars(sv(w).substr(p + 9, l - (p + 9)), ";\"");
        if (boundary.empty()) return false;
        ExactSearcher delimiter(boundary);
        size_t m = delimiter.Find(w, l);
        if (m == npos) return false;
        size_t y = FindCi(w, "content-type:", m);
        if (y == npos) return false;
        size_t typeEnd = Find(w, kCrLf, y + 13);
        if (typeEnd == npos) typeEnd = w.size();
        const size_t next = typeEnd;
        if (!HoldsCi(sv(w).substr(y + 13, typeEnd - (y + 13)), "text/plain")) { s = next; continue; }

        size_t b = Find(w, kBlankLine, y + 13);
        if (b == npos) { s = next; continue; }  // a part header without a body: try the next
        size_t body = b + 4;
        size_t r = FindCi(w, "content-type: message/rfc822", body);
        if (r == npos) {
            size_t n = delimiter.Find(w, body);
            w.resize(n == npos ? w.size() : std::min(w.size(), body + (n >= body + 4 ? n - body - 4 : 0)));
            w.erase(0, body);
        } else {
            Erase(w, 0, body);
            size_t r2 = FindCi(w, "content-type: message/rfc822");
            size_t f = Find(w, "\r\nFrom: ", r2);
            if (f != npos) Erase(w, r2, f - r2);  // the attached message follows from its From line
        }
        ReplaceSeq(w, {{"=\r\n", ""}, {"=20", " "}});
        DecodeHexEscapesIn(w);
        QuoteTags(w);
        RemoveMarks(w);
        return true;
    }
}

// What is left after part selection found no text part: a plain body, or HTML without parts.
std::string CleanRemainingText(std::string w, std::string* tickerNote) {
    if (HoldsCi(w, "<div") || HoldsCi(w, "<table")) return StripAndFinish(std::move(w), tickerNote);
    size_t c = FindCi(w, "content-transfer-encoding:");
    if (c != npos) w.resize(c);
    c = FindCi(w, "content-type:");
    if (c != npos) w.resize(c);
    size_t b = FindCi(w, "<BODY");
    if (b != npos) {
        Erase(w, 0, b);
        size_t e = RFindCi(w, "</BODY");
        if (e != npos) {
            w.resize(e);
            return StripAndFinish(std::move(w), tickerNote);
        }
    }
    for (int i = 0; i < 2; ++i) ReplaceIn(w, "\r\n \r\n ", "\r\n ");
    for (const char* header : {"\r\nmailing-list:", "\r\ndelivered-precedence:", "\r\nlist-unsubscribe:",
                               "\r\nmessage-id:"}) {
        std::string pattern = header;
        Become(w, RemoveLinesContaining(w, pattern));
    }
    ReplaceSeq(w, {{"\t", " "}, {"<PRE>", ""}});
    DecodeHexEscapesIn(w);
    QuoteTags(w);
    RemoveMarks(w);
    ReplaceSeq(w, {{"<br>", kCrLf}, {"<br />", kCrLf}, {"<BR>", kCrLf}, {"<BR />", kCrLf},
                   {"</div>", "</div>\r\n"}, {"</DIV>", "</div>\r\n"}});
    CutAnyTags(w);
    ReplaceSeq(w, {{"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&amp;", "&"}});
    return w;
}

// The route for everything that is not a plain received message.
std::string CleanMimeText(std::string w, int mode, const BodyCleanHooks& hooks, std::string* tickerNote) {
    // A closing boundary line ("--" + boundary + "--") at the end goes with the line break
    // before it; a signature separator ("-- ") is no boundary.
    size_t p = RFind(w, "\r\n--");
    if (p != npos) {
        for (size_t q = p + 4; q < w.size(); ++q) {
            if (w.compare(q, 4, "--\r\n") == 0 || (w.compare(q, 2, "--") == 0 && q + 2 == w.size())) {
                Erase(w, p, q + 2 - p);
                break;
            }
            if (w[q] == ' ' || w[q] == '\r' || w[q] == '\n') break;
        }
    }
    ReplaceSeq(w, {{">__._,_.___<", "><"}, {">__,_._,___<", "><"}, {"=E2=80=A6", "\x85"}});

    if (!HoldsCi(w, "CONTENT-TYPE: TEXT/HTML")) {
        if (SelectTextPart(w, mode)) return w;
        return CleanRemainingText(std::move(w), tickerNote);
    }

    OfferToDisableTracking(w, hooks);
    DropToolbarAdvert(w, hooks);
    CutBlocks(w, {"<BUTTON", "</BUTTON", 8});
    if (mode != WholeMessage) return FinishPlainText(std::move(w));

    size_t b = Find(w, kBlankLine);
    if (b != npos) Erase(w, 0, b + 4);
    UnstuffDots(w);

    size_t r = FindCi(w, "content-type: message/delivery-status");
    if (r != npos) {
        size_t x = FindCi(w, "<!doctype html", r);
        if (x != npos) w.resize(x);
        Erase(w, 0, r);
        RemoveMarks(w);
        return w;
    }

    ProgramQuoteMarkers(w);
    static const Swap kEscapes[] = {
        {"=\r\n", ""},      {"=24", "$\xFF"},    {"=21", "!\xFF"},      {"=3D", "=\xFF"},
        {"=3E", ">"},       {" id=", "id=\xFF"}, {" ID=", "ID=\xFF"},   {"=2E", "."},
        {"=20=20", "  "},   {"=20\r\n", " \r\n"}, {"=0D", "\r\n"},      {"=09", " "},
        {"&#9;", " "},      {"\t", " "},
    };
    ReplaceSeq(w, kEscapes, std::size(kEscapes));
    BlanksOutsideScripts(w);

    size_t u = FindCi(w, "\r\n=FF=FE");
    if (u != npos) {
        Erase(w, 0, u + 8);
        ReplaceSeq(w, {{"=00", ""}, {"=0A", ""}});
    }
    if (!HoldsCi(w, "<html") && HoldsCi(w, "</html")) {
        size_t blank = Find(w, kBlankLine);
        if (blank != npos) w.insert(blank + 2, "<html>");
    }

    size_t h = FindCi(w, "<HTML ");
    if (h == npos) h = FindCi(w, "<HTML>");
    if (h != npos) {
        Erase(w, 0, h);
        CutAtDashBoundary(w);
        size_t e = RFindCi(w, "</HTML");
        if (e != npos) {
            w.resize(std::min(e + 7, w.size()));
        } else if ((e = RFindCi(w, "</BODY")) != npos) {
            w.resize(e);
        }
        return StripAndFinish(std::move(w), tickerNote);
    }
    size_t y = FindCi(w, "CONTENT-TYPE: TEXT/HTML");
    if (y == npos) {
        if (SelectTextPart(w, mode)) return w;
        return CleanRemainingText(std::move(w), tickerNote);
    }
    b = Find(w, kBlankLine, y);
    if (b != npos) {
        size_t s = b + 4;
        size_t n = FindCi(w, "CONTENT-TYPE:", s);
        w.resize(n == npos ? w.size() : std::min(w.size(), s + (n >= s + 1 ? n - 1 - s : 0)));
        w.erase(0, s);
    }
    return StripAndFinish(std::move(w), tickerNote);
}

// ---------------------------------------------------------------------------------------------
// FinishPlainText helpers.

// "<!" through the next "->" (a comment) is cut; a "<!" without one ends the cutting.
void CutComments(std::string& text) {
    Cutter cutter(text);
    for (size_t a = 0; (a = Find(text, "<!", a)) != npos;) {
        size_t z = Find(text, "->", a);
        if (z == npos) break;
        cutter.Cut(a, z + 2);
        a = z + 2;
    }
    cutter.Finish();
}

// Pictures become " {image} "; one that loads from the web is cut and counted instead (the
// note in front of the text then warns about it), unless its web address is only alt text.
void ReplacePictures(std::string& text, int& remoteCount, std::string& lastAddress) {
    Cutter cutter(text);
    for (size_t a = 0; (a = FindCi(text, "<IMG", a)) != npos;) {
        size_t g = Find(text, '>', a);
        if (g == npos) break;
        sv tag = sv(text).substr(a, g - a);
        size_t p = FindCi(tag, "HTTP:");
        if (p == npos) {
            cutter.Cut(a, g + 1, " {image} ");
        } else {
            if (!(p >= 6 && MatchCi(tag, p - 6, "ALT="))) {
                sv address = tag.substr(p);
                address = address.substr(0, address.find('"'));
                lastAddress = ansi::Strip(address, " />\"");
                RemoveMarks(lastAddress);  // it goes in front of the text after the marks are gone
                ++remoteCount;
            }
            cutter.Cut(a, g + 1);
        }
        a = g + 1;
    }
    cutter.Finish();
}

// Where a block of the page begins or ends, until the lines are laid out: a control byte that
// no text keeps (any in the message is dropped before the marks are set).
constexpr char kBlockEdge = '\x01';

enum class TagRole { Other, Break, Block, ListItem, Cell };

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// What a tag named `name` (after "<" or "</") does to the lines of the text.
TagRole RoleOfTag(sv name, bool closing) {
    static const sv kBlocks[] = {"address", "article", "aside", "blockquote", "caption", "center", "dd", "div",
                                 "dl", "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2",
                                 "h3", "h4", "h5", "h6", "header", "hr", "li", "main", "nav", "ol", "p", "pre",
                                 "section", "table", "tbody", "tfoot", "thead", "tr", "ul"};
    auto is = [&](sv known) {
        if (name.size() != known.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (Fold(name[i]) != static_cast<unsigned char>(known[i])) return false;
        return true;
    };
    if (is("br")) return TagRole::Break;
    if (!closing && is("li")) return TagRole::ListItem;
    if (closing && (is("td") || is("th"))) return TagRole::Cell;
    for (sv block : kBlocks)
        if (is(block)) return TagRole::Block;
    return TagRole::Other;
}

// One pass over the tags: a break (any form) becomes a line break, a list item a line of its
// own that starts " o ", the end of a table cell a blank, and every other tag that opens or
// closes a block a kBlockEdge, which LayOutBlockEdges turns into a line break once the inline
// tags are gone. Other tags stay for the tag cuts.
void MarkBlockEdges(std::string& text) {
    RemoveChar(text, kBlockEdge);
    static const std::string kItem = std::string(1, kBlockEdge) + " o ";
    static const std::string kEdge(1, kBlockEdge);
    Cutter cutter(text);
    for (size_t a = 0; (a = Find(text, '<', a)) != npos;) {
        const bool closing = a + 1 < text.size() && text[a + 1] == '/';
        const size_t start = a + (closing ? 2 : 1);
        size_t end = start;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        const bool delimited = end < text.size() && sv(" \t\r\n/>").find(text[end]) != npos;
        const TagRole role = end > start && delimited ? RoleOfTag(sv(text).substr(start, end - start), closing)
                                                      : TagRole::Other;
        if (role == TagRole::Other) {
            ++a;
            continue;
        }
        const size_t g = Find(text, '>', end);
        if (g == npos) break;
        switch (role) {
        case TagRole::Break: cutter.Cut(a, g + 1, kCrLf); break;
        case TagRole::ListItem: cutter.Cut(a, g + 1, kItem); break;
        case TagRole::Cell: cutter.Cut(a, g + 1, " "); break;
        default: cutter.Cut(a, g + 1, kEdge); break;
        }
        a = g + 1;
    }
    cutter.Finish();
}

// Each run of block edges (with the blanks among them) becomes one line break, or nothing
// where a line starts or ends there anyway; the blanks after the last edge stay. A line that
// held nothing but block tags goes with its line break.
void LayOutBlockEdges(std::string& text) {
    Cutter cutter(text);
    for (size_t p = 0; (p = Find(text, kBlockEdge, p)) != npos;) {
        size_t before = p;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
        size_t last = p, e = p;
        for (; e < text.size() && (text[e] == kBlockEdge || text[e] == ' ' || text[e] == '\t'); ++e)
            if (text[e] == kBlockEdge) last = e;
        scanSteps += e - before + 1;
        const bool lineStarts = before == 0 || text[before - 1] == '\n';
        const bool lineEnds = e == text.size() || text[e] == '\r' || text[e] == '\n';
        if (lineStarts && lineEnds) {
            if (e < text.size() && text[e] == '\r') ++e;
            if (e < text.size() && text[e] == '\n') ++e;
            cutter.Cut(before, e);
        } else if (lineStarts || lineEnds) {
            cutter.Cut(p, last + 1);
        } else {
            cutter.Cut(before, last + 1, kCrLf);
        }
        p = e;
    }
    cutter.Finish();
}

// Tag names whose tags are cut, longest first: a name also takes every tag whose name begins
// with it ("B" takes a break tag with attributes, "V" a vector-markup tag).
#define OML_KNOWN_TAGS                                                                                  \
    "BLOCKQUOTE", "BASEFONT", "COLGROUP", "FIELDSET", "FRAMESET", "NOFRAMES", "NOSCRIPT", "OPTGROUP",   \
        "MARQUEE", "ACRONYM", "ADDRESS", "BGSOUND", "CAPTION", "ISINDEX", "APPLET", "BUTTON", "CENTER", \
        "IFRAME", "LEGEND", "OBJECT", "OPTION", "SCRIPT", "SELECT", "STRIKE", "STRONG", "VALIGN",       \
        "FRAME", "INPUT", "LABEL", "PARAM", "SMALL", "TABLE", "TBODY", "TFOOT", "THEAD", "TITLE",       \
        "ABBR", "AREA", "BASE", "BODY", "CITE", "CODE", "FONT", "FORM", "HEAD", "HTML", "LINK", "MENU", \
        "META", "SAMP", "SPAN", "BDO", "BIG", "COL", "DIV", "DEL", "DFN", "DIR", "DIV", "INS", "KBD",   \
        "MAP", "PRE", "SUB", "SUP", "VAR", "XML", "DD", "DL", "DT", "EM", "H1", "H2", "H3", "H4", "H5",  \
        "H6", "HR", "LI", "O:", "OL", "TD", "TH", "TR", "TT", "UL", "V", "W", "A", "B", "I", "P", "S",  \
        "U", "!"

// The HTML 4.01 names of the characters 161 to 255, in code order.
const char* const kLatin1Entities[95] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",
    "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",
    "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",
    "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute",
    "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
    "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde",
    "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct Entity {
    std::string text;  // from "&" through ";"
    int rank;          // the order in which the entities are resolved
    char out;
};

const std::vector<Entity>& EntityTable() {
    static const std::vector<Entity> table = [] {
        std::vector<Entity> t = {
            {"&nbsp=3B", 1, ' '},  {"&nbsp;", 2, ' '},    {"&quot;", 3, '"'},    {"&amp;", 4, '&'},
            {"&rsquo;", 5, '\''},  {"&euro;", 8, '\x80'}, {"&ndash;", 9, '\x96'}, {"&mdash;", 10, '\x97'},
        };
        for (int i = 0; i < 95; ++i)
            t.push_back({std::string("&") + kLatin1Entities[i] + ";", 11 + i, static_cast<char>(161 + i)});
        for (Entity e : std::initializer_list<Entity>{{"&bull;", 106, 'o'},   {"&NBSP;", 107, ' '},
                                                      {"&QUOT;", 108, '"'},   {"&COPY;", 109, '\xA9'},
                                                      {"&AMP;", 110, '&'}})
            t.push_back(e);
        return t;
    }();
    return table;
}

// The entities of the table by the byte after their "&", each list in table order.
const std::array<std::vector<const Entity*>, 256>& EntitiesBySecondByte() {
    static const std::array<std::vector<const Entity*>, 256> lists = [] {
        std::array<std::vector<const Entity*>, 256> l;
        for (const Entity& e : EntityTable()) l[static_cast<unsigned char>(e.text[1])].push_back(&e);
        return l;
    }();
    return lists;
}

// The entity that `text` spells from `pos` (an "&"), among those resolved after `afterRank`.
const Entity* EntityAt(sv text, size_t pos, int afterRank) {
    if (pos + 1 >= text.size()) return nullptr;
    for (const Entity* e : EntitiesBySecondByte()[static_cast<unsigned char>(text[pos + 1])])
        if (e->rank > afterRank && text.compare(pos, e->text.size(), e->text) == 0) return e;
    return nullptr;
}

// Named entities in one pass, with the result of resolving them one name after the other in
// table order: an ampersand that an entity gives may begin an entity that is resolved later
// ("&amp;eacute;" gives the e with acute accent). "&lt;" and "&gt;" are left for later.
std::string ResolveEntities(sv text) {
    std::string out = TakeSpare(text.size());
    size_t pos = 0;
    for (size_t a; (a = Find(text, '&', pos)) != npos;) {
        out.append(text, pos, a - pos);
        const Entity* e = EntityAt(text, a, 0);
        if (!e) { out += '&'; pos = a + 1; continue; }
        size_t next = a + e->text.size();
        std::string joined;
        while (e->out == '&') {
            // The "&" it gave, followed by the text after it, read as the next entity.
            joined = "&" + std::string(text.substr(next, 10));
            const Entity* more = EntityAt(joined, 0, e->rank);
            if (!more) break;
            next += more->text.size() - 1;
            e = more;
        }
        out += e->out;
        pos = next;
    }
    out.append(text, pos);
    return out;
}

// Numeric references above 255 to the Windows-1252 characters that have them are rewritten as
// four-digit references to their code (the preview resolves those); then "&#N;" for N from 32
// to 254 gives the character N, except "<" and ">" (resolved after the last tag cut).
std::string ResolveNumericReferences(sv text) {
    static const std::pair<sv, sv> kWide[] = {
        {"&#338;", "&#140;"},   {"&#339;", "&#156;"},   {"&#352;", "&#138;"},   {"&#353;", "&#154;"},
        {"&#376;", "&#159;"},   {"&#710;", "&#136;"},   {"&#732;", "&#152;"},   {"&#8206;", "&#0160;"},
        {"&#8207;", "&#0160;"}, {"&#8211;", "&#0150;"}, {"&#8216;", "&#0145;"}, {"&#8217;", "&#0146;"},
        {"&#8218;", "&#0130;"}, {"&#8220;", "&#0147;"}, {"&#8221;", "&#0148;"}, {"&#8222;", "&#0132;"},
        {"&#8224;", "&#0134;"}, {"&#8225;", "&#0135;"}, {"&#8226;", "&#0149;"}, {"&#8230;", "&#0133;"},
        {"&#8240;", "&#0137;"}, {"&#8249;", "&#0139;"}, {"&#8250;", "&#0155;"}, {"&#8260;", "&#0047;"},
        {"&#8364;", "&#0128;"},
    };
    std::string rewritten = TakeSpare(text.size());
    size_t pos = 0;
    for (size_t a; (a = Find(text, "&#", pos)) != npos;) {
        rewritten.append(text, pos, a - pos);
        pos = a + 2;
        bool done = false;
        for (const auto& [from, to] : kWide)
            if (text.compare(a, from.size(), from) == 0) {
                rewritten.append(to);
                pos = a + from.size();
                done = true;
                break;
            }
        if (!done) rewritten.append("&#");
    }
    rewritten.append(text, pos);

    sv t = rewritten;
    std::string out = TakeSpare(t.size());
    pos = 0;
    for (size_t a; (a = Find(t, "&#", pos)) != npos;) {
        out.append(t, pos, a - pos);
        pos = a + 2;
        size_t d = a + 2;
        int value = 0;
        while (d < t.size() && d - (a + 2) < 3 && t[d] >= '0' && t[d] <= '9') value = value * 10 + (t[d++] - '0');
        bool decimal = d > a + 2 && t[a + 2] != '0' && d < t.size() && t[d] == ';';
        if (decimal && value >= 32 && value <= 254 && value != '<' && value != '>') {
            out += static_cast<char>(value);
            pos = d + 1;
        } else {
            out.append("&#");
        }
    }
    out.append(t, pos);
    Become(rewritten, std::string());
    return out;
}

// Each run of blanks shrinks as replacing runs of 20, 19, ... 2 blanks by one blank, one
// length after the other, would leave it (in practice one blank, now and then two).
void CollapseBlankRuns(std::string& text) {
    static const std::string kBlanks(64, ' ');
    Cutter cutter(text);
    for (size_t p = 0; (p = FindExact(text, "  ", p)) != npos;) {
        size_t e = p + 2;
        while (e < text.size() && text[e] == ' ') ++e;
        size_t run = e - p;
        for (size_t n = 20; n >= 2; --n) run = run / n + run % n;
        if (run <= kBlanks.size()) {
            cutter.Cut(p, e, sv(kBlanks).substr(0, run));
        } else {
            cutter.Cut(p, e, std::string(run, ' '));
        }
        p = e;
    }
    cutter.Finish();
}

// Runs of bare line feeds (not the LF of a CR LF) that removing runs of 10, 9, ... 3 of them
// would remove; what that leaves (up to two) stays.
void DropBareLineFeedRuns(std::string& text) {
    Cutter cutter(text);
    for (size_t p = 0; (p = FindExact(text, "\n\n\n", p)) != npos;) {
        size_t e = p + 3;
        while (e < text.size() && text[e] == '\n') ++e;
        const size_t start = p > 0 && text[p - 1] == '\r' ? p + 1 : p;  // the LF of a CR LF is not bare
        size_t run = e - start;
        for (size_t n = 10; n >= 3; --n) run %= n;
        if (run != e - start) cutter.Cut(start, e, sv("\n\n").substr(0, run));
        p = e;
    }
    cutter.Finish();
}

// Blanks, dots and line breaks off the start; blanks and line breaks off the end, and a last
// line of nothing but dots (a POP3 end mark) with them. A sentence keeps its full stop.
void TrimEnds(std::string& t) {
    const sv text = t;
    size_t b = text.find_first_not_of(" .\r\n");
    if (b == npos) {
        t.clear();
        return;
    }
    size_t e = text.size();
    for (;;) {
        while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
        size_t lineStart = text.find_last_of('\n', e - 1);
        lineStart = lineStart == npos || lineStart < b ? b : lineStart + 1;
        sv line = text.substr(lineStart, e - lineStart);
        if (lineStart == b || line.find_first_not_of(". ") != npos) break;
        e = lineStart;
    }
    t.resize(e);
    t.erase(0, b);
}

std::string RemoteImageNote(int count, std::string address) {
    size_t d = address.find("//");
    size_t e = d == npos ? npos : address.find('/', d + 2);
    if (e != npos) address = address.substr(0, e + 1) + "...";
    const char* plural = count > 1 ? "s" : "";
    return "\r\n*** OM Note: This message contains " + std::to_string(count) + " link" + plural +
           " to images at URL " + address + "\r\n*** Opening this mail will retrieve the image" +
           plural + " from that site.\r\n" + std::string(80, '_') + "\r\n\r\n";
}

// The routes of CleanMessageBody.
std::string CleanBody(std::string& text, int mode, const BodyCleanHooks& hooks, std::string* tickerNote) {
    if (mode == WholeMessage && !HoldsCi(text, "<html") && !HoldsCi(text, "text/html")) {
        CleanPlainMessage(text);
        return text;
    }
    size_t h1 = FindCi(text, "<html");
    if (h1 != npos) {
        size_t h2 = FindCi(text, "</html>");
        if (h2 == npos) h2 = FindCi(text, "</html");
        if (h2 != npos && h1 < h2) {
            std::string w = TakeSpare(text.size());
            w.assign(text, h1, std::min(text.size(), h2 + 7) - h1);
            const std::string dashes = DashLine();
            ReplaceSeq(w, {{"<!-- *** START Ostra Mail QUOTE *** -->", dashes},
                           {"<!-- *** END Ostra Mail QUOTE *** -->", dashes},
                           {"&#0218", ""}});
            DecodeQpTextIn(w);
            return StripAndFinish(std::move(w), tickerNote);
        }
    }
    return CleanMimeText(text, mode, hooks, tickerNote);
}

}  // namespace

std::string TrackingScriptQuestion() {
    return std::string("Ostra Mail detected that this message contains a script ") +
           "that sends a confirmation of receipt to " + "http://" + ansi::Upper(TrackingServiceDomain) +
           " " + "without asking for permission to send it.\r\n\r\nDo you want to disable this script?";
}

CleanedBody CleanMessageBody(std::string& text, int mode, const BodyCleanHooks& hooks) {
    SpareScope scope;
    scanSteps = 0;
    CleanedBody result;
    result.text = CleanBody(text, mode, hooks, &result.TickerNote);
    result.scanSteps = scanSteps;
    return result;
}

std::string RemoveLinesContaining(std::string_view text, std::string& pattern) {
    pattern = ansi::Lower(pattern);
    std::string out = TakeSpare(text.size());
    size_t pos = 0;
    for (size_t a; (a = FindCi(text, pattern, pos)) != npos;) {
        size_t e = Find(text, kCrLf, a + 2);
        if (e == npos) break;
        out.append(text, pos, a - pos);
        pos = e + 2;
    }
    out.append(text, pos);
    return out;
}

std::string StripMarkupBlocks(std::string t, std::string* tickerNote) {
    SpareScope scope;
    size_t h = FindCi(t, "<HEAD");
    if (h != npos) {
        size_t e = FindCi(t, "</HEAD>", h);
        if (e != npos && h < e) Erase(t, 0, e + 7);  // whatever stood before the head goes too
    }
    CutBlocks(t, {"<STYLE", "</STYLE", 7});
    CutBlocks(t, {"<BUTTON", "</BUTTON", 8});
    for (sv frame : {"<! ---------- Start of Ostra Mail Full Screen", "<!-- *** Start of Ostra Mail Full Screen"}) {
        size_t f = FindCi(t, frame);
        if (f != npos) t.resize(f);
    }
    ReplaceIn(t, "==\r\n", "=");

    size_t f = FindCi(t, "FUNCTION SETUPTICKER() {");
    if (f != npos) {
        size_t m = FindCi(t, "MSG", f);
        size_t q1 = m == npos ? npos : Find(t, '"', m);
        size_t q2 = q1 == npos ? npos : Find(t, '"', q1 + 1);
        if (q2 != npos && tickerNote) *tickerNote = "*** " + ansi::Trim(sv(t).substr(q1 + 1, q2 - q1 - 1)) + " ***";
    }

    CutBlocks(t, {"<SCRIPT", "</SCRIPT>", 8});
    for (size_t p = 0; (p = FindCi(t, "</SCRIPT>", p)) != npos; p += 9) t.replace(p, 9, 9, ' ');
    {
        const std::string rule = std::string(DashRule) + kCrLf;
        const sv b = kBlankLine, n = kCrLf;
        ReplaceSeq(t, {{"<hr>", rule},      {"<HR>", rule},      {"<hr />", rule},    {"<HR />", rule},
                       {"[QUOTE]", rule},   {"[UNQUOTE]", rule}, {"[quote]", rule},   {"[unquote]", rule},
                       {"<p>", b},          {"<P>", b},          {"<br><br>", b},     {"<BR><BR>", b},
                       {"<br /><br />", b}, {"<BR /><BR />", b}, {"<br>", n},         {"<BR>", n},
                       {"<br/>", n},        {"<BR/>", n},        {"<br />", n},       {"<BR />", n},
                       {"&#xa0;", ""},      {"&#XA0;", ""}});
    }

    // Footers that mail, list and web-host services add.
    CutBlocks(t, {"<!-- |**|begin egp ", "<!-- |**|end egp ", 0, true});
    size_t a = FindCi(t, "<!-- adstart -->");
    size_t z = FindCi(t, "<!-- adend -->");
    if (a != npos && z != npos && a < z) Erase(t, a, std::min(z + 14, t.size()) - a);
    {
        // Teletype blocks that hold a group's "your use ... to unsubscribe" footer, from its
        // "Yahoo! Groups Links" heading when it has one.
        Cutter cutter(t);
        size_t heading = 0;
        bool headingKnown = false;
        for (size_t s = 0;;) {
            size_t ta = FindCi(t, "<tt>", s);
            if (ta == npos) break;
            size_t tz = FindCi(t, "</tt>", ta);
            if (tz == npos || !(ta < tz)) break;
            if (!headingKnown || (heading != npos && heading < ta)) {
                heading = FindCi(t, "yahoo! groups links", ta);
                headingKnown = true;
            }
            if (heading != npos && ta < heading && heading < tz) ta = heading;
            sv block = sv(t).substr(ta, tz - ta);
            s = std::min(tz + 5, t.size());
            if (HoldsCi(block, "your use") && HoldsCi(block, "to unsubscribe")) cutter.Cut(ta, s);
        }
        cutter.Finish();
    }
    a = RFindCi(t, "Do you Yahoo!?");
    if (a != npos) {
        z = FindCi(t, "</a>", a);
        if (z != npos && a < z && HoldsCi(sv(t).substr(a, z - a), ListServiceDomain)) Erase(t, a, z + 4 - a);
    }
    static const std::pair<sv, sv> kHostFrames[] = {
        {"<!-- start home free head", "!-- end home free head"},
        {"<!-- start home free foot", "!-- end home free foot"},
        {"<!-- begin beseen hit", "!-- end beseen hit"},
    };
    for (const auto& [start, end] : kHostFrames) {
        a = RFindCi(t, start);
        z = RFindCi(t, end);
        if (a == npos || z == npos || !(a < z)) continue;
        size_t g = Find(t, '>', z);
        if (g != npos) Erase(t, a, g + 1 - a);
    }

    CutBlocks(t, {"<STYLE", "</STYLE>", 7});
    CutBlocks(t, {"<X-", "</X-", 0, true});
    CutBlocks(t, {"<W:", "</W:", 0, true});
    CutBlocks(t, {"<?xml", "/>", 1, false, true});
    return t;
}

std::string FinishPlainText(std::string t) {
    SpareScope scope;
    ReplaceEach(t, {"<BR>\r\n", "<br>\r\n", "<BR>", "<br>", "<BR />\r\n", "<br />\r\n", "<BR />", "<br />"}, kCrLf);
    CutComments(t);
    CutTags(t, "<", {"BODY"});
    CutBlocks(t, {"<STYLE", "</STYLE>", 7});
    CutBlocks(t, {"<SCRIPT", "</SCRIPT>", 8});
    CutBlocks(t, {"<LAYER", "</LAYER>", 7});

    int remoteCount = 0;
    std::string remoteAddress;
    ReplacePictures(t, remoteCount, remoteAddress);

    MarkBlockEdges(t);
    CutTags(t, "<", {OML_KNOWN_TAGS});
    CutTags(t, "</", {OML_KNOWN_TAGS});
    LayOutBlockEdges(t);

    if (Find(t, '&') != npos) Become(t, ResolveEntities(t));
    RemoveChar(t, '\0');
    t.erase(t.find_last_not_of(' ') + 1);  // npos + 1 == 0: a text of blanks becomes empty
    static const Swap kEscapes[] = {
        {"id=", "id=\xFF"}, {"ID=", "ID=\xFF"}, {"\t", " "},  {"=20\r\n", " "}, {"=0D", "\r\n"},
        {"=09", " "},        {"&#9;", " "},       {"=20", " "}, {"=3D", "=\xFF"},
    };
    ReplaceSeq(t, kEscapes, std::size(kEscapes));
    CollapseBlankRuns(t);
    DecodeHexEscapesIn(t);

    {
        // Twice: a replacement can make another one. Then runs of 6, 5, 4 and 3 line breaks.
        const sv b = kBlankLine;
        ReplaceSeq(t, {{"\r\n \r\n", b},
                       {"\r\n \r\n", b},
                       {"\r\n\r\n\r\n\r\n\r\n\r\n", b},
                       {"\r\n\r\n\r\n\r\n\r\n", b},
                       {"\r\n\r\n\r\n\r\n", b},
                       {"\r\n\r\n\r\n", b},
                       {"\r\n {image} \r\n", "{image}\r\n"}});
    }
    if (Find(t, "&#") != npos) Become(t, ResolveNumericReferences(t));
    RemoveMarks(t);
    ReplaceSeq(t, {{"--[ Created using Ostra Mail -", ""},
                   {"--[ Created using FREEWARE Ostra Mail VOVU -", ""},
                   {"CLICK HERE ]--", ""}});
    CutAnyTags(t);

    // Escaped angle brackets only now, so that they can never be taken for a tag.
    ReplaceSeq(t, {{"&lt;", "<"}, {"&gt;", ">"}, {"&LT;", "<"}, {"&GT;", ">"}, {"&#60;", "<"}, {"&#62;", ">"}});

    TrimEnds(t);
    if (remoteCount >= 1) t = RemoteImageNote(remoteCount, remoteAddress) + t;
    DropBareLineFeedRuns(t);
    return t;
}
