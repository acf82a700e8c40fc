#pragma once
// The small page (om_scroll.htm) that shows a page scroll bar in its quick colours.
#include <string>

// Its ten lines with CR LF endings: the body's scroll bar in QuickFace and QuickBase.
std::string PageScrollbarPreviewText(int quickFace, int quickBase);
