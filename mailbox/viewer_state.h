#pragma once
// What the message viewers share with the lists that open them. Plain data, no window code.
#include <windows.h>
#include <functional>
#include <string>

// What an opener gives the preview window: what the message is and where it comes from, then
// what to do. The window clears a request to do something once it has acted on it, so that what
// is left says what was not done.
struct PreviewRequest {
    std::string ViewedPriorityText;  // "PRIORITY:HIGH - ", "PRIORITY:LOW - " or empty
    int ViewingSentMail = 0;         // 1: the header line says "To: " for "From: "
    int ViewingServerMessage = 0;    // 1: read from a POP3 server, not stored; a save or reply clears it
    char ViewedFlagLetter = ' ';     // the server row's flag letter, blank when none
    int MailboxWindowOpen = 0;       // opened from the mailbox window: the browser view has no Save
    void (*EndServerSession)() = nullptr;  // a server message's opener: ends its POP3 session before a reply
    std::function<void()> RelistMailbox;   // the mailbox list: lists its folder again after a save

    int ReplyOnOpen = 0;     // start a reply as soon as the window is shown
    int ForwardRequest = 0;  // forward as soon as the window (or its browser view) is done
    int ForwardOnOpen = 0;   // forward once the window is shown, after any other request
    // The last viewing ended on the browser view's Up or Down: the window opens straight into
    // the browser view.
    int BrowserUp = 0;
    int BrowserDown = 0;
};

// What a viewer leaves for the list that opened it; the list acts on it after the viewer
// returns: Delete first (mark the row), then an Up (previous row) or else a Down (next row).
struct ViewerOutcome {
    int Delete = 0;
    int Reply = 0;
    int PreviewUp = 0;
    int PreviewDown = 0;
    int BrowserUp = 0;  // the next opening shows the browser view at once
    int BrowserDown = 0;
    int ForwardRequest = 0;  // the browser view asks the preview that owns it for a forward
    int SaveFolderChosen = 0;  // 1 when the last save stored the message
    int AnsweredFlag = 0;  // a reply or forward from the viewer went or was stored
};

// The window that shows a message to a list: the preview window, or a test's stand-in.
using MessageViewer = ViewerOutcome (*)(HWND owner, PreviewRequest& request);

// What other windows see of the open viewers, and the quote a reply from them starts with.
struct ViewingState {
    HWND PreviewWindow = nullptr;          // while the preview window is open
    HWND AttachedMessageWindow = nullptr;  // while the attached-message window is open
    int PreviewShown = 0;                  // 1 once the open viewer's text is shown
    std::string ReplyQuoteText;
};
extern ViewingState Viewing;
