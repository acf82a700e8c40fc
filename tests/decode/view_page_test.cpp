// The text of the page a message is shown as: roads, tables, references, code blocks and the
// cleaner over every HTML page.
#include <gtest/gtest.h>

#include "tests/support/mail_encoding.h"

#include <string>

#include "text/text_util.h"
#include "decode/codecs.h"
#include "decode/html_sanitiser.h"
#include "decode/link_runs.h"
#include "decode/mime_parts.h"
#include "decode/page_charset.h"
#include "decode/view_page.h"

namespace {

// Both texts are C strings, so a row cannot hold a NUL byte: the text would end there.
struct TextCase {
    const char* in;
    const char* expected;
};

// One pass means that what a replacement writes is not read again: =3DE9 gives =E9 and stops
// there, without becoming the byte E9. The tables differ in range. The plain one leaves =22 alone,
// while the HTML one decodes it, writes =A0 as a named blank and puts the lt and gt references in
// capitals.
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

// References to characters of the windows-1252 page come down to its numbers: 8364, the euro sign,
// is 128 there and is written as 0128, and 338 becomes the byte 8C. The five markup characters,
// such as 60 and 62, stay references, because writing them out would turn shown text into live
// tags. Numbers with a leading zero, and characters outside the page such as 12345, are left as
// they are.
TEST(ViewPageTables, NumericReferencesAndCodeBlocks) {
    const TextCase refs[] = {
        {"&#8364; &#233; x", "&#0128; \xE9 x"},
        {"&#60;script&#62; &#34;&#38;&#39;", "&#60;script&#62; &#34;&#38;&#39;"},
        {"&#0150; &#31; &#255; &#8217;", "&#0150; &#31; &#255; &#0146;"},
        {"&#338;&#8206; &#12345; &#0338; &&#352;", "\x8C&#0160; &#12345; &#0338; &\x8A"},
        {"no references", "no references"},
    };
    for (const TextCase& c : refs) EXPECT_EQ(ResolveNumericReferences(c.in), c.expected) << c.in;
    // The size of the text area follows from its content. In the first row the content is an empty
    // line and x=1 with its CR, so there are 2 rows, and the longest line of 4 characters plus one
    // gives 5 columns. An empty block gives 1 by 1. The equals signs are written as =3D, so the
    // attributes read properly only after quoted-printable decoding.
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

// Base64 in lines of 76, without the line break after the last.
std::string Base64Body(const std::string& bytes) {
    std::string lines = testing_support::Base64Lines(bytes);
    return lines.substr(0, lines.size() - 2);
}

// Every HTML part of `text` names its set in its Content-Type, and past the <meta> of that set
// it is a page the cleaner has nothing left to take from.
void ExpectPartsDeclaredAndClean(const std::string& text, const std::string& context) {
    // Parses the finished page again and checks each HTML part after decoding it from its own
    // transfer encoding. It returns void because the ASSERT macros can be used only in such
    // functions. A failed ASSERT leaves this helper, not the test that called it, and a text
    // without an HTML part passes with nothing checked.
    const MimeTree tree = ParseMime(text);
    for (const MimePart& p : tree.parts) {
        if (p.mediaType != "text/html" || !p.hasBody || p.isContainer) continue;
        const MimeParam* charset = FindParam(p.typeParams, "charset");
        ASSERT_NE(charset, nullptr) << context << "\n" << text;
        const std::string html = DecodePartBody(text, p);
        // Cleaning takes the declaration out and WithCharsetMeta puts it back. The result equals
        // the input only when the cleaner found nothing else to change and the declaration already
        // stood where it belongs.
        EXPECT_EQ(WithCharsetMeta(SanitiseHtml(html), ParamText(*charset)), html) << context << "\n" << text;
    }
}

// One message and the page it must become. The preview text is handed over beside the message, and
// the plain road shows it in place of the message's own body.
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
         "", ViewPageKind::Mime,
         {"Content-Type: text/html; charset=windows-1252\r\n",
          Base64Body(WithCharsetMeta("<b>", "windows-1252"))}, {}},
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
         {"&lt;script&gt;alert(1)&lt;/script&gt; &amp; see <a href=\"http://www.x.org\">www.x.org</a><br>", "next<br>"},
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
        // Each search starts behind the piece found before it, which is what checks the order. A
        // missing piece leaves the position alone, so the pieces after it are still looked for and
        // reported.
        size_t at = 0;
        for (const std::string& p : c.present) {
            size_t found = page.text.find(p, at);
            EXPECT_NE(found, std::string::npos) << c.name << ": " << p << "\n" << page.text;
            if (found != std::string::npos) at = found + p.size();
        }
        // Both sides are lowered, so a forbidden tag is found in whatever case the page writes it.
        for (const std::string& a : c.absent)
            EXPECT_EQ(ansi::Lower(page.text).find(ansi::Lower(a)), std::string::npos)
                << c.name << ": " << a << "\n" << page.text;
    }
}

// An attachment's name comes from the message and ends up inside a quoted src attribute. The
// second name holds quotation marks that would close the attribute and start an onerror handler;
// written as quot references they remain part of the file name.
TEST(BuildViewPageText, PicturesBelowThePlainTextWithEscapedNames) {
    ViewPageInput in;
    in.message = "From: a\r\nContent-Type: text/plain\r\n\r\nx";
    in.previewText = "text";
    in.attachments = {"a.gif", "b\" onerror=\"x().jpg"};
    // Ends in a backslash, and the expected paths show the file name following it directly.
    in.attachedFolder = "C:\\OM\\om_data\\Attached\\";
    ViewPage page = BuildViewPageText(in);
    EXPECT_TRUE(page.picturesShown);
    EXPECT_NE(page.text.find("<hr>\r\n<br>\r\n<img src=\"C:\\OM\\om_data\\Attached\\a.gif\">\r\n"
                             "<br style=\"clear:all\">\r\n<img src=\"C:\\OM\\om_data\\Attached\\b&quot; "
                             "onerror=&quot;x().jpg\">\r\n<br style=\"clear:all\">\r\n</body>"),
              std::string::npos)
        << page.text;
}

// The first page is built only for what it might leave behind, and its result is dropped. Its form
// is never closed, so a flag for an open block kept from one call to the next would stop the link
// in the second message from being made.
TEST(BuildViewPageText, AnUnclosedBlockOfOneMessageLeavesTheNextAlone) {
    ViewPageInput first;
    first.message = "From: a\r\n\r\n<form>\r\nhttp://a.org\r\n";
    BuildViewPageText(first);
    ViewPageInput second;
    second.message = "From: a\r\n\r\nsee http://b.org\r\n";
    EXPECT_NE(BuildViewPageText(second).text.find("<a href=\"http://b.org\">"), std::string::npos);
}

}  // namespace

namespace {

// The signature separators of the first row go by themselves and the text between them stays,
// while the other blocks go together with their content. In the certificate rows the word inline
// must stand between the two markers to be changed; behind both of them, as in the third such row,
// it stays. An end marker in front of its start cuts nothing.
TEST(CutAdvertBlocks, EachBlockGoesWithItsMarkers) {
    const TextCase cases[] = {
        {"a>__._,_.___<b>__,_._,___<c", "a><b><c"},
        {"a<!-- Start Recommendations -->b<!-- End Recommendations -->c", "abc"},
        // Certificate parts of the virus checker become attachments, either marker first.
        {"X-AVG=cert; Content-Disposition: INLINE\r\nAVG certification", "X-AVG=cert; Content-Disposition: attachment\r\nAVG certification"},
        {"AVG certification inline x-avg=cert;", "AVG certification attachment x-avg=cert;"},
        {"x-avg=cert; AVG certification inline", "x-avg=cert; AVG certification inline"},
        // Ads: the first start through the first end, when the end follows.
        {"a<!-- ADSTART -->ad<!-- adend -->b<!-- adend -->", "ab<!-- adend -->"},
        {"<!-- adend -->x<!-- adstart -->y<!-- adend -->", "<!-- adend -->x<!-- adstart -->y<!-- adend -->"},
        // List footers: teletype blocks with both phrases, from the heading when it is inside.
        {"<tt>Your use is subject. To unsubscribe: x</tt>rest", "rest"},
        {"<tt>keep</tt><TT>your use to unsubscribe</TT><tt>your use to unsubscribe</tt>end", "<tt>keep</tt>end"},
        {"<tt>head Yahoo! Groups Links your use, to unsubscribe</tt>z", "<tt>head z"},
        {"<tt>your use only</tt> to unsubscribe", "<tt>your use only</tt> to unsubscribe"},
        // The last "Do you Yahoo!?" through its link, only with the service's domain.
        {"x Do you Yahoo!? <a href=http://YAHOO.com/m>y</a> z", "x  z"},
        {"x Do you Yahoo!? <a href=http://other.org>y</a> z", "x Do you Yahoo!? <a href=http://other.org>y</a> z"},
        // Group blocks, repeated, also when a cut brings a marker together.
        {"a<!-- |**|begin egp x --><!-- |**|end egp -->b<!-- |**|begin egp y -->c<!-- |**|end egp -->d", "abd"},
        {"<!-- |**|beg<!-- |**|begin egp 1 --><!-- |**|end egp -->in egp 2 --><!-- |**|end egp -->c", "c"},
        {"<!-- |**|begin egp x --> no end", "<!-- |**|begin egp x --> no end"},
        // Host frames: the last start through the ">" after the last end.
        {"a<!-- start home free head -->h<!-- end home free head -->b", "ab"},
        {"a<!-- START HOME FREE FOOT -->f<!-- end home free foot -->b", "ab"},
        {"a<!-- begin beseen hit -->x<!-- end beseen hit -->b", "ab"},
        {"<!-- end home free head -->x<!-- start home free head -->", "<!-- end home free head -->x<!-- start home free head -->"},
    };
    // In the row with two group blocks inside each other, cutting the inner one joins "beg" and
    // "in egp 2" into a new start marker. The search has to run again after each cut to find it,
    // and then only the c is left.
    for (const TextCase& c : cases) {
        // The cut is made in place, so each row works on a string of its own.
        std::string t = c.in;
        CutAdvertBlocks(t);
        EXPECT_EQ(t, c.expected) << c.in;
    }
}

// One page with a trap for each step of the cleaning. The =E9 beside the real E9 byte is plain
// text and must survive, which shows that the body is decoded exactly once. The paragraph longer
// than 76 characters forces line breaks in the encodings. The x tags hide lines that start with
// two dashes: once the cleaner drops the tags, --b1 would look like the outer boundary.
const char* const HostileHtml =
    "<html><head><title>clean</title><script>document.title='hacked'</script></head>\r\n"
    "<body onload=\"x()\"><p>Hello =E9 caf\xE9</p><img src=\"cid:pic\" onerror=\"x()\">"
    "<a href=\"javascript:x()\">j</a><iframe src=\"http://127.0.0.1:8099/f\"></iframe>"
    "<p>a long line of text that goes on and on well past the seventy-six characters of a quoted-printable line</p>\r\n"
    "<x>--b1\r\n<x>-- just dashes\r\n</body></html>\r\n";

// Every HTML leaf of the text, decoded, in order.
std::vector<std::string> HtmlParts(const std::string& text) {
    // The order is that of the parser's part list, so a test can tie an index to a part of the
    // message it wrote.
    std::vector<std::string> out;
    MimeTree tree = ParseMime(text);
    for (const MimePart& p : tree.parts)
        if (p.mediaType == "text/html" && p.hasBody) out.push_back(DecodePartBody(text, p));
    return out;
}

// The outer multipart b1 holds a plain part, a quoted-printable HTML part and an inner multipart
// b2 with a base64 page, an unencoded page and a picture. The same hostile page stands in the
// three encodings, so differences in the result come from how a part is written back, not from
// what it held.
TEST(SanitiseMimeHtmlParts, EveryHtmlPartIsCleanedInItsOwnEncoding) {
    const std::string plain = "Content-Type: text/plain\r\n\r\nplain <script> stays\r\n";
    const std::string picture = "Content-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <pic>\r\n\r\n"
                                "R0lGODlhAQABAAAAACw=\r\n";
    const std::string message =
        "From: a@b.org\r\nContent-Type: multipart/alternative; boundary=\"b1\"\r\n\r\npreamble\r\n"
        "--b1\r\n" + plain +
        "--b1\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
        testing_support::QuotedPrintableLines(HostileHtml) +
        "\r\n--b1\r\nContent-Type: multipart/related; boundary=b2\r\n\r\n"
        "--b2\r\nContent-Type: TEXT/HTML\r\nContent-Transfer-Encoding: Base64\r\n\r\n" + testing_support::Base64Lines(HostileHtml) +
        "--b2\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + HostileHtml +
        "--b2\r\n" + picture + "--b2--\r\n--b1--\r\nepilogue\r\n";
    const std::string cleaned = SanitiseMimeHtmlParts(message);

    // The structure and the other parts stay byte for byte.
    for (const std::string& kept : {std::string("From: a@b.org\r\nContent-Type: multipart/alternative; boundary=\"b1\"\r\n\r\npreamble\r\n--b1\r\n") + plain + "--b1\r\n",
                                    "--b2\r\n" + picture + "--b2--\r\n--b1--\r\nepilogue\r\n"})
        EXPECT_NE(cleaned.find(kept), std::string::npos) << kept << "\n---\n" << cleaned;
    MimeTree before = ParseMime(message), after = ParseMime(cleaned);
    // Has to stop the test on a difference, because the loop below uses one index for both part
    // lists.
    ASSERT_EQ(after.parts.size(), before.parts.size()) << cleaned;
    for (size_t i = 0; i < after.parts.size(); ++i) {
        EXPECT_EQ(after.parts[i].mediaType, before.parts[i].mediaType) << i;
        EXPECT_EQ(after.parts[i].encoding, before.parts[i].encoding) << i;
    }

    // Each HTML part reads as the cleaner's page of what it held.
    std::vector<std::string> parts = HtmlParts(cleaned);
    // The three are, in order, the quoted-printable, the base64 and the 8bit page. The checks by
    // index below depend on that.
    ASSERT_EQ(parts.size(), 3u) << cleaned;
    for (const std::string& html : parts) {
        EXPECT_EQ(html.find("<script"), std::string::npos) << html;
        EXPECT_EQ(html.find("onerror"), std::string::npos) << html;
        EXPECT_EQ(html.find("javascript"), std::string::npos) << html;
        EXPECT_EQ(html.find("<iframe"), std::string::npos) << html;
        EXPECT_NE(html.find("<p>Hello =E9 caf\xE9</p>"), std::string::npos) << html;
        EXPECT_NE(html.find("src=\"cid:pic\""), std::string::npos) << html;
    }
    // Only the first part names a set, iso-8859-1, and it keeps it. The second names none and is
    // declared as windows-1252. The third is not compared in full, because its first dash before
    // b1 is written as a numeric reference.
    EXPECT_EQ(parts[0], WithCharsetMeta(SanitiseHtml(HostileHtml), "iso-8859-1"));
    EXPECT_EQ(parts[1], WithCharsetMeta(SanitiseHtml(HostileHtml), "windows-1252"));
    ExpectPartsDeclaredAndClean(cleaned, "three parts");
    // Unencoded, a "--b1" line the cleaner left would still be text, not a boundary.
    EXPECT_NE(parts[2].find("&#45;-b1\r\n-- just dashes"), std::string::npos) << parts[2];

    // Line lengths of the encodings.
    for (const MimePart& p : after.parts) {
        // An 8bit body is the page itself and keeps the page's own line lengths, so the limit of
        // 76 is checked only for the two encoded ones.
        if (p.mediaType != "text/html" || p.encoding == "8bit") continue;
        std::string body = cleaned.substr(p.bodyBegin, p.bodyEnd - p.bodyBegin);
        size_t lines = 0, full = 0;
        for (size_t pos = 0; pos < body.size();) {
            size_t end = body.find("\r\n", pos);
            // A last line without CR LF ends at the end of the body. The step of two below then
            // moves past the end, which finishes the loop.
            if (end == std::string::npos) end = body.size();
            std::string line = body.substr(pos, end - pos);
            if (p.encoding == "quoted-printable") {
                EXPECT_LE(line.size(), 76u) << line;
                // A line that begins with two dashes could be read as a boundary, so the encoder
                // must not leave one at the start of a line.
                EXPECT_FALSE(line.starts_with("--")) << line;
            } else if (!line.empty()) {
                ++lines;
                full += line.size() == 76;
                EXPECT_LE(line.size(), 76u);
            }
            pos = end + 2;
        }
        if (p.encoding == "base64") {
            // At most one line that is not empty may be short, the last. Lines of 76, 76 and 40
            // characters give full = 2 and lines = 3, which just passes; one more short line in
            // the middle would fail.
            EXPECT_GE(full + 1, lines);
        }
    }
}

// Covers messages whose HTML is not in a plain multipart: single parts in each encoding, an
// attached message that is itself base64, and a multipart encoded as a whole. In the last two the
// HTML part can be seen only after the container has been decoded.
TEST(SanitiseMimeHtmlParts, SinglePartsEncodedContainersAndBrokenStructures) {
    const std::string html = "<p>x</p><script>alert(1)</script><b onclick=\"x()\">b</b>\r\n";
    const std::string clean = SanitiseHtml(html);
    struct Case {
        const char* name;
        std::string message;
    };
    // Later checks pick rows 1 and 2, the quoted-printable and the base64 message, by index, so
    // new rows belong at the end.
    const Case cases[] = {
        {"single 7bit", "Subject: s\r\nContent-Type: text/html\r\n\r\n" + html},
        {"single qp", "Subject: s\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                          testing_support::QuotedPrintableLines(html)},
        {"single base64", "Subject: s\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                              testing_support::Base64Lines(html)},
        {"attached message in base64",
         "Content-Type: multipart/mixed; boundary=m\r\n\r\n--m\r\nContent-Type: message/rfc822\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" +
             testing_support::Base64Lines("Subject: inner\r\nContent-Type: text/html\r\n\r\n" + html) + "--m--\r\n"},
        {"multipart in quoted-printable",
         "Content-Type: multipart/related; boundary=q\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "--q\r\nContent-Type: text/html\r\n\r\n" + testing_support::QuotedPrintableLines(html) + "\r\n--q--\r\n"},
    };
    for (const Case& c : cases) {
        std::string out = SanitiseMimeHtmlParts(c.message);
        EXPECT_EQ(out.find("<script"), std::string::npos) << c.name << "\n" << out;
        EXPECT_EQ(out.find("onclick"), std::string::npos) << c.name << "\n" << out;
        EXPECT_EQ(out.find("PHNjcmlwdD5"), std::string::npos) << c.name;  // base64 of "<script>"
        EXPECT_EQ(out.find("=3Cscript"), std::string::npos) << c.name;
        // The message must still begin with its own header. Ten characters are just the length of
        // "Subject: s", the first line of the single parts.
        EXPECT_EQ(out.substr(0, 10), c.message.substr(0, 10)) << c.name;
    }
    // Neither message names a set, so both are declared as windows-1252. The two encodings must
    // decode to the same page.
    const std::vector<std::string> declaredClean{WithCharsetMeta(clean, "windows-1252")};
    EXPECT_EQ(HtmlParts(SanitiseMimeHtmlParts(cases[1].message)), declaredClean);
    EXPECT_EQ(HtmlParts(SanitiseMimeHtmlParts(cases[2].message)), declaredClean);

    // A part text the cleaner leaves as it was gains only the declaration of its set, in its
    // header and at its top; a page already cleaned and declared stays byte for byte.
    const std::string tame = "Content-Type: text/html\r\n\r\n<p>fine</p>\r\n";
    const std::string tameDeclared = "Content-Type: text/html; charset=windows-1252\r\n\r\n" +
                                     WithCharsetMeta("<p>fine</p>\r\n", "windows-1252");
    EXPECT_EQ(SanitiseMimeHtmlParts(tame), tameDeclared);
    // A second run must change nothing, or a page that is cleaned twice would collect one
    // declaration after another.
    EXPECT_EQ(SanitiseMimeHtmlParts(tameDeclared), tameDeclared);
    const std::string tameQp = "Content-Type: text/html; name=\"a b.htm\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                               "<p>caf=E9 soft=\r\nbreak</p>\r\n";
    // The set goes in directly behind the media type, and the name parameter with its quotes and
    // blank moves back unharmed. The part stays quoted-printable: decoded, =E9 is one byte and the
    // soft break joins "soft" and "break".
    const std::string tameQpOut = SanitiseMimeHtmlParts(tameQp);
    EXPECT_TRUE(tameQpOut.starts_with("Content-Type: text/html; charset=windows-1252; name=\"a b.htm\"\r\n"
                                      "Content-Transfer-Encoding: quoted-printable\r\n\r\n")) << tameQpOut;
    EXPECT_EQ(HtmlParts(tameQpOut), std::vector<std::string>{WithCharsetMeta("<p>caf\xE9 softbreak</p>\r\n", "windows-1252")});
    EXPECT_EQ(SanitiseMimeHtmlParts(tameQpOut), tameQpOut);
    // The script tag stands in a part of another type. Only HTML parts are rewritten, so even the
    // bytes after the archive data have to stay.
    const std::string noHtml = "Content-Type: application/x-zip-compressed\r\n\r\nUEsDBA==\r\n<script>";
    EXPECT_EQ(SanitiseMimeHtmlParts(noHtml), noHtml);

    // Broken structures: nothing crashes, no text is lost, nothing active is left.
    const std::string broken[] = {
        "no header line at all\r\ntext/html\r\n<script>alert(1)</script>keep",
        "Content-Type: multipart/mixed\r\n\r\n--x\r\nContent-Type: text/html\r\n\r\n<script>a()</script>keep",
        "Content-Type: multipart/mixed; boundary=\"\"\r\n\r\n--\r\nContent-Type: text/html\r\n\r\n<script>a()</script>keep",
        "Content-Type: multipart/mixed; boundary=z\r\n\r\n--z\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64",
        "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n=3Cscript=3Ea()=3C/script=3Ekeep=",
        "Subject: untyped\r\n\r\n<html><body><svg onload=\"a()\">keep</svg></body></html>",
        "",
    };
    // A header line the cleaner would mend (a NUL taken out) must not make the body another part.
    const std::string nul = std::string("Content-Type: text/html\r\nContent-") + '\0' +
                            "Transfer-Encoding: quoted-printable\r\n\r\n<b>=3Cscript=3Ea()=3C/script=3Ekeep</b>";
    // These four still have a header that makes them an HTML part, so the declaration can be
    // checked as well.
    for (const std::string& b : {nul, broken[1], broken[3], broken[4]}) ExpectPartsDeclaredAndClean(SanitiseMimeHtmlParts(b), b);
    for (const std::string& b : broken) {
        std::string out = SanitiseMimeHtmlParts(b);
        // The output is read through the quoted-printable decoder, so a tag written as =3Cscript
        // counts as a script tag too. In the decoded form "keep" is also found when its part was
        // encoded.
        std::string read = DecodeQuotedPrintable(out);
        EXPECT_EQ(read.find("<script"), std::string::npos) << b << "\n" << out;
        EXPECT_EQ(read.find("onload"), std::string::npos) << b << "\n" << out;
        // The row that ends after its header and the empty one have no such word, so there is no
        // text whose loss could be noticed.
        if (b.find("keep") != std::string::npos) {
            EXPECT_NE(read.find("keep"), std::string::npos) << b << "\n" << out;
        }
    }
}

// The first message opens 60 multiparts inside each other and closes none of them. The second has
// 20000 parts side by side, so work that grew with the square of the part count would make this
// test very slow.
TEST(SanitiseMimeHtmlParts, ManyDeepPartsInOnePass) {
    // Nesting past the parser's depth, and many parts: the HTML at the bottom is still cleaned.
    std::string message;
    for (int i = 0; i < 60; ++i)
        message += "Content-Type: multipart/mixed; boundary=d" + std::to_string(i) + "\r\n\r\n--d" + std::to_string(i) + "\r\n";
    message += "Content-Type: text/html\r\n\r\n<script>deep()</script><p>deep</p>\r\n";
    std::string out = SanitiseMimeHtmlParts(message);
    EXPECT_EQ(out.find("<script"), std::string::npos);
    EXPECT_NE(out.find("<p>deep</p>"), std::string::npos);

    std::string wide = "Content-Type: multipart/mixed; boundary=w\r\n\r\n";
    for (int i = 0; i < 20000; ++i) wide += "--w\r\nContent-Type: text/html\r\n\r\n<i onclick=x>" + std::to_string(i) + "</i>\r\n";
    wide += "--w--\r\n";
    out = SanitiseMimeHtmlParts(wide);
    EXPECT_EQ(out.find("onclick"), std::string::npos);
    // Each part carries its own number, so finding 19999 shows that the last part came through and
    // was cleaned, and that the work did not end early.
    EXPECT_NE(out.find("<i>19999</i>"), std::string::npos);
}

// Shows the order of the steps in a MIME page. In the first row the links are made and the
// references resolved while the part is still quoted-printable: the href is written with =3D,
// reference 8364 becomes 0128 and 233 becomes =E9. A base64 part gets no links but is cleaned and
// encoded again. The archive message has to come through unchanged from its first header line on.
TEST(BuildViewPageText, TheMimePageHasItsHtmlPartsCleaned) {
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> present, absent;
    };
    const std::string head = "From: a@b.org\r\nMIME-Version: 1.0\r\n";
    const Case cases[] = {
        {"whole document in qp, linked then cleaned",
         head + "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                "<html><body onload=3D\"x()\">\r\nsee http://a.org/p &#8364; &#233;\r\n<script>x()</script>\r\n</body></html>\r\n",
         {"<html><body>", "see <a href=3D\"http://a.org/p\">http://a.org/p</a> &#0128; =E9"},
         {"onload", "<script", "x()"}},
        {"base64 part: no anchors, cleaned",
         head + "Content-Type: multipart/alternative; boundary=\"q\"\r\n\r\n--q\r\nContent-Type: text/html\r\n"
                "Content-Transfer-Encoding: base64\r\n\r\n" + testing_support::Base64Lines("<p onclick=\"x()\">see http://a.org</p>") +
                "--q--\r\n",
         {testing_support::Base64Lines(WithCharsetMeta("<p>see http://a.org</p>", "windows-1252"))}, {"<a href"}},
        {"packed: nothing to clean", head + "Content-Type: application/x-zip-compressed\r\n\r\nUEsDBA==\r\n",
         {head + "Content-Type: application/x-zip-compressed\r\n\r\nUEsDBA==\r\n"}, {}},
        {"advertising cut before the page is made",
         head + "Content-Type: text/html\r\n\r\n<html><body>text<!-- adstart -->ad<!-- adend --> end</body></html>",
         {"text end"}, {"adstart", ">ad<"}},
    };
    for (const Case& c : cases) {
        ViewPageInput in;
        in.message = c.message;
        ViewPage page = BuildViewPageText(in);
        EXPECT_EQ(page.kind, ViewPageKind::Mime) << c.name;
        // Each piece is looked for from the start of the page, so unlike in the road test their
        // order does not matter.
        for (const std::string& p : c.present) EXPECT_NE(page.text.find(p), std::string::npos) << c.name << ": " << p << "\n" << page.text;
        for (const std::string& a : c.absent)
            EXPECT_EQ(ansi::Lower(page.text).find(ansi::Lower(a)), std::string::npos) << c.name << ": " << a << "\n" << page.text;
    }
}

// Both attacks try to change the title to "hacked", so that one word shows whether anything active
// is left. The E9 byte must come back from UTF-7 and UTF-16 as the same windows-1252 byte.
const char* const HostileUnicodeHtml =
    "<html><head><title>clean</title></head><body><p>Hello caf\xE9</p>"
    "<script>document.title='hacked'</script><img src=\"x.gif\" onerror=\"document.title='hacked'\"></body></html>";

// Markup written in UTF-7 or UTF-16 has no readable tags until it is decoded, so cleaning the raw
// bytes would find nothing to remove. These rows require the text to be decoded first, cleaned as
// windows-1252 and declared as such. A part that names no set is not decoded: its plus signs
// become reference 43, so the shifted runs stay plain text for any reader.
TEST(BuildViewPageText, EachPageIsWrittenInTheSetItDeclares) {
    const std::string head = "From: a@b.org\r\nSubject: s\r\nMIME-Version: 1.0\r\n";
    // After cleaning only the paragraph and a bare img tag are left of it: the script is gone, and
    // so are both attributes of the picture.
    const std::string fragment = "<p>Hello caf\xE9</p><script>document.title='hacked'</script>"
                                 "<img src=\"x.gif\" onerror=\"document.title='hacked'\">";
    struct Case {
        const char* name;
        std::string message;
        ViewPageKind kind;
        const char* charset;  // declared by the page, or by its HTML part
        std::vector<std::string> present, absent;
    };
    // Only the page is lowered before these are searched for, not the entries, so they have to be
    // written in lower case.
    const std::vector<std::string> hostile = {"<script", "onerror", "hacked"};
    const Case cases[] = {
        {"utf-7 part without <html>: the builder's page",
         head + "Content-Type: text/html; charset=utf-7\r\n\r\n" + testing_support::Utf7Markup(fragment) + "\r\n", ViewPageKind::Html,
         "windows-1252", {"<p>Hello caf\xE9</p><img>"}, hostile},
        // Its "<html>" is UTF-7 too: the builder's page again, around the decoded document.
        {"utf-7 document",
         head + "Content-Type: text/html; charset=\"UTF-7\"\r\n\r\n" + testing_support::Utf7Markup(HostileUnicodeHtml) + "\r\n", ViewPageKind::Html,
         "windows-1252", {"<title>clean</title>", "<p>Hello caf\xE9</p>"}, hostile},
        {"utf-7 document in base64",
         head + "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\nContent-Type: text/html; charset=utf-7\r\n"
                "Content-Transfer-Encoding: base64\r\n\r\n" + testing_support::Base64Lines(testing_support::Utf7Markup(HostileUnicodeHtml)) + "--b--\r\n",
         ViewPageKind::Mime, "windows-1252", {"<p>Hello caf\xE9</p>"}, hostile},
        {"utf-7 named only by the page's own meta",
         head + "Content-Type: text/html\r\n\r\n<html><head><meta charset=\"utf-7\"></head>" +
             testing_support::Utf7Markup("<body><p>Hello caf\xE9</p><script>document.title='hacked'</script></body></html>") + "\r\n",
         ViewPageKind::Mime, "windows-1252", {"<p>Hello caf\xE9</p>"}, hostile},
        {"utf-16 with its mark, in base64",
         head + "Content-Type: text/html; charset=utf-16\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             testing_support::Base64Lines(testing_support::Utf16Text(HostileUnicodeHtml, false, true)),
         ViewPageKind::Mime, "windows-1252", {"<title>clean</title>", "<p>Hello caf\xE9</p>"}, hostile},
        {"utf-16be without a mark, in base64",
         head + "Content-Type: multipart/related; boundary=r\r\n\r\n--r\r\nContent-Type: text/html; charset=UTF-16BE\r\n"
                "Content-Transfer-Encoding: base64\r\n\r\n" + testing_support::Base64Lines(testing_support::Utf16Text(HostileUnicodeHtml, true, false)) +
                "--r--\r\n",
         ViewPageKind::Mime, "windows-1252", {"<p>Hello caf\xE9</p>"}, hostile},
        {"no declared set: UTF-7 markup stays text",
         head + "Content-Type: text/html\r\n\r\n<html><body>" + testing_support::Utf7Markup("<script>document.title='hacked'</script>") +
             " C++</body></html>\r\n",
         ViewPageKind::Mime, "windows-1252", {"&#43;ADw-script&#43;AD4-", "C&#43;&#43;"}, {"<script"}},
        {"no declared set on the builder's page",
         head + "Content-Type: text/html\r\n\r\n<b>" + testing_support::Utf7Markup("<script>x()</script>") + "</b>\r\n", ViewPageKind::Html,
         "windows-1252", {"<b>&#43;ADw-script&#43;AD4-x()"}, {"<script"}},
        {"utf-8 kept as it came",
         head + "Content-Type: text/html; charset=UTF-8\r\n\r\n<html><body><p>caf\xC3\xA9</p></body></html>\r\n",
         ViewPageKind::Mime, "utf-8", {"<p>caf\xC3\xA9</p>"}, {}},
        {"a set that cannot be read is shown as text",
         head + "Content-Type: text/html; charset=x-unheard-of\r\n\r\n<html><body><p>x</p><script>a()</script></body></html>\r\n",
         ViewPageKind::Mime, "windows-1252", {"<pre>&lt;html&gt;&lt;body&gt;&lt;p&gt;x"}, {"<p>", "<script"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewPageInput in;
        in.message = c.message;
        const ViewPage page = BuildViewPageText(in);
        ASSERT_EQ(page.kind, c.kind) << page.text;
        // The old name must be gone from the whole text, header fields and the page's own meta
        // included, since text now in windows-1252 would be misread under it.
        EXPECT_EQ(ansi::Lower(page.text).find("utf-7"), std::string::npos) << page.text;
        // The page, or each HTML part of the MIME page, with the set it declares.
        std::vector<std::pair<std::string, std::string>> documents;
        // An Html page is one document and carries its set in page.charset. In a MIME page the
        // documents are the HTML parts, each decoded and paired with the set from its
        // Content-Type, so the checks below are the same for both kinds.
        if (page.kind == ViewPageKind::Html) {
            documents.push_back({page.text, page.charset});
        } else {
            ExpectPartsDeclaredAndClean(page.text, c.name);
            const MimeTree tree = ParseMime(page.text);
            for (const MimePart& p : tree.parts) {
                if (p.mediaType != "text/html" || !p.hasBody) continue;
                const MimeParam* charset = FindParam(p.typeParams, "charset");
                // A part without a set is listed with an empty name, so it fails the comparison
                // below instead of reading through a null pointer.
                documents.push_back({DecodePartBody(page.text, p), charset ? ParamText(*charset) : ""});
            }
        }
        // Each row has one HTML document. The test must stop here on another count, because the
        // first element is read next.
        ASSERT_EQ(documents.size(), 1u) << page.text;
        const auto& [html, charset] = documents[0];
        EXPECT_EQ(charset, c.charset);
        // The declaration stands at the top of the head, and past it the page is clean.
        const std::string meta = "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + charset + "\">";
        const size_t at = html.find(meta);
        // The declaration stands either at the very start or directly behind the head tag. The tag
        // is 6 characters long, so the nearest one before the declaration must begin exactly 6
        // back. A declaration that is not found fails both sides.
        EXPECT_TRUE(at == 0 || (at != std::string::npos && html.rfind("<head>", at) == at - 6)) << html;
        // The same check as in ExpectPartsDeclaredAndClean, made here for the builder's own Html
        // page as well, which that helper does not see.
        EXPECT_EQ(WithCharsetMeta(SanitiseHtml(html), charset), html);
        // Read as UTF-7 it shows the same markup: no "+" starts a shifted run.
        EXPECT_EQ(html.find('+'), std::string::npos) << html;
        for (const std::string& p : c.present) EXPECT_NE(html.find(p), std::string::npos) << p << "\n" << html;
        for (const std::string& a : c.absent) EXPECT_EQ(ansi::Lower(html).find(a), std::string::npos) << a << "\n" << html;
    }
}

// A fragment is taken out of its part and put into a page of its own, so neither boundaries nor
// part headers may show. With the boundary ----=_Next the delimiter line is ------=_Next, and the
// page must stop before it. In the second row only the closing boundary goes and the word "tail"
// behind it stays.
TEST(BuildViewPageText, FragmentsLoseTheirBoundaries) {
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"html part cut before its boundary, decoded, linked",
         "From: a\r\nContent-Type: multipart/alternative; boundary=\"----=_Next\"\r\n\r\n------=_Next\r\n"
         "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<p>caf=E9 http://a.org</p>\r\n------=_Next--\r\n",
         {"<p>caf\xE9 <a href=\"http://a.org\">http://a.org</a></p><br>"}, {"_Next", "Content-Type"}},
        {"closing boundary blanked", "From: a\r\nX-Type: text/html\r\n\r\nhello\r\n--bound-- tail",
         {"hello", " tail<br>"}, {"--bound", "X-Type"}},
        {"escaped text stays escaped on the page",
         "From: a\r\nContent-Type: text/html\r\n\r\nuse &lt;script&gt; and &lt;http://a.org&gt;\r\n",
         {"use &LT;script&GT; and <a href=\"http://a.org\">http://a.org</a><br>"}, {"<script"}},
    };
    for (const Case& c : cases) {
        ViewPageInput in;
        in.message = c.message;
        ViewPage page = BuildViewPageText(in);
        EXPECT_EQ(page.kind, ViewPageKind::Html) << c.name;
        // In the last row the escaped script tag comes out as references in capitals, which still
        // show as text. The angle brackets around the address are dropped when it becomes a link.
        for (const std::string& p : c.present)
            EXPECT_NE(page.text.find(p), std::string::npos) << c.name << ": " << p << "\n" << page.text;
        for (const std::string& a : c.absent)
            EXPECT_EQ(page.text.find(a), std::string::npos) << c.name << ": " << a << "\n" << page.text;
    }
}

}  // namespace
