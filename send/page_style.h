#pragma once
// The look of a themed page: the head with its style rule (scroll-bar colours, border), the
// body start tag and the background sounds. Pure text work from plain values; builds natively.
#include <string>
#include <vector>

#include "cards/page_scrollbar.h"

struct PageStyle {
    int backGroundColor = 0, color = 0;  // COLORREF numbers
    std::string stationery;              // empty: no background picture
    std::string placement, percentLeft, percentTop, fixed;
    std::string marginLeft, marginRight, marginTop;
    std::string face;
    int size = 0;
    bool bold = false, italic = false;
    std::string viewScrollBar;
    int borderColor = 0;
    std::string borderWidth;
    ScrollbarColorSet scrollbar;
    std::string generator;  // the program's name for the generator mark
};

// "<head>" to "</head>"; `extraHead` lines go after the generator mark.
std::vector<std::string> PageHeadLines(const PageStyle& style, const std::vector<std::string>& extraHead = {});
// The one body start line.
std::string BodyStartLine(const PageStyle& style);
// A background sound line for `file` repeated `loops` times.
std::string BackgroundSoundLine(const std::string& file, long loops);
