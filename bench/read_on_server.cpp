// Reading a 20 MB message waiting on the host's Dovecot with F2, without downloading it: the time
// until the viewer gets the message, the same again from the kept copy, the peak memory, and
// the host's fetchmail fetching the same message from the same server.
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>
#include <chrono>
#include <cstdio>
#include <string>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "bench/dovecot_bench.h"
#include "egrid32pro.h"
#include "mailbox/current_message.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/server_headers.h"
#include "receive/server_reading.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

constexpr int BodyLines = 400000;  // about 20 MB

// Both are written by TimingViewer and read by main after each ViewServerMessage. They are globals
// because the viewer callback has no parameter for passing them.
std::chrono::steady_clock::time_point shownAt;
size_t shownBytes = 0;

// Takes the place of the preview window. The clock is read first, so no window work is counted,
// and the empty outcome is returned at once, so the reading ends without a user.
ViewerOutcome TimingViewer(HWND, PreviewRequest&) {
    shownAt = std::chrono::steady_clock::now();
    shownBytes = CurrentMessage.RawText.size();
    return {};
}

// The highest working set since the process started, so a later call can't give a smaller figure
// unless it fails. Gives 0 when the function is missing or the call fails.
double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    // From kernel32 by name: the benchmarks link no psapi.
    using Info = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    // The step through void* keeps GCC from warning about a cast between unlike function types.
    auto info = reinterpret_cast<Info>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
    if (!info || !info(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize / (1024.0 * 1024.0);
}

}  // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    BenchServer server;
    int exitCode = 0;
    if (!StartBenchServer("read_on_server", 1, BodyLines, server, exitCode)) return exitCode;

    REGISTEREGPCLASS("EGRID32");
    RegisterXPButtonClass();
    CreateBrushTable();
    CheckIntoQuietHeaderLists();
    // No account has this number, so the first reading can't find a session for account 1 and its
    // time includes the log-in, as the printed line says.
    Pop3.SessionAccount = -1;
    // The grid gets one row even when there are no headers. Rows count from 1, and with no headers
    // the loop below fills nothing, while MainGridRows still gets the true 0.
    GridResetRows(HeaderLists.MainHeaderGrid, ServerHeaderCount > 0 ? ServerHeaderCount : 1);
    for (int row = 1; row <= ServerHeaderCount; ++row) GridSetRowText(HeaderLists.MainHeaderGrid, row, ServerHeaderRows[row]);
    HeaderLists.MainGridRows = ServerHeaderCount;
    HeaderLists.MainGridCurrentRow = 1;
    SelectedServerMessage.Account = 1;
    SelectedServerMessage.Number = 1;

    // Has to be set before the first ViewServerMessage, as only this viewer sets shownAt.
    SetServerMessageViewer(TimingViewer);
    const double before = PeakMegabytes();
    auto start = std::chrono::steady_clock::now();
    ViewServerMessage();
    // Measured up to the viewer's call, not to the return of ViewServerMessage, so work done after
    // the viewer is left out.
    const double first = std::chrono::duration<double, std::milli>(shownAt - start).count();
    const size_t firstBytes = shownBytes;
    // Cleared so that the second line prints 0 bytes, not the first reading's count, if the viewer
    // isn't called again.
    shownBytes = 0;
    start = std::chrono::steady_clock::now();
    ViewServerMessage();
    const double again = std::chrono::duration<double, std::milli>(shownAt - start).count();
    // Ends this program's own session before fetchmail turns to the same server; the time it takes
    // is in neither figure.
    Pop3Quit();
    std::printf("OML reading on the server (log-in, STAT, LIST 1, RETR 1 of %.1f MB): %.0f ms until the viewer has it "
                "(%.1f MB/s)\n",
                firstBytes / (1024.0 * 1024.0), first, first > 0 ? firstBytes / (1024.0 * 1024.0) / (first / 1000.0) : 0.0);
    std::printf("OML reading the same message again (the kept copy, no RETR): %.1f ms, %zu bytes\n", again, shownBytes);
    std::printf("peak working set: %.0f MB before the reading, %.0f MB after\n", before, PeakMegabytes());

    RunFetchmail(server, first, "OML reading on the server", nullptr);
    StopBenchServer(server);
    return 0;
}
