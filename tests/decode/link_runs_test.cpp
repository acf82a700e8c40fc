// Bare addresses made links, line by line. Builds natively too.
#include <gtest/gtest.h>

#include <string>

#include "decode/link_runs.h"

namespace {

// One call of LinkifyTextRun: the run, the form of the output and the exact text expected. A row
// says nothing of the skip flags, which the function also reads and changes, so the loop using the
// rows has to set them up.
struct LinkCase {
    const char* run;
    int qp;
    const char* expected;
};

TEST(LinkifyTextRun, AddressesInRunningTextBecomeAnchors) {
    // Cleared once for the whole table, not before each row. A row that opened a block without
    // closing it would keep the addresses of the rows after it bare.
    RunSkipFlags = {};
    const LinkCase cases[] = {
        {"See http://example.org/a/b.html. Then go.", 0,
         "See <a href=\"http://example.org/a/b.html\">http://example.org/a/b.html</a>. Then go."},
        {"(www.example.org) now", 0, "(<a href=\"http://www.example.org\">www.example.org</a>) now"},
        {"www.one.org and http://two.org", 0, "www.one.org and <a href=\"http://two.org\">http://two.org</a>"},
        {"https://a.org then http://b.org", 0, "https://a.org then <a href=\"http://b.org\">http://b.org</a>"},
        {"<img src=http://pic.org/x.gif> http://c.org", 0, "<img src=http://pic.org/x.gif> http://c.org"},
        {"<div style=\"background:url(http://x.org/y.gif)\">", 0, "<div style=\"background:url(http://x.org/y.gif)\">"},
        {"title=x http://d.org ann@e.org", 0, "title=x <a href=\"http://d.org\">http://d.org</a> ann@e.org"},
        {"write mailto:ann@example.org now", 0,
         "write <a href=\"mailto:ann@example.org\">ann@example.org</a> now"},
        {"mail ann@example.org.", 0, "mail <a href=\"mailto:ann@example.org\">ann@example.org</a>."},
        {"no dot ann@localhost", 0, "no dot ann@localhost"},
        {"ends in http://", 0, "ends in http://"},
        {"short www.ab", 0, "short <a href=\"http://www.ab\">www.ab</a>"},
        {"a http://q.org b", 1, "a <a href=3D\"http://q.org\">http://q.org</a> b"},
        {"a www.q.org b", 1, "a <a href=3D \"http://www.q.org\">www.q.org</a> b"},
        {"a ann@q.org", 1, "a <a href=3D \"mailto:ann@q.org\">ann@q.org</a>"},
        {"<meta name=x content=http://x.org>", 0, "<meta name=x content=http://x.org>"},
    };
    for (const LinkCase& c : cases) EXPECT_EQ(LinkifyTextRun(c.run, c.qp), c.expected) << c.run;
}

// The calls form a sequence: the flag set by the first run is what keeps the second bare, and the
// closing tag in the third frees the fourth. Reordering them or clearing the flags in between
// would change the results.
TEST(LinkifyTextRun, BlocksKeepTheirLinesUntilTheirEnd) {
    RunSkipFlags = {};
    EXPECT_EQ(LinkifyTextRun("<textarea>", 0), "<textarea>");
    EXPECT_EQ(LinkifyTextRun("http://in.org", 0), "http://in.org");
    EXPECT_EQ(LinkifyTextRun("</textarea>", 0), "</textarea>");
    EXPECT_EQ(LinkifyTextRun("http://out.org", 0), "<a href=\"http://out.org\">http://out.org</a>");
    // The block opens and closes within one run. The address inside must stay bare, yet nothing
    // may be left set for the next run, which the check after it confirms.
    EXPECT_EQ(LinkifyTextRun("<script>x='http://s.org'</script>", 0), "<script>x='http://s.org'</script>");
    EXPECT_FALSE(RunSkipFlags.script);
}

// A long run is worked through once: every address in it linked, the search for the next
// "http://" not repeated for each "https://" address after the last one, the start of an address
// found through the earlier markers, and the markers that bar mail links read also in the text
// of the anchors made.
TEST(LinkifyTextRun, LongRunsLinkEveryAddress) {
    RunSkipFlags = {};
    std::string run, expected;
    // The 299 in the loop is the last index of these 300 rounds; change one and the other must
    // follow. The number in each address makes them all different, so a link put on the wrong one
    // cannot go unnoticed.
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i), web = "http://example.com/" + n,
                          secure = "https://example.org/" + n, mail = "ann" + n + "@example.net";
        run += "see " + web + " or (" + secure + "), mail " + mail + "; ";
        // An "https://" address is passed over while an "http://" one follows it.
        const std::string linkedSecure = i < 299 ? secure : "<a href=\"" + secure + "\">" + secure + "</a>";
        expected += "see <a href=\"" + web + "\">" + web + "</a> or (" + linkedSecure + "), mail <a href=\"mailto:" +
                    mail + "\">" + mail + "</a>; ";
    }
    run += "end https://a.org/x and https://b.org/y";
    expected += "end <a href=\"https://a.org/x\">https://a.org/x</a> and "
                "<a href=\"https://b.org/y\">https://b.org/y</a>";
    EXPECT_EQ(LinkifyTextRun(run, 0), expected);

    const LinkCase cases[] = {
        {"a@b:c@d:e@f.g", 0, "<a href=\"mailto:a@b:c@d:e@f.g\">a@b:c@d:e@f.g</a>"},
        {"cimailto:d:x@y.z a@b.c", 0, "<a href=\"cimailto:d:x@y.z\">cid:x@y.z</a> a@b.c"},
    };
    for (const LinkCase& c : cases) EXPECT_EQ(LinkifyTextRun(c.run, c.qp), c.expected) << c.run;
}

}  // namespace

namespace {

// An unnamed namespace opened again in the same source file is the same namespace, so LinkCase
// from above can be used here.
TEST(LinkifyTextRun, EdgesOfTheAddressScans) {
    const LinkCase cases[] = {
        // An address in an attribute value keeps the whole run, its other addresses included.
        {"<a href=http://x.org>x</a> and http://y.org", 0, "<a href=http://x.org>x</a> and http://y.org"},
        {"<a href=\"http://x.org\">x</a> http://y.org", 0, "<a href=\"http://x.org\">x</a> http://y.org"},
        {"<a href=3D\"http://x.org\">x</a> http://y.org", 1, "<a href=3D\"http://x.org\">x</a> http://y.org"},
        {"<!--http://x.org-->", 0, "<!--http://x.org-->"},
        // Runs that end right after the marker.
        {"a word@", 0, "a word@"},
        {"near www.a", 0, "near <a href=\"http://www.a\">www.a</a>"},
        {"ends www.ab", 1, "ends <a href=3D \"http://www.ab\">www.ab</a>"},
        // Two dots in the name part: only what follows them.
        {"ann..b@x.org", 0, "ann..<a href=\"mailto:b@x.org\">b@x.org</a>"},
        {"cid:x ann@b.org", 0, "cid:x ann@b.org"},
        {"cite=x http://a.org ann@b.org", 0, "cite=x <a href=\"http://a.org\">http://a.org</a> ann@b.org"},
        {"mailto:Ann@B.org", 0, "<a href=\"mailto:Ann@B.org\">Ann@B.org</a>"},
        // Angle brackets leave with the span, for www addresses too.
        {"<http://a.org/x>", 0, "<a href=\"http://a.org/x\">http://a.org/x</a>"},
        {"<www.a.org>", 0, "<a href=\"http://www.a.org\">www.a.org</a>"},
        {"<ann@a.org>", 0, "<a href=\"mailto:ann@a.org\">ann@a.org</a>"},
        {"www..a.org wwww.a.org", 0, "www..a.org wwww.a.org"},
        {"a www.x.org, b", 0, "a <a href=\"http://www.x.org\">www.x.org</a>, b"},
        // An "@" inside an address already linked makes no anchor within that anchor.
        {"see http://x.org/a;b@c.org;d ann@e.org", 0,
         "see <a href=\"http://x.org/a;b@c.org;d\">http://x.org/a;b@c.org;d</a> "
         "<a href=\"mailto:ann@e.org\">ann@e.org</a>"},
        {"x;n@b.org;www.c.org", 0, "<a href=\"http://x;n@b.org;www.c.org\">x;n@b.org;www.c.org</a>"},
        {"two http://a.org http://b.org", 0,
         "two <a href=\"http://a.org\">http://a.org</a> <a href=\"http://b.org\">http://b.org</a>"},
    };
    for (const LinkCase& c : cases) {
        // Puts each row on a clean footing, whatever block an earlier row or test left open, so
        // rows can be added or moved freely.
        ResetLinkSkipFlags();
        EXPECT_EQ(LinkifyTextRun(c.run, c.qp), c.expected) << c.run;
    }
}

// "cid:", "cite=" and "title=" in any case keep a run's mail addresses bare; a cut-short one
// does not.
TEST(LinkifyTextRun, MarkersInAnyCaseBarMailLinks) {
    // A marker counts only with its last character, the ":" or "=": "cid" and "cite" alone bar
    // nothing. It also counts when it stands after the address, as in the "TiTlE=x" row, so the
    // whole run decides before a mail link is made.
    const LinkCase cases[] = {
        {"CID: ann@b.org", 0, "CID: ann@b.org"},
        {"ann@b.org TiTlE=x", 0, "ann@b.org TiTlE=x"},
        {"ann@b.org CITE=", 0, "ann@b.org CITE="},
        {"ann@b.org cite", 0, "<a href=\"mailto:ann@b.org\">ann@b.org</a> cite"},
        {"titl= ann@b.org", 0, "titl= <a href=\"mailto:ann@b.org\">ann@b.org</a>"},
        {"ann@b.org cid", 0, "<a href=\"mailto:ann@b.org\">ann@b.org</a> cid"},
        {"ci d: ann@b.org", 0, "ci d: <a href=\"mailto:ann@b.org\">ann@b.org</a>"},
    };
    for (const LinkCase& c : cases) {
        ResetLinkSkipFlags();
        EXPECT_EQ(LinkifyTextRun(c.run, c.qp), c.expected) << c.run;
    }
}

// Like LinkCase, but for a body of several lines. There is no field for the output form, because
// LinkifyHtmlBody takes only the text: rows holding "=3D" are expected with href=3D, the others
// with a plain href.
struct BodyCase {
    // Printed on failure in place of the text, which is often full of line breaks.
    const char* name;
    const char* text;
    const char* expected;
};

TEST(LinkifyHtmlBody, WalksTheBodyLineByLine) {
    const BodyCase cases[] = {
        {"no body: walked whole, ends with a line break", "see http://a.org\r\n</body>\r\nhttp://b.org",
         "see <a href=\"http://a.org\">http://a.org</a>\r\n</body>\r\n<a href=\"http://b.org\">http://b.org</a>\r\n"},
        {"head kept, rest after </body> kept", "<head>http://h.org</head>\r\n<body>\r\nhttp://a.org\r\n</body>\r\nhttp://z.org\rx",
         "<head>http://h.org</head>\r\n<body>\r\n<a href=\"http://a.org\">http://a.org</a>\r\n</body>\r\nhttp://z.org\r\nx"},
        {"anchors and no &lt;: as it came", "<body>\r\n<a href=\"x\">x</a> http://a.org\r\n",
         "<body>\r\n<a href=\"x\">x</a> http://a.org\r\n"},
        {"incredimail: as it came", "IncrediMail\r\nhttp://a.org", "IncrediMail\r\nhttp://a.org"},
        {"soft breaks joined", "see=20\r\nhttp://a.org and ww=\r\nw.b.org\r\n",
         "see <a href=\"http://a.org\">http://a.org</a> and www.b.org\r\n"},
        {"qp form", "a=3Db http://a.org\r\nwww.b.org ann@c.org\r\n",
         "a=3Db <a href=3D\"http://a.org\">http://a.org</a>\r\n<a href=3D \"http://www.b.org\">www.b.org</a> "
         "<a href=3D \"mailto:ann@c.org\">ann@c.org</a>\r\n"},
        {"pre lines stay apart with their =", "<pre>\r\nx=\r\nhttp://p.org\r\n</pre>\r\nhttp://q.org\r\n",
         "<pre>\r\nx=\r\nhttp://p.org\r\n</pre>\r\n<a href=\"http://q.org\">http://q.org</a>\r\n"},
        {"script, form and textarea skipped",
         "<script>\r\nu='http://s.org'\r\n</script>\r\n<form>\r\nhttp://f.org\r\n</form>\r\n<textarea>\r\nwww.t.org\r\n"
         "</textarea>\r\nann@m.org\r\n",
         "<script>\r\nu='http://s.org'\r\n</script>\r\n<form>\r\nhttp://f.org\r\n</form>\r\n<textarea>\r\nwww.t.org\r\n"
         "</textarea>\r\n<a href=\"mailto:ann@m.org\">ann@m.org</a>\r\n"},
        {"attribute values left alone", "<img src=\"http://i.org/a.gif\"> http://a.org\r\n",
         "<img src=\"http://i.org/a.gif\"> http://a.org\r\n"},
    };
    for (const BodyCase& c : cases) {
        // The flags outlive a call, so a body that ended inside an open block would otherwise
        // silence the next row.
        ResetLinkSkipFlags();
        EXPECT_EQ(LinkifyHtmlBody(c.text), c.expected) << c.name;
    }
}

TEST(LinkifyHtmlBody, EscapedTextIsLinkedAsItReadsAndStaysEscaped) {
    const BodyCase cases[] = {
        {"escaped brackets leave with the span", "see &lt;http://a.org/x&gt; now",
         "see <a href=\"http://a.org/x\">http://a.org/x</a> now\r\n"},
        {"upper-case forms, qp form", "x=3D1 &LT;http://a.org&GT;",
         "x=3D1 <a href=3D\"http://a.org\">http://a.org</a>\r\n"},
        {"escaped tag stays escaped", "&lt;b&gt;bold&lt;/b&gt; www.x.org",
         "&lt;b&gt;bold&lt;/b&gt; <a href=\"http://www.x.org\">www.x.org</a>\r\n"},
        {"entities inside the address kept as written", "go http://a.org/?x=1&amp;y=2 now",
         "go <a href=\"http://a.org/?x=1&amp;y=2\">http://a.org/?x=1&amp;y=2</a> now\r\n"},
        {"mail address in escaped brackets", "write to &lt;ann@b.org&gt; today &amp; tomorrow",
         "write to <a href=\"mailto:ann@b.org\">ann@b.org</a> today &amp; tomorrow\r\n"},
        {"escaped www address", "&lt;www.x.org&gt;&amp;", "<a href=\"http://www.x.org\">www.x.org</a>&amp;\r\n"},
        {"an escaped quote never closes the href", "&lt;http://a.org/&quot;onmouseover=&quot;alert(1)&gt;",
         "&lt;http://a.org/&quot;onmouseover=&quot;alert(1)&gt;\r\n"},
        {"escaped markup around two addresses", "&lt;i&gt;http://a.org&lt;/i&gt; &amp;lt;b@c.org&amp;gt;",
         "&lt;i&gt;<a href=\"http://a.org\">http://a.org</a>&lt;/i&gt; &amp;lt;<a href=\"mailto:b@c.org&amp;gt\">"
         "b@c.org&amp;gt</a>;\r\n"},
        {"mixed case is no entity", "&Lt;http://a.org&Gt;",
         "<a href=\"&Lt;http://a.org&Gt;\">&Lt;http://a.org&Gt;</a>\r\n"},
    };
    for (const BodyCase& c : cases) {
        ResetLinkSkipFlags();
        EXPECT_EQ(LinkifyHtmlBody(c.text), c.expected) << c.name;
    }
    // Each line is linked on its own: what an earlier line found is not carried into a later one
    // that is left alone or has other addresses.
    ResetLinkSkipFlags();
    // All five lines go through one call, with no reset between them. The second, which holds a
    // raw tag, must come back untouched between lines that do change.
    EXPECT_EQ(LinkifyHtmlBody("&lt;http://a.org/1&gt; &lt;ann@b.org&gt;\r\n&lt;x&gt; <embed src=y> http://c.org\r\n"
                              "&amp; ok\r\nsee &lt;www.d.org&gt;\r\nhttp://e.org\r\n"),
              "<a href=\"http://a.org/1\">http://a.org/1</a> <a href=\"mailto:ann@b.org\">ann@b.org</a>\r\n"
              "&lt;x&gt; <embed src=y> http://c.org\r\n&amp; ok\r\n"
              "see <a href=\"http://www.d.org\">www.d.org</a>\r\n<a href=\"http://e.org\">http://e.org</a>\r\n");
    // An escaped block tag is text: it stops no links, on its line or after it.
    ResetLinkSkipFlags();
    EXPECT_EQ(LinkifyHtmlBody("&lt;form&gt; http://a.org\r\nhttp://b.org"),
              "&lt;form&gt; <a href=\"http://a.org\">http://a.org</a>\r\n<a href=\"http://b.org\">http://b.org</a>\r\n");
    // A flag set by the last line would not show in the output, only in the next body handled, so
    // it is read directly.
    EXPECT_FALSE(RunSkipFlags.form);
}

// Whatever the line, the text outside the anchors is the line as written, and no anchor holds
// a "<", ">" or quote that was written escaped.
TEST(LinkifyHtmlBody, AnchorsNeverMakeMarkupOfEscapedText) {
    // Brackets and quotes are written only as entities in these lines. The checks below rest on
    // that: a raw one in the output can then come only from an anchor that was added. A line with
    // a tag of its own would not fit here.
    const char* lines[] = {
        "&lt;script&gt;alert(1)&lt;/script&gt; http://a.org",
        "&lt;http://a.org/&lt;script&gt;&gt;",
        "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;www.a.org&lt;&quot;",
        "ann@b.org&lt;svg onload=alert(1)&gt; http://c.org/&amp;&lt;/a&gt;",
        "&lt;&lt;&lt;www.x.org&gt;&gt;&gt;",
    };
    for (const char* line : lines) {
        ResetLinkSkipFlags();
        std::string out = LinkifyHtmlBody(line);
        // Taking the anchors out leaves the line's escaped text; no raw "<" other than anchors.
        std::string rest;
        // The header has no step because each branch moves i itself, past a whole anchor or by one
        // character.
        for (size_t i = 0; i < out.size();) {
            if (out.compare(i, 3, "<a ") == 0) {
                size_t close = out.find("</a>", i);
                // Must be an ASSERT, which leaves the test: with npos, close + 4 would wrap round
                // to 3, and i could be sent back again and again.
                ASSERT_NE(close, std::string::npos) << out;
                std::string anchor = out.substr(i, close + 4 - i);
                size_t gt = anchor.find('>');
                EXPECT_EQ(anchor.find_first_of("<>\"", gt + 1), anchor.size() - 4) << anchor;
                i = close + 4;
            } else {
                rest += out[i++];
            }
        }
        // What was gathered outside the anchors must still hold its brackets and quotes as
        // entities; a single decoded one fails here.
        EXPECT_EQ(rest.find_first_of("<>\""), std::string::npos) << out;
    }
}

}  // namespace
