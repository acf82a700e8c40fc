/*
 * Keeps the program's single POP3 connection and ties its dialogue to the windows. Pop3Login fills
 * the settings from an account and lets the dialogue log in; counts, exchanges and the closing
 * Pop3Quit then use the same channel under Pop3ExchangeLock. Pop3.Socket tells the rest whether a
 * session is open: it is copied from the channel after a log-in and zeroed by the quit. Waits on
 * the thread that logged in pump window messages, so Stop flags can change during them. The
 * watch's pause timer works on clock seconds alone and does not touch the connection.
 */
#include "receive/pop3.h"
#include "base/main_window_state.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <objbase.h>
#include <cmath>
#include <cstdio>
#include "base/paths.h"
#include "text/text_util.h"
#include "receive/accounts.h"
#include "receive/progress_windows.h"
#include "receive/server_headers.h"
#include "receive/ssl_tunnel.h"
#include "toolkit/clock_text.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

Pop3Session Pop3;

namespace {

constexpr int kSecondsPerDay = 86400;

// The windows of the session: progress lines, the retry question, the pictures, the tunnel.
struct WindowEvents : Pop3Events {
    // A copy taken by Pop3Login before the dialogue starts, so the retry question and the tunnel
    // work on that same account.
    AccountRecord record{};  // the account of the log-in in progress

    void Progress(int line, const std::string& text) override { SetPop3Progress(line, text); }
    // A running watch never retries here, so no box holds it up. An SSL attempt is retried without
    // asking; otherwise the user decides, with No as the default button.
    bool AskRetry(bool ssl, const std::string& statusText) override {
        if (ProgressWindows.WatchRunning == 1) return false;
        if (ssl) return true;
        return ShowMessage(LogInRetryQuestion(AccountFieldText(record.Title), statusText), MB_YESNO | MB_DEFBUTTON2,
                           ProgramTitle, MainWindow) == IDYES;
    }
    bool PrepareTunnel(int attempt) override { return PrepareTunnelForAccount(record, attempt); }
    void RemoveTunnel() override { ::RemoveTunnel(); }
    void Connected(bool connected, bool ended) override;
    void Wait(int ms) override { Pop3Wait(ms); }
};

// What the session keeps to itself.
struct Pop3Private {
    LineChannel Channel;
    WindowEvents Events;
    // Must stay below Channel and Events: members are built in the order they are declared, and
    // the dialogue is handed both.
    Pop3Dialogue Dialogue{Channel, Events};
    // The clear password of the log-in in progress; wiped when the log-in ends.
    std::string SessionPassword;
    // The thread whose windows the waits keep answering (the one that logs in).
    DWORD WindowThread = 0;
    // Window messages are being let through inside a wait for the server.
    bool InWait = false;
    // The Stop flags as a wait found them: only a Stop pressed during the wait ends it.
    int StopAtWaitStart = 0;
    int MessageStopAtWaitStart = 0;
    // Emptied at the start of each Pop3Quit, so an earlier refusal is not taken for the latest
    // one.
    std::string LastQuitReply;
    // Pause timer: the end was moved past midnight; the clock has since fallen below the start.
    bool PauseWraps = false;
    bool PausePassedMidnight = false;
};
Pop3Private Own;

// The numeric value of the leading digits (after blanks), as a number field is read; 0 for none.
long long ValueOf(const std::string& text, size_t from = 0) {
    // With nothing but blanks left, i is npos, the loop does not run and the result is 0.
    size_t i = text.find_first_not_of(' ', from);
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Digits past this bound are read but not added, so the value stays below 10^16 and a long
        // run cannot overflow.
        if (value < 1000000000000000LL) value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The one picture is hidden before the other is shown, so the two do not appear together. With
// pump set, messages are let through after each step, so that the change can be painted at once.
void ShowPictures(bool connected, bool pump) {
    if (!MainWindow) return;
    const int hide = connected ? MainId::NotConnected : MainId::Connected;
    const int show = connected ? MainId::Connected : MainId::NotConnected;
    ShowWindow(GetDlgItem(MainWindow, hide), SW_HIDE);
    if (pump) PumpMessages(1);
    ShowWindow(GetDlgItem(MainWindow, show), SW_SHOW);
    if (pump) PumpMessages(1);
}

void WindowEvents::Connected(bool connected, bool ended) { ShowPictures(connected, ended); }

// Every wait for the server on the window thread lets the windows answer; a Stop pressed
// meanwhile ends the wait.
bool KeepWaiting(bool first) {
    // Another thread, such as the keep-alive, has no windows to serve here and simply goes on
    // waiting.
    if (GetCurrentThreadId() != Own.WindowThread) return true;
    if (first) {
        Own.StopAtWaitStart = ProgressWindows.StopRequest;
        Own.MessageStopAtWaitStart = ProgressWindows.MessageStopRequest;
    }
    // The flag is up only around the pump. A command started by one of these messages can see it
    // through Pop3WaitInProgress and hold back from the connection.
    Own.InWait = true;
    PumpMessages(10);
    Own.InWait = false;
    // A flag that goes from 0 to 1 during the wait gives false and ends it. One that was already 1
    // at the start leaves the wait running.
    return !(ProgressWindows.StopRequest && !Own.StopAtWaitStart) &&
           !(ProgressWindows.MessageStopRequest && !Own.MessageStopAtWaitStart);
}

// The channel with the session's settings; Pop3.Socket follows its connection.
LineChannel& Channel() {
    // The initialiser of a local static runs once, so the hook is in place at the first use,
    // whichever function comes first.
    static const bool set = [] {
        Own.Channel.SetCutLineIsLine(true);
        Own.Channel.SetWaitHook(KeepWaiting);
        return true;
    }();
    (void)set;
    // Set again on each use, so that a changed Pop3.TimeoutMs takes effect without a new channel.
    Own.Channel.SetTimeout(Pop3.TimeoutMs);
    return Own.Channel;
}

void SyncSocket() { Pop3.Socket = Channel().Socket(); }

using ansi::NumberText;

struct PasswordWipe {
    // Being a destructor, this runs on every way out of Pop3Login. SecureZeroMemory is used
    // because a plain fill just before the clear could be optimised away.
    ~PasswordWipe() {
        SecureZeroMemory(Own.SessionPassword.data(), Own.SessionPassword.size());
        Own.SessionPassword.clear();
    }
};

}  // namespace

// Recursive because the exchanges nest: Pop3ExchangeLine holds the lock and calls Pop3Send, which
// takes it again on the same thread. A plain mutex would hang there.
std::recursive_mutex& Pop3ExchangeLock() {
    static std::recursive_mutex lock;
    return lock;
}

bool Pop3WaitInProgress() { return Own.InWait; }

Pop3Dialogue& CurrentPop3Dialogue() {
    // Called for its effect: the wait hook and the time-out are set before the dialogue is used.
    Channel();
    return Own.Dialogue;
}

void Pop3Wait(int ms) {
    // Scaled in 64 bits, so the product cannot overflow. 500 ms at 10 per cent becomes 50 ms; 50
    // ms at 1 per cent rounds down to 0 and returns at once.
    const long long scaled = static_cast<long long>(ms) * Pop3.WaitPercent.load() / 100;
    if (scaled <= 0) return;
    if (GetCurrentThreadId() != Own.WindowThread) {
        Sleep(static_cast<DWORD>(scaled));
        return;
    }
    const DWORD start = GetTickCount();
    // The unsigned difference of ticks stays right when GetTickCount wraps round to 0.
    for (DWORD passed = 0; passed < static_cast<DWORD>(scaled); passed = GetTickCount() - start) {
        Own.InWait = true;
        PumpMessages(10);
        Own.InWait = false;
        // The last sleep is cut to what was left when this round began: with 4 ms to go it sleeps
        // 4, not 10.
        const DWORD left = static_cast<DWORD>(scaled) - passed;
        Sleep(left < 10 ? left : 10);
    }
}

bool Pop3Send(const std::string& command) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    return Channel().Write(command) && Channel().Flush();
}

bool Pop3ReceiveLine(std::string& line) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    return Channel().ReadLine(line);
}

bool Pop3ReceiveBlock(std::string& data, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    data.clear();
    // A maxBytes of zero or less is raised to 1, so at least one byte is asked for.
    return Channel().ReadSome(data, maxBytes > 0 ? static_cast<size_t>(maxBytes) : 1);
}

// Adds to what data already holds, and a terminator already in it returns true without a receive.
// The lock is held for the whole reply, so a NOOP cannot fall between two blocks.
bool Pop3ReceiveMultiLine(std::string& data, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    // Five bytes, so a tail of four is enough: if data ends in CR LF "." CR and the next block
    // starts with LF, the next search still finds it.
    static const std::string terminator = "\r\n.\r\n";
    size_t searchFrom = 0;
    for (;;) {
        if (data.find(terminator, searchFrom) != std::string::npos) return true;
        // Only the new bytes, and the tail that a terminator may straddle, are searched again.
        searchFrom = data.size() > 4 ? data.size() - 4 : 0;
        std::string block;
        // On failure data keeps the part that did arrive.
        if (!Pop3ReceiveBlock(block, maxBytes) || block.empty()) return false;
        data += block;
    }
}

bool Pop3ReplyIsPositive(const std::string& reply) { return reply.compare(0, 3, "+OK") == 0; }

std::string Pop3LastErrorText() { return LineFailureText(Own.Channel.LastFailure(), Own.Channel.LastError()); }

// The lock spans both halves. Without it another thread could send or read between the command and
// its reply, and each would get the other's answer.
bool Pop3ExchangeLine(const std::string& command, std::string& reply) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    reply.clear();
    return Pop3Send(command) && Pop3ReceiveLine(reply);
}

bool Pop3ExchangeBlock(const std::string& command, std::string& reply, int maxBytes) {
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    // One receive may deliver only the beginning of a long reply; the rest stays to be read by the
    // caller.
    reply.clear();
    return Pop3Send(command) && Pop3ReceiveBlock(reply, maxBytes);
}

// ---------------------------------------------------------------------------------------------

std::string LoginDateText(const SYSTEMTIME& time) {
    static const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1 to 12 gives an empty name instead of an index outside the table.
    const char* month = time.wMonth >= 1 && time.wMonth <= 12 ? months[time.wMonth - 1] : "";
    char text[64];
    std::snprintf(text, sizeof text, "%s %u, %04u %02u:%02u:%02u", month, time.wDay, time.wYear, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

// In the reply "+OK 12 1536000" the count starts at index 4 and ends at the blank at index 6,
// giving 12; the octets are read from index 7. A bare "+OK" gives an empty countText and both
// values 0.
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
    // A count too large for an int is held at the largest int.
    stat.count = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
    if (end < reply.size() && reply[end] == ' ') stat.octets = ValueOf(reply, end + 1);
    return stat;
}

std::string StatSummaryText(const StatReply& stat) {
    std::string text = stat.countText + " message. ";
    // The closing ". " is replaced by "s.", so "12 message. " becomes "12 messages."; counts of 0
    // and 1 keep the singular.
    if (stat.count > 1) text.replace(text.size() - 2, 2, "s.");
    // Rounded to the nearest, halves upwards: 1536000 octets give 1500, 1536 give 2 and 500 give
    // 0.
    const long long kilobytes = std::llround(static_cast<double>(stat.octets) / 1024.0);
    return text + " " + ansi::GroupThousands(kilobytes) + " K";
}

// ---------------------------------------------------------------------------------------------

bool Pop3Login(int account) {
    // Declared first, so that the early returns below wipe the password too.
    PasswordWipe wipe;
    // Must be set before the first wait, since KeepWaiting and Pop3Wait pump messages only on this
    // thread.
    Own.WindowThread = GetCurrentThreadId();
    Pop3.StatusText.clear();
    Pop3.StatSummary.clear();
    ShowNotConnected();
    if (!ReadAccountRecord(account)) return false;
    const AccountRecord& record = CurrentAccountRecord;
    Own.Events.record = record;
    Pop3LogInSettings settings;
    settings.title = AccountFieldText(record.Title);
    settings.host = Pop3.SessionHost = AccountFieldText(record.Pop3Server);
    settings.logInName = Pop3.SessionLogInName = AccountFieldText(record.LogInName);
    Own.SessionPassword = GetAccountPassword(record);
    // The mask keeps the number within a non-negative int; an empty field gives 0.
    settings.port = static_cast<int>(ValueOf(AccountFieldText(record.Pop3Port)) & 0x7FFFFFFF);
    settings.ssl = record.Ssl[0] == '1';

    SYSTEMTIME now;
    GetLocalTime(&now);
    SetPop3Progress(1, Pop3.CountOnlyMode == 0 ? LoginDateText(now) : "");
    SetPop3Progress(2, "Connecting to " + settings.title);
    SetPop3Progress(3, "");
    // An inactive account is turned away before any connection is made. StatusText stays empty in
    // this case, as it was cleared above.
    if (record.Active[0] == '0' && Pop3.IncludeInactiveAccounts == 0) {
        SetPop3Progress(2, "Skipping " + settings.title);
        return false;
    }

    // Held for the whole log-in, so a keep-alive thread that is still running cannot send between
    // its steps.
    std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
    settings.password = Own.SessionPassword;
    bool stopped = false;
    const bool in = CurrentPop3Dialogue().LogIn(settings, Pop3.StatusText, stopped);
    // The copy in settings is wiped here; the one in Own goes when wipe is destroyed.
    SecureZeroMemory(settings.password.data(), settings.password.size());
    // Done after a failed log-in as well, so Pop3.Socket matches the channel either way.
    SyncSocket();
    return in;
}

// Counts on whatever connection is open; the account argument is not used. A positive count leaves
// the session open for the commands that follow, while a count of 0 ends it.
int Pop3Stat(int) {
    std::string reply;
    bool answered;
    {
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        // The lock covers only the exchange and is let go before a message box can open, so the
        // box does not keep other threads waiting.
        answered = CurrentPop3Dialogue().Exchange("STAT", reply);
    }
    if (!answered) {
        // The connection broke after the log-in: told, never shown as an empty mailbox.
        ShowNotConnected();
        Pop3.StatusText = "Error: " + Pop3LastErrorText();
        SetPop3Progress(3, Pop3.StatusText);
        if (ProgressWindows.WatchRunning == 0)
            ShowMessage(ConnectionLostText(Pop3.SessionHost, Pop3LastErrorText()), MB_ICONEXCLAMATION, ProgramTitle,
                        MainWindow);
        return -1;
    }
    const StatReply stat = ParseStatReply(reply);
    if (Pop3.CountOnlyMode == 0) {
        Pop3.StatSummary = StatSummaryText(stat);
        SetPop3Progress(2, Pop3.StatSummary);
    }
    if (stat.count == 0) {
        Pop3Quit();
        SetPop3Progress(3, "No messages waiting...");
        // Leaves the line on screen for two seconds; a count-only run or the watch goes straight
        // on.
        if (Pop3.CountOnlyMode == 0 && ProgressWindows.WatchRunning == 0) Pop3Wait(2000);
        return 0;
    }
    ShowConnected();
    return stat.count;
}

// Asks up to three times, half a second apart, and returns the last count even if it is still
// short. With 12 expected, replies of 10 and then 12 end it at the second; three replies of 10
// return 10. A broken connection gives -1 without any message.
int Pop3StatWithRetries(int, int expected) {
    int count = -1;
    for (int asked = 1; asked <= 3; ++asked) {
        std::string reply;
        {
            std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
            if (!CurrentPop3Dialogue().Exchange("STAT", reply)) return -1;
        }
        count = ParseStatReply(reply).count;
        if (count >= expected || asked == 3) break;
        // The server may not have taken in the last change yet.
        Pop3Wait(500);
    }
    return count;
}

// More than a test: it also sets the pictures, and it ends a session that belongs to another
// account.
bool Pop3SessionIsOpen() {
    if (!Pop3.Socket) {
        ShowNotConnected();
        return false;
    }
    // Message numbers hold only within one mailbox, so a session of another account must not serve
    // the selected message.
    if (Pop3.SessionAccount != SelectedServerMessage.Account) {
        ShowNotConnected();
        Pop3Quit();
        return false;
    }
    ShowConnected();
    return true;
}

bool Pop3SessionUsesTunnel() { return Pop3.Socket.load() != 0 && PreparedTunnelServesPop3(); }

QuitOutcome Pop3Quit() {
    QuitOutcome outcome;
    {
        // Held to the close, so that the keep-alive never sends on a connection being closed.
        std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
        Own.LastQuitReply.clear();
        outcome = CurrentPop3Dialogue().Quit(&Own.LastQuitReply);
        // Zeroed while the lock is held: the keep-alive thread tests it again under the same lock
        // and then leaves its loop.
        Pop3.Socket = 0;
    }
    // Comes after this function's own hold on the lock has ended, because the pump can run other
    // window handlers.
    ShowPictures(false, true);
    return outcome;
}

const std::string& Pop3LastQuitReply() { return Own.LastQuitReply; }

std::string LogInRetryQuestion(const std::string& accountTitle, const std::string& statusText) {
    return "Account: " + accountTitle + "\r\n\r\nThe mailhost reports:\r\n" + statusText + "\r\n\r\nRetry ?";
}

std::string ConnectionLostText(const std::string& host, const std::string& reason) {
    return "The connection to " + host + " was lost after the log-in." + "\r\n" + reason +
           "\r\n\r\nThe messages waiting there were not counted. Please try again...";
}

void ShowConnected() { ShowPictures(true, false); }

void ShowNotConnected() { ShowPictures(false, false); }

// Pop3Quit alone leaves SessionAccount as it was; here it is forgotten too.
void LogOffServer() {
    Pop3Quit();
    Pop3.SessionAccount = -1;
}

// Runs until a stop is asked for, the socket changes, or a NOOP fails or is refused. It then ends
// without a message and leaves the connection as it is.
DWORD WINAPI KeepAliveThread(void*) {
    const HRESULT com = CoInitialize(nullptr);
    // The thread serves the session it was started for; a later session is not its business.
    const UINT_PTR session = Pop3.Socket;
    while (session && Pop3.Socket == session) {
        bool stop = false;
        // Ten seconds between NOOPs, the stop looked at every tenth of a second.
        for (int slice = 0; slice < 100 && !stop; ++slice) {
            stop = Pop3.KeepAliveStop != 0;
            // A hundred waits of 100 ms make the ten seconds; at a WaitPercent of 10 they take
            // one. A stop is noticed within one slice.
            if (!stop) Pop3Wait(100);
        }
        if (stop || Pop3.KeepAliveStop) break;
        std::string reply;
        bool alive;
        {
            std::lock_guard<std::recursive_mutex> hold(Pop3ExchangeLock());
            // Tested again under the lock, since Pop3Quit may have closed the session while this
            // thread waited for it. The break releases the lock and still reaches the COM
            // clean-up.
            if (Pop3.Socket != session || Pop3.KeepAliveStop) break;
            alive = Pop3Send("NOOP");
            // Waited with the lock held, so that nobody else reads the NOOP's reply.
            Pop3Wait(100);
            alive = alive && Pop3ReceiveLine(reply);
        }
        if (!alive || !Pop3ReplyIsPositive(reply)) break;
        Pop3Wait(100);
    }
    // Only a successful CoInitialize may be paired with this call; S_FALSE, for COM already
    // initialised on the thread, counts as success.
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// A non-zero start sets the pause and returns 0; later calls return 1 once it is over. Ten minutes
// from 86000 end at 86600, stored as 200 with PauseWraps set. At 86300 the time left is 200 -
// 86300 + 86400 = 300, at 100 past midnight it is 100, and at 201 the pause is over.
int WatchPauseTimerAt(int start, int minutes, int now) {
    if (start) {
        Pop3.PauseStart = now;
        Pop3.PauseEnd = Pop3.PauseStart + 60 * minutes;
        // An end exactly at midnight wraps too and is stored as 0.
        Own.PauseWraps = Pop3.PauseEnd >= kSecondsPerDay;
        if (Own.PauseWraps) Pop3.PauseEnd -= kSecondsPerDay;
        Own.PausePassedMidnight = false;
        return 0;
    }
    // Stays set until the next start, so the pause still counts as past midnight when the clock
    // later climbs above PauseStart again.
    if (now < Pop3.PauseStart) Own.PausePassedMidnight = true;
    // Seconds left on the pause's own clock: a pause running past midnight counts on into the
    // next day, and one that was overtaken by midnight is over.
    int left = Pop3.PauseEnd - now;
    if (Own.PauseWraps && !Own.PausePassedMidnight) left += kSecondsPerDay;
    // Makes the rest negative for a pause that midnight overtook: with an end of 1600 and a clock
    // at 500 it is 1100 - 86400 = -85300.
    if (!Own.PauseWraps && Own.PausePassedMidnight) left -= kSecondsPerDay;
    Pop3.PauseSecondsLeft = NumberText(left);
    // The comparison is strict: at the very second of the end, 0 seconds are left and the pause
    // still runs.
    const bool over = Own.PauseWraps ? Own.PausePassedMidnight && now > Pop3.PauseEnd : Own.PausePassedMidnight || now > Pop3.PauseEnd;
    return over ? 1 : 0;
}

int WatchPauseTimer(int start, int minutes) {
    SYSTEMTIME time;
    ReadLocalClock(time);
    // The clock as seconds since midnight: 09:15:02 gives 32400 + 900 + 2 = 33302.
    return WatchPauseTimerAt(start, minutes, time.wHour * 3600 + time.wMinute * 60 + time.wSecond);
}
