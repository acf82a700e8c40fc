#pragma once
// The colour pickers' F11: the screen pixel under the mouse cursor, offered for the clipboard.
#include <windows.h>
#include <string>

COLORREF ColorUnderCursor();
// Shows "Color: RRGGBB" and asks "Copy to Clipboard?" over the owner under the caption; Yes puts
// the six digits on the clipboard as text.
void OfferColorUnderCursor(HWND owner, const std::string& caption);
