#pragma once
// Downloading the marked messages into the inbox, a rule's folder or an inbox sub-folder.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "mailbox/message_names.h"
#include "receive/header_marks.h"
#include "receive/transfer_plan.h"

// ---- Pure parts -------------------------------------------------------------------------------

// One destination of the report: the folder lower-cased and its number of messages.
struct FolderCount {
    std::string Folder;
    int Count = 0;
};
// Adds one message for the folder (lower-cased), keeping the order in which folders came first.
void CountForFolder(std::vector<FolderCount>& report, const std::string& folder);
// The closing report's text.
std::string DownloadReportText(const std::vector<FolderCount>& report);
// True when the folder (any case) lies inside the outbox folder tree of the program folder.
bool IsInsideOutbox(const std::string& folder, const std::string& programFolder);

// Texts told to the user.
std::string NothingMarkedText();
std::string FewerMessagesText(int expected, int now);
std::string MessageChangedText(int number);
std::string ShortMessageText(int number, size_t bytes);
// A message file could not be stored: which file, why, and which messages the download stored
// before it stopped.
std::string NotStoredText(int number, const std::string& path, DWORD error, const std::vector<MarkedMessage>& stored);

// ---- The command --------------------------------------------------------------------------------

// 1 when the marked list was worked through to the end, 0 when it stopped early or nothing was
// marked.
int DownloadMarkedMessages();
// Click handler of the D/L button MainId::Download and its key: acts on a click notification only.
INT_PTR DownloadButtonClick(WPARAM wParam);

// Where the last download's time went, in milliseconds: the window thread's steps, and the file
// writers' work summed over their threads (it runs beside the receive).
struct DownloadTimes {
    double Total = 0;
    double LogIn = 0;         // log-ins and STAT
    double Verify = 0;        // the listing that checks the messages are still the listed ones
    double Receive = 0;       // sending the commands and reading the replies
    double Naming = 0;        // each message's subject, folder and file name
    double WaitForFiles = 0;  // waiting for the writers
    double Marks = 0;         // the rows' "Del" and "OK"
    double Redraws = 0;       // the grids redrawn
    double Progress = 0;      // the progress lines and bar
    double Pumping = 0;       // window messages let through between messages
    double Create = 0, Write = 0, Flush = 0, Close = 0;
    int Files = 0;
};
DownloadTimes LastDownloadTimes();

// Writes a new file with CREATE_NEW: never over an existing one. True only when every byte was
// written and the file closed without error; on failure the partial file is removed and `error`
// holds the reason (ERROR_FILE_EXISTS when the name was taken).
bool WriteNewMessageFile(const std::string& path, const std::string& bytes, DWORD& error);
