/*
 * Checks the text functions behind the compose window: choosing and framing the tag line, keeping
 * the history of working theme lines, numbering the lines of a view and warning about no-reply
 * addresses. Most cases sit in tables of inputs and expected results, and a loop feeds them to the
 * function. Two functions also write back through their arguments, one the tag option with its
 * line and the other a changed flag, so those loops check the arguments after the call as well as
 * the returned text.
 */
#include "compose/compose_texts.h"
#include <gtest/gtest.h>

namespace {

const std::string BuiltIn = "+++ My #1 Tag line is: I LOVE OSTRA MAIL! +++";

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

}  // namespace

// An option is compared as text: "02" is unknown although "2" is known. An unknown option is
// replaced by "2" together with the built-in line, while a known one leaves the stored line as
// typed: " +++ Be kind +  " stays so although "+++ Be kind +++" is shown.
TEST(ComposeTagLine, TheOptionChoosesTheTextAndAnUnknownOneFallsBackToTheBuiltInLine) {
    const struct {
        const char* option;
        const char* tagLine;
        const char* picked;
        std::string shown;
        const char* optionAfter;
        std::string tagLineAfter;
    } cases[] = {
        {"1", "mine", "from the file", "+++ from the file +++", "1", "mine"},
        {"1", "mine", "  ++ picked +++ ", "+++ picked +++", "1", "mine"},
        {"1", "mine", "", "", "1", "mine"},
        {"2", "mine", "picked", "+++ mine +++", "2", "mine"},
        {"2", " +++ Be kind +  ", "", "+++ Be kind +++", "2", " +++ Be kind +  "},
        {"2", "a + b", "", "+++ a + b +++", "2", "a + b"},
        {"2", " + ++  + ", "", "", "2", " + ++  + "},
        {"3", "mine", "picked", "", "3", "mine"},
        {"", "mine", "picked", BuiltIn, "2", BuiltIn},
        {"4", "mine", "picked", BuiltIn, "2", BuiltIn},
        {"02", "mine", "picked", BuiltIn, "2", BuiltIn},
    };
    for (const auto& c : cases) {
        // Fresh copies, since the call may rewrite both.
        std::string option = c.option, tagLine = c.tagLine;
        EXPECT_EQ(ComposeTagLineText(option, tagLine, c.picked), c.shown) << c.option << " / " << c.tagLine;
        EXPECT_EQ(option, c.optionAfter) << c.option;
        EXPECT_EQ(tagLine, c.tagLineAfter) << c.option;
    }
}

// Blanks and plus signs are stripped from the two ends before the frame goes on, so wrapping a
// framed line again changes nothing. Text that is left empty gets no frame.
TEST(ComposeTagLine, WrappingKeepsInnerPlusSignsAndBlanks) {
    EXPECT_EQ(WrapTagLine("+++ x +++"), "+++ x +++");
    EXPECT_EQ(WrapTagLine("+x+"), "+++ x +++");
    EXPECT_EQ(WrapTagLine("  one  two  "), "+++ one  two +++");
    EXPECT_EQ(WrapTagLine("c++ rules"), "+++ c++ rules +++");
    EXPECT_EQ(WrapTagLine("   "), "");
    EXPECT_EQ(WrapTagLine(""), "");
}

TEST(ComposeHistoryLines, TheWorkingThemeLineIsAddedOnceAndTheListKeptToItsLength) {
    const std::string theme = "\"Default\",\"c:\\oml\\om_data\\pics\\sky.jpg\"";
    std::vector<std::string> thirty = Numbered(30);
    std::vector<std::string> lastTwentyFive(thirty.end() - 25, thirty.end());
    std::vector<std::string> thirtyWithTheme = thirty;
    thirtyWithTheme[3] = theme;
    std::vector<std::string> lastTwentyFourAndTheme(thirty.end() - 24, thirty.end());
    lastTwentyFourAndTheme.push_back(theme);
    const struct {
        const char* what;
        std::string line;
        std::vector<std::string> before;
        int maxLines;
        std::vector<std::string> after;
        bool changed;
    } cases[] = {
        {"new line, empty file", theme, {}, 25, {theme}, true},
        {"new line appended", theme, {"a", "b"}, 25, {"a", "b", theme}, true},
        {"present line not added", theme, {"a", theme, "b"}, 25, {"a", theme, "b"}, false},
        {"present only in other case", "\"DEFAULT\"", {"\"Default\""}, 25, {"\"Default\"", "\"DEFAULT\""}, true},
        {"30 lines cut though nothing added", theme, thirtyWithTheme,
         25, std::vector<std::string>(thirtyWithTheme.end() - 25, thirtyWithTheme.end()), true},
        {"30 lines, new line", theme, thirty, 25, lastTwentyFourAndTheme, true},
        {"full list, line present", "line 30", lastTwentyFive, 25, lastTwentyFive, false},
        {"limit of 2", "c", {"a", "b"}, 2, {"b", "c"}, true},
        {"limit 0 means 25", theme, thirty, 0, lastTwentyFourAndTheme, true},
        {"empty line", "", thirty, 25, thirty, false},
        {"temp folder line", "\"x\",\"c:\\oml\\om_data\\om_system\\om_temp\\a.jpg\"", thirty, 25, thirty, false},
        {"temp folder line, other case", "\"x\",\"C:\\OML\\OM_Data\\OM_System\\OM_Temp\\a.jpg\"", {"a"}, 25, {"a"},
         false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unset
        // fails.
        bool changed = !c.changed;
        EXPECT_EQ(UpdatedComposeHistory(c.line, c.before, c.maxLines, changed), c.after) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
    }
}

TEST(NumberedView, EveryLineGetsItsNumberRightAlignedInFourPlaces) {
    const struct {
        std::string text;
        std::string numbered;
    } cases[] = {
        {"one", "[   1]  one\r\n"},
        {"one\r\ntwo", "[   1]  one\r\n[   2]  two\r\n"},
        {"one\r\n\r\nthree\r\n", "[   1]  one\r\n[   2]  \r\n[   3]  three\r\n[   4]  \r\n"},
        {"a\nb\rc", "[   1]  a\nb\rc\r\n"},  // only CR LF ends a line
    };
    for (const auto& c : cases) EXPECT_EQ(NumberedViewText(c.text), c.numbered) << c.text;
}

TEST(NumberedView, NumbersAboveFourDigitsKeepTheirLastFour) {
    std::string text;
    for (int i = 1; i <= 10012; ++i) text += (i == 1 ? "" : "\r\n") + std::to_string(i);
    const std::string numbered = NumberedViewText(text);
    const struct {
        int line;
        const char* expected;
    } cases[] = {
        {9, "[   9]  9\r\n"},
        {10, "[  10]  10\r\n"},
        {999, "[ 999]  999\r\n"},
        {9999, "[9999]  9999\r\n"},
        {10000, "[0000]  10000\r\n"},
        {10012, "[0012]  10012\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(numbered.find(std::string("\r\n") + c.expected), std::string::npos) << c.line;
    // A number adds 8 characters, four places in brackets and two blanks, and the last line gains
    // a CR LF: 10012 * 8 + 2 = 80098.
    EXPECT_EQ(numbered.size() - text.size(), 10012u * 8 + 2);
}

// The prefix must start the address and reach up to the @, so a name before it, a leading blank or
// a missing @ means no warning.
TEST(NoReply, TheKnownPrefixesInAnyCaseAreWarnedAbout) {
    const struct {
        const char* address;
        bool warned;
    } cases[] = {
        {"noreply@shop.example", true},
        {"no_reply@shop.example", true},
        {"No-Reply@Shop.Example", true},
        {"do-not-reply@bank.example", true},
        {"DO-NOT-REPLY@bank.example", true},
        {"Do_Not_Reply@bank.example", true},
        {"xreply@shop.example", false},
        {"reply@shop.example", false},
        {"noreply.shop@example", false},
        {"ann.noreply@shop.example", false},
        {" noreply@shop.example", false},
        {"noreply", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNoReplyAddress(c.address), c.warned) << c.address;
}

TEST(NoReply, TheWarningNamesTheAddressInLowerCase) {
    EXPECT_EQ(NoReplyWarningText("No-Reply@Shop.Example"),
              "ATTENTION\r\n\r\nAre you sure you want to send a message to...\r\n\r\nno-reply@shop.example ?");
}
