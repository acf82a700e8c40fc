#include "receive/pop3.h"
#include "base/main_window_state.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <objbase.h>
#include <cmath>
#include <cstdio>
#include "base/paths.h"
#include "base/text_util.h"
#include "receive/accounts.h"
#include "receive/progress_windows.h"
#include "receive/server_headers.h"
#include "receive/ssl_tunnel.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

Pop3Session Pop3;

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kSecondsPerDay = 86400;

// What the session keeps to itself.
struct Pop3Private {
    // Bytes received beyond the last line receive; guarded by the exchange lock.
    std::string Pending;
    // The last socket error of the session (a WSA code), 0 when none.
    std::atomic<int> LastError{0};
    // The clear password of the log-in in progress; wiped when the log-in ends.
    std::string SessionPassword;
    // Pause timer: the end was moved past midnight; the clock has since fallen below the start.
    bool PauseWraps = false;
    bool PausePassedMidnight = false;
};
Pop3Private Own;

void StartWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

// The numeric value of the leading digits (after blanks), as a number field is read; 0 for none.
long long ValueOf(const std::string& text, size_t from = 0) {
    size_t i = text.find_first_not_of(' ', from);
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 1000000000000000LL) value = value * 10 + (text[i] - '0');
    }
    return value;
}

void Progress(int level, const std::string& text, bool pause = true) {
    SetPop3Progress(level, text);
    if (pause) Pop3Wait(10);
}

void ShowPictures(bool connected, int pauseMs, bool pump) {
    if (!MainWindow) return;
    const int hide = connected ? MainId::NotConnected : MainId::Connected;
    const int show = connected ? MainId::Connected : MainId::NotConnected;
    ShowWindow(GetDlgItem(MainWindow, hide), SW_HIDE);
    if (pump) PumpMessages(1);
    if (pauseMs) Pop3Wait(pauseMs);
    ShowWindow(GetDlgItem(MainWindow, show), SW_SHOW);
    if (pump) PumpMessages(1);
    if (pauseMs) Pop3Wait(pauseMs);
}

void Fail(int error) {
    Own.LastError = error;
    WSASetLastError(error);
}

// Closes the connection at once, without "QUIT". Caller holds the exchange lock.
void CloseConnection() {
    const UINT_PTR s = Pop3.Socket.exchange(0);
    if (s) closesocket(static_cast<SOCKET>(s));
    Own.Pending.clear();
}

// Opens a TCP connection with the session time-out for connecting and every receive.
bool OpenConnection(const std::string& host, int port) {
    StartWinsock();
    if (port < 1 || port > 65535) {
        Fail(WSAEADDRNOTAVAIL);
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0 || !found) {
        Fail(rc ? rc : WSAHOST_NOT_FOUND);
        return false;
    }
    int error = WSAECONNREFUSED;
    SOCKET connected = INVALID_SOCKET;
    for (addrinfo* a = found; a && connected == INVALID_SOCKET; a = a->ai_next) {
        SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == INVALID_SOCKET) {
            error = WSAGetLastError();
            continue;
        }
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
            connected = s;
        } else if ((error = WSAGetLastError()) == WSAEWOULDBLOCK) {
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            FD_SET(s, &failed);
            timeval tv{kTimeoutMs / 1000, 0};
            int ready = select(0, nullptr, &writable, &failed, &tv);
            if (ready == 0) {
                error = WSAETIMEDOUT;
            } else if (ready > 0 && FD_ISSET(s, &writable)) {
                connected = s;
            } else {
                int soError = 0;
                int len = sizeof soError;
                getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len);
                error = soError ? soError : WSAECONNREFUSED;
            }
        }
        if (connected == INVALID_SOCKET) closesocket(s);
    }
    freeaddrinfo(found);
    if (connected == INVALID_SOCKET) {
        Fail(error);
        return false;
    }
    u_long blocking = 0;
    ioctlsocket(connected, FIONBIO, &blocking);
    DWORD timeout = kTimeoutMs;
    setsockopt(connected, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(connected, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    Own.Pending.clear();
    Pop3.Socket = static_cast<UINT_PTR>(connected);
    Own.LastError = 0;
    return true;
}

// One receive of at most maxBytes appended to data. Caller holds the exchange lock.
bool ReceiveSome(std::string& data, int maxBytes) {
    const UINT_PTR s = Pop3.Socket;
    if (!s) {
        Fail(WSAENOTCONN);
        return false;
    }
    const size_t had = data.size();
    const int want = maxBytes > 0 ? maxBytes : 1;
    data.resize(had + static_cast<size_t>(want));
    const int n = recv(static_cast<SOCKET>(s), data.data() + had, want, 0);
    data.resize(had + static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) return true;
    if (n == 0) {
        Fail(WSAECONNRESET);  // the server closed the connection
    } else {
        const int error = WSAGetLastError();
        Fail(error == WSAEWOULDBLOCK ? WSAETIMEDOUT : error);
    }
    return false;
}

// A one-line reply read with block receives: more receives follow while no line feed has come,
// so that a reply split across segments is read whole.
bool ExchangeReplyLine(const std::string& command, std::string& reply, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    if (!Pop3ExchangeBlock(command, reply, maxBytes)) return false;
    while (reply.find('\n') == std::string::npos && static_cast<int>(reply.size()) < maxBytes) {
        std::string more;
        if (!Pop3ReceiveBlock(more, maxBytes - static_cast<int>(reply.size()))) break;
        reply += more;
    }
    return true;
}

std::string NumberText(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

enum class Attempt { Authorized, Dropped, Failed };

// One connection and the "USER" and "PASS" exchanges of a log-in.
Attempt TryLogIn(bool ssl, const std::string& title, int port) {
    if (Pop3.Socket) Pop3Quit();
    std::string greeting;
    bool opened;
    {
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        opened = ssl ? OpenConnection("127.0.0.1", 110) : OpenConnection(Pop3.SessionHost, port);
        opened = opened && Pop3ReceiveLine(greeting);
    }
    Pop3Wait(10);
    if (!opened) {
        if (!ssl) {
            Pop3.StatusText = Own.LastError == WSAETIMEDOUT ? "Server TIME OUT..." : "No reply from Server.";
            Progress(3, Pop3.StatusText);
        }
        Pop3Quit();
        return Attempt::Failed;
    }

    Progress(3, title + " found. Authorizing...");
    std::string reply;
    const bool userSent = Pop3ExchangeLine("USER " + Pop3.SessionLogInName, reply);
    Pop3Wait(10);
    if (!userSent || !Pop3ReplyIsPositive(reply)) {
        Progress(3, "", false);
        if (!ssl) Progress(3, "Error: " + reply);
        Pop3.StatusText = "Error: " + reply;
        {
            std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
            std::string ignored;
            if (Pop3Send("QUIT")) {
                Pop3Wait(10);
                Pop3ReceiveLine(ignored);
            }
        }
        Pop3Wait(10);
        Pop3Quit();
        return Attempt::Failed;
    }

    bool passed;
    reply.clear();
    {
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        passed = Pop3Send("PASS " + Own.SessionPassword);
        Pop3Wait(10);
        passed = passed && Pop3ReceiveLine(reply);
    }
    Pop3Wait(10);
    if (ansi::Trim(reply).empty()) {
        // The server hung up or said nothing: no retry, the password is the likely cause.
        if (!ssl) {
            Progress(2, "Error: Password incorrect?");
            Progress(3, "..or Server down..?");
        }
        Pop3.StatusText = "Error: Password incorrect?";
        {
            std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
            CloseConnection();
        }
        Pop3Wait(5000);
        return Attempt::Dropped;
    }
    if (passed && Pop3ReplyIsPositive(reply)) {
        ShowPictures(true, 10, false);
        return Attempt::Authorized;
    }
    if (!ssl) Progress(3, "Error: " + reply);
    Pop3.StatusText = "Error: " + reply;
    Pop3Quit();
    return Attempt::Failed;
}

struct PasswordWipe {
    ~PasswordWipe() {
        SecureZeroMemory(Own.SessionPassword.data(), Own.SessionPassword.size());
        Own.SessionPassword.clear();
    }
};

}  // namespace

std::recursive_mutex& Pop3ExchangeLock() {
    static std::recursive_mutex lock;
    return lock;
}

void Pop3Wait(int ms) {
    const long long scaled = static_cast<long long>(ms) * Pop3.WaitPercent.load() / 100;
    Sleep(static_cast<DWORD>(scaled > 0 ? scaled : 0));
}

bool Pop3Send(const std::string& command) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    const UINT_PTR s = Pop3.Socket;
    if (!s) {
        Fail(WSAENOTCONN);
        return false;
    }
    const std::string line = command + "\r\n";
    size_t sent = 0;
    while (sent < line.size()) {
        const int n = send(static_cast<SOCKET>(s), line.data() + sent, static_cast<int>(line.size() - sent), 0);
        if (n <= 0) {
            Fail(WSAGetLastError());
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool Pop3ReceiveLine(std::string& line) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    line.clear();
    size_t lf;
    while ((lf = Own.Pending.find('\n')) == std::string::npos) {
        if (!ReceiveSome(Own.Pending, 16384)) {
            // A line cut short by the server's hang-up is still the line it sent.
            if (Own.Pending.empty() || Own.LastError != WSAECONNRESET) return false;
            lf = Own.Pending.size();
            break;
        }
    }
    for (size_t i = 0; i < lf && i < Own.Pending.size(); ++i)
        if (Own.Pending[i] != '\r') line += Own.Pending[i];
    Own.Pending.erase(0, lf + 1);
    return true;
}

bool Pop3ReceiveBlock(std::string& data, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    data.clear();
    if (!Own.Pending.empty()) {
        const size_t take = maxBytes > 0 ? static_cast<size_t>(maxBytes) : 1;
        data = Own.Pending.substr(0, take);
        Own.Pending.erase(0, take);
        return true;
    }
    return ReceiveSome(data, maxBytes);
}

bool Pop3ReceiveMultiLine(std::string& data, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    static const std::string terminator = "\r\n.\r\n";
    size_t searchFrom = 0;
    for (;;) {
        if (data.find(terminator, searchFrom) != std::string::npos) return true;
        // Only the new bytes, and the tail that a terminator may straddle, are searched again.
        searchFrom = data.size() > 4 ? data.size() - 4 : 0;
        std::string block;
        if (!Pop3ReceiveBlock(block, maxBytes) || block.empty()) return false;
        data += block;
    }
}

bool Pop3ReplyIsPositive(const std::string& reply) { return reply.compare(0, 3, "+OK") == 0; }

std::string Pop3LastErrorText() {
    switch (const int error = Own.LastError) {
    case 0:
        return "";
    case WSAETIMEDOUT:
        return "The server did not answer within 30 seconds.";
    case WSAECONNREFUSED:
        return "The server refused the connection.";
    case WSAECONNRESET:
        return "The server closed the connection.";
    case WSAENOTCONN:
        return "There is no connection to the server.";
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
    case WSATRY_AGAIN:
        return "The server name was not found.";
    case WSAEADDRNOTAVAIL:
        return "The server's address or port is not valid.";
    default: {
        char text[512] = {};
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(error),
                       0, text, sizeof text, nullptr);
        std::string description = text;
        while (!description.empty() && (description.back() == '\n' || description.back() == '\r' ||
                                        description.back() == ' '))
            description.pop_back();
        return "Socket error " + std::to_string(error) + (description.empty() ? "." : ": " + description);
    }
    }
}

bool Pop3ExchangeLine(const std::string& command, std::string& reply) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    reply.clear();
    return Pop3Send(command) && Pop3ReceiveLine(reply);
}

bool Pop3ExchangeBlock(const std::string& command, std::string& reply, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    reply.clear();
    return Pop3Send(command) && Pop3ReceiveBlock(reply, maxBytes);
}

// ---------------------------------------------------------------------------------------------

std::string LoginDateText(const SYSTEMTIME& time) {
    static const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    const char* month = time.wMonth >= 1 && time.wMonth <= 12 ? months[time.wMonth - 1] : "";
    char text[64];
    std::snprintf(text, sizeof text, "%s %u, %04u %02u:%02u:%02u", month, time.wDay, time.wYear, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

StatReply ParseStatReply(const std::string& reply) {
    StatReply stat;
    if (!Pop3ReplyIsPositive(reply)) {
        stat.countText = "0";
        return stat;
    }
    // "+OK 12 1536000": the count runs from the fifth character to the next blank.
    const size_t from = reply.size() > 4 ? 4 : reply.size();
    size_t end = reply.find_first_of(" \r\n", from);
    if (end == std::string::npos) end = reply.size();
    stat.countText = reply.substr(from, end - from);
    const long long count = ValueOf(stat.countText);
    stat.count = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
    if (end < reply.size() && reply[end] == ' ') stat.octets = ValueOf(reply, end + 1);
    return stat;
}

std::string ThousandsText(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return (value < 0 ? "-" : "") + text;
}

std::string StatSummaryText(const StatReply& stat) {
    std::string text = stat.countText + " message. ";
    if (stat.count > 1) text.replace(text.size() - 2, 2, "s.");
    const long long kilobytes = std::llround(static_cast<double>(stat.octets) / 1024.0);
    return text + " " + ThousandsText(kilobytes) + " K";
}

// ---------------------------------------------------------------------------------------------

bool Pop3Login(int account) {
    PasswordWipe wipe;
    Pop3.StatusText.clear();
    Pop3.StatSummary.clear();
    ShowNotConnected();
    if (!ReadAccountRecord(account)) return false;
    const AccountRecord& record = CurrentAccountRecord;
    const std::string title = AccountFieldText(record.Title);
    Pop3.SessionHost = AccountFieldText(record.Pop3Server);
    Pop3.SessionLogInName = AccountFieldText(record.LogInName);
    Own.SessionPassword = GetAccountPassword(record);
    const int port = static_cast<int>(ValueOf(AccountFieldText(record.Pop3Port)) & 0x7FFFFFFF);
    const bool ssl = record.Ssl[0] == '1';

    SYSTEMTIME now;
    GetLocalTime(&now);
    Progress(1, Pop3.CountOnlyMode == 0 ? LoginDateText(now) : "");
    Progress(2, "Connecting to " + title);
    Progress(3, "");
    if (record.Active[0] == '0' && Pop3.IncludeInactiveAccounts == 0) {
        Progress(2, "Skipping " + title);
        return false;
    }

    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1) {
            int answer = IDNO;
            if (ProgressWindows.WatchRunning != 1)
                answer = ssl ? IDYES
                             : ShowMessage("The mailhost reports:\r\n" + Pop3.StatusText + "\r\n\r\nRetry ?",
                                           MB_YESNO | MB_DEFBUTTON2, ProgramTitle, MainWindow);
            if (answer != IDYES) {
                Pop3Quit();
                return false;
            }
            if (Pop3SessionIsOpen()) Pop3Quit();
        }
        // An SSL account's tunnel is made for this account before its first attempt when it
        // serves another target, and afresh before a retry; a plain account's retry takes it down.
        if (!PrepareTunnelForAccount(record, attempt)) return false;
        if (attempt > 1 && !ssl) {
            Progress(2, "Retry # " + std::to_string(attempt), false);
            Progress(3, "");
        }
        switch (TryLogIn(ssl, title, port)) {
        case Attempt::Authorized:
            return true;
        case Attempt::Dropped:
            return false;
        case Attempt::Failed:
            break;
        }
    }
    Progress(3, "No reply from server, please try later.", false);
    Pop3Wait(2000);
    Pop3Quit();
    if (ssl) RemoveTunnel();
    Pop3Wait(100);
    return false;
}

int Pop3Stat(int) {
    Pop3Wait(10);
    std::string reply;
    if (!ExchangeReplyLine("STAT", reply, 16384)) {
        ShowNotConnected();
        return -1;
    }
    const StatReply stat = ParseStatReply(reply);
    if (Pop3.CountOnlyMode == 0) {
        Pop3.StatSummary = StatSummaryText(stat);
        Progress(2, Pop3.StatSummary, false);
    }
    if (stat.count == 0) {
        Pop3Quit();
        Progress(3, "No messages waiting...", false);
        if (Pop3.CountOnlyMode == 0 && ProgressWindows.WatchRunning == 0) Pop3Wait(2000);
        return 0;
    }
    ShowConnected();
    return stat.count;
}

int Pop3StatWithRetries(int, int expected) {
    int count = -1;
    for (int asked = 1; asked <= 3; ++asked) {
        std::string reply;
        if (!ExchangeReplyLine("STAT", reply, 16384)) return -1;
        count = ParseStatReply(reply).count;
        if (count >= expected || asked == 3) break;
        // The server may not have taken in the last change yet.
        Pop3Wait(500);
    }
    return count;
}

bool Pop3SessionIsOpen() {
    if (!Pop3.Socket) {
        ShowNotConnected();
        return false;
    }
    if (Pop3.SessionAccount != SelectedServerMessage.Account) {
        ShowNotConnected();
        Pop3Quit();
        return false;
    }
    Pop3Wait(10);
    ShowConnected();
    return true;
}

bool Pop3SessionUsesTunnel() { return Pop3.Socket.load() != 0 && PreparedTunnelServesPop3(); }

void Pop3Quit() {
    {
        // Held to the close, so that the keep-alive never sends on a connection being closed.
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        if (Pop3.Socket) {
            for (int tries = 0; tries < 3; ++tries) {
                std::string reply;
                if (Pop3ExchangeBlock("QUIT", reply, 1024) && Pop3ReplyIsPositive(reply)) break;
                Pop3Wait(500);
            }
            CloseConnection();
        }
    }
    ShowPictures(false, 0, true);
    Own.LastError = 0;
    WSASetLastError(0);
}

void ShowConnected() { ShowPictures(true, 0, false); }

void ShowNotConnected() { ShowPictures(false, 0, false); }

void LogOffServer() {
    Pop3Quit();
    Pop3.SessionAccount = -1;
}

DWORD WINAPI KeepAliveThread(void*) {
    const HRESULT com = CoInitialize(nullptr);
    // The thread serves the session it was started for; a later session is not its business.
    const UINT_PTR session = Pop3.Socket;
    while (session && Pop3.Socket == session) {
        bool stop = false;
        for (int second = 0; second < 10 && !stop; ++second) {
            stop = Pop3.KeepAliveStop != 0;
            if (!stop) Pop3Wait(1000);
        }
        if (stop || Pop3.KeepAliveStop) break;
        std::string reply;
        bool alive;
        {
            std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
            if (Pop3.Socket != session || Pop3.KeepAliveStop) break;
            alive = Pop3Send("NOOP");
            Pop3Wait(100);
            alive = alive && Pop3ReceiveLine(reply);
        }
        if (!alive || !Pop3ReplyIsPositive(reply)) break;
        Pop3Wait(100);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

int WatchPauseTimerAt(int start, int minutes, int now) {
    if (start) {
        Pop3.PauseStart = now;
        Pop3.PauseEnd = Pop3.PauseStart + 60 * minutes;
        Own.PauseWraps = Pop3.PauseEnd >= kSecondsPerDay;
        if (Own.PauseWraps) Pop3.PauseEnd -= kSecondsPerDay;
        Own.PausePassedMidnight = false;
        return 0;
    }
    if (now < Pop3.PauseStart) Own.PausePassedMidnight = true;
    // Seconds left on the pause's own clock: a pause running past midnight counts on into the
    // next day, and one that was overtaken by midnight is over.
    int left = Pop3.PauseEnd - now;
    if (Own.PauseWraps && !Own.PausePassedMidnight) left += kSecondsPerDay;
    if (!Own.PauseWraps && Own.PausePassedMidnight) left -= kSecondsPerDay;
    Pop3.PauseSecondsLeft = NumberText(left);
    const bool over = Own.PauseWraps ? Own.PausePassedMidnight && now > Pop3.PauseEnd : Own.PausePassedMidnight || now > Pop3.PauseEnd;
    return over ? 1 : 0;
}

int WatchPauseTimer(int start, int minutes) {
    SYSTEMTIME time;
    GetLocalTime(&time);
    return WatchPauseTimerAt(start, minutes, time.wHour * 3600 + time.wMinute * 60 + time.wSecond);
}
