// The closing lines of a themed message. Builds natively too.
#include <gtest/gtest.h>

#include "send/closing_lines.h"

namespace {

// Checks the HTML that ClosingLines puts at the end of a message: the mail-me picture, the home
// page snippet, the spacer, the tag line marquee and the advertisement line, in that order.
// Input() supplies a value for the first two and the last, and a test then changes or clears just
// the fields its case is about. The tag line travels separately, by reference, and comes back
// rewritten, so tests pass a named string and some read it again after the call.
ClosingLinesInput Input() {
    ClosingLinesInput in;
    in.mailToPicture = "C:\\OML\\mailme.gif";
    in.mailToPosition = "R";
    in.yourAddress = "ann&co@example.org";
    // The \xFF bytes are expected as double quotes in the page, and the blanks around the snippet
    // are expected to go.
    in.homePage = "  <a href=\xFFhttp://example.org/\xFF>Home</a> ";
    in.color = "003F7D";
    in.themeName = "Default";
    in.logoPath = "C:\\OML\\om_data\\om_system\\omlogo.jpg";
    in.programTitle = "Ostra Mail VOVU";
    return in;
}

const char* const AdLine =
    "<div align=\"center\"><img src=\"C:\\OML\\om_data\\om_system\\omlogo.jpg\" border=\"0\" alt=\"\""
    " align=\"middle\"> <font size=\"1\">Ostra Mail VOVU</font></div>\r\n";

TEST(ClosingLines, AllFiveInTheirOrder) {
    ClosingLinesInput in = Input();
    in.pushAdDown = true;
    std::string tag = "+++ Keep <b>smiling</b> +++";
    // The width is the length of the rewritten tag line: "+++ Keep {b}smiling{/b} +++" has 27
    // characters, hence 27%. Its angle brackets become braces, so markup in a tag line shows as
    // text.
    EXPECT_EQ(ClosingLines(in, tag),
              "<div align=right><a href=\"mailto:ann&amp;co@example.org\"><img alt=\"Mail me...\""
              " src=\"C:\\OML\\mailme.gif\" border=\"0\"></a></div>\r\n"
              "<div><font size=\"1\"><a href=\"http://example.org/\">Home</a></font></div>\r\n"
              "<div id=PushAdDown style=\"height:10000px\"> </div>"
              "<br /><font face=\"MS Sans Serif\" size=\"1\" color=#003F7D>\r\n"
              "<marquee style=\" top:0px; left:0px; position:relative; z-index:+1\" scrollamount=2 scrolldelay=50"
              " direction=left behavior=scroll width=27% >\r\n"
              "+++ Keep {b}smiling{/b} +++</marquee></font><br />\r\n" +
                  std::string(AdLine));
    EXPECT_EQ(tag, "+++ Keep {b}smiling{/b} +++");
}

TEST(ClosingLines, MailMeSideAndHomePage) {
    // The letters are matched in their exact case: "r" falls back to left just as an empty setting
    // does.
    struct Case {
        const char* position;
        const char* align;
    } sides[] = {{"R", "right"}, {"C", "center"}, {"L", "left"}, {"", "left"}, {"r", "left"}};
    for (const Case& c : sides) {
        ClosingLinesInput in = Input();
        in.mailToPosition = c.position;
        std::string tag;
        // rfind with position 0 can match only at the very start, so this also proves that nothing
        // comes before the picture's division.
        EXPECT_EQ(ClosingLines(in, tag).rfind(std::string("<div align=") + c.align + "><a href=", 0), 0u) << c.position;
    }
    ClosingLinesInput in = Input();
    in.mailToPicture = "C:\\OML\\OM_MailMe";  // a folder: no picture
    in.homePage = "   ";
    std::string tag;
    EXPECT_EQ(ClosingLines(in, tag), "<br />\r\n" + std::string(AdLine));

    // A snippet with a script goes only when the text's own script made simple boxes.
    in.homePage = "<SCRIPT>x()</SCRIPT>";
    EXPECT_NE(ClosingLines(in, tag).find("<div><font size=\"1\"><SCRIPT>x()</SCRIPT></font></div>\r\n"),
              std::string::npos);
    // The flag alone does not remove the snippet; the later case without a script keeps its place
    // with the flag still set.
    in.simpleQuoteBoxes = true;
    EXPECT_EQ(ClosingLines(in, tag).find("SCRIPT"), std::string::npos);
    in.homePage = "<b>me</b>";
    EXPECT_NE(ClosingLines(in, tag).find("<b>me</b>"), std::string::npos);
}

TEST(ClosingLines, SpacerAndAdvertisementLine) {
    struct Case {
        // The spacer needs pushAdDown and an advertisement line to push: with noAdLine set,
        // pushAdDown has no effect.
        bool noAdLine, pushAdDown, spacer, adLine;
    } cases[] = {{false, false, false, true}, {false, true, true, true}, {true, true, false, false}, {true, false, false, false}};
    for (const Case& c : cases) {
        ClosingLinesInput in = Input();
        in.noAdLine = c.noAdLine;
        in.pushAdDown = c.pushAdDown;
        std::string tag;
        const std::string lines = ClosingLines(in, tag);
        EXPECT_EQ(lines.find("PushAdDown") != std::string::npos, c.spacer) << c.noAdLine << c.pushAdDown;
        EXPECT_EQ(lines.find("omlogo.jpg") != std::string::npos, c.adLine) << c.noAdLine << c.pushAdDown;
    }
    // "Plain Text": no tag line, whatever the message has.
    ClosingLinesInput in = Input();
    in.mailToPicture.clear();
    in.homePage.clear();
    in.themeName = "plain text";
    std::string tag = "+++ hello +++";
    EXPECT_EQ(ClosingLines(in, tag), "<br />\r\n" + std::string(AdLine));
    EXPECT_EQ(tag, "");
}

TEST(ClosingLines, TagLineMarquee) {
    // The width follows the finished text, pluses included, held between 20 and 60: 15 letters
    // give 4+15+4=23, 100 letters give 108 and are cut to 60, "+++ hi +++" has 10 and is raised to
    // 20.
    struct Case {
        std::string tag;
        std::string shown;  // the tag line as the marquee holds it; "-" for no marquee
        int width;
    } cases[] = {
        {"+++ " + std::string(15, 'x') + " +++", "+++ " + std::string(15, 'x') + " +++", 23},
        {"+++ " + std::string(100, 'y') + " +++", "+++ " + std::string(100, 'y') + " +++", 60},
        {"hi", "+++ hi +++", 20},
        {" + ++ ", "", 20},
        {"say \"<hi>\"", "+++ say '{hi}' +++", 20},
        {"   ", "-", 0},
        {"", "-", 0},
    };
    for (const Case& c : cases) {
        ClosingLinesInput in = Input();
        in.mailToPicture.clear();
        in.homePage.clear();
        in.noAdLine = true;
        std::string tag = c.tag;
        const std::string lines = ClosingLines(in, tag);
        // "-" is kept apart from an empty shown text: " + ++ " loses all its characters but still
        // gets an empty marquee, while blanks alone give none.
        if (c.shown == "-") {
            EXPECT_EQ(lines, "<br />\r\n") << c.tag;
            continue;
        }
        EXPECT_EQ(tag, c.shown);
        EXPECT_NE(lines.find(" width=" + std::to_string(c.width) + "% >\r\n" + c.shown + "</marquee>"), std::string::npos)
            << c.tag << "\n" << lines;
    }
}

}  // namespace
