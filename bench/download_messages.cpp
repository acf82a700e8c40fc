// Download of 1,000 marked messages of about 20 KB from the host's Dovecot into the inbox, side by
// side with the host's fetchmail fetching the same Maildir from the same server, with Python's
// poplib sending the same commands one at a time and writing the same files, and with the floor:
// a raw reader that sends every RETR at once over one connection (bench/pop3_floor.py). Then
// where the download's time went.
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

// Writes to the disk what waits to be written (the server's mailbox, the road before), so that
// each timed road starts from a settled disk.
void SettleDisk(const BenchServer& server) {
    static int settled = 0;
    const std::string result = server.hostFolder + "/settled_" + std::to_string(++settled) + ".txt";
    testing_support::RunHostCommand(std::string("Z:\\usr\\bin\\python3 ") + OML_SOURCE_DIR + "/bench/pop3_floor.py settle " +
                                        result,
                                    "Z:" + result, 120000);
}

// The raw pipelined reader in one mode ("files", "fsync" or "none"): its milliseconds, or a
// negative figure when it could not run.
double RunFloor(const BenchServer& server, const char* mode) {
    const char* python = "Z:\\usr\\bin\\python3";
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) return -1;
    SettleDisk(server);
    const std::string& d = server.hostFolder;
    const std::string result = d + "/floor_" + mode + ".txt";
    const std::string command = std::string(python) + " " + OML_SOURCE_DIR + "/bench/pop3_floor.py " + mode + " " +
                                std::to_string(server.port) + " " + server.dovecot.User() + " " +
                                server.dovecot.Password() + " " + d + "/floor_" + mode + " " + result;
    std::string raw;
    double ms = -1;
    int messages = 0;
    if (!testing_support::StartHostCommand(command) || !testing_support::WaitForFile("Z:" + result, 120000) ||
        !testing_support::ReadBytes("Z:" + result, raw) || std::sscanf(raw.c_str(), "%lf %d", &ms, &messages) != 2)
        return -1;
    return messages == MessageCount ? ms : -1;
}

void PrintFloor(const BenchServer& server, double best) {
    const double files = RunFloor(server, "files"), none = RunFloor(server, "none"),
                 fsync = RunFloor(server, "fsync");
    if (files < 0) {
        std::printf("floor: the raw reader could not run\n");
        return;
    }
    std::printf("floor, raw pipelined reader (/usr/bin/python3, every RETR at once): %.0f ms writing the files, "
                "%.0f ms writing nothing, %.0f ms flushing each file\n",
                files, none, fsync);
    std::printf("ratio OML download / floor: %.2f (to the floor flushing each file: %.2f)\n", best / files,
                fsync > 0 ? best / fsync : 0.0);
}

void PrintBreakdown(const DownloadTimes& t) {
    std::printf("where the time went (ms): total %.0f = log-in and STAT %.0f, UIDL check %.0f, receive %.0f, "
                "naming %.0f, waiting for the writers %.0f, row marks %.0f, grid redraws %.0f, progress %.0f, "
                "window messages %.0f\n",
                t.Total, t.LogIn, t.Verify, t.Receive, t.Naming, t.WaitForFiles, t.Marks, t.Redraws, t.Progress,
                t.Pumping);
    std::printf("file writers (ms summed over their threads, %d files): create %.0f, write %.0f, flush %.0f, "
                "close %.0f\n",
                t.Files, t.Create, t.Write, t.Flush, t.Close);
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
    SettleDisk(server);
    SetTimer(nullptr, 0, 10, AnswerReport);
    const auto start = std::chrono::steady_clock::now();
    const int finished = DownloadMarkedMessages();
    const double best = std::chrono::duration<double, std::milli>(reported - start).count();
    const DownloadTimes times = LastDownloadTimes();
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

    PrintBreakdown(times);
    PrintFloor(server, best);
    RunFetchmail(server, best, "OML download", nullptr);
    RunPoplibPeer(server, "download", best, "OML download");

    StopBenchServer(server);
    return 0;
}
