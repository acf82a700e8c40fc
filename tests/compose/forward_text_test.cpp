/*
 * Checks how the HTML of a forwarded message is decoded, cut into head, body and tail, and given a
 * region for a note. The functions work on strings alone, so each test compares their results with
 * literal texts.
 */
#include "compose/forward_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ForwardedText, DecodesHighCodesOnlyInTheTextBetweenTags) {
    struct Case {
        const char* html;
        // A hex escape in a C++ literal swallows every hex digit that follows it, so the character
        // after one must not be 0-9 or a-f in either case.
        const char* decoded;
    };
    // Script content stays encoded even behind a ">" of its own, and decoding resumes after the
    // closing tag, whatever the case of the tag name.
    const Case cases[] = {
        {"<p>caf=E9 =FF</p>", "<p>caf\xE9 \xFF</p>"},
        {"<a title=\"=E9\">=E9</a>", "<a title=\"=E9\">\xE9</a>"},            // not inside a tag
        {"<p>=7F=80</p>", "<p>=7F\x80</p>"},                                 // below 128 stays
        {"<p>=e9=Eg</p>", "<p>=e9=Eg</p>"},                                  // upper-case hex only
        {"=E9<p>", "=E9<p>"},                                                // before any ">"
        {"<p>=E", "<p>=E"},                                                  // cut short at the end
        {"<b>=C3=A9</b>", "<b>\xC3\xA9</b>"},
        {"<script>x=\"=E9>=E9\"</script>=E9", "<script>x=\"=E9>=E9\"</script>\xE9"},
        {"<SCRIPT language=x>=E9</Script><i>=E9</i>", "<SCRIPT language=x>=E9</Script><i>\xE9</i>"},
        {"<p>==E9</p>", "<p>=\xE9</p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeForwardedText(c.html), c.decoded) << c.html;
}

TEST(ForwardedText, EncodedLineBreaksBecomeCrLf) {
    EXPECT_EQ(ExpandEncodedLineBreaks("a=0D=0Ab=0D=0A"), "a\r\nb\r\n");
    // Only the complete pair in the middle is replaced; the single codes on either side stay as
    // text.
    EXPECT_EQ(ExpandEncodedLineBreaks("=0D=0D=0A=0A"), "=0D\r\n=0A");
    EXPECT_EQ(ExpandEncodedLineBreaks("=0d=0a plain"), "=0d=0a plain");
    EXPECT_EQ(ExpandEncodedLineBreaks(""), "");
}

TEST(ForwardedText, APageIsCutAtItsBodyTagsAndPutTogetherAgainWhole) {
    struct Case {
        const char* page;
        const char* head;
        const char* body;
    };
    // In the first page the line break after the body tag goes to the head and the last one before
    // the closing tag to the tail, so the body keeps one of its two final breaks.
    const Case cases[] = {
        {"<html>\r\n<head>\r\n</head>\r\n<body>\r\nHello<br>\r\n\r\n</body>",
         "<html>\r\n<head>\r\n</head>\r\n<body>\r\n", "Hello<br>\r\n"},
        {"<HTML><BODY bgcolor=\"#FFFFFF\"><p>Hi</p></BODY></HTML>\r\n", "<HTML><BODY bgcolor=\"#FFFFFF\">",
         "<p>Hi</p>"},
        // The last closing tag counts; one in the text does not end it early.
        {"<body><p>a</body> b</p></body>", "<body>", "<p>a</body> b</p>"},
        // Without a body tag the html tags cut it; without either it is all body.
        {"<html><p>x</p></html>", "<html>", "<p>x</p>"},
        {"<p>only</p>", "", "<p>only</p>"},
        {"<body><p>open", "<body>", "<p>open"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const ForwardedPage page = SplitForwardedPage(c.page);
        EXPECT_EQ(page.head, c.head) << c.page;
        EXPECT_EQ(page.body, c.body) << c.page;
        // The table has no tail column: with head and body fixed above, this sum pins the tail and
        // shows that no character is lost.
        EXPECT_EQ(page.head + page.body + page.tail, c.page);
    }
}

TEST(ForwardedText, TheNoteRegionsEmptyLineIsTheNoteLine) {
    const std::string region = ForwardNoteRegion;
    size_t at = 0;
    // Each round steps past one line break, leaving the start of line ForwardNoteLine, counted
    // from 0. With too few breaks, npos + 2 would wrap to 1 and the search would start over near
    // the top.
    for (int line = 0; line < ForwardNoteLine; ++line) at = region.find("\r\n", at) + 2;
    EXPECT_EQ(region.compare(at, 2, "\r\n"), 0) << region;
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(region.rfind("<!-- OM TEXT START -->", 0), 0u);
    EXPECT_NE(region.find("<!-- OM TEXT END -->"), std::string::npos);
}

}  // namespace
