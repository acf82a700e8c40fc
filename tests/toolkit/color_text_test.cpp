// Colours as text and back. Builds natively too.
#include <gtest/gtest.h>

#include "toolkit/color_text.h"

TEST(ColorText, BothWaysAndTheirEdges) {
    struct Case {
        int32_t color;
        const char* hex;
    } toHex[] = {{0x0088FF, "FF8800"}, {0, "000000"}, {0xFFFFFF, "FFFFFF"}, {0x1000000, "000000"}, {-1, "FFFFFF"},
                 {8208128, "003F7D"}};
    for (const Case& c : toHex) EXPECT_EQ(ColorToHex(c.color), c.hex) << c.color;
    struct Back {
        const char* hex;
        int32_t color;
    } fromHex[] = {{"FF8800", 0x0088FF}, {"ff8800", 0x0088FF}, {"", 0}, {"F", 0x0000F0}, {"12345678", 0x563412},
                   {"FF88G0", 0}};
    for (const Back& c : fromHex) EXPECT_EQ(HexToColor(c.hex), c.color) << c.hex;
    for (int32_t color : {0x123456, 0xABCDEF, 0x0000FF, 0x7F0080}) EXPECT_EQ(HexToColor(ColorToHex(color)), color);
}
