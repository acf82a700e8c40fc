/*
 * Draws scroll bars from filled rectangles in the seven part colours. Raised builds a button or
 * thumb from overlapping fills and Arrow stacks five strips into a triangle, so later fills must
 * come after the ones they partly cover. One public function draws a fixed-size sample with named
 * parts, the other fits a plain bar to a given rectangle.
 */
#include "cards/scrollbar_sample.h"

#include <algorithm>

namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    // Right and bottom are exclusive. Raised hands over crossed edges when a box is too small for
    // its rings, and those inner fills are skipped.
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(color);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A button or the thumb: two edge rings, each ring's bottom and right side drawn over by the
// darker colour, then the face.
void Raised(HDC dc, int left, int top, int right, int bottom, const ScrollbarPartColors& c) {
    // For a box from x 10 to 40 the fills leave light at column 10, highlight at 11, face from 12
    // to 37, shadow at 38 and dark shadow at 39.
    Fill(dc, left, top, right, bottom, c.DarkShadow);
    Fill(dc, left, top, right - 1, bottom - 1, c.Light3D);
    Fill(dc, left + 1, top + 1, right - 1, bottom - 1, c.Shadow);
    Fill(dc, left + 1, top + 1, right - 2, bottom - 2, c.HiLight);
    Fill(dc, left + 2, top + 2, right - 2, bottom - 2, c.Face);
}

// Five rows, 1 to 9 pixels wide (up) or 9 to 1 (down), centred at x `middle`.
void Arrow(HDC dc, int top, bool up, COLORREF color, int middle = 24) {
    for (int row = 0; row < 5; ++row) {
        // Pixels on each side of the middle: 0 gives a strip 1 wide, 4 gives one 9 wide.
        const int half = up ? row : 4 - row;
        Fill(dc, middle - half, top + row, middle + 1 + half, top + row + 1, color);
    }
}

struct Leader {
    const char* name;
    POINT from;  // a pixel of the part the name stands for
};
// These points follow the coordinates drawn in DrawScrollbarSample and must move with them: x 38,
// y 65 lies on the shadow column of the thumb.
constexpr Leader kLeaders[] = {
    {"Arrow", {28, 23}},       {"3D Light", {37, 33}}, {"High Light", {36, 34}}, {"Face", {30, 54}},
    {"Shadow", {38, 65}},      {"Dark Shadow", {36, 73}}, {"Track", {30, 87}},
};
constexpr int kTextLeft = 50, kFirstTextTop = 16, kTextStep = 11;

}  // namespace

void DrawScrollbarSample(HDC dc, const RECT& area, const ScrollbarPartColors& colors) {
    // Restored at the end, so the caller gets back its origin, clipping and text colours.
    const int saved = SaveDC(dc);
    Fill(dc, area.left, area.top, area.right, area.bottom, RGB(255, 255, 255));
    // From here on coordinates count from the area's corner, so the white fill in the caller's
    // coordinates had to come first. The clip keeps names and lines inside the area.
    SetViewportOrgEx(dc, area.left, area.top, nullptr);
    IntersectClipRect(dc, 0, 0, area.right - area.left, area.bottom - area.top);
    Raised(dc, 10, 10, 40, 33, colors);
    Raised(dc, 10, 33, 40, 74, colors);
    Fill(dc, 10, 74, 40, 98, colors.Track);
    Raised(dc, 10, 98, 40, 123, colors);
    Arrow(dc, 19, true, colors.Arrow);
    Arrow(dc, 107, false, colors.Arrow);

    HFONT font = CreateFontA(-9, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    int top = kFirstTextTop;
    for (const Leader& leader : kLeaders) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        MoveToEx(dc, leader.from.x, leader.from.y, nullptr);
        // The line stops one pixel before the text, at half the height of the font actually
        // selected.
        LineTo(dc, kTextLeft - 1, top + metrics.tmHeight / 2);
        TextOutA(dc, kTextLeft, top, leader.name, lstrlenA(leader.name));
        top += kTextStep;
    }
    // The old pen and font go back in first, because a GDI object must not be deleted while it is
    // selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(pen);
    DeleteObject(font);
    RestoreDC(dc, saved);
}

void DrawPlainScrollbar(HDC dc, const RECT& bar, const ScrollbarPartColors& colors) {
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    // Square while the height allows, otherwise a third of the height. A bar 16 by 100 has
    // 16-pixel buttons, a track from 16 to 84 and a thumb of 68 / 3 = 22; one 16 by 30 has
    // 10-pixel buttons and a thumb that fills the track.
    const int button = std::min(width, height / 3);
    if (width <= 0 || button <= 0) return;
    const int top = bar.top, bottom = bar.bottom;
    const int trackTop = top + button, trackBottom = bottom - button;
    const int thumbBottom = trackTop + std::max(button, (trackBottom - trackTop) / 3);
    Fill(dc, bar.left, trackTop, bar.right, trackBottom, colors.Track);
    Raised(dc, bar.left, top, bar.right, trackTop, colors);
    Raised(dc, bar.left, trackTop, bar.right, std::min(thumbBottom, trackBottom), colors);
    Raised(dc, bar.left, trackBottom, bar.right, bottom, colors);
    const int middle = bar.left + width / 2;
    // Centres the five arrow rows in the button: a height of 16 puts them 5 pixels down.
    Arrow(dc, top + (button - 5) / 2, true, colors.Arrow, middle);
    Arrow(dc, trackBottom + (button - 5) / 2, false, colors.Arrow, middle);
}
