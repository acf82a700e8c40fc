#pragma once
// Python's html.parser as the peer of the HTML benchmarks: a small script, written beside the
// pages in the host's /tmp, parses each page and writes it out again (start tags with their
// attributes, end tags, escaped text), the best of a few runs, in its own process. This program
// runs under Wine; Z: is the host's root.
#include "host_peer.h"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_peer {

inline const char* const kHtmlParserScript =
    "import os, sys, time\n"
    "from html import escape\n"
    "from html.parser import HTMLParser\n"
    "class Rewrite(HTMLParser):\n"
    "    def __init__(self):\n"
    "        super().__init__(convert_charrefs=True)\n"
    "        self.out = []\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        self.out.append('<' + tag + ''.join(' %s=\"%s\"' % (k, escape(v or '')) for k, v in attrs) + '>')\n"
    "    def handle_endtag(self, tag):\n"
    "        self.out.append('</' + tag + '>')\n"
    "    def handle_data(self, data):\n"
    "        self.out.append(escape(data, quote=False))\n"
    "runs = int(sys.argv[2])\n"
    "lines = []\n"
    "for path in sys.argv[3:]:\n"
    "    page = open(path, encoding='latin-1', newline='').read()\n"
    "    best = 1e9\n"
    "    for _ in range(runs):\n"
    "        t0 = time.perf_counter()\n"
    "        p = Rewrite(); p.feed(page); p.close(); text = ''.join(p.out)\n"
    "        best = min(best, time.perf_counter() - t0)\n"
    "        del p, text\n"
    "    lines.append('%.3f' % (best * 1000))\n"
    "open(sys.argv[1] + '.part', 'w').write('\\n'.join(lines) + '\\n')\n"
    "os.replace(sys.argv[1] + '.part', sys.argv[1])\n";

// Milliseconds per page (best of `runs`), in the order given; empty when python3 cannot run.
inline std::vector<double> HtmlParserMs(const std::vector<std::string>& pages, int runs) {
    const char* python = "Z:\\usr\\bin\\python3";
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) {
        std::printf("peer: python3 not found, no comparison\n");
        return {};
    }
    const std::string base = "/tmp/oml_bench_html_" + std::to_string(GetCurrentProcessId());
    const std::string scriptPath = base + "_peer.py", resultPath = base + "_result.txt";
    bool written = testing_support::WriteBytes("Z:" + scriptPath, kHtmlParserScript);
    std::vector<std::string> pagePaths;
    for (size_t i = 0; i < pages.size(); ++i) {
        pagePaths.push_back(base + "_page" + std::to_string(i) + ".htm");
        written = written && testing_support::WriteBytes("Z:" + pagePaths.back(), pages[i]);
    }
    std::string command = std::string(python) + " \"" + scriptPath + "\" \"" + resultPath + "\" " +
                          std::to_string(runs);
    for (const std::string& path : pagePaths) command += " \"" + path + "\"";
    std::vector<double> ms;
    std::string text;
    const std::string resultFile = "Z:" + resultPath;
    if (!written) {
        std::printf("peer: cannot write the temporary files\n");
    } else if (!testing_support::StartHostCommand(command)) {
        std::printf("peer: python3 could not be started (error %lu)\n", GetLastError());
    } else if (!testing_support::WaitForFile(resultFile, 15 * 60 * 1000) ||
               !testing_support::ReadBytes(resultFile, text)) {
        std::printf("peer: python3 gave no result within fifteen minutes\n");
    } else {
        ms = FiguresOfLines(text);
        if (ms.size() != pages.size()) ms.clear();
    }
    DeleteFileA(resultFile.c_str());
    DeleteFileA(("Z:" + scriptPath).c_str());
    for (const std::string& path : pagePaths) DeleteFileA(("Z:" + path).c_str());
    return ms;
}

}  // namespace bench_peer
