// Download of 1,000 marked messages of about 20 KB from the host's Dovecot into the inbox, side by
// side with the host's fetchmail fetching the same Maildir from the same server, and with Python's
// poplib sending the same commands one at a time and writing the same files.
#include <winsock2.h>
#include <windows.h>
#include <chrono>
#include <cstdio>
#include <string>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "bench/dovecot_bench.h"
#include "egrid32pro.h"
#include "receive/account_check.h"
#include "receive/accounts.h"
#include "receive/download.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace {

constexpr int MessageCount = 1000;
constexpr int BodyLines = 400;  // about 20 KB a message


BOOL CALLBACK FindBox(HWND window, LPARAM out) {
    if (!GetDlgItem(window, 8302)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
}

std::chrono::steady_clock::time_point reported;

// The program's message box (its text is control 8302) gets OK as soon as it shows.
void CALLBACK AnswerReport(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box || GetPropA(box, "answered")) return;
    SetPropA(box, "answered", reinterpret_cast<HANDLE>(1));
    reported = std::chrono::steady_clock::now();
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(8313, BN_CLICKED), 0);
}

}  // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    BenchServer server;
    int exitCode = 0;
    if (!StartBenchServer("download_messages", MessageCount, BodyLines, server, exitCode)) return exitCode;

    // The main window's header list in a window of its own, every message marked for download.
    REGISTEREGPCLASS("EGRID32");
    RegisterXPButtonClass();
    CreateBrushTable();
    const std::string inbox = ProgramFolder + "OM_Data\\mailbox\\INBOX\\";
    for (const char* f : {"OM_Data", "OM_Data\\mailbox", "OM_Data\\mailbox\\INBOX"})
        CreateDirectoryA((ProgramFolder + f).c_str(), nullptr);
    AppPaths.CurrentMailboxFolder = inbox;
    AppPaths.RulesPath = ProgramFolder + "om_rules.txt";
    CheckIntoQuietHeaderLists();
    GridResetRows(HeaderLists.MainHeaderGrid, ServerHeaderCount > 0 ? ServerHeaderCount : 1);
    for (int row = 1; row <= ServerHeaderCount; ++row) {
        GridSetRowText(HeaderLists.MainHeaderGrid, row, ServerHeaderRows[row]);
        GridSetText(HeaderLists.MainHeaderGrid, 10, row, "D/L");
    }

    // The closing report is the end of the download; it is answered as soon as it shows.
    SetTimer(nullptr, 0, 10, AnswerReport);
    const auto start = std::chrono::steady_clock::now();
    const int finished = DownloadMarkedMessages();
    const double best = std::chrono::duration<double, std::milli>(reported - start).count();
    Pop3Quit();
    int stored = 0;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((inbox + "*.eml").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            ++stored;
            DeleteFileA((inbox + found.cFileName).c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    std::printf("OML download (one UIDL, RETR for every message, pipelined where offered; one .eml file each, "
                "flushed to the disk), "
                "%d of %d messages stored%s: "
                "%.0f ms (%.0f messages/s)\n",
                stored, ServerHeaderCount, finished ? "" : " (stopped early)", best, stored > 0 ? stored * 1000.0 / best : 0.0);

    RunFetchmail(server, best, "OML download", nullptr);
    RunPoplibPeer(server, "download", best, "OML download");

    StopBenchServer(server);
    return 0;
}
