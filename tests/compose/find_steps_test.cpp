#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/find_steps.h"

namespace {

// A step as the list of cases writes it: the search text, then where the match starts, or -1
// for the end of the text, or -2 for a step that does nothing.
struct Step {
    const char* search;
    int expected;
};

}  // namespace

TEST(FindStep, FindsForwardIgnoringCaseAndRestartsOnlyAfterTheEnd) {
    struct Case {
        const char* text;
        size_t advance;
        std::vector<Step> steps;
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
            const Step& s = c.steps[i];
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
