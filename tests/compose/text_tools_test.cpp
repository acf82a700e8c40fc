#include <gtest/gtest.h>

#include <string>

#include "compose/text_tools.h"

TEST(VoiceFileName, PutsTheDayBeforeTheMonth) {
    EXPECT_EQ(VoiceFileName(2026, 12, 15, 14, 30, 5), "2026-15-12_143005.wav");
    EXPECT_EQ(VoiceFileName(2027, 1, 2, 0, 4, 9), "2027-02-01_000409.wav");
}

TEST(SpellingTags, MaskedForTheCheckerAndTakenBackFromTheKeptCopy) {
    struct Case {
        const char* text;
        const char* masked;
        const char* checked;   // what the checker hands back
        const char* restored;
    } cases[] = {
        {"<b>Helo</b> world", "< >Helo<  > world", "< >Hello<  > world", "<b>Hello</b> world"},
        {"<a href=\"x\">Teh</a>", "<          >Teh<  >", "<          >The<  >", "<a href=\"x\">The</a>"},
        // Any "<" up to the next ">" is masked, and given back as it was.
        {"3 < 4 and 5 > 2", "3 <         > 2", "3 <         > 2", "3 < 4 and 5 > 2"},
        // A ">" before any "<", and a "<" never closed, mask nothing.
        {"a > b <i", "a > b <i", "a > b <i", "a > b <i"},
        // A pair the checker dropped: the pairs are matched in order as long as both have one.
        {"<p>x</p>", "< >x<  >", "< >x", "<p>x"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskTags(c.text), c.masked) << c.text;
        EXPECT_EQ(RestoreTags(c.text, c.checked), c.restored) << c.text;
    }
}

TEST(SpellingTags, WholePagesAreRecognisedInAnyCase) {
    EXPECT_TRUE(IsWholePage("x <HTML> y"));
    EXPECT_TRUE(IsWholePage("<Body bgcolor=red>"));
    EXPECT_TRUE(IsWholePage("<head>"));
    EXPECT_FALSE(IsWholePage("<b>html body head</b>"));
}

TEST(ReadAloudText, LeavesOutTheFirstQuotationAndTheFirstPlaceholder) {
    struct Case {
        const char* text;
        const char* spoken;
    } cases[] = {
        {"Hi [quote]old text[unquote] bye", "Hi  bye"},
        {"Hi [QUOTE]old[UnQuote] bye [quote]two[unquote]", "Hi  bye [quote]two[unquote]"},
        {"Dear [[fullname]], see [[nickname]]", "Dear , see [[nickname]]"},
        {"open [quote] never closed", "open [quote] never closed"},
        {"[unquote] before [quote]", "[unquote] before [quote]"},
        {"a [[x] b", "a [[x] b"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToReadAloud(c.text), c.spoken) << c.text;
}

TEST(SwapLetterCase, SwapsOnlyTheLettersAToZ) {
    EXPECT_EQ(SwapLetterCase("Hello World 123"), "hELLO wORLD 123");
    EXPECT_EQ(SwapLetterCase("\xC9t\xE9 [x]"), "\xC9T\xE9 [X]");
}
