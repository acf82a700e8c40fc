#pragma once
// XPBUTTON: the program's push button. Themed face when the system offers one, classic 3-D
// otherwise; an optional picture per state; sends WM_COMMAND (id, BN_CLICKED) to its parent on
// a click, Enter or Space, like a standard button.
#include <windows.h>
#include <string>

// Registers the XPBUTTON window class; the class atom, 0 on failure.
ATOM RegisterXPButtonClass();

// Image states and kinds.
constexpr int XPImageNormal = 1, XPImageHot = 2, XPImageDisabled = 3;
constexpr int XPImageBitmap = 0, XPImageIcon = 1;
// Placement flags: combinable; 12 (centred both ways) shows the picture without the caption.
constexpr UINT XPPlaceLeft = 1, XPPlaceRight = 2, XPPlaceHCenter = 4, XPPlaceVCenter = 8,
               XPPlaceGapOnly = 16, XPPlaceBottom = 32;
// Press state while held down by the mouse, Enter or Space.
constexpr int XPPressed = 4;

// Every operation returns 0 and changes nothing for a null handle or a window that is not an
// XPBUTTON. `redraw` repaints the button at once. An image or font handed over with `shared`
// false belongs to the button, which deletes it when it is replaced and with the window.
HANDLE SetXPButtonImage(HWND button, HANDLE image, int kind, int state, BOOL redraw, BOOL shared);
HANDLE SetXPButtonIcon(HWND button, HICON icon, int state, BOOL redraw);  // shared
HANDLE SetXPButtonBitmap(HWND button, HBITMAP bitmap, int state, BOOL redraw, BOOL shared);
HANDLE SetXPButtonIconFile(HWND button, const std::string& path, int state, BOOL redraw);
HANDLE SetXPButtonBitmapFile(HWND button, const std::string& path, int state, BOOL redraw, BOOL shared);
HANDLE GetXPButtonImage(HWND button, int state);
int SetXPButtonImageSize(HWND button, int width, int height, BOOL redraw);
int SetXPButtonImageWidth(HWND button, int width, BOOL redraw);
int SetXPButtonImageHeight(HWND button, int height, BOOL redraw);
int GetXPButtonImageWidth(HWND button);
int GetXPButtonImageHeight(HWND button);
UINT SetXPButtonImagePlacement(HWND button, UINT flags, BOOL redraw);
UINT GetXPButtonImagePlacement(HWND button);
HFONT SetXPButtonFont(HWND button, HFONT font, BOOL redraw, BOOL shared);
HFONT GetXPButtonFont(HWND button);
void RedrawXPButton(HWND button);
UINT SetXPButtonTextFormat(HWND button, UINT drawTextFlags, BOOL redraw);
UINT GetXPButtonTextFormat(HWND button);
int SetXPButtonImageMargin(HWND button, int margin, BOOL redraw);
int GetXPButtonImageMargin(HWND button);
int SetXPButtonTextGap(HWND button, int gap, BOOL redraw);
int GetXPButtonTextGap(HWND button);
int GetXPButtonPressState(HWND button);
int GetXPButtonImageKind(HWND button);
void SetXPButtonToggleMode(HWND button, BOOL on, BOOL redraw);
int GetXPButtonToggleMode(HWND button);
void SetXPButtonToggled(HWND button, BOOL on, BOOL redraw);
int IsXPButtonToggled(HWND button);
HCURSOR SetXPButtonCursor(HWND button, HCURSOR cursor);
HCURSOR GetXPButtonCursor(HWND button);
int IsXPButtonThemed(HWND button);
int EnableXPButtonTheme(HWND button);
int DisableXPButtonTheme(HWND button);
