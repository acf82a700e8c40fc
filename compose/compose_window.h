#pragma once
// The compose window: where a new message, a reply or a forward is written. The opener describes
// the opening in a ComposeOpening and calls OpenComposeWindow, which returns once the window has
// closed; ComposeShown names it meanwhile.
#include <windows.h>
#include <span>
#include <string>

#include "compose/compose_form.h"

// What the window did before it closed.
struct ComposeOutcome {
    int Opened = 0;         // 0 when another compose window was open and this one was refused
    int ComposeClosed = 0;  // the window went through its close path, which saves the working theme
    int AnsweredFlag = 0;   // a message went or was stored
    int SendLaterUsed = 0;  // Send Later was used
};

// What other windows see of the open compose window.
struct ComposeWindowShown {
    HWND window = nullptr;       // the open compose window, else null
    // 1 while the browser view shows a preview of the message being written or of a theme: F3
    // beeps, F4 sends, F12 reads the editor.
    int ComposePreviewMode = 0;
};
extern ComposeWindowShown ComposeShown;

// Builds and runs the compose window modally over the owner; returns when it has closed. While
// one is open a second call only says so.
ComposeOutcome OpenComposeWindow(HWND owner, const ComposeOpening& opening);
// What OpenComposeWindow runs in place of the window, null for the window (tests of the openers).
void SetComposeWindowStandIn(ComposeOutcome (*standIn)(HWND owner, const ComposeOpening& opening));

// The Done command: returns the enlarged editor to its size, else closes the window (asking
// first when the text has unsent changes).
void CloseComposeWindow(HWND dlg);
// Puts the theme's font description, the stationery, MIDI, WAV and Mail-Me file names and the
// title into the open compose window (after the theme editor's Cancel; start-up installs it).
void RefreshComposeThemeFields();

// The window's command table: its Ctrl+L entries, buttons, keys and tooltips.
std::span<const CommandRow> ComposeCommandRows();

// The texts the window shows and asks with.
extern const char* const ComposeBusyText;      // a second window refused
extern const char* const DiscardChangesText;   // closing with unsent changes
// The text F9 puts at the caret: the text region markers around "YOUR TEXT HERE".
extern const char* const TextRegionText;
