/*
 * Keeps the program-wide tables of colours, brushes and fonts. CreateBrushTable fills every slot
 * from the fixed palette, so scheme colours must be put in by ReplaceSchemeSlot after it, not
 * before. The tables hold raw GDI handles, and the delete functions null what they delete so that
 * they can run again.
 */
#include "toolkit/palette.h"

#include <cstdint>

COLORREF ColorTable[PaletteSlots];
HBRUSH BrushTable[PaletteSlots];
std::vector<HFONT> FontTable;
COLORREF StripeColor = 0;

namespace {
// RRGGBB, red first, as the palette is written down.
constexpr unsigned kPalette[PaletteSlots] = {
    0x000000, 0x000080, 0x004000, 0x008080, 0xC40000, 0x800080, 0x804000, 0xC4C4C4,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xA4A4A4, 0x80A0FF, 0xA0FFA0, 0xA0FFFF, 0xFAFFF0, 0xFFA0FF, 0xFFFFA0, 0x000000,
    0xFFFFFF, 0x245EDC, 0x000000, 0xFAFAFF, 0x000000, 0xFFFFDC, 0x000000, 0xFFFAFA,
};

constexpr int kStockFonts[] = {SYSTEM_FONT, SYSTEM_FIXED_FONT, ANSI_VAR_FONT,
                               ANSI_FIXED_FONT, DEFAULT_GUI_FONT, OEM_FIXED_FONT};
constexpr size_t kStockFontCount = sizeof(kStockFonts) / sizeof(kStockFonts[0]);
}  // namespace

COLORREF PaletteColor(int index) {
    if (index < 0 || index >= PaletteSlots) return RGB(0, 0, 0);
    unsigned c = kPalette[index];
    // A COLORREF keeps red in its lowest byte, so the order turns round: 0xC40000 at index 4
    // becomes 0x0000C4.
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

void CreateBrushTable() {
    DeleteBrushTable();
    for (int i = 0; i < PaletteSlots; ++i) {
        ColorTable[i] = PaletteColor(i);
        BrushTable[i] = CreateSolidBrush(ColorTable[i]);
    }
}

void DeleteBrushTable() {
    for (HBRUSH& b : BrushTable) {
        if (b) DeleteObject(b);
        b = nullptr;
    }
}

void CreateFontTable() {
    // Must run before the clear, which would otherwise lose the handles of created fonts.
    DeleteCreatedFonts();
    FontTable.clear();
    for (int stock : kStockFonts) FontTable.push_back(static_cast<HFONT>(GetStockObject(stock)));
}

void DeleteCreatedFonts() {
    // Starts past the stock fonts, which belong to the system. Entries are nulled, not removed, so
    // the indexes hold.
    for (size_t i = kStockFontCount; i < FontTable.size(); ++i) {
        if (FontTable[i]) DeleteObject(FontTable[i]);
        FontTable[i] = nullptr;
    }
}

bool ReplaceSchemeSlot(int slot, COLORREF color) {
    if (slot < FirstSchemeSlot || slot > LastSchemeSlot) return false;
    ColorTable[slot] = color;
    // A handle taken from this slot earlier is dead from here on; users must fetch it from
    // BrushTable again.
    if (BrushTable[slot]) DeleteObject(BrushTable[slot]);
    BrushTable[slot] = CreateSolidBrush(color);
    return true;
}

COLORREF StripeColorFor(COLORREF mainBkgColor) {
    uint32_t c = mainBkgColor;
    // Blue is the top byte, so it decides light or dark. White 0xFFFFFF gives 0xEFEFEF, black
    // gives 0x303030, and 0x0000F0 gives 0x303120, with a carry into green.
    return c > 0x7FFFFF ? c - 0x101010 : c + 0x303030;
}

void UpdateStripeColor(COLORREF mainBkgColor) { StripeColor = StripeColorFor(mainBkgColor); }
