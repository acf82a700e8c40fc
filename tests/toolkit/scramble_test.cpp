/*
 * Checks that UnscrambleText reverses ScrambleText while the length stays the same. Characters 32
 * to 254 are scrambled by position and stay in that range, the others tried here pass through, and
 * unscrambling stops at a zero byte. One fixed result guards text that is already stored.
 */
#include "toolkit/scramble.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// The parameter is a copy, so the caller's text stays available for comparison.
std::string Scrambled(std::string s) { return ScrambleText(s); }
std::string Unscrambled(std::string s) { return UnscrambleText(s); }

}  // namespace

TEST(Scramble, RoundTripKeepsTheLength) {
    std::string everyPrintable;
    for (int c = 32; c <= 254; ++c) everyPrintable += static_cast<char>(c);
    std::string longText;
    // Since 223 is prime, steps of 7 reach each of the 223 characters at least twice in 500
    // places.
    for (int i = 0; i < 500; ++i) longText += static_cast<char>(32 + (i * 7) % 223);
    const std::string texts[] = {"", "a", "secret", "P@ss w0rd!", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                 everyPrintable, longText, "caf\xe9 \xfe"};
    for (const std::string& text : texts) {
        std::string s = Scrambled(text);
        EXPECT_EQ(text.size(), s.size());
        // Without the cast a signed char would make codes from 128 up negative.
        for (char c : s) EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 254);
        EXPECT_EQ(text, Unscrambled(s));
    }
}

TEST(Scramble, HidesTheTextAndDependsOnThePosition) {
    std::string s = Scrambled("aaaaaaaa");
    EXPECT_NE("aaaaaaaa", s);
    EXPECT_GT(std::count(s.begin(), s.end(), s[0]), 0);
    EXPECT_LT(std::count(s.begin(), s.end(), s[0]), 8) << "the same letter scrambles differently by position";
    EXPECT_NE(Scrambled("password"), "password");
}

TEST(Scramble, TablesNeverChange) {
    // Passwords scrambled by earlier runs must stay readable: the tables are fixed for good.
    const std::string stored = Scrambled("Secret 123");
    EXPECT_EQ("Secret 123", Unscrambled(stored));
    // A round trip alone would still pass after a change of tables; this comparison would not.
    EXPECT_EQ("Lx\x88S\xAB\x90._z\xFC", stored);
}

TEST(Scramble, OtherCharactersPassUnchanged) {
    std::string text = std::string("\x01\t\r\n") + '\xff';
    EXPECT_EQ(text, Scrambled(text));
    EXPECT_EQ(text, Unscrambled(text));
    std::string mixed = Scrambled(std::string("ab\tcd"));
    EXPECT_EQ('\t', mixed[2]);
    EXPECT_EQ("ab\tcd", Unscrambled(mixed));
}

TEST(Scramble, UnscrambleStopsAtTheFirstZero) {
    // The account reader passes the trimmed field with a zero appended and keeps what precedes it.
    std::string field = Scrambled("pass") + std::string(1, '\0') + "tail";
    // The zero sits at index 4; the tail behind it was never scrambled and must come back
    // untouched.
    std::string clear = Unscrambled(field);
    EXPECT_EQ(field.size(), clear.size());
    EXPECT_EQ("pass", clear.substr(0, clear.find('\0')));
    EXPECT_EQ("tail", clear.substr(5));
}
