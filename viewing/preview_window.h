#pragma once
// The preview window: the message reader over the mailbox window or the main window.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"
#include "viewing/preview_state.h"
#include "toolkit/command_search.h"

// Shows CurrentMessage in the modal preview window, acting on the request (and clearing what it
// has done of it); returns when the window has closed, with what it leaves for the opener.
ViewerOutcome OpenPreviewWindow(HWND owner, PreviewRequest& request);

// The F2 command: the message in the browser view; a close, reply or forward that the browser
// view asks for follows.
void ShowPreviewInBrowser();

// The tooltip of a control of the window opened with the request; "" for none.
std::string PreviewTooltipText(int controlId, const PreviewRequest& request);

// The window's command table, and its command search entries (Ctrl+L).
std::span<const CommandRow> PreviewCommands();
CommandSearchRequest PreviewCommandSearchList();
