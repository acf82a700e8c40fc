/*
 * Runs the POP3 checks: logs in to an account, asks how many messages wait, fetches their headers
 * and fills the header grids. CheckAllAccounts and CheckAccount reset the shared tables, then call
 * Pop3Login, Pop3Stat and Pop3FetchHeaders in that order, while CountAllAccounts stops after the
 * count. Rows, entries and unique ids gather in globals that are started afresh by a check, so a
 * fetch adds to what earlier accounts left. StopRequest carries the Stop button into the loops,
 * and PumpMessages is what lets the click arrive.
 */
#include "receive/account_check.h"
#include "base/tip_window.h"
#include "base/main_window_state.h"
#include <cmath>
#include <mutex>
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

namespace {

constexpr int Pop3BarPicture = 3806;
constexpr int Pop3StopButton = 3807;
// Commands of the header fetch in flight when the server pipelines.
constexpr size_t FetchWindow = 64;
// Window messages are let through between messages at most this often.
constexpr DWORD PumpEveryMs = 20;

using ansi::NumberText;

}  // namespace

void LoadKnownSenderLists(KnownSenderLists& lists) {
    for (const std::string& name : AddressBookFiles()) {
        std::string bytes;
        // An address book that cannot be read is passed over; the others still count.
        if (ReadWholeFile(ProgramFolder + name, bytes)) lists.AddAddressBook(name, bytes);
    }
    lists.Lists.LoadFiles(AppPaths.BlackListPath, AppPaths.WhiteListPath, AppPaths.BlockedDomainsPath);
}

// ---- The wire ------------------------------------------------------------------------------

namespace {

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    return line;
}

int SecondsSinceMidnight() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

std::string ElapsedText(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    // 45 gives "45 seconds.", 65 gives "1 minute 5 seconds." and 125 gives "2 minutes 5 seconds."
    if (m == 0) return std::to_string(s) + " seconds.";
    if (m == 1) return "1 minute " + std::to_string(s) + " seconds.";
    return std::to_string(m) + " minutes " + std::to_string(s) + " seconds.";
}

void ShowPop3Control(int id, bool focus) {
    // Without a progress window, or during a watch run, there is nothing to show. Callers
    // therefore clear WatchRunning before they come here.
    if (!ProgressWindows.Pop3ProgressWindow || ProgressWindows.WatchRunning) return;
    HWND control = GetDlgItem(ProgressWindows.Pop3ProgressWindow, id);
    if (!control) return;
    ShowWindow(control, SW_SHOW);
    if (focus) SetFocus(control);
}

void ShowGoogleMailTip() { ShowTipWindow(MainWindow, GoogleMailTipTitle, GoogleMailTipText()); }

void ResetWaitingCounts() {
    // One slot more than there are accounts, because accounts are numbered from 1; slot 0 is not
    // used by the checks.
    WaitingCounts.assign(static_cast<size_t>(AccountCount > 0 ? AccountCount : 0) + 1, 0);
}

}  // namespace

// ---- The check ------------------------------------------------------------------------------

void CheckAllAccounts() {
    ResetSenderPhoto();
    Pop3.IncludeInactiveAccounts = 0;
    ProgressWindows.StopRequest = 0;
    LastCheckWasAll = 1;
    ProgressWindows.WatchRunning = 0;
    ServerHeaderCount = 0;
    FillHeaderGrids();
    CountAccountRecords();
    ResetWaitingCounts();
    // Ends a session left from before, so the logins below start clean.
    Pop3Quit();
    ShowPop3Progress();
    // Entry 0 is a placeholder. Headers are numbered from 1, and with it the entry pushed for a
    // header lands at the same index as its row.
    ServerMessageEntries.assign(1, ServerMessageEntry{});
    ServerMessageUids.clear();
    ShowPop3Control(Pop3StopButton, true);

    bool fetchRan = false, lastFetchOk = false, googleMail = false;
    for (int n = 1; n <= AccountCount; ++n) {
        PumpMessages(5);
        if (Pop3Login(n)) {
            const int c = Pop3Stat(n);
            if (n < static_cast<int>(WaitingCounts.size())) WaitingCounts[n] = c;
            ShowAccountCount(n, c);
            if (c > 0) {
                ShowPop3Control(Pop3BarPicture, false);
                PumpMessages(5);
                // A copy, because the fetch may lower the count it is given.
                int count = c;
                fetchRan = true;
                lastFetchOk = Pop3FetchHeaders(n, count);
                // False means incomplete data: the remaining accounts are skipped and, further
                // down, the headers of earlier accounts are dropped too.
                if (!lastFetchOk) break;
                if (IsGoogleMailHost(Pop3.SessionHost)) googleMail = true;
            }
        }
        // A fetch ended by Stop returns true and leaves StopRequest at 1, so the loop ends here
        // but the headers read so far are still shown.
        if (ProgressWindows.StopRequest == 1) break;
    }
    HidePop3Progress();
    Sleep(100);
    Pop3Quit();
    // Without a good last fetch the grids stay as they were filled at the start, with a count of
    // 0.
    if (fetchRan && lastFetchOk) FillHeaderGrids();
    else ServerHeaderCount = 0;
    if (googleMail && Settings.Save.NoGMailWarning == 0) ShowGoogleMailTip();
    Pop3.SessionAccount = -1;
    ShowCheckTime();
}

// Checks one account. True means the number was in range, not that the login or the fetch worked.
// Unlike CheckAllAccounts, it does not close the session itself after a successful fetch.
bool CheckAccount(int account) {
    if (account < 1 || account > AccountCount) return false;
    ResetSenderPhoto();
    Pop3.IncludeInactiveAccounts = 1;
    ServerHeaderCount = 0;
    FillHeaderGrids();
    PumpMessages(10);
    HeaderLists.KnownGridCurrentRow = 0;
    HeaderLists.MainGridCurrentRow = 0;
    LastCheckWasAll = 0;
    ProgressWindows.WatchRunning = 0;
    Pop3Quit();
    ResetWaitingCounts();
    ServerMessageEntries.assign(1, ServerMessageEntry{});
    ServerMessageUids.clear();
    ShowPop3Progress();
    ShowPop3Control(Pop3BarPicture, false);

    bool fetchRan = false, fetchOk = false;
    if (Pop3Login(account)) {
        const int c = Pop3Stat(account);
        if (account < static_cast<int>(WaitingCounts.size())) WaitingCounts[account] = c;
        ShowAccountCount(account, c);
        // Lets window messages through for at least a second after the count is shown. The
        // unsigned subtraction stays right when the tick counter wraps round to 0.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 1000) PumpMessages(1);
        if (c > 0) {
            int count = c;
            fetchRan = true;
            fetchOk = Pop3FetchHeaders(account, count);
        }
    }
    HidePop3Progress();
    if (fetchRan && fetchOk) {
        FillHeaderGrids();
    } else {
        ServerHeaderCount = 0;
        FillHeaderGrids();
        Pop3Quit();
    }
    ShowCheckTime();
    return true;
}

// Fetches the headers of messages 1 to count over the session already logged in and appends a row
// and an entry for each. Returns false for incomplete data, with the header count set to 0. A stop
// or a refusal returns true, keeps the headers already read and sets count from the header count.
bool Pop3FetchHeaders(int account, int& count) {
    HeadersFetched = 1;
    ProgressWindows.StopRequest = 0;
    KnownSenderLists lists;
    LoadKnownSenderLists(lists);

    int start = 0, lastSecond = -1, lastPercent = 0;
    float step = 1;
    if (!ProgressWindows.WatchRunning) {
        start = SecondsSinceMidnight();
        // Messages per percent: 250 messages give 2.5, so message 50 stands at 50 / 2.5 = 20
        // percent.
        step = static_cast<float>(count) / 100.0f;
    }

    enum class Ending { Normal, Stopped, Incomplete, Refused } ending = Ending::Normal;
    std::string refusal, listReply;
    DWORD lastPump = 0;
    {
        // Held over the batch and the UIDL, so no other thread's exchange can get between a
        // command and its reply. The block ends before the message boxes, which would otherwise
        // keep the lock until the user answers.
        std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
        Pop3Dialogue& dialogue = CurrentPop3Dialogue();
        // LIST n and TOP n 20 for each message, pipelined where the server offers it. A check of
        // one or two messages keeps the plain exchange: CAPA would save it next to nothing.
        Pop3Dialogue::Batch b;
        // Two commands per message. Even k is LIST and odd k is TOP, both for message k / 2 + 1: k
        // = 4 gives "LIST 3" and k = 5 gives "TOP 3 20".
        b.count = static_cast<size_t>(count) * 2;
        b.window = FetchWindow;
        b.mayPipeline = count > 2;
        b.command = [](size_t k) {
            const std::string n = std::to_string(k / 2 + 1);
            return k % 2 == 0 ? "LIST " + n : "TOP " + n + " 20";
        };
        // TOP is answered with a block of lines, LIST with a number by a single line.
        b.multiLine = [](size_t k) { return k % 2 == 1; };
        b.before = [&](size_t k) {
            // Stop is looked at before a LIST only, so a message whose LIST went out also gets its
            // TOP.
            if (k % 2 == 1 || ProgressWindows.StopRequest != 1) return true;
            ending = Ending::Stopped;
            return false;
        };
        b.reply = [&](size_t k, Pop3Reply& reply) {
            const int n = static_cast<int>(k / 2) + 1;
            if (k % 2 == 0 && !ProgressWindows.WatchRunning) {
                const int now = SecondsSinceMidnight();
                if (now != lastSecond) {
                    lastSecond = now;
                    // Past midnight the clock starts again: from 86390 to 5 gives 5 + 86400 -
                    // 86390 = 15 seconds.
                    SetPop3Progress(1, ElapsedText(now >= start ? now - start : now + 86400 - start));
                }
                SetPop3Progress(3, "Message Header #" + NumberText(n));
                int percent = step > 0 ? static_cast<int>(std::lround(n / step)) : 100;
                if (percent > 100) percent = 100;
                // The last message fills the bar whatever the last step was; before it the bar
                // moves in steps of at least 10 percent.
                if (n == count) {
                    SetProgressBar(ProgressWindows.Pop3ProgressWindow, Pop3BarPicture, 100);
                } else if (percent > lastPercent + 9) {
                    SetProgressBar(ProgressWindows.Pop3ProgressWindow, Pop3BarPicture, percent);
                    lastPercent = percent;
                }
            }
            if (!reply.whole) {
                // Stop pressed while a reply was coming ends the wait for it.
                ending = ProgressWindows.StopRequest == 1 ? Ending::Stopped : Ending::Incomplete;
                return Pop3Dialogue::Step::Abandon;
            }
            if (!reply.Positive()) {
                // The server refused one message: the headers before it stay.
                refusal = FirstLine(reply.status);
                ending = Ending::Refused;
                return Pop3Dialogue::Step::Stop;
            }
            if (k % 2 == 0) {
                // Kept for the TOP reply that comes next, since the row needs both. This relies on
                // replies being handed over in command order.
                listReply = reply.status;
                return Pop3Dialogue::Step::Next;
            }
            // Counted up first, so the first header is row 1. The rows vector grows when needed
            // and is not cut back here; ServerHeaderCount says how many rows are valid.
            ++ServerHeaderCount;
            if (static_cast<int>(ServerHeaderRows.size()) <= ServerHeaderCount) ServerHeaderRows.resize(ServerHeaderCount + 1);
            ServerMessageEntries.push_back(ServerMessageEntry{account, n, 0});
            // Puts the status line and the closing dot back round the block, giving
            // HeaderBlockOfTopReply the whole reply as one text.
            const std::string topReply = reply.status + "\r\n" + reply.block + ".\r\n";
            ServerHeaderRows[ServerHeaderCount] = BuildServerHeaderRow(
                HeaderBlockOfTopReply(topReply), account, n, listReply, lists, Settings.Save.DisableBlackList,
                UtcOffsetMinutes);
            // The windows answer between messages (a few times a second is enough); Stop ends the
            // fetch after this one.
            if (GetTickCount() - lastPump >= PumpEveryMs) {
                PumpMessages(2);
                lastPump = GetTickCount();
            }
            // A Stop during the last message has nothing left to cut short, so the fetch ends as
            // normal.
            if (ProgressWindows.StopRequest == 1 && n < count) {
                ending = Ending::Stopped;
                return Pop3Dialogue::Step::Abandon;
            }
            return Pop3Dialogue::Step::Next;
        };
        // A batch that failed without a reply having set the reason counts as incomplete.
        if (!dialogue.RunBatch(b) && ending == Ending::Normal) ending = Ending::Incomplete;

        // The unique ids beside the sizes, for Download and Delete to check against: one UIDL.
        if ((ending == Ending::Normal || ending == Ending::Refused) && !dialogue.OutOfStep() &&
            (!dialogue.CapabilitiesAsked() || !dialogue.Capabilities().Answered || dialogue.Capabilities().Uidl)) {
            std::string block;
            bool refused = false;
            if (dialogue.Listing("UIDL", block, refused))
                for (const ListingLine& line : ParseListing(block))
                    if (line.Number <= count) ServerMessageUids[{account, line.Number}] = line.Value;
        }
    }
    // After these endings replies may still be on their way, so the session is closed instead of
    // being used again.
    if (ending == Ending::Stopped || ending == Ending::Incomplete) Pop3Quit();

    switch (ending) {
    case Ending::Incomplete:
        ProgressWindows.StopRequest = 1;
        ShowMessage("Download stopped.\r\n\r\nIncomplete data received from server.\r\n\r\nPlease try again...",
                    MB_ICONINFORMATION, ProgramTitle, MainWindow);
        // This drops the headers of accounts fetched earlier in the same check as well.
        ServerHeaderCount = 0;
        return false;
    case Ending::Stopped:
        ShowMessage("Download stopped...", MB_ICONINFORMATION, ProgramTitle, MainWindow);
        count = ServerHeaderCount;
        return true;
    case Ending::Refused:
        // The server refused one message: the headers before it stay, the next account is checked.
        ShowMessage("Error: " + refusal, MB_ICONINFORMATION, ProgramTitle, MainWindow);
        count = ServerHeaderCount;
        return true;
    case Ending::Normal:
        break;
    }
    return true;
}

// Writes the number of waiting messages beside each account that is not hidden, fetching no
// headers. The main window is disabled meanwhile, and CountOnlyMode and IncludeInactiveAccounts
// are put back to 0 at the end; a new early return would have to undo these too.
void CountAllAccounts() {
    HWND grid = AccountsList.AccountsGrid;
    Pop3.CountOnlyMode = 1;
    ProgressWindows.StopRequest = 0;
    if (MainWindow) EnableWindow(MainWindow, FALSE);
    ResetSenderPhoto();
    if (HeaderLists.MainHeaderGrid) SendMessageA(HeaderLists.MainHeaderGrid, GM_SHOW_FOCUS, 0, 0);
    if (HeaderLists.KnownHeaderGrid) SendMessageA(HeaderLists.KnownHeaderGrid, GM_SHOW_FOCUS, 0, 0);
    ServerHeaderCount = 0;
    FillHeaderGrids();
    HeaderLists.MainGridCurrentRow = HeaderLists.KnownGridCurrentRow = 0;

    ShowPop3Progress();
    Sleep(10);
    SetPop3Progress(1, "Number of messages...");
    Sleep(10);
    if (ProgressWindows.Pop3ProgressWindow) {
        if (HWND stop = GetDlgItem(ProgressWindows.Pop3ProgressWindow, Pop3StopButton)) {
            ShowWindow(stop, SW_SHOW);
            SetFocus(stop);
        }
        PumpMessages(5);
        if (HWND bar = GetDlgItem(ProgressWindows.Pop3ProgressWindow, Pop3BarPicture)) ShowWindow(bar, SW_SHOW);
        PumpMessages(5);
    }

    CountAccountRecords();
    std::vector<int> accounts;
    for (int n = 1; n <= AccountCount; ++n) {
        // Blanks the old number, so an account that fails or is not reached shows none.
        GridSetText(grid, 2, n, " ");
        if (ReadAccountRecord(n) && CurrentAccountRecord.Hidden[0] != '1') accounts.push_back(n);
    }
    Pop3.IncludeInactiveAccounts = 1;
    int lastPercent = 0;
    for (size_t k = 1; k <= accounts.size(); ++k) {
        if (ProgressWindows.StopRequest) {
            ProgressWindows.StopRequest = 0;
            break;
        }
        const int a = accounts[k - 1];
        // One session at a time: an open one is closed before the next login.
        if (Pop3SessionIsOpen()) Pop3Quit();
        if (Pop3Login(a)) {
            const int c = Pop3Stat(a);
            // A negative count is not shown; the cell stays blank.
            if (c >= 0) {
                GridSetText(grid, 2, a, std::to_string(c));
                SendMessageA(grid, GM_REDRAW, 0, 0);
            }
            Pop3Quit();
        }
        // Adding half the divisor rounds to the nearest percent: account 2 of 3 gives (200 + 1) /
        // 3 = 67. With no accounts the loop does not run, so there is no division by zero.
        int percent = static_cast<int>((k * 100 + accounts.size() / 2) / accounts.size());
        if (percent > 100) percent = 100;
        if (percent > lastPercent + 9) {
            SetProgressBar(ProgressWindows.Pop3ProgressWindow, Pop3BarPicture, percent);
            lastPercent = percent;
            PumpMessages(5);
            Sleep(10);
        }
    }
    Sleep(200);
    HidePop3Progress();
    Sleep(10);
    Pop3.IncludeInactiveAccounts = 0;
    if (MainWindow) EnableWindow(MainWindow, TRUE);
    Pop3.CountOnlyMode = 0;

    ShowCheckTime();
}
