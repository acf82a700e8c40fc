// Link making (LinkifyHtmlBody) on a 1 MB page written on one line with 5,000 bare addresses,
// at 1x, 2x and 4x (the same density), with the time per MB and the time ratio to 1x (2 and 4
// when the pass is linear), beside Python's html.parser rewriting the same page. Two pages: web
// and mail addresses, and www and mail addresses (a line with "http://" gets no www links).
#include "html_parser_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/link_runs.h"

namespace {

constexpr int kRuns = 3;
constexpr size_t kMB = 1u << 20;

// `addresses` items of about 210 bytes, every one with a bare address, all on one line.
std::string OneLinePage(int addresses, bool web) {
    std::string page = "<html><head><title>Links</title></head><body><p>";
    for (int i = 0; i < addresses; ++i) {
        const std::string n = std::to_string(i);
        std::string item = "Item " + n + ": some running text about the address ";
        switch (i % 3) {
        case 0: item += web ? "http://www.example.com/a/" + n + ".html" : "www.example.com/a/" + n; break;
        case 1: item += web ? "(https://secure.example.org/q?id=" + n + ")" : "(www.example.org/" + n + ")"; break;
        default: item += "reader." + n + "@example.net"; break;
        }
        item += ", then more words <b>bold</b> follow. ";
        item.append(210 - std::min<size_t>(item.size(), 200), 'x');
        item += ' ';
        page += item;
    }
    return page + "</p></body></html>\r\n";
}

int CountAnchors(const std::string& text) {
    int n = 0;
    for (size_t at = text.find("<a href"); at != std::string::npos; at = text.find("<a href", at + 7)) ++n;
    return n;
}

}  // namespace

int main() {
    std::printf("Link making (LinkifyHtmlBody) on one line, best of %d; html.parser: python3's parser rewriting the "
                "same page, best of %d; ratio: this program's time over html.parser's (below 1: faster)\n",
                kRuns, kRuns);
    for (bool web : {true, false}) {
        std::printf("\n1 MB single-line page with 5,000 addresses, %s\n",
                    web ? "http://, https:// and mail" : "www. and mail");
        std::vector<std::string> pages;
        std::vector<double> ours;
        std::vector<int> anchors;
        for (int scale : {1, 2, 4}) {
            pages.push_back(OneLinePage(5000 * scale, web));
            double best = 1e300;
            std::string out;
            for (int r = 0; r < kRuns; ++r) {
                ResetLinkSkipFlags();
                auto t0 = std::chrono::steady_clock::now();
                out = LinkifyHtmlBody(pages.back());
                auto t1 = std::chrono::steady_clock::now();
                best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            ours.push_back(best);
            anchors.push_back(CountAnchors(out));
        }
        const std::vector<double> peer = bench_peer::HtmlParserMs(pages, kRuns);
        for (size_t i = 0; i < pages.size(); ++i) {
            const double mb = pages[i].size() / double(kMB);
            std::printf("  %dx %5.2f MB, %5d addresses, %5d links: this program %8.1f ms, %6.1f ms/MB, time/1x %5.2f",
                        1 << i, mb, 5000 << i, anchors[i], ours[i], ours[i] / mb, ours[i] / ours[0]);
            if (!peer.empty())
                std::printf(" | html.parser %7.1f ms, %6.1f ms/MB, time/1x %4.2f | ratio %.2f", peer[i], peer[i] / mb,
                            peer[i] / peer[0], ours[i] / peer[i]);
            std::printf("\n");
        }
    }
    return 0;
}
