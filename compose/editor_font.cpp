/*
 * Turns the editor font settings into a GDI font, with the point size converted to a height and
 * TrueType faces preferred.
 */
#include "compose/editor_font.h"

#include "base/font_choice.h"
#include "base/font_text.h"
#include "base/settings.h"

HFONT CreateEditorFont() {
    const FontKeys& f = Settings.Font;
    LOGFONTA font{};
    font.lfHeight = FontHeightForPoints(f.EditorSize, ScreenPixelsPerInch());
    // Weight 0 leaves the choice to GDI.
    font.lfWeight = f.EditorBold ? 800 : 0;
    font.lfItalic = static_cast<BYTE>(f.EditorItalic & 0xFF);
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    // Cuts a face name to 31 characters and the null.
    lstrcpynA(font.lfFaceName, f.EditorFace.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}
