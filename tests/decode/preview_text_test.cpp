#include "decode/preview_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

TEST(PreviewText, FromTheCleanedBody) {
    struct Case {
        const char* name;
        std::string cleaned;
        std::string expected;  // before the line break and the ticker note
    } cases[] = {
        {"leading blanks and line breaks go", Crlf(" \n\n Hello\n"), Crlf("Hello\n")},
        {"a part header left over goes with the next one",
         Crlf("Content-Type: text/plain\n\nfirst\n\nContent-Type: text/plain; charset=x\n\nSecond part text\n"),
         Crlf("Second part text\n")},
        {"encoded data after a part header leaves nothing",
         Crlf("Content-Type: text/plain\n\nx\nContent-Type: image/gif\nContent-Transfer-Encoding: base64\n\n"
              "R0lGODlhAQABAIAAAP///wAAACw=\nAAAAAAEAAQAAAgJEAQA7\n"),
         ""},
        {"four-digit references", "&#0150; &#0145;q&#0146; &#0065;", "\x96 \x91q\x92 A"},
        {"shorter references and non-numbers stay", "&#150; &#01a5; &#0000;", "&#150; &#01a5; &#0000;"},
        {"a reference above 255 gets its code page stand-in", "&#8364; &#1092;", "\x80 ?"},
        {"escaped line breaks", "a=0D=0Ab", Crlf("a\nb")},
        {"a trailing boundary goes", Crlf("Text\n------=_NextPart_000\nrest"), "Text"},
        {"the first boundary length found wins", Crlf("A\n--=_x\nB\n-----=_y\nC"), "A"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected + "\r\n", FinishPreviewText(c.cleaned, "")) << c.name;
        EXPECT_EQ(c.expected + "\r\n*** Tick ***", FinishPreviewText(c.cleaned, "*** Tick ***")) << c.name;
    }
}
