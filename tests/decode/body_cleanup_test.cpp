/*
 * Fixes, byte for byte, the readable text that the clean-up makes of a mail message. The first
 * groups send messages through CleanMessageBody in its two modes, covering plain text, HTML
 * documents, MIME parts and the removal of tracking scripts and adverts; the next ones call
 * StripMarkupBlocks, FinishPlainText and RemoveLinesContaining directly. Most tests are tables of
 * input and expected text whose names appear when a row fails. CleanMessageBody takes its text by
 * reference and can change it, so callers here hand over a copy where the input is needed again.
 * The last groups cover broken markup, a large body, the growth of the work with the length of the
 * text, and whole pages that mix many steps.
 */
#include "decode/body_cleanup.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Fixtures are written with "\n"; messages use CR LF.
std::string Crlf(std::string_view text) {
    // Puts a CR before every LF without looking at what precedes it. Text that already has CR LF
    // must not pass through here, since it would end up with CR CR LF.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

const std::string kDash(DashRule);
// The line of 80 underscores that closes the note about pictures from the web.
const std::string kBar(80, '_');

// Takes the text by value, because the clean-up may write into the string it is given; this way
// constants and temporaries can be passed. A test that watches the caller's own text calls
// CleanMessageBody directly.
std::string Clean(std::string text, int mode, const BodyCleanHooks& hooks = {}) {
    return CleanMessageBody(text, mode, hooks).text;
}

// Counts matches that do not overlap, going on behind each one. The text to look for must not be
// empty, as the search would then stay at the same place.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// Input and result are std::string, so a row can hold NUL bytes if it is built with an explicit
// length.
struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

// A received message whose HTML part is the body; `html` goes in as it stands.
std::string HtmlPartMessage(const std::string& html) {
    // Only the header goes through Crlf. The body is joined on unchanged, so a test can give it
    // bare line feeds or CR LF of its own.
    return Crlf("From: a@example.com\nSubject: test\nContent-Type: text/html; charset=us-ascii\n\n") + html;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The plain path: a received message without HTML.

TEST(BodyCleanupPlain, HeaderPartsAndQuotedPrintable) {
    // Undoing the escapes in one pass matters for "=3D41": it becomes "=41" and must not be read
    // again as an escape for "A". An "=" at a line end joins the lines, and "=20" before a line
    // end leaves no blank behind. The three UTF-8 bytes of the ellipsis become the single
    // Windows-1252 byte 0x85.
    const Case cases[] = {
        {"the header goes up to the first blank line", Crlf("From: a\nSubject: s\n\nHello\nWorld\n"),
         Crlf("Hello\nWorld\n")},
        {"a text without a blank line keeps its header", "Subject: no body at all", "Subject: no body at all"},
        {"quoted-printable is undone in one pass",
         Crlf("H: v\n\nSum =3D41 caf=E9 wrap=\nped end=20\nnext=09tab\n"),
         Crlf("Sum =41 caf\xE9 wrapped end\nnext\ttab\n")},
        {"lower-case digits and =FF stay", Crlf("H: v\n\n=3d =ff =FF =3G\n"), Crlf("=3d =ff =FF =3G\n")},
        {"the escaped ellipsis", Crlf("H: v\n\nwait=E2=80=A6\n"), Crlf("wait\x85\n")},
        {"the text part is kept up to the next part header",
         Crlf("From: x\nContent-Type: multipart/mixed; boundary=\"b1\"\n\n--b1\nContent-Type: text/plain\n\n"
              "Body text\n\n--b1\nContent-Type: application/pdf\n\nJVBERi0x\n--b1--\n"),
         "Body text\r"},
        {"a part header quoted with > stays",
         Crlf("H: v\nContent-Type: text/plain\n\nSee:\n>Content-Type: image/png\nend\n"),
         Crlf("See:\n>Content-Type: image/png\nend\n")},
        {"the anti-virus banner goes",
         Crlf("H: v\n\nHello\n--=======AVGMAIL-41F2=======\nChecked by AVG\nVersion: 7.0\n\nTail\n"),
         Crlf("Hello\nTail\n")},
    };
    for (const Case& c : cases) {
        std::string text = c.input;
        std::string result = CleanMessageBody(text, WholeMessage).text;
        EXPECT_EQ(c.expected, result) << c.name;
        // On this route the cleaned text is also written back, so a caller finds it in its own
        // string as well as in the result.
        EXPECT_EQ(result, text) << c.name << ": the plain path leaves the result in the caller's text";
    }
}

// Two routes that must not write back: an HTML document in WholeMessage mode, and plain text in
// BodyOnly mode. The result of the second is ignored on purpose, as only the effect on the
// argument is of interest.
TEST(BodyCleanupPlain, OtherPathsLeaveTheCallersTextAlone) {
    const std::string html = "<html><body>Hi</body></html>";
    std::string text = html;
    EXPECT_EQ("Hi", CleanMessageBody(text, WholeMessage).text);
    EXPECT_EQ(html, text);
    std::string plain = Crlf("Subject: hi\n\nBody\n");
    std::string copy = plain;
    CleanMessageBody(plain, BodyOnly);
    EXPECT_EQ(copy, plain);
}

TEST(BodyCleanup, EmptyTextGivesEmptyResultInEveryMode) {
    // A new empty string for each mode, since a call may write into the one it is given.
    for (int mode : {0, 1, 7}) {
        std::string text;
        EXPECT_EQ("", CleanMessageBody(text, mode).text) << mode;
    }
}

// ---------------------------------------------------------------------------------------------
// The document and MIME routes.

TEST(BodyCleanupDocument, WholeHtmlDocument) {
    // Passes many steps at once: the text outside the html tags and the title go, "=20" and the
    // entity are resolved, and each quote comment turns into a dash line.
    const std::string doc =
        "junk before<html><head><title>T</title></head><body>Hi=20there &amp; you"
        "<!-- *** START Ostra Mail QUOTE *** -->quoted<!-- *** END Ostra Mail QUOTE *** --></body></html>after";
    // Both modes must give the same result, since a complete HTML document is cut out in the same
    // way in either.
    for (int mode : {WholeMessage, BodyOnly}) {
        // This first call leaves a ticker note. The second call uses a document without one, so a
        // note kept from one call to the next would show up in its result.
        std::string ticker =
            "<html><body><script>function SetupTicker() { msg = \"left over\"; }</script></body></html>";
        ASSERT_EQ("*** left over ***", CleanMessageBody(ticker, mode).TickerNote);
        std::string text = doc;
        CleanedBody r = CleanMessageBody(text, mode);
        EXPECT_EQ("Hi there & you\r\n" + kDash + "quoted\r\n" + kDash, r.text) << mode;
        EXPECT_EQ("", r.TickerNote) << "each call has its own";
    }
}

TEST(BodyCleanupDocument, MimeRoutes) {
    // In a WholeMessage the HTML part is preferred to the plain one. The row on stuffed dots shows
    // how narrow that rule is: two dots at a line start, even behind blanks, lose one if a
    // non-blank follows, while three dots, two dots before a blank and dots inside a line all
    // stay.
    const Case cases[] = {
        {"the HTML part is the body of a WholeMessage",
         Crlf("From: a\nContent-Type: multipart/alternative; boundary=\"XX\"\n\n--XX\n"
              "Content-Type: text/plain; charset=us-ascii\n\nPlain version\n\n--XX\nContent-Type: text/html\n\n"
              "<p>HTML <b>version</b></p>\n--XX--\n"),
         "HTML version"},
        {"an escaped equals sign keeps its digits in an HTML part",
         HtmlPartMessage(Crlf("<div>x =3D41 y=20z =3E w</div>\n")), "x =41 y z > w"},
        {"a delivery report keeps the report up to the returned page",
         Crlf("Content-Type: multipart/report; boundary=\"r\"\n\n--r\nContent-Type: text/plain\n\nFailed.\n"
              "--r\nContent-Type: message/delivery-status\n\nStatus: 5.0.0\n--r\nContent-Type: text/html\n\n"
              "<!DOCTYPE html><p>orig</p>\n--r--\n"),
         Crlf("Content-Type: message/delivery-status\n\nStatus: 5.0.0\n--r\nContent-Type: text/html\n\n")},
        {"stuffed dots at line starts lose one dot",
         HtmlPartMessage(Crlf("..x\n  ..y\n...z\n.. w\na..b<br>\n")), Crlf(".x\n  .y\n...z\n.. w\na..b\n\n")},
        {"the program's quote markers become dash lines",
         HtmlPartMessage("<div>a<! *** START Ostra Mail QUOTE ***>b<! *** END Ostra Mail QUOTE ***>c</div>"),
         "a\r\n" + kDash + "b\r\n" + kDash + "c"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Clean(c.input, WholeMessage)) << c.name;
}

TEST(BodyCleanupDocument, PartSelection) {
    const std::string withAttachedMessage =
        Crlf("Content-Type: multipart/mixed; boundary=\"b0undary42\"\n\n--b0undary42\nContent-Type: text/plain\n\n"
             "See attached.\n--b0undary42\nContent-Type: message/rfc822\n\nFrom: c@example.com\nSubject: inner\n\n"
             "Inner body\n--b0undary42--\n");
    // In the first row the header gives the boundary as "=_a;b" but the lines carry "=_ab", so the
    // two must be matched without the semicolon. In the second the part right after the boundary
    // is a picture, so the later text part is not treated as the chosen one: its "=20" stays as it
    // is. In the last a list header goes together with the line breaks on both sides, so "Intro"
    // and "Text" meet.
    const Case cases[] = {
        {"the text part up to the next boundary line",
         Crlf("Content-Type: multipart/mixed; boundary=\"=_a;b\"\n\n--=_ab\nContent-Type: text/plain\n\n"
              "first=20line=\njoined caf=E9 [QUOTE]q[UNQUOTE]\n--=_ab\nContent-Type: application/zip\n\nUEsD\n"
              "--=_ab--\n"),
         "first linejoined caf\xE9 \r\n" + kDash + "\r\n\r\nq\r\n" + kDash + "\r\n"},
        {"only the first part after a boundary is looked at; a later text part keeps what follows",
         Crlf("Content-Type: multipart/mixed; boundary=b0\n\n--b0\nContent-Type: image/gif\n\nR0lG\n"
              "--b0\nContent-Type: text/plain\n\nText=20here\n--b0--\n"),
         Crlf("Text=20here\n")},
        {"an attached message follows from its From line", withAttachedMessage,
         Crlf("See attached.\n--b0undary42\n\nFrom: c@example.com\nSubject: inner\n\nInner body\n")},
        {"a signature separator is no closing boundary", Crlf("Hi\n-- \nSig"), Crlf("Hi\n-- \nSig")},
        {"a closing boundary line at the very end goes", Crlf("Hi\n--abc--"), "Hi"},
        {"header-like lines of a body stay", Crlf("Subject: hi\n\nBody &amp; <b>more</b>"),
         Crlf("Subject: hi\n\nBody & more")},
        {"list headers go with their line breaks, joining their neighbours",
         Crlf("Intro\nMailing-List: contact x\nText\n \n body\nMessage-ID: <1@x>\nend"),
         Crlf("IntroText\n bodyend")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Clean(c.input, BodyOnly)) << c.name;
}

TEST(BodyCleanupDocument, EscapedAnglesAreNotTakenForTags) {
    // Tags are cut before entities are resolved, so "&lt;b&gt;" ends up as a visible "<b>". Real
    // angle signs can still be mistaken: in the first row everything from "<" to ">" goes, and the
    // blanks on both sides remain, which makes two in a row.
    const Case cases[] = {
        {"a less-than sign before a greater-than sign is cut as a tag", "if a < b and c > d then", "if a  d then"},
        {"a greater-than sign before the less-than sign stops nothing", "x > y <b>bold</b> z", "x > y bold z"},
        {"a lone less-than sign stays", "a <b c", "a <b c"},
        {"escaped tags stay text", "&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Clean(c.input, BodyOnly)) << c.name;
}

TEST(BodyCleanupTracking, YesRemovesTheScriptFromTheLoadedMessage) {
    // Holds both things the tracking check is meant to react to: the wording about notification
    // and the name of the service.
    const std::string table = "<table><tr><td>You will be notified when this is read. didtheyreadit.com</td></tr></table>";
    std::string raw = HtmlPartMessage("<p>Hello</p>" + table +
                                      "<img src=3D\"http://xpostmail.didtheyreadit.com/t.gif?id=1\"><p>Bye</p>");
    int asked = 0;
    std::string question;
    // The hooks point to the loaded message and capture local variables by reference, so all of
    // these must live longer than the calls that use them.
    BodyCleanHooks hooks;
    hooks.rawMessage = &raw;
    hooks.askDisableTracking = [&](const std::string& q) { ++asked; question = q; return true; };

    // A separate copy, so that a change to raw can come only through the hook's pointer and not
    // from the clean-up of the text passed in.
    std::string working = raw;
    std::string result = CleanMessageBody(working, WholeMessage, hooks).text;
    EXPECT_EQ(1, asked);
    // The callback receives the complete question, ready to be shown.
    EXPECT_EQ(TrackingScriptQuestion(), question);
    EXPECT_EQ(std::string::npos, result.find("notified"));
    // The loaded message itself has to lose the script, not just the cleaned text, or it would
    // come back at the next display.
    EXPECT_EQ(std::string::npos, raw.find("notified"));
    EXPECT_EQ(std::string::npos, raw.find("xpostmail")) << "the image address goes too";
    EXPECT_EQ(std::string::npos, raw.find("<img")) << "and the empty image tag";
    // The paragraphs on both sides of the table and the picture must survive the cuts.
    EXPECT_NE(std::string::npos, result.find("Hello"));
    EXPECT_NE(std::string::npos, result.find("Bye"));

    // Starts again from the message as it was changed by the first call. The counter staying at 1
    // shows that there is nothing left to ask about.
    working = raw;
    CleanMessageBody(working, WholeMessage, hooks);
    EXPECT_EQ(1, asked) << "not asked again while the same message stays loaded";
}

TEST(BodyCleanupTracking, NoOrNoAnswerChangesNothing) {
    const std::string message = HtmlPartMessage(
        "<p>Hi</p><table><tr><td>Sender is notified via didtheyreadit.com</td></tr></table>");
    std::string raw = message;
    int asked = 0;
    BodyCleanHooks hooks;
    hooks.rawMessage = &raw;
    hooks.askDisableTracking = [&](const std::string&) { ++asked; return false; };
    // Since a No leaves the message as it was, the second round finds the same script and asks
    // again; the counter therefore equals the number of the round.
    for (int i = 1; i <= 2; ++i) {
        std::string result = Clean(raw, WholeMessage, hooks);
        EXPECT_EQ(i, asked) << "asked at every clean-up";
        EXPECT_EQ(message, raw);
        EXPECT_NE(std::string::npos, result.find("notified"));
    }
    // The callback is left empty here. Calling an empty std::function throws, so the clean-up has
    // to test it first and take No as the answer.
    BodyCleanHooks silent;
    silent.rawMessage = &raw;
    Clean(raw, WholeMessage, silent);
    EXPECT_EQ(message, raw) << "without a question callback the answer is No";
    // The full wording is spelled out, since the Yes test compares the question only with the
    // function that makes it.
    const std::string expected =
        "Ostra Mail detected that this message contains a script that sends a confirmation of receipt to "
        "http://DIDTHEYREADIT.COM without asking for permission to send it.\r\n\r\nDo you want to disable this script?";
    EXPECT_EQ(expected, TrackingScriptQuestion());
}

TEST(BodyCleanupTracking, ToolbarAdvertLeavesTheRawText) {
    // The advert has the marker word and also a link to the toolbar's site; the second message
    // below has the word alone.
    const std::string advert = "<div class=x>hotbar_promo <a href=\"http://www.hotbar.com/\">Get it</a></div>";
    std::string raw = HtmlPartMessage("<div>Text</div>" + advert);
    BodyCleanHooks hooks;
    hooks.rawMessage = &raw;
    // Clean works on its own copy, so raw can change here only through the hook. The advert leaves
    // raw, but the text of this call was copied earlier and still shows the link.
    std::string result = Clean(raw, WholeMessage, hooks);
    EXPECT_EQ(std::string::npos, raw.find("hotbar_promo"));
    EXPECT_NE(std::string::npos, raw.find("<div>Text</div>"));
    EXPECT_NE(std::string::npos, result.find("Get it")) << "the working text keeps it for this call";

    // The marker word without the toolbar's address must not be enough to cut a block out of
    // someone's message.
    std::string other = HtmlPartMessage("<div>hotbar_promo elsewhere.example</div>");
    const std::string before = other;
    hooks.rawMessage = &other;
    Clean(other, WholeMessage, hooks);
    EXPECT_EQ(before, other) << "only the toolbar's own adverts go";
}

// ---------------------------------------------------------------------------------------------
// StripMarkupBlocks.

TEST(StripMarkupBlocks, BlocksAndFooters) {
    // Most rows remove a block together with its contents, which needs both of its ends: a style
    // without a closing tag stays whole. A stray closing script tag is overwritten with blanks of
    // its own length, nine here. A paragraph tag gives two line breaks and a break tag one. In
    // "a==" before a line end one equals sign and the break go, the other sign stays.
    const Case cases[] = {
        {"the head and what stands before it", "x<HTML><head><title>T</title></head>Body", "Body"},
        {"style sheets", "a<style>p{color:red}</style>b<STYLE type=x>q</STYLE>c", "abc"},
        {"scripts, and a stray closing tag becomes blanks", "a<script>var x;</script>b</SCRIPT>c", "ab         c"},
        {"buttons", "a<button>Press</button>b", "ab"},
        {"the full-screen frame of the program's stationery", "text<!-- *** Start of Ostra Mail Full Screen -->x", "text"},
        {"rules and quote tags", "a<hr>b[QUOTE]c", "a" + kDash + "\r\nb" + kDash + "\r\nc"},
        {"paragraphs and breaks", "a<p>b<br><br>c<br/>d<BR />e", Crlf("a\n\nb\n\nc\nd\ne")},
        {"closing divisions stay for the line ends, non-breaking references go", "<div>a&#xa0;</DIV></div>",
         "<div>a</DIV></div>"},
        {"soft breaks after an equals sign", "a==\r\nb", "a=b"},
        {"group-service footers", "a<!-- |**|begin egp html banner -->ad<!-- |**|end egp html banner -->b", "ab"},
        {"one advert block a call",
         "a<!-- adstart -->X<!-- adend -->b<!-- adstart -->Y<!-- adend -->c",
         "ab<!-- adstart -->Y<!-- adend -->c"},
        {"a group footer in teletype text",
         "text<tt>Yahoo! Groups Links\r\nYour use of Yahoo! Groups is subject to the Terms. To unsubscribe, mail.</tt>"
         "after<tt>code</tt>",
         "text<tt>after<tt>code</tt>"},
        {"a footer cut from its heading", "<tt>keep\r\nYahoo! Groups Links: your use ... to unsubscribe</tt>z",
         "<tt>keep\r\nz"},
        {"the list service's footer link",
         "Hi\r\nDo you Yahoo!?\r\n<a href=\"http://mail.yahoo.com\">Get mail</a>end", "Hi\r\nend"},
        {"another site's link stays", "Do you Yahoo!? <a href=\"http://x.example\">x</a>",
         "Do you Yahoo!? <a href=\"http://x.example\">x</a>"},
        {"web-host frames", "a<!-- start home free head -->X<!-- end home free head -->b", "ab"},
        {"Office markup", "a<x-stuff>junk</x-stuff>b<w:View>Normal</w:View>c", "abc"},
        {"XML declarations", "a<?xml:namespace prefix = o ns = \"urn:x\" />b", "ab"},
        {"a style without its end stays", "a<style>b", "a<style>b"},
    };
    // Called without the second argument, which shows that the ticker note is an optional output.
    for (const Case& c : cases) EXPECT_EQ(c.expected, StripMarkupBlocks(c.input)) << c.name;
}

TEST(StripMarkupBlocks, TickerTextOfAFullScreenMessage) {
    // Receives the value of msg without its outer blanks and set between asterisks, while the
    // script itself disappears from the text.
    std::string tickerNote;
    std::string result = StripMarkupBlocks(
        "<script>function setupTicker() { msg = \"  Happy birthday  \"; go(); }</script>Card text", &tickerNote);
    EXPECT_EQ("*** Happy birthday ***", tickerNote);
    EXPECT_EQ("Card text", result);

    // The same script in capitals, so function and variable must be found regardless of case.
    std::string message = "<html><body>Card<script>FUNCTION SETUPTICKER() { MSG=\"Hi\"; }</script></body></html>";
    CleanedBody card = CleanMessageBody(message, BodyOnly);
    EXPECT_EQ("Card", card.text) << "the ticker text does not stay in the body";
    EXPECT_EQ("*** Hi ***", card.TickerNote);
    // A page without a ticker gives an empty note, not one left from the call before.
    std::string plain = "<html><body>no ticker</body></html>";
    EXPECT_EQ("", CleanMessageBody(plain, BodyOnly).TickerNote);
}

// ---------------------------------------------------------------------------------------------
// FinishPlainText.

TEST(FinishPlainText, TagsPicturesAndLines) {
    // A break tag directly before a line end counts once, so "a<br>" with CR LF gives one new
    // line. Five line ends in a row shrink to two. Of the bare line feeds a run of three vanishes,
    // while a run of two stays. List items start with " o "; the first one here lacks its blank
    // because the start of the whole text is trimmed. The row with NUL bytes passes a length of 4,
    // as the literal would otherwise end at the first NUL, and the last literal is split so that
    // "b" is not read as part of the hex escape.
    const Case cases[] = {
        {"a picture becomes a placeholder", "a<img src=\"x.gif\">b", "a {image} b"},
        {"a picture on its own line joins the line before", "line1\r\n<img src=\"x.gif\">\r\nline3",
         "line1{image}\r\nline3"},
        {"a web address as alt text is only cut", "a<img alt=\xFF\"http://x.example/y\">b", "ab"},
        {"known tags, open and closed; a quotation is a block of its own",
         "<b>x</b> <font color=red>y</font> <BLOCKQUOTE>z</BLOCKQUOTE>", "x y\r\nz"},
        {"unknown tags go at the end", "<custom a=1>text</custom>", "text"},
        {"comments, even with a greater-than sign inside", "a<!-- if (x > y) -->b", "ab"},
        {"list items", "<ul>\r\n<li>one\r\n<LI>two</ul>", "o one\r\n o two"},
        {"breaks", "a<br>\r\nb<BR>c", "a\r\nb\r\nc"},
        {"blank lines are tidied", "a\r\n \r\n\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"runs of blanks and tabs", "a  \t   b=20=20c", "a b c"},
        {"the program's own footers", "text--[ Created using Ostra Mail -CLICK HERE ]--", "text"},
        {"the final full stop is kept", "  ..The end.", "The end."},
        {"a POP3 end mark line goes", "Bye now.\r\n.\r\n", "Bye now."},
        {"runs of bare line feeds", "a\n\n\nb\n\nc\r\n\r\nd", "ab\n\nc\r\n\r\nd"},
        {"NUL bytes", std::string("a\0b\0", 4), "ab"},
        {"an escaped equals sign stays before hex digits", "x=3D41", "x=41"},
        {"hex escapes", "caf=E9", "caf\xE9"},
        {"marks never survive", "a\xFF" "b", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FinishPlainText(c.input)) << c.name;
}

TEST(FinishPlainText, EntitiesAndReferences) {
    // Shows how often a text is resolved. "&amp;lt;" first becomes "&lt;" and then "<", but
    // "&amp;amp;" stops at "&amp;". Decimal references from 32 to 254 become one byte, so 145
    // gives 0x91, whereas one with a leading zero stays. A wide reference such as 8216 is
    // rewritten to "&#0145;", and the leading zero is why it is still text at the end.
    const Case cases[] = {
        {"&AMP;", "&AMP;", "&"},
        {"&Eacute; in its own case only", "&Eacute; &eacute; &EACUTE;", "\xC9 \xE9 &EACUTE;"},
        {"&nbsp; forms", "a&nbsp;b&nbsp=3Bc&NBSP;d", "a b c d"},
        {"quotes, euro, dashes, bullet", "&quot;&rsquo;&euro;&ndash;&mdash;&bull;&COPY;", "\"'\x80\x96\x97o\xA9"},
        {"&iexcl; and &thorn; (&yuml; gives the mark character, which never survives)", "&iexcl;&thorn;&yuml;",
         "\xA1\xFE"},
        {"an escaped ampersand before lt; ends as <", "&amp;lt;", "<"},
        {"an escaped ampersand before a name is resolved once more", "&amp;eacute;", "\xE9"},
        {"an escaped ampersand before amp; is not", "&amp;amp;", "&amp;"},
        {"upper-case angle entities", "&LT;x&GT;", "<x>"},
        {"numeric angles are not taken for tags either", "&#60;x&#62;", "<x>"},
        {"numeric references 32 to 254", "&#65;&#145;&#254;", "A\x91\xFE"},
        {"leading zeros stay", "&#065;&#0145;", "&#065;&#0145;"},
        {"wide references get their code page form", "&#8216;q&#8217; &#8364;", "&#0145;q&#0146; &#0128;"},
        {"references above 255 not in the list stay", "&#9999;", "&#9999;"},
        {"unknown names stay", "&foo; & bar", "&foo; & bar"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FinishPlainText(c.input)) << c.name;
}

TEST(FinishPlainText, NoteAboutPicturesFromTheWeb) {
    // The address is cut after the host and the path is replaced by dots. A picture from the web
    // leaves no {image} placeholder, only the note in front, and the blanks on both sides of it
    // merge into one.
    EXPECT_EQ("\r\n*** OM Note: This message contains 1 link to images at URL http://pics.example.com/...\r\n"
              "*** Opening this mail will retrieve the image from that site.\r\n" + kBar + "\r\n\r\nsee it.",
              FinishPlainText("see <img src=\"http://pics.example.com/a/b.jpg\"> it."));
    // Two pictures change the note to its plural form. The site named is the one of the last
    // picture, not of the first.
    EXPECT_EQ("\r\n*** OM Note: This message contains 2 links to images at URL http://two.example/...\r\n"
              "*** Opening this mail will retrieve the images from that site.\r\n" + kBar + "\r\n\r\nab",
              FinishPlainText("a<IMG SRC=\"http://one.example/x.gif\">b<img src=\"http://two.example/p/y.gif\">"));
    EXPECT_EQ("\r\n*** OM Note: This message contains 1 link to images at URL http:\r\n"
              "*** Opening this mail will retrieve the image from that site.\r\n" + kBar + "\r\n\r\nx",
              FinishPlainText("x<img src=http:>"))
        << "an address without a host is shown as it stands";
    // Found by fuzzing: marks inside the address must not reach the note.
    const std::string note = FinishPlainText("<img !Rhttp://xpostmail.did<htmltheyre\xFF\xFF\xFF" "Adit.com/>");
    // The three 0xFF bytes in the address are the clean-up's own mark character; a note built from
    // an address that still holds them would carry them into the finished text.
    EXPECT_EQ(std::string::npos, note.find(MarkChar));
    // The address has to close up where the marks stood, without losing the characters around
    // them.
    EXPECT_NE(std::string::npos, note.find("URL http://xpostmail.did<htmltheyreAdit.com\r\n")) << note;
}

// ---------------------------------------------------------------------------------------------
// RemoveLinesContaining.

TEST(RemoveLinesContaining, RemovesTheLineAndJoinsItsNeighbours) {
    // The patterns begin with CR LF and so match at the start of a line. A match is cut from that
    // break through the break that ends the line, which is why "a" and "b" meet as "ab". A
    // matching last line has no closing break and stays.
    struct Row {
        const char* name;
        std::string text;
        std::string pattern;
        std::string expected;
    } rows[] = {
        {"one line", Crlf("a\nMailing-List: x\nb"), "\r\nmailing-list:", "ab"},
        {"every line", Crlf("a\nmessage-id: 1\nb\nMessage-ID: 2\nc"), "\r\nMESSAGE-ID:", "abc"},
        {"a last line without a line break stays", Crlf("a\nmailing-list: x"), "\r\nmailing-list:",
         Crlf("a\nmailing-list: x")},
        {"nothing to remove", Crlf("a\nb"), "\r\nmailing-list:", Crlf("a\nb")},
        {"an empty pattern removes nothing", "abc", "", "abc"},
    };
    for (Row& r : rows) {
        // A copy, because the function lower-cases the pattern in the caller's string.
        std::string pattern = r.pattern;
        EXPECT_EQ(r.expected, RemoveLinesContaining(r.text, pattern)) << r.name;
        // The search ignores case: the second row's pattern is in capitals and finds both
        // spellings in the text.
        for (char c : pattern) EXPECT_FALSE(c >= 'A' && c <= 'Z') << r.name << ": the pattern is lower-cased";
    }
}

// ---------------------------------------------------------------------------------------------
// Malformed and large input.

TEST(BodyCleanupMalformed, UnclosedAndBrokenMarkup) {
    // An open construct takes the next ">" as its end. For the comment that is the one of
    // "</body>", so "b" behind it survives; for the picture tag it is the same sign, and the
    // placeholder still appears. The row with NUL bytes needs its length of 34 to keep them, and
    // one of them sits inside a tag that must still be recognised.
    const Case cases[] = {
        {"unclosed tags", "<html><body><b>bold <i>never closed", "bold never closed"},
        {"an unclosed comment runs to the next >", "<html><body>a<!-- never closed</body>b</html>", "ab"},
        {"an unclosed script", "<html><body>a<script>b</body></html>", "ab"},
        {"an unclosed picture tag", "<html><body>a<img src=x.gif</body></html>", "a {image}"},
        {"NUL bytes", std::string("<html><body>a\0b<b\0>c</body></html>", 34), "abc"},
        {"only markup", "<html><body><p><br></body></html>", ""},
        {"a lone boundary keyword", "boundary=", "boundary="},
        {"a boundary that never comes", Crlf("boundary=\"zz\"\nContent-Type: text/plain\n\nx"),
         Crlf("boundary=\"zz\"\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Clean(c.input, BodyOnly)) << c.name;
    // No result is compared here; the second mode only has to get through the same inputs.
    for (const Case& c : cases) Clean(c.input, WholeMessage);  // must not crash in either mode
}

TEST(BodyCleanupMalformed, LargeHtmlBodyKeepsEveryWord) {
    // About 1 MB with 20,000 tags: every word must come through, in order.
    std::string html = HtmlPartMessage(
        "<html><head><style>p{}</style></head><body>\r\n");
    // Each paragraph takes 227 bytes plus the digits of its number, about 1.15 million bytes for
    // all 5000. The filler of 180 letters supplies most of that.
    for (int i = 0; i < 5000; ++i)
        html += "<p><b>word" + std::to_string(i) + "</b> &amp; <a href=\"x\">link</a>" + std::string(180, 'x') +
                "</p>\r\n";
    html += "</body></html>\r\n";
    // Guards the test itself: if the paragraphs were made shorter, it would no longer cover a
    // large body.
    ASSERT_GT(html.size(), 1000000u);
    std::string result = Clean(html, WholeMessage);
    // The source has one link text and one ampersand in each paragraph, so both counts must equal
    // the number of paragraphs, and no "<" may remain.
    EXPECT_EQ(5000u, Count(result, "link"));
    EXPECT_EQ(5000u, Count(result, "&"));
    EXPECT_EQ(0u, Count(result, "<"));
    size_t last = 0;
    // Samples eleven words, from 0 to 4990 in steps of 499. The blank after the number keeps
    // "word499" from matching "word4990", and each position must not lie before the last one.
    for (int i = 0; i < 5000; i += 499) {
        size_t at = result.find("word" + std::to_string(i) + " ");
        ASSERT_NE(std::string::npos, at) << i;
        EXPECT_GE(at, last);
        last = at;
    }
}

TEST(BodyCleanupMalformed, RepeatedMarkersFinish) {
    // Each of these makes a clean-up that searches again from the start after every cut take
    // quadratic work. The steps of its searches must grow with the text, not with its square: a
    // bounded number per byte (the clean-up makes about a hundred passes over a text), and about
    // twice as many for twice the text.
    constexpr size_t kStepsPerByte = 250;
    // Reserves the whole length at once, as the texts run to tens of thousands of units.
    auto repeat = [](const std::string& unit, int n) {
        std::string s;
        s.reserve(unit.size() * n);
        for (int i = 0; i < n; ++i) s += unit;
        return s;
    };
    auto texts = [&](int n) {
        // Used for the boundary text: ten lines that equal the boundary except for their last
        // letter. Every comparison there fails at the very end, so a search that starts over at
        // each byte would do about n/2 times n/2 steps.
        std::string boundary(n / 2, 'b');
        return std::vector<std::string>{
            HtmlPartMessage(repeat("..x\r\n", n)),
            HtmlPartMessage(repeat("<tt>a</tt>", n)),
            HtmlPartMessage(repeat("<!-- c -->", n)),
            HtmlPartMessage(repeat("<x-a>b</x-a>", n)),
            HtmlPartMessage(repeat("a=20", n) + "<script>" + repeat("=20", n) + "</script>"),
            repeat("<html><body><img src=a>&amp;&#65;", n),
            repeat("\r\nmessage-id: x", n) + "\r\n",
            "boundary=" + boundary + "\r\n" + repeat(boundary.substr(0, boundary.size() - 1) + "c", 10),
            repeat("a < b ", n),
        };
    };
    // Counts steps instead of measuring time, so the result does not depend on the speed of the
    // machine. The text comes by value, which leaves the prepared one unchanged for the second
    // mode.
    auto steps = [](std::string text, int mode) { return CleanMessageBody(text, mode).scanSteps; };
    // The same nine shapes in two sizes, the second with twice the repetitions, so that the growth
    // can be compared shape by shape.
    const std::vector<std::string> half = texts(20000), full = texts(40000);
    for (size_t i = 0; i < full.size(); ++i) {
        for (int mode : {WholeMessage, BodyOnly}) {
            const size_t small = steps(half[i], mode), large = steps(full[i], mode);
            // A lower bound as well, because a counter that was no longer fed would pass the two
            // upper ones.
            EXPECT_GT(large, full[i].size()) << "text " << i << ", mode " << mode << ": every byte is looked at";
            EXPECT_LE(large, kStepsPerByte * full[i].size()) << "text " << i << ", mode " << mode;
            // Twice the text may cost up to 2.5 times the steps: 1,000,000 steps for the half
            // allow 2,500,000 for the whole. Quadratic work would come to about four times as
            // many.
            EXPECT_LE(large, small * 5 / 2) << "text " << i << ", mode " << mode;
        }
    }
}

TEST(BodyCleanupPages, VariedPagesKeepTheirCleanedText) {
    // Pages that go through every route and most steps at once (blank runs, bare line feeds,
    // stuffed dots, entities and references, pictures, lists, quote markers, escapes), with the
    // text the clean-up gives for them (kept as its passes were merged and made to work in place).
    struct Case {
        // Hides the outer Case inside this test: a row here has a mode of its own and no name.
        int mode;
        const char* input;
        const char* expected;
    };
    // In the first page the relative picture becomes {image}, while the one with a web address is
    // counted in the note at the top. Some expected literals are broken after a hex escape so that
    // the next letter is not taken into it. The multipart page yields its HTML part, and the plain
    // message keeps its runs of blanks, its dots and its blank lines, with just the escape undone.
    const Case cases[] = {
        {// whole message, HTML part: blank runs, bare line feeds, stuffed dots, entities, pictures, lists
         WholeMessage,
         "From: a@example.com\r\nContent-Type: text/html\r\n\r\n<html><head><style>p{}</style></head><body>\r\n"
         "..stuffed line\r\n  ..also stuffed\r\n...not\r\n.. not either\r\nx ..in text\r\n"
         "<p>one  two   three" "                         " "four</p>\r\n"
         "a\n\n\nb\n\n\n\n\nc\r\n\n\n\nd\n\n<br><BR>\r\n<br />e\r\n"
         "<ul><li>first<LI>second</ul>&eacute;&amp;eacute; &nbsp=3B &euro; &#8364; &#65;&#0218 =3D id=5 ID=6\r\n"
         "<img src=\"pic.gif\"> <IMG SRC=\"http://example.com/x/y.gif\"> &lt;b&gt; &#60;i&#62;\r\n"
         "<table><tr><td>cell</td></tr></table><!-- note --> <font color=red>red</font>\r\n"
         "</body></html>\r\n",
         "\r\n"
         "*** OM Note: This message contains 1 link to images at URL http://example.com/...\r\n"
         "*** Opening this mail will retrieve the image from that site.\r\n"
         "________________________________________________________________________________\r\n"
         "\r\n"
         "stuffed line\r\n"
         " ..also stuffed\r\n"
         "...not\r\n"
         ".. not either\r\n"
         "x ..in text\r\n"
         "\r\n"
         "one two three four\r\n"
         "abc\r\n"
         "d\n"
         "\n"
         "\r\n"
         "\r\n"
         "e\r\n"
         " o first\r\n"
         " o second\r\n"
         "\xE9""\xE9"" \x80"" &#0128; A = id=5 ID=6\r\n"
         " {image} <b> <i>\r\n"
         "cell\r\n"
         " red"},
        {// whole message, quoted-printable HTML with soft breaks and escapes
         WholeMessage,
         "Subject: q\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<html><body><p>caf=E9 =3D price =24 5=21 line=\r\n joined=20=20two =0Dnext=09tab &#9;x</p>\r\n"
         "<div>block</div><hr><HR /> [QUOTE]quoted[UNQUOTE]<script>var a=3D'=20';</script>=20end\r\n"
         "<tt>your use of this group ... to unsubscribe</tt> Do you Yahoo!? <a href=x>yahoo.com</a>\r\n"
         "</body></html>\r\n",
         "caf\xE9"" = price $ 5! line joined two \r\n"
         "next tab x\r\n"
         "block\r\n"
         "----------------------------------------\r\n"
         "----------------------------------------\r\n"
         " ----------------------------------------\r\n"
         "quoted----------------------------------------\r\n"
         " end"},
        {// body only, the program's own quote markers and footer
         BodyOnly,
         "<html><body>Hello<!-- *** START Ostra Mail QUOTE *** -->\r\n<p>old text</p><!-- *** END Ostra Mail QUOTE *** -->"
         "\r\n\r\n\r\n\r\n\r\n\r\nbye --[ Created using Ostra Mail - CLICK HERE ]-- &#8217;s &#x41;</body></html>",
         "Hello\r\n"
         "----------------------------------------\r\n"
         "\r\n"
         "old text\r\n"
         "----------------------------------------\r\n"
         "\r\n"
         "bye   &#0146;s &#x41;"},
        {// multipart with a text part
         WholeMessage,
         "Content-Type: multipart/alternative; boundary=\"XX\"\r\n\r\n--XX\r\nContent-Type: text/plain\r\n\r\n"
         "plain =3D text=\r\n joined  and [quote]q[unquote]\r\n--XX\r\nContent-Type: text/html\r\n\r\n<p>html</p>\r\n--XX--\r\n",
         "html"},
        {// plain message
         WholeMessage,
         "Subject: p\r\n\r\nPlain body with =3D and   blanks\r\n..dots\r\n\r\n\r\n\r\nend\r\n",
         "Plain body with = and   blanks\r\n"
         "..dots\r\n"
         "\r\n"
         "\r\n"
         "\r\n"
         "end\r\n"
         ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The call needs a string it may change, so each page is copied from its literal.
        std::string text = cases[i].input;
        // Rows have no names, so the index tells which page failed, counted from 0.
        EXPECT_EQ(cases[i].expected, CleanMessageBody(text, cases[i].mode).text) << "page " << i;
    }
}
