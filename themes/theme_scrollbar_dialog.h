#pragma once
// The page scroll-bar colour dialog of the theme editor: the seven part colours (detailed) or
// face and base (quick), and the mode in force. Changes ThemeScrollbarColors in memory only.
#include <windows.h>

struct ThemeScrollbarRequest {};

struct ThemeScrollbarOutcome {
    int Confirmed = 0;  // 1: one of the two OKs; 0: Cancel put the ten values back
};

// Modal over the owner (the theme editor).
ThemeScrollbarOutcome ShowThemeScrollbarDialog(HWND owner, const ThemeScrollbarRequest& request = {});

// Writes the preview page (om_scroll.htm) from the quick colours of ThemeScrollbarColors; false
// when it cannot be written.
bool WriteScrollbarPreviewPage();

namespace ThemeScrollbarId {
enum : int {
    DetailedTitle = 9701, ThemeName = 9702, DetailedReset = 9728,
    // The colour boxes and their colour buttons.
    FaceBox = 9717, TrackBox = 9718, ArrowBox = 9719, HighlightBox = 9720, ShadowBox = 9721,
    DarkShadowBox = 9722, LightBox = 9723, QuickFaceBox = 9724, QuickBaseBox = 9725,
    FacePick = 9729, TrackPick = 9730, ArrowPick = 9731, HighlightPick = 9732, ShadowPick = 9733,
    DarkShadowPick = 9734, LightPick = 9735, QuickFacePick = 9738, QuickBasePick = 9739,
    Diagram = 9745, DetailedApplyLabel = 9710, DetailedMark = 9736, DetailedOk = 9737, Line = 9746,
    QuickTitle = 9711, QuickReset = 9740, Preview = 9741, Cancel = 9742, QuickApplyLabel = 9714,
    QuickMark = 9743, QuickOk = 9744,
    // The scroll bar drawn in the quick colours where the browser cannot show the preview page.
    DrawnPreview = 9747,
};
}  // namespace ThemeScrollbarId
