/*
 * Checks the text functions around the visual editor, all from strings in memory without a window
 * or a file. They strip double-bracket placeholders, drop line-number prefixes, turn the page that
 * comes back from the editor into the form the message keeps, and write the line with the window's
 * position. Cleaning takes two pages, the one sent and the one returned, because the scripts are
 * restored from the first.
 */
#include <gtest/gtest.h>

#include <string>

#include "compose/wysiwyg_page.h"

TEST(StripPlaceholders, RemovesEveryClosedSpan) {
    // An opening pair is closed by the first "]]" after it, without nesting: in "[[a [[b]] c]]"
    // the span ends after b and " c]]" is left. Unclosed or reversed pairs stay.
    struct Case {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"a [[x]] b [[y]] c", "a  b  c"},
        {"x]] [[y", "x]] [[y"},
        {"[[a [[b]] c]]", " c]]"},
        {"[[]]", ""},
        {"keep [[ open", "keep [[ open"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StripPlaceholders(text), c.stripped) << c.text;
        // The function changes its argument as well as returning the result, so both are compared.
        EXPECT_EQ(text, c.stripped);
    }
}

TEST(RemoveLineNumbers, TakesOnlyNumberPrefixesAtLineStarts) {
    // After the bracket two blanks are taken together or not at all: "[   5] one" keeps its single
    // blank.
    struct Case {
        const char* numbered;
        const char* text;
    } cases[] = {
        {"[   1]  Hello\r\n[  12]  World\r\n", "Hello\r\nWorld\r\n"},
        {"[note]  stays\r\n", "[note]  stays\r\n"},
        {"[   3]  a [12]  inside\r\n", "a [12]  inside\r\n"},
        {"[   4]no blanks\r\n[   5] one\r\n", "no blanks\r\n one\r\n"},
        {"[   6  unclosed\r\n]", "[   6  unclosed\r\n]"},
        {"[   7]  \r\n[   8]  last", "\r\nlast"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveLineNumbers(c.numbered), c.text) << c.numbered;
}

TEST(CleanReturnedPage, UndoesWhatTheVisualEditorAdds) {
    // The first comment gets an empty line before it, while the second, already after a line
    // break, is left. The blanks around "=" decide the src case: "SRC=c.gif" has none and keeps
    // its capitals.
    struct Case {
        const char* name;
        const char* returned;
        const char* cleaned;
    } cases[] = {
        {"paragraphs", "<P>Hello</P><P>&nbsp;</P>", "Hello<br /><br />"},
        {"line breaks and blanks", "a<BR>b&nbsp;c", "a<br />b c"},
        {"doctype and head",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD><TITLE>t</TITLE>",
         "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>"},
        {"charset", "<TITLE>\r\n<META content=\"text/html; charset=unicode\" http-equiv=Content-Type>",
         "<TITLE>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"},
        {"style and generator",
         "<HEAD>\r\n<STYLE>\r\nBODY {MARGIN-TOP: 1em; MARGIN-BOTTOM: 1em; MARGIN-LEFT: 1em; MARGIN-BOTTOM: 1em;}\r\n"
         "P {MARGIN:0}\r\n</STYLE>\r\n<META name=GENERATOR content=\"MSHTML 8.00.6001.18828\">\r\n</HEAD>",
         "<HEAD></HEAD>"},
        {"src blanks", "<IMG src  =\"a.gif\"><IMG SRC   =b.gif><IMG SRC=c.gif>",
         "<IMG src=\"a.gif\"><IMG src=b.gif><IMG SRC=c.gif>"},
        {"comments in the body", "<BODY>x<!---- one -->\r\n<!---- two -->", "<BODY>x\r\n\r\n<!---- one -->\r\n<!---- two -->"},
        {"a tag over two lines", "<BODY><IMG\r\n   src=\"a.gif\"\talt=x>\r\n<IMG\r\n   src=\"a.gif\"\talt=x>",
         "<BODY><IMG src=\"a.gif\" alt=x>\r\n<IMG src=\"a.gif\" alt=x>"},
        {"head and object are left", "<HEAD><TITLE\r\nx></HEAD><OBJECT\r\nid=1></OBJECT>",
         "<HEAD><TITLE\r\nx></HEAD><OBJECT\r\nid=1></OBJECT>"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanReturnedPage("", c.returned), c.cleaned) << c.name;
}

// The first script gets its opening tag and body back from the sent page, while the closing tag
// stays as returned. The third has no counterpart in the sent page and is kept.
TEST(CleanReturnedPage, GivesBackEveryScriptItReformatted) {
    const std::string sent = "<BODY><script>if (a<b) { go(); }</script>x<SCRIPT src=\"s.js\"></SCRIPT></BODY>";
    const std::string returned =
        "<BODY><SCRIPT>\r\nif (a<b) {\r\n  go();\r\n}\r\n</SCRIPT><P>x</P><SCRIPT src=\"s.js\"></SCRIPT>"
        "<SCRIPT>new</SCRIPT></BODY>";
    EXPECT_EQ(CleanReturnedPage(sent, returned),
              "<BODY><script>if (a<b) { go(); }</SCRIPT>x<br /><SCRIPT src=\"s.js\"></SCRIPT><SCRIPT>new</SCRIPT></BODY>");
}

TEST(WindowFileLine, IsFourNumbersWithoutBlanks) {
    EXPECT_EQ(WindowFileLine(10, -5, 640, 480), "10,-5,640,480\r\n");
}
