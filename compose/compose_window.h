#pragma once
// The compose window: where a new message, a reply or a forward is written. The opener sets the
// mode flags of mailbox/compose_form.h and calls OpenComposeWindow, which returns once the window
// has closed; ComposeWindow names it meanwhile.
#include <windows.h>
#include <string>

// 1 while the compose window is opened for new stationery (F6); the caller clears it afterwards.
extern int StationeryMode;
// Set by the mailbox window while it is open: the compose window then has no Outbox and Inbox
// buttons.
extern int MailboxWindowOpen;

// Builds and runs the compose window modally over the owner; returns when it has closed. While
// one is open a second call only says so.
void OpenComposeWindow(HWND owner);
// What OpenComposeWindow runs in place of the window when set (tests of the openers).
extern void (*ComposeWindowStandIn)(HWND owner);

// The Done command: returns the enlarged editor to its size, else closes the window (asking
// first when the text has unsent changes).
void CloseComposeWindow();
// The send commands call it once the text went out or was stored: closing then asks nothing
// until the text changes again.
void NoteComposeTextSent();

// The texts the window shows and asks with.
extern const char* const ComposeBusyText;      // a second window refused
extern const char* const DiscardChangesText;   // closing with unsent changes
// The text F9 puts at the caret: the text region markers around "YOUR TEXT HERE".
extern const char* const TextRegionText;
