/*
 * Checks the two helpers that work on command names: FilterCommands, which returns the zero-based
 * positions of the matching names in list order, and CommandNumberOf, which reads the number at
 * the front of a name. Each test walks a table of cases and prints the input that fails.
 */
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

// The capital sits 0x20 below its small letter for \xC9 and \xE9, but 0x10 below it for \x8A and
// \x9A, and \x9F pairs with \xFF, so no single offset can fold them all.
TEST(CommandFilter, AccentedLettersMatchInEitherCaseAsTheCodePageFoldsThem) {
    // Windows-1252: the capitals of the upper half, and the four that sit below it.
    const std::vector<std::string> names = {"01 - \x8Akoda", "02 - Caf\xE9", "03 - \x9Fves", "04 - \x8Euvre \x8C", "05 - 6\xF73"};
    const struct {
        const char* filter;
        std::vector<int> kept;
    } cases[] = {
        {"\x9A", {0}}, {"\x8A", {0}}, {"CAF\xC9", {1}}, {"\xFF", {2}}, {"\x9Euvre", {3}}, {"\x9C", {3}},
        {"\xD7", {}},  // the multiplication sign is no capital of the division sign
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
