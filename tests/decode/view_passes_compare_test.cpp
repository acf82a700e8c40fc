// The view page's passes against their earlier form (view_passes_before.h): the same bytes out
// for seeded random text made of the pieces they look for, broken markup, NULs and high bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "decode/codecs.h"
#include "decode/html_sanitiser.h"
#include "decode/link_runs.h"
#include "decode/view_page.h"
#include "text/text_util.h"
#include "link_making_before.h"
#include "view_passes_before.h"

namespace {

// Pieces each pass reacts to, and the broken forms of them.
const char* const kPieces[] = {
    "<", ">", "</", "<p>", "<P class=3D\"x\">", "</p>", "<br>", "<BR />", "<br />", "<a href=\"http://a.org/x\">",
    "</a>", "<b>", "<script>", "</script >", "<style>", "</style>", "<textarea>", "</TEXTAREA>", "<title>",
    "<!--", "-->", "<!x>", "<?p?>", "</ 3>", "<img src=\"javascript:x\">", "<div style=\"color:red\">",
    "<meta http-equiv=x>", "<plaintext>", "<font face='Arial' size=2>", "<td a=b c d='", "<iframe>",
    "&", "&#", "&#8220;", "&#8217;", "&#233;", "&#0233;", "&#60;", "&#38;", "&#9999999;", "&#;", "&lt;", "&gt;",
    "&LT;", "&amp;", "&quot;", "=", "==", "=\r\n", "=20\r\n", "=20", "=3D", "=3d", "=3C", "=3E", "=22", "=E9",
    "=A0", "=0D", "=0A", "=09", "=FF", "=\r", "=2", "\r\n", "\r", "\n", "\r\n\r\n", " ", "  ", "\t", "+", "+ADw-",
    "[code]", "[/code]", "[CODE]", "[/Code]", "[code", "[/", "http://", "https://www.x.com/a?b=1", "www.",
    "www-", "WWW.example.org", "ann@example.org", "@", "mailto:", ".", "..", "\"", "'", "(", ")", "x", "word",
    "text and more", "\xE9t\xE9", "\xC9", "\x80", "\xFF", "\x9F", "<body>", "<BODY bgcolor=x>", "</body>",
    "</HTML>", "<html>", "<head>", "</head>", "<pre>", "</pre>", "<embed src=x>", "<meta name=x>", "<form>",
    "</form>", "<object>", "</object>", "<applet>", "</Applet>", "<SCRIPT>", "cid:", "title=", "cite=", "url(",
    "=3d'", "('", "<!", "<a ", "</A>", "&#64;", "http://a.b/c?d=e&amp;f", "<www.a.org>", "&lt;x@y.org&gt;",
    "incredimail", ", ", "{", "]", "*", "!", ";", ":", "-", "\r\n--", "\r\n-", "=2D", "--b1",
    // The advertising cuts' markers.
    "<!-- adstart -->", "<!-- ADEND -->", "<tt>", "</TT>", "your use", "to Unsubscribe", "Yahoo! Groups Links",
    "do you yahoo!?", "groups.yahoo.com", "<!-- |**|begin egp ", "<!-- |**|END egp ", "<!-- start home free head",
    "<!-- end home free head", "<!-- start home free foot", "<!-- end home free foot", "<!-- begin beseen hit",
    "!-- end beseen hit", "x-avg=cert;", "AVG certification", "inline", ">__._,_.___<", ">__,_._,___<",
    "<!-- Start Recommendations -->", "<!-- End Recommendations -->", "!--", "!?", "<! TO-NAME:",
    "content-type: text/html", "\r\n------=_", "text/plain", "=ff=fe", "=00", "base64", "</div>", "</DIV>\r\n",
};

// Builds one text from the given number of draws, each adding a listed piece, a run of one letter
// or a NUL. The generator is taken by reference, so each call carries on its sequence and gives a
// different text.
std::string RandomText(std::mt19937& rng, size_t pieces) {
    std::string t;
    // Both ends of this distribution can be drawn, so the index one past the last piece does come
    // up. That extra value stands for a NUL and must be tested before kPieces is indexed with it.
    std::uniform_int_distribution<size_t> pick(0, std::size(kPieces));
    for (size_t i = 0; i < pieces; ++i) {
        const size_t k = pick(rng);
        if (k == std::size(kPieces)) {
            // A NUL has to be added as a character, because appending a C string stops at its
            // first NUL and would add nothing.
            t += '\0';
        } else if (k % 17 == 0) {
            // Every index divisible by 17 gives a run of 1 to 300 equal letters in place of its
            // piece: index 34 gives a run of 'i', since 34 % 26 is 8. The pieces at those indexes
            // come in through the loop over kPieces in Texts.
            t.append(std::uniform_int_distribution<size_t>(1, 300)(rng), static_cast<char>('a' + k % 26));
        } else {
            t += kPieces[k];
        }
    }
    return t;
}

// Random texts and a few whole ones that stress one rule: many of a piece, a piece cut at the end.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // The fixed seed gives every test the same list, so a failing text comes back on the next run.
    // Adding or removing a piece changes the range of the draws and with it the random texts.
    std::mt19937 rng(20261218);
    // Sizes go from 1 piece up to 296 (59 * 5 + 1) and start again at 1 after every 60 texts, so
    // short and long texts both get several random mixes.
    for (int i = 0; i < 400; ++i) texts.push_back(RandomText(rng, 1 + static_cast<size_t>(i % 60) * 5));
    for (const char* p : kPieces) {
        std::string many;
        for (int i = 0; i < 50; ++i) many += p;
        texts.push_back(many);
        // The piece stands as the very last bytes, so a pass that looks ahead from it meets the
        // end of the text at once.
        texts.push_back(std::string("tail ") + p);
    }
    // About 205,000 bytes of long runs with a soft line break and an unclosed [code] between them,
    // for rules that scan far ahead or grow their output.
    texts.push_back(std::string(100000, 'a') + "=\r\n" + std::string(100000, '&') + "[code]" + std::string(5000, '\n'));
    return texts;
}

TEST(ViewPassesAsBefore, EveryPassGivesTheSameBytes) {
    // Starts with content on purpose: a pass that appended to the buffer without emptying it would
    // fail on the first text.
    std::string reused = "what the buffer held before";
    for (const std::string& t : Texts()) {
        // PrintToString escapes NULs and high bytes, so the failing text stays readable; 200
        // characters keep the log short. The checks below are EXPECT, so one text reports each
        // pass that differs.
        SCOPED_TRACE(testing::PrintToString(t.substr(0, 200)));
        // One buffer through every text, as the MIME page's cleaning uses it.
        SanitiseHtmlInto(t, reused);
        // From the second text on the buffer holds the last result, so a long page followed by a
        // short one would show any leftover tail.
        EXPECT_EQ(reused, before::SanitiseHtml(t));
        EXPECT_EQ(DecodeViewPlainTable(t), before::DecodeViewPlainTable(t));
        EXPECT_EQ(DecodeViewHtmlTable(t), before::DecodeViewHtmlTable(t));
        EXPECT_EQ(ResolveNumericReferences(t), before::ResolveNumericReferences(t));
        EXPECT_EQ(MakeCodeBlocks(t), before::MakeCodeBlocks(t));
        EXPECT_EQ(SanitiseHtml(t), before::SanitiseHtml(t));
        EXPECT_EQ(ansi::Lower(t), before::Lower(t));
        EXPECT_EQ(DecodeQuotedPrintable(t), before::DecodeQuotedPrintable(t));
    }
}

// The MIME page's cleaning of each text as it is and as the HTML part of a message, in each
// transfer encoding.
TEST(ViewPassesAsBefore, MimePageCleaningGivesTheSameBytes) {
    // The empty head passes the text as the whole message. The last head opens a multipart body
    // whose boundary is b1, which the loop below has to close.
    const char* const heads[] = {
        "",
        "Content-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n",
        "Content-Type: text/html\r\n\r\n",
        "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n"
        "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n",
    };
    std::string reused = "what the buffer held before";
    for (const std::string& t : Texts()) {
        SCOPED_TRACE(testing::PrintToString(t.substr(0, 200)));
        for (const char* head : heads) {
            std::string message = head + t;
            // The head is searched, not the message, because the random text can hold the piece
            // "--b1" itself and would then get a closing boundary under the wrong head.
            if (std::string(head).find("b1") != std::string::npos) message += "\r\n--b1--\r\n";
            // Worked out once and held against both new forms, the one that returns a string and
            // the one that fills a buffer.
            const std::string old = before::SanitiseMimeHtmlParts(message);
            ASSERT_EQ(SanitiseMimeHtmlParts(message), old) << head;
            // One buffer through every message, as the page builder keeps it.
            SanitiseMimeHtmlPartsInto(message, reused);
            ASSERT_EQ(reused, old) << head;
        }
    }
}

TEST(ViewPassesAsBefore, FindNoCaseFindsTheSamePlace) {
    // The high-byte patterns meet \xE9t\xE9 in the texts, which is the same word in the other case
    // in Latin-1. The earlier form decides whether the two match; the test only asks for the same
    // answer.
    const char* const patterns[] = {"[code]", "[/code]", "</script", "content-type", "<", "\xC9t\xC9", "\xFF", "a",
                                    "=3d", "</TEXTAREA"};
    for (const std::string& t : Texts()) {
        for (const char* p : patterns) {
            // The last two starts are the end of the text and three bytes past it, where both
            // forms must agree on the result without a byte left to search.
            for (size_t from : {size_t(0), size_t(1), t.size() / 2, t.size(), t.size() + 3}) {
                ASSERT_EQ(ansi::FindNoCase(t, p, from), before::FindNoCase(t, p, from)) << p << " from " << from;
            }
        }
    }
}

// The whole page of each text on the builder's roads: an HTML document, an HTML fragment, plain
// text, an untyped body and the text alone.
TEST(ViewPassesAsBefore, ViewPageGivesTheSamePage) {
    // The last head names multipart/alternative without a boundary parameter, and its part follows
    // a bare "------=_x" line, so the builder has no declared boundary to go by.
    const char* const heads[] = {
        "",
        "From: a@b.org\r\nContent-Type: text/html; charset=iso-8859-1\r\n"
        "Content-Transfer-Encoding: quoted-printable\r\n\r\n<html><body>",
        "From: a@b.org\r\nContent-Type: text/html\r\n\r\n",
        "From: a@b.org\r\nContent-Type: text/plain\r\n\r\n",
        "Received: x\r\nFrom: a@b.org\r\n\r\n",
        "From: a@b.org\r\nContent-Type: multipart/alternative\r\n\r\n------=_x\r\n"
        "Content-Type: text/html; charset=iso-8859-1\r\n\r\n",
    };
    for (const std::string& t : Texts()) {
        SCOPED_TRACE(testing::PrintToString(t.substr(0, 200)));
        for (const char* head : heads) {
            ViewPageInput in;
            in.message = head + t;
            in.previewText = t;
            // Texts whose length divides by three get an attachment: 9 bytes do, 10 do not. The
            // choice hangs on the text alone, so it is the same under each head.
            if (t.size() % 3 == 0) in.attachments = {"a.jpg"};
            const ViewPage old = before::BuildViewPageText(in);
            const ViewPage now = BuildViewPageText(in);
            ASSERT_EQ(now.text, old.text) << head;
            // The other fields share one check, so a failure here says that one of the four
            // differs but not which.
            ASSERT_TRUE(now.kind == old.kind && now.charset == old.charset && now.base64Part == old.base64Part &&
                        now.picturesShown == old.picturesShown)
                << head;
        }
    }
}

// Compares field by field, so a flag added to the set must be added here too, or a difference in
// it would pass unseen.
bool operator==(const RunSkipFlagSet& a, const RunSkipFlagSet& b) {
    return a.script == b.script && a.object == b.object && a.applet == b.applet && a.form == b.form &&
           a.textarea == b.textarea;
}
bool operator==(const BodySkipFlagSet& a, const BodySkipFlagSet& b) {
    return a.object == b.object && a.applet == b.applet && a.script == b.script && a.form == b.form &&
           a.textarea == b.textarea && a.head == b.head && a.pre == b.pre;
}

// Link making of the texts one after another, as the builder's flags carry from a call to the
// next, and each text again with fresh flags: the same bytes and the same flags after each.
TEST(ViewPassesAsBefore, LinkMakingGivesTheSameBytesAndFlags) {
    // The first round lets the flags left by one text act on the next; the second clears them
    // before each text, so a difference there comes from that text alone.
    for (bool fresh : {false, true}) {
        ResetLinkSkipFlags();
        RunSkipFlagSet runFlags;
        BodySkipFlagSet bodyFlags;
        for (const std::string& t : Texts()) {
            SCOPED_TRACE(testing::PrintToString(t.substr(0, 200)));
            if (fresh) ResetLinkSkipFlags();
            // Both forms read and write the same global flags. They are saved before the earlier
            // form runs and put back before the new one, so that both start from the same state.
            runFlags = RunSkipFlags;
            bodyFlags = BodySkipFlags;
            const std::string old = before::LinkifyHtmlBody(t);
            const RunSkipFlagSet oldRun = RunSkipFlags;
            const BodySkipFlagSet oldBody = BodySkipFlags;
            RunSkipFlags = runFlags;
            BodySkipFlags = bodyFlags;
            ASSERT_EQ(LinkifyHtmlBody(t), old);
            ASSERT_TRUE(RunSkipFlags == oldRun && BodySkipFlags == oldBody);
            // Keeps the single-run comparison to shorter texts; the 205,000-byte one is left out.
            if (t.size() < 20000) {
                // The run starts from the flags the body call has just left, not from those saved
                // above. Only the run flags are saved, put back and compared in this part.
                runFlags = RunSkipFlags;
                const std::string oldRunText = before::LinkifyTextRun(t, 1);
                const RunSkipFlagSet after = RunSkipFlags;
                RunSkipFlags = runFlags;
                ASSERT_EQ(LinkifyTextRun(t, 1), oldRunText);
                ASSERT_TRUE(RunSkipFlags == after);
            }
        }
    }
}

}  // namespace
