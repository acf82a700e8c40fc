#pragma once
// The three small dialogs of the formatting commands: ALIGN TEXT SECTION, BLOCKQUOTE (the
// indentation properties) and the list style. Each only fills its answer; the commands write
// the markup (compose_formatting.cpp).
#include <windows.h>
#include <string>

// The indented block's border, kept for the run.
struct BlockquoteStyleRecord {
    COLORREF Color = 0;
    std::string Width;  // as typed; "1" when empty as the dialog opens
    std::string Style;  // "Dotted" when empty as the dialog opens
    int OkFlag = 0;     // an OK button closed the dialog
    int BorderFlag = 0; // 1 "Apply with border", 0 "Apply without border"
};

// The list's style, kept for run: the type text is also what the dialog checks next time.
struct ListStyleRecord {
    int Chosen = 0;
    std::string Type;     // "disc" ... "i", or "[/CODE]" for the text area
    std::string Opening;  // "<ul type=", "<ol type=" or "[CODE]"
};

extern BlockquoteStyleRecord BlockquoteStyle;
extern ListStyleRecord ListStyle;

// The choice: 1 left, 2 right, 3 center, 4 justify, 5 reformat, 0 Cancel and Esc.
int ShowAlignTextDialog(HWND owner);
// Fills `style`; OkFlag says whether to go on.
void ShowBlockquoteDialog(HWND owner, BlockquoteStyleRecord& style);
// Fills `style`; Chosen says whether a style was picked.
void ShowListDialog(HWND owner, ListStyleRecord& style);

// The text a colour-code field is refused with.
extern const char* const IncorrectColorCodeText;

namespace AlignDialogId {
enum : int { Heading = 7301, Left = 7302, Right = 7303, Center = 7304, Justify = 7305, Reformat = 7306, Cancel = 7311 };
}
namespace BlockquoteId {
enum : int { Heading = 7601, Frame = 7602, Color = 7604, Width = 7605, Style = 7607, ColorButton = 7608,
             Cancel = 7609, WithBorder = 7610, WithoutBorder = 7611 };
}
namespace ListDialogId {
enum : int { Unordered = 5101, Ordered = 5102, Code = 5103, Disc = 5106, Square, Circle, Numbers, UpperLetters,
             LowerLetters, UpperRoman, LowerRoman, TextArea, Cancel = 5115 };
}
