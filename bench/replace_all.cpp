// Replace All in the Find and Replace dialog over a 1 MB compose text holding 1,000 matches in
// mixed case, timed with the pauses after each match off; the pause time they would add is
// printed apart, not slept. Beside it Python's re.sub (without regard to case, as the dialog
// searches) on the same text and words, whose result must equal the editor's.
#include "host_peer.h"
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/find_replace.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/modal_driver.h"

namespace {

constexpr int kMatches = 1000;
constexpr DWORD kPauseMs = 50;  // the Replace step's pause after a match
const char* const kSearch = "kettle";
const char* const kReplacement = "tea urn";

// About 1 MB of lines with the search word 1,000 times, spread evenly, in three cases.
std::string BenchText() {
    const std::string line = "Some line of a long message, with a few plain words in it.\r\n";
    const char* words[] = {"kettle", "Kettle", "KETTLE"};
    const size_t lines = 1048576 / line.size();
    std::string text;
    text.reserve(1100000);
    int placed = 0;
    for (size_t i = 0; i < lines; ++i) {
        text += line;
        if (placed < kMatches && i % (lines / kMatches) == 0) {
            text.insert(text.size() - 2, std::string(" the ") + words[placed % 3]);
            ++placed;
        }
    }
    return text;
}

// Python's re.sub on the text: its best of five in ms and its result; a negative time when it
// could not run.
double PythonReplaceMs(const std::string& text, std::string& result) {
    if (GetFileAttributesA("Z:\\usr\\bin\\python3") == INVALID_FILE_ATTRIBUTES) {
        std::printf("peer: python3 not found, no comparison\n");
        return -1;
    }
    const std::string base = "/tmp/oml_bench_replace_" + std::to_string(GetCurrentProcessId());
    const std::string script = base + "_peer.py", input = base + "_in.txt", output = base + "_out.txt",
                      timing = base + "_ms.txt";
    const std::string code =
        "import re, sys, time, os\n"
        "text = open(sys.argv[1], encoding='latin-1', newline='').read()\n"
        "pattern = re.compile(re.escape(sys.argv[4]), re.IGNORECASE)\n"
        "best = 1e9\n"
        "for _ in range(5):\n"
        "    t0 = time.perf_counter()\n"
        "    out = pattern.sub(lambda m: sys.argv[5], text)\n"
        "    best = min(best, time.perf_counter() - t0)\n"
        "open(sys.argv[2], 'w', encoding='latin-1', newline='').write(out)\n"
        "open(sys.argv[3] + '.part', 'w').write('%.3f\\n' % (best * 1000))\n"
        "os.replace(sys.argv[3] + '.part', sys.argv[3])\n";
    double ms = -1;
    std::string figure;
    if (!testing_support::WriteBytes("Z:" + script, code) || !testing_support::WriteBytes("Z:" + input, text)) {
        std::printf("peer: cannot write the temporary files\n");
    } else if (!testing_support::StartHostCommand("Z:\\usr\\bin\\python3 \"" + script + "\" \"" + input + "\" \"" +
                                                  output + "\" \"" + timing + "\" " + kSearch + " \"" +
                                                  kReplacement + "\"")) {
        std::printf("peer: python3 could not be started (error %lu)\n", GetLastError());
    } else if (!testing_support::WaitForFile("Z:" + timing, 120000) ||
               !testing_support::ReadBytes("Z:" + timing, figure) ||
               !testing_support::ReadBytes("Z:" + output, result)) {
        std::printf("peer: python3 gave no result within two minutes\n");
    } else {
        ms = std::atof(figure.c_str());
    }
    for (const std::string& path : {script, input, output, timing}) DeleteFileA(("Z:" + path).c_str());
    return ms;
}

size_t CountNoCase(const std::string& text, const std::string& lowerWord) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t n = 0;
    for (size_t at = lower.find(lowerWord); at != std::string::npos; at = lower.find(lowerWord, at + 1)) ++n;
    return n;
}

}  // namespace

int main() {
    // Bounded: a run that stops in a box nobody answers ends here instead of hanging.
    static std::atomic<bool> finished{false};
    std::thread([] {
        for (int s = 0; s < 300 && !finished; ++s) Sleep(1000);
        if (finished) return;
        std::printf("Replace All: did not finish within five minutes\n");
        std::fflush(stdout);
        ExitProcess(2);
    }).detach();

    const std::string text = BenchText();
    const int runs = 3;
    double best = 1e300;
    std::string result;
    std::vector<std::string> boxTexts;
    for (int r = 0; r < runs; ++r) {
        // A new window each run: nothing kept from the last (its undo steps, say).
        testing_support::ComposeFormStandIn form;
        SendDlgItemMessageA(form.window(), ComposeId::Editor, EM_EXLIMITTEXT, 0, 2097151);  // as the compose window
        form.Set(ComposeId::Editor, text);
        FindReplace = {};
        FindReplace.pauses = false;
        FindReplace.LastFindText = kSearch;
        FindReplace.LastReplaceText = kReplacement;
        BoxAnswers boxes;  // closes the end-of-search box
        double ms = -1;
        ModalDriver driver(FindId::ReplaceAll, [&](HWND dlg) {
            const auto t0 = std::chrono::steady_clock::now();
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(FindId::ReplaceAll, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, FindId::ReplaceAll)));
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ModalDriver::Click(dlg, FindId::ReplaceDone);
        });
        ShowFindReplaceDialog(form.window());
        if (!driver.Seen() || ms < 0) {
            std::printf("Replace All: the dialog did not run\n");
            return 1;
        }
        best = std::min(best, ms);
        std::printf("run %d: %.1f ms\n", r + 1, ms);
        std::fflush(stdout);
        result = form.Text(ComposeId::Editor);
        boxTexts = boxes.Texts();
    }
    finished = true;

    std::string peerResult;
    const double peer = PythonReplaceMs(text, peerResult);
    const size_t before = CountNoCase(text, kSearch), left = CountNoCase(result, kSearch),
                 made = CountNoCase(result, kReplacement);
    std::printf("Replace All of %zu matches in a %zu-byte text: %.1f ms (best of %d, pauses off; the end-of-search "
                "box included, closed by a helper thread) -> %zu bytes, %zu left, %zu replacements, %zu box(es)\n",
                before, text.size(), best, runs, result.size(), left, made, boxTexts.size());
    std::printf("the pause after each match, not slept: %d x %lu ms = %.1f s more for the user\n", kMatches,
                kPauseMs, kMatches * kPauseMs / 1000.0);
    if (peer >= 0) {
        std::printf("python3 re.sub (IGNORECASE), same text and words: %.1f ms | ratio %.1f (this program's time "
                    "over re.sub's) | results %s\n",
                    peer, best / std::max(peer, 0.001), peerResult == result ? "equal" : "DIFFER");
        if (peerResult != result) return 1;
    }
    return 0;
}
