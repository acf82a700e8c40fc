// The command search refilling its grid per keystroke: the real popup, typing into its filter,
// over the main window's 31 commands and over a made-up list of 2,000; and the filter alone.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "app/main_commands.h"
#include "egrid32pro.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "toolkit/command_filter.h"
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

double Ms(LARGE_INTEGER a, LARGE_INTEGER b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

// Types the keys one by one into the open popup, each time waiting until the filter shows it
// (the grid is refilled by then); the mean milliseconds per keystroke.
double TypeInPopup(CommandSearchRequest& request, const std::string& keys) {
    double perKey = 0;
    ModalDriver driver(CommandSearchId::Grid, [&](HWND popup) {
        HWND filter = GetDlgItem(popup, CommandSearchId::Filter);
        std::string shown;
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        for (char c : keys) {
            if (c == '\b') shown.pop_back();
            else shown += c;
            PostMessageA(filter, WM_CHAR, static_cast<unsigned char>(c), 1);
            testing_support::WaitUntil([&] { return testing_support::TextOf(filter) == shown; }, 30000, 0);
        }
        QueryPerformanceCounter(&b);
        perKey = Ms(a, b) / static_cast<double>(keys.size());
        PostMessageA(popup, WM_COMMAND, MAKEWPARAM(CommandSearchId::Cancel, BN_CLICKED), 0);
    }, 60000);
    ShowCommandSearch(nullptr, request);
    return perKey;
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterXPButtonClass();
    REGISTEREGPCLASS("EGRID32");
    CreateBrushTable();
    SetAutoCursorEnabled(false);

    const std::string keys = "show\b\b\b\bzoom\b\b\b\bsen\b\b\b";  // narrowing and widening again
    CommandSearchRequest main;
    FillMainCommandLists(main.CommandNames, main.CommandKeys);
    CommandSearchRequest big;
    const char* words[] = {"Show", "Send", "Zoom", "Open", "Close", "Print", "Mark", "Sort"};
    for (int i = 0; i < 2000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d - %s item %d", i % 100, words[i % 8], i);
        big.CommandNames.push_back(name);
        big.CommandKeys.push_back(i % 10 == 0 ? "F5" : "");
    }
    const double mainMs = TypeInPopup(main, keys);
    const double bigMs = TypeInPopup(big, keys);
    std::printf("command search, per keystroke in the popup: %zu commands %.2f ms, %zu commands %.2f ms\n",
                main.CommandNames.size(), mainMs, big.CommandNames.size(), bigMs);

    LARGE_INTEGER a, b;
    size_t kept = 0;
    const int rounds = 200;
    QueryPerformanceCounter(&a);
    for (int r = 0; r < rounds; ++r) kept += FilterCommands(big.CommandNames, r % 2 ? "sho" : "item 1").size();
    QueryPerformanceCounter(&b);
    std::printf("command filter alone over %zu names: %.3f ms a filter  [%zu]\n", big.CommandNames.size(),
                Ms(a, b) / rounds, kept);
    return 0;
}
