#pragma once
// What the theme subsystem keeps for the run.
#include <windows.h>
#include <string>

// The theme messages are written with; "Default" until one is chosen.
extern std::string CurrentThemeName;
// 1 when every theme of the theme file has its thumbnail picture, else 0.
extern int ThemePicturesComplete;

// Start values of the theme scroll-bar colours, as COLORREF numbers (red in the low byte).
struct ScrollBarColorSet {
    int QuickMode = 1;
    COLORREF QuickBase = 0xC0C0C0;
    COLORREF QuickFace = 0xC0C0C0;
    COLORREF Arrow = 0x000000;
    COLORREF Light3D = 0xCCD2D4;
    COLORREF Highlight = 0xFFFFFF;
    COLORREF Face = 0xCCD2D4;
    COLORREF Shadow = 0x848284;
    COLORREF DarkShadow = 0x444244;
    COLORREF Track = 0xDCDEDC;
};
extern ScrollBarColorSet DefaultScrollBarColors;
