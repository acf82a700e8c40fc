#include "receive/pop3.h"

std::atomic<UINT_PTR> Pop3Socket{0};
std::string SessionHost;
std::string SessionLogInName;
int SessionAccount = -1;
std::string StatusText;
std::string StatSummary;
int CountOnlyMode = 0;
int IncludeInactiveAccounts = 0;
std::atomic<int> KeepAliveStop{0};
int PauseStart = 0, PauseEnd = 0;
std::string PauseSecondsLeft;

std::recursive_mutex& Pop3ExchangeLock() {
    static std::recursive_mutex lock;
    return lock;
}

// The POP3 client is being built: nothing connects yet.
bool Pop3Send(const std::string&) { return false; }
bool Pop3ReceiveLine(std::string&) { return false; }
bool Pop3ReceiveBlock(std::string&, int) { return false; }
bool Pop3ReceiveMultiLine(std::string&, int) { return false; }
bool Pop3ReplyIsPositive(const std::string& reply) { return reply.compare(0, 3, "+OK") == 0; }
std::string Pop3LastErrorText() { return ""; }
bool Pop3Login(int) { return false; }
int Pop3Stat(int) { return -1; }
int Pop3StatWithRetries(int, int) { return -1; }
bool Pop3SessionIsOpen() { return false; }
void Pop3Quit() {}
void ShowConnected() {}
void ShowNotConnected() {}
void LogOffServer() {}
DWORD WINAPI KeepAliveThread(void*) { return 0; }
int WatchPauseTimer(int, int) { return 0; }
