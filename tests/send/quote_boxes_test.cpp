// The quotation boxes of a reply, in their simple and rich forms. Builds natively too.
#include <gtest/gtest.h>

#include "send/quote_boxes.h"

namespace {

// The two box forms treat these values differently, and the tests rely on that. The simple box
// keeps the apostrophes of the face and prints 11pt, normal weight whatever size and bold say. The
// rich box drops the apostrophes and uses 9pt, bold and the border of 2. The colors are bare hex
// digits; the box code adds the "#".
QuoteBoxStyle Style() {
    QuoteBoxStyle s;
    s.face = "Comic 'Sans'";
    s.size = 9;
    s.color = "112233";
    s.backGroundColor = "FFEEDD";
    s.bold = true;
    s.border = 2;
    return s;
}

// Replaces each quotation, not just the first, and leaves the script element as it was. The codes
// match in all lower or all upper case; the mixed "[Quote]three[Unquote]" stays as plain text.
TEST(QuoteBoxes, SimpleBoxesForEveryQuotationOfATextWithAScript) {
    std::string text = "<script>x</script>[quote]one[unquote] [QUOTE]two[UNQUOTE] [Quote]three[Unquote]";
    EXPECT_TRUE(MakeSimpleQuoteBoxes(text, Style()));
    const std::string open =
        "<br /><div align=\"center\"><div STYLE=\"overflow-y:scroll; padding:10px; font-family:'Comic 'Sans''; "
        "font-size:11pt; font-weight:normal; font-style:normal; color:#112233; background-color:#FFEEDD; "
        "height:150px; width:80%; padding:20px; position:relative\"align=left>";
    EXPECT_EQ(text, "<script>x</script>" + open + "one</div></div> " + open + "two</div></div> [Quote]three[Unquote]");
}

// A reply's text as the builder has it by then: line breaks already "<br />" CR LF.
const char* const kQuotedReply =
    "Hi Bob<br />\r\n[QUOTE]\r\n> first line<br />\r\n> second line<br />\r\n[UNQUOTE]<br />\r\n"
    "Later: [quote]kept[unquote]\r\n";

// Only the first pair is converted, so the later "[quote]kept[unquote]" survives. The line break
// before [UNQUOTE] is gone from the result, while the "<br />" after it stays behind the box.
TEST(QuoteBoxes, TheFirstQuotationBecomesTheRichBox) {
    std::string text = kQuotedReply;
    EXPECT_TRUE(MakeRichQuoteBox(text, Style(), true));
    EXPECT_EQ(text,
              "Hi Bob<br />\r\n"
              "<!-- *** START Ostra Mail QUOTE *** -->\r\n"
              "<table id=FIT_QUOTES_NN1 width=\"80%\" border=2 cellspacing=\"0\" cellpadding=\"20\" align=\"center\""
              " valign=\"middle\" bgcolor=#FFEEDD>\r\n"
              "<tr>\r\n"
              "<td>\r\n"
              "<button id=\"FIQuoteButton1\" style=\" border-right: #112233 3px outset; border-top: #112233 3px outset;"
              " z-index: 100 background: #FFEEDD; left: 0px; border-left: #112233 3px outset; cursor: hand;"
              " color: #112233; border-bottom: #112233 3px outset; font-family: Wingdings; position: relative;"
              " top: 0px\" onclick=ShowFIQuote1()>&#0218</button>\r\n"
              "<div id=FIQuote1 style=\"font-family:Comic Sans; font-size:9pt; font-weight:bold; font-style:normal;"
              " width:100%; height:110px; overflow-y:scroll; padding:10px; color:#112233\">\r\n"
              "> first line<br />\r\n"
              "> second line<br />"
              "</div></td></tr></table>\r\n"
              "<!-- *** END Ostra Mail QUOTE *** -->\r\n"
              "<br />\r\n"
              "Later: [quote]kept[unquote]\r\n");
}

// A made box and a true result are separate facts: the full-screen case gets its box but returns
// false, since without a button no toggle script is needed. That box is numbered 0 instead of 1. A
// quoted picture leaves out the table's bgcolor.
TEST(QuoteBoxes, RichBoxVariants) {
    struct Case {
        const char* name;
        std::string text;
        bool picture, button;
        bool made;                    // the box is there
        bool expectButton;            // the result: a toggle script is needed
        std::vector<std::string> in;  // pieces the result holds
        std::vector<std::string> out; // pieces it must not hold
    } cases[] = {
        {"quoted picture", kQuotedReply, true, true, true, true,
         {"valign=\"middle\">\r\n", "FIQuoteButton1"}, {"bgcolor"}},
        {"full-screen view", kQuotedReply, false, false, true, false,
         {"<div id=FIQuote0 ", "bgcolor=#FFEEDD>"}, {"<button", "FIQuote1"}},
        {"no unquote", "a [QUOTE] b", false, true, false, false, {"a [QUOTE] b"}, {"<table"}},
        {"unquote first", "[UNQUOTE] a [QUOTE] b [UNQUOTE]", false, true, false, false, {"[QUOTE]"}, {"<table"}},
        {"any case, empty", "[quote][unquote]", false, true, true, true, {"color:#112233\">\r\n</div>"}, {"quote]"}},
    };
    // With the unquote first, the text stays whole although a complete pair follows. In the empty
    // case the box still holds one CR LF, so that line break is the box's own. Forbidding "quote]"
    // there covers both codes at once, as each ends in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuoteBoxStyle style = Style();
        style.picture = c.picture;
        std::string text = c.text;
        EXPECT_EQ(MakeRichQuoteBox(text, style, c.button), c.expectButton);
        EXPECT_EQ(text != c.text, c.made) << text;
        for (const std::string& piece : c.in) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
        for (const std::string& piece : c.out) EXPECT_EQ(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
}

}  // namespace
