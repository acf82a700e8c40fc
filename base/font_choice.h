#pragma once
// The system font dialog as the editor font and the text-box font open it, over one LOGFONT
// record that both share for the whole run.
#include <windows.h>
#include <string>

// The record the font dialogs start from and leave their choice in; the fields a caller does not
// set keep what the last dialog left there.
extern LOGFONTA SharedFontRecord;

// A font as the settings keep it.
struct FontChoice {
    std::string face;
    int points = 0;
    int bold = 0;
    int italic = 0;
};

// The screen's vertical pixels per inch (96 when it cannot be read).
int ScreenPixelsPerInch();

// Sets the shared record's height (from the points at the screen's resolution), face (at most
// 31 characters), italic and weight (800 for bold, else 0), then opens the font dialog with
// screen fonts over it, owned by `owner`, with `color` as its (not shown) colour. On a positive
// result the choice takes the chosen face, the size nearest to the chosen height, bold for a
// weight above 500 and the italic flag; the colour is not taken. Returns the dialog's result.
int ChooseSharedFont(HWND owner, FontChoice& choice, COLORREF color);
