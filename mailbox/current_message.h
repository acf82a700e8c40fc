#pragma once
// The message being viewed. Plain data, no window code: decode/ works on it too.
#include <string>

struct CurrentMessageTexts {
    std::string RawText;        // as loaded from the file or the server; viewers never change it
    std::string WorkingCopy;    // starts equal to RawText; viewers and unpacking work on it
    std::string ReceiveBuffer;  // the POP3 reader's buffer; empty for a stored message
    int ServerMessageLoaded = 0;  // 1 while the texts still hold the server message last read
    std::string Subject;        // of the list row the message was opened from
    std::string Correspondent;
};

extern CurrentMessageTexts CurrentMessage;
// The full path of the message file (or page) being viewed; follows the file when it is renamed.
extern std::string CurrentFilePath;

// Empties the three texts and clears ServerMessageLoaded (after each viewing).
void ClearCurrentMessage();
// A stored message's bytes become the working copy and then the raw text; no server message.
void SetCurrentMessageText(std::string bytes);
