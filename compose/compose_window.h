#pragma once
// The compose window: where a new message, a reply or a forward is written. The opener describes
// the opening in a ComposeOpening and calls OpenComposeWindow, which returns once the window has
// closed; ComposeWindow names it meanwhile.
#include <windows.h>
#include <string>

// How the compose window is opened (all 0 or empty unless set).
struct ComposeOpening {
    int ComposeIsNewMessage = 0;  // 1 a new message or a forward as attachment; 0 a reply, a forward as original, a letter
    int ComposeBlankForm = 0;     // the greeting, signature block and text start empty
    int ComposeIsForward = 0;     // with ComposeIsNewMessage: forwarding as an attachment
    int ForwardMode = 0;          // 0 none, 1 as attachment, 2 as original (loads ForwardOriginalFile)
    std::string ForwardOriginalFile;
    std::string ForwardAttachmentPath;  // the forwarded message's file, shown in the attachments field
    bool ForwardAsPage = false;   // the forwarded file is a complete page, built as one
    int StationeryMode = 0;       // opened for new stationery (F6)
    int MailboxWindowOpen = 0;    // opened over the mailbox window: no Outbox and Inbox buttons
};

// What the window did before it closed.
struct ComposeOutcome {
    int Opened = 0;         // 0 when another compose window was open and this one was refused
    int ComposeClosed = 0;  // the window went through its close path, which saves the working theme
    int AnsweredFlag = 0;   // a message went or was stored
    int SendLaterUsed = 0;  // Send Later was used
};

// Set by the mailbox window while it is open; openers pass it on in ComposeOpening.
extern int MailboxWindowOpen;

// Builds and runs the compose window modally over the owner; returns when it has closed. While
// one is open a second call only says so.
ComposeOutcome OpenComposeWindow(HWND owner, const ComposeOpening& opening);
// What OpenComposeWindow runs in place of the window, null for the window (tests of the openers).
void SetComposeWindowStandIn(ComposeOutcome (*standIn)(HWND owner, const ComposeOpening& opening));

// The Done command: returns the enlarged editor to its size, else closes the window (asking
// first when the text has unsent changes).
void CloseComposeWindow();

// The texts the window shows and asks with.
extern const char* const ComposeBusyText;      // a second window refused
extern const char* const DiscardChangesText;   // closing with unsent changes
// The text F9 puts at the caret: the text region markers around "YOUR TEXT HERE".
extern const char* const TextRegionText;
