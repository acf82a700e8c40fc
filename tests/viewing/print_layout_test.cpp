// Plain-text printing's layout: wrapping, the header, rules, tabs and pages.
#include "viewing/print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using print_layout::PrintedLine;

namespace {

// The left indent in front of each printed piece. It leaves 70 of the 80 columns for text.
const std::string Ten(10, ' ');

std::string Words(size_t length) {
    std::string s;
    while (s.size() < length) s += "word ";
    s.resize(length);
    // Keeps the sample from ending in a blank. For 100 the loop makes exactly twenty "word ", so
    // position 99 turns from a blank into x.
    if (s.back() == ' ') s.back() = 'x';
    return s;
}

}  // namespace

TEST(PrintLayout, LinesWrapAtEightyColumnsWithTheIndent) {
    // Blanks stand at 4, 9 and so on, so the cut falls at 69. The first piece is 10 + 69 = 79
    // wide, the blank at the cut is dropped, and the other 30 characters follow indented.
    const std::string hundred = Words(100);
    // The last blank within 80 columns (indent included) is at text position 69.
    const size_t cut = hundred.rfind(' ', 69);
    // An empty line still gives one piece, the bare indent, so it takes up a printed line. Without
    // a blank in reach the text is cut hard after 70 characters; in the last case the blank at 75
    // lies too far right to be used.
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"empty", "", {Ten}},
        {"fits", std::string(70, 'a'), {Ten + std::string(70, 'a')}},
        {"75 without blanks", std::string(70, 'a') + "bbbbb", {Ten + std::string(70, 'a'), Ten + "bbbbb"}},
        {"100 with blanks", hundred, {Ten + hundred.substr(0, cut), Ten + hundred.substr(cut + 1)}},
        {"blank only in the indent range", std::string(75, 'c') + " d",
         {Ten + std::string(70, 'c'), Ten + "ccccc d"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(print_layout::WrapLine(c.line), c.pieces) << c.what;
        for (const std::string& piece : print_layout::WrapLine(c.line)) EXPECT_LE(piece.size(), 80u) << c.what;
    }
}

// Lines made only of "=" or "-" are shortened to 70, which fits beside the indent. The line of 71
// "=" and an x is not a pure rule and keeps its full length.
TEST(PrintLayout, DocumentHasTheHeaderTabsAndShortenedRules) {
    const std::string text = "a\tb\r\n" + std::string(120, '=') + "\r\n" + std::string(120, '-') + "\r\n" +
                             std::string(71, '=') + "x\r\n\r\nend";
    const std::vector<std::string> expected = {
        "Message from : Ann <ann@example.com>",
        "Subject      : Lunch",
        std::string(50, '-'),
        "a        b",
        std::string(70, '='),
        std::string(70, '-'),
        std::string(71, '=') + "x",
        "",
        "end",
    };
    EXPECT_EQ(print_layout::DocumentLines("Ann <ann@example.com>", "Lunch", text), expected);
    // 120 "=" prints as one piece of 80.
    const auto printed = print_layout::LayOut(expected);
    // Index 4 is the same in both lists because each line before it fits in one piece.
    EXPECT_EQ(printed[4].text, Ten + std::string(70, '='));
    EXPECT_EQ(printed[5].text, Ten + std::string(70, '-'));
}

// Only the end is trimmed, with blanks and line breaks removed in any mixture; text of nothing
// else becomes empty.
TEST(PrintLayout, ViewerTextLosesTrailingBlanksAndBreaks) {
    EXPECT_EQ(print_layout::TrimViewerText("text  \r\n" + std::string(6000, ' ')), "text");
    EXPECT_EQ(print_layout::TrimViewerText(" \r\n  "), "");
}

TEST(PrintLayout, SixtyLinesFillOnePageAndTheNextLineStartsAnother) {
    struct Case {
        int bodyLines;
        size_t printed;
        int pages;
    } cases[] = {{56, 59, 1}, {57, 60, 1}, {58, 61, 2}, {117, 120, 2}, {118, 121, 3}};
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.bodyLines; ++i) text += "line " + std::to_string(i) + "\r\n";
        const auto printed = print_layout::LayOut(print_layout::DocumentLines("Ann", "Lunch", print_layout::TrimViewerText(text)));
        ASSERT_EQ(printed.size(), c.printed) << c.bodyLines;
        EXPECT_EQ(printed.back().page + 1, c.pages) << c.bodyLines;
        for (size_t i = 0; i < printed.size(); ++i) {
            EXPECT_EQ(printed[i].page, static_cast<int>(i / 60)) << i;
            EXPECT_EQ(printed[i].line, static_cast<int>(i % 60) + 1) << i;
        }
    }
}
