#include "decode/link_runs.h"

#include <cstring>

#include "base/text_util.h"

RunSkipFlagSet RunSkipFlags;

namespace {

// Positions are 1-based as in the rules below; Ch(w, 0) and Ch past the end give 0.
char Ch(const std::string& w, size_t p) { return p >= 1 && p <= w.size() ? w[p - 1] : '\0'; }
bool Two(const std::string& w, size_t p, const char* s) { return Ch(w, p) == s[0] && Ch(w, p + 1) == s[1]; }
bool Before(const std::string& lw, size_t d, const char* s) {
    const size_t n = std::strlen(s);
    return d > n && lw.compare(d - 1 - n, n, s) == 0;
}
bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
size_t Find(const std::string& lw, const char* what, size_t from) {
    size_t at = lw.find(what, from - 1);
    return at == std::string::npos ? 0 : at + 1;
}
bool Has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

enum class Phase { Web, Www, Mail };

// Where the address around the marker starts; 0 when the whole run must stay as it came.
size_t StartOf(const std::string& w, const std::string& lw, size_t m, Phase phase) {
    if (m == 1) return 1;
    const char* backStops = phase == Phase::Mail ? " >;(){}[]*',\n\t" : " >(){}[]*',\n\t";
    for (size_t d = m; d >= 1; --d) {
        if (phase != Phase::Mail) {
            if ((d > 4 && (Before(lw, d, "url(") || Before(lw, d, "=3d'") || Before(lw, d, "=3d\""))) ||
                (d > 3 && Before(lw, d, "=3d")) || (d > 1 && Ch(w, d - 1) == '=') || (d > 2 && Before(lw, d, "('")) ||
                (phase == Phase::Web && Two(w, d, "<!")))
                return 0;
        }
        const char c = Ch(w, d);
        if (c == '"' || c == '<') return d;
        if (d > 1 && Ch(w, d - 1) == '"' && c == ' ') return d - 1;
        if (d > 1 && Ch(w, d - 1) == '.' && c == '.') return d + 1;
        if (In(c, backStops)) return d + 1;
    }
    return 1;
}

size_t EndOf(const std::string& w, size_t first, Phase phase) {
    const char* foreStops = phase == Phase::Web    ? " <:(){}[]*'!\r\t"
                            : phase == Phase::Www ? " <:(){}[]*',!\r"
                                                   : " <:;(){}[]*',!\r\n\t";
    if (first > w.size()) return w.size();
    for (size_t f = first; f <= w.size(); ++f) {
        const char c = Ch(w, f);
        if (c == '"' || c == '>') return f;
        if (c == ' ' && Ch(w, f + 1) == '"') return f + 1;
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

// One phase over the working copy; false when the whole run must come back unchanged.
bool RunPhase(std::string& w, Phase phase, int qpForm) {
    size_t pos = 1;
    for (;;) {
        const std::string lw = ansi::Lower(w);
        size_t m = 0;
        if (phase == Phase::Web) {
            m = Find(lw, "http://", pos);
            if (!m) m = Find(lw, "https://", pos);
        } else if (phase == Phase::Www) {
            m = Find(lw, "www.", pos);
            if (!m) m = Find(lw, "www-", pos);
        } else {
            m = Find(w, "@", pos);
            if (m && (Has(lw, "cid:") || Has(lw, "title=") || Has(lw, "cite="))) return true;
        }
        if (!m) return true;
        size_t s = StartOf(w, lw, m, phase);
        if (s == 0) return false;
        size_t e = EndOf(w, phase == Phase::Mail ? m + 1 : m + 7, phase);
        if (phase == Phase::Mail && m == w.size()) e = w.size();
        std::string candidate = e >= s ? w.substr(s - 1, e - s + 1) : "";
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
            size_t a = Find(lw, "</a>", e > 0 ? e : 1);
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
        }
        w = w.substr(0, s - 1) + anchor + (e < w.size() ? w.substr(e) : "");
        pos = s + anchor.size();
    }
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
    std::string w = run;
    const bool web = Has(lr, "http://") || Has(lr, "https://");
    if (!RunPhase(w, web ? Phase::Web : Phase::Www, qpForm)) return run;
    RunPhase(w, Phase::Mail, qpForm);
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
