#pragma once
// The open preview window's ids and state, shared by its window and its command files; the state
// is found from the window with WindowState<PreviewWindowState>.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"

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

struct PreviewWindowState {
    PreviewRequest* request = nullptr;  // the opener's; cleared as the window acts on it
    ViewerOutcome outcome;              // what the window leaves for the opener
    HFONT headerFont = nullptr;
    HFONT textFont = nullptr;
    std::string shownText;  // the text area's text as last set, without its padding
};
