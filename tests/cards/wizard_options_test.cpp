/*
 * Checks the fixed lists of choices the wizard offers and how stored text is matched to them. All
 * lists lie end to end in one table, and a group is a view of its own stretch. Stored text is
 * turned into an index within a group, falling back to the first entry, and reveal entries also
 * carry a number that is read from their text. The exact blanks matter throughout, since both
 * lookups depend on them.
 */
#include "cards/wizard_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using G = WizardOptionGroup;

}  // namespace

TEST(WizardOptions, GroupsSplitTheTableInOrderWithEveryEntryFilled) {
    struct Row {
        G group;
        size_t size;
        std::string_view first, last;
    };
    const Row rows[] = {
        {G::Placements, 4, "Vertical - Image Top", "Horizontal - Image Right"},
        {G::ScrollDirections, 9, "No scroll", "Down-Right"},
        {G::BorderStyles, 9, "none", "Solid"},
        {G::OuterBorderStyles, 3, "none", "Solid"},
        {G::RevealTransitions, 25, "    No Transition", "23  Completely Random"},
        {G::SlideTransitions, 37, "  Wipe - Gradient", "  ZigZag"},
    };
    size_t total = 0;
    for (const Row& r : rows) {
        const auto options = WizardOptions(r.group);
        SCOPED_TRACE(std::string(r.first));
        // Stops here on a wrong size, because front() and back() below must not be called on an
        // empty list.
        ASSERT_EQ(options.size(), r.size);
        EXPECT_EQ(options.front(), r.first);
        EXPECT_EQ(options.back(), r.last);
        // Compares addresses, not texts: a group has to start exactly where the one before it
        // ended. The starts are 0, 4, 13, 22, 25 and 50, and the total of 87 shows that nothing is
        // left over.
        EXPECT_EQ(options.data(), WizardOptionTable.data() + total);
        total += r.size;
    }
    EXPECT_EQ(total, 87u);
    for (std::string_view text : WizardOptionTable) EXPECT_FALSE(text.empty());
}

TEST(WizardOptions, EntriesKeepTheirBlanks) {
    // The four groups before the reveal list take 25 places. Its first entry has no number, so
    // number 7 is at index 8 of the list.
    EXPECT_EQ(WizardOptionTable[4 + 9 + 9 + 3 + 8], " 7  Wipe LEFT");
    EXPECT_EQ(WizardOptions(G::RevealTransitions)[11], "10  Checkerboard Across");
    EXPECT_EQ(WizardOptions(G::SlideTransitions)[16], "  Fade");
    for (std::string_view text : WizardOptions(G::SlideTransitions)) {
        EXPECT_EQ(text.substr(0, 2), "  ");
        // Exactly two blanks: a third would show here.
        EXPECT_NE(text[2], ' ');
    }
    // Every numbered reveal entry carries its own number in the first two places.
    const auto reveal = WizardOptions(G::RevealTransitions);
    for (int n = 0; n <= 23; ++n) EXPECT_EQ(RevealTransitionNumber(reveal[n + 1]), n) << reveal[n + 1];
}

// The result is an index within the group, not within the whole table. Text that is not found
// gives 0, the same as a match with the first entry, so a caller cannot tell the two apart.
TEST(WizardOptions, StoredTextSelectsItsEntryOrTheFirst) {
    struct Row {
        G group;
        std::string_view stored;
        int index;
    };
    const Row rows[] = {
        {G::Placements, "Horizontal - Image Left", 2},
        {G::Placements, "", 0},
        {G::Placements, "horizontal - image left", 0},  // letter case counts
        {G::OuterBorderStyles, "Outset", 0},            // a border style the outer list lacks
        {G::OuterBorderStyles, "Solid", 2},
        {G::BorderStyles, "Solid", 8},
        {G::ScrollDirections, "Up-Left", 5},
        {G::SlideTransitions, "Fade", 16},              // the profile reader drops the blanks
        {G::SlideTransitions, "  Fade  ", 16},
        {G::SlideTransitions, "  Inset", 17},
        {G::RevealTransitions, " 7  Wipe LEFT", 8},
        {G::RevealTransitions, "7  Wipe LEFT", 0},      // only slide transitions are trimmed
    };
    for (const Row& r : rows) EXPECT_EQ(WizardOptionIndex(r.group, r.stored), r.index) << r.stored;
}

// "7  Wipe LEFT" still gives 7, because a digit followed by a blank is accepted. Anything above
// 23, a sign or a letter in these places gives -1, the same as no transition.
TEST(WizardOptions, RevealNumberIsReadOnlyFromTheFirstTwoPlaces) {
    struct Row {
        std::string_view stored;
        int number;
    };
    const Row rows[] = {
        {"    No Transition", -1}, {"No Transition", -1}, {"", -1},  {" 7  Wipe LEFT", 7},
        {"7  Wipe LEFT", 7},       {"23  Completely Random", 23},    {"24", -1},
        {"99  Made up", -1},       {"-1", -1},            {"1x", -1}, {" 0", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(RevealTransitionNumber(r.stored), r.number) << r.stored;
}
