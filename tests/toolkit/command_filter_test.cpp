#include "toolkit/command_filter.h"
#include <gtest/gtest.h>

TEST(CommandFilter, KeepsTheNamesHoldingTheFilterInAnyCase) {
    const std::vector<std::string> names = {"21 - RUN", "23 - Screen shot", "24 - Show All", "15 - New message"};
    const struct {
        const char* filter;
        std::vector<int> kept;
    } cases[] = {
        {"sh", {1, 2}}, {"SH", {1, 2}}, {"sH", {1, 2}}, {"", {0, 1, 2, 3}}, {"xyz", {}},
        {"F5", {}},      // keys are not searched
        {"2", {0, 1, 2}}, {" - ", {0, 1, 2, 3}}, {"run", {0}}, {"all", {2}},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterCommands(names, c.filter), c.kept) << c.filter;
}

TEST(CommandFilter, TheNumberComesFromTheFirstTwoCharacters) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{"24 - Show All", 24}, {"05 - Check", 5}, {"", 0}, {"Show", 0}, {"7 - x", 7},
                 {"123 - x", 12}, {" 9 - x", 9}};
    for (const auto& c : cases) EXPECT_EQ(CommandNumberOf(c.name), c.number) << c.name;
}
