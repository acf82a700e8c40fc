#pragma once
#include <windows.h>
#include <string>

// The program's message box: a small modal box without a caption bar (the caption is accepted
// and not shown). Reads only the button bits of MessageBox flags: OK, OK/Cancel, Yes/No/Cancel,
// Yes/No, second button default. Returns the pressed button's code (1 OK, 2 Cancel and Esc,
// 6 Yes, 7 No). A text ending in "KB~" makes it the send-options box (see SendOptions).
int ShowMessage(const std::string& text, UINT flags, const std::string& caption, HWND owner);

// Set to 1 just before ShowMessage to have the text centred as a heading; the box clears it.
extern int CenterNextMessage;

// What the send-options box shows and leaves. The sender fills it before the call and takes
// the choices over into the outgoing message and the settings afterwards.
struct SendOptions {
    std::string addressBookPath;  // in: its records' sender addresses make the reply-to history
    std::string senderName;       // in: the outgoing sender name, quoted in each history entry
    int saveToSentFolder = 0;     // in/out: the SaveToSentFolder setting, shown in the check box
    int priority = 3;             // out: 1 high, 3 normal, 5 low; kept when no priority is checked
    std::string replyTo;          // out: the reply-to text, cleared when the box opens
};
extern SendOptions MessageSendOptions;

// Copies the choices of the open send-options box into MessageSendOptions; nothing for an
// ordinary box. Every way of closing the box calls it, Cancel and Esc included.
void ReadSendOptions();
