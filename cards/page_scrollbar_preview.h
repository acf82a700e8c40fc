#pragma once
// The small page (om_scroll.htm) that shows a page scroll bar in its quick colours.
#include <string>

#include "cards/scrollbar_parts.h"

// Its ten lines with CR LF endings: the body's scroll bar in QuickFace and QuickBase.
std::string PageScrollbarPreviewText(int quickFace, int quickBase);

// The seven parts of a scroll bar drawn in the quick colours where no browser shows the page, in
// the classic system's proportions: the face and its light edges from the face colour, the
// track and the shadows from the base, black arrows (C0C0C0 for both gives the system's grey).
ScrollbarPartColors QuickScrollbarParts(int quickFace, int quickBase);
