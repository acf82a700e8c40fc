// Bare addresses made links, line by line. Builds natively too.
#include <gtest/gtest.h>

#include <string>

#include "decode/link_runs.h"

namespace {

struct LinkCase {
    const char* run;
    int qp;
    const char* expected;
};

TEST(LinkifyTextRun, AddressesInRunningTextBecomeAnchors) {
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

TEST(LinkifyTextRun, BlocksKeepTheirLinesUntilTheirEnd) {
    RunSkipFlags = {};
    EXPECT_EQ(LinkifyTextRun("<textarea>", 0), "<textarea>");
    EXPECT_EQ(LinkifyTextRun("http://in.org", 0), "http://in.org");
    EXPECT_EQ(LinkifyTextRun("</textarea>", 0), "</textarea>");
    EXPECT_EQ(LinkifyTextRun("http://out.org", 0), "<a href=\"http://out.org\">http://out.org</a>");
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
