/*
 * Checks that TagLineOf picks a line of the text by number, taking the number modulo the count of
 * lines. A closing line break adds no empty last line, double quotes come back as single ones, and
 * an empty text gives an empty line.
 */
#include "toolkit/tag_line.h"
#include <gtest/gtest.h>
#include <set>

TEST(TagLine, EveryLineCanBeChosenTheFirstAndAnUnfinishedLastOneIncluded) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\r\ntwo\r\nthree", {"one", "two", "three"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"only", {"only"}},
        {"only\r\n", {"only"}},
        {"say \"hi\"\r\nbye", {"say 'hi'", "bye"}},
        {std::string(3000, 'x') + "\r\nshort", {std::string(3000, 'x'), "short"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        for (uint64_t pick = 0; pick < c.lines.size(); ++pick) seen.push_back(TagLineOf(c.text, pick));
        EXPECT_EQ(seen, c.lines) << c.text.substr(0, 20);
        EXPECT_EQ(TagLineOf(c.text, c.lines.size()), c.lines[0]);  // the pick wraps round
    }
    EXPECT_EQ(TagLineOf("", 7), "");
}
