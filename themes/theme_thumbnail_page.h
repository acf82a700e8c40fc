#pragma once
// The text work of the theme thumbnails: a grab fitted into the 210 x 140 thumbnail box and the
// page that shows it there.
// No windows here; builds natively.
#include <string>

constexpr int ThumbnailWidth = 210, ThumbnailHeight = 140;

// A picture of w x h pixels as the thumbnail box shows it: its size and its offsets from the
// left and top. Never enlarged; the scaled side is rounded to the nearest pixel.
struct ThumbnailFit {
    int width, height, left, top;
};
ThumbnailFit FitThumbnail(int w, int h);

// om-thumb.htm: the grab at `picturePath` in the box as fitted, each line ending in CR LF.
std::string ThumbnailPageText(const std::string& picturePath, const ThumbnailFit& fit);
