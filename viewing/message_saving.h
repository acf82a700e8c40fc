#pragma once
// Saving the viewed message into a mailbox folder, from the preview window or its browser view.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"

// Stores CurrentMessage in a mailbox folder the user chooses (a server message under a new name
// with the row's flag letter, a stored one moved or changed in place), with the subject the user
// confirms, asking over the owner; never over another file. 1 when it was stored
// (SaveFolderChosen), and then a server message's viewing is no longer one.
int SaveMessageToMailbox(HWND owner, PreviewRequest& viewing);

// Texts told by the save.
constexpr const char* OutboxRefusedText = "You can not save a message in the OUTBOX";
constexpr const char* SaveFolderTitle = "Select INBOX folder to store the message.";
std::string CreateFolderQuestion(const std::string& folder);
