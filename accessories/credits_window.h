#pragma once
// The credits window "THANK YOU !": a fixed thank-you text in a rich-text pad.
#include <windows.h>

namespace CreditsId {
enum : int { Pad = 100 };
// Posted by the window to itself once it shows; the text is loaded then.
constexpr UINT LoadTextMessage = 1000;
}  // namespace CreditsId

// The thank-you text, rich text.
extern const char* const CreditsText;

// Runs the window modally over the owner; returns when it has closed.
void ShowCreditsWindow(HWND owner);
