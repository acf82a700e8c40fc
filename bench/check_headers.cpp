// Check of 2,000 waiting messages: the header fetch (LIST and TOP for every message) against the
// host's Dovecot, side by side with the host's fetchmail on the same Maildir from the same server,
// and with Python's poplib sending the same LIST and TOP commands one at a time.
#include <winsock2.h>
#include <windows.h>
#include <chrono>
#include <cstdio>
#include <string>
#include "base/paths.h"
#include "bench/dovecot_bench.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"

namespace {

constexpr int MessageCount = 2000;
constexpr int BodyLines = 40;  // about 2 KB a message


}  // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    BenchServer server;
    int exitCode = 0;
    if (!StartBenchServer("check_headers", MessageCount, BodyLines, server, exitCode)) return exitCode;

    // The watch's quiet mode: no progress window, no questions.
    ProgressWindows.WatchRunning = 1;
    double best = 1e30;
    int rows = 0;
    for (int round = 0; round < 3; ++round) {
        ServerHeaderCount = 0;
        ServerMessageEntries.assign(1, ServerMessageEntry{});
        const auto start = std::chrono::steady_clock::now();
        int count = 0;
        if (Pop3Login(1)) {
            count = Pop3Stat(1);
            if (count > 0) Pop3FetchHeaders(1, count);
            Pop3Quit();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rows = ServerHeaderCount;
        if (ms < best) best = ms;
    }
    std::printf("OML check (LIST and TOP n 20 for every message, pipelined where offered), %d headers: %.0f ms "
                "(%.0f headers/s)\n", rows,
                best, rows > 0 ? rows * 1000.0 / best : 0.0);

    RunFetchmail(server, best, "OML check", "OML check");
    RunPoplibPeer(server, "check", best, "OML check");

    StopBenchServer(server);
    return 0;
}
