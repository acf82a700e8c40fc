#pragma once
// How a text box looks (its font and colour, a two-colour gradient background, border, size,
// alignments and padding) and the dialog that edits it, with the colour and font choosers of
// text boxes.
#include <windows.h>
#include <string>

// What the dialog edits besides the [Font] TextBox settings; its caller keeps it for the run.
struct TextBoxLook {
    std::string GradientDirection;  // "Top - Down" or "Left - Right"
    std::string MinimumHeight;      // pixels, as typed
    std::string Width;
    std::string WidthUnit;          // "%" or "px"
    std::string TextAlignment;      // "Left", "Center", "Right"
    std::string BoxAlignment;       // "Center", "Left", "Right"
    COLORREF BorderColor = 0;
    std::string BorderWidth;
    std::string BorderStyle;        // "None", "Solid", "Groove", ...
    int Result = 0;                 // 1 after OK, 0 after Cancel or Esc
};

// The system colour dialog starting from TextBoxColor, which takes the chosen colour on OK and
// keeps its value on Cancel. Returns 1 in every case.
int PickColor(HWND owner);
// The system font dialog seeded from and storing into TextBoxFace, TextBoxSize, TextBoxBold and
// TextBoxItalic; the dialog's result (nothing changes for 0 or less).
int PickTextBoxFont(HWND owner);
// The "TEXT BOX" dialog over the owner, modal, starting from `look` (blank values get their
// defaults); `look` and the TextBox settings hold the outcome. Returns look.Result.
int ShowTextBoxProperties(HWND owner, TextBoxLook& look);

// The preview: the gradient from TextBoxStartColor (line 0) to TextBoxEndColor (line 100) over a
// 100 by 100 area scaled to `area`, in the look's direction, and six lines of sample text in the
// text box font and the look's alignment.
void DrawTextBoxPreview(HDC dc, const RECT& area, const TextBoxLook& look);

namespace TextBoxId {
enum : int {
    Title = 7501, FontFrame = 7502, GradientFrame = 7503, StartLabel = 7504, EndLabel = 7505,
    BorderColorLabel = 7506, BorderWidthLabel = 7507, BorderWidthUnit = 7508, BorderStyleLabel = 7509,
    BorderFrame = 7510, BoxFrame = 7511, MinimumHeightLabel = 7512, MinimumHeightUnit = 7513, WidthLabel = 7514,
    WidthUnit = 7515, PaddingLabel = 7516, TextAlignment = 7517, PaddingUnit = 7518, TextAlignmentLabel = 7519,
    BoxAlignmentLabel = 7520, BoxAlignment = 7521,
    FontText = 7524, FontColor = 7525, StartColor = 7526, EndColor = 7527, BorderStyle = 7528,
    Direction = 7529, BorderColor = 7530, BorderWidth = 7531, MinimumHeight = 7532, Width = 7533,
    Padding = 7534, Preview = 7535,
    PickFont = 7540, PickFontColor = 7541, ColorChart = 7542, PickStart = 7543, PickEnd = 7544,
    PickBorder = 7545, Cancel = 7546, Ok = 7547,
};
}
