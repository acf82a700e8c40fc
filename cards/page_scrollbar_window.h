#pragma once
// The window that edits the page scroll-bar colours (PageScrollbarColors) in memory: seven part
// colours against a drawn sample, or a quick face and base shown in a small hosted page.
#include <windows.h>
#include <string>

#include "cards/page_scrollbar.h"

struct PageScrollbarRequest {};

struct PageScrollbarOutcome {
    int Result = 0;  // 1 after either OK; 0 after Cancel or Esc, with the colours put back
};

// Modal, without caption, centred over MainWindow. Every change goes into PageScrollbarColors as
// it is made; the OKs only set Quick, Cancel puts back the colours it opened with.
PageScrollbarOutcome ShowPageScrollbarDialog(HWND owner, const PageScrollbarRequest& request = {});

// Writes the quick-colour preview page (om_scroll.htm); false when it cannot be written.
bool WritePageScrollbarPreview();

// Copy takes the quick colours of the theme's scroll-bar record, which lives above this folder:
// start-up installs the source. Without one, Copy takes the colours of the C0C0C0 default.
using ThemeScrollbarSource = ScrollbarColorSet (*)();
void SetThemeScrollbarSource(ThemeScrollbarSource source);

// Shows the preview page in the window's hosted browser pane (navigate, then refresh); the
// browser host lives above this folder, so start-up installs it. Without one nothing is shown.
using PreviewPageShower = void (*)(HWND pane, const std::string& path);
void SetPageScrollbarPreviewShower(PreviewPageShower shower);

namespace PageScrollbarId {
// A detailed row's label, field and pick button are the first id of their kind plus the row
// (0 Arrow, 1 3D Light, 2 Highlight, 3 Face, 4 Shadow, 5 Dark Shadow, 6 Track); the quick rows
// follow as rows 7 (Face) and 8 (Base).
enum : int {
    DetailedTitle = 8701, DetailedReset = 8702, Copy = 8703,
    FirstLabel = 8710, FirstField = 8720, FirstPick = 8730,
    Sample = 8740, DetailedApplyLabel = 8741, DetailedIndicator = 8742, DetailedOk = 8743,
    Separator = 8744, QuickTitle = 8745, QuickReset = 8746, Preview = 8747,
    Cancel = 8748, QuickApplyLabel = 8749, QuickIndicator = 8750, QuickOk = 8751,
};
constexpr int PartRows = 7;
constexpr int QuickFaceRow = 7, QuickBaseRow = 8;
}  // namespace PageScrollbarId
