/*
 * Pins down the byte-string helpers in ansi: case folding, searching, replacing, trimming, line
 * ends, digit grouping, HTML escaping and digit checks. Most tests compare fixed inputs with
 * worked-out results, chosen at block edges, empty inputs and bytes above 0x7F. The find functions
 * are also compared with the standard library on random texts. The tests share no state, so they
 * can run in any order.
 */
#include "text/text_util.h"
#include <gtest/gtest.h>

#include <random>

// The distance between cases varies: 0xE9 to 0xC9 is 0x20, but 0x9A to 0x8A is 0x10. Shifting the
// whole upper range by 0x20 would also turn 0xF7, the division sign, into 0xD7, the multiplication
// sign.
TEST(TextUtil, CaseFollowsWindows1252) {
    // Accented letters and the four letters whose cases lie in 0x80-0x9F and 0xFF fold too;
    // the multiplication sign, sharp s and micro sign have no other case.
    EXPECT_EQ(ansi::Upper("abc\xE9\x9A\x9C\x9E\xFF\xF7\xDF\xB5"), "ABC\xC9\x8A\x8C\x8E\x9F\xF7\xDF\xB5");
    EXPECT_EQ(ansi::Lower("ABC\xC9\x8A\x8C\x8E\x9F\xD7"), "abc\xE9\x9A\x9C\x9E\xFF\xD7");
}

TEST(TextUtil, SearchesIgnoreCase) {
    // `found` is the first hit at or after `from`; `last` is the last hit in the whole text,
    // whatever `from` says. In "abcabc" from 2, the hit at 1 is passed over and 4 is found. An
    // empty pattern is never found.
    struct { const char* text; const char* pattern; size_t from; size_t found; size_t last; } cases[] = {
        {"Subject: CAF\xC9 caf\xE9", "caf\xE9", 0, 9, 14},
        {"abcabc", "BC", 2, 4, 4},
        {"abc", "", 0, ansi::npos, ansi::npos},
        {"ab", "abc", 0, ansi::npos, ansi::npos},
        {"", "a", 0, ansi::npos, ansi::npos},
        // Long texts are searched a word at a time: hits in a word, at its edges and in the tail,
        // a false start just before the hit, and the pairs of the upper half.
        {"xxxxxxxxxxxxxxxxxxxY\x9F", "y\xFF", 0, 19, 19},
        {"aaaaaaaAaaaaaaaab", "AB", 3, 15, 15},
        {"\x01\x01www.\x01\x01xxxxxxxxxxxxWWW.", "WwW.", 3, 20, 20},
        {"xxxxxxxx\xC9xxxxxxx\xE9", "\xE9", 0, 8, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansi::FindNoCase(c.text, c.pattern, c.from), c.found) << c.text;
        EXPECT_EQ(ansi::RFindNoCase(c.text, c.pattern), c.last) << c.text;
    }
    // The third argument is the highest position at which a hit may start, so the one at 3 is out
    // of reach and 0 is returned.
    EXPECT_EQ(ansi::RFindNoCase("abcabc", "abc", 2), 0u);
    EXPECT_TRUE(ansi::StartsWithNoCase("FROM: x", "from:"));
    EXPECT_TRUE(ansi::EndsWithNoCase("a.EXE", ".exe"));
    EXPECT_FALSE(ansi::EqualsNoCase("ab", "abc"));
}

TEST(TextUtil, ReplacingNeverRescansInsertedText) {
    // Each original letter is replaced once, giving six; searching the inserted text again would
    // never end.
    EXPECT_EQ(ansi::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ansi::ReplaceAll("=3D41", "=3D", "="), "=41");
    EXPECT_EQ(ansi::ReplaceAllNoCase("xAbyaBz", "ab", "-"), "x-y-z");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(ansi::ReplaceAll("abc", "", "x"), "abc");
}

TEST(TextUtil, TrimStripAndBlanks) {
    // Trim removes spaces only: the last space goes, and the tab before it stops the trimming.
    EXPECT_EQ(ansi::Trim("  a b \t "), "a b \t");
    EXPECT_EQ(ansi::Trim("   "), "");
    // Strip takes a set of characters and removes them from both ends, in whatever order they
    // occur.
    EXPECT_EQ(ansi::Strip(" \"<a@b>\" ", " \"<>"), "a@b");
    EXPECT_EQ(ansi::CollapseBlanks("a    b  c "), "a b c ");
    // The explicit length keeps the zero byte, which would otherwise end the string. Each control
    // byte becomes one blank, so CR LF gives two and the length stays 7.
    EXPECT_EQ(ansi::ControlsToBlanks(std::string("a\r\nb\0c\x7F", 7)), "a  b c ");
    EXPECT_EQ(ansi::RemoveChars("a.b,c", ".,"), "abc");
}

TEST(TextUtil, LineEndsAcceptCrLfAndBareLf) {
    size_t next = 0;
    // The result is where the line's text ends, and `next` is where the following line starts:
    // past both bytes of CR LF, or past the single LF. An unended last line gives the text's size
    // for both.
    EXPECT_EQ(ansi::LineEnd("ab\r\ncd", 0, &next), 2u);
    EXPECT_EQ(next, 4u);
    EXPECT_EQ(ansi::LineEnd("ab\ncd", 0, &next), 2u);
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(ansi::LineEnd("ab\ncd", 3, &next), 5u);
    EXPECT_EQ(next, 5u);
}

TEST(TextUtil, FindByteFindsTheFirstHitFromAnyStart) {
    // Hits on both sides of the sixteen-byte blocks, in the tail, and bytes above 0x7F.
    std::string text(70, 'a');
    // With 70 bytes there are four blocks of sixteen and a tail of six. Positions 15 and 16 lie on
    // either side of a block edge, 47 ends the third block and 69 is the last byte of the tail.
    text[0] = 'x';
    text[15] = 'x';
    text[16] = 'x';
    text[47] = '\xE9';
    text[69] = 'x';
    const struct {
        char c;
        size_t from, want;
    } cases[] = {
        {'x', 0, 0},      {'x', 1, 15},  {'x', 16, 16},  {'x', 17, 69},      {'x', 69, 69},
        {'x', 70, ansi::npos}, {'x', 500, ansi::npos}, {'\xE9', 0, 47}, {'\xE9', 48, ansi::npos},
        {'b', 0, ansi::npos},
    };
    for (const auto& c : cases) EXPECT_EQ(ansi::FindByte(text, c.c, c.from), c.want) << c.c << " from " << c.from;
    // Every position of a single hit, from every start before and after it.
    for (size_t at = 0; at < 40; ++at) {
        // Forty bytes make two full blocks and a tail of eight, so the hit and the start pass
        // through each part.
        std::string t(40, '-');
        t[at] = '\n';
        for (size_t from = 0; from < 40; ++from)
            ASSERT_EQ(ansi::FindByte(t, '\n', from), from <= at ? at : ansi::npos) << at << " " << from;
    }
    EXPECT_EQ(ansi::FindByte("", 'x'), ansi::npos);
}

TEST(TextUtil, FindAndFindLastAgreeWithTheLibrary) {
    // Small alphabets, so that hits, near hits and block edges come often; high bytes included.
    std::mt19937 rng(18122026);
    // The fixed seed makes mt19937 give the same sequence on each run, so a failing round can be
    // repeated.
    const std::string alphabet = "ab\r\n-\xE9";
    auto random = [&](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += alphabet[rng() % alphabet.size()];
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random(rng() % 70), what = random(rng() % 5);
        const std::string_view v = text;
        // Starts range from 0 to two past the text's size, so starting beyond the end is covered
        // too.
        const size_t from = rng() % (text.size() + 3);
        // The library finds an empty pattern at the start position, but ansi::Find reports npos,
        // so that case is set apart.
        const size_t want = what.empty() ? ansi::npos : v.find(what, from);
        ASSERT_EQ(ansi::Find(text, what, from), want) << text << " | " << what << " from " << from;
        ASSERT_EQ(ansi::FindLast(text, what), what.empty() ? ansi::npos : v.rfind(what)) << text << " | " << what;
        const char c = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(ansi::FindLastByte(text, c), v.rfind(c)) << text << " | " << c;
    }
}

TEST(TextUtil, ThousandsAreGroupedInThrees) {
    // -100000 checks that the sign is not counted as a digit, which would give "-,100,000". The
    // smallest value is written as a subtraction because its positive form does not fit in a long
    // long.
    const struct {
        long long value;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},       {1000, "1,000"},          {-1234, "-1,234"},
                 {123456789, "123,456,789"}, {-100000, "-100,000"},
                 {-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) EXPECT_EQ(c.text, ansi::GroupThousands(c.value)) << c.value;
}

TEST(TextUtil, HtmlEscapingShowsTheTextAsItStands) {
    // With false, double quotes stay as they are; by default they become &quot;.
    EXPECT_EQ(ansi::EscapeHtml("<img src=\"file:///c:/x\"> & <b>", false),
              "&lt;img src=\"file:///c:/x\"&gt; &amp; &lt;b&gt;");
    // Existing entities are not recognised: the ampersand of &amp; is escaped again, so a browser
    // shows the source text literally.
    EXPECT_EQ(ansi::EscapeHtml("<a title=\"x\">&amp;"), "&lt;a title=&quot;x&quot;&gt;&amp;amp;");
    EXPECT_EQ(ansi::EscapeHtml("plain [QUOTE] text"), "plain [QUOTE] text");
}

TEST(TextUtil, AllDigitsWantsOneDigitAtLeastAndNothingElse) {
    for (const char* yes : {"0", "007", "1234567890"}) EXPECT_TRUE(ansi::AllDigits(yes)) << yes;
    // Signs, blanks and points are refused, and so is a digit of another script, here the
    // Arabic-Indic one.
    for (const char* no : {"", " 1", "1 ", "-1", "+1", "1.0", "١", "12a"}) EXPECT_FALSE(ansi::AllDigits(no)) << no;
}
