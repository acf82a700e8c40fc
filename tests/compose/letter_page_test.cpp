/*
 * Checks the text side of letter files with plain strings, without a window or a file. The ending
 * of a path decides whether it is refused, unpacked or treated as a page, and a member's name
 * decides whether it may be written. A page from a package is then rewritten so that it carries
 * the "YOUR TEXT HERE" marker. The editor's text is trimmed by LetterWorkingCopy and put in at
 * that marker by MergeIntoLetterPage. The expected strings are exact down to CR LF, so a change in
 * blanks or line ends shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/letter_page.h"

namespace {

// Stops right after the "#", so each expected string adds its own six colour digits and the rest
// of the tag.
const std::string Quote =
    "<BLOCKQUOTE STYLE=\"MARGIN-LEFT: 50px; MARGIN-RIGHT: 50px; PADDING: 20px; BORDER: #";

}  // namespace

TEST(LetterFileKinds, EndingsDecideWhatIsRefusedUnpackedOrOfferedAsPictures) {
    struct Case {
        const char* path;
        bool refused, package, pictures;
    } cases[] = {
        {"C:\\a\\run.EXE", true, false, false},   {"x.Com", true, false, false},
        {"x.bat", true, false, false},            {"x.ZIP", true, false, false},
        {"x.pif", true, false, false},            {"x.exe.txt", false, false, false},
        {"C:\\a\\letter.OMF", false, true, false}, {"x.imf", false, true, false},
        {"x.cab", false, true, true},             {"x.IMW", false, true, true},
        {"x.imn", false, true, true},             {"x.imi", false, true, true},
        {"page.htm", false, false, false},        {"page.html", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRefusedLetterFile(c.path), c.refused) << c.path;
        EXPECT_EQ(IsLetterPackage(c.path), c.package) << c.path;
        // The picture question is asked only of packages; for other files the table's third value
        // is not checked.
        if (c.package) {
            EXPECT_EQ(IsPicturePackage(c.path), c.pictures) << c.path;
        }
    }
    // The whole name is lower-cased and the ending exchanged for .htm; a blank or an underscore
    // stays.
    EXPECT_EQ(PackagePageName("My Letter.OMF"), "my letter.htm");
    EXPECT_EQ(PackagePageName("spring_day.imf"), "spring_day.htm");
}

// A name is turned down for a slash of either kind, a colon, two dots in a row anywhere, a dot at
// the end, or no characters at all. Windows treats CON, NUL and COM1 as devices even with an
// ending, so "nul.txt" fails, while "console.gif" passes because only the whole stem is compared.
TEST(LetterFileKinds, OnlyPlainMemberNamesMayBeWritten) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"flavor.htm", true}, {"pic 1.gif", true}, {"content.ini", true},
        {"..\\evil.htm", false}, {"../evil.htm", false}, {"a..b", false}, {"..", false},
        {"C:evil.htm", false}, {"C:\\evil.htm", false}, {"\\evil.htm", false}, {"/evil.htm", false},
        {"sub\\a.gif", false}, {"a.gif:stream", false}, {"", false}, {"trailing.", false},
        {"CON", false}, {"nul.txt", false}, {"com1.gif", false}, {"console.gif", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeMemberName(c.name), c.safe) << c.name;
}

// The text replaces the marker and is followed by a line end. For a reply a fresh marker is added
// after it, unless the writer's text already has one, which is then put in capitals instead. In
// the dotted case the three dots go along with the first marker, and the second marker stays in
// the page.
TEST(LetterMerge, TheWrittenTextGoesInPlaceOfTheMarker) {
    // 0000FF is the border when the body tag gives no text colour; a colour in a tag before the
    // body does not count.
    const std::string blue = Quote + "0000FF 2px dotted\">";
    struct Case {
        const char* what;
        const char* page;
        const char* editor;
        bool isNew;
        std::string merged;
    } cases[] = {
        {"an empty editor keeps the page and its marker", "<body>YOUR TEXT HERE</body>", "", true,
         "<body>YOUR TEXT HERE</body>"},
        {"a reply's quotation becomes a dotted block quote and gets the marker after it",
         "<BODY>\r\nYOUR TEXT HERE\r\n</BODY>", "  Hi<br>\r\n[quote]\r\nold<BR />\r\n[unquote]  ", false,
         "<BODY>\r\nHi<br />\r\n" + blue + "old<br />\r\n</BLOCKQUOTE>\r\n\r\nYOUR TEXT HERE\r\n\r\n</BODY>"},
        {"the border takes the page's text colour",
         "<body style=\"font-size:10pt; color:#336699\">YOUR TEXT HERE</body>", "[QUOTE]x[UNQUOTE]", true,
         "<body style=\"font-size:10pt; color:#336699\">" + Quote + "336699 2px dotted\">x</BLOCKQUOTE>\r\n</body>"},
        {"a colour before the body is not the text colour", "<p style=\" color:#111111\"><BODY>YOUR TEXT HERE",
         "[QUOTE]x[UNQUOTE]", true, "<p style=\" color:#111111\"><BODY>" + blue + "x</BLOCKQUOTE>\r\n"},
        {"the dotted marker is taken before the plain one", "A YOUR TEXT HERE... B YOUR TEXT HERE", "text", true,
         "A text\r\n B YOUR TEXT HERE"},
        {"a marker of the writer's own, in any case, is kept and not added again", "<b>YOUR TEXT HERE</b>",
         "a\r\nyour text here\r\nb", false, "<b>a\r\nYOUR TEXT HERE\r\nb\r\n</b>"},
    };
    // The reply traced: "  Hi<br>" loses its outer blanks, both spellings of the line break become
    // "<br />", and [quote] to [unquote] turns into the block quote in any case of letters.
    for (const Case& c : cases)
        EXPECT_EQ(MergeIntoLetterPage(c.page, LetterWorkingCopy(c.editor), c.isNew), c.merged) << c.what;
}

// Only the last of several markers is raised to capitals, in place, and the result tells whether
// one was found. The working copy loses its outer blanks but keeps a line end: "  a\r\n  " becomes
// "a\r\n".
TEST(LetterMerge, MarkersAndBlankTexts) {
    std::string page = "your text here and Your Text Here";
    EXPECT_TRUE(UpperLastTextMarker(page));
    EXPECT_EQ(page, "your text here and YOUR TEXT HERE");
    std::string none = "no marker";
    EXPECT_FALSE(UpperLastTextMarker(none));
    EXPECT_TRUE(IsBlankLetterText(" \r\n\t "));
    EXPECT_FALSE(IsBlankLetterText(" x "));
    EXPECT_EQ(LetterWorkingCopy("  a\r\n  "), "a\r\n");
    EXPECT_EQ(LetterWorkingCopy("   "), "");
}

// One rule of the clean-up per line of the page.
TEST(PackagePageCleanup, EachRuleOnItsOwnLine) {
    const std::string page =
        "<HTML>\n"                                                           // LF made CR LF
        "<META content=\"IncrediMail 1.0\" name=GENERATOR>\r"                // its meta tag goes; lone CR
        "<!--IncrdiXMLRemarkStart>remark<IncrdiXMLRemarkEnd-->\r\n"         // remark block cut
        "<BODY X-FDIS=\"1\" SIGCOLOR=\"#000000\" text=black X-FVER=\"4.0\">\r\n"  // body attributes
        "<IMG src=\"C:\\pics\\a.gif\">\r\n"                                  // quoted folder dropped
        "<IMG src=\"cid:part1\">\r\n"                                        // reported
        "<TD background=C:\\pics\\bg.jpg width=1>\r\n"                       // bare background quoted
        "<IMG src=C:\\pics\\keep.gif width=1>\r\n"                           // bare src left
        "<IMG src =cid:x width=2>\r\n"                                       // reported with its number
        "<SCRIPT>i.src=\"C:\\s\\y.gif\";</SCRIPT>\r\n"                       // after "." left
        "<TABLE id=INCREDIMAINTABLE><TR><TD id=INCREDIHEADER>\r\n"           // ids removed
        "<TD id=INCREDITEXTREGION>&nbsp;</TD>\r\n"                           // the text region
        "<SPAN designtimesp=\"7\" class=a>x</SPAN>\r\n"                      // design attributes
        "<A DesignTimeUrl=\"u\" href=\"h\">y</A>\r\n"
        "<meta name=keep content=x>\r\n"                                     // other meta kept
        "</BODY></HTML>";
    // Removed stretches leave their line ends behind, hence the two empty lines for the meta tag
    // and the remark. In the body tag the blank after "text=black" stays when X-FVER goes, which
    // gives "black >".
    const std::string golden =
        "<HTML>\r\n"
        "\r\n"
        "\r\n"
        "<BODY text=black >\r\n"
        "<IMG src=\"a.gif\">\r\n"
        "<IMG src=\"cid:part1\">\r\n"
        "<TD background=\"bg.jpg\" width=1>\r\n"
        "<IMG src=C:\\pics\\keep.gif width=1>\r\n"
        "<IMG src =cid:x width=2>\r\n"
        "<SCRIPT>i.src=\"C:\\s\\y.gif\";</SCRIPT>\r\n"
        "<TABLE ><TR><TD >\r\n"
        "<TD >\r\n\r\n<!-- OM TEXT START -->\r\nYOUR TEXT HERE\r\n<!-- OM TEXT END -->\r\n\r\n</TD>\r\n"
        "<SPAN  class=a>x</SPAN>\r\n"
        "<A  href=\"h\">y</A>\r\n"
        "<meta name=keep content=x>\r\n"
        "</BODY></HTML>";
    std::vector<std::string> reports;
    EXPECT_EQ(CleanPackagePage(page, &reports), golden);
    // Reported names are left in the page as they were; the two reports come in the order of their
    // lines.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "cid:part1\r\nis an incorrect file name.");
    EXPECT_EQ(reports[1], "Check 2\r\n\r\ncid:x\r\nis an incorrect file name.");
}

// A stretch is cut only when both its ends are found, as a cut without an end could swallow the
// rest of the page. Of two X-FID attributes in the body tag the first goes and the second stays,
// since each rule is applied once.
TEST(PackagePageCleanup, HalfMarkedStretchesAreLeft) {
    struct Case {
        const char* page;
        const char* cleaned;
    } cases[] = {
        // A remark start without its end, a design attribute without its second quote.
        {"<!--IncrdiXMLRemarkStart>keep", "<!--IncrdiXMLRemarkStart>keep"},
        {"<a designtimesp=\"1>x", "<a designtimesp=\"1>x"},
        // The region cell's "&nbsp;" after its "</td>" is not the region; the id still goes.
        {"<td id=INCREDITEXTREGION>x</td>&nbsp;", "<td >x</td>&nbsp;"},
        // Body attributes only inside the body tag, each once.
        {"<p X-FID=\"1\"><body X-FID=\"2\" X-FID=\"3\">", "<p X-FID=\"1\"><body X-FID=\"3\">"},
    };
    // Called without a report list, which is optional.
    for (const Case& c : cases) EXPECT_EQ(CleanPackagePage(c.page), c.cleaned) << c.page;
}
