#include "cards/page_scrollbar_preview.h"

#include <gtest/gtest.h>

TEST(PageScrollbarPreview, TenLinesWithTheQuickColoursRedFirst) {
    // Face 0x00FF8800 as COLORREF is blue FF, green 88, red 00; base C0C0C0.
    const std::string expected =
        "<html><head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
        "<STYLE TYPE=\"text/css\"> body {\r\n"
        "SCROLLBAR-FACE-COLOR:#0088FF;\r\n"
        "SCROLLBAR-BASE-COLOR:#C0C0C0}</STYLE>\r\n"
        "</head>\r\n"
        "<body scroll=\"yes\" style=\"margin-left:0px; margin-top:0px\">\r\n"
        "<br><span style=\"font-family:Trebuchet MS;  font-size:16pt;  color:#C0C0C0;  font-weight:bold; "
        "font-style:italic; text-align:Center; width:100%\">QUICK...</span><br><br><br><br><br>\r\n"
        "</BODY>\r\n"
        "</HTML>\r\n";
    EXPECT_EQ(PageScrollbarPreviewText(0xFF8800, 12632256), expected);
}
