#pragma once
// Sending the messages waiting in the outbox, from the mailbox window's list.
#include <windows.h>

#include "viewing/mailbox_grid.h"

// The send-mode chooser's answer (OutboxSendChoice).
enum class OutboxSendMode { Highlighted, All, Number, Cancelled };

// Asks which outbox messages to send: the highlighted one, all, or the oldest N. Every button
// also writes the number field to OutBoxNumber and the check box to SaveToSentFolder2; Esc
// cancels and changes neither. Returns the answer.
OutboxSendMode ChooseOutboxSendMode(HWND owner);

// Reads the envelope of the file CurrentFilePath names into OutgoingMessage (the answered
// Message-Id emptied when the file names none); true when the envelope is complete.
bool ReadOutboxHeader();

// What a batch spent refilling the list between its messages: milliseconds and fills.
struct OutboxBatch {
    double OutboxRefillMs = 0;
    int OutboxRefills = 0;
};
// Asks how many outbox messages to send and sends them, oldest first, each file deleted once
// the server took it. A failed send, an incomplete file or a sent file that cannot be deleted
// stops the batch.
OutboxBatch SendOutboxMessages(HWND owner, MailboxList& list);

// The chooser's controls.
constexpr int IdOutboxSendHighlighted = 5411, IdOutboxSendAll = 5412, IdOutboxLimitLabel = 5413,
              IdOutboxLimit = 5414, IdOutboxSendNumber = 5415, IdOutboxKeepCopy = 5416, IdOutboxCancel = 5417;
