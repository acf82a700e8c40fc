#pragma once
// The open preview window's state, shared by its window and its command files; found from the
// window with WindowState<PreviewWindowState>.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"

struct PreviewWindowState {
    PreviewRequest* request = nullptr;  // the opener's; cleared as the window acts on it
    ViewerOutcome outcome;              // what the window leaves for the opener
    HFONT headerFont = nullptr;
    HFONT textFont = nullptr;
    std::string shownText;  // the text area's text as last set, without its padding
};
