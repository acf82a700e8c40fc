#include "receive/download.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/time_spent.h"
#include "text/text_util.h"
#include "contacts/rules.h"
#include "decode/header_fields.h"
#include "mailbox/current_message.h"
#include "mailbox/index_file.h"
#include "receive/server_headers.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/pop3.h"
#include "receive/progress_windows.h"
#include "receive/sender_photo.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "base/files.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"

namespace {

// Google Mail removes a message from its POP3 server once it is downloaded: no "Del" mark there.
constexpr const char* kGoogleMailPop3Domain = ".gmail.com";
// A message whose receive breaks off is fetched again from a new login, this many times in all.
constexpr int kFetchAttempts = 3;
constexpr const char* kCrLf = "\r\n";

using ansi::NumberText;

}  // namespace

// ---- Pure parts -------------------------------------------------------------------------------

void CountForFolder(std::vector<FolderCount>& report, const std::string& folder) {
    const std::string key = ansi::Lower(folder);
    for (FolderCount& f : report)
        if (f.Folder == key) {
            ++f.Count;
            return;
        }
    report.push_back({key, 1});
}

std::string DownloadReportText(const std::vector<FolderCount>& report) {
    int total = 0;
    for (const FolderCount& f : report) total += f.Count;
    std::string text = "DONE!    " + NumberText(total) + " new message" + (total == 1 ? " is" : "s are") +
                       " stored in:" + kCrLf;
    for (const FolderCount& f : report) {
        std::string count = std::to_string(f.Count);
        if (count.size() < 3) count.insert(0, 3 - count.size(), ' ');
        const size_t inbox = f.Folder.find("\\inbox");
        text += kCrLf + count + " - " + (inbox == std::string::npos ? f.Folder : f.Folder.substr(inbox));
    }
    return text;
}

bool IsInsideOutbox(const std::string& folder, const std::string& programFolder) {
    return ansi::Lower(folder).find(ansi::Lower(programFolder) + "om_data\\mailbox\\outbox") != std::string::npos;
}

std::string NothingMarkedText() {
    return std::string("No messages are marked for downloading...") + kCrLf + kCrLf +
           "To mark a message for downloading, first click on the D/L column." + kCrLf + kCrLf +
           "After downloading the messages will be marked for deletion.";
}

std::string FewerMessagesText(int expected, int now) {
    return std::string("It seems that another program is downloading the messages...") + kCrLf + "There were " +
           NumberText(expected) + " messages waiting." + kCrLf + "Now " + NumberText(now) +
           " messages are left..." + kCrLf + "Retrieve the headers again, please.";
}

std::string MessageChangedText(int number) {
    return "Message #" + std::to_string(number) + " on the server is not the message that was listed." + kCrLf +
           "Nothing was fetched or deleted." + kCrLf + kCrLf + "Retrieve the headers again, please.";
}

std::string ShortMessageText(int number, size_t bytes) {
    return "Message #" + std::to_string(number) + " came from the server with only" +
           NumberText(static_cast<long long>(bytes)) + " bytes." + kCrLf +
           "It was not stored, and the download stopped." + kCrLf + kCrLf + "Retrieve the headers again, please.";
}

std::string NotStoredText(int number, const std::string& path, DWORD error, const std::vector<MarkedMessage>& stored) {
    std::string text = "Message #" + std::to_string(number) + " could not be stored in:" + kCrLf + path + kCrLf +
                       SystemErrorText(error) + kCrLf + kCrLf + "The download stopped. ";
    if (stored.empty()) return text + "No message was stored; the messages stay on the server.";
    bool oneAccount = true;
    for (const MarkedMessage& m : stored) oneAccount = oneAccount && m.Account == stored.front().Account;
    text += "Stored before the stop: ";
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i > 0) text += i + 1 == stored.size() ? " and " : ", ";
        if (!oneAccount) text += "account " + std::to_string(stored[i].Account) + " ";
        text += "#" + std::to_string(stored[i].Number);
    }
    return text + "; the other messages stay on the server.";
}

namespace {

// The download's figures; the file writers add to them from their threads.
struct TimeBook {
    TimeSpent Total, LogIn, Verify, Batch, Replies, ByteProgress, Naming, WaitForFiles, Marks, Redraws, Progress, Pumping;
    TimeSpent Create, Write, Flush, Close;
    std::atomic<int> Files{0};
    void Clear() {
        for (TimeSpent* s : {&Total, &LogIn, &Verify, &Batch, &Replies, &ByteProgress, &Naming, &WaitForFiles, &Marks,
                             &Redraws, &Progress, &Pumping, &Create, &Write, &Flush, &Close})
            s->Clear();
        Files = 0;
    }
};
TimeBook Times;

}  // namespace

DownloadTimes LastDownloadTimes() {
    DownloadTimes t;
    t.Total = Times.Total.Ms();
    t.LogIn = Times.LogIn.Ms();
    t.Verify = Times.Verify.Ms();
    t.Receive = Times.Batch.Ms() - Times.Replies.Ms() - Times.ByteProgress.Ms();
    t.Naming = Times.Naming.Ms();
    t.WaitForFiles = Times.WaitForFiles.Ms();
    t.Marks = Times.Marks.Ms();
    t.Redraws = Times.Redraws.Ms();
    t.Progress = Times.Progress.Ms();
    t.Pumping = Times.Pumping.Ms();
    t.Create = Times.Create.Ms();
    t.Write = Times.Write.Ms();
    t.Flush = Times.Flush.Ms();
    t.Close = Times.Close.Ms();
    t.Files = Times.Files.load();
    return t;
}

bool WriteNewMessageFile(const std::string& path, const std::string& bytes, DWORD& error) {
    error = 0;
    SpentClock::time_point from = SpentClock::now();
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    Times.Create.AddSince(from);
    if (f == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    from = SpentClock::now();
    bool ok = WriteAllBytes(f, bytes, false);
    Times.Write.AddSince(from);
    if (ok) {
        from = SpentClock::now();
        ok = FlushFileBuffers(f) != 0;
        Times.Flush.AddSince(from);
    }
    if (!ok) error = GetLastError();
    from = SpentClock::now();
    if (!CloseHandle(f) && ok) {
        ok = false;
        error = GetLastError();
    }
    Times.Close.AddSince(from);
    ++Times.Files;
    if (!ok) {
        DeleteFileA(path.c_str());
        if (!error) error = ERROR_WRITE_FAULT;
    }
    return ok;
}

// ---- The command --------------------------------------------------------------------------------

namespace {

bool SavedToMailbox(int account, int number) {
    for (size_t i = 1; i < ServerMessageEntries.size(); ++i)
        if (ServerMessageEntries[i].Account == account && ServerMessageEntries[i].Number == number)
            return ServerMessageEntries[i].SavedToMailbox != 0;
    return false;
}

int ExpectedCount(int account) {
    return account >= 0 && account < static_cast<int>(WaitingCounts.size()) ? WaitingCounts[account] : 0;
}

// A progress line; the pauses are kept for the messages that end or retry a download.
void Line(int level, const std::string& text, DWORD pause = 100) {
    SetMessageProgress(level, text);
    if (pause) Sleep(pause);
}

// The message files are made, written, flushed and closed on a few threads that live as long as
// the program, beside the next messages' receive; a message counts as stored, and its row is
// marked, once its file was flushed. Flushes that run side by side share the disk's commits; more
// threads than this only queue longer for the file calls, which Wine's server answers one at a
// time. The receive runs ahead of the writers by up to 128 files; the bytes waiting for them are
// bounded too.
constexpr size_t kFilesInFlight = 128;
constexpr size_t kBytesInFlight = 32u << 20;
constexpr int kFileThreads = 6;

// One message file handed to the writers. `Error` is read once `Done` is set.
struct FileJob {
    std::string Path;
    std::shared_ptr<const std::string> Bytes;
    DWORD Error = 0;  // 0 once the file is written whole and flushed; else why (the file is removed)
    std::atomic<bool> Done{false};
};

// The queue is held by a critical section, which waits inside the process. The kernel objects (a
// semaphore for idle writers, an event for the download waiting on one file) are touched only
// when a thread has to sleep: under Wine each touch is a round trip to its server, which also
// serves every file's making, handing over and closing, one request at a time.
class FileWriters {
public:
    FileWriters() { InitializeCriticalSection(&lock_); }
    void Add(std::shared_ptr<FileJob> job) {
        std::call_once(started_, [this] {
            work_ = CreateSemaphoreA(nullptr, 0, kFileThreads, nullptr);
            finished_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
            for (int i = 0; i < kFileThreads; ++i) std::thread([this] { Work(); }).detach();
        });
        EnterCriticalSection(&lock_);
        queue_.push_back(std::move(job));
        const bool wake = idle_ > 0;
        if (wake) --idle_;
        LeaveCriticalSection(&lock_);
        if (wake) ReleaseSemaphore(work_, 1, nullptr);
    }
    // The job's error once its file is settled, waiting for it.
    DWORD Wait(const FileJob& job) {
        while (!job.Done.load()) {
            awaited_ = &job;
            if (job.Done.load()) break;
            WaitForSingleObject(finished_, INFINITE);
        }
        awaited_ = nullptr;
        return job.Error;
    }

private:
    void Work() {
        for (;;) {
            EnterCriticalSection(&lock_);
            while (queue_.empty()) {
                ++idle_;  // whoever wakes this writer takes it off the count
                LeaveCriticalSection(&lock_);
                WaitForSingleObject(work_, INFINITE);
                EnterCriticalSection(&lock_);
            }
            std::shared_ptr<FileJob> job = std::move(queue_.front());
            queue_.pop_front();
            LeaveCriticalSection(&lock_);
            DWORD error = 0;
            job->Error = WriteNewMessageFile(job->Path, *job->Bytes, error) ? 0 : error;
            job->Done = true;
            if (awaited_.load() == job.get()) SetEvent(finished_);
        }
    }
    std::once_flag started_;
    CRITICAL_SECTION lock_;
    HANDLE work_ = nullptr, finished_ = nullptr;
    std::deque<std::shared_ptr<FileJob>> queue_;
    int idle_ = 0;
    // The file the download sleeps on, if any: its writer sets the event.
    std::atomic<const FileJob*> awaited_{nullptr};
};
FileWriters Writers;

// A message handed to the writers, with what it takes to name it again.
struct PendingFile {
    std::shared_ptr<FileJob> job;
    std::string path;
    MarkedMessage item;
    std::shared_ptr<const std::string> bytes;
    std::string prefix, safeSubject;
    char readMark = '-';
    SYSTEMTIME time{};
};
// What one download keeps while it runs.
struct DownloadRun {
    // The files handed to the writers and not yet settled, oldest first.
    std::deque<PendingFile> PendingFiles;
    size_t PendingBytes = 0;
    // The files made by the download.
    std::set<std::string> NamesMade;
    // The messages the download stored, in the order they were stored.
    std::vector<MarkedMessage> StoredItems;
    // The grids whose rows were marked since they were last redrawn, and when that was.
    std::set<HWND> GridsToRedraw;
    DWORD LastRedraw = 0;
    // The last file stored; the settings take its short form once, when the download ends (the
    // short form is slow to find in a folder of many files).
    std::string LastStoredPath;
};

void RememberLastStored(DownloadRun& run) {
    if (run.LastStoredPath.empty()) return;
    SetLastSaveFolder(ShortPathName(run.LastStoredPath));
    run.LastStoredPath.clear();
}

void MarkStored(DownloadRun& run, const MarkedMessage& item);

// The file name for a message at its time: the next second whose name is free among the files
// this download made, and, with askDisk, in the folder too.
std::string FreeName(const DownloadRun& run, const PendingFile& f, bool askDisk) {
    return ChooseMessageFileName(f.readMark, f.item.Priority, f.safeSubject, f.time, [&](const std::string& n) {
        return run.NamesMade.count(f.prefix + n) != 0 ||
               (askDisk && GetFileAttributesA((f.prefix + n).c_str()) != INVALID_FILE_ATTRIBUTES);
    });
}

void TellNotStored(const DownloadRun& run, const MarkedMessage& item, const std::string& path, DWORD error) {
    ShowMessage(NotStoredText(item.Number, path, error, run.StoredItems), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
}

// Settles the files whose writing has ended, and waits for the writers until at most `leave`
// files are pending, marking each message whose file was stored. A name taken by a file from
// elsewhere is chosen again here, looking at the folder. After a file that could not be stored
// every pending file is settled, and then the first failure is told with the messages that were
// stored: the download stops there (false).
bool SettleFiles(DownloadRun& run, size_t leave) {
    bool failed = false;
    PendingFile first;
    DWORD firstError = 0;
    while (!run.PendingFiles.empty() &&
           (run.PendingFiles.size() > leave || run.PendingBytes > kBytesInFlight ||
            run.PendingFiles.front().job->Done.load())) {
        PendingFile f = std::move(run.PendingFiles.front());
        run.PendingFiles.pop_front();
        run.PendingBytes -= f.bytes->size();
        DWORD error;
        {
            TimeSpentScope t{Times.WaitForFiles};
            error = Writers.Wait(*f.job);
        }
        for (int tries = 0; tries < 4 && error == ERROR_FILE_EXISTS; ++tries) {
            const std::string name = FreeName(run, f, true);
            if (name.empty()) break;
            f.path = f.prefix + name;
            run.NamesMade.insert(f.path);
            if (WriteNewMessageFile(f.path, *f.bytes, error)) error = 0;
        }
        if (error == 0) {
            run.LastStoredPath = f.path;
            TimeSpentScope t{Times.Marks};
            MarkStored(run, f.item);
            run.StoredItems.push_back(f.item);
        } else if (!failed) {
            failed = true;
            first = std::move(f);
            firstError = error;
            leave = 0;  // the download stops: every other pending file is settled now
        }
    }
    // The grids are redrawn a few times a second, not once per message.
    if (!run.GridsToRedraw.empty() && (leave == 0 || GetTickCount() - run.LastRedraw > 100)) {
        TimeSpentScope t{Times.Redraws};
        for (HWND grid : run.GridsToRedraw) SendMessageA(grid, GM_REDRAW, 0, 0);
        run.GridsToRedraw.clear();
        run.LastRedraw = GetTickCount();
    }
    if (failed) TellNotStored(run, first.item, first.path, firstError);
    return !failed;
}

// Ends the session after a stop; the header table is emptied when asked.
void EndSession(DownloadRun& run, bool emptyTable) {
    SettleFiles(run, 0);
    RememberLastStored(run);
    Pop3Quit();
    HidePop3Progress();
    HideMessageProgress();
    if (emptyTable) ServerHeaderCount = 0;
    ClearCurrentMessage();
    Pop3.SessionAccount = -1;
}

// The destination folder of a message; "" when the user declined to choose one.
std::string DestinationFolder(const std::vector<MessageRule>& rules, const std::string& message,
                              const std::string& safeSubject) {
    std::string folder = RuleFolderFor(rules, message);
    if (!folder.empty()) return folder;
    const std::string inbox = ProgramFolder + "OM_Data\\mailbox\\INBOX";
    const std::string bracket = BracketFolderName(safeSubject);
    if (bracket.empty()) return inbox;
    folder = inbox + "\\" + bracket;
    if (FolderExists(folder)) return folder;
    const int answer = ShowMessage("Folder " + folder + " does not exist." + kCrLf + kCrLf +
                                       "Do you want to create this folder?",
                                   MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
    if (answer == IDYES) {
        MakeFolder(folder);
        return folder;
    }
    return ChooseFolder(nullptr, "Select folder to store the .OMF file.", AppPaths.CurrentMailboxFolder);
}

// Marks the stored message's row: "Del" (except on Google Mail) and "OK". The row it was read
// from is tried first; a grid sorted meanwhile is searched.
void MarkStored(DownloadRun& run, const MarkedMessage& item) {
    const int account = item.Account, number = item.Number;
    HWND grid = item.KnownGrid ? HeaderLists.KnownHeaderGrid : HeaderLists.MainHeaderGrid;
    int row = item.Row;
    if (row < 1 || GridGetNumber(grid, 1, row) != account || GridGetNumber(grid, 2, row) != number) {
        grid = HeaderLists.MainHeaderGrid;
        row = FindHeaderRow(grid, account, number);
    }
    if (!row) {
        grid = HeaderLists.KnownHeaderGrid;
        row = FindHeaderRow(grid, account, number);
    }
    if (!row) return;
    if (ansi::Lower(AccountFieldText(CurrentAccountRecord.Pop3Server)).find(kGoogleMailPop3Domain) == std::string::npos)
        GridSetText(grid, 4, row, "Del");
    GridSetText(grid, 10, row, "OK");
    run.GridsToRedraw.insert(grid);
}


// What became of one fetched message.
enum class Stored { Next, Skipped, Stop, StopEmptied };

// Stores one message whose RETR reply arrived whole: its folder, its file, its row's marks.
// The reply's message moves into the file.
Stored StoreMessage(DownloadRun& run, const MarkedMessage& item, Pop3Reply& reply,
                    const std::vector<MessageRule>& rules, std::vector<FolderCount>& report) {
    if (!reply.Positive()) {
        ShowMessage("Error: " + reply.status, MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return Stored::Stop;
    }
    {
        TimeSpentScope t{Times.Progress};
        Line(3, "100 %", 0);
        SetProgressBar(ProgressWindows.MessageProgressWindow, 3906, 100);
    }
    const SpentClock::time_point namingFrom = SpentClock::now();
    Pop3.SessionAccount = item.Account;
    // A reply of fewer than 20 bytes, its status line counted, holds no message worth keeping.
    const size_t replyBytes = reply.status.size() + 2 + reply.block.size();
    if (replyBytes < 20) {
        ShowMessage(ShortMessageText(item.Number, replyBytes), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        return Stored::StopEmptied;
    }
    // The file holds the message as the server sent it: no status line, no "." line.
    std::string message = std::move(reply.block);

    std::string subject = GetMessageSubject(message);
    const std::string safeSubject = MakeSafeSubjectName(subject);
    const std::string folder = DestinationFolder(rules, message, safeSubject);
    if (folder.empty()) return Stored::Skipped;  // the user picked no folder: not stored, not counted
    CountForFolder(report, folder);
    const std::string destination = IsInsideOutbox(folder, ProgramFolder) ? AppPaths.CurrentMailboxFolder : folder;
    const std::string prefix = destination.empty() || destination.back() == '\\' ? destination : destination + "\\";

    SYSTEMTIME now;
    GetLocalTime(&now);
    const char readMark = SavedToMailbox(item.Account, item.Number) ? '_' : '-';
    PendingFile f;
    f.item = item;
    f.prefix = prefix;
    f.safeSubject = safeSubject;
    f.readMark = readMark;
    f.time = now;
    const std::string name = FreeName(run, f, false);
    if (name.empty()) {
        if (SettleFiles(run, 0)) TellNotStored(run, item, prefix, ERROR_FILE_EXISTS);
        return Stored::Stop;
    }
    f.path = prefix + name;
    run.NamesMade.insert(f.path);
    f.bytes = std::make_shared<const std::string>(std::move(message));
    f.job = std::make_shared<FileJob>();
    f.job->Path = f.path;
    f.job->Bytes = f.bytes;
    Writers.Add(f.job);
    run.PendingBytes += f.bytes->size();
    run.PendingFiles.push_back(std::move(f));
    Times.Naming.AddSince(namingFrom);
    if (!SettleFiles(run, kFilesInFlight)) return Stored::Stop;
    if (ProgressWindows.MessageStopRequest) return Stored::StopEmptied;
    return Stored::Next;
}

void ShowRetrieving(const MarkedMessage& item) {
    TimeSpentScope t{Times.Progress};
    Line(1, "Retrieving message #" + std::to_string(item.Number), 0);
    Line(2, ansi::GroupThousands((std::max<long long>(item.Octets, 0) + 512) / 1024) + " KB.", 0);
    SetProgressBar(ProgressWindows.MessageProgressWindow, 3906, 0);
}

}  // namespace

int DownloadMarkedMessages() {
    Times.Clear();
    const SpentClock::time_point started = SpentClock::now();
    ResetSenderPhoto();
    ProgressWindows.StopRequest = 0;
    ProgressWindows.MessageStopRequest = 0;
    ClearCurrentMessage();

    const std::vector<MarkedMessage> list = DownloadList(ReadHeaderRowMarks(HeaderLists.MainHeaderGrid), ReadHeaderRowMarks(HeaderLists.KnownHeaderGrid));
    if (list.empty()) {
        ShowMessage(NothingMarkedText(), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
        Pop3.SessionAccount = -1;
        return 0;
    }

    std::vector<FolderCount> report;
    const std::vector<MessageRule> rules = LoadRules(AppPaths.RulesPath);  // read once per download
    DownloadRun run;
    // A message whose receive breaks off is fetched again from a new log-in, kFetchAttempts
    // times in all; the messages before it in the batch stay stored.
    size_t failing = list.size();
    int attempt = 0;
    for (size_t i = 0; i < list.size();) {
        const MarkedMessage& first = list[i];
        SelectedServerMessage.Account = first.Account;
        SelectedServerMessage.Number = first.Number;
        // The session of this message's account, logged in afresh when needed.
        bool login = Pop3.SessionAccount != first.Account;
        if (!login) login = !Pop3SessionIsOpen();
        if (login) {
            // The rows of the account before are marked while its record is still the current one.
            if (!SettleFiles(run, 0)) {
                EndSession(run, false);
                return 0;
            }
            Pop3.SessionAccount = first.Account;
            ShowPop3Progress();
            bool loggedIn;
            {
                TimeSpentScope t{Times.LogIn};
                loggedIn = Pop3Login(first.Account);
            }
            if (!loggedIn) {
                // Stop pressed while the log-in waited for the server ends the download as a Stop.
                EndSession(run, ProgressWindows.StopRequest != 0);
                Sleep(100);
                return 0;
            }
            HidePop3Progress();
        }
        if (ProgressWindows.StopRequest) {
            EndSession(run, true);
            return 0;
        }
        const int expected = ExpectedCount(first.Account);
        int count;
        {
            TimeSpentScope t{Times.LogIn};
            count = Pop3StatWithRetries(first.Account, expected);
        }
        if (count < 0) {
            EndSession(run, false);
            Sleep(100);
            return 0;
        }
        if (count < expected) {
            ShowMessage(FewerMessagesText(expected, count), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
            EndSession(run, false);
            Sleep(100);
            return 0;
        }

        ShowMessageProgress(1);
        ShowRetrieving(first);

        // The account's marked messages, checked in one round trip, then fetched in order.
        size_t end = i;
        while (end < list.size() && list[end].Account == first.Account) ++end;
        std::vector<ListedMessage> listed;
        for (size_t k = i; k < end; ++k)
            listed.push_back({list[k].Number, list[k].Octets, ServerMessageUid(list[k].Account, list[k].Number)});
        size_t firstChanged = listed.size();
        Stored outcome = Stored::Next;
        size_t next = i;  // the first message not yet stored or skipped
        bool received;
        {
            std::lock_guard<std::recursive_mutex> lock(Pop3ExchangeLock());
            Pop3Dialogue& dialogue = CurrentPop3Dialogue();
            {
                TimeSpentScope t{Times.Verify};
                received = dialogue.Verify(listed, firstChanged);
            }
            if (received && firstChanged > 0) {
                Pop3Dialogue::Batch b;
                b.count = firstChanged;
                b.window = 32;
                b.unstuff = true;
                b.command = [&](size_t k) { return "RETR " + std::to_string(list[i + k].Number); };
                b.multiLine = [](size_t) { return true; };
                int shown = -1, barShown = 0;
                DWORD lastPump = 0;
                b.progress = [&](size_t k, size_t bytes) {
                    TimeSpentScope t{Times.ByteProgress};
                    const long long step = std::max<long long>(list[i + k].Octets / 100, 1);
                    const int percentage = static_cast<int>(
                        std::min<long long>(100, (static_cast<long long>(bytes) + step / 2) / step));
                    if (percentage <= shown) return;
                    shown = percentage;
                    TimeSpentScope p{Times.Progress};
                    SetMessageProgress(3, NumberText(percentage) + " %");
                    if (percentage - barShown > 9) {
                        barShown = percentage;
                        SetProgressBar(ProgressWindows.MessageProgressWindow, 3906, percentage);
                    }
                };
                b.reply = [&](size_t k, Pop3Reply& reply) {
                    TimeSpentScope t{Times.Replies};
                    if (!reply.whole) return Pop3Dialogue::Step::Abandon;
                    SelectedServerMessage.Number = list[i + k].Number;
                    outcome = StoreMessage(run, list[i + k], reply, rules, report);
                    reply.block.clear();
                    next = i + k + 1;
                    if (outcome == Stored::Stop || outcome == Stored::StopEmptied) return Pop3Dialogue::Step::Abandon;
                    // The windows answer between messages, at the pace of the channel's waits.
                    if (GetTickCount() - lastPump >= 50) {
                        TimeSpentScope p{Times.Pumping};
                        PumpMessages(1);
                        lastPump = GetTickCount();
                    }
                    if (ProgressWindows.MessageStopRequest) {
                        outcome = Stored::StopEmptied;
                        return Pop3Dialogue::Step::Abandon;
                    }
                    shown = -1;
                    barShown = 0;
                    if (next < i + firstChanged) ShowRetrieving(list[next]);
                    return Pop3Dialogue::Step::Next;
                };
                TimeSpentScope t{Times.Batch};
                received = dialogue.RunBatch(b);
            }
        }
        if (outcome == Stored::Stop || outcome == Stored::StopEmptied) {
            EndSession(run, outcome == Stored::StopEmptied);
            return 0;
        }
        if (ProgressWindows.MessageStopRequest) {
            Pop3Quit();  // the transfer ends at once; the line stays up a moment after
            Line(2, "Attempting to stop...");
            EndSession(run, true);
            return 0;
        }
        if (received && next == i + firstChanged && firstChanged < listed.size()) {
            ShowMessage(MessageChangedText(list[next].Number), MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
            EndSession(run, false);
            return 0;
        }
        if (received) {
            i = end;
            continue;
        }
        // The connection broke: log in again and fetch the same message once more.
        if (next != failing) {
            failing = next;
            attempt = 0;
        }
        i = next;
        Pop3Quit();
        Line(2, "Trying to connect...");
        Line(3, "");
        HideMessageProgress();
        ClearCurrentMessage();
        Pop3.SessionAccount = -1;
        if (++attempt >= kFetchAttempts) {
            ShowMessage("Message #" + std::to_string(list[next].Number) + " could not be received from the server." +
                            kCrLf + Pop3LastErrorText() + kCrLf + kCrLf + "Try again later, please.",
                        MB_ICONEXCLAMATION, ProgramTitle, MainWindow);
            EndSession(run, false);
            return 0;
        }
        Pop3Wait(2000);
    }

    if (!SettleFiles(run, 0)) {
        EndSession(run, false);
        return 0;
    }
    RememberLastStored(run);
    HideMessageProgress();
    ClearCurrentMessage();
    Times.Total.AddSince(started);
    ShowMessage(DownloadReportText(report), MB_ICONQUESTION | MB_OK, ProgramTitle, MainWindow);
    Pop3.SessionAccount = -1;
    return 1;
}

INT_PTR DownloadButtonClick(WPARAM wParam) {
    if (HIWORD(wParam) == 0 && !Pop3WaitInProgress()) {
        DownloadMarkedMessages();
        ShowPhotoBox();
    }
    return 1;
}
