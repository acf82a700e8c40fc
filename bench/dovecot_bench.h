#pragma once
// The tests' Dovecot filled with generated messages for the POP3 benchmarks, a program folder
// with one account on it, and fetchmail against the same server.
#include <winsock2.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "base/main_window_state.h"
#include "base/paths.h"
#include "bench/host_peer.h"
#include "receive/accounts.h"
#include "receive/account_check.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/server_headers.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "support/pop3_peers.h"
#include "support/program_folder.h"

// fetchmail against the server: --check (counts only) and a whole fetch that keeps the messages
// on the server and writes them to /dev/null without starting a program per message.
inline std::string FetchmailScript(const std::string& d, int port, const std::string& result) {
    return "exec >" + d + "/fetchmail.log 2>&1 </dev/null\n"
           "d=" + d + "\n"
           "export FETCHMAILHOME=$d/fm; mkdir -p $FETCHMAILHOME; chmod 700 $FETCHMAILHOME\n"
           "printf 'poll 127.0.0.1 protocol pop3 port " + std::to_string(port) +
           " user tester password secret keep sslproto \"\"\\n' > $d/fm/rc\n"
           "chmod 600 $d/fm/rc\n"
           "s=$(date +%s%N); fetchmail -f $d/fm/rc --nosyslog --check; crc=$?; e=$(date +%s%N)\n"
           "check=$(( (e - s) / 1000000 ))\n"
           "s=$(date +%s%N); fetchmail -f $d/fm/rc --nosyslog -a -k --bsmtp /dev/null; frc=$?; e=$(date +%s%N)\n"
           "fetch=$(( (e - s) / 1000000 ))\n"
           "printf 'fetchmail --check: %d ms (exit %d)\\nfetchmail whole fetch, kept on the server: %d ms (exit %d)\\n' "
           "$check $crc $fetch $frc > '" +
           result + ".part'\n"
           "printf '%d %d\\n' $check $fetch > '" + result + ".raw'\n"
           "mv '" + result + ".part' '" + result + "'\n";
}

// Message n of a few senders, with `bodyLines` lines of about 50 bytes.
inline std::string BenchMessage(int n, int bodyLines) {
    const std::string sender = std::to_string(n % 50), number = std::to_string(n);
    std::string m = "Return-Path: <s" + sender + "@example.com>\r\n"
                    "Received: from mx.example.com by pop.example.com; Tue, 6 Mar 2007 10:20:30 +0000\r\n"
                    "From: \"Sender " + sender + "\" <s" + sender + "@example.com>\r\n"
                    "To: tester@example.com\r\nSubject: Message number " + number + "\r\n"
                    "Date: Tue, 6 Mar 2007 10:20:30 +0000\r\nMessage-Id: <" + number + "@example.com>\r\n\r\n";
    for (int i = 0; i < bodyLines; ++i) m += "Line of the message body, some forty characters.\r\n";
    return m;
}

// A benchmark's own Dovecot (user "tester", password "secret") and a program folder of its own
// with one account on it.
struct BenchServer {
    pop3peers::DovecotPeer dovecot;
    std::string hostFolder;
    int port = 0;
};

// Fills the server with `count` generated messages and starts it. False (with the line printed
// and the program's exit code in `exitCode`) when Dovecot is missing or does not start.
inline bool StartBenchServer(const std::string& name, int count, int bodyLines, BenchServer& server, int& exitCode) {
    if (!pop3peers::DovecotPeer::Available()) {
        std::printf("%s: Dovecot is not installed, nothing to measure\n", name.c_str());
        exitCode = 0;
        return false;
    }
    for (int n = 1; n <= count; ++n) server.dovecot.AddMessage(BenchMessage(n, bodyLines));
    if (!server.dovecot.Start(120000)) {
        std::printf("%s: Dovecot did not start\n%s", name.c_str(), server.dovecot.LogText().c_str());
        exitCode = 1;
        return false;
    }
    server.hostFolder = server.dovecot.HostFolder();
    server.port = server.dovecot.Port();

    ProgramFolder = testing_support::NewTempFolderPath("oml_bench_" + name);
    CreateDirectoryA(ProgramFolder.c_str(), nullptr);
    AccountFilePath = ProgramFolder + "om-srv50.dat";
    AppPaths.BlackListPath = ProgramFolder + "om-black.dat";
    AppPaths.WhiteListPath = ProgramFolder + "om-white.dat";
    AppPaths.BlockedDomainsPath = ProgramFolder + "om-dom.dat";
    AccountRecord& r = CurrentAccountRecord;
    std::memset(&r, ' ', sizeof r);
    SetAccountField(r.Title, "Bench");
    r.Authentication[0] = '0';
    r.Active[0] = '1';
    r.Hidden[0] = '0';
    r.Ssl[0] = '0';
    SetAccountField(r.Pop3Server, "127.0.0.1");
    SetAccountField(r.LogInName, server.dovecot.User());
    SetAccountField(r.Pop3Port, std::to_string(server.port));
    StoreAccountPassword(r, server.dovecot.Password());
    WriteAccountRecord(1);
    return true;
}

// Stops the server and removes its folder and the program folder.
inline void StopBenchServer(BenchServer& server) {
    server.dovecot.Stop();
    testing_support::DeleteTree(ProgramFolder);
}

// Runs fetchmail against the server and prints its figures, and the ratios of its two times to
// `omlMs` for the labels given (a null label prints no ratio).
inline void RunFetchmail(const BenchServer& server, double omlMs, const char* fetchLabel, const char* checkLabel) {
    if (GetFileAttributesA("Z:\\usr\\bin\\fetchmail") == INVALID_FILE_ATTRIBUTES) {
        std::printf("fetchmail: not installed, no comparison\n");
        return;
    }
    const std::string& d = server.hostFolder;
    const std::string result = d + "/fetchmail_result.txt";
    testing_support::WriteBytes("Z:" + d + "/fetchmail.sh", FetchmailScript(d, server.port, result));
    RunHostPeer("Z:\\bin\\sh " + d + "/fetchmail.sh", result, "fetchmail");
    std::string raw;
    int check = 0, fetch = 0;
    if (!testing_support::ReadBytes("Z:" + result + ".raw", raw) || std::sscanf(raw.c_str(), "%d %d", &check, &fetch) != 2 ||
        omlMs <= 0)
        return;
    if (fetchLabel) std::printf("ratio fetchmail whole fetch / %s: %.2f\n", fetchLabel, fetch / omlMs);
    if (checkLabel) std::printf("ratio fetchmail --check / %s: %.2f\n", checkLabel, check / omlMs);
}

// Python's poplib on the same server doing the same work one command at a time
// (bench/pop3_peer.py, "check" or "download"); prints its time and the ratio to `omlMs`.
inline void RunPoplibPeer(const BenchServer& server, const char* mode, double omlMs, const char* omlLabel) {
    if (GetFileAttributesA("Z:\\usr\\bin\\python3") == INVALID_FILE_ATTRIBUTES) {
        std::printf("python3: not installed, no comparison\n");
        return;
    }
    const std::string& d = server.hostFolder;
    const std::string result = d + "/poplib_" + mode + ".txt";
    const std::string command = std::string("Z:\\usr\\bin\\python3 ") + OML_SOURCE_DIR + "/bench/pop3_peer.py " + mode +
                                " " + std::to_string(server.port) + " " + server.dovecot.User() + " " +
                                server.dovecot.Password() + " " + d + "/poplib_" + mode + " " + result;
    if (!testing_support::StartHostCommand(command)) {
        std::printf("python poplib: could not be started\n");
        return;
    }
    std::string raw;
    double ms = 0;
    int messages = 0;
    if (!testing_support::WaitForFile("Z:" + result, 300000) || !testing_support::ReadBytes("Z:" + result, raw) ||
        std::sscanf(raw.c_str(), "%lf %d", &ms, &messages) != 2) {
        std::printf("python poplib: no result within five minutes\n");
        return;
    }
    std::printf("python poplib %s, one command at a time, %d messages: %.0f ms\n", mode, messages, ms);
    if (omlMs > 0) std::printf("ratio python poplib / %s: %.2f\n", omlLabel, ms / omlMs);
}

// A hidden stand-in main window with the two header lists, filled by one quiet check of account
// 1 (no progress windows) as a user's check fills them. Returns the number of waiting messages.
inline INT_PTR CALLBACK QuietBenchDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
inline int CheckIntoQuietHeaderLists() {
    DialogFrame frame{"bench", 0, 0, 1280, 1000, WS_POPUP, 0};
    MainWindow = CreateModelessDialog(nullptr, frame, QuietBenchDialog, 0);
    AddGrid(MainWindow, MainId::MainGrid, "19, 1", WS_VSCROLL, 262, 45, 1008, 300);
    AddGrid(MainWindow, MainId::KnownGrid, "19, 1", WS_VSCROLL, 262, 354, 1008, 605);
    BuildMainHeaderGrid(MainWindow, MainId::MainGrid);
    BuildKnownHeaderGrid(MainWindow, MainId::KnownGrid);
    ProgressWindows.WatchRunning = 1;
    ServerHeaderCount = 0;
    ServerMessageEntries.assign(1, ServerMessageEntry{});
    int count = 0;
    if (Pop3Login(1)) {
        count = Pop3Stat(1);
        if (count > 0) Pop3FetchHeaders(1, count);
        Pop3Quit();
    }
    WaitingCounts.assign(2, count);
    return count;
}
