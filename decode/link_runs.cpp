#include "decode/link_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_util.h"
#include "decode/kept_buffer.h"

RunSkipFlagSet RunSkipFlags;

namespace {

// The working copy of one phase, kept without rewriting the whole run for each anchor: the text
// up to the last anchor made, then the rest of the phase's input as it came, searched in any case.
// Both live in buffers the caller owns: `text` is the phase's input, and the text done is written
// into `spare`, so that no line takes fresh memory for a phase. Positions are 1-based as in the
// rules below; At(0) and At past the end give 0.
class WorkCopy {
public:
    WorkCopy(std::string& text, std::string& spare) : done_(spare), rest_(text) {
        done_.clear();
        done_.reserve(rest_.size() + rest_.size() / 4);
    }

    size_t size() const { return done_.size() + rest_.size() - cut_; }
    char At(size_t p) const { return p <= done_.size() ? (p ? done_[p - 1] : '\0') : Rest(p); }
    char LowerAt(size_t p) const { return ansi::ToLower(At(p)); }
    bool LowerAtIs(size_t p, std::string_view s) const {
        for (size_t j = 0; j < s.size(); ++j)
            if (LowerAt(p + j) != s[j]) return false;
        return true;
    }

    // The next `what` (lower case) at or after `from` in the lower-case copy; 0 when none.
    size_t Find(std::string_view what, size_t from) {
        size_t i = from - 1;
        const size_t d = done_.size();
        for (; i < d; ++i)  // from within the text already done: a step or two at most
            if (LowerAtIs(i + 1, what)) return i + 1;
        const size_t at = FindInRest(what, cut_ + (i - d));
        return at == std::string::npos ? 0 : at - cut_ + d + 1;
    }

    // s..e (both included) written over `out`.
    void SubInto(size_t s, size_t e, std::string& out) const {
        out.clear();
        if (e < s) return;
        const size_t d = done_.size();
        if (s <= d) out.append(done_, s - 1, std::min(e, d) - (s - 1));
        if (e > d) {
            const size_t from = cut_ + (std::max(s, d + 1) - 1 - d), to = std::min(cut_ + (e - d), rest_.size());
            if (to > from) out.append(rest_, from, to - from);
        }
    }

    // s..e replaced by `with`, which is kept with the text before it.
    void Replace(size_t s, size_t e, std::string_view with) {
        const size_t d = done_.size();
        if (s > d) {
            done_.append(rest_, cut_, s - 1 - d);
            done_ += with;
            cut_ += e - d;
            return;
        }
        // A start inside the text already done (the start scan stops at an anchor's ">"): rebuild.
        std::string all = Text();
        all.replace(s - 1, e - s + 1, with);
        done_.assign(all, 0, s - 1 + with.size());
        rest_.swap(all);
        cut_ = done_.size();
        found_ = 0;
    }

    // The rest; before the first anchor, the whole copy.
    std::string_view RestText() const { return std::string_view(rest_).substr(std::min(cut_, rest_.size())); }
    std::string Text() const { return done_ + rest_.substr(std::min(cut_, rest_.size())); }
    // The whole text into the caller's `text`; `spare` gets the phase's input buffer for the next one.
    void Finish() {
        done_.append(rest_, std::min(cut_, rest_.size()));
        done_.swap(rest_);
    }

private:
    char Rest(size_t p) const {
        const size_t i = cut_ + (p - 1 - done_.size());
        return i < rest_.size() ? rest_[i] : '\0';
    }

    // The rest never changes, so each marker's last search answers every later one that starts
    // between its start and what it found: a run with no "http://" left is not searched again
    // for each of its "https://" addresses.
    size_t FindInRest(std::string_view what, size_t from) {
        for (size_t k = 0; k < found_; ++k) {
            Found& f = founds_[k];
            if (f.what != what) continue;
            if (from >= f.from && (f.at == std::string::npos || from <= f.at)) return f.at;
            f = {what, from, ansi::FindNoCase(rest_, what, from)};
            return f.at;
        }
        const size_t at = ansi::FindNoCase(rest_, what, from);
        if (found_ < std::size(founds_)) founds_[found_++] = {what, from, at};
        return at;
    }

    std::string& done_;
    std::string& rest_;
    size_t cut_ = 0;  // where the rest starts in rest_
    struct Found {
        std::string_view what;
        size_t from, at;
    };
    Found founds_[4];  // a phase looks for three texts at most
    size_t found_ = 0;
};

bool Two(const WorkCopy& w, size_t p, const char* s) { return w.At(p) == s[0] && w.At(p + 1) == s[1]; }
bool Before(const WorkCopy& w, size_t d, std::string_view s) { return d > s.size() && w.LowerAtIs(d - s.size(), s); }

// A set of bytes looked up in one step; the NUL byte is never in it.
struct ByteSet {
    bool has[256] = {};
    constexpr explicit ByteSet(std::string_view bytes) {
        for (char c : bytes) has[static_cast<unsigned char>(c)] = true;
    }
};
bool In(char c, const ByteSet& set) { return set.has[static_cast<unsigned char>(c)]; }

bool Has(std::string_view s, std::string_view what) { return ansi::Find(s, what) != ansi::npos; }

enum class Phase { Web, Www, Mail };

// The last start scan since the last anchor: a scan from a later marker that gets down to its
// marker goes on just as that one did, so it ends where that one ended.
struct StartScan {
    size_t from = 0, start = 0;
};

// Where the address around the marker starts; 0 when the whole run must stay as it came.
size_t StartOf(const WorkCopy& w, size_t m, Phase phase, StartScan& last) {
    if (m == 1) return 1;
    static constexpr ByteSet kMailStops(" >;(){}[]*',\n\t"), kWebStops(" >(){}[]*',\n\t");
    const ByteSet& backStops = phase == Phase::Mail ? kMailStops : kWebStops;
    for (size_t d = m; d >= 1; --d) {
        if (d == last.from) return last.start;
        if (phase != Phase::Mail) {
            if ((d > 4 && (Before(w, d, "url(") || Before(w, d, "=3d'") || Before(w, d, "=3d\""))) ||
                (d > 3 && Before(w, d, "=3d")) || (d > 1 && w.At(d - 1) == '=') || (d > 2 && Before(w, d, "('")) ||
                (phase == Phase::Web && Two(w, d, "<!")))
                return 0;
        }
        const char c = w.At(d);
        if (c == '"' || c == '<') return d;
        if (d > 1 && w.At(d - 1) == '"' && c == ' ') return d - 1;
        if (d > 1 && w.At(d - 1) == '.' && c == '.') return d + 1;
        if (In(c, backStops)) return d + 1;
    }
    return 1;
}

size_t EndOf(const WorkCopy& w, size_t first, Phase phase) {
    static constexpr ByteSet kWebStops(" <:(){}[]*'!\r\t"), kWwwStops(" <:(){}[]*',!\r"),
        kMailStops(" <:;(){}[]*',!\r\n\t");
    const ByteSet& foreStops = phase == Phase::Web ? kWebStops : phase == Phase::Www ? kWwwStops : kMailStops;
    if (first > w.size()) return w.size();
    for (size_t f = first; f <= w.size(); ++f) {
        const char c = w.At(f);
        if (c == '"' || c == '>') return f;
        if (c == ' ' && w.At(f + 1) == '"') return f + 1;
        if (Two(w, f, "..") || (phase == Phase::Web && Two(w, f, ", "))) return f - 1;
        if (In(c, foreStops)) return f - 1;
    }
    return w.size();
}

// Whether the text holds `what` (lower case) in any case.
bool HasNoCase(std::string_view text, std::string_view what) { return ansi::FindNoCase(text, what) != ansi::npos; }

// The anchor for a candidate address of a phase, added to `out`.
void AppendAnchor(std::string& out, Phase phase, std::string_view c, int qpForm) {
    std::string_view target = "http://";
    if (phase == Phase::Web) {
        out += qpForm ? "<a href=3D\"" : "<a href=\"";
        if (HasNoCase(c, "http://") || HasNoCase(c, "https://")) target = {};
    } else {
        out += qpForm ? "<a href=3D \"" : "<a href=\"";
        if (phase == Phase::Mail) target = HasNoCase(c, "mailto:") ? std::string_view() : "mailto:";
    }
    out += target;
    out += c;
    out += "\">";
    if (phase == Phase::Mail && target.empty()) {
        out += ansi::ReplaceAll(ansi::ReplaceAll(c, "MAILTO:", ""), "mailto:", "");
    } else {
        out += c;
    }
    out += "</a>";
}

// Whether the text holds a marker, in any case, that keeps the mail phase from making anchors
// ("cid:", "cite=", "title="): one walk over the text in place of a search for each, eight bytes
// at a time up to a "c" or "t".
bool BarsMailLinks(std::string_view text) {
    // Only the ASCII letter and its capital have `lower` (a letter) as their lower case.
    auto is = [&](size_t i, char lower) { return (static_cast<unsigned char>(text[i]) | 0x20) == lower; };
    const size_t n = text.size();
    auto markerAt = [&](size_t i) {  // i + 4 <= n
        if (is(i, 'c'))
            return is(i + 1, 'i') && ((is(i + 2, 'd') && text[i + 3] == ':') ||
                                      (i + 5 <= n && is(i + 2, 't') && is(i + 3, 'e') && text[i + 4] == '='));
        return is(i, 't') && i + 6 <= n && is(i + 1, 'i') && is(i + 2, 't') && is(i + 3, 'l') && is(i + 4, 'e') &&
               text[i + 5] == '=';
    };
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = ones * 0x80, lowerC = ones * 'c', lowerT = ones * 't';
    size_t i = 0;
    while (i + 4 <= n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, text.data() + i, sizeof w);
            w |= ones * 0x20;
            const std::uint64_t xc = w ^ lowerC, xt = w ^ lowerT;
            // No zero byte in either: no "c" or "t" among the eight (a flag may be false, never missed).
            if (!((((xc - ones) & ~xc) | ((xt - ones) & ~xt)) & highs)) {
                i += 8;
                continue;
            }
        }
        for (const size_t stop = std::min(i + 8, n - 3); i < stop; ++i)
            if (markerAt(i)) return true;
    }
    return false;
}

// One anchor a phase put in: it replaced [begin, end) of the working copy as it was then, and
// its candidate stood at [candBegin, candEnd). 0-based.
struct Edit {
    size_t begin, end, candBegin, candEnd, size;
};

// Anchors already in the working copy, [begin, end) 0-based, left to right.
using Anchored = std::vector<std::pair<size_t, size_t>>;

// The anchors of one run, phase by phase.
struct RunEdits {
    Phase first = Phase::Web;
    std::vector<Edit> firstEdits, mailEdits;
    void clear() {
        firstEdits.clear();
        mailEdits.clear();
    }
};

// A stretch of the linked line: text of the reading [from, to), or the anchor `anchor`.
struct Piece {
    size_t from = 0, to = 0;
    int anchor = -1;
};

struct ReadAnchor {
    Phase phase;
    size_t candFrom, candTo;  // the candidate in the reading
    size_t size;              // the anchor's length in the working copy
};

// The pass's working memory, kept from line to line and from body to body: a line that takes
// fresh memory for each of its steps costs more than the linking itself.
struct Buffers {
    std::string candidate, anchor;    // one anchor of a phase
    std::string linked, spare;        // a run through its phases
    std::string reading;              // a line with escaped characters, as it reads
    std::vector<size_t> at;           // where each character of the reading stands in the line
    RunEdits edits, ownEdits;
    Anchored anchored;
    std::vector<Piece> pieces, placed;
    std::vector<ReadAnchor> anchors;

    // Those grown past `keep` bytes for a very long line are given back.
    void Trim(size_t keep) {
        for (std::string* b : {&candidate, &anchor, &linked, &spare, &reading})
            if (b->capacity() > keep) std::string().swap(*b);
        if (at.capacity() * sizeof(size_t) > keep) std::vector<size_t>().swap(at);
        for (std::vector<Edit>* v : {&edits.firstEdits, &edits.mailEdits, &ownEdits.firstEdits, &ownEdits.mailEdits})
            if (v->capacity() * sizeof(Edit) > keep) std::vector<Edit>().swap(*v);
        if (anchored.capacity() * sizeof(anchored[0]) > keep) Anchored().swap(anchored);
        for (std::vector<Piece>* v : {&pieces, &placed})
            if (v->capacity() * sizeof(Piece) > keep) std::vector<Piece>().swap(*v);
        if (anchors.capacity() * sizeof(ReadAnchor) > keep) std::vector<ReadAnchor>().swap(anchors);
    }
};

Buffers& Scratch() {
    thread_local Buffers buffers;
    return buffers;
}

// One phase over the working copy; false when the whole run must come back unchanged (`text` is
// then of no use). Each anchor made is noted in `edits` when given (in the order made, left to
// right). An "@" within `anchored` is passed over, so that no anchor is made inside another one.
bool RunPhase(std::string& text, std::string& spare, Phase phase, int qpForm, std::vector<Edit>* edits,
              const Anchored* anchored = nullptr) {
    WorkCopy w(text, spare);
    std::string& candidate = Scratch().candidate;
    std::string& anchor = Scratch().anchor;
    StartScan lastScan;
    // Anchors begin with "<" and end with ">", so only an anchor's own text can add a marker
    // that bars mail links. The run is read for them at its first "@", before any anchor.
    bool noMail = false, noMailRead = false;
    size_t pos = 1;
    size_t r = 0;         // the first anchored span not yet passed
    long long shift = 0;  // what this phase's anchors added before the spans still ahead
    for (;;) {
        size_t m = 0;
        if (phase == Phase::Web) {
            m = w.Find("http://", pos);
            if (!m) m = w.Find("https://", pos);
        } else if (phase == Phase::Www) {
            m = w.Find("www.", pos);
            if (!m) m = w.Find("www-", pos);
        } else {
            m = w.Find("@", pos);
            if (m && !noMailRead) noMail = BarsMailLinks(w.RestText()), noMailRead = true;
            if (m && noMail) break;
        }
        if (!m) break;
        if (anchored) {
            auto at = [&](size_t p) { return static_cast<size_t>(static_cast<long long>(p) + shift); };
            while (r < anchored->size() && at((*anchored)[r].second) < m) ++r;
            if (r < anchored->size() && at((*anchored)[r].first) < m) {
                pos = at((*anchored)[r].second) + 1;
                continue;
            }
        }
        size_t s = StartOf(w, m, phase, lastScan);
        if (s == 0) return false;
        if (m > 1) lastScan = {m, s};
        size_t e = EndOf(w, phase == Phase::Mail ? m + 1 : m + 7, phase);
        if (phase == Phase::Mail && m == w.size()) e = w.size();
        // The candidate is [cb, ce) of the working copy, 0-based.
        size_t cb = s - 1, ce = e >= s ? e : cb;
        auto at0 = [&](size_t i) { return w.At(i + 1); };
        if (phase == Phase::Www) {
            while (cb < ce && at0(cb) == ' ') ++cb;
            while (ce > cb && at0(ce - 1) == ' ') --ce;
        }
        while (cb < ce && (at0(cb) == '.' || at0(cb) == ' ')) ++cb, ++s;
        while (ce > cb && (at0(ce - 1) == '.' || at0(ce - 1) == ' ')) --ce, --e;
        w.SubInto(cb + 1, ce, candidate);
        const size_t next = e + 1 > m ? e + 1 : m + 1;
        bool noAddress = !Has(candidate, ".");
        if (phase == Phase::Www)
            noAddress = noAddress || Has(candidate, "..") || HasNoCase(candidate, "wwww") || Has(candidate, " ");
        if (noAddress) {
            pos = next;
            continue;
        }
        if (Has(candidate, "\"")) {
            size_t a = w.Find("</a>", e > 0 ? e : 1);
            pos = a > m ? a : next;
            continue;
        }
        // Blanks and angle brackets leave the text with the span (for www addresses too, so that
        // "<www.a.org>" gives a working link).
        size_t tb = 0, te = candidate.size();
        auto trimmed = [](char c) { return c == ' ' || c == '<' || c == '>'; };
        while (tb < te && trimmed(candidate[tb])) ++tb;
        while (te > tb && trimmed(candidate[te - 1])) --te;
        anchor.clear();
        AppendAnchor(anchor, phase, std::string_view(candidate).substr(tb, te - tb), qpForm);
        if (phase == Phase::Mail) noMail = noMail || BarsMailLinks(anchor);
        if (edits) edits->push_back({s - 1, e, cb + tb, cb + te, anchor.size()});
        shift += static_cast<long long>(anchor.size()) - static_cast<long long>(e - (s - 1));
        w.Replace(s, e, anchor);
        lastScan = {};
        pos = s + anchor.size();
    }
    w.Finish();
    return true;
}

// The tags the link pass reacts to, each a bit of a line's marks.
enum Mark : unsigned {
    ScriptOpen = 1u << 0, ScriptClose = 1u << 1, ObjectOpen = 1u << 2, ObjectClose = 1u << 3,
    AppletOpen = 1u << 4, AppletClose = 1u << 5, FormOpen = 1u << 6, FormClose = 1u << 7,
    TextareaOpen = 1u << 8, TextareaClose = 1u << 9, HeadOpen = 1u << 10, HeadClose = 1u << 11,
    PreOpen = 1u << 12, PreClose = 1u << 13, EmbedOpen = 1u << 14, MetaOpen = 1u << 15,
    HtmlClose = 1u << 16, BodyClose = 1u << 17,
};

struct MarkText {
    std::string_view text;  // lower case, starting with "<"
    Mark mark;
};
constexpr MarkText kMarks[] = {
    {"<script", ScriptOpen},     {"</script", ScriptClose},     {"<object", ObjectOpen}, {"</object", ObjectClose},
    {"<applet", AppletOpen},     {"</applet", AppletClose},     {"<form", FormOpen},     {"</form", FormClose},
    {"<textarea", TextareaOpen}, {"</textarea", TextareaClose}, {"<head", HeadOpen},     {"</head", HeadClose},
    {"<pre", PreOpen},           {"</pre", PreClose},           {"<embed", EmbedOpen},   {"<meta ", MetaOpen},
    {"</html", HtmlClose},       {"</body", BodyClose},
};

constexpr bool MarksInBitOrder() {
    for (size_t k = 0; k < std::size(kMarks); ++k)
        if (kMarks[k].mark != 1u << k) return false;
    return true;
}
static_assert(MarksInBitOrder(), "kMarks[k] is the tag of bit k");

// The tags by the first letter of their name, opening ([0]) and closing ([1]), as marks.
struct MarksByLetter {
    unsigned of[2][256] = {};
    constexpr MarksByLetter() {
        for (const MarkText& m : kMarks) {
            const bool close = m.text[1] == '/';
            of[close][static_cast<unsigned char>(m.text[close ? 2 : 1])] |= m.mark;
        }
    }
};
constexpr MarksByLetter kMarksByLetter;

// Which of the tags the text holds, in any case: at each "<", only the tags whose name starts
// with the letter after it are compared.
unsigned MarksOf(std::string_view text) {
    unsigned marks = 0;
    const char* d = text.data();
    const size_t n = text.size();
    for (size_t i = ansi::FindByte(text, '<'); i != ansi::npos; i = ansi::FindByte(text, '<', i + 1)) {
        const bool close = i + 1 < n && d[i + 1] == '/';
        const size_t at = i + 1 + (close ? 1 : 0);  // the name's first letter
        if (at >= n) continue;
        // Only a lower-case ASCII letter and its capital give that letter with 0x20 set.
        unsigned candidates = kMarksByLetter.of[close][static_cast<unsigned char>(d[at]) | 0x20] & ~marks;
        for (; candidates; candidates &= candidates - 1) {
            const MarkText& m = kMarks[std::countr_zero(candidates)];
            if (n - i < m.text.size()) continue;
            size_t j = at - i + 1;
            while (j < m.text.size() && ansi::ToLower(d[i + j]) == m.text[j]) ++j;
            if (j == m.text.size()) marks |= m.mark;
        }
    }
    return marks;
}

// Whether the text holds `stem` (lower case) in any case followed by `one` or by `other` (either
// in any case): one search for the two markers of a phase.
bool HoldsMarker(std::string_view text, std::string_view stem, std::string_view one, std::string_view other) {
    for (size_t i = ansi::FindNoCase(text, stem); i != ansi::npos; i = ansi::FindNoCase(text, stem, i + 1)) {
        const std::string_view after = text.substr(i + stem.size());
        if (ansi::StartsWithNoCase(after, one) || ansi::StartsWithNoCase(after, other)) return true;
    }
    return false;
}

// `written` is the line as it stands on the page, `marks` its tags: only its tags open and close
// blocks (an escaped "&lt;script&gt;" is text). The addresses are looked for in `run`. False when
// the run stays as it came; `out` then is of no use. `spare` is a buffer the phases work in.
bool LinkRunInto(std::string_view run, unsigned marks, int qpForm, RunEdits* edits, std::string& out,
                 std::string& spare) {
    if (!edits) edits = &Scratch().ownEdits;
    edits->clear();
    struct Block {
        bool& flag;
        Mark open, close;
    };
    Block blocks[] = {{RunSkipFlags.script, ScriptOpen, ScriptClose},
                      {RunSkipFlags.object, ObjectOpen, ObjectClose},
                      {RunSkipFlags.applet, AppletOpen, AppletClose},
                      {RunSkipFlags.form, FormOpen, FormClose},
                      {RunSkipFlags.textarea, TextareaOpen, TextareaClose}};
    for (Block& b : blocks)
        if (marks & b.open) b.flag = true;
    if ((marks & ScriptOpen) && (marks & ScriptClose)) {
        RunSkipFlags.script = false;
        return false;
    }
    for (Block& b : blocks)
        if (b.flag) {
            if (marks & b.close) b.flag = false;
            return false;
        }
    if (marks & (EmbedOpen | MetaOpen)) return false;
    const Phase first = HoldsMarker(run, "http", "://", "s://") ? Phase::Web : Phase::Www;
    edits->first = first;
    // A run without a single marker of any phase stays as it is: most lines hold none.
    if (first == Phase::Www && !HoldsMarker(run, "www", ".", "-") && !Has(run, "@")) return false;
    out.assign(run);
    if (!RunPhase(out, spare, first, qpForm, &edits->firstEdits)) {
        edits->firstEdits.clear();
        return false;
    }
    // Each anchor of the first phase stays where it was put: the later ones stand after it.
    Anchored& anchored = Scratch().anchored;
    anchored.clear();
    for (const Edit& e : edits->firstEdits) anchored.emplace_back(e.begin, e.begin + e.size);
    RunPhase(out, spare, Phase::Mail, qpForm, &edits->mailEdits, &anchored);
    return true;
}

}  // namespace

std::string LinkifyTextRun(const std::string& run, int qpForm) {
    Buffers& b = Scratch();
    return LinkRunInto(run, MarksOf(run), qpForm, nullptr, b.linked, b.spare) ? b.linked : run;
}

BodySkipFlagSet BodySkipFlags;

void ResetLinkSkipFlags() {
    RunSkipFlags = {};
    BodySkipFlags = {};
}

namespace {

// The escaped characters a line is linked as it reads.
struct EntityForm {
    std::string_view text;
    char reads;
};
constexpr EntityForm kEntityForms[] = {{"&lt;", '<'},    {"&gt;", '>'},    {"&quot;", '"'}, {"&amp;", '&'},
                                       {"&LT;", '<'},    {"&GT;", '>'},    {"&QUOT;", '"'}, {"&AMP;", '&'}};

// The entity form at `i` of the line, or null.
const EntityForm* EntityAt(std::string_view line, size_t i) {
    if (line[i] != '&' || i + 1 >= line.size()) return nullptr;
    const char second = line[i + 1];
    for (const EntityForm& e : kEntityForms)
        if (e.text[1] == second && line.compare(i, e.text.size(), e.text) == 0) return &e;
    return nullptr;
}

// Puts one phase's anchors (made left to right on the working copy) into the pieces. False when
// an anchor does not lie inside the text of the reading.
bool PlacePhase(std::vector<Piece>& pieces, std::vector<ReadAnchor>& anchors, Phase phase,
                const std::vector<Edit>& edits) {
    if (edits.empty()) return true;
    std::vector<Piece>& out = Scratch().placed;
    out.clear();
    size_t k = 0, off = 0;  // off: where the piece starts in the copy the phase began with
    long long shift = 0;    // what the phase's earlier anchors added to the copy
    auto begin = [&](size_t i) { return static_cast<size_t>(static_cast<long long>(edits[i].begin) - shift); };
    for (const Piece& p : pieces) {
        if (p.anchor >= 0) {
            const size_t len = anchors[static_cast<size_t>(p.anchor)].size;
            if (k < edits.size() && begin(k) < off + len) return false;
            out.push_back(p);
            off += len;
            continue;
        }
        const size_t len = p.to - p.from;
        size_t cur = p.from;
        while (k < edits.size() && begin(k) < off + len) {
            const Edit& e = edits[k];
            const size_t b = begin(k), end = b + (e.end - e.begin);
            if (b < off + (cur - p.from) || end > off + len) return false;
            const size_t cb = b + (e.candBegin - e.begin), ce = b + (e.candEnd - e.begin);
            if (p.from + (b - off) > cur) out.push_back({cur, p.from + (b - off), -1});
            anchors.push_back({phase, p.from + (cb - off), p.from + (ce - off), e.size});
            out.push_back({0, 0, static_cast<int>(anchors.size() - 1)});
            cur = p.from + (end - off);
            shift += static_cast<long long>(e.size) - static_cast<long long>(e.end - e.begin);
            ++k;
        }
        if (p.to > cur) out.push_back({cur, p.to, -1});
        off += len;
    }
    if (k < edits.size()) return false;
    pieces.swap(out);
    return true;
}

// A line that holds escaped characters, linked as it reads; what is written keeps every
// character outside the anchors as it stood, and each anchor is made of its candidate as
// written (entities included), so escaped text never becomes markup. `marks` are the line's tags.
// False when the line stays as it is; else the linked line is in `out`. `out` and `spare` are
// buffers the phases work in; the line must lie in neither.
bool LinkEscapedLine(std::string_view line, unsigned marks, int qpForm, std::string& out, std::string& spare) {
    Buffers& b = Scratch();
    std::string& reading = b.reading;
    std::vector<size_t>& at = b.at;  // where each character of the reading starts in the line; one more at the end
    reading.clear();
    at.clear();
    for (size_t i = 0; i < line.size();) {
        size_t amp = ansi::FindByte(line, '&', i);
        if (amp == ansi::npos) amp = line.size();
        reading.append(line, i, amp - i);
        for (; i < amp; ++i) at.push_back(i);
        if (amp == line.size()) break;
        at.push_back(amp);
        if (const EntityForm* e = EntityAt(line, amp)) {
            reading += e->reads;
            i = amp + e->text.size();
        } else {
            reading += '&';
            i = amp + 1;
        }
    }
    at.push_back(line.size());
    RunEdits& edits = b.edits;
    LinkRunInto(reading, marks, qpForm, &edits, out, spare);
    if (edits.firstEdits.empty() && edits.mailEdits.empty()) return false;
    std::vector<Piece>& pieces = b.pieces;
    std::vector<ReadAnchor>& anchors = b.anchors;
    pieces.assign(1, Piece{0, reading.size(), -1});
    anchors.clear();
    if (!PlacePhase(pieces, anchors, edits.first, edits.firstEdits) ||
        !PlacePhase(pieces, anchors, Phase::Mail, edits.mailEdits))
        return false;
    out.clear();
    for (const Piece& p : pieces) {
        if (p.anchor < 0) {
            out.append(line, at[p.from], at[p.to] - at[p.from]);
            continue;
        }
        const ReadAnchor& a = anchors[static_cast<size_t>(p.anchor)];
        AppendAnchor(out, a.phase, line.substr(at[a.candFrom], at[a.candTo] - at[a.candFrom]), qpForm);
    }
    return true;
}

bool HoldsEntityForm(std::string_view line) {
    for (size_t i = ansi::FindByte(line, '&'); i != ansi::npos; i = ansi::FindByte(line, '&', i + 1))
        if (EntityAt(line, i)) return true;
    return false;
}

}  // namespace

void LinkifyHtmlBodyInto(std::string_view text, std::string& result) {
    result.clear();
    if (HasNoCase(text, "incredimail")) {
        result.assign(text);
        return;
    }
    const int qpForm = Has(text, "=3D") ? 1 : 0;
    const size_t body = ansi::FindNoCase(text, "<body");
    // Room for the anchors up front: growing a long page copies it into fresh memory, which costs
    // more than the linking (only the pages written are touched). A text with an address on
    // every line nearly doubles.
    result.reserve(2 * text.size());
    std::string_view walked = text;
    if (body != std::string::npos) {
        walked = text.substr(body);
        BodySkipFlags = {};
        if (HasNoCase(walked, "<a ") && !HasNoCase(walked, "&lt;")) {
            result.assign(text);
            return;
        }
        result.append(text, 0, body);
    }
    struct Block {
        bool BodySkipFlagSet::*flag;
        Mark open, close;
    };
    static const Block blocks[] = {
        {&BodySkipFlagSet::script, ScriptOpen, ScriptClose},       {&BodySkipFlagSet::object, ObjectOpen, ObjectClose},
        {&BodySkipFlagSet::applet, AppletOpen, AppletClose},       {&BodySkipFlagSet::form, FormOpen, FormClose},
        {&BodySkipFlagSet::textarea, TextareaOpen, TextareaClose}, {&BodySkipFlagSet::head, HeadOpen, HeadClose},
        {&BodySkipFlagSet::pre, PreOpen, PreClose},
    };
    auto anySet = [] {
        for (const Block& b : blocks)
            if (BodySkipFlags.*b.flag) return true;
        return false;
    };
    // One working line, one linked line and the buffer the phases work in, reused for every line
    // and kept for the next body: fresh memory for a long line costs more than linking it.
    thread_local std::string logical, linked, spare;
    struct Release {
        ~Release() {
            for (std::string* b : {&logical, &linked, &spare}) GiveBackIfLong(*b);
            Scratch().Trim(kKeptBufferLimit);
        }
    } release;
    // Sized for each line that needs more, to the line with its anchors: grown by doubling, a
    // buffer of a few MB would pass the keep limit and be given back after every body, and one
    // sized for the whole body is given back after a body of many short lines.
    auto fit = [](std::string& b, size_t need) {
        if (b.capacity() >= need) return;
        std::string sized;
        sized.reserve(need);
        b.swap(sized);
    };
    size_t pos = 0;
    while (pos < walked.size()) {
        // The logical line: one line of the body as it stands, or the lines joined in `logical`.
        std::string_view current;
        unsigned marks = 0;
        bool whole = false, skipped = false;
        logical.clear();
        while (pos < walked.size()) {
            const size_t end = std::min(ansi::FindByte(walked, '\r', pos), walked.size());
            size_t next = end == walked.size() ? walked.size() : end + 1;
            if (next < walked.size() && walked[next] == '\n' && next == end + 1) ++next;
            const std::string_view line = walked.substr(pos, end - pos);
            pos = next;
            const unsigned lineMarks = MarksOf(line);
            for (const Block& b : blocks)
                if (lineMarks & b.open) BodySkipFlags.*b.flag = true;
            const bool last = anySet();
            if (!last) {
                if (line.empty()) break;
                if (line.size() >= 3 && line.compare(line.size() - 3, 3, "=20") == 0) {
                    logical.append(line.substr(0, line.size() - 3));
                    logical += ' ';
                    continue;
                }
                if (line.back() == '=') {
                    logical.append(line.substr(0, line.size() - 1));
                    continue;
                }
            }
            skipped = last;
            if (logical.empty()) {
                current = line;
                marks = lineMarks;
                whole = true;
            } else {
                logical += line;
            }
            break;
        }
        if (!whole) {
            current = logical;
            marks = MarksOf(logical);
        }
        if (!skipped) {
            fit(linked, current.size() + current.size() / 2);
            fit(spare, current.size() + current.size() / 2);
            const bool linkedLine = HoldsEntityForm(current) ? LinkEscapedLine(current, marks, qpForm, linked, spare)
                                                             : LinkRunInto(current, marks, qpForm, nullptr, linked, spare);
            if (linkedLine) {
                current = linked;
                marks = MarksOf(linked);
            }
        }
        result += current;
        result += "\r\n";
        for (const Block& b : blocks)
            if ((BodySkipFlags.*b.flag) && (marks & b.close)) BodySkipFlags.*b.flag = false;
        if (body != std::string::npos && (marks & (HtmlClose | BodyClose))) {
            // The rest as it stands, but a carriage return alone ends its line with a line feed too.
            for (size_t i = pos; i < walked.size();) {
                const size_t at = std::min(ansi::FindByte(walked, '\r', i), walked.size());
                result.append(walked.substr(i, at == walked.size() ? at - i : at + 1 - i));
                if (at == walked.size()) break;
                if (at + 1 == walked.size() || walked[at + 1] != '\n') result += '\n';
                i = at + 1;
            }
            break;
        }
    }
}

std::string LinkifyHtmlBody(const std::string& text) {
    std::string out;
    LinkifyHtmlBodyInto(text, out);
    return out;
}
