#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "compose/find_steps.h"

namespace {

// A step as the list of cases writes it: the search text, then where the match starts, or -1
// for the end of the text, or -2 for a step that does nothing.
struct SearchStep {
    const char* search;
    int expected;
};

}  // namespace

TEST(FindStep, FindsForwardIgnoringCaseAndRestartsOnlyAfterTheEnd) {
    struct Case {
        const char* text;
        size_t advance;
        std::vector<SearchStep> steps;
    } cases[] = {
        {"ABab", 1, {{"ab", 0}, {"ab", 2}, {"ab", -1}, {"ab", 0}}},
        {"aaa", 1, {{"aa", 0}, {"aa", 1}, {"aa", -1}}},
        // A changed search text starts again at the top.
        {"x ab x ab", 1, {{"ab", 2}, {"x", 0}, {"x", 5}, {"AB", 2}}},
        // A blank search does nothing and keeps the position.
        {"ab ab", 1, {{"ab", 0}, {"  ", -2}, {"", -2}, {"ab", 3}}},
        // The replace dialog moves behind the replacement; with an empty one it stays on the match.
        {"a a", 2, {{"a", 0}, {"a", 2}, {"a", -1}}},
        {"a a", 0, {{"a", 0}, {"a", 0}, {"a", 0}}},
        {"", 1, {{"a", -1}}},
    };
    for (const Case& c : cases) {
        FindMemory memory;
        int fromStart = 1;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const SearchStep& s = c.steps[i];
            const FindStepResult r = FindStep(memory, fromStart, s.search, c.text, c.advance);
            const int got = !r.searched ? -2 : !r.found ? -1 : static_cast<int>(r.start);
            EXPECT_EQ(got, s.expected) << c.text << " step " << i;
            if (r.found) {
                EXPECT_EQ(r.length, std::string(s.search).size());
            }
        }
    }
}

TEST(FindStep, TheSharedStartOverFlagRestartsAndIsCleared) {
    FindMemory memory;
    int fromStart = 0;
    EXPECT_EQ(FindStep(memory, fromStart, "b", "b b b", 1).start, 0u);
    EXPECT_EQ(FindStep(memory, fromStart, "b", "b b b", 1).start, 2u);
    fromStart = 1;  // the other dialog opened, or a text was imported
    EXPECT_EQ(FindStep(memory, fromStart, "b", "b b b", 1).start, 0u);
    EXPECT_EQ(fromStart, 0);
    // A position beyond a text that has since become shorter reports the end.
    memory.nextPosition = 50;
    EXPECT_FALSE(FindStep(memory, fromStart, "b", "b b b", 1).found);
    EXPECT_EQ(fromStart, 1);
}

// Replace All's searches through the scan, each replacement also made in a plain copy of the
// text: every answer must be the copy's own search, whatever the lengths of the replacements.
TEST(ReplaceAllScan, FollowsEachReplacementAsAFreshReadingWould) {
    struct Case {
        const char* text;
        const char* needle;  // lower case
        const char* replacement;
        const char* result;
    } cases[] = {
        {"Kettle and KETTLE\r\nkettle", "kettle", "tea urn", "tea urn and tea urn\r\ntea urn"},
        {"ababab", "ab", "", ""},
        {"a a a", "a", "aa", "aa aa aa"},  // a replacement holding the search text is passed over
        {"xxAbxxaBxx", "ab", "Q", "xxQxxQxx"},
        {"no match here", "ab", "Q", "no match here"},
    };
    for (const Case& c : cases) {
        std::string copy = c.text;
        ReplaceAllScan scan(copy);
        const std::string replacement = c.replacement, needle = c.needle;
        for (size_t from = 0;;) {
            ASSERT_TRUE(scan.Covers(from)) << c.text;
            const size_t at = scan.Find(needle, from);
            std::string lower = copy;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            ASSERT_EQ(at, lower.find(needle, from)) << c.text << " from " << from;
            if (at == std::string::npos) break;
            copy.replace(at, needle.size(), replacement);
            ASSERT_TRUE(scan.Replaced(at, at + needle.size(), replacement.size())) << c.text;
            ASSERT_EQ(scan.Length(), copy.size()) << c.text;
            from = at + replacement.size();
        }
        EXPECT_EQ(copy, c.result);
    }
}

TEST(ReplaceAllScan, RefusesWhatItCannotFollowUntilReadAnew) {
    ReplaceAllScan scan("ab ab ab");
    ASSERT_TRUE(scan.Replaced(3, 5, 4));  // "ab ab ab" -> "ab XXXX ab"
    EXPECT_FALSE(scan.Covers(5));         // inside the replacement
    EXPECT_EQ(scan.Find("ab", 5), std::string::npos);
    EXPECT_EQ(scan.Find("ab", 7), 8u);
    EXPECT_FALSE(scan.Replaced(0, 2, 1));   // before the last replacement
    EXPECT_FALSE(scan.Replaced(8, 20, 1));  // beyond the end
    scan.Reset("ab XXXX ab");
    EXPECT_TRUE(scan.Covers(0));
    EXPECT_EQ(scan.Find("ab", 0), 0u);
    EXPECT_EQ(scan.Length(), 10u);
}
