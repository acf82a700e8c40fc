// Reading a greeting card of 9,999 pictures (about 180,000 keys): the card reader against
// Python's configparser reading the same file and asking for the same keys, when Python 3 is at
// hand (this program runs under Wine on the build machine). Prints both figures and their ratio.
#include "host_peer.h"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cards/card_file.h"

namespace {

std::string CardOf9999Pictures() {
    CardSettingsValues card;
    CardReadPlace place;
    place.ProgramFolder = "C:\\OML\\";
    place.FileExists = [](const std::string&) { return false; };
    ReadCardText(DefaultCardFileText(), place, card);
    card.Number = std::to_string(MaxCardPictures);
    card.Images.assign(MaxCardPictures, CardImageRecord{});
    for (int n = 1; n <= MaxCardPictures; ++n) {
        CardImageRecord& r = card.Images[static_cast<size_t>(n - 1)];
        r.Image = "C:\\cards\\picture" + std::to_string(n) + ".gif";
        r.Width = 100 + n % 50;
        r.Height = 80 + n % 40;
        r.LeftPerc = static_cast<float>(n % 100);
        r.FrameWidth = n % 3;
    }
    return WriteCardText(card);
}

// Best of three reads, in milliseconds.
double ReadMs(const std::string& text, size_t& pictures) {
    CardReadPlace place;
    place.CardFolder = "C:\\cards\\";
    place.ProgramFolder = "C:\\OML\\";
    place.FileExists = [](const std::string&) { return true; };
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        CardSettingsValues card;
        const auto t0 = std::chrono::steady_clock::now();
        ReadCardText(text, place, card);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        pictures = card.Images.size();
    }
    return best;
}

// configparser reads the sections (the "Message=" line ahead of them cut off, as it takes no
// key outside a section) and is asked for every key the card reader asks for; best of three, in
// its own process. Milliseconds, or a negative figure when it cannot run.
double PythonPeerMs(const std::string& text) {
    const char* python = "Z:\\usr\\bin\\python3";
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) {
        std::printf("peer: python3 not found, no comparison\n");
        return -1;
    }
    const std::string base = "/tmp/oml_bench_card_" + std::to_string(GetCurrentProcessId());
    const std::string scriptPath = base + "_peer.py", cardPath = base + ".omc", resultPath = base + "_result.txt";
    const std::string script =
        "import configparser, os, sys, time\n"
        "text = open(sys.argv[2], encoding='latin-1', newline='').read()\n"
        "sections = text[text.index('\\n[') + 1:]\n"
        "picture_keys = ['Image', 'LeftRight', 'TopBottom', 'Width', 'Height', 'Size', 'TopPerc', 'LeftPerc',\n"
        "                'ZIndex', 'FrameWidth', 'FrameColor', 'FrameStyle', 'IsMarquee', 'MarqueeBehavior',\n"
        "                'MarqueeDirection', 'MarqueeAmount', 'MarqueeDelay', 'MarqueeWidth']\n"
        "best = 1e9\n"
        "for _ in range(3):\n"
        "    t0 = time.perf_counter()\n"
        "    ini = configparser.ConfigParser(interpolation=None, strict=False)\n"
        "    ini.read_string(sections)\n"
        "    images = ini['Images']\n"
        "    count = int(images.get('Number', '0'))\n"
        "    values = [images.get('%04d_%s' % (n, k), '') for n in range(1, count + 1) for k in picture_keys]\n"
        "    best = min(best, time.perf_counter() - t0)\n"
        "open(sys.argv[1] + '.part', 'w').write('%.3f\\n' % (best * 1000))\n"
        "os.replace(sys.argv[1] + '.part', sys.argv[1])\n";
    double ms = -1;
    if (!testing_support::WriteBytes("Z:" + scriptPath, script) || !testing_support::WriteBytes("Z:" + cardPath, text)) {
        std::printf("peer: cannot write the temporary files\n");
    } else {
        const std::string command =
            std::string(python) + " \"" + scriptPath + "\" \"" + resultPath + "\" \"" + cardPath + "\"";
        const std::string resultFile = "Z:" + resultPath;
        std::string result;
        if (!testing_support::StartHostCommand(command))
            std::printf("peer: python3 could not be started (error %lu)\n", GetLastError());
        else if (!testing_support::WaitForFile(resultFile, 120000) || !testing_support::ReadBytes(resultFile, result))
            std::printf("peer: python3 gave no result within two minutes\n");
        else if (const std::vector<double> figures = FiguresOfLines(result); !figures.empty())
            ms = figures[0];
        DeleteFileA(resultFile.c_str());
    }
    DeleteFileA(("Z:" + scriptPath).c_str());
    DeleteFileA(("Z:" + cardPath).c_str());
    return ms;
}

}  // namespace

int main() {
    const std::string text = CardOf9999Pictures();
    size_t pictures = 0;
    const double ours = ReadMs(text, pictures);
    std::printf("card of %zu pictures, %zu bytes: read in %.1f ms\n", pictures, text.size(), ours);
    const double peer = PythonPeerMs(text);
    if (peer > 0)
        std::printf("python3 configparser, same file and keys: %.1f ms; ratio ours/peer %.2f\n", peer, ours / peer);
    return pictures == static_cast<size_t>(MaxCardPictures) ? 0 : 1;
}
