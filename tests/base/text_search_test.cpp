/*
 * Checks two functions on ANSI text: one capitalises words in the caller's own string, the other
 * finds a piece of text without regard to case, forwards or backwards. Found positions count from
 * 1, and 0 means not found. The later tests change the searched text or repeat the search, so that
 * an answer must come from the text as it is at that call.
 */
#include "base/text_search.h"
#include <gtest/gtest.h>
#include "accessories/text_checksum.h"

TEST(CapitalizeWords, UpperCasesEveryWordStartAndNothingElse) {
    struct Row {
        std::string text, expected;
    } rows[] = {
        {"hello world", "Hello World"},
        {"two   blanks  between", "Two   Blanks  Between"},
        {"  leading blanks", "  Leading Blanks"},
        {"mcDonald iPhone", "McDonald IPhone"},  // capitals inside a word stay
        {"ALL CAPS", "ALL CAPS"},
        {"tab\tseparated", "Tab\tseparated"},   // only blanks separate words
        {"\xe9t\xe9 \xe0 paris", "\xc9t\xe9 \xc0 Paris"},  // ANSI letters too
        {"", ""},
        {"1st place", "1st Place"},
    };
    for (Row& r : rows) {
        // A copy, because the function changes its argument as well as returning the result, and
        // the row is still needed for the messages.
        std::string text = r.text;
        EXPECT_EQ(r.expected, CapitalizeWords(text)) << r.text;
        EXPECT_EQ(r.expected, text) << "changed in place: " << r.text;
    }
}

// A negative start counts from the end, and the whole match must end at or before that character.
// With nine characters, -4 is the 6th, so the match over 4 to 6 still counts; -5 is the 5th, so
// only the one over 1 to 3 is left.
TEST(FindTextNoCase, ForwardsAndBackwards) {
    const std::string hay = "abcABCabc";  // "abc" at 1, 4 and 7
    struct Row {
        int start;
        std::string haystack, needle;
        int expected;
    } rows[] = {
        {1, hay, "abc", 1},
        {2, hay, "ABC", 4},
        {4, hay, "aBc", 4},
        {5, hay, "abc", 7},
        {8, hay, "abc", 0},
        {9, hay, "c", 9},
        {10, hay, "c", 0},   // start beyond the text
        {100, hay, "a", 0},
        {0, hay, "b", 2},    // 0 counts as the first character
        {-1, hay, "abc", 7}, // the last occurrence
        {-2, hay, "abc", 4}, // must end at or before the 2nd character from the end
        {-4, hay, "abc", 4},
        {-5, hay, "abc", 1},
        {-7, hay, "abc", 1},
        {-8, hay, "abc", 0},
        {-9, hay, "a", 1},
        {-50, hay, "a", 0},
        {1, hay, "abd", 0},
        {1, "", "abc", 0},
        {1, hay, "", 0},
        {-1, "", "", 0},
        {1, "<HTML><Body bgcolor=red>", "<body", 7},
        {1, "caf\xc9 au lait", "\xe9", 4},  // ANSI upper-casing
        {1, "aaaa", "aa", 1},
        {-1, "aaaa", "aa", 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.expected, FindTextNoCase(r.start, r.haystack, r.needle))
            << r.start << " [" << r.haystack << "] [" << r.needle << "]";
}

TEST(FindTextNoCase, SeesEveryChangeOfTheText) {
    // Same length, same byte sum and same checksum, different text.
    const std::string first = "xx mmm xx", second = "xx lol xx";
    // "mmm" and "lol" both add up to 327. A search that recognised its last text by length or
    // checksum would answer the second one from the first.
    ASSERT_EQ(TextChecksum(first), TextChecksum(second));
    EXPECT_EQ(0, FindTextNoCase(1, first, "LOL"));
    EXPECT_EQ(4, FindTextNoCase(1, second, "LOL"));
    EXPECT_EQ(4, FindTextNoCase(1, first, "mmm"));
    EXPECT_EQ(0, FindTextNoCase(1, second, "mmm"));

    // A text edited in place between two searches.
    std::string text = "one two three";
    EXPECT_EQ(5, FindTextNoCase(1, text, "two"));
    // The replacement has the same length, so neither the string object nor its size tells that
    // the text changed.
    text.replace(4, 3, "six");
    EXPECT_EQ(0, FindTextNoCase(1, text, "two"));
    EXPECT_EQ(5, FindTextNoCase(-1, text, "SIX"));
}

TEST(FindTextNoCase, LongTextSearchedRepeatedly) {
    std::string page;
    for (int i = 0; i < 20000; ++i) page += "<p>line " + std::to_string(i) + "</p>\r\n";
    page += "<SCRIPT>";
    // The tag has 8 characters and positions count from 1, so it starts at size - 8 + 1.
    int expected = static_cast<int>(page.size()) - 7;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(expected, FindTextNoCase(1, page, "<script"));
        EXPECT_EQ(expected, FindTextNoCase(-1, page, "<script>"));
    }
    // One past the start of the only match, so its remaining characters must not be found.
    EXPECT_EQ(0, FindTextNoCase(expected + 1, page, "<script"));
}
