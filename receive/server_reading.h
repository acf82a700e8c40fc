#pragma once
// Reading a message that waits on its server without downloading it: F2 View, F3 Reply and F4
// Forward of the main window and the header grids' open request fetch the selected header's
// message with RETR into CurrentMessage and show it in the preview window, keeping the session
// alive meanwhile; afterwards they act on the viewer's requests (mark "Del", previous or next row).
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"

// The message last read from a server, kept as received (the viewers change CurrentMessage), so
// that reading it again while that account's session is the current one costs no traffic. Any
// failure, and every command that ends the account's session for good, lets it go.
struct LoadedServerMessageInfo {
    int Account = 0;
    int Number = 0;  // 0 when none
    std::string Uid;       // as the check listed it
    long long Octets = -1;
    std::string Bytes;     // the message without the status line and the "." line, unstuffed
    int ServerMessageOpen = 0;  // 1 while the preview of a server message is open
    int Loaded = 0;             // 1 while it holds a message read from the server
};
extern LoadedServerMessageInfo LoadedServerMessage;

// True when CurrentMessage holds the message of SelectedServerMessage (read now, or kept from
// the last read). Needs a current row in one of the header grids; false without one.
bool ReadServerMessage();
// Reads the selected header's message and shows it with the request; repeats for the previous
// or next row as the viewer asks. Returns 1.
int OpenServerMessage(PreviewRequest request = {});
// The buttons MainId::View, MainId::Reply and MainId::Forward: act on a click notification
// only, then give the keyboard to the accounts grid. Reply asks the preview to start a reply at
// once, Forward a forward.
INT_PTR ViewButtonClick(WPARAM wParam);
INT_PTR ReplyButtonClick(WPARAM wParam);
INT_PTR ForwardButtonClick(WPARAM wParam);
// The keys' road to the same commands (no focus move afterwards).
void ViewServerMessage();
void ReplyToServerMessage();
void ForwardServerMessage();

// The window that shows the message read: start-up installs the preview window; tests replace it.
void SetServerMessageViewer(MessageViewer viewer);
