// The text of the page a message is shown as: roads, tables, references, code blocks and the
// cleaner over every HTML page.
#include <gtest/gtest.h>

#include <string>

#include "base/text_util.h"
#include "decode/link_runs.h"
#include "decode/view_page.h"

namespace {

struct TextCase {
    const char* in;
    const char* expected;
};

TEST(ViewPageTables, PlainAndHtmlTablesDecodeInOnePass) {
    const TextCase plain[] = {
        {"a=3Db", "a=b"},
        {"x=3DE9", "x=E9"},
        {"=E9t=E9 =A9 =B8 =80", "\xE9t\xE9 \xA9 \xB8 \x80"},
        {"soft=\r\nbreak and=20\r\nline", "softbreak and\r\nline"},
        {"=3Cb=3E=2E =22 stays", "<b>. =22 stays"},
    };
    for (const TextCase& c : plain) EXPECT_EQ(DecodeViewPlainTable(c.in), c.expected) << c.in;
    const TextCase html[] = {
        {"<a href=3D=22x=22>", "<a href=\"x\">"},
        {"=3D26amp", "=26amp"},
        {"&lt;b&gt; =A0=09=5F=40", "&LT;b&GT; &nbsp; _@"},
        {"=0D=0A=2C=3A=3B=3F=23=25=26=27", "\r\n,:;?#%&'"},
    };
    for (const TextCase& c : html) EXPECT_EQ(DecodeViewHtmlTable(c.in), c.expected) << c.in;
}

TEST(ViewPageTables, NumericReferencesAndCodeBlocks) {
    const TextCase refs[] = {
        {"&#8364; &#233; x", "&#0128; \xE9 x"},
        {"&#60;script&#62; &#34;&#38;&#39;", "&#60;script&#62; &#34;&#38;&#39;"},
        {"&#0150; &#31; &#255; &#8217;", "&#0150; &#31; &#255; &#0146;"},
        {"&#338;&#8206; &#12345; &#0338; &&#352;", "\x8C&#0160; &#12345; &#0338; &\x8A"},
        {"no references", "no references"},
    };
    for (const TextCase& c : refs) EXPECT_EQ(ResolveNumericReferences(c.in), c.expected) << c.in;
    const TextCase code[] = {
        {"[code]\r\nx=1\r\n[/code]", "<div><textarea rows=3D2 cols=3D5>\r\nx=1\r</textarea></div>"},
        {"a[CODE]p<br />q [/code]b[code][/code]", "a<div><textarea rows=3D1 cols=3D3>pq</textarea></div>b"
                                                  "<div><textarea rows=3D1 cols=3D1></textarea></div>"},
        {"[/code] before [code]", "[/code] before [code]"},
        // A "[/code]" that only the removed break makes stops the blocks after it.
        {"[code][/co<br>de]x[/code] [code]y[/code]",
         "<div><textarea rows=3D1 cols=3D8>[/code]</textarea></div> [code]y[/code]"},
    };
    for (const TextCase& c : code) EXPECT_EQ(MakeCodeBlocks(c.in), c.expected) << c.in;
}

struct RoadCase {
    const char* name;
    std::string message;
    std::string preview;
    ViewPageKind kind;
    std::vector<std::string> present;  // in the page, in this order
    std::vector<std::string> absent;
};

TEST(BuildViewPageText, EveryRoadGivesItsPage) {
    const std::string head = "From: ann@example.org\r\nSubject: s\r\n";
    const RoadCase cases[] = {
        {"outbox", "<! TO-NAME: Ann >\r\n<html><body>hi http://x.org <script>x()</script></body></html>", "",
         ViewPageKind::Html, {"hi http://x.org "}, {"<a href", "<script"}},
        {"packed", head + "Content-Type: application/x-zip-compressed\r\n\r\nUEsDBA==", "", ViewPageKind::Mime,
         {"UEsDBA=="}, {}},
        {"html with base64", head + "Content-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\nPGI+",
         "", ViewPageKind::Mime, {"PGI+"}, {}},
        {"whole html", head + "Content-Type: text/html\r\n\r\n<html><body>\r\nsee http://x.org/a\r\n</body></html>",
         "", ViewPageKind::Mime, {"<a href=\"http://x.org/a\">http://x.org/a</a>"}, {}},
        {"fragment", head + "Content-Type: text/html\r\n\r\n<b onclick=3D\"x()\">bold</b>\r\n<script>bad()</script>\r\n"
                            "mail ann@q.org\r\n",
         "", ViewPageKind::Html,
         {"<html>", ViewBodyTag, "<b>bold</b><br>", "<a href=\"mailto:ann@q.org\">ann@q.org</a>", "</body>",
          "</html>"},
         {"onclick", "<script", "bad()"}},
        {"fragment with table", head + "Content-Type: text/html\r\n\r\n<table><tr><td>a</td></tr>\r\n</table>", "",
         ViewPageKind::Html, {"<table><tr><td>a</td></tr>\r\n</table>"}, {"<br"}},
        {"plain", head + "Content-Type: text/plain\r\n\r\nignored",
         "*** OM Note: x\r\n____\r\n<script>alert(1)</script> & see www.x.org\r\nnext   ", ViewPageKind::Html,
         {"&lt;script&gt;alert(1)&lt;/script&gt; &amp; see www.x.org<br>", "next<br>"},
         {"OM Note", "<script", "ignored"}},
        {"bare", "Received: x\r\nFrom: a\r\n\r\nhello http://y.org\r\n=3Cscript=3Ealert(1)=3C/script=3E\r\n", "",
         ViewPageKind::Html, {"hello <a href=\"http://y.org\">http://y.org</a>"}, {"<script", "alert"}},
        {"bare base64", "From: a\r\n\r\nContent-Type: application/octet-stream; base64\r\n\r\nYT1iIGh0dHA6Ly96Lm9yZw==\r\n",
         "", ViewPageKind::Html, {"a=b <a href=\"http://z.org\">http://z.org</a>"}, {}},
        {"two-byte", head + "Content-Type: text/plain\r\n\r\n\r\n=FF=FEh=00i=00", "plain text", ViewPageKind::Html,
         {"plain text"}, {"=FF=FE"}},
    };
    for (const RoadCase& c : cases) {
        ViewPageInput in;
        in.message = c.message;
        in.previewText = c.preview;
        ViewPage page = BuildViewPageText(in);
        EXPECT_EQ(page.kind, c.kind) << c.name;
        size_t at = 0;
        for (const std::string& p : c.present) {
            size_t found = page.text.find(p, at);
            EXPECT_NE(found, std::string::npos) << c.name << ": " << p << "\n" << page.text;
            if (found != std::string::npos) at = found + p.size();
        }
        for (const std::string& a : c.absent)
            EXPECT_EQ(ansi::Lower(page.text).find(ansi::Lower(a)), std::string::npos)
                << c.name << ": " << a << "\n" << page.text;
    }
}

TEST(BuildViewPageText, PicturesBelowThePlainTextWithEscapedNames) {
    ViewPageInput in;
    in.message = "From: a\r\nContent-Type: text/plain\r\n\r\nx";
    in.previewText = "text";
    in.attachments = {"a.gif", "b\" onerror=\"x().jpg"};
    in.attachedFolder = "C:\\OM\\om_data\\Attached\\";
    ViewPage page = BuildViewPageText(in);
    EXPECT_TRUE(page.picturesShown);
    EXPECT_NE(page.text.find("<hr>\r\n<br>\r\n<img src=\"C:\\OM\\om_data\\Attached\\a.gif\">\r\n"
                             "<br style=\"clear:all\">\r\n<img src=\"C:\\OM\\om_data\\Attached\\b&quot; "
                             "onerror=&quot;x().jpg\">\r\n<br style=\"clear:all\">\r\n</body>"),
              std::string::npos)
        << page.text;
}

TEST(BuildViewPageText, AnUnclosedBlockOfOneMessageLeavesTheNextAlone) {
    ViewPageInput first;
    first.message = "From: a\r\n\r\n<form>\r\nhttp://a.org\r\n";
    BuildViewPageText(first);
    ViewPageInput second;
    second.message = "From: a\r\n\r\nsee http://b.org\r\n";
    EXPECT_NE(BuildViewPageText(second).text.find("<a href=\"http://b.org\">"), std::string::npos);
}

}  // namespace
