/*
 * Reads the pixel under the cursor from the screen's device context and offers its hex code for
 * the clipboard.
 */
#include "toolkit/screen_color.h"

#include "toolkit/color_text.h"
#include "toolkit/message_box.h"
#include "toolkit/rich_edit.h"

COLORREF ColorUnderCursor() {
    POINT at{0, 0};
    GetCursorPos(&at);
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return color;
}

void OfferColorUnderCursor(HWND owner, const std::string& caption) {
    // The pixel is read before the message box opens, since the box could cover it.
    const std::string code = ColorToHex(ColorUnderCursor());
    if (ShowMessage("Color: " + code + "\r\n\r\nCopy to Clipboard?", MB_YESNO | MB_ICONQUESTION, caption, owner) ==
        IDYES)
        SetClipboardText(code);
}
