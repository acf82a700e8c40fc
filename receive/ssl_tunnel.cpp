/*
 * Builds the stunnel configuration for one mail server and manages the Windows service that runs
 * it. PrepareTunnel checks the target, writes the configuration and calls BringUpFreshly, which
 * takes the old service down before installing and starting it again; PrepareTunnelForAccount
 * skips this when the running tunnel already fits the account. PreparedConfig and PreparedKind
 * remember what was last brought up, and TakeDown clears the text. The service is changed by
 * running the tunnel program with a switch and then polling the service state, because the
 * switches are not waited for.
 */
#include "receive/ssl_tunnel.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/paths.h"
#include "text/text_util.h"
#include "receive/accounts.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "base/safe_write.h"

bool StunnelConfigWritten = false;
std::string TunnelServiceName = "stunnel";

const char kTunnelStop[] = " -stop -quiet";
const char kTunnelUninstall[] = " -uninstall -quiet";
const char kTunnelInstall[] = " -install -quiet";
const char kTunnelStart[] = " -start -quiet";

namespace {

// What the last PrepareTunnel wrote and brought up; cleared whenever our service is taken down.
std::string PreparedConfig;
// Has meaning only while PreparedConfig is not empty; its starting value does not say that a POP3
// tunnel exists.
TunnelKind PreparedKind = TunnelKind::Pop3;

// Start-up (ProgramMain) and the POP3 log-in test the state at most 11 times.
constexpr int kPop3MaxTests = 11;
constexpr DWORD kPop3SettleMs = 100;

// Empty parts are kept, so that TunnelHostIsValid can reject them: "a..b" gives "a", "" and "b",
// and "a." ends with an empty label.
std::vector<std::string> Labels(const std::string& host) {
    std::vector<std::string> labels;
    size_t start = 0;
    for (;;) {
        size_t dot = host.find('.', start);
        labels.push_back(host.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return labels;
        start = dot + 1;
    }
}

// A path in one comparable form: full, long names where the file exists, lower case.
std::string ComparablePath(const std::string& path) {
    char full[MAX_PATH * 2] = {};
    // The Windows call returns the needed size when the buffer is too small, so only a result
    // below the buffer size is a path. On failure the text given is used, and likewise below when
    // the long form cannot be found, as for a missing file.
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = n > 0 && n < sizeof full ? std::string(full, n) : path;
    char longer[MAX_PATH * 2] = {};
    n = GetLongPathNameA(result.c_str(), longer, sizeof longer);
    if (n > 0 && n < sizeof longer) result.assign(longer, n);
    return ansi::Lower(result);
}

// The program file of a service's command line: the quoted first part, or everything up to the
// first ".exe" for an unquoted path that may hold blanks.
std::string ServiceProgramPath(const std::string& commandLine) {
    // With quotes, "C:\My Apps\t.exe" -x gives the part between them. Without quotes the cut falls
    // after ".exe", so the blank in "My Apps" does not end the path early. Without ".exe" the
    // first blank ends it.
    std::string line = ansi::Trim(commandLine);
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        return line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    size_t exe = ansi::Lower(line).find(".exe");
    if (exe != std::string::npos) return line.substr(0, exe + 4);
    return line.substr(0, line.find(' '));
}

// The installed service's command line; false when the service is not installed or the Service
// Control Manager cannot be asked.
bool ServiceCommandLine(std::string& commandLine) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    bool found = false;
    if (SC_HANDLE service = OpenServiceA(manager, TunnelServiceName.c_str(), SERVICE_QUERY_CONFIG)) {
        DWORD needed = 0;
        // The first query, without a buffer, only asks for the size, since the strings lie behind
        // the structure in the same block. The added structure size keeps the buffer large enough
        // for the structure even if needed stays 0.
        QueryServiceConfigA(service, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed + sizeof(QUERY_SERVICE_CONFIGA));
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
        if (QueryServiceConfigA(service, config, static_cast<DWORD>(buffer.size()), &needed)) {
            // Copied into the caller's string, because the pointer leads into the local buffer.
            commandLine = config->lpBinaryPathName ? config->lpBinaryPathName : "";
            found = true;
        }
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return found;
}

// Tests the state every 100 ms until it is reached, at most maxTests times.
template <typename Test>
void WaitForState(Test reached, int maxTests) {
    // Sleeps before each test, so even a quick change costs 100 ms; 11 tests mean about 1.1
    // seconds of sleeping at most. Running out of tests is not reported, so callers that care test
    // the state again.
    for (int tests = 0; tests < maxTests; ++tests) {
        Sleep(100);
        if (reached()) return;
    }
}

// Stops and uninstalls the service when it is ours; always forgets what was prepared when our
// service is gone, so that the next log-in prepares afresh.
void TakeDown(int maxTests) {
    if (!TunnelServiceInstalled()) {
        PreparedConfig.clear();
        return;
    }
    // Also returns when the service's command line cannot be read, since ownership is then
    // unproven. What was prepared is not forgotten in this case.
    if (!TunnelServiceIsOurs()) return;
    PreparedConfig.clear();
    // Stopping comes before uninstalling, and each wait gives the program just started time to
    // act. The installed state is asked again, because it may have changed meanwhile.
    if (TunnelServiceRunning()) {
        RunTunnelSwitch(kTunnelStop);
        WaitForState([] { return !TunnelServiceRunning(); }, maxTests);
    }
    if (TunnelServiceInstalled()) {
        RunTunnelSwitch(kTunnelUninstall);
        WaitForState([] { return !TunnelServiceInstalled(); }, maxTests);
    }
}

// The service is restarted even when it was running, so that it reads the configuration just
// written. Each switch depends on the state found at that moment, so a service that is still
// installed is not installed twice.
void BringUpFreshly(int maxTests, DWORD settleMs) {
    TakeDown(maxTests);
    if (!TunnelServiceInstalled()) {
        RunTunnelSwitch(kTunnelInstall);
        WaitForState([] { return TunnelServiceInstalled(); }, maxTests);
    }
    if (!TunnelServiceRunning()) {
        RunTunnelSwitch(kTunnelStart);
        WaitForState([] { return TunnelServiceRunning(); }, maxTests);
    }
    // A running service may not accept connections at once; this pause gives it time before the
    // caller connects.
    Sleep(settleMs);
}

std::string CrLf() { return "\r\n"; }

}  // namespace

bool TunnelHostIsValid(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    // The host is copied into a line of the configuration, so blanks and line breaks must not get
    // through; either would change the meaning of the text.
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok) return false;
    }
    bool digitsAndDots = true;
    for (const std::string& label : Labels(host)) {
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        if (!ansi::AllDigits(label)) digitsAndDots = false;
    }
    // A name made only of numbers must be a full address: "1.2.3" passes the label tests but is
    // refused here, while a single label with a letter makes it an ordinary name.
    return !digitsAndDots || TunnelHostIsAddress(host);
}

bool TunnelHostIsAddress(const std::string& host) {
    std::vector<std::string> labels = Labels(host);
    if (labels.size() != 4) return false;
    for (const std::string& label : labels) {
        // The length is tested before the conversion, so the number stays small: "255" passes,
        // "256" and "0001" do not.
        if (!ansi::AllDigits(label) || label.size() > 3 || std::stoi(label) > 255) return false;
    }
    return true;
}

int TunnelPortNumber(const std::string& portText) {
    std::string port = ansi::Trim(portText);
    // At most five digits keep the conversion in range. "00110" gives 110, while "70000" converts
    // but falls outside the ports and gives 0.
    if (!ansi::AllDigits(port) || port.size() > 5) return 0;
    int number = std::stoi(port);
    return number >= 1 && number <= 65535 ? number : 0;
}

std::string TunnelCaFilePath() {
    std::string path = ProgramFolder + "om_data\\om_system\\ca-certs.pem";
    return FileExists(path) ? path : "";
}

std::string StunnelConfigText(TunnelKind kind, const std::string& host, const std::string& port,
                              const std::string& caFile) {
    const std::string server = ansi::Trim(host);
    std::string text;
    // These lines stand before the section header and so apply to the whole program; the lines
    // after the header belong to the one service.
    for (const char* line : {"client=yes", "debug=0", "delay=yes", "taskbar=no", "socket = l:TCP_NODELAY=1",
                             "socket = r:TCP_NODELAY=1", "options = DONT_INSERT_EMPTY_FRAGMENTS"})
        text += line + CrLf();
    text += (kind == TunnelKind::Pop3 ? "[pop3s]" : "[ssmtp]") + CrLf();
    // Both kinds listen on the same local port, so a POP3 and an SMTP tunnel cannot run side by
    // side.
    text += "accept=127.0.0.1:110" + CrLf();
    text += "connect=" + server + ":" + ansi::Trim(port) + CrLf();
    // The tunnel refuses a server whose certificate chain or name does not check out.
    text += "verifyChain=yes" + CrLf();
    if (!caFile.empty()) text += "CAfile=" + caFile + CrLf();
    // A certificate lists addresses apart from names, so an address needs its own kind of check.
    text += (TunnelHostIsAddress(server) ? "checkIP=" : "checkHost=") + server + CrLf();
    if (kind == TunnelKind::Pop3) text += "TIMEOUTclose=0" + CrLf();
    return text;
}

std::string TunnelSwitchCommandLine(const std::string& exePath, const char* switchText) {
    // Quoted, so that a program folder with blanks still names the one program.
    return "\"" + exePath + "\"" + switchText;
}

bool RunTunnelSwitch(const char* switchText) {
    const std::string& exe = AppPaths.StunnelExePath;
    std::string folder = ProgramFolder + "om_data\\om_system";
    // Not const, because CreateProcess takes a writable command line.
    std::string command = TunnelSwitchCommandLine(exe, switchText);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return false;
    // Closing the handles does not end the program. True only means that it was started; whether
    // the switch worked shows in the service state.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool TunnelServiceRunning() { return FindService(SERVICE_ACTIVE, TunnelServiceName, nullptr, nullptr); }
bool TunnelServiceInstalled() { return FindService(SERVICE_STATE_ALL, TunnelServiceName, nullptr, nullptr); }

// Any doubt counts as not ours: an unreadable command line or an empty program path gives false.
// Both paths go through ComparablePath, so short names and letter case do not matter.
bool TunnelServiceIsOurs() {
    std::string commandLine;
    if (!ServiceCommandLine(commandLine)) return false;
    std::string program = ServiceProgramPath(commandLine);
    return !program.empty() && ComparablePath(program) == ComparablePath(AppPaths.StunnelExePath);
}

void RemoveTunnelService(int maxTests) { TakeDown(maxTests); }

const std::string& PreparedTunnelConfig() { return PreparedConfig; }

// The three checks come before any change, so a missing program, a bad server or a foreign service
// leaves the file and the running service as they were. The port is only checked here; the
// configuration gets its trimmed text.
TunnelPrepareResult PrepareTunnel(TunnelKind kind, const std::string& host, const std::string& port, int maxTests,
                                  DWORD settleMs) {
    if (!FileExists(AppPaths.StunnelExePath)) return TunnelPrepareResult::ProgramMissing;
    const std::string server = ansi::Trim(host);
    if (!TunnelHostIsValid(server) || TunnelPortNumber(port) == 0) return TunnelPrepareResult::BadServer;
    if (TunnelServiceInstalled() && !TunnelServiceIsOurs()) return TunnelPrepareResult::ForeignService;

    const std::string text = StunnelConfigText(kind, server, port, TunnelCaFilePath());
    const std::string& path = AppPaths.StunnelConfigPath;
    if (FileExists(path)) {
        DeleteFileA(path.c_str());
        Sleep(10);
    }
    if (!WriteFileReplacing(path, text)) {
        // A tunnel still running would carry on to the server it was made for: take it down.
        TakeDown(maxTests);
        return TunnelPrepareResult::ConfigNotWritten;
    }
    Sleep(100);
    StunnelConfigWritten = true;
    BringUpFreshly(maxTests, settleMs);
    // Set after BringUpFreshly, because TakeDown inside it clears PreparedConfig and an earlier
    // value would be lost. The text is what PrepareTunnelForAccount later compares to decide on
    // reuse.
    PreparedConfig = text;
    PreparedKind = kind;
    return TunnelPrepareResult::Ready;
}

// The text is tested first, since PreparedKind keeps its last value after a take-down.
bool PreparedTunnelServesPop3() { return !PreparedConfig.empty() && PreparedKind == TunnelKind::Pop3; }

// Attempt 1 may reuse a running tunnel; later attempts rebuild it, since the one in use may be why
// the log-in failed. For an account without SSL, the first attempt leaves the service alone and a
// retry removes it.
bool PrepareTunnelForAccount(const AccountRecord& account, int attempt) {
    if (account.Ssl[0] != '1') {
        if (attempt > 1 && FileExists(AppPaths.StunnelExePath)) TakeDown(kPop3MaxTests);
        return true;
    }
    const std::string host = AccountFieldText(account.Pop3Server);
    const std::string port = AccountFieldText(account.Pop3Port);
    // StunnelConfigText expects a checked host and port, so bad values skip the comparison and
    // reach PrepareTunnel, which names the reason.
    if (attempt <= 1 && FileExists(AppPaths.StunnelExePath) && TunnelHostIsValid(host) && TunnelPortNumber(port) != 0) {
        // The tunnel that runs may serve this account already; any other target is never used,
        // so that a password goes only to the server it belongs to.
        std::string onDisk;
        const std::string wanted = StunnelConfigText(TunnelKind::Pop3, host, port, TunnelCaFilePath());
        // Reuse needs all of these to agree: the remembered text and kind, the file on disk, and a
        // running service of our own. Comparing whole texts catches a changed host or port and
        // also a certificate file that has appeared or gone. The service queries come last, so
        // they are skipped when the texts already differ.
        if (PreparedConfig == wanted && PreparedKind == TunnelKind::Pop3 &&
            ReadWholeFile(AppPaths.StunnelConfigPath, onDisk) && onDisk == wanted && TunnelServiceRunning() &&
            TunnelServiceIsOurs())
            return true;
    }
    // Each failure shows its own message and returns false, so the log-in does not go on without
    // its tunnel.
    switch (PrepareTunnel(TunnelKind::Pop3, host, port, kPop3MaxTests, kPop3SettleMs)) {
        case TunnelPrepareResult::Ready:
            return true;
        case TunnelPrepareResult::ProgramMissing:
            ShowMessage("For an SSL connection you need to install sTunnel.\r\n\r\nPlease contact us.", 48,
                        ProgramTitle, MainWindow);
            return false;
        case TunnelPrepareResult::BadServer:
            ShowMessage("The POP3 server name or port of this SSL account is not valid." + CrLf() +
                            "Correct it in the accounts window, please.",
                        48, "OOPS !", MainWindow);
            return false;
        case TunnelPrepareResult::ForeignService:
            ShowMessage("Another program's sTunnel service is installed." + CrLf() +
                            "Remove it to use an SSL connection, please.",
                        48, "OOPS !", MainWindow);
            return false;
        case TunnelPrepareResult::ConfigNotWritten:
            ShowMessage("The tunnel configuration could not be written:" + CrLf() + AppPaths.StunnelConfigPath, 48,
                        ProgramTitle, MainWindow);
            return false;
    }
    return false;
}

// Uses the same number of state tests as the log-in's own preparation.
void RemoveTunnel() { TakeDown(kPop3MaxTests); }
