/*
 * Fits a picture into the thumbnail box, keeping its proportions, and writes the page that shows
 * it at the computed size and offsets.
 */
#include "themes/theme_thumbnail_page.h"

#include <cmath>

namespace {

int Round(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// A picture that fits both ways, 100 x 50 for example, passes every branch and keeps its size.
ThumbnailFit FitThumbnail(int w, int h) {
    const float boxW = static_cast<float>(ThumbnailWidth), boxH = static_cast<float>(ThumbnailHeight);
    int width = w, height = h;
    if (w <= ThumbnailWidth && h > ThumbnailHeight) {
        // 100 x 280 becomes 50 x 140, with 80 pixels at the left.
        width = Round(boxH / h * w);
        height = ThumbnailHeight;
    } else if (w > ThumbnailWidth && h <= ThumbnailHeight) {
        width = ThumbnailWidth;
        height = Round(boxW * h / w);
    } else if (w > ThumbnailWidth && h > ThumbnailHeight && h <= w) {
        // The width is tried first: 420 x 210 gives 210 x 105. If the height is then still too
        // large, both sides shrink again: 420 x 400 gives 210 x 200 and ends as 147 x 140.
        const int h1 = Round(boxW / w * h);
        if (h1 <= ThumbnailHeight) {
            width = ThumbnailWidth;
            height = h1;
        } else {
            width = Round(boxH / h1 * boxW);
            height = ThumbnailHeight;
        }
    } else if (w > ThumbnailWidth && h > ThumbnailHeight) {
        const int w1 = Round(boxH / h * w);
        if (w1 <= ThumbnailWidth) {
            width = w1;
            height = ThumbnailHeight;
        } else {
            width = ThumbnailWidth;
            height = Round(boxW * boxH / w1);
        }
    }
    // Whole-number division: 63 spare pixels give an offset of 31.
    return {width, height, (ThumbnailWidth - width) / 2, (ThumbnailHeight - height) / 2};
}

std::string ThumbnailPageText(const std::string& picturePath, const ThumbnailFit& fit) {
    const std::string q = "\"";
    // Zero body margins make the image offsets count from the pane's corner.
    return "<html>\r\n<head>\r\n</head>\r\n"
           "<body scroll=" + q + "no" + q + " style=" + q + "margin-left:0px; margin-top:0px" + q + ">\r\n"
           "<img src=" + q + picturePath + q + " width=" + std::to_string(fit.width) +
           " height=" + std::to_string(fit.height) + " border=0 style=" + q + "margin-left:" +
           std::to_string(fit.left) + "px; margin-top:" + std::to_string(fit.top) + "px" + q + ">\r\n"
           "</body></html>\r\n";
}
