#pragma once
// The send log om-log.txt (a readable record of each SMTP session) and the copies of sent
// messages in the sent folder.
#include <windows.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "send/mime_message.h"

// --- Send log ---
// Opens the log for appending and writes the Date, Time and Account lines. `path` empty: the
// program's om-log.txt. False when it cannot be opened (the log then stays closed).
bool OpenSendLog(const std::string& accountTitle, const std::string& path = "");
bool SendLogOpen();
// Writes one line while the log is open; nothing otherwise. Any text registered as a secret is
// replaced by asterisks first, so no password reaches the file whatever a caller passes.
void SendLogLine(const std::string& line);
// A label and its value on one line ("Sender is ..... " + sender).
void SendLogValue(std::string_view label, std::string_view value);
// Texts that must never be written (the password, its base64 forms, the AUTH PLAIN response).
// Cleared when the log closes.
void AddSendLogSecret(const std::string& secret);
// The closing lines of a completed session; flushes and closes. Returns the file's size.
int64_t CloseSendLog();
// The failure lines (mark, error text, rule) of a failed session; closes.
void CloseSendLogFailed(const std::string& checkpointMark, const std::string& errorText);
// The size of the log file (0 when missing).
int64_t SendLogSize(const std::string& path = "");
// The program's log path.
std::string SendLogPath();

// The opening lines for a time: "Date .......... mm-dd-yyyy", "Time .......... hh:mm:ss".
std::vector<std::string> SendLogOpeningLines(const SYSTEMTIME& time, const std::string& accountTitle);

// --- Sent copies ---
// The sent folder, with its trailing backslash.
std::string SentFolderPath();
// "--" + the first 10 characters of the subject with every character a file name can't hold
// as "_" + " " + yyyymmdd + " " + tenths of a second since midnight + ".eml".
std::string SentCopyName(std::string_view subject, const SYSTEMTIME& time);

// A sent copy being written: the lines go to a temporary file in the sent folder, which becomes
// the copy only on Commit (after the server accepted the message). Never replaces another copy:
// a taken name gets " (2)", " (3)" ... before ".eml". Destroyed without Commit: the temporary
// file is deleted.
class SentCopyFile : public SmtpLineSink {
public:
    SentCopyFile() = default;
    ~SentCopyFile() override;
    SentCopyFile(const SentCopyFile&) = delete;
    SentCopyFile& operator=(const SentCopyFile&) = delete;

    // `folder` empty: SentFolderPath(). The name is fixed from the subject and time now.
    bool Open(std::string_view subject, const SYSTEMTIME& time, const std::string& folder = "");
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    bool Line(const std::string& line) override;
    // Closes the temporary file and moves it to its name; returns the final path ("" on failure).
    std::string Commit();
    // Closes and deletes the temporary file.
    void Discard();

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string tempPath_;
    std::string folder_;
    std::string name_;
    bool failed_ = false;
};

// A plain file of CR LF lines (the .eml file for another mail program).
class FileLineSink : public SmtpLineSink {
public:
    ~FileLineSink() override;
    bool Create(const std::string& path);  // creates or empties it
    bool Line(const std::string& line) override;
    bool Close();

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};
