#pragma once
// The compose window's outside programs and script checks: the RUN list, the calendar, the
// mailbox window on the inbox, the check of the edited numbered view and the text region.
#include <windows.h>

// 1 while the mailbox window runs from the compose window.
extern int MailboxOpenedFromCompose;

// The mailbox window lives above the compose window: start-up installs its opener.
using ComposeInboxOpener = void (*)(HWND owner);
void SetComposeInboxOpener(ComposeInboxOpener opener);
