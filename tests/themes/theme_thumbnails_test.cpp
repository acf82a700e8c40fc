// The thumbnail box fit and the thumbnail page. Builds natively too.
#include <gtest/gtest.h>

#include "themes/theme_thumbnail_page.h"

namespace {

TEST(ThemeThumbnails, FitsEveryShapeIntoTheBoxWithoutEnlarging) {
    struct Case {
        int w, h;
        ThumbnailFit fit;
    } cases[] = {
        {200, 100, {200, 100, 5, 20}},  // small: as it is, centred
        {210, 140, {210, 140, 0, 0}},
        {100, 280, {50, 140, 80, 0}},   // narrow and tall
        {420, 70, {210, 35, 0, 52}},    // wide and low
        {420, 210, {210, 105, 0, 17}},  // wide: the width fills the box
        {800, 600, {186, 140, 12, 0}},  // 157.5 rounds to 158, over the box: fitted to the height
        {300, 600, {70, 140, 70, 0}},   // tall: the height fills the box
        {2000, 1000, {210, 105, 0, 17}},
        {3000, 1000, {210, 70, 0, 35}},
    };
    for (const Case& c : cases) {
        const ThumbnailFit fit = FitThumbnail(c.w, c.h);
        EXPECT_EQ(std::make_tuple(fit.width, fit.height, fit.left, fit.top),
                  std::make_tuple(c.fit.width, c.fit.height, c.fit.left, c.fit.top))
            << c.w << " x " << c.h;
    }
}

TEST(ThemeThumbnails, ThumbnailPageByteForByte) {
    EXPECT_EQ(ThumbnailPageText("C:\\OM\\OM_Data\\OM_System\\OM_Temp\\om.bmp", FitThumbnail(800, 600)),
              "<html>\r\n<head>\r\n</head>\r\n<body scroll=\"no\" style=\"margin-left:0px; margin-top:0px\">\r\n"
              "<img src=\"C:\\OM\\OM_Data\\OM_System\\OM_Temp\\om.bmp\" width=186 height=140 border=0 "
              "style=\"margin-left:12px; margin-top:0px\">\r\n</body></html>\r\n");
}

}  // namespace
