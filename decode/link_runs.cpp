#include "decode/link_runs.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_util.h"

RunSkipFlagSet RunSkipFlags;

namespace {

// The working copy of one phase, kept without rewriting the whole run for each anchor: the text
// up to the last anchor made, then the rest of the phase's input as it came (with its lower-case
// copy for the searches). Positions are 1-based as in the rules below; At(0) and At past the end give 0.
class WorkCopy {
public:
    explicit WorkCopy(std::string text) : rest_(std::move(text)), lowerRest_(ansi::Lower(rest_)) {
        done_.reserve(rest_.size() + rest_.size() / 4);
    }

    size_t size() const { return done_.size() + rest_.size() - cut_; }
    char At(size_t p) const { return p <= done_.size() ? (p ? done_[p - 1] : '\0') : Rest(rest_, p); }
    char LowerAt(size_t p) const { return p <= done_.size() ? ansi::ToLower(At(p)) : Rest(lowerRest_, p); }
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
        lowerRest_ = ansi::Lower(rest_);
        cut_ = done_.size();
        found_.clear();
    }

    // The rest in lower case; before the first anchor, the whole copy.
    std::string_view LowerRest() const {
        return std::string_view(lowerRest_).substr(std::min(cut_, lowerRest_.size()));
    }
    std::string Text() const { return done_ + rest_.substr(std::min(cut_, rest_.size())); }
    std::string TakeText() && {
        done_.append(rest_, std::min(cut_, rest_.size()));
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
            f = {what, from, lowerRest_.find(what, from)};
            return f.at;
        }
        found_.push_back({what, from, lowerRest_.find(what, from)});
        return found_.back().at;
    }

    std::string done_;
    std::string rest_, lowerRest_;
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
bool Has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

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

std::string StripEnds(const std::string& s, const char* set) {
    size_t a = s.find_first_not_of(set);
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(set);
    return s.substr(a, b - a + 1);
}

bool BarsMailLinks(std::string_view lowerText) {
    for (std::string_view bar : {"cid:", "title=", "cite="})
        if (lowerText.find(bar) != std::string_view::npos) return true;
    return false;
}

// One phase over the working copy; false when the whole run must come back unchanged.
bool RunPhase(std::string& text, Phase phase, int qpForm) {
    WorkCopy w(std::move(text));
    StartScan lastScan;
    // Anchors begin with "<" and end with ">", so only an anchor's own text can add a marker
    // that bars mail links.
    bool noMail = phase == Phase::Mail && BarsMailLinks(w.LowerRest());
    size_t pos = 1;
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
        size_t s = StartOf(w, m, phase, lastScan);
        if (s == 0) return false;
        if (m > 1) lastScan = {m, s};
        size_t e = EndOf(w, phase == Phase::Mail ? m + 1 : m + 7, phase);
        if (phase == Phase::Mail && m == w.size()) e = w.size();
        std::string candidate = e >= s ? w.Sub(s, e) : "";
        if (phase == Phase::Www) candidate = StripEnds(candidate, " ");
        while (!candidate.empty() && (candidate.front() == '.' || candidate.front() == ' ')) candidate.erase(0, 1), ++s;
        while (!candidate.empty() && (candidate.back() == '.' || candidate.back() == ' ')) candidate.pop_back(), --e;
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
        std::string anchor;
        if (phase == Phase::Web) {
            candidate = StripEnds(candidate, " <>");
            const std::string lc = ansi::Lower(candidate);
            const std::string target = Has(lc, "http://") || Has(lc, "https://") ? candidate : "http://" + candidate;
            anchor = std::string(qpForm ? "<a href=3D" : "<a href=") + "\"" + target + "\">" + candidate + "</a>";
        } else if (phase == Phase::Www) {
            anchor = std::string(qpForm ? "<a href=3D " : "<a href=") + "\"http://" + candidate + "\">" + candidate + "</a>";
        } else {
            candidate = StripEnds(candidate, " <>");
            anchor = qpForm ? "<a href=3D " : "<a href=";
            if (!Has(ansi::Lower(candidate), "mailto:"))
                anchor += "\"mailto:" + candidate + "\">" + candidate + "</a>";
            else
                anchor += "\"" + candidate + "\">" +
                          ansi::ReplaceAll(ansi::ReplaceAll(candidate, "MAILTO:", ""), "mailto:", "") + "</a>";
            noMail = noMail || BarsMailLinks(ansi::Lower(anchor));
        }
        w.Replace(s, e, anchor);
        lastScan = {};
        pos = s + anchor.size();
    }
    text = std::move(w).TakeText();
    return true;
}

}  // namespace

std::string LinkifyTextRun(const std::string& run, int qpForm) {
    const std::string lr = ansi::Lower(run);
    struct Block {
        bool& flag;
        const char *open, *close;
    };
    Block blocks[] = {{RunSkipFlags.script, "<script", "</script"},
                      {RunSkipFlags.object, "<object", "</object"},
                      {RunSkipFlags.applet, "<applet", "</applet"},
                      {RunSkipFlags.form, "<form", "</form"},
                      {RunSkipFlags.textarea, "<textarea", "</textarea"}};
    for (Block& b : blocks)
        if (Has(lr, b.open)) b.flag = true;
    if (Has(lr, "<script") && Has(lr, "</script")) {
        RunSkipFlags.script = false;
        return run;
    }
    for (Block& b : blocks)
        if (b.flag) {
            if (Has(lr, b.close)) b.flag = false;
            return run;
        }
    if (Has(lr, "<embed") || Has(lr, "<meta ")) return run;
    const bool web = Has(lr, "http://") || Has(lr, "https://");
    // A phase without a single marker leaves the text as it is: most lines hold none.
    if (!web && !Has(lr, "www.") && !Has(lr, "www-") && run.find('@') == std::string::npos) return run;
    std::string w = run;
    if (!RunPhase(w, web ? Phase::Web : Phase::Www, qpForm)) return run;
    if (w.find('@') != std::string::npos) RunPhase(w, Phase::Mail, qpForm);
    return w;
}

BodySkipFlagSet BodySkipFlags;

void ResetLinkSkipFlags() {
    RunSkipFlags = {};
    BodySkipFlags = {};
}

std::string LinkifyHtmlBody(const std::string& text) {
    const std::string lower = ansi::Lower(text);
    if (Has(lower, "incredimail")) return text;
    const int qpForm = Has(text, "=3D") ? 1 : 0;
    const size_t body = lower.find("<body");
    std::string result;
    std::string_view walked = text;
    if (body != std::string::npos) {
        result = text.substr(0, body);
        walked = std::string_view(text).substr(body);
        BodySkipFlags = {};
        const std::string lw = lower.substr(body);
        if (Has(lw, "<a ") && !Has(lw, "&lt;")) return text;
    }
    struct Block {
        bool BodySkipFlagSet::*flag;
        const char* open;
        const char* close;
    };
    static const Block blocks[] = {
        {&BodySkipFlagSet::script, "<script", "</script"},     {&BodySkipFlagSet::object, "<object", "</object"},
        {&BodySkipFlagSet::applet, "<applet", "</applet"},     {&BodySkipFlagSet::form, "<form", "</form"},
        {&BodySkipFlagSet::textarea, "<textarea", "</textarea"}, {&BodySkipFlagSet::head, "<head", "</head"},
        {&BodySkipFlagSet::pre, "<pre", "</pre"},
    };
    auto anySet = [] {
        for (const Block& b : blocks)
            if (BodySkipFlags.*b.flag) return true;
        return false;
    };
    size_t pos = 0;
    while (pos < walked.size()) {
        std::string logical;
        bool skipped = false;
        while (pos < walked.size()) {
            size_t end = walked.find('\r', pos);
            size_t next = end == std::string_view::npos ? walked.size() : end + 1;
            if (end == std::string_view::npos) end = walked.size();
            if (next < walked.size() && walked[next] == '\n' && next == end + 1) ++next;
            std::string line(walked.substr(pos, end - pos));
            pos = next;
            const std::string ll = ansi::Lower(line);
            for (const Block& b : blocks)
                if (Has(ll, b.open)) BodySkipFlags.*b.flag = true;
            if (anySet()) {
                logical += line;
                skipped = true;
                break;
            }
            if (line.empty()) break;
            if (line.size() >= 3 && line.compare(line.size() - 3, 3, "=20") == 0) {
                logical += line.substr(0, line.size() - 3) + " ";
                continue;
            }
            if (line.back() == '=') {
                logical += line.substr(0, line.size() - 1);
                continue;
            }
            logical += line;
            break;
        }
        const std::string ll = ansi::Lower(logical);
        const bool escaped = Has(ll, "&lt;") || Has(ll, "&gt;") || Has(ll, "&quot;") || Has(ll, "&amp;");
        if (!skipped && !escaped) logical = LinkifyTextRun(logical, qpForm);
        result += logical + "\r\n";
        const std::string wl = ansi::Lower(logical);
        for (const Block& b : blocks)
            if ((BodySkipFlags.*b.flag) && Has(wl, b.close)) BodySkipFlags.*b.flag = false;
        if (body != std::string::npos && (Has(wl, "</html") || Has(wl, "</body"))) {
            result += walked.substr(pos);
            break;
        }
    }
    return result;
}
