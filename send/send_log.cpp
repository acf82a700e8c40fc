/*
 * Writes the send log, the copies of sent messages and plain line files, all through WriteBytes.
 * The log is one handle and one list of secrets shared by the whole program: OpenSendLog starts
 * it, every line passes through SendLogLine for masking, and either closing function ends it. A
 * sent copy belongs to its own object and goes through Open, Line and Commit; whatever is not
 * committed is deleted.
 */
#include "send/send_log.h"

#include <algorithm>
#include <cstdio>

#include "base/paths.h"
#include "text/text_util.h"

namespace {

// INVALID_HANDLE_VALUE means that the log is closed; the functions here test for it before they
// write.
HANDLE LogFile = INVALID_HANDLE_VALUE;
// OpenSendLog leaves this list alone, so secrets may be registered before the log is opened.
std::vector<std::string> LogSecrets;

// WriteFile may take fewer bytes than offered, so the loop goes on from `done`, at most 1 MiB at a
// time. A call that writes nothing counts as a failure, since the loop would otherwise never end.
// Empty input succeeds without a call.
bool WriteBytes(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

std::string SendLogPath() {
    return AppPaths.LogFilePath.empty() ? ProgramFolder + "om-log.txt" : AppPaths.LogFilePath;
}

std::vector<std::string> SendLogOpeningLines(const SYSTEMTIME& t, const std::string& accountTitle) {
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%02u-%02u-%04u", t.wMonth, t.wDay, t.wYear);
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    return {std::string("Date .......... ") + date, std::string("Time .......... ") + time,
            "Account ....... " + accountTitle};
}

bool OpenSendLog(const std::string& accountTitle, const std::string& path) {
    if (LogFile != INVALID_HANDLE_VALUE) CloseHandle(LogFile);
    std::string file = path.empty() ? SendLogPath() : path;
    // Append access puts each write at the end of the file, and OPEN_ALWAYS keeps the earlier
    // sessions. Other programs may read the log while it is open.
    LogFile = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    if (LogFile == INVALID_HANDLE_VALUE) return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    for (const std::string& line : SendLogOpeningLines(now, accountTitle)) SendLogLine(line);
    return true;
}

bool SendLogOpen() { return LogFile != INVALID_HANDLE_VALUE; }

void AddSendLogSecret(const std::string& secret) {
    if (!secret.empty()) LogSecrets.push_back(secret);
}

void SendLogLine(const std::string& line) {
    if (LogFile == INVALID_HANDLE_VALUE) return;
    std::string text = line;
    // Masking comes before the control characters are blanked: a secret holding such a character
    // would no longer match afterwards.
    for (const std::string& secret : LogSecrets) text = ansi::ReplaceAll(text, secret, "********");
    // A value can never start a line of its own in the log.
    text = ansi::ControlsToBlanks(text);
    // The result is dropped, so a failed log write does not stop the send.
    WriteBytes(LogFile, text + "\r\n");
}

void SendLogValue(std::string_view label, std::string_view value) {
    SendLogLine(std::string(label) + std::string(value));
}

int64_t CloseSendLog() {
    if (LogFile == INVALID_HANDLE_VALUE) return SendLogSize();
    SendLogLine("");
    SendLogLine("+" + std::string(70, '*'));
    SendLogLine("");
    FlushFileBuffers(LogFile);
    // The size is asked of the open handle because the log may have been opened under another path
    // than SendLogPath(). It stays 0 if the call fails.
    LARGE_INTEGER size{};
    GetFileSizeEx(LogFile, &size);
    CloseHandle(LogFile);
    LogFile = INVALID_HANDLE_VALUE;
    LogSecrets.clear();
    return size.QuadPart;
}

void CloseSendLogFailed(const std::string& checkpointMark, const std::string& errorText) {
    if (LogFile != INVALID_HANDLE_VALUE) {
        SendLogLine(checkpointMark + " " + errorText);
        SendLogLine("");
        SendLogLine("+" + std::string(50, '*'));
        SendLogLine("");
        CloseHandle(LogFile);
        LogFile = INVALID_HANDLE_VALUE;
    }
    // Stands outside the test so that the secrets are forgotten even when no log was open.
    LogSecrets.clear();
}

int64_t SendLogSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    std::string file = path.empty() ? SendLogPath() : path;
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return 0;
    // The size comes in two 32-bit halves; the high one is widened before the shift, so files of 4
    // GB and more are counted right.
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// --- Sent copies ---

std::string SentFolderPath() { return ProgramFolder + "OM_Data\\MAILBOX\\Sent\\"; }

std::string SentCopyName(std::string_view subject, const SYSTEMTIME& t) {
    // Cuts at 10 bytes, and a shorter subject is taken whole. "Re: Lunch?" becomes "Re_ Lunch_".
    std::string start(subject.substr(0, 10));
    for (char& c : start) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || std::string_view("?<>*.:\\/#\"'|").find(c) != std::string_view::npos) c = '_';
    }
    char date[16];
    std::snprintf(date, sizeof date, "%04u%02u%02u", t.wYear, t.wMonth, t.wDay);
    // 14:30:15.250 gives 522152: 52215 seconds times 10, plus 2 tenths.
    long tenths = ((t.wHour * 60L + t.wMinute) * 60L + t.wSecond) * 10L + t.wMilliseconds / 100;
    return "--" + start + " " + date + " " + std::to_string(tenths) + ".eml";
}

SentCopyFile::~SentCopyFile() { Discard(); }

bool SentCopyFile::Open(std::string_view subject, const SYSTEMTIME& time, const std::string& folder) {
    // Drops a copy still in progress, so one object can serve several messages in turn.
    Discard();
    folder_ = folder.empty() ? SentFolderPath() : folder;
    if (!folder_.empty() && folder_.back() != '\\') folder_ += '\\';
    name_ = SentCopyName(subject, time);
    failed_ = false;
    CreateDirectoryA(folder_.c_str(), nullptr);  // start-up makes it; a deleted one comes back
    char temp[MAX_PATH];
    // With 0 as its number GetTempFileNameA creates the file to reserve the name, which is why a
    // failed open below must delete it. Being in the target folder, the file only needs a rename
    // in Commit.
    if (!GetTempFileNameA(folder_.c_str(), "oms", 0, temp)) return false;
    tempPath_ = temp;
    file_ = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        tempPath_.clear();
        return false;
    }
    return true;
}

bool SentCopyFile::Line(const std::string& line) {
    if (file_ == INVALID_HANDLE_VALUE || failed_) return false;
    // A failure sticks: later lines are refused and Commit discards the copy, so a copy with a gap
    // never gets its final name.
    if (!WriteBytes(file_, line + "\r\n")) failed_ = true;
    return !failed_;
}

std::string SentCopyFile::Commit() {
    if (file_ == INVALID_HANDLE_VALUE) return "";
    bool ok = !failed_ && FlushFileBuffers(file_);
    // The file was opened without sharing, so it must be closed before it can be moved.
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    if (!ok) {
        Discard();
        return "";
    }
    // Takes off the four characters of ".eml" so that the number can go before them.
    std::string stem = name_.substr(0, name_.size() - 4);
    // MoveFile without the replace flag never overwrites: a taken name gets a number.
    for (int n = 1; n < 1000; ++n) {
        std::string target = folder_ + (n == 1 ? name_ : stem + " (" + std::to_string(n) + ").eml");
        if (MoveFileA(tempPath_.c_str(), target.c_str())) {
            tempPath_.clear();
            return target;
        }
        // Only a taken name is worth another try; any other error would meet the next name too.
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
    }
    Discard();
    return "";
}

// Closes before deleting, as the open handle would block the deletion. Both members are reset, so
// repeated calls do no harm.
void SentCopyFile::Discard() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
    if (!tempPath_.empty()) {
        DeleteFileA(tempPath_.c_str());
        tempPath_.clear();
    }
}

FileLineSink::~FileLineSink() { Close(); }

bool FileLineSink::Create(const std::string& path) {
    Close();
    file_ = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file_ != INVALID_HANDLE_VALUE;
}

bool FileLineSink::Line(const std::string& line) {
    return file_ != INVALID_HANDLE_VALUE && WriteBytes(file_, line + "\r\n");
}

bool FileLineSink::Close() {
    // Nothing open counts as success, which lets Create and the destructor call this at any time.
    if (file_ == INVALID_HANDLE_VALUE) return true;
    bool ok = FlushFileBuffers(file_) != 0;
    // CloseHandle stands first so that it runs even when the flush failed.
    ok = CloseHandle(file_) && ok;
    file_ = INVALID_HANDLE_VALUE;
    return ok;
}
