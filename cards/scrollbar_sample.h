#pragma once
// The sample picture of a scroll bar that the scroll-bar colour windows draw in the seven part
// colours they edit.
#include <windows.h>

#include "cards/scrollbar_parts.h"

// The colours Reset applies.
constexpr ScrollbarPartColors DefaultScrollbarParts{0, 13423316, 16777215, 13423316, 8684164, 4473412, 14474972};

// The sample, in pixels from the area's top left corner: the area white, a vertical scroll bar
// from x 10 to 40 (up button y 10 to 33, thumb to 74, track to 98, down button to 123), the
// buttons and the thumb raised by a two-pixel edge, five-row arrows centred at x 24 from y 19
// (up) and 107 (down), and the parts' names in red at x 50 from y 16, 11 pixels apart, each
// with a leader line to its part.
void DrawScrollbarSample(HDC dc, const RECT& area, const ScrollbarPartColors& colors);

// A plain vertical scroll bar filling `bar`: square arrow buttons at both ends, the thumb in the
// top third of the track, drawn in the seven part colours (a page's scroll bar where no browser
// can show the page).
void DrawPlainScrollbar(HDC dc, const RECT& bar, const ScrollbarPartColors& colors);
