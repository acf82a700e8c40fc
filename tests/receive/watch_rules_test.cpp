// The mail watch's rules without windows: the watched words, the alert of a cycle, the status
// lines, the dialog's options, the status window's place, size and caption. Built natively too.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "receive/watch_rules.h"

namespace {

// The byte that closes each field of a message row.
const char kField = '\xFF';

// Builds a row of five fields, each closed by the separator: "1", "1", a blank, the sender and the
// subject. The tests below vary only the last two.
std::string Row(const std::string& from, const std::string& subject) {
    return std::string("1") + kField + "1" + kField + " " + kField + from + kField + subject + kField;
}

}  // namespace

// The three fields are split at blanks, empty pieces are dropped and the rest keep their order, so
// "order  invoice" and " Paris " give three words. Upper-casing covers accented letters of the
// single-byte character set (E9 becomes C9). With anyText set the list is empty, whatever the
// fields hold.
TEST(WatchRules, WordListTakesEveryPieceOfTheFieldsInOrderUpperCased) {
    struct Case {
        std::array<std::string, 3> words;
        int anyText;
        std::vector<std::string> list;
    } cases[] = {
        {{"order  invoice", "", " Paris "}, 0, {"ORDER", "INVOICE", "PARIS"}},
        {{"", "b\xE9zier", "x"}, 0, {"B\xC9ZIER", "X"}},
        {{"order", "invoice", ""}, 1, {}},
        {{"", "   ", ""}, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WatchWordList(c.words, c.anyText), c.list) << c.words[0];
}

// The number of rows is compared with the previous count, and a change in either direction counts.
// With two rows and a previous count of 5, "Reorder of parts" contains ORDER once upper-cased, so
// there is an alert. An empty mailbox gives none, although 0 differs from 2.
TEST(WatchRules, AlertNeedsAChangedCountAndInWordModeAWordAnywhereInARow) {
    const std::vector<std::string> two = {Row("ann@a.org", "Lunch"), Row("bob@b.org", "Reorder of parts")};
    const std::vector<std::string> plain = {Row("ann@a.org", "Lunch"), Row("bob@b.org", "Hello")};
    const std::vector<std::string> order = {"ORDER"};
    const std::vector<std::string> none;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int previous, anyText;
        std::vector<std::string> words;
        bool alert, match;
    } cases[] = {
        {"any: count grew", plain, 1, 1, none, true, false},
        {"any: count fell", plain, 3, 1, none, true, false},
        {"any: same count", plain, 2, 1, none, false, false},
        {"any: nothing waiting", {}, 2, 1, none, false, false},
        {"word inside a longer word", two, 1, 0, order, true, true},
        {"falling count, a row still holds the word", two, 5, 0, order, true, true},
        {"changed count without the word", plain, 1, 0, order, false, false},
        {"word found but same count", two, 2, 0, order, false, false},
        {"word in the sender", {Row("orders@shop.com", "Hi")}, 0, 0, order, true, true},
        {"second word of the list", two, 0, 0, {"INVOICE", "LUNCH"}, true, true},
    };
    for (const Case& c : cases) {
        const WatchAlertDecision d = DecideWatchAlert(c.rows, c.previous, c.anyText, c.words);
        EXPECT_EQ(d.alert, c.alert) << c.name;
        // match is true only for an alert that a word caused: it stays false in any-text mode, and
        // also when a row holds the word but the count is unchanged.
        EXPECT_EQ(d.match, c.match) << c.name;
    }
}

TEST(WatchRules, StatusLinesNameTheAccountsAndTheirCountsAsTheCycleGoes) {
    const std::vector<WatchAccountLine> accounts = {
        {'1', "Home", 4}, {'0', "Old", 9}, {'1', "Work", 12}, {' ', "Odd", 1}, {'1', "Club", 0}};
    // The number is the account's place in the whole list, so leaving out the second one gives 1,
    // 3, 4, 5. Only '0' is left out here, while the cycle lines below show only accounts marked
    // '1'; the blank one therefore appears here but not there.
    EXPECT_EQ(WatchOpeningLines(accounts),
              (std::vector<std::string>{"  Account  1", "  Account  3", "  Account  4", "  Account  5"}));
    EXPECT_EQ(WatchCycleLines(accounts, 0), (std::vector<std::string>{"?\t- Home", "?\t- Work", "?\t- Club"}));
    // The second argument counts the accounts already passed, including those that are not shown.
    // After 3, Home, Old and Work are done, so Club still has a question mark; after 5 it shows
    // its count of 0.
    EXPECT_EQ(WatchCycleLines(accounts, 3), (std::vector<std::string>{" 4\t- Home", " 12\t- Work", "?\t- Club"}));
    EXPECT_EQ(WatchCycleLines(accounts, 5), (std::vector<std::string>{" 4\t- Home", " 12\t- Work", " 0\t- Club"}));
}

// Choosing ANY clears the words. Fields with nothing but blanks turn ANY on, yet stay as they were
// typed. A pause that is below 1 or not a number becomes "1", while " 7" is a valid number and
// keeps its blank.
TEST(WatchRules, StartSettlesTheDialogsOptions) {
    struct Case {
        const char* name;
        WatchDialogFields in;
        std::array<std::string, 3> words;
        int anyText;
        std::string pause;
    } cases[] = {
        {"words kept", {{"order", "", "x y"}, 0, 0, "5", ""}, {"order", "", "x y"}, 0, "5"},
        {"ANY empties the words", {{"order", "b", "c"}, 1, 0, "5", ""}, {"", "", ""}, 1, "5"},
        {"no word turns ANY on", {{" ", "", "  "}, 0, 0, "2", ""}, {" ", "", "  "}, 1, "2"},
        {"pause 0", {{"a", "", ""}, 0, 0, "0", ""}, {"a", "", ""}, 0, "1"},
        {"pause text", {{"a", "", ""}, 0, 0, "soon", ""}, {"a", "", ""}, 0, "1"},
        {"pause negative", {{"a", "", ""}, 0, 0, "-4", ""}, {"a", "", ""}, 0, "1"},
        {"pause empty", {{"a", "", ""}, 0, 0, "", ""}, {"a", "", ""}, 0, "1"},
        {"pause with blanks", {{"a", "", ""}, 0, 0, " 7", ""}, {"a", "", ""}, 0, " 7"},
    };
    for (const Case& c : cases) {
        const WatchDialogFields out = WatchStartOptions(c.in);
        EXPECT_EQ(out.words, c.words) << c.name;
        EXPECT_EQ(out.anyText, c.anyText) << c.name;
        EXPECT_EQ(out.pause, c.pause) << c.name;
    }
}

// Text that is not a number counts as 0, so "abc" opens as 3 and steps up to 1. Stepping up has no
// lower limit: "-2" gives "-1". Stepping down changes only values above 1 and otherwise returns
// the text untouched, so "1" stays "1" and "abc" stays "abc".
TEST(WatchRules, PauseFieldOpensAtThreeBelowOneAndStepsDownNoFurtherThanOne) {
    struct Case {
        std::string stored, opening, plus, minus;
    } cases[] = {
        {"5", "5", "6", "4"},  {"1", "1", "2", "1"},  {"0", "3", "1", "0"},
        {"", "3", "1", ""},    {"abc", "3", "1", "abc"}, {"-2", "3", "-1", "-2"},
        {"99", "99", "100", "98"}, {"2", "2", "3", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WatchOpeningPause(c.stored), c.opening) << c.stored;
        EXPECT_EQ(WatchPausePlus(c.stored), c.plus) << c.stored;
        EXPECT_EQ(WatchPauseMinus(c.stored), c.minus) << c.stored;
    }
}

// Only when both values are 0 or empty does the place count as unsaved; a single 0 is a real
// position at the edge.
TEST(WatchRules, StatusWindowGoesToTheCornerWhenUnsavedAndStaysOnTheScreen) {
    struct Case {
        std::string left, top;
        int x, y;
        bool corner;
    } cases[] = {
        {"0", "0", 900, 600, true},   {"", "", 900, 600, true},     {"5000", "20", 900, 20, false},
        {"30", "4000", 30, 600, false}, {"0", "50", 0, 50, false},   {"120", "0", 120, 0, false},
        {"900", "600", 900, 600, false},
    };
    for (const Case& c : cases) {
        // 900 and 600 are the largest left and top allowed, and also the corner itself. A saved
        // 5000 is cut to 900 while its top of 20 is kept. Saved values of exactly 900 and 600 give
        // the same place, but corner stays false.
        const WatchWindowPlace place = PlaceWatchWindow(c.left, c.top, 900, 600);
        EXPECT_EQ(place.left, c.x) << c.left << "," << c.top;
        EXPECT_EQ(place.top, c.y) << c.left << "," << c.top;
        EXPECT_EQ(place.corner, c.corner) << c.left << "," << c.top;
    }
}

TEST(WatchRules, CaptionSaysMailOnlyWhenTheWindowIsNotSeenAndAWordWasFound) {
    // The first argument tells whether the window is seen, the second whether a word was found.
    // The suffix brings its own leading blank, so it can go straight behind the caption.
    EXPECT_EQ(WatchCaptionSuffix(false, true), " MAIL!");
    EXPECT_EQ(WatchCaptionSuffix(true, true), "");
    EXPECT_EQ(WatchCaptionSuffix(false, false), "");
}
