#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The box's controls.
namespace MessageBoxId {
enum : int {
    Frame = 8301,
    Text = 8302,
    StoreLabel = 8303,
    PriorityLabel = 8304,
    ReplyLabel = 8305,
    High = 8306,
    Normal = 8307,
    Low = 8308,
    ReplyTo = 8311,
    Ok = 8313,
    Yes = 8314,
    No = 8315,
    Cancel = 8316,
    StoreCopy = 8317,
};
}

// What the message box shows.
struct MessageRequest {
    std::string text;
    UINT flags = MB_OK;
    std::string caption;   // accepted and not shown
    HWND owner = nullptr;
    int CenterNextMessage = 0;  // 1: the text centred as a heading
};

// The program's message box: a small modal box without a caption bar. Reads only the button bits
// of MessageBox flags: OK, OK/Cancel, Yes/No/Cancel, Yes/No, second button default. Returns the
// pressed button's code (1 OK, 2 Cancel and Esc, 6 Yes, 7 No).
int ShowMessage(const MessageRequest& request);
int ShowMessage(const std::string& text, UINT flags, const std::string& caption, HWND owner);

// What the send-options box shows and hands back.
struct SendOptions {
    std::vector<std::string> replyToHistory;  // in: the reply-to entries offered
    int saveToSentFolder = 0;                 // in/out: the SaveToSentFolder setting, shown in the check box
    int priority = 3;                         // out: 1 high, 3 normal, 5 low; kept when no priority is checked
    std::string replyTo;                      // out: the reply-to text, trimmed; cleared when the box opens
};

// The message box with the send options between its text and its buttons, over the owner. A "~"
// ending the text is not shown. Every way of closing the box hands the choices back into
// `options`, Cancel and Esc included. Returns the pressed button's code as ShowMessage does.
int ShowSendOptions(HWND owner, const std::string& text, UINT flags, SendOptions& options);
