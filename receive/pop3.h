#pragma once
// The one POP3 connection of the program and the session kept on it: log-in with retries, STAT,
// QUIT, the keep-alive NOOP thread and the mail watch's pause timer. The dialogue itself is
// Pop3Dialogue (receive/pop3_session.h) over a line channel; this side gives it the windows: the
// progress lines, the "Retry ?" question, the pictures, and waits that keep the windows
// answering (the Stop buttons end a wait). Every exchange holds Pop3ExchangeLock, so that the
// keep-alive thread never interleaves with the window thread on the connection.
#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include "receive/pop3_session.h"

// The session's state, one for the program (Pop3).
struct Pop3Session {
    // The open connection's socket, 0 when there is none (it follows the dialogue's channel).
    std::atomic<UINT_PTR> Socket{0};
    std::string SessionHost;
    std::string SessionLogInName;
    int SessionAccount = -1;  // account whose session is open for message commands, -1 none
    std::string StatusText;   // failure text of the last failed log-in step
    std::string StatSummary;  // text of the last count
    int CountOnlyMode = 0;
    int IncludeInactiveAccounts = 0;
    std::atomic<int> KeepAliveStop{0};
    // The mail watch's pause: its start and end (seconds since midnight) and the seconds left.
    int PauseStart = 0, PauseEnd = 0;
    std::string PauseSecondsLeft;
    // Every wait of the session (500 ms between counts up to 5 s after a failed log-in, the
    // keep-alive's seconds) lasts this many per cent of its length. 100 in the program; tests
    // lower it so that retries and the keep-alive cycle run quickly.
    std::atomic<int> WaitPercent{100};
    // The connect and every wait for the server end after this long: 30 s in the program.
    std::atomic<int> TimeoutMs{30000};
};
extern Pop3Session Pop3;

// Wire: a command is sent with CR LF appended. A line receive returns everything up to the next
// line feed with carriage returns dropped; a block receive returns what one receive delivers (at
// most maxBytes). Every receive times out after 30 seconds. False on any socket error or
// time-out (then Pop3LastErrorText says what happened, until the next connection).
std::recursive_mutex& Pop3ExchangeLock();
bool Pop3Send(const std::string& command);
bool Pop3ReceiveLine(std::string& line);
bool Pop3ReceiveBlock(std::string& data, int maxBytes);
// Block receives appended to data until it holds CR LF "." CR LF (searched from the end), a
// receive brings nothing, or a receive fails. True when the terminator arrived.
bool Pop3ReceiveMultiLine(std::string& data, int maxBytes);
bool Pop3ReplyIsPositive(const std::string& reply);  // first three bytes exactly "+OK"
std::string Pop3LastErrorText();
// One command and its reply as one exchange, holding Pop3ExchangeLock: a line receive, or a
// block receive of at most maxBytes. False when the send or the receive failed.
bool Pop3ExchangeLine(const std::string& command, std::string& reply);
bool Pop3ExchangeBlock(const std::string& command, std::string& reply, int maxBytes);

// A wait of Pop3.WaitPercent per cent of ms; on the window thread it lets window messages
// through meanwhile.
void Pop3Wait(int ms);
// True while window messages run inside a wait for the server: the commands that start server
// work (Check, D/L, Del, the accounts list) are not taken then, so that the connection is never
// used from inside its own wait.
bool Pop3WaitInProgress();
// The session's dialogue, for the commands of Check, Download and Delete; hold
// Pop3ExchangeLock while using it.
Pop3Dialogue& CurrentPop3Dialogue();

bool Pop3Login(int account);
// The count; -1 when the connection failed, which is told (on line 3, and in a box outside the
// watch): a lost connection is not an empty mailbox.
int Pop3Stat(int account);
int Pop3StatWithRetries(int account, int expected);
bool Pop3SessionIsOpen();
// True while the open POP3 connection runs through the tunnel prepared by a POP3 log-in
// (receive/ssl_tunnel.h); the sender then leaves the tunnel alone.
bool Pop3SessionUsesTunnel();
// Ends the open POP3 session, if any; safe to call when none is open. Deletions take effect
// only when the outcome is Confirmed; Pop3LastQuitReply() holds a refusal's words.
QuitOutcome Pop3Quit();
const std::string& Pop3LastQuitReply();
// The box of a count that met a broken connection.
std::string ConnectionLostText(const std::string& host, const std::string& reason);
// The question before another log-in attempt: the account by its title (accounts that share a
// log-in and server fail alike), then what the server said.
std::string LogInRetryQuestion(const std::string& accountTitle, const std::string& statusText);
void ShowConnected();
void ShowNotConnected();
void LogOffServer();
DWORD WINAPI KeepAliveThread(void*);
// The mail watch's pause on the local clock (ReadLocalClock, toolkit/clock_text.h).
int WatchPauseTimer(int start, int minutes);
// The same with the clock given: now is the whole seconds since local midnight.
int WatchPauseTimerAt(int start, int minutes, int now);

// The pieces of the session that need no socket.
// "May 7, 2011 09:15:02": the first progress line of a log-in.
std::string LoginDateText(const SYSTEMTIME& time);
// A "STAT" reply: the count's characters (from the fifth up to the next blank), its value (0 for
// a reply that is not "+OK") and the octets that follow.
struct StatReply {
    std::string countText;
    int count = 0;
    long long octets = 0;
};
StatReply ParseStatReply(const std::string& reply);
// "12 messages. 1,500 K": the count line shown after a count.
std::string StatSummaryText(const StatReply& stat);
