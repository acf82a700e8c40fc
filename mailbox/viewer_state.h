#pragma once
// What the message viewers share with the lists that open them. Plain data, no window code.
#include <windows.h>
#include <functional>
#include <string>

// What an opener asks of the preview window. The window clears a request once it has acted on
// it, so that what is left says what was not done.
struct PreviewRequest {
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
};

// The window that shows a message to a list: the preview window, or a test's stand-in.
using MessageViewer = ViewerOutcome (*)(HWND owner, PreviewRequest& request);

// Set by the opener before each opening of the preview window, and the window's own state.
struct ViewingState {
    std::string ViewedPriorityText;  // "PRIORITY:HIGH - ", "PRIORITY:LOW - " or empty
    int ViewingSentMail = 0;         // 1: the header line says "To: " for "From: "
    int ViewingServerMessage = 0;    // 1: read from a POP3 server, not stored
    char ViewedFlagLetter = ' ';     // the server row's flag letter, blank when none
    HWND PreviewWindow = nullptr;
    HWND AttachedMessageWindow = nullptr;  // while the attached-message window is open
    int PreviewShown = 0;
    std::string ReplyQuoteText;
    int SaveFolderChosen = 0;             // 1 when the last save stored the message
    void (*EndServerSession)() = nullptr;  // set by a server message's opener: ends its POP3 session before a reply
    std::function<void()> RelistMailbox;   // set by the mailbox list: lists its folder again after a save
};
extern ViewingState Viewing;
