#pragma once
// The credits window "THANK YOU !": a fixed thank-you text in a rich-text pad.
#include <windows.h>

namespace CreditsId {
enum : int { Pad = 100 };
// Posted by the window to itself once it shows; the text is loaded then. (Message 1000 is the
// system's WM_DDE_EXECUTE, which Wine does not deliver as a plain posted message.)
constexpr UINT LoadTextMessage = WM_APP + 1000;
}  // namespace CreditsId

// The thank-you text, rich text.
extern const char* const CreditsText;

// Runs the window modally over the owner; returns when it has closed.
void ShowCreditsWindow(HWND owner);
