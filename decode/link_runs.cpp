#include "decode/link_runs.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_util.h"

RunSkipFlagSet RunSkipFlags;

namespace {

// The working copy of one phase, kept without rewriting the whole run for each anchor: the text
// up to the last anchor made, then the rest of the phase's input as it came, searched in any case.
// `spare` is a buffer of an earlier phase the text done is written into, so that a long run does
// not take fresh memory for each phase. Positions are 1-based as in the rules below; At(0) and At
// past the end give 0.
class WorkCopy {
public:
    WorkCopy(std::string text, std::string spare) : done_(std::move(spare)), rest_(std::move(text)) {
        done_.clear();
        done_.reserve(rest_.size() + rest_.size() / 4);
    }

    size_t size() const { return done_.size() + rest_.size() - cut_; }
    char At(size_t p) const { return p <= done_.size() ? (p ? done_[p - 1] : '\0') : Rest(rest_, p); }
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

    std::string Sub(size_t s, size_t e) const {  // s..e, both included
        std::string out;
        for (size_t p = s; p <= e; ++p) out += At(p);
        return out;
    }

    // s..e replaced by `with`, which is kept with the text before it.
    void Replace(size_t s, size_t e, const std::string& with) {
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
        done_ = all.substr(0, s - 1 + with.size());
        rest_ = std::move(all);
        cut_ = done_.size();
        found_.clear();
    }

    // The rest; before the first anchor, the whole copy.
    std::string_view RestText() const { return std::string_view(rest_).substr(std::min(cut_, rest_.size())); }
    std::string Text() const { return done_ + rest_.substr(std::min(cut_, rest_.size())); }
    // The whole text; `spare` gets the phase's input buffer for the next one.
    std::string TakeText(std::string& spare) && {
        done_.append(rest_, std::min(cut_, rest_.size()));
        spare = std::move(rest_);
        return std::move(done_);
    }

private:
    char Rest(const std::string& rest, size_t p) const {
        const size_t i = cut_ + (p - 1 - done_.size());
        return i < rest.size() ? rest[i] : '\0';
    }

    // The rest never changes, so each marker's last search answers every later one that starts
    // between its start and what it found: a run with no "http://" left is not searched again
    // for each of its "https://" addresses.
    size_t FindInRest(std::string_view what, size_t from) {
        for (Found& f : found_) {
            if (f.what != what) continue;
            if (from >= f.from && (f.at == std::string::npos || from <= f.at)) return f.at;
            f = {what, from, ansi::FindNoCase(rest_, what, from)};
            return f.at;
        }
        found_.push_back({what, from, ansi::FindNoCase(rest_, what, from)});
        return found_.back().at;
    }

    std::string done_;
    std::string rest_;
    size_t cut_ = 0;  // where the rest starts in rest_
    struct Found {
        std::string_view what;
        size_t from, at;
    };
    std::vector<Found> found_;
};

bool Two(const WorkCopy& w, size_t p, const char* s) { return w.At(p) == s[0] && w.At(p + 1) == s[1]; }
bool Before(const WorkCopy& w, size_t d, std::string_view s) { return d > s.size() && w.LowerAtIs(d - s.size(), s); }
bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
bool Has(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

enum class Phase { Web, Www, Mail };

// The last start scan since the last anchor: a scan from a later marker that gets down to its
// marker goes on just as that one did, so it ends where that one ended.
struct StartScan {
    size_t from = 0, start = 0;
};

// Where the address around the marker starts; 0 when the whole run must stay as it came.
size_t StartOf(const WorkCopy& w, size_t m, Phase phase, StartScan& last) {
    if (m == 1) return 1;
    const char* backStops = phase == Phase::Mail ? " >;(){}[]*',\n\t" : " >(){}[]*',\n\t";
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
    const char* foreStops = phase == Phase::Web    ? " <:(){}[]*'!\r\t"
                            : phase == Phase::Www ? " <:(){}[]*',!\r"
                                                   : " <:;(){}[]*',!\r\n\t";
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

// The anchor for a candidate address of a phase.
std::string MakeAnchor(Phase phase, std::string_view candidate, int qpForm) {
    const std::string c(candidate);
    const std::string lc = ansi::Lower(c);
    if (phase == Phase::Web) {
        const std::string target = Has(lc, "http://") || Has(lc, "https://") ? c : "http://" + c;
        return std::string(qpForm ? "<a href=3D" : "<a href=") + "\"" + target + "\">" + c + "</a>";
    }
    if (phase == Phase::Www) return std::string(qpForm ? "<a href=3D " : "<a href=") + "\"http://" + c + "\">" + c + "</a>";
    std::string anchor = qpForm ? "<a href=3D " : "<a href=";
    if (!Has(lc, "mailto:")) return anchor + "\"mailto:" + c + "\">" + c + "</a>";
    return anchor + "\"" + c + "\">" + ansi::ReplaceAll(ansi::ReplaceAll(c, "MAILTO:", ""), "mailto:", "") + "</a>";
}

// Whether the text holds a marker, in any case, that keeps the mail phase from making anchors.
bool BarsMailLinks(std::string_view text) {
    auto has = [&](std::string_view what) { return ansi::FindNoCase(text, what) != ansi::npos; };
    return has("cid:") || has("title=") || has("cite=");
}

// One anchor a phase put in: it replaced [begin, end) of the working copy as it was then, and
// its candidate stood at [candBegin, candEnd). 0-based.
struct Edit {
    size_t begin, end, candBegin, candEnd, size;
};

// Anchors already in the working copy, [begin, end) 0-based, left to right.
using Anchored = std::vector<std::pair<size_t, size_t>>;

// One phase over the working copy; false when the whole run must come back unchanged (`text` is
// then of no use). Each anchor made is noted in `edits` when given (in the order made, left to
// right). An "@" within `anchored` is passed over, so that no anchor is made inside another one.
bool RunPhase(std::string& text, std::string& spare, Phase phase, int qpForm, std::vector<Edit>* edits,
              const Anchored* anchored = nullptr) {
    WorkCopy w(std::move(text), std::move(spare));
    StartScan lastScan;
    // Anchors begin with "<" and end with ">", so only an anchor's own text can add a marker
    // that bars mail links.
    bool noMail = phase == Phase::Mail && BarsMailLinks(w.RestText());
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
        const std::string candidate = w.Sub(cb + 1, ce);
        const size_t next = e + 1 > m ? e + 1 : m + 1;
        bool noAddress = !Has(candidate, ".");
        if (phase == Phase::Www)
            noAddress = noAddress || Has(candidate, "..") || Has(ansi::Lower(candidate), "wwww") || Has(candidate, " ");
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
        while (tb < te && In(candidate[tb], " <>")) ++tb;
        while (te > tb && In(candidate[te - 1], " <>")) --te;
        const std::string anchor = MakeAnchor(phase, std::string_view(candidate).substr(tb, te - tb), qpForm);
        if (phase == Phase::Mail) noMail = noMail || BarsMailLinks(anchor);
        if (edits) edits->push_back({s - 1, e, cb + tb, cb + te, anchor.size()});
        shift += static_cast<long long>(anchor.size()) - static_cast<long long>(e - (s - 1));
        w.Replace(s, e, anchor);
        lastScan = {};
        pos = s + anchor.size();
    }
    text = std::move(w).TakeText(spare);
    return true;
}

// The anchors of one run, phase by phase.
struct RunEdits {
    Phase first = Phase::Web;
    std::vector<Edit> firstEdits, mailEdits;
};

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

// Which of the tags the text holds, in any case: one look at each "<" in place of a lower-case
// copy searched once for each tag.
unsigned MarksOf(std::string_view text) {
    unsigned marks = 0;
    const char* d = text.data();
    for (size_t i = 0; i < text.size(); ++i) {
        const void* lt = std::memchr(d + i, '<', text.size() - i);
        if (!lt) break;
        i = static_cast<size_t>(static_cast<const char*>(lt) - d);
        const char second = i + 1 < text.size() ? ansi::ToLower(d[i + 1]) : '\0';
        for (const MarkText& m : kMarks) {
            if ((marks & m.mark) || m.text[1] != second || text.size() - i < m.text.size()) continue;
            size_t j = 2;
            while (j < m.text.size() && ansi::ToLower(d[i + j]) == m.text[j]) ++j;
            if (j == m.text.size()) marks |= m.mark;
        }
    }
    return marks;
}

// Whether the text holds `what` (lower case) in any case.
bool HasNoCase(std::string_view text, std::string_view what) { return ansi::FindNoCase(text, what) != ansi::npos; }

// `written` is the line as it stands on the page, `marks` its tags: only its tags open and close
// blocks (an escaped "&lt;script&gt;" is text). The addresses are looked for in `run`. False when
// the run stays as it came; `out` then is of no use. `spare` is a buffer the phases work in.
bool LinkRunInto(const std::string& run, unsigned marks, int qpForm, RunEdits* edits, std::string& out,
                 std::string& spare) {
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
    const Phase first = HasNoCase(run, "http://") || HasNoCase(run, "https://") ? Phase::Web : Phase::Www;
    RunEdits own;
    if (!edits) edits = &own;
    edits->first = first;
    // A run without a single marker of any phase stays as it is: most lines hold none.
    if (first == Phase::Www && !HasNoCase(run, "www.") && !HasNoCase(run, "www-") && !Has(run, "@")) return false;
    out = run;
    if (!RunPhase(out, spare, first, qpForm, &edits->firstEdits)) {
        edits->firstEdits.clear();
        return false;
    }
    // Each anchor of the first phase stays where it was put: the later ones stand after it.
    Anchored anchored;
    anchored.reserve(edits->firstEdits.size());
    for (const Edit& e : edits->firstEdits) anchored.emplace_back(e.begin, e.begin + e.size);
    RunPhase(out, spare, Phase::Mail, qpForm, &edits->mailEdits, &anchored);
    return true;
}

std::string LinkRun(const std::string& run, const std::string& written, int qpForm, RunEdits* edits) {
    std::string out, spare;
    return LinkRunInto(run, MarksOf(written), qpForm, edits, out, spare) ? out : run;
}

}  // namespace

std::string LinkifyTextRun(const std::string& run, int qpForm) { return LinkRun(run, run, qpForm, nullptr); }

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
    if (line[i] != '&') return nullptr;
    for (const EntityForm& e : kEntityForms)
        if (line.compare(i, e.text.size(), e.text) == 0) return &e;
    return nullptr;
}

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

// Puts one phase's anchors (made left to right on the working copy) into the pieces. False when
// an anchor does not lie inside the text of the reading.
bool PlacePhase(std::vector<Piece>& pieces, std::vector<ReadAnchor>& anchors, Phase phase,
                const std::vector<Edit>& edits) {
    if (edits.empty()) return true;
    std::vector<Piece> out;
    out.reserve(pieces.size() + 2 * edits.size());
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
// written (entities included), so escaped text never becomes markup.
std::string LinkEscapedLine(const std::string& line, int qpForm) {
    std::string reading;
    std::vector<size_t> at;  // where each character of the reading starts in the line; one more at the end
    reading.reserve(line.size());
    at.reserve(line.size() + 1);
    for (size_t i = 0; i < line.size();) {
        at.push_back(i);
        if (const EntityForm* e = EntityAt(line, i)) {
            reading += e->reads;
            i += e->text.size();
        } else {
            reading += line[i++];
        }
    }
    at.push_back(line.size());
    RunEdits edits;
    LinkRun(reading, line, qpForm, &edits);
    if (edits.firstEdits.empty() && edits.mailEdits.empty()) return line;
    std::vector<Piece> pieces{{0, reading.size(), -1}};
    std::vector<ReadAnchor> anchors;
    if (!PlacePhase(pieces, anchors, edits.first, edits.firstEdits) ||
        !PlacePhase(pieces, anchors, Phase::Mail, edits.mailEdits))
        return line;
    std::string out;
    out.reserve(line.size() + anchors.size() * 32);
    for (const Piece& p : pieces) {
        if (p.anchor < 0) {
            out.append(line, at[p.from], at[p.to] - at[p.from]);
            continue;
        }
        const ReadAnchor& a = anchors[static_cast<size_t>(p.anchor)];
        out += MakeAnchor(a.phase, std::string_view(line).substr(at[a.candFrom], at[a.candTo] - at[a.candFrom]), qpForm);
    }
    return out;
}

bool HoldsEntityForm(std::string_view line) {
    for (size_t i = line.find('&'); i != std::string_view::npos; i = line.find('&', i + 1))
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
    // more than the linking (only the pages written are touched).
    result.reserve(text.size() + text.size() / 2);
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
            constexpr size_t kKeep = 8u << 20;  // longer ones are given back
            for (std::string* b : {&logical, &linked, &spare})
                if (b->capacity() > kKeep) std::string().swap(*b);
        }
    } release;
    // Each sized once for the longest line with its anchors: grown by doubling, a buffer of a
    // few MB would pass kKeep and be given back after every body.
    for (std::string* b : {&logical, &linked, &spare}) {
        const size_t need = walked.size() + walked.size() / 2;
        if (b->capacity() >= need) continue;
        std::string sized;
        sized.reserve(need);
        b->swap(sized);
    }
    size_t pos = 0;
    while (pos < walked.size()) {
        logical.clear();
        bool skipped = false;
        while (pos < walked.size()) {
            const void* cr = std::memchr(walked.data() + pos, '\r', walked.size() - pos);
            size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - walked.data()) : walked.size();
            size_t next = end == walked.size() ? walked.size() : end + 1;
            if (next < walked.size() && walked[next] == '\n' && next == end + 1) ++next;
            const std::string_view line = walked.substr(pos, end - pos);
            pos = next;
            const unsigned marks = MarksOf(line);
            for (const Block& b : blocks)
                if (marks & b.open) BodySkipFlags.*b.flag = true;
            if (anySet()) {
                logical += line;
                skipped = true;
                break;
            }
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
            logical += line;
            break;
        }
        unsigned marks = MarksOf(logical);
        if (!skipped) {
            if (HoldsEntityForm(logical)) {
                logical = LinkEscapedLine(logical, qpForm);
                marks = MarksOf(logical);
            } else if (LinkRunInto(logical, marks, qpForm, nullptr, linked, spare)) {
                logical.swap(linked);
                marks = MarksOf(logical);
            }
        }
        result += logical;
        result += "\r\n";
        for (const Block& b : blocks)
            if ((BodySkipFlags.*b.flag) && (marks & b.close)) BodySkipFlags.*b.flag = false;
        if (body != std::string::npos && (marks & (HtmlClose | BodyClose))) {
            // The rest as it stands, but a carriage return alone ends its line with a line feed too.
            for (size_t i = pos; i < walked.size();) {
                const void* cr = std::memchr(walked.data() + i, '\r', walked.size() - i);
                const size_t at = cr ? static_cast<size_t>(static_cast<const char*>(cr) - walked.data()) : walked.size();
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
