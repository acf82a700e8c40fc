#include "receive/account_check.h"
#include "base/main_window_state.h"
#include <cctype>
#include <cmath>
#include <ctime>
#include <mutex>
#include "base/paths.h"
#include "base/settings.h"
#include "decode/header_fields.h"
#include "base/text_util.h"
#include "mailbox/outbox_count.h"
#include "receive/accounts.h"
#include "receive/accounts_grid.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "receive/server_delete.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "base/safe_write.h"
#include "toolkit/text.h"

std::vector<std::string> ServerHeaderRows(1);
int ServerHeaderCount = 0;
std::vector<ServerMessageEntry> ServerMessageEntries(1);
std::vector<int> WaitingCounts(1);
int HeadersFetched = 0;
int LastCheckWasAll = 0;
SelectedServerMessageInfo SelectedServerMessage;

const char* const MailingListServiceDomain = "@googlegroups.com";
const char* const GoogleMailPop3Domain = ".gmail.com";
const char* const GoogleMailTipTitle = "GMAIL MESSAGES";

std::string HeaderRowField(const std::string& row, int k) {
    size_t start = 0;
    for (int i = 1; i < k; ++i) {
        size_t sep = row.find(HeaderFieldSeparator, start);
        if (sep == std::string::npos) return "";
        start = sep + 1;
    }
    size_t end = row.find(HeaderFieldSeparator, start);
    return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace {

constexpr int Pop3BarPicture = 3806;
constexpr int Pop3StopButton = 3807;
constexpr int ReceiveLimit = 16384;

// A number as the program puts it into a message: one leading blank when not negative.
std::string NumberText(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// ---- Row pieces ----------------------------------------------------------------------------

bool IsGoogleMailHost(const std::string& host) { return ansi::Lower(host).find(GoogleMailPop3Domain) != std::string::npos; }

std::string GoogleMailTipText() {
    return "\r\nATTENTION!\r\n\r\n"
           "Google Mail REMOVES messages immediately from their POP3 server once they are downloaded! "
           "They do not offer a real option to leave copies of the messages on the server...\r\n\r\n"
           "This also applies to messages which you open for viewing in either "
           "the Plain Text Window or in OM's Browser Window.\r\n\r\n"
           "After reading messages on-line, they will be removed by GMail !!\r\n\r\n"
           "You are best advised to download the messages you want directly "
           "to your hard disk, by marking them and clicking on the D/L button.";
}

void KnownSenderLists::AddAddressBook(const std::string& fileName, const std::string& bytes) {
    AddToAddressBookIndex(Book, fileName, bytes);
    const size_t count = AddressRecordCount(bytes.size());
    for (size_t n = 0; n < count; ++n) {
        AddressRecord record = AddressRecordFromBytes(bytes.data() + n * AddressRecordSize);
        // An empty own address or name would make every sender without one look like the user.
        std::string address = AddressKey(AddressFieldText(record.SenderAddress));
        if (!address.empty()) OwnAddresses.insert(std::move(address));
        std::string name = AddressKey(AddressFieldText(record.SenderName));
        if (!name.empty()) OwnNames.insert(std::move(name));
    }
}

void LoadKnownSenderLists(KnownSenderLists& lists) {
    for (const std::string& name : AddressBookFiles()) {
        std::string bytes;
        if (ReadWholeFile(ProgramFolder + name, bytes)) lists.AddAddressBook(name, bytes);
    }
    lists.Lists.LoadFiles(AppPaths.BlackListPath, AppPaths.WhiteListPath, AppPaths.BlockedDomainsPath);
}

char SenderMarkFor(std::string_view headerBlock, const std::string& listAddress, const std::string& replyAddress,
                   const KnownSenderLists& lists, int disableBlackList) {
    if (FindTextNoCase(1, std::string(headerBlock), MailingListServiceDomain) > 0) return ListOrOwnMark;
    const std::string key = AddressKey(listAddress);
    if (!key.empty() && lists.OwnAddresses.count(key))
        return lists.OwnNames.count(AddressKey(replyAddress)) ? ListOrOwnMark : NoSenderMark;
    if (!key.empty() && (lists.Book.Find(key) || lists.Lists.WhiteKeys.count(key))) return KnownSenderMark;
    if (lists.Lists.BlackHit(key) != SenderListHit::None) return disableBlackList ? NoSenderMark : BlackListedMark;
    return NoSenderMark;
}

std::string ListReplyOctetText(const std::string& reply) {
    std::string line = reply.substr(0, reply.find("\r\n"));
    size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    size_t blank = line.rfind(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

long long OctetCountValue(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    long long value = 0;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 99999999999999LL) break;  // far beyond any message; keeps the sum in range
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string HeaderSizeText(long long octets) {
    if (octets < 0) octets = 0;
    long long k = octets / 1024;
    const long long rest = octets % 1024;
    if (rest > 512 || (rest == 512 && k % 2 == 1)) ++k;
    if (k < 1) k = 1;
    return std::to_string(k) + " K";
}

std::string OctetCountField(const std::string& octetText) {
    if (octetText.size() >= 12) return octetText.substr(octetText.size() - 12);
    return std::string(12 - octetText.size(), ' ') + octetText;
}

std::string HeaderBlockOfTopReply(const std::string& reply) {
    std::string text = reply;
    size_t end = text.rfind("\r\n.\r\n");
    if (end != std::string::npos) text.resize(end + 2);
    size_t blankLine = text.find("\r\n\r\n");
    if (blankLine != std::string::npos) text.resize(blankLine + 2);
    return text;
}

std::string HeaderDateSortKey(std::string& date, std::string_view zone, int utcOffsetMinutes) {
    // The split drops the seconds, which no zone shift changes; take them from the text first.
    std::string seconds = "00";
    if (date.size() > 12) {
        size_t first = date.find(':', 12);
        size_t second = first == std::string::npos ? first : date.find(':', first + 1);
        if (second != std::string::npos && second - first == 3 && second + 2 < date.size() &&
            AllDigits(date.substr(second + 1, 2)))
            seconds = date.substr(second + 1, 2);
    }
    std::string day, month, year, time;
    SplitDateForSorting(date, zone, day, month, year, time, utcOffsetMinutes);
    if (!AllDigits(year) || year.size() != 4 || !AllDigits(month) || !AllDigits(day) || time.size() != 5 ||
        !AllDigits(time.substr(0, 2)) || time[2] != ':' || !AllDigits(time.substr(3, 2)))
        return "00000000" "00:00:00";
    return year + month + day + time + ":" + seconds;
}

std::string BuildServerHeaderRow(const std::string& headerBlock, int account, int number,
                                 const std::string& listReply, const KnownSenderLists& lists,
                                 int disableBlackList, int utcOffsetMinutes) {
    std::string block = headerBlock;
    for (char& c : block)
        if (c == '\t' || c == HeaderFieldSeparator) c = ' ';

    const std::string priority = GetMessagePriority(block);
    const std::string reply = GetReplyAddress(block).text;
    const std::string subject = GetMessageSubject(block);
    MessageDate messageDate = GetMessageDate(block);
    std::string& date = messageDate.text;
    const std::string sortKey = HeaderDateSortKey(date, messageDate.MessageTimeZone, utcOffsetMinutes);
    const std::string listAddress = GetListPostAddress(block);
    const std::string from = GetFromField(block);
    const std::string octets = ListReplyOctetText(listReply);
    const char mark = SenderMarkFor(block, listAddress, reply, lists, disableBlackList);

    const std::string fields[18] = {std::to_string(account), std::to_string(number), "BL", " ", " ", " ",
                                    priority, " ", reply, " ", subject, HeaderSizeText(OctetCountValue(octets)),
                                    date, sortKey, listAddress, from, OctetCountField(octets), " "};
    std::string row;
    for (const std::string& field : fields) {
        row += field;
        row += HeaderFieldSeparator;
    }
    row += mark;
    return row;
}

// ---- The wire ------------------------------------------------------------------------------

namespace {

enum class Exchange { Ok, Refused, Broken };

// Block receives until the first line of the reply is complete. False when the connection failed
// or went quiet before it was.
bool ReceiveFirstLine(std::string& reply) {
    while (reply.find('\n') == std::string::npos) {
        if (reply.size() >= ReceiveLimit) return true;  // an endless line: take what came
        std::string block;
        if (!Pop3ReceiveBlock(block, ReceiveLimit) || block.empty()) return false;
        reply += block;
    }
    return true;
}

Exchange ListExchange(int number, std::string& reply) {
    std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
    reply.clear();
    if (!Pop3Send("LIST " + std::to_string(number))) return Exchange::Broken;
    if (!ReceiveFirstLine(reply)) return Exchange::Broken;
    return Pop3ReplyIsPositive(reply) ? Exchange::Ok : Exchange::Refused;
}

Exchange TopExchange(int number, std::string& reply) {
    std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
    reply.clear();
    if (!Pop3Send("TOP " + std::to_string(number) + " 20")) return Exchange::Broken;
    if (!ReceiveFirstLine(reply)) return Exchange::Broken;
    if (!Pop3ReplyIsPositive(reply)) return Exchange::Refused;
    if (reply.rfind("\r\n.\r\n") != std::string::npos) return Exchange::Ok;
    // A reply cut short leaves the connection out of step with the commands: the fetch ends.
    return Pop3ReceiveMultiLine(reply, ReceiveLimit) ? Exchange::Ok : Exchange::Broken;
}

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
    if (m == 0) return std::to_string(s) + " seconds.";
    if (m == 1) return "1 minute " + std::to_string(s) + " seconds.";
    return std::to_string(m) + " minutes " + std::to_string(s) + " seconds.";
}

void ShowPop3Control(int id, bool focus) {
    if (!Pop3ProgressWindow || WatchRunning) return;
    HWND control = GetDlgItem(Pop3ProgressWindow, id);
    if (!control) return;
    ShowWindow(control, SW_SHOW);
    if (focus) SetFocus(control);
}

void WriteAccountCount(int account, int count) {
    if (!AccountsGrid || count < 0) return;
    GridSetText(AccountsGrid, 2, account, std::to_string(count));
    SendMessageA(AccountsGrid, GM_REDRAW, 0, 0);
}

// The time of the last check, in the title of the accounts list's title column.
void WriteCheckTime() {
    if (!AccountsGrid) return;
    char clock[64] = {};
    if (MainWindow) GetDlgItemTextA(MainWindow, MainId::Clock, clock, sizeof clock);
    const std::string text = clock;
    SendMessageA(AccountsGrid, GM_SELECT_CELL, 3, 0);
    SendMessageA(AccountsGrid, GM_PUT_CELL_TEXT, text.size(), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(AccountsGrid, GM_REDRAW, 0, 0);
}

// No tip window exists yet: the warning goes into the program's message box.
void ShowGoogleMailTip() {
    ShowMessage(GoogleMailTipText(), MB_OK, GoogleMailTipTitle, MainWindow);
}

void ResetWaitingCounts() {
    WaitingCounts.assign(static_cast<size_t>(AccountCount > 0 ? AccountCount : 0) + 1, 0);
}

}  // namespace

// ---- The check ------------------------------------------------------------------------------

void RunCheckCommand() {
    ResetSenderPhoto();
    CountAccountRecords();
    if (AccountCount < 1) {
        ShowMessage("There is no account to check yet.\r\n\r\nEnter one with the Accounts button, please.",
                    MB_OK | MB_ICONINFORMATION, "OOPS !", MainWindow);
        return;
    }
    bool anyActive = false;
    for (int n = 1; n <= AccountCount && !anyActive; ++n)
        anyActive = ReadAccountRecord(n) && CurrentAccountRecord.Active[0] == '1';
    if (!anyActive && ReadAccountRecord(1)) {
        CurrentAccountRecord.Active[0] = '1';
        if (WriteAccountRecord(1)) {
            if (AccountTable.Active.size() > 1) AccountTable.Active[1] = '1';
            if (AccountsGrid) {
                SendMessageA(AccountsGrid, GM_SELECT_CELL, 1, 1);
                SendMessageA(AccountsGrid, GM_SET_CHECK, 1, 1);
                SendMessageA(AccountsGrid, GM_REDRAW, 0, 0);
            }
        }
    }
    if (TestPendingMarks(0) == 1) CheckAllAccounts();
}

void CheckAllAccounts() {
    ResetSenderPhoto();
    IncludeInactiveAccounts = 0;
    StopRequest = 0;
    LastCheckWasAll = 1;
    WatchRunning = 0;
    ServerHeaderCount = 0;
    FillHeaderGrids();
    CountAccountRecords();
    ResetWaitingCounts();
    Pop3Quit();
    ShowPop3Progress();
    ServerMessageEntries.assign(1, ServerMessageEntry{});
    ShowPop3Control(Pop3StopButton, true);

    bool fetchRan = false, lastFetchOk = false, googleMail = false;
    for (int n = 1; n <= AccountCount; ++n) {
        PumpMessages(5);
        if (Pop3Login(n)) {
            const int c = Pop3Stat(n);
            if (n < static_cast<int>(WaitingCounts.size())) WaitingCounts[n] = c;
            WriteAccountCount(n, c);
            if (c > 0) {
                ShowPop3Control(Pop3BarPicture, false);
                PumpMessages(5);
                int count = c;
                fetchRan = true;
                lastFetchOk = Pop3FetchHeaders(n, count);
                if (!lastFetchOk) break;
                if (IsGoogleMailHost(SessionHost)) googleMail = true;
            }
        }
        if (StopRequest == 1) break;
    }
    HidePop3Progress();
    Sleep(100);
    Pop3Quit();
    if (fetchRan && lastFetchOk) FillHeaderGrids();
    else ServerHeaderCount = 0;
    if (googleMail && Settings.Save.NoGMailWarning == 0) ShowGoogleMailTip();
    SessionAccount = -1;
    WriteCheckTime();
}

bool CheckAccount(int account) {
    if (account < 1 || account > AccountCount) return false;
    ResetSenderPhoto();
    IncludeInactiveAccounts = 1;
    ServerHeaderCount = 0;
    FillHeaderGrids();
    PumpMessages(10);
    KnownGridCurrentRow = 0;
    MainGridCurrentRow = 0;
    LastCheckWasAll = 0;
    WatchRunning = 0;
    Pop3Quit();
    ResetWaitingCounts();
    ServerMessageEntries.assign(1, ServerMessageEntry{});
    ShowPop3Progress();
    ShowPop3Control(Pop3BarPicture, false);

    bool fetchRan = false, fetchOk = false;
    if (Pop3Login(account)) {
        const int c = Pop3Stat(account);
        if (account < static_cast<int>(WaitingCounts.size())) WaitingCounts[account] = c;
        WriteAccountCount(account, c);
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
    WriteCheckTime();
    return true;
}

bool Pop3FetchHeaders(int account, int& count) {
    HeadersFetched = 1;
    StopRequest = 0;
    KnownSenderLists lists;
    LoadKnownSenderLists(lists);

    int start = 0, lastSecond = -1, lastPercent = 0;
    float step = 1;
    if (!WatchRunning) {
        start = SecondsSinceMidnight();
        step = static_cast<float>(count) / 100.0f;
    }

    enum class Ending { Normal, Stopped, Incomplete, Refused } ending = Ending::Normal;
    std::string refusal;
    for (int n = 1; n <= count; ++n) {
        PumpMessages(2);
        if (StopRequest == 1) {
            Pop3Quit();
            ending = Ending::Stopped;
            break;
        }
        if (!WatchRunning) {
            const int now = SecondsSinceMidnight();
            if (now != lastSecond) {
                lastSecond = now;
                SetPop3Progress(1, ElapsedText(now >= start ? now - start : now + 86400 - start));
                PumpMessages(1);
            }
            SetPop3Progress(3, "Message Header #" + NumberText(n));
            int percent = step > 0 ? static_cast<int>(std::lround(n / step)) : 100;
            if (percent > 100) percent = 100;
            if (n == count) {
                SetProgressBar(Pop3ProgressWindow, Pop3BarPicture, 100);
            } else if (percent > lastPercent + 9) {
                SetProgressBar(Pop3ProgressWindow, Pop3BarPicture, percent);
                lastPercent = percent;
            }
        }

        std::string listReply, topReply;
        Exchange result = ListExchange(n, listReply);
        if (result == Exchange::Ok) result = TopExchange(n, topReply);
        if (result == Exchange::Refused) {
            refusal = FirstLine(topReply.empty() ? listReply : topReply);
            ending = Ending::Refused;
            break;
        }
        if (result == Exchange::Broken) {
            Pop3Quit();
            ending = Ending::Incomplete;
            break;
        }

        ++ServerHeaderCount;
        if (static_cast<int>(ServerHeaderRows.size()) <= ServerHeaderCount) ServerHeaderRows.resize(ServerHeaderCount + 1);
        ServerMessageEntries.push_back(ServerMessageEntry{account, n, 0});
        ServerHeaderRows[ServerHeaderCount] =
            BuildServerHeaderRow(HeaderBlockOfTopReply(topReply), account, n, listReply, lists,
                                 Settings.Save.DisableBlackList, UtcOffsetMinutes);
    }

    switch (ending) {
    case Ending::Incomplete:
        StopRequest = 1;
        ShowMessage("Download stopped.\r\n\r\nIncomplete data received from server.\r\n\r\nPlease try again...",
                    MB_ICONINFORMATION, ProgramTitle, MainWindow);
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

// ---- Pending marks --------------------------------------------------------------------------

namespace {

bool IsMessageRow(HWND grid, int row) { return GridGetNumber(grid, 1, row) > 0 && GridGetNumber(grid, 2, row) > 0; }

std::string Cell(HWND grid, int column, int row) { return ansi::Trim(GridGetText(grid, column, row)); }

std::string Plural(int count, const char* one, const char* many) { return count > 1 ? many : one; }

}  // namespace

PendingMarkCounts CountBlackListMarks(HWND mainGrid) {
    PendingMarkCounts counts;
    if (!mainGrid) return counts;
    const int rows = GridRowCount(mainGrid);
    for (int row = 1; row <= rows; ++row) {
        if (!IsMessageRow(mainGrid, row) || Cell(mainGrid, 3, row) != "BL") continue;
        const std::string mark = Cell(mainGrid, 19, row);
        if (mark != "#" && mark != "!" && mark != std::string(1, KnownSenderMark)) ++counts.BlackList;
    }
    return counts;
}

void CountTransferMarks(HWND mainGrid, HWND knownGrid, PendingMarkCounts& counts) {
    for (HWND grid : {mainGrid, knownGrid}) {
        if (!grid) continue;
        const int rows = GridRowCount(grid);
        for (int row = 1; row <= rows; ++row) {
            if (!IsMessageRow(grid, row)) continue;
            if (Cell(grid, 4, row) == "Del") ++counts.Delete;
            if (Cell(grid, 10, row) == "D/L") ++counts.Download;
        }
    }
}

std::string BlackListMarksQuestion(int count) {
    return "You have marked" + NumberText(count) + " sender" + Plural(count, "", "s") + " to be blacklisted.\r\n\r\n" +
           "Do you want to blacklist " + Plural(count, "this sender ", "these senders ") +
           " and remove the messages from the server now?";
}

std::string DownloadMarksQuestion(int count) {
    return "You have marked" + NumberText(count) + " message" + Plural(count, "", "s") +
           " to DOWNLOAD from the server.\r\n\r\nQuit anyway?";
}

std::string DeleteMarksQuestion(int count) {
    return "You have marked" + NumberText(count) + " message" + Plural(count, "", "s") +
           " to delete from the server.\r\n\r\nDo you want to delete " + Plural(count, "this message", "these messages") +
           " now?";
}

std::string UnsentMessagesReminder(int count) {
    return "Reminder.\r\nYou have" + NumberText(count) + " unsent message" + Plural(count, "", "s") +
           " in the OutBox.\r\n\r\nQuit anyway?";
}

int TestPendingMarks(int quitting) {
    if (HeadersFetched == 0) return 1;
    const UINT question = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;

    PendingMarkCounts counts = CountBlackListMarks(MainHeaderGrid);
    if (counts.BlackList > 0) {
        BlacklistConfirmed = 0;
        if (ShowMessage(BlackListMarksQuestion(counts.BlackList), question, ProgramTitle, MainWindow) == IDYES) {
            BlacklistConfirmed = 1;
            BlacklistMarkedSenders();
        }
    }

    CountTransferMarks(MainHeaderGrid, KnownHeaderGrid, counts);
    if (counts.Download > 0) {
        CenterNextMessage = 1;
        if (ShowMessage(DownloadMarksQuestion(counts.Download), question, ProgramTitle, MainWindow) != IDYES) {
            BlacklistConfirmed = 0;
            return 0;
        }
    }
    if (counts.Delete > 0) {
        int answer = IDYES;
        if (BlacklistConfirmed == 0)
            answer = ShowMessage(DeleteMarksQuestion(counts.Delete), MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL,
                                 ProgramTitle, MainWindow);
        PumpMessages(5);
        if (answer == IDYES) {
            DeleteConfirmed = 1;
            CheckAgainAnswer = -1;
            DeleteMarkedOnServer();
            DeleteConfirmed = 0;
            ServerHeaderCount = 0;
            SessionAccount = -1;
        } else if (answer == IDCANCEL) {
            BlacklistConfirmed = 0;
            return 0;
        }
    }
    BlacklistConfirmed = 0;

    if (quitting) {
        const int unsent = CountOutboxMessages();
        if (unsent > 0) {
            CenterNextMessage = 1;
            if (ShowMessage(UnsentMessagesReminder(unsent), MB_YESNO | MB_ICONQUESTION, ProgramTitle, MainWindow) !=
                IDYES) {
                // The mailbox window lists this folder next.
                AppPaths.CurrentMailboxFolder = ProgramFolder + "om_data\\mailbox\\outbox\\";
                return 0;
            }
        }
    }
    return 1;
}
