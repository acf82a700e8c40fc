#include "decode/header_fields.h"
#include <gtest/gtest.h>

TEST(SafeNames, FileNameDropsSeparatorsDotsAndControlBytes) {
    struct { std::string in; const char* safe; const char* kept; } cases[] = {
        {"My theme: blue!", "My theme blue!", "My theme blue!"},
        {"..\\..\\evil/x.txt", "evilxtxt", "evilxtxt"},
        {std::string("a\0b\r\nc\td", 8), "abcd", "abcd"},
        {"  padded  ", "padded", "  padded  "},
        {std::string(50, 'x') + "yz", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"*?<>|\"", "", ""},
    };
    for (auto& c : cases) {
        std::string arg = c.in;
        EXPECT_EQ(MakeSafeFileName(arg), c.safe);
        EXPECT_EQ(arg, c.kept);
    }
}
