#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "toolkit/color_text.h"

// The fixed 32-colour palette as COLORREF; black for any index outside 0..31.
COLORREF PaletteColor(int index);

// Slot i of BrushTable is a solid brush of ColorTable[i]. The tables own their brushes:
// dialogs return them from control-colour messages and never delete them.
constexpr int PaletteSlots = 32;
constexpr int FirstSchemeSlot = 23;   // 23..31 carry the user's colour scheme
constexpr int LastSchemeSlot = 31;
extern COLORREF ColorTable[PaletteSlots];
extern HBRUSH BrushTable[PaletteSlots];

// Entries 0..5 are stock fonts; created fonts would follow from 6 and are deleted at exit.
extern std::vector<HFONT> FontTable;

// Every other grid row's background, derived from MainBkgColor by StripeColorFor.
extern COLORREF StripeColor;

void CreateBrushTable();
void DeleteBrushTable();
void CreateFontTable();
void DeleteCreatedFonts();

// Puts a colour of the scheme into slot 23..31 with a fresh brush, deleting the old one.
// Slots outside the scheme are refused (false) and left alone.
bool ReplaceSchemeSlot(int slot, COLORREF color);

// The shade of every second grid row: darker for a light background, lighter for a dark one,
// computed on the whole COLORREF so that a component may carry into its neighbour.
COLORREF StripeColorFor(COLORREF mainBkgColor);
// Sets StripeColor from MainBkgColor; the settings reader and the scheme change call it.
void UpdateStripeColor(COLORREF mainBkgColor);
