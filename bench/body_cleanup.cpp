// Cleaning HTML message bodies: a 1 MB body with 20,000 tags, and the time per megabyte for
// bodies from 1/4 MB to 4 MB (flat when every scan is linear). When Python 3 is at hand (this
// program runs under Wine on the build machine), its html.parser strips the same pages as a peer
// and each size prints both figures and their ratio.
#include "host_peer.h"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "decode/body_cleanup.h"

namespace {

// A received message whose text/html part holds `paragraphs` paragraphs of four tags each,
// with entities, links, escapes and a picture now and then.
std::string HtmlMessage(int paragraphs, std::string* page) {
    std::string html = "<html><head><title>News</title><style>p { margin: 0 }</style></head><body>\r\n";
    for (int i = 0; i < paragraphs; ++i) {
        html += "<p><b>Item " + std::to_string(i) + "</b> caf&eacute; &amp; more =3D text";
        html += i % 50 == 0 ? " <img src=\"pic.gif\">" : " lorem ipsum dolor sit amet";
        html += std::string(130, 'x') + "</p>\r\n";
    }
    html += "</body></html>\r\n";
    if (page) *page = html;
    return "From: news@example.com\r\nSubject: News\r\nContent-Type: text/html; charset=iso-8859-1\r\n\r\n" + html;
}

int CountTags(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '<')); }

// Best of five clean-ups in milliseconds; the copy of the input each one works on is made
// before the clock starts (the peer, too, is timed on a page it already holds).
double CleanMs(const std::string& message, int mode, size_t* outSize = nullptr) {
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        std::string text = message;
        auto t0 = std::chrono::steady_clock::now();
        std::string result = CleanMessageBody(text, mode).text;
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (outSize) *outSize = result.size();
    }
    return best;
}

using testing_support::WriteBytes;

// Runs `command` on the host and returns the text of the result file it writes last (a host
// path), or false after two minutes.
bool RunHostForResult(const std::string& command, const std::string& hostResultPath, std::string& text) {
    const std::string resultFile = "Z:" + hostResultPath;
    if (!testing_support::StartHostCommand(command)) return false;
    bool ok = testing_support::WaitForFile(resultFile, 120000) && testing_support::ReadBytes(resultFile, text);
    DeleteFileA(resultFile.c_str());
    return ok;
}

// Python's html.parser keeping only the text of each page, best of five, in its own process:
// the milliseconds per page in the order given, or an empty list when it cannot run.
std::vector<double> PythonPeerMs(const std::vector<std::string>& pages) {
    const char* python = "Z:\\usr\\bin\\python3";
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) {
        std::printf("peer: python3 not found, no comparison\n");
        return {};
    }
    // Python is a host program: it gets host paths. Under Wine, Z: is the host's root.
    const std::string base = "/tmp/oml_bench_" + std::to_string(GetCurrentProcessId());
    const std::string scriptPath = base + "_peer.py", resultPath = base + "_result.txt";
    const std::string script =
        "import sys, time\n"
        "from html.parser import HTMLParser\n"
        "class Text(HTMLParser):\n"
        "    def __init__(self):\n"
        "        super().__init__(convert_charrefs=True)\n"
        "        self.parts = []\n"
        "    def handle_data(self, data):\n"
        "        self.parts.append(data)\n"
        "lines = []\n"
        "for path in sys.argv[2:]:\n"
        "    page = open(path, encoding='latin-1').read()\n"
        "    best = 1e9\n"
        "    for _ in range(5):\n"
        "        t0 = time.perf_counter()\n"
        "        p = Text(); p.feed(page); p.close(); text = ''.join(p.parts)\n"
        "        best = min(best, time.perf_counter() - t0)\n"
        "    lines.append('%.3f' % (best * 1000))\n"
        "open(sys.argv[1] + '.part', 'w').write('\\n'.join(lines) + '\\n')\n"
        "import os; os.replace(sys.argv[1] + '.part', sys.argv[1])\n";
    std::vector<std::string> pagePaths;
    bool written = WriteBytes("Z:" + scriptPath, script);
    for (size_t i = 0; i < pages.size(); ++i) {
        pagePaths.push_back(base + "_page" + std::to_string(i) + ".htm");
        written = written && WriteBytes("Z:" + pagePaths.back(), pages[i]);
    }
    std::vector<double> ms;
    std::string command = std::string(python) + " \"" + scriptPath + "\" \"" + resultPath + "\"";
    for (const std::string& path : pagePaths) command += " \"" + path + "\"";
    std::string text;
    if (!written) {
        std::printf("peer: cannot write the temporary files\n");
    } else if (!RunHostForResult(command, resultPath, text)) {
        std::printf("peer: python3 gave no result within two minutes\n");
    } else {
        ms = FiguresOfLines(text);
        if (ms.size() != pages.size()) ms.clear();
    }
    DeleteFileA(("Z:" + scriptPath).c_str());
    for (const std::string& path : pagePaths) DeleteFileA(("Z:" + path).c_str());
    return ms;
}

}  // namespace

int main() {
    std::string page;
    const std::string message = HtmlMessage(5000, &page);
    size_t outSize = 0;
    double whole = CleanMs(message, WholeMessage, &outSize);
    std::printf("clean 1 MB HTML part (%zu bytes, %d tags), WholeMessage: %.1f ms, %.1f MB/s (%zu bytes of text)\n",
                message.size(), CountTags(message), whole, message.size() / 1048576.0 / (whole / 1000), outSize);
    double doc = CleanMs(page, BodyOnly, &outSize);
    std::printf("clean the same page as a document, BodyOnly: %.1f ms, %.1f MB/s (%zu bytes of text)\n", doc,
                page.size() / 1048576.0 / (doc / 1000), outSize);

    // Each size: this program on the whole message, Python's html.parser on its page.
    std::vector<std::string> messages, pages;
    std::vector<double> ours;
    for (int paragraphs : {1250, 2500, 5000, 10000, 20000}) {
        messages.push_back(HtmlMessage(paragraphs, &page));
        pages.push_back(page);
        ours.push_back(CleanMs(messages.back(), WholeMessage));
    }
    const std::vector<double> peer = PythonPeerMs(pages);
    std::printf("time per MB by body size (flat when the scans are linear), beside python3 html.parser on the "
                "same page:\n");
    for (size_t i = 0; i < messages.size(); ++i) {
        const double mb = messages[i].size() / 1048576.0, ms = ours[i];
        std::printf("  %5.2f MB, %6d tags: this program %7.1f ms, %6.1f ms/MB", mb, CountTags(messages[i]), ms, ms / mb);
        if (!peer.empty()) {
            const double pageMb = pages[i].size() / 1048576.0;
            std::printf(" | html.parser %7.1f ms, %6.1f ms/MB | ratio %.2f", peer[i], peer[i] / pageMb,
                        (ms / mb) / (peer[i] / pageMb));
        }
        std::printf("\n");
    }
    if (!peer.empty()) std::printf("ratio: this program's ms/MB over html.parser's (below 1: faster)\n");
    return 0;
}
