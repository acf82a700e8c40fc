/*
 * Holds the viewed message's texts and resets or replaces them together.
 */
#include "mailbox/current_message.h"

CurrentMessageTexts CurrentMessage;
std::string CurrentFilePath;

void ClearCurrentMessage() {
    CurrentMessage.RawText.clear();
    CurrentMessage.WorkingCopy.clear();
    CurrentMessage.ReceiveBuffer.clear();
    CurrentMessage.ServerMessageLoaded = 0;
}

void SetCurrentMessageText(std::string bytes) {
    // The move comes first and the copy second, because bytes no longer holds the text afterwards.
    CurrentMessage.WorkingCopy = std::move(bytes);
    CurrentMessage.RawText = CurrentMessage.WorkingCopy;
    CurrentMessage.ReceiveBuffer.clear();
    CurrentMessage.ServerMessageLoaded = 0;
}
