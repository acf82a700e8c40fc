// Cleaning HTML message bodies: a 1 MB body with 20,000 tags, and the time per megabyte for
// bodies from 1/4 MB to 4 MB (flat when every scan is linear). When Python 3 is at hand (this
// program runs under Wine on the build machine), its html.parser strips the same page as a peer.
#include "host_peer.h"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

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

// Best of `runs` in milliseconds.
template <typename F>
double BestMs(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

double CleanMs(const std::string& message, int mode, size_t* outSize = nullptr) {
    return BestMs(5, [&] {
        std::string text = message;
        std::string result = CleanMessageBody(text, mode).text;
        if (outSize) *outSize = result.size();
    });
}

using testing_support::WriteBytes;

// Python's html.parser keeping only the text of the same page, best of five, in its own process.
void RunPythonPeer(const std::string& page) {
    const char* python = "Z:\\usr\\bin\\python3";
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) {
        std::printf("peer: python3 not found, no comparison\n");
        return;
    }
    // Python is a host program: it gets host paths. Under Wine, Z: is the host's root.
    const std::string base = "/tmp/oml_bench_" + std::to_string(GetCurrentProcessId());
    const std::string pagePath = base + "_page.htm";
    const std::string scriptPath = base + "_peer.py";
    const std::string pageFile = "Z:" + pagePath;
    const std::string scriptFile = "Z:" + scriptPath;
    const std::string script =
        "import sys, time\n"
        "from html.parser import HTMLParser\n"
        "class Text(HTMLParser):\n"
        "    def __init__(self):\n"
        "        super().__init__(convert_charrefs=True)\n"
        "        self.parts = []\n"
        "    def handle_data(self, data):\n"
        "        self.parts.append(data)\n"
        "page = open(sys.argv[1], encoding='latin-1').read()\n"
        "best = 1e9\n"
        "for _ in range(5):\n"
        "    t0 = time.perf_counter()\n"
        "    p = Text(); p.feed(page); p.close(); text = ''.join(p.parts)\n"
        "    best = min(best, time.perf_counter() - t0)\n"
        "line = 'peer: python3 html.parser, same page: %.1f ms (%d -> %d bytes)' % (best * 1000, len(page), len(text))\n"
        "open(sys.argv[2] + '.part', 'w').write(line + '\\n')\n"
        "import os; os.replace(sys.argv[2] + '.part', sys.argv[2])\n";
    if (!WriteBytes(pageFile, page) || !WriteBytes(scriptFile, script)) {
        std::printf("peer: cannot write the temporary files\n");
        return;
    }
    const std::string resultPath = base + "_result.txt";
    std::string command =
        std::string(python) + " \"" + scriptPath + "\" \"" + pagePath + "\" \"" + resultPath + "\"";
    RunHostPeer(command, resultPath, "peer: python3");
    DeleteFileA(pageFile.c_str());
    DeleteFileA(scriptFile.c_str());
    DeleteFileA(("Z:" + resultPath).c_str());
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

    std::printf("time per MB by body size (flat when the scans are linear):\n");
    for (int paragraphs : {1250, 2500, 5000, 10000, 20000}) {
        const std::string m = HtmlMessage(paragraphs, nullptr);
        double ms = CleanMs(m, WholeMessage);
        std::printf("  %6.2f MB, %6d tags: %8.1f ms, %6.1f ms/MB\n", m.size() / 1048576.0, CountTags(m), ms,
                    ms / (m.size() / 1048576.0));
    }
    RunPythonPeer(page);
    return 0;
}
