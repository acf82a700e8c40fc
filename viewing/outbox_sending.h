#pragma once
// Sending the messages waiting in the outbox, from the mailbox window.
#include <windows.h>

// Asks how many outbox messages to send and sends them, then lists the outbox again. Sends
// nothing yet.
void SendOutboxMessages(HWND owner);
