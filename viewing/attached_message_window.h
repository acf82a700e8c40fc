#pragma once
// The attached-message window: a message attached to the one in the preview window, shown as
// plain text with its own attachment list and a row of text buttons.
#include <windows.h>
#include <string>

// Its controls and commands.
namespace AttachedId {
enum : int {
    Font = 2956,
    Print = 2961,
    Unpack = 2959,
    Explore = 2960,
    Notes = 2968,
    Source = 2962,
    Plain = 2963,
    Default = 2965,
    Browser = 2964,
    Done = 2967,
    Header = 2951,
    Attachments = 2952,
    Text = 2953,
    // keys
    F2 = 1002,
};
}

// What the opener of the window gives it.
struct AttachedMessageRequest {
    std::string AttachedMessageSubject;  // the header line
    // Opens the file chosen in the window's attachment list; null opens nothing.
    void (*OpenPart)(HWND window, const std::string& name) = nullptr;
};

// Shows the message in the working copy of CurrentMessage (an attached message; the raw copy
// keeps the message that carries it) in the attached-message window over the owner, modally.
void OpenAttachedMessageWindow(HWND owner, const AttachedMessageRequest& request);

// The tooltip of a control of the window; "" for none.
std::string AttachedTooltipText(int controlId);

// The text area's text without its trailing blanks (the open window's).
std::string AttachedMessageText();
