// The editor's markup as the themed page shows it. Builds natively too.
#include <gtest/gtest.h>

#include "send/editor_markup.h"

namespace {

// Exercises the steps that turn the editor's text into page markup: break tags, code blocks,
// smileys, quote tags, sentence spacing, the theme's script and the text region. Some functions
// return a new string, others change the one passed in, and the tests compare the exact result.
// Code blocks tie several steps together, because smileys and quote tags inside them must survive
// as typed until the block has become a text area.
TEST(EditorMarkup, BreakTagsAndDocumentKinds) {
    EXPECT_EQ(NormalizeBreakTags("a<BR>b<br>c<BR />d<Br>e"), "a<br />b<br />c<br />d<Br>e");
    struct Case {
        const char* text;
        // A pair counts only when both its opening and closing tag are present, in whatever case,
        // so "<body>no end" has none.
        bool html, head, body;
    } cases[] = {
        {"plain", false, false, false},
        {"<HTML><body>x</BODY></html>", true, false, true},
        {"<html><head></head>text</html>", true, true, false},
        {"<body>no end", false, false, false},
    };
    for (const Case& c : cases) {
        DocumentKind k = DocumentKindOf(c.text, false);
        EXPECT_EQ(k.htmlPair, c.html) << c.text;
        EXPECT_EQ(k.headPair, c.head) << c.text;
        EXPECT_EQ(k.bodyPair, c.body) << c.text;
    }
    // The second argument overrides the text: with true, even plain text reports all three pairs.
    DocumentKind forward = DocumentKindOf("plain", true);
    EXPECT_TRUE(forward.htmlPair && forward.headPair && forward.bodyPair);
}

TEST(EditorMarkup, CodeBlocksBecomeEscapedTextAreas) {
    // The last line feed is dropped, rows counts the line feeds left, and cols is the longest line
    // plus one, its CR included and measured before escaping. "ab :-)c" with its CR has 8
    // characters, giving 9; "a</textarea>&" has 13, giving 14.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[code]\r\nab :-)c\r\n[/code]", "<div><textarea rows=1 cols=9>\r\nab :-)c\r</textarea></div>"},
        {"[code][/code]", "<div><textarea rows=0 cols=1></textarea></div>"},
        {"[CODE]a</textarea>&\n[/CODE]", "<div><textarea rows=0 cols=14>a&lt;/textarea>&amp;</textarea></div>"},
        {"x [/code] y [code]", "x [/code] y [code]"},
        {"[code]a\n[/code]-[code]bb\n[/code]",
         "<div><textarea rows=0 cols=2>a</textarea></div>-<div><textarea rows=0 cols=3>bb</textarea></div>"},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeBlocksToTextAreas(c.text), c.expected) << c.text;
}

TEST(EditorMarkup, SmileyPassSparesOneCodeBlockAndSkipsTwo) {
    // The search resumes where the replacement was put; this ends because "<img>" does not itself
    // contain the smiley.
    auto smile = [](std::string& t) {
        for (size_t at = t.find(":-)"); at != std::string::npos; at = t.find(":-)", at)) t.replace(at, 3, "<img>");
    };
    std::string one = ":-) [code]:-)[/code] :-)";
    RunOutsideCodeBlock(one, smile);
    EXPECT_EQ(one, "<img> [code]:-)[/code] <img>");
    // With two blocks the pass does not run at all, so even the smiley outside them stays as
    // typed.
    std::string two = ":-) [code]a[/code] [code]b[/code]";
    RunOutsideCodeBlock(two, smile);
    EXPECT_EQ(two, ":-) [code]a[/code] [code]b[/code]");
    std::string none = ":-)";
    RunOutsideCodeBlock(none, smile);
    EXPECT_EQ(none, "<img>");
}

TEST(EditorMarkup, QuoteTagsInsideCodeStayText) {
    std::string text = "[code]\r\n[quote]x[unquote]\r\n[/code]";
    ProtectQuoteTags(text);
    EXPECT_EQ(text, "[code]\r\n[xoute]x[xnquote]\r\n[/code]");
    // Restoring comes last, so the tags pass the other two steps unrecognised. The disguised tags
    // are as long as the real ones, so the width still fits: 17 characters, the CR and one more
    // make 19. They come back in capitals.
    EXPECT_EQ(RestoreQuoteTags(CodeBlocksToTextAreas(JoinQuoteLineBreak(text))),
              "<div><textarea rows=1 cols=19>\r\n[QUOTE]x[UNQUOTE]\r</textarea></div>");
    std::string outside = "[quote]x[unquote] [code]a[/code]";
    ProtectQuoteTags(outside);
    EXPECT_EQ(outside, "[quote]x[unquote] [code]a[/code]");
    EXPECT_EQ(JoinQuoteLineBreak("[QUOTE]\r\na[quote]\r\nb"), "[QUOTE]a[QUOTE]b");
}

TEST(EditorMarkup, SentenceSpacingOutsideTagsOnly) {
    EXPECT_EQ(SpaceSentences("One.  Two?  Three!  Four"), "One.&nbsp; Two?&nbsp; Three!&nbsp; Four");
    // The two blanks in the alt text lie inside a tag and must stay, since only running text is
    // spaced.
    EXPECT_EQ(SpaceSentences("<img alt=\"a.  b\"> c.  d"), "<img alt=\"a.  b\"> c.&nbsp; d");
    EXPECT_EQ(SpaceSentences("a. b"), "a. b");
}

TEST(EditorMarkup, OnlyTheThemesOwnScriptIsIncluded) {
    // Knows one path in this exact spelling. The first case therefore shows that the path read is
    // the one in the marker, trimmed, while the comparison with the theme's file ignores case.
    auto read = [](const std::string& path) -> std::optional<std::string> {
        if (path == "C:\\t\\script.htm") return std::string("<script>s()</script>");
        return std::nullopt;
    };
    struct Case {
        const char* text;
        const char* scriptFile;
        // LeftAsText covers a path that is not the theme's, a file that cannot be read and markers
        // in the wrong order; the text is then unchanged.
        IncludeResult result;
        const char* expected;
    } cases[] = {
        {"a[[ C:\\t\\script.htm ]]b", "C:\\T\\SCRIPT.htm", IncludeResult::Included,
         "a<!-- *** START Ostra Mail THEMESCRIPT *** --><script>s()</script>"
         "<!-- *** END Ostra Mail THEMESCRIPT *** -->\r\nb"},
        {"a[[C:\\secret.txt]]b", "C:\\t\\script.htm", IncludeResult::LeftAsText, "a[[C:\\secret.txt]]b"},
        {"a[[C:\\t\\gone.htm]]b", "C:\\t\\gone.htm", IncludeResult::LeftAsText, "a[[C:\\t\\gone.htm]]b"},
        {"a]] [[b", "C:\\t\\script.htm", IncludeResult::LeftAsText, "a]] [[b"},
        {"plain", "C:\\t\\script.htm", IncludeResult::NoMarker, "plain"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(IncludeThemeScript(text, c.scriptFile, read), c.result) << c.text;
        EXPECT_EQ(text, c.expected);
    }
}

TEST(EditorMarkup, TextRegionOfACompletePage) {
    // A break tag already in the region means that line ends are left alone. Without one, each
    // line of text gets a break, but the line end right after the start marker does not. Reversed
    // markers change nothing.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<body><!-- OM TEXT START -->\r\nline one\r\nline two<br>\r\nend\r\n<!-- OM TEXT END --></body>",
         "<body><!-- OM TEXT START -->\r\nline one\r\nline two<br>\r\nend\r\n<!-- OM TEXT END --></body>"},
        {"<body><!-- om text start -->\r\none\r\ntwo\r\n<!-- OM TEXT END --></body>",
         "<body><!-- om text start -->\r\none<br />\r\ntwo<br />\r\n<!-- OM TEXT END --></body>"},
        {"<body><!-- OM TEXT END -->a\r\nb<!-- OM TEXT START --></body>",
         "<body><!-- OM TEXT END -->a\r\nb<!-- OM TEXT START --></body>"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReworkTextRegion(c.text), c.expected) << c.text;
}

}  // namespace
