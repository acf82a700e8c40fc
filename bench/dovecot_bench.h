#pragma once
// The host's Dovecot filled with generated messages, and fetchmail against it, for the POP3
// benchmarks. Host programs run through /bin/sh; Wine cannot wait on them, so each script writes
// a file last and the caller polls for it.
#include <winsock2.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "base/paths.h"
#include "receive/accounts.h"
#include "base/safe_write.h"

inline bool HostFileThere(const std::string& hostPath) {
    return GetFileAttributesA(("Z:" + hostPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool WriteHostFile(const std::string& hostPath, const std::string& bytes) {
    return WriteFileReplacing("Z:" + hostPath, bytes);
}

// Starts a host shell script and waits (bounded) for the file it writes last.
inline bool RunHostScript(const std::string& script, const std::string& doneFile, DWORD timeoutMs) {
    std::string command = "Z:\\bin\\sh " + script;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (HostFileThere(doneFile)) return true;
        Sleep(50);
    }
    return false;
}

// A loopback port of four digits (the account file's port field) that is free now.
inline int FreeShortPort() {
    for (int port = 7100; port < 9999; port += 7) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<u_short>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        closesocket(s);
        if (free) return port;
    }
    return 0;
}

inline bool PortAnswers(int port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    closesocket(s);
    return ok;
}

inline std::string DovecotConf(const std::string& d, int port) {
    return "base_dir = " + d + "/run\nstate_dir = " + d + "/state\nlog_path = " + d +
           "/dovecot.log\nprotocols = pop3\nlisten = 127.0.0.1\nssl = no\ndisable_plaintext_auth = no\n"
           "auth_mechanisms = plain\nfirst_valid_uid = 1\nmail_location = maildir:" + d + "/Maildir\n"
           "!include " + d + "/users.conf\npassdb {\n  driver = passwd-file\n  args = scheme=PLAIN "
           "username_format=%u " + d + "/passwd\n}\nservice pop3-login {\n  chroot =\n  inet_listener pop3 {\n"
           "    port = " + std::to_string(port) + "\n  }\n}\nservice anvil {\n  chroot =\n}\n";
}

// Fills the Maildir with `count` messages from a few senders, each with `bodyLines` lines of
// about 50 bytes, then starts Dovecot (as nobody when run as root, which Dovecot requires).
inline std::string StartScript(const std::string& d, int count, int bodyLines) {
    return "exec >/dev/null 2>&1 </dev/null\n"
           "d=" + d + "\n"
           "mkdir -p $d/Maildir/new $d/Maildir/cur $d/Maildir/tmp $d/home $d/run $d/state\n"
           "body=$(i=0; while [ $i -lt " + std::to_string(bodyLines) + " ]; do printf 'Line of the message body, some forty characters.\\r\\n'; "
           "i=$((i+1)); done)\n"
           "n=1; while [ $n -le " + std::to_string(count) + " ]; do\n"
           "  printf 'Return-Path: <s%d@example.com>\\r\\nReceived: from mx.example.com by pop.example.com; "
           "Tue, 6 Mar 2007 10:20:30 +0000\\r\\nFrom: \"Sender %d\" <s%d@example.com>\\r\\nTo: tester@example.com\\r\\n"
           "Subject: Message number %d\\r\\nDate: Tue, 6 Mar 2007 10:20:30 +0000\\r\\nMessage-Id: <%d@example.com>\\r\\n"
           "\\r\\n%s\\r\\n' $((n % 50)) $((n % 50)) $((n % 50)) $n $n \"$body\" > $d/Maildir/new/$((1000000000 + n)).M1P1.bench\n"
           "  n=$((n+1))\n"
           "done\n"
           "if [ \"$(id -u)\" = 0 ]; then\n"
           "  mu=nobody; mg=$(id -gn nobody); lu=nobody; iu=root; ig=root\n"
           "  id dovenull >/dev/null 2>&1 && lu=dovenull\n"
           "  chown -R \"$mu:$mg\" \"$d/Maildir\" \"$d/home\"\n"
           "else\n"
           "  mu=$(id -un); mg=$(id -gn); lu=$mu; iu=$mu; ig=$mg\n"
           "fi\n"
           "cat > \"$d/users.conf\" <<EOF\n"
           "default_internal_user = $iu\ndefault_internal_group = $ig\ndefault_login_user = $lu\n"
           "userdb {\n  driver = static\n  args = uid=$mu gid=$mg home=$d/home\n}\nEOF\n"
           "/usr/sbin/dovecot -c \"$d/dovecot.conf\"\n"
           "echo $? > \"$d/started.part\"; mv \"$d/started.part\" \"$d/started\"\n";
}

// fetchmail against the same server: --check (counts only) and a whole fetch that keeps the
// messages on the server and writes them to /dev/null without starting a program per message.
inline std::string FetchmailScript(const std::string& d, int port, const std::string& result) {
    return "exec >" + d + ".fmlog 2>&1 </dev/null\n"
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

// A benchmark's own Dovecot in /tmp/oml_bench_<name>_<process>, and a program folder of its own
// with one account on it.
struct BenchServer {
    std::string hostFolder;
    int port = 0;
};

// Fills the server with `count` generated messages and starts it. False (with the line printed
// and the program's exit code in `exitCode`) when Dovecot is missing or does not start.
inline bool StartBenchServer(const std::string& name, int count, int bodyLines, BenchServer& server, int& exitCode) {
    if (!HostFileThere("/usr/sbin/dovecot")) {
        std::printf("%s: Dovecot is not installed, nothing to measure\n", name.c_str());
        exitCode = 0;
        return false;
    }
    const std::string d = "/tmp/oml_bench_" + name + "_" + std::to_string(GetCurrentProcessId());
    server.hostFolder = d;
    server.port = FreeShortPort();
    CreateDirectoryA(("Z:" + d).c_str(), nullptr);
    WriteHostFile(d + "/passwd", "tester:{PLAIN}secret\n");
    WriteHostFile(d + "/dovecot.conf", DovecotConf(d, server.port));
    WriteHostFile(d + "/start.sh", StartScript(d, count, bodyLines));
    WriteHostFile(d + "/stop.sh", "/usr/sbin/dovecot -c " + d + "/dovecot.conf stop >/dev/null 2>&1\n"
                                  "sleep 1; rm -rf " + d + " " + d + ".fmlog; echo done > " + d + ".stopped\n");
    if (!RunHostScript(d + "/start.sh", d + "/started", 120000)) {
        std::printf("%s: Dovecot did not start\n", name.c_str());
        exitCode = 1;
        return false;
    }
    for (int i = 0; i < 200 && !PortAnswers(server.port); ++i) Sleep(50);

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    ProgramFolder = std::string(temp) + "oml_bench_" + name + "_" + std::to_string(GetCurrentProcessId()) + "\\";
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
    SetAccountField(r.LogInName, "tester");
    SetAccountField(r.Pop3Port, std::to_string(server.port));
    StoreAccountPassword(r, "secret");
    WriteAccountRecord(1);
    return true;
}

// Stops the server, removes its folder and the account file.
inline void StopBenchServer(const BenchServer& server) {
    const std::string& d = server.hostFolder;
    RunHostScript(d + "/stop.sh", d + ".stopped", 20000);
    DeleteFileA(("Z:" + d + ".stopped").c_str());
    DeleteFileA(AccountFilePath.c_str());
}
