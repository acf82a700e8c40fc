/*
 * Checks the text rules behind the tag-line and sender-name fields without opening a window. The
 * search keeps its place in a position owned by the caller, so repeated calls with the same
 * variable walk through the text until they return no line. The searches here pass their text in
 * upper case, and lines match in any case. A name decision comes back as a kind and a name,
 * checked together.
 */
#include "compose/tag_line_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every line a search shows, press after press, until it reaches the end.
std::vector<std::string> AllMatches(const std::string& text, const std::string& search) {
    std::vector<std::string> found;
    size_t position = 0;
    while (auto line = NextMatchingTagLine(text, position, search)) found.push_back(*line);
    // A finished search leaves the position at the end of the text, even when the last lines did
    // not match.
    EXPECT_EQ(position, text.size());
    return found;
}

TEST(TagLineSearch, FindsLinesContainingTheTextInAnyCase) {
    struct Case {
        std::string text, search;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"one\r\nI LOVE YOU\r\nsix\r\nLove me do\r\n", "LOVE", {"I LOVE YOU", "Love me do"}},
        // An empty search shows each non-empty line; blank-only lines are not empty.
        {"a\r\n\r\n \r\nb", "", {"a", " ", "b"}},
        // A last line without its line break, and a lone LF, still end lines.
        {"x\ny\r\nlast love", "LOVE", {"last love"}},
        {"alpha\r\n", "BETA", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllMatches(c.text, c.search), c.found) << c.text;
}

TEST(TagLineSearch, GoesOnAfterTheLineShown) {
    const std::string text = "love 1\r\nno\r\nlove 3\r\n";
    size_t position = 0;
    EXPECT_EQ(NextMatchingTagLine(text, position, "LOVE"), "love 1");
    // "love 1" takes six characters and its line break two, so the next search starts at "no".
    EXPECT_EQ(position, 8u);
    EXPECT_EQ(NextMatchingTagLine(text, position, "LOVE"), "love 3");
    EXPECT_EQ(NextMatchingTagLine(text, position, "LOVE"), std::nullopt);
}

TEST(BareTagLine, TakesBlanksAndPlusesFromBothEndsOnly) {
    EXPECT_EQ(BareTagLine("  +++ Hello + world +++  "), "Hello + world");
    EXPECT_EQ(BareTagLine("+ + +"), "");
}

TEST(SenderNameChange, WhatLeavingTheFieldDoes) {
    struct Case {
        std::string yourName, typed;
        SenderNameChange::Kind kind;
        std::string name;
    };
    // Only a new name is capitalised, and its double blank stays. KeepOld returns an empty name,
    // so the caller has to supply the old one itself.
    const std::vector<Case> cases = {
        {"", "anything", SenderNameChange::KeepOld, ""},
        {"John Smith", "john smith", SenderNameChange::TakeTyped, "john smith"},
        {"John Smith", "John Smith", SenderNameChange::TakeTyped, "John Smith"},
        {"John Smith", "mary  jones", SenderNameChange::Ask, "Mary  Jones"},
        {"John Smith", "!", SenderNameChange::KeepOld, ""},
    };
    for (const Case& c : cases) {
        const SenderNameChange change = DecideSenderNameChange(c.yourName, c.typed);
        EXPECT_EQ(change.kind, c.kind) << c.typed;
        EXPECT_EQ(change.name, c.name) << c.typed;
    }
    EXPECT_EQ(SenderNameQuestion("John Smith", "Mary Jones"),
              "Change name from :\r\n\r\nJohn Smith\r\nto :\r\nMary Jones\r\n\r\nAre you sure?");
}

}  // namespace
