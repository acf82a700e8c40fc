#pragma once
// The scroll-bar colours of a generated page's text box (the card's message box, the wizard
// page's table) and the window that edits them against a drawn sample.
#include <windows.h>
#include <string>
#include "cards/scrollbar_sample.h"


struct TextboxScrollbarRequest {
    TextboxScrollbarColorSet Colors;
    bool UnderCardMaker = false;  // opened by the card maker: no transparent row
};

struct TextboxScrollbarOutcome {
    TextboxScrollbarColorSet Colors;  // as they were opened with after Cancel or Esc
    int Result = 0;                   // 1 after OK
};

// The window without caption over the owner, modal, centred over MainWindow. Every change
// takes effect in the sample as it is made; OK keeps them (Transparent 0 without the
// transparent row), Cancel and Esc give back the colours it opened with.
TextboxScrollbarOutcome ShowTextboxScrollbarDialog(HWND owner, const TextboxScrollbarRequest& request);

// The window's controls. A row's label, field and pick button are the first id of their kind
// plus the row (0 Arrow, 1 3D Light, 2 Highlight, 3 Face, 4 Shadow, 5 Dark Shadow, 6 Track,
// 7 Transparent).
namespace TextboxScrollbarId {
enum : int {
    Title = 8601, Reset = 8602,
    FirstLabel = 8610, TransparentLabel = 8617, TransparentBox = 8618,
    FirstField = 8620, TransparentField = 8627,
    FirstPick = 8630, TransparentPick = 8637,
    Sample = 8640, Cancel = 8641, Ok = 8642,
};
constexpr int PartRows = 7;
}
