/*
 * Checks the colour table, the brushes made from it, the stripe colour derived from a background,
 * and the font table. The brush tests create the table, compare it with PaletteColor and delete it
 * again, using GDI's own queries to see whether a handle is still alive. Brushes and colours must
 * change together when a slot is replaced.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "toolkit/palette.h"

namespace {
// A COLORREF keeps red in its lowest byte, so a value written as RRGGBB has to be taken apart and
// rebuilt.
COLORREF FromRgbText(unsigned rrggbb) { return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

// A deleted, invalid or patterned brush gives 0xFFFFFFFF, which no RGB value can equal because its
// top byte is zero.
COLORREF BrushColour(HBRUSH b) {
    LOGBRUSH lb{};
    if (GetObjectA(b, sizeof lb, &lb) != sizeof lb || lb.lbStyle != BS_SOLID) return 0xFFFFFFFF;
    return lb.lbColor;
}
}  // namespace

TEST(Palette, ColoursByIndexAndBlackOutsideTheTable) {
    struct Row { int index; unsigned rrggbb; } rows[] = {
        {0, 0x000000}, {1, 0x000080}, {2, 0x004000}, {4, 0xC40000}, {7, 0xC4C4C4}, {17, 0x80A0FF},
        {20, 0xFAFFF0}, {24, 0xFFFFFF}, {25, 0x245EDC}, {27, 0xFAFAFF}, {29, 0xFFFFDC}, {31, 0xFFFAFA},
        {32, 0}, {-1, 0}, {100, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(FromRgbText(r.rrggbb), PaletteColor(r.index)) << "index " << r.index;
}

TEST(Palette, EveryBrushIsASolidBrushOfItsColour) {
    CreateBrushTable();
    for (int i = 0; i < PaletteSlots; ++i) {
        EXPECT_EQ(PaletteColor(i), ColorTable[i]) << i;
        EXPECT_EQ(ColorTable[i], BrushColour(BrushTable[i])) << i;
    }
    // The handles are copied first, so they can be checked whatever the deletion leaves in the
    // table.
    HBRUSH kept[PaletteSlots];
    std::copy(std::begin(BrushTable), std::end(BrushTable), kept);
    DeleteBrushTable();
    for (int i = 0; i < PaletteSlots; ++i) EXPECT_EQ(0u, GetObjectType(kept[i])) << "brush " << i << " left behind";
}

TEST(Palette, OnlySchemeSlotsCanBeReplaced) {
    CreateBrushTable();
    for (int slot = FirstSchemeSlot; slot <= LastSchemeSlot; ++slot) {
        HBRUSH old = BrushTable[slot];
        const COLORREF c = RGB(slot, 2 * slot, 3 * slot);
        EXPECT_TRUE(ReplaceSchemeSlot(slot, c));
        EXPECT_EQ(c, ColorTable[slot]);
        EXPECT_EQ(c, BrushColour(BrushTable[slot]));
        EXPECT_EQ(0u, GetObjectType(old)) << "old brush of slot " << slot << " not deleted";
    }
    for (int slot : {-1, 0, 22, 32}) {
        // Slots outside the table are clamped for reading only: -1 looks at brush 0 and 32 at
        // brush 31.
        const int probe = slot < 0 ? 0 : (slot > 31 ? 31 : slot);
        HBRUSH before = BrushTable[probe];
        EXPECT_FALSE(ReplaceSchemeSlot(slot, RGB(1, 2, 3))) << slot;
        EXPECT_EQ(before, BrushTable[probe]);
        if (slot == 0 || slot == 22) {
            EXPECT_EQ(PaletteColor(slot), ColorTable[slot]);
        }
    }
    DeleteBrushTable();
}

// The arithmetic works on the whole COLORREF. FFFF00 is 0x00FFFF there; adding 0x303030 gives
// 0x31302F, which reads back as 2F3031.
TEST(Palette, StripeColourCarriesAndBorrowsAcrossComponents) {
    // Background and stripe as RRGGBB.
    struct Row { unsigned background, stripe; } rows[] = {
        {0xFAFAFF, 0xEAEAEF},  // light: darker by 10 in each component
        {0x000000, 0x303030},  // dark: lighter by 30
        {0xFFFFFF, 0xEFEFEF},
        {0xFFFF00, 0x2F3031},  // below the limit: red carries into green, green into blue
        {0x000080, 0xF0EF6F},  // above the limit: blue borrows through green
        {0xFFFF7F, 0x2F30B0},  // exactly 0x7FFFFF as COLORREF still takes the addition
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FromRgbText(r.stripe), StripeColorFor(FromRgbText(r.background))) << std::hex << r.background;
        UpdateStripeColor(FromRgbText(r.background));
        EXPECT_EQ(FromRgbText(r.stripe), StripeColor);
    }
}

TEST(Palette, FontTableHoldsTheStockFontsAndDeletesOnlyCreatedOnes) {
    CreateFontTable();
    // The order matters, since fonts are addressed by their index in the table.
    const int stock[] = {SYSTEM_FONT, SYSTEM_FIXED_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, DEFAULT_GUI_FONT, OEM_FIXED_FONT};
    ASSERT_EQ(6u, FontTable.size());
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(GetStockObject(stock[i]), FontTable[i]) << i;

    DeleteCreatedFonts();  // nothing created: nothing to delete
    ASSERT_EQ(6u, FontTable.size());

    HFONT made = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(made));
    FontTable.push_back(made);
    FontTable.push_back(nullptr);  // an empty entry is skipped
    // Only entries after the six stock fonts may be deleted; the check below makes sure those six
    // are still usable.
    DeleteCreatedFonts();
    EXPECT_EQ(0u, GetObjectType(made));
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(FontTable[i])) << i;
}
