/*
 * Checks the checksum against known results, including bytes above 127, and checks that byte order
 * and a trailing space change it.
 */
#include "accessories/text_checksum.h"
#include <gtest/gtest.h>

TEST(TextChecksum, KnownValues) {
    struct Row {
        // For "abc" the running sums are 97, 195 and 294; they total 586, and 586 * 65536 + 294 =
        // 38404390.
        std::string text;
        uint32_t expected;
    } rows[] = {
        {"abc", 38404390u},
        {"", 0u},
        {std::string(1, '\0'), 0u},
        {"\xe9", 233u * 65536u + 233u},          // bytes count as unsigned
        {std::string(300, '\xff'), 2913151700u},  // s1 passes 65535 and carries into the upper half
        {"Ostra Mail VOVU", 714867996u},
    };
    for (const Row& r : rows) EXPECT_EQ(r.expected, TextChecksum(r.text)) << r.text.size() << " bytes";
}

TEST(TextChecksum, OrderOfTheBytesCounts) {
    EXPECT_NE(TextChecksum("ab"), TextChecksum("ba"));
    EXPECT_NE(TextChecksum("abc"), TextChecksum("abc "));
}
