// The page a message is shown as in the browser view: a 20 MB message on three roads (a whole
// HTML document that becomes the MIME page, an HTML fragment and a plain text that become the
// sanitised HTML page) and a 1 MB body with 20,000 tags (both pages), each at 1x, 2x and 4x its
// size with the time per MB and the time ratio to 1x (2 and 4 when the passes are linear), beside
// Python's html.parser rewriting the very same text. Then each pass alone at the three sizes.
// The builder passes the MIME page through SanitiseMimeHtmlParts itself, and its caller writes
// the page as it comes.
#include "html_parser_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "decode/html_sanitiser.h"
#include "decode/link_runs.h"
#include "decode/view_page.h"

namespace {

constexpr int kRuns = 3;
constexpr size_t kMB = 1u << 20;

int CountTags(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '<')); }

// Best of kRuns calls in milliseconds.
double BestMs(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

const char* const kBoundary = "----=_NextPart_000_0001";

std::string HtmlHead() {
    return std::string("From: News <news@example.com>\r\nTo: you@example.com\r\nSubject: The news\r\n"
                       "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"") +
           kBoundary + "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--" + kBoundary +
           "\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
}

// Quoted-printable HTML mail of about `bytes` bytes: soft breaks, addresses, entities, numeric
// references, escaped text and now and then a [code] block; a whole document or a fragment.
std::string NewsMessage(size_t bytes, bool wholeDocument) {
    std::string m = HtmlHead();
    if (wholeDocument) m += "<html><head><title>The news</title></head><body>\r\n";
    for (int i = 0; m.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        m += "<p class=3D\"item\">Item " + n + ": caf=E9 and the news of the day, see http://www.example.com/n/" + n +
             ".html=\r\n or write to reader." + n + "@example.org for more.</p>\r\n";
        m += "<div>Quoted &#8220;text&#8221; and &#233;t&#233; with <b>bold</b> and <i>italic</i> words=20\r\n"
             "on two lines.</div>\r\n";
        m += "<p>Escaped &lt;tag&gt; &amp; more, www.example.net/" + n + " stays as written here.</p>\r\n";
        if (i % 100 == 99) m += "<p>[code]int x =3D " + n + ";<br>\r\nreturn x;[/code]</p>\r\n";
    }
    if (wholeDocument) m += "</body></html>\r\n";
    return m + "\r\n--" + kBoundary + "--\r\n";
}

// A plain-text message of about `bytes` bytes; the preview shows its body.
std::string PlainBody(size_t bytes) {
    std::string t;
    for (int i = 0; t.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        t += "Line " + n + ": the quick brown fox <jumps> over the lazy dog & see http://www.example.com/" + n +
             " today.\r\n";
        t += "Mail reader." + n + "@example.org or visit www.example.net/" + n + " (&#8217;quoted&#8217;).\r\n";
        if (i % 100 == 99) t += "[code]int x = " + n + ";\r\nreturn x;[/code]\r\n";
    }
    return t;
}

// An HTML body with 20,000 tags per MB, as a fragment or a whole document.
std::string TagMessage(size_t bytes, bool wholeDocument) {
    std::string m = HtmlHead();
    if (wholeDocument) m += "<html><head><title>Tags</title></head><body>\r\n";
    const size_t start = m.size();
    for (int i = 0; m.size() - start < bytes; ++i) {
        const std::string n = std::to_string(i);
        // 315 bytes and 6 tags a paragraph: 20,000 tags per MB.
        std::string p = i % 3 == 0   ? "<p class=3D\"n" + n + "\"><b>Item " + n + "</b> "
                        : i % 3 == 1 ? "<div><span style=3D\"color:#336\">Note " + n + "</span> "
                                     : "<p><font face=3D\"Arial\">Row " + n + "</font> ";
        const char* close = i % 3 == 1 ? "</div>\r\n" : "</p>\r\n";
        p += "lorem ipsum dolor sit amet, <i>consectetur</i> adipiscing elit, sed do eiusmod tempor incididunt ";
        p.append(315 - p.size() - std::char_traits<char>::length(close), 'x');
        m += p + close;
    }
    if (wholeDocument) m += "</body></html>\r\n";
    return m + "\r\n--" + kBoundary + "--\r\n";
}

ViewPageInput HtmlInput(const std::string& message) {
    ViewPageInput in;
    in.message = message;
    return in;
}

ViewPageInput PlainInput(size_t bytes) {
    ViewPageInput in;
    in.previewText = PlainBody(bytes);
    in.message = "From: ann@example.org\r\nSubject: Text\r\nContent-Type: text/plain; charset=iso-8859-1\r\n\r\n" +
                 in.previewText;
    return in;
}

size_t g_sink = 0;

// The builder's page as the browser view gets it.
void BuildPage(const ViewPageInput& in) {
    ViewPage page = BuildViewPageText(in);
    g_sink += page.text.size();
}

struct Road {
    const char* title;
    std::function<ViewPageInput(size_t bytes)> make;
    size_t bytes;
};

void RunRoad(const Road& road) {
    std::printf("\n%s\n", road.title);
    std::vector<ViewPageInput> inputs;
    std::vector<double> ours;
    std::vector<std::string> pages;
    for (size_t scale : {1, 2, 4}) {
        inputs.push_back(road.make(road.bytes * scale));
        const ViewPageInput& in = inputs.back();
        ours.push_back(BestMs([&] { BuildPage(in); }));
    }
    // The peer gets each text as the builder gets it; the pages are written out one size at a
    // time to keep the host's /tmp small.
    std::vector<double> peer;
    for (const ViewPageInput& in : inputs) {
        std::vector<double> one = bench_peer::HtmlParserMs({in.message}, kRuns);
        if (one.empty()) {
            peer.clear();
            break;
        }
        peer.push_back(one[0]);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        const double mb = inputs[i].message.size() / double(kMB);
        std::printf("  %dx %6.2f MB, %7d tags: this program %8.1f ms, %6.1f ms/MB, time/1x %4.2f", 1 << i, mb,
                    CountTags(inputs[i].message), ours[i], ours[i] / mb, ours[i] / ours[0]);
        if (!peer.empty())
            std::printf(" | html.parser %8.1f ms, %6.1f ms/MB, time/1x %4.2f | ratio %.2f", peer[i], peer[i] / mb,
                        peer[i] / peer[0], ours[i] / peer[i]);
        std::printf("\n");
    }
}

// Each pass alone on the text the previous one gave, at 1x, 2x and 4x.
void RunPasses(size_t bytes) {
    struct Pass {
        const char* name;
        std::function<std::string(const std::string&)> run;
    };
    const Pass passes[] = {
        {"DecodeViewHtmlTable", [](const std::string& t) { return DecodeViewHtmlTable(t); }},
        {"LinkifyHtmlBody", [](const std::string& t) { ResetLinkSkipFlags(); return LinkifyHtmlBody(t); }},
        {"ResolveNumericReferences", [](const std::string& t) { return ResolveNumericReferences(t); }},
        {"MakeCodeBlocks", [](const std::string& t) { return MakeCodeBlocks(t); }},
        {"SanitiseHtml", [](const std::string& t) { return SanitiseHtml(t); }},
    };
    constexpr size_t kPasses = std::size(passes);
    double ms[kPasses + 2][3] = {};
    double mb[3] = {};
    for (int s = 0; s < 3; ++s) {
        const size_t size = bytes << s;
        std::string text = NewsMessage(size, false);
        mb[s] = text.size() / double(kMB);
        for (size_t p = 0; p < kPasses; ++p) {
            std::string next;
            ms[p][s] = BestMs([&] { next = passes[p].run(text); });
            text = std::move(next);
        }
        const std::string document = NewsMessage(size, true);
        ms[kPasses][s] = BestMs([&] { ResetLinkSkipFlags(); g_sink += LinkifyHtmlBody(document).size(); });
        ms[kPasses + 1][s] = BestMs([&] { g_sink += SanitiseMimeHtmlParts(document).size(); });
    }
    std::printf("\neach pass alone (the fragment's passes in the builder's order, then the whole document)\n");
    std::printf("  %-34s %9s %9s %9s  %s\n", "", "1x ms", "2x ms", "4x ms", "time 2x/1x, 4x/1x");
    auto row = [&](const char* name, const double* t) {
        std::printf("  %-34s %9.1f %9.1f %9.1f  %5.2f %5.2f\n", name, t[0], t[1], t[2], t[1] / t[0], t[2] / t[0]);
    };
    for (size_t p = 0; p < kPasses; ++p) row(passes[p].name, ms[p]);
    row("LinkifyHtmlBody, whole document", ms[kPasses]);
    row("SanitiseMimeHtmlParts", ms[kPasses + 1]);
    std::printf("  (fragment of %.1f, %.1f and %.1f MB)\n", mb[0], mb[1], mb[2]);
}

}  // namespace

int main() {
    std::printf("View page text (BuildViewPageText, as the browser view gets it), best of %d;\n"
                "html.parser: python3's parser rewriting the same text, best of %d; ratio: this program's time over "
                "html.parser's (below 1: faster)\n",
                kRuns, kRuns);
    const Road roads[] = {
        {"20 MB HTML message, whole document (MIME page)", [](size_t b) { return HtmlInput(NewsMessage(b, true)); },
         20 * kMB},
        {"20 MB HTML message, fragment (HTML page, sanitised)",
         [](size_t b) { return HtmlInput(NewsMessage(b, false)); }, 20 * kMB},
        {"20 MB plain-text message (HTML page, sanitised)", [](size_t b) { return PlainInput(b); }, 20 * kMB},
        {"1 MB body with 20,000 tags, fragment (HTML page, sanitised)",
         [](size_t b) { return HtmlInput(TagMessage(b, false)); }, kMB},
        {"1 MB body with 20,000 tags, whole document (MIME page)",
         [](size_t b) { return HtmlInput(TagMessage(b, true)); }, kMB},
    };
    for (const Road& road : roads) RunRoad(road);
    RunPasses(2 * kMB);
    return g_sink == 0;
}
