/*
 * Checks the help style sheet as exact text: a complete expected sheet is held as a list of lines,
 * and each sheet test compares HelpStyleSheet's whole result with that list, either as it stands
 * or with chosen lines swapped. A change to any space, letter case or line order in the generated
 * sheet therefore fails. Replacements are addressed by position, so the list and the index
 * constants have to move together. Separate tests cover how typed font sizes are tidied and which
 * values the default colours carry.
 */
#include "accessories/help_style.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ends every line, the last one included, with a carriage return and line feed, so the expected
// sheet closes with a line break after its final brace. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The sheet of the large set for the colours a fresh settings file gives, font size 12, written
// out line by line.
const std::vector<std::string> kLargeDefault = {
    "body {",
    " scrollbar-arrow-color:#F0F8FF;",
    " scrollbar-face-color:#004482;",
    " scrollbar-highlight-color:#FFFFFF;",
    " scrollbar-3dlight-color:#D4D2CC;",
    " scrollbar-shadow-color:#848284;",
    " scrollbar-darkshadow-color:#444244;",
    " scrollbar-track-color:#F0F8FF;",
    " text-align:justify;",
    " font-size:12pt;",
    " font-family:\"Trebuchet MS\";",
    " font-weight:normal;",
    " font-style:normal;",
    " margin-left:50px;",
    " margin-right:50px;",
    " margin-top:100px; ",
    " color:#004482;",
    " background-color:#F0F8FF;",
    "}",
    "a:link{",
    " text-decoration:underline;", " text-align:left;", " font-size:12pt;", " font-family:\"Trebuchet MS\";",
    " font-weight:normal;", " font-style:normal;", " margin-left:0px;", " margin-right:0px;", " margin-top:100px;",
    " color:#004482;",
    "}",
    "a:active{",
    " text-decoration:underline;", " text-align:left;", " font-size:12pt;", " font-family:\"Trebuchet MS\";",
    " font-weight:normal;", " font-style:normal;", " margin-left:0px;", " margin-right:0px;", " margin-top:100px;",
    " color:#004482;",
    "}",
    "a:visited{",
    " text-decoration:underline;", " text-align:left;", " font-size:12pt;", " font-family:\"Trebuchet MS\";",
    " font-weight:normal;", " font-style:normal;", " margin-left:0px;", " margin-right:0px;", " margin-top:100px;",
    " color:#004482;",
    "}",
    "a:hover {",
    "  color:#FF0000;",
    "  font-style:Italic",
    "}",
    ".topborder {",
    " width: 100%;", " height:15px;", " padding:4px;", " position:absolute;", " top: 2%;", " left:50px;",
    " font-family:\"Trebuchet MS\";", " font-size:14pt;", " font-weight:normal;", " font-style:normal;",
    " filter: progid:DXImageTransform.Microsoft.Gradient(StartColorstr=#92C5F7, EndColorstr=#F0F8FF, GradientType=1, "
    "enabled=1)",
    "}",
    ".title {",
    " width: 100%;", " height:15px;", " padding:10px;", " position:absolute;", " top: 5%;", " left:0px;",
    " font-family:\"Trebuchet MS\";", " font-size:16pt;", " font-weight:normal;", " font-style:normal;",
    "}",
    ".index {",
    " width: 100%;", " height:15px;", " padding:4px;", " position:absolute;", " top: 2%;", " left:0px;",
    " font-family:\"Trebuchet MS\";", " font-size:12pt;", " font-weight:normal;", " font-style:normal;",
    " filter: progid:DXImageTransform.Microsoft.Gradient(StartColorstr=#92C5F7, EndColorstr=#F0F8FF, GradientType=1, "
    "enabled=1)",
    "}",
    ".toplink {",
    " width: 250px;", " position:absolute;", " top: 3%;", " right:30px;", " font-family:\"Trebuchet MS\";",
    " font-size:10pt;", " font-weight:normal;", " font-style:normal;", " text-align:right;",
    "}",
    ".smalltext {",
    " font-family:\"Trebuchet MS\";", " font-size:11pt;", " FONT-weight:normal;", " font-style:normal;",
    " TEXT-align:LEFT;",
    "}",
    ".bigtext {",
    " font-family:\"Trebuchet MS\";", " font-size:14pt;", " font-weight:bold;", " font-style:normal;",
    " text-align:left;",
    "}",
    ".linktext {",
    " font-family:\"Courier New\";", " font-size:12pt;", " font-weight:bold;", " font-style:normal;",
    " text-align:left;",
    "}",
    ".redtext {",
    " font-family:\"Trebuchet MS\";", " font-size:12pt;", " font-weight:normal;", " font-style:normal;",
    " text-align:left;", " color:#FF0000;",
    "}",
    ".normal {",
    " font-family:\"Trebuchet MS\";", " font-size:12pt;", " font-weight:normal;", " font-style:normal;",
    " text-align:left;", " color:#004482;",
    "}",
};

// Initialised by position: text, background, link, scroll bar and top bar colours, then the font
// size. Colours carry no leading #; it appears only in the sheet. Text and scroll bar share 004482
// here, so this set alone cannot show the two being swapped.
const HelpStyleValues kFresh = {"004482", "F0F8FF", "FF0000", "004482", "92C5F7", "12"};

// The sheet with each line that differs from the large default replaced: {line index, text}.
std::string Edited(std::vector<std::pair<size_t, std::string>> changes) {
    // Works on a copy, so the shared list stays intact for the other tests.
    std::vector<std::string> lines = kLargeDefault;
    // Indexes count from zero over list elements, not source rows: several elements can share a
    // row, and a gradient split over two adjacent literals is one element. An index past the end
    // throws, but one that is merely shifted silently replaces the wrong line, so adding or
    // removing a sheet line means renumbering everything after it.
    for (const auto& [index, text] : changes) lines.at(index) = text;
    return Join(lines);
}

// Indexes of the lines whose sizes differ between the sets.
constexpr size_t kBody = 9, kLink = 22, kActive = 34, kVisited = 46, kTopBorder = 67, kTitle = 80, kIndex = 92,
                 kTopLink = 103, kSmall = 110, kBig = 117, kLinkText = 124, kRed = 131, kNormal = 139;

}  // namespace

TEST(HelpStyleSheet, TheLargeSetIsWrittenByteForByte) {
    EXPECT_EQ(HelpStyleSheet(kFresh, HelpSizeSet::Large), Join(kLargeDefault));
}

// The small set: every base size less 2, the heading sizes of its own and .bigtext at the font
// size; the colours go where they belong.
TEST(HelpStyleSheet, TheSmallSetAndTheColoursGoInTheirPlaces) {
    // 10.5 shows that halves survive the subtraction, giving 8.5, while 12 must give 10 with no
    // trailing decimals. 9 and 24 are the ends of the range that TidyHelpFontSize keeps to, and 9
    // shows that the reduced 7 is not raised back to 9.
    struct Case {
        const char* size;
        const char* s;  // the reduced size
    } cases[] = {{"12", "10"}, {"10.5", "8.5"}, {"24", "22"}, {"9", "7"}};
    for (const Case& c : cases) {
        HelpStyleValues v = kFresh;
        v.FontSize = c.size;
        const std::string s = std::string(" font-size:") + c.s + "pt;";
        // The top border, title, top link and small text sizes stay at 11, 13, 7 and 8 in all four
        // cases, so they do not follow the font size. For 10.5, the body gets 8.5pt and .bigtext
        // gets 10.5pt.
        EXPECT_EQ(HelpStyleSheet(v, HelpSizeSet::Small),
                  Edited({{kBody, s}, {kLink, s}, {kActive, s}, {kVisited, s}, {kIndex, s}, {kLinkText, s}, {kRed, s},
                          {kNormal, s}, {kTopBorder, " font-size:11pt;"}, {kTitle, " font-size:13pt;"},
                          {kTopLink, " font-size:7pt;"}, {kSmall, " font-size:8pt;"},
                          {kBig, std::string(" font-size:") + c.size + "pt;"}}))
            << c.size;
    }
    // Five different colours, so a value written in the wrong place changes the text and is
    // caught.
    const HelpStyleValues colours = {"111111", "222222", "333333", "444444", "555555", "12"};
    const std::string gradient = " filter: progid:DXImageTransform.Microsoft.Gradient(StartColorstr=#555555, "
                                 "EndColorstr=#222222, GradientType=1, enabled=1)";
    // The link colour reaches only the a:hover rule, at index 56; the link, active and visited
    // rules take the text colour. The .redtext line is not in the list, so it must remain FF0000
    // even though the link colour is now 333333.
    EXPECT_EQ(HelpStyleSheet(colours, HelpSizeSet::Large),
              Edited({{1, " scrollbar-arrow-color:#222222;"}, {2, " scrollbar-face-color:#444444;"},
                      {7, " scrollbar-track-color:#222222;"}, {16, " color:#111111;"},
                      {17, " background-color:#222222;"}, {29, " color:#111111;"}, {41, " color:#111111;"},
                      {53, " color:#111111;"}, {56, "  color:#333333;"}, {70, gradient}, {95, gradient},
                      {143, " color:#111111;"}}));
}

// A size left in an old settings file as text with letters goes into the sheet as its number.
TEST(HelpStyleSheet, AFontSizeWithLettersIsWrittenAsItsNumber) {
    HelpStyleValues v = kFresh;
    v.FontSize = "12abc";
    // The trailing letters must leave no trace: the result equals the sheet for a plain 12.
    EXPECT_EQ(HelpStyleSheet(v, HelpSizeSet::Large), Join(kLargeDefault));
}

TEST(HelpFontSize, TypedSizesAreKeptWithinNineToTwentyFour) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"30", "24"}, {"5", "9"}, {"", "12"}, {"   ", "12"}, {"10.5", "10.5"}, {"12abc", "12"},
        {"abc", "9"}, {"24", "24"}, {"9", "9"}, {" 14 ", "14"}, {"-3", "9"}, {"24.5", "24"},
    };
    // Blank input and input without a number part ways: an empty or all-space string gives 12, but
    // abc gives the minimum, 9. Surrounding spaces are dropped, and limits apply to fractions too,
    // so 24.5 becomes 24 while 10.5 is kept.
    for (const Case& c : cases) EXPECT_EQ(TidyHelpFontSize(c.typed), c.stored) << '"' << c.typed << '"';
}

TEST(HelpFontSize, DefaultKeepsTheFontSizeAndGivesTheScrollBarWhite) {
    // 10.5 differs from the blank-input fallback of 12, so the size check fails if the argument is
    // ignored.
    const HelpStyleValues d = DefaultHelpColors("10.5");
    EXPECT_EQ(d.FontSize, "10.5");
    // White here, unlike the 004482 in kFresh: restoring the defaults does not reproduce the fresh
    // settings exactly, although the other four colours match.
    EXPECT_EQ(d.SCRBARColor, "FFFFFF");
    EXPECT_EQ(d.TextColor, "004482");
    EXPECT_EQ(d.BGColor, "F0F8FF");
    EXPECT_EQ(d.LinkColor, "FF0000");
    EXPECT_EQ(d.TOPBARColor, "92C5F7");
}
