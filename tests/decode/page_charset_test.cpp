// The set a page for the browser control is written in, and its declaration.
#include <gtest/gtest.h>

#include <string>

#include "decode/html_sanitiser.h"
#include "decode/page_charset.h"

namespace {

// Each row gives a page's bytes and the set its part declares. Kept sets come back byte for byte
// under their lower-case name, UTF-7 and UTF-16 are decoded to windows-1252, and a set that cannot
// be read turns the page into escaped text in a pre element. In UTF-7, +ADw- is the base64 of the
// 16-bit unit 003C, so it reads as a less-than sign.
TEST(PageCharset, EachSetIsKeptDecodedOrShownAsText) {
    struct Case {
        const char* what;
        // Rows with NUL bytes pass an explicit length, since a string built from a bare literal
        // would stop at the first NUL.
        std::string html, declared;
        const char* charset;
        std::string expected;
    } cases[] = {
        {"none named", "<p>+ADw-</p>", "", "windows-1252", "<p>+ADw-</p>"},
        {"utf-7", "+ADw-p+AD4-caf+AOk-", "UTF-7", "windows-1252", "<p>caf\xE9"},
        {"utf-7 under another name", "+ADw-b+AD4-", "unicode-1-1-utf-7", "windows-1252", "<b>"},
        {"utf-7 in quotes and blanks", "+ADw-b+AD4-", " \"utf-7\" ", "windows-1252", "<b>"},
        {"utf-7 named by the text's meta", "<meta content=\"text/html; charset=utf-7\">+ADw-b+AD4-", "", "windows-1252",
         "<meta content=\"text/html; charset=utf-7\"><b>"},
        {"the part's set over the meta", "<meta charset=utf-7>+ADw-", "iso-8859-1", "iso-8859-1", "<meta charset=utf-7>+ADw-"},
        {"utf-16le", std::string("<\0b\0>\0", 6), "utf-16le", "windows-1252", "<b>"},
        {"utf-16 with a mark", std::string("\xFE\xFF\0<\0b\0>", 8), "utf-16", "windows-1252", "<b>"},
        {"a mark over the declared set", std::string("\xFF\xFE<\0b\0>\0", 8), "iso-8859-1", "windows-1252", "<b>"},
        {"utf-16 made narrow on the way", "<b>x</b>", "utf-16", "windows-1252", "<b>x</b>"},
        {"utf-8 mark", "\xEF\xBB\xBF<b>\xC3\xA9</b>", "", "utf-8", "<b>\xC3\xA9</b>"},
        {"iso-2022-jp", "<b>\x1B$B#A\x1B(B</b>", "ISO-2022-JP", "windows-1252", "<b>A</b>"},
        {"ascii sets kept", "<b>\xE9</b>", "ISO-8859-15", "iso-8859-15", "<b>\xE9</b>"},
        {"windows sets kept", "<b>\x9C</b>", "windows-1250", "windows-1250", "<b>\x9C</b>"},
        {"multi-byte sets kept", "<b>\x82\xA0</b>", "Shift_JIS", "shift_jis", "<b>\x82\xA0</b>"},
        {"unknown set: escaped text", "<b>x</b>", "x-ebcdic", "windows-1252", "<pre>&lt;b&gt;x&lt;/b&gt;</pre>"},
        {"utf-32 cannot be read", std::string("<\0\0\0", 4), "utf-32", "windows-1252", std::string("<pre>&lt;\0\0\0</pre>", 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageHtml page = HtmlForPage(c.html, c.declared);
        EXPECT_EQ(page.charset, c.charset);
        EXPECT_EQ(page.html, c.expected);
        // Read in place exactly when the text is kept: the same set, and the same text as a part
        // of the input.
        std::string_view text;
        std::string charset;
        // The suffix test covers two outcomes: the text is untouched, or only a mark is dropped
        // from its front. In the utf-8 mark row the expected text is the input from its fourth
        // byte on, so it counts as kept.
        const bool kept = c.html.ends_with(c.expected);
        ASSERT_EQ(HtmlForPageInPlace(c.html, c.declared, text, charset), kept);
        if (!kept) continue;
        EXPECT_EQ(charset, c.charset);
        EXPECT_EQ(text, c.expected);
        // Equal end addresses show that text is a view into c.html and not a copy. The starts
        // would differ in the utf-8 mark row, where the view begins three bytes in.
        EXPECT_EQ(text.data() + text.size(), c.html.data() + c.html.size());
    }
}

// What counts is where the head tag begins, not where it ends. A tag starting at byte 600 is
// passed over and the declaration goes to the very front, while a tag starting at 0 and ending
// past byte 700 still gets it right behind its closing bracket.
TEST(PageCharset, TheDeclarationStandsAtTheTopOfTheHead) {
    const std::string meta = "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">";
    struct Case {
        const char* what;
        std::string html, expected;
    } cases[] = {
        {"after <head>", "<html>\r\n<head>\r\n<title>t</title>", "<html>\r\n<head>" + meta + "\r\n<title>t</title>"},
        {"after a head with attributes", "<HEAD lang=\"en\"><title>t</title>", "<HEAD lang=\"en\">" + meta + "<title>t</title>"},
        {"no head: at the start", "<html><body>x</body></html>", meta + "<html><body>x</body></html>"},
        {"<header> is no head", "<header>x</header>", meta + "<header>x</header>"},
        {"a head too far down for a browser's first look", std::string(600, 'x') + "<head>",
         meta + std::string(600, 'x') + "<head>"},
        {"a head tag that ends far down", "<head title=\"" + std::string(700, 'x') + "\">",
         "<head title=\"" + std::string(700, 'x') + "\">" + meta},
        {"empty page", "", meta},
    };
    // Shared by the rows and filled beforehand, so a function that appended to the buffer instead
    // of replacing its content would fail on the first row.
    std::string reused = "what the buffer held before";
    for (const Case& c : cases) {
        EXPECT_EQ(WithCharsetMeta(c.html, "windows-1252"), c.expected) << c.what;
        std::string inPlace = c.html;
        InsertCharsetMeta(inPlace, "windows-1252");
        EXPECT_EQ(inPlace, c.expected) << c.what;
        // Cleaned with the declaration put in as it is written: the same as cleaning, then putting it in.
        std::string cleaned = SanitiseHtml(c.html);
        InsertCharsetMeta(cleaned, "windows-1252");
        SanitiseWithCharsetMetaInto(c.html, "windows-1252", reused);
        EXPECT_EQ(reused, cleaned) << c.what;
    }
}

}  // namespace
