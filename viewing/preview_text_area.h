#pragma once
// The open preview window's text area and attachment list, and the viewers' fonts: what the
// preview window, its commands and the windows opened over it share.
#include <windows.h>
#include <string>

#include "base/font_choice.h"  // ScreenPixelsPerInch
#include "base/font_text.h"    // the font sizes of the view fonts
#include "mailbox/viewer_state.h"

// The most characters a viewer's text area holds.
constexpr int kViewerTextLimit = 2097151;

// Lists the attachments of CurrentMessage in the window's list and builds its text.
void BuildPreviewText(HWND dlg);
// The same for the open preview window, if any.
void RebuildPreviewText();

std::string PreviewText();                    // the text area without its trailing blanks
void SetPreviewText(const std::string& text);  // shown as plain text, padded
void FocusPreviewText();
// Puts the text, padded, into a viewer's text area as plain text (never read as rich text).
void PutViewerText(HWND area, const std::string& text);
void ClosePreviewWindow();
// The request the open preview window was opened with; null when none is open.
PreviewRequest* OpenPreviewRequest();
// ReplyQuoteText from the text area, without the note block that a clean-up put ahead of it.
void FillReplyQuoteText();
// The header and text fonts again from the [View] settings.
void ApplyPreviewFonts();

// What a browser view over the window asked for becomes the window's: Delete, Reply, BrowserUp
// and BrowserDown as the view left them, a save it made, and a forward request. Nothing for
// another window.
void TakeBrowserViewOutcome(HWND window, const ViewerOutcome& view);

// The view fonts: `points` at the screen's vertical resolution, face, bold and italic of [View].
HFONT CreateViewFont();
HFONT CreateHeaderFont();

// A compose window opened from the viewer closed; answered: a message went or was stored, which
// the viewer's outcome passes on to its opener.
void NoteComposeAnswered(HWND window, int answered);
