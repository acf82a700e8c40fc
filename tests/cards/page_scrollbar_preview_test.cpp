/*
 * Checks two calculations behind the page scroll-bar window without opening it: the preview page's
 * text, compared whole, and the seven part colours worked out from a quick face and base. Colours
 * go in as integers with red in the low byte, while the page writes them red first.
 */
#include "cards/page_scrollbar_preview.h"

#include <gtest/gtest.h>

TEST(PageScrollbarPreview, TenLinesWithTheQuickColoursRedFirst) {
    struct Case {
        int face, base;
        const char *faceHex, *baseHex;
    } cases[] = {
        {0xFF8800, 12632256, "0088FF", "C0C0C0"},  // COLORREF 0x00FF8800: blue FF, green 88, red 00
        {0x0000FF, 0xC0C0C0, "FF0000", "C0C0C0"},  // pure red
    };
    for (const Case& c : cases) {
        const std::string expected =
            "<html><head>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
            "<STYLE TYPE=\"text/css\"> body {\r\n"
            "SCROLLBAR-FACE-COLOR:#" + std::string(c.faceHex) + ";\r\n"
            "SCROLLBAR-BASE-COLOR:#" + c.baseHex + "}</STYLE>\r\n"
            "</head>\r\n"
            "<body scroll=\"yes\" style=\"margin-left:0px; margin-top:0px\">\r\n"
            "<br><span style=\"font-family:Trebuchet MS;  font-size:16pt;  color:#C0C0C0;  font-weight:bold; "
            "font-style:italic; text-align:Center; width:100%\">QUICK...</span><br><br><br><br><br>\r\n"
            "</BODY>\r\n"
            "</HTML>\r\n";
        EXPECT_EQ(PageScrollbarPreviewText(c.face, c.base), expected) << c.faceHex;
    }
}

// The face gives the 3D light unchanged and the highlight halfway to white; the base gives two
// thirds for the shadow, one third for the dark shadow and halfway to white for the track. With
// base channel 0x60 (96) that is 0x40, 0x20 and (96+255)/2 = 175, or 0xAF. The arrow is black in
// both cases.
TEST(PageScrollbarPreview, QuickColoursGiveTheDrawnParts) {
    struct Case {
        int face, base;
        ScrollbarPartColors parts;  // arrow, 3D light, highlight, face, shadow, dark shadow, track
    } cases[] = {
        // The system's grey scroll bar.
        {0xC0C0C0, 0xC0C0C0, {0, 0xC0C0C0, 0xDFDFDF, 0xC0C0C0, 0x808080, 0x404040, 0xDFDFDF}},
        // Face and base kept apart, each channel on its own (red in the low byte).
        {0x0000FF, 0x300060, {0, 0x0000FF, 0x7F7FFF, 0x0000FF, 0x200040, 0x100020, 0x977FAF}},
    };
    for (const Case& c : cases) {
        const ScrollbarPartColors p = QuickScrollbarParts(c.face, c.base);
        const int got[] = {p.Arrow, p.Light3D, p.HiLight, p.Face, p.Shadow, p.DarkShadow, p.Track};
        const int want[] = {c.parts.Arrow, c.parts.Light3D, c.parts.HiLight, c.parts.Face,
                            c.parts.Shadow, c.parts.DarkShadow, c.parts.Track};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], want[i]) << std::hex << c.face << " part " << i;
    }
}
