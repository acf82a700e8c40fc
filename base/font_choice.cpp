/*
 * Opens the system font dialog over one shared LOGFONT and carries the choice between points and
 * pixel heights. The resolution is read once per call, so both conversions use the same scale.
 */
#include "base/font_choice.h"

#include <commdlg.h>

#include "base/font_text.h"

LOGFONTA SharedFontRecord{};

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int l = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return l > 0 ? l : 96;
}

int ChooseSharedFont(HWND owner, FontChoice& choice, COLORREF color) {
    const int pixelsPerInch = ScreenPixelsPerInch();
    LOGFONTA& font = SharedFontRecord;
    font.lfHeight = FontHeightForPoints(choice.points, pixelsPerInch);
    lstrcpynA(font.lfFaceName, choice.face.c_str(), LF_FACESIZE);
    font.lfItalic = choice.italic ? TRUE : FALSE;
    font.lfWeight = choice.bold ? 800 : 0;
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    dialog.rgbColors = color;
    const int result = ChooseFontA(&dialog);
    // Zero means cancelled or failed. The caller's choice stays untouched, but the shared record
    // already holds the values set above.
    if (result <= 0) return result;
    choice.face = font.lfFaceName;
    choice.points = PointsForFontHeight(font.lfHeight, pixelsPerInch);
    choice.bold = font.lfWeight > 500 ? 1 : 0;
    choice.italic = font.lfItalic ? 1 : 0;
    return result;
}
