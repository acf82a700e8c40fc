#pragma once
// The preview window: the message reader over the mailbox window or the main window.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"
#include "toolkit/command_search.h"

// The window's controls and commands.
namespace PreviewId {
enum : int {
    Header = 2901,
    Attachments = 2902,
    Text = 2903,
    FirstButton = 2906,  // slot 0; slot n is FirstButton + n, slot 13 holds none
    Done = 2906,
    HtmlView = 2907,
    DefaultMailer = 2908,
    Source = 2909,
    Up = 2910,
    Down = 2911,
    MarkUp = 2912,
    MarkDown = 2913,
    MarkDone = 2914,
    Reply = 2915,
    Forward = 2916,
    Save = 2917,
    Print = 2918,
    Explore = 2920,
    Font = 2921,
    Notes = 2922,
    // keys
    Help = 1001,
    F2 = 1002,
    F3 = 1003,
    F4 = 1010,
    Speak = 1016,
    Search = 1022,
    CtrlDown = 1024,
    CtrlUp = 1025,
    AltDown = 1026,
    AltUp = 1027,
    Enter = 1028,
};
}

// Shows CurrentMessage in the modal preview window, acting on the request (and clearing what it
// has done of it); returns when the window has closed, with what it leaves for the opener.
ViewerOutcome OpenPreviewWindow(HWND owner, PreviewRequest& request);

// What a browser view over the window asked for becomes the window's: Delete, Reply, BrowserUp
// and BrowserDown as the view left them, and a forward request. Nothing for another window.
void TakeBrowserViewOutcome(HWND window, const ViewerOutcome& view);

// The F2 command: the message in the browser view; a close, reply or forward that the browser
// view asks for follows.
void ShowPreviewInBrowser();

// What the open preview window's commands share.
std::string PreviewText();                    // the text area without its trailing blanks
void SetPreviewText(const std::string& text);  // shown as plain text, padded
void FocusPreviewText();
// Puts the text, padded, into a viewer's text area as plain text (never read as rich text).
void PutViewerText(HWND area, const std::string& text);
// Lists the attachments and builds the text area's text again for CurrentMessage.
void RebuildPreviewText();
void ClosePreviewWindow();
// ReplyQuoteText from the text area, without the note block that a clean-up put ahead of it.
void FillReplyQuoteText();
// The header and text fonts again from the [View] settings.
void ApplyPreviewFonts();

// The tooltip of a control of the window; "" for none.
std::string PreviewTooltipText(int controlId);

// The window's command table, and its command search entries (Ctrl+L).
std::span<const CommandRow> PreviewCommands();
CommandSearchRequest PreviewCommandSearchList();
