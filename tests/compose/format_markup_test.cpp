/*
 * Checks the functions that turn selected editor text into HTML or bracket markup: tags,
 * alignment, blockquotes, lists and text areas. They take strings and return strings, so no window
 * is needed and the cases are plain tables of calls and expected texts. A last test settles which
 * typed texts count as a whole number.
 */
#include "compose/format_markup.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatMarkup, EachCommandTurnsTheSelectionIntoItsMarkup) {
    struct Case {
        const char* name;
        // Filled by the call written in the table, so the functions have all run before the loop
        // starts comparing.
        std::string result;
        std::string expected;
    };
    // Some rows pin down less obvious rules. A border width that is no number, such as 3x", falls
    // back to 1, which also keeps its quote out of the style attribute. Two bare line breaks count
    // as both leading and trailing ones, so four come out around a single empty item. When the
    // opening is "[CODE]", the third argument of ListText is the closing tag instead of a list
    // type, and no items are made.
    const Case cases[] = {
        {"bold over two lines", WrapInTag("b", "one\r\ntwo"), "<b>one\r\ntwo</b>"},
        {"italic", WrapInTag("i", "x"), "<i>x</i>"},
        {"underline", WrapInTag("u", "x"), "<u>x</u>"},
        {"align left", AlignedText(1, "a\r\nb"), "<div align=\"left\">a\r\nb</div>"},
        {"align right", AlignedText(2, "a"), "<div align=\"right\">a</div>"},
        {"center", AlignedText(3, "a"), "<center>a</center>"},
        {"justify", AlignedText(4, "a"), "<div align=\"justify\">a</div>"},
        // Four lines, the first ending in a blank and the third starting with one: one blank each.
        {"reformat", AlignedText(5, "one \r\ntwo\r\n three\r\nfour"), "one two three four"},
        {"reformat of one line", AlignedText(5, "just  one "), "just  one "},
        {"blockquote with border, trimmed",
         BlockquoteText(" \r\n quoted\r\nlines \r\n\r\n", true, "000000", "1", "Dotted"),
         "<blockquote style=\"margin-left: 50px; margin-right: 50px; padding: 20px; border: #000000 1px Dotted\">"
         "quoted\r\nlines</blockquote>"},
        {"blockquote without border, trimmed", BlockquoteText("\r\n  q  \r\n", false, "FF0000", "3", "Solid"),
         "<blockquote>q</blockquote>"},
        {"blockquote width as typed", BlockquoteText("q", true, "12A000", "12", "Groove"),
         "<blockquote style=\"margin-left: 50px; margin-right: 50px; padding: 20px; border: #12A000 12px Groove\">"
         "q</blockquote>"},
        {"blockquote width no number", BlockquoteText("q", true, "000000", "3x\"", "Solid"),
         "<blockquote style=\"margin-left: 50px; margin-right: 50px; padding: 20px; border: #000000 1px Solid\">"
         "q</blockquote>"},
        {"list of two lines, disc", ListText("one\r\ntwo", "<ul type=", "disc"),
         "<ul type=\"disc\">\r\n<li>one</li>\r\n<li>two</li></ul>"},
        {"list roman", ListText("one\r\ntwo", "<ol type=", "I"),
         "<ol type=\"I\">\r\n<li>one</li>\r\n<li>two</li></ol>"},
        {"list from CR LF only: both counts 2", ListText("\r\n\r\n", "<ul type=", "square"),
         "\r\n\r\n<ul type=\"square\">\r\n<li></li></ul>\r\n\r\n"},
        {"list with an empty middle line", ListText("a\r\n\r\nc", "<ol type=", "a"),
         "<ol type=\"a\">\r\n<li>a</li>\r\n<li></li>\r\n<li>c</li></ol>"},
        {"list keeps its outer line breaks", ListText("\r\na\r\nb\r\n", "<ol type=", "1"),
         "\r\n<ol type=\"1\">\r\n<li>a</li>\r\n<li>b</li></ol>\r\n"},
        {"text area in lower-case tags, untrimmed", ListText(" x\r\n", "[CODE]", "[/CODE]"),
         "[code]\r\n x\r\n\r\n[/code]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(FormatMarkup, EveryListStyleOpensAndClosesItsOwnList) {
    struct Case {
        // Ends at the equals sign; ListText adds the quoted type and the closing bracket.
        const char* opening;
        const char* type;
        const char* close;
    };
    const Case cases[] = {{"<ul type=", "disc", "</ul>"},   {"<ul type=", "square", "</ul>"},
                          {"<ul type=", "circle", "</ul>"}, {"<ol type=", "1", "</ol>"},
                          {"<ol type=", "A", "</ol>"},      {"<ol type=", "a", "</ol>"},
                          {"<ol type=", "I", "</ol>"},      {"<ol type=", "i", "</ol>"}};
    // The expected text is put together from the row, so "disc" gives <ul type="disc">, a line
    // break, <li>x</li> and </ul>. The closing tag has to follow from the opening, as it is never
    // passed in.
    for (const Case& c : cases)
        EXPECT_EQ(ListText("x", c.opening, c.type),
                  std::string(c.opening) + "\"" + c.type + "\">\r\n<li>x</li>" + c.close) << c.type;
}

// Blanks may surround the number but not split it, and a sign needs a digit behind it: " 7 "
// passes, "1 2" and "-" do not.
TEST(FormatMarkup, WholeNumbersTakeASignAndBlanksAndNothingElse) {
    for (const char* yes : {"0", "12", " 7 ", "-1", "+3"}) EXPECT_TRUE(IsWholeNumber(yes)) << yes;
    for (const char* no : {"", " ", "-", "1.5", "3px", "x", "1 2"}) EXPECT_FALSE(IsWholeNumber(no)) << no;
}

}  // namespace
