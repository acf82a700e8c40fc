/*
 * Checks how a mail message becomes the plain text preview, first for the last step alone and then
 * for the whole chain. Most tests load a message into the global CurrentMessage and pass its
 * RawText and WorkingCopy to BuildPlainTextPreview. They then compare the returned text with the
 * globals the run leaves behind, such as PlainMessageText, PreviewBusy and AttachmentListing. As
 * those globals outlive a test, several tests first fill them with leftovers, or run twice, to
 * show that one run does not colour the next. A callback stands for the user's answer to the
 * question about a tracking table.
 */
#include "decode/preview_text.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>

#include "decode/attachment_risk.h"
#include "decode/body_cleanup.h"
#include "decode/codecs.h"
#include "decode/mime.h"
#include "mailbox/current_message.h"

namespace {

// Puts a CR in front of each LF without looking at what stands before it, so inputs must use bare
// line feeds: a CR LF passed in would come out as CR CR LF.
std::string Crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Keeps saved attachments in memory, so listing a uuencoded message writes nothing to disk.
struct MemoryFiles : FileCreator {
    std::map<std::string, std::string> files;
    // Files are keyed by the name after the last slash or backslash. Without a separator
    // find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name. A second
    // file of the same name is refused and the first one's bytes stay.
    CreateResult CreateNew(const std::string& path, std::string_view bytes) override {
        std::string name = path.substr(path.find_last_of("\\/") + 1);
        if (files.count(name)) return CreateResult::Exists;
        files[name] = std::string(bytes);
        return CreateResult::Created;
    }
};

// Ends after the Subject line without the blank line that closes a header, so each message adds
// either more fields or a line break of its own before its body.
const std::string kHeader = "From: a@example.com\nSubject: test\n";

// Loads the message and builds its preview with default listing options. The run works on the
// members of CurrentMessage itself, so a test can look there afterwards or build again from the
// same loaded message. The callback copies the pointer asked, not the count, so each question
// raises the caller's own variable.
PlainTextPreview Preview(const std::string& message, bool answerYes = false, int* asked = nullptr) {
    SetCurrentMessageText(Crlf(message));
    return BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, {}, [=](const std::string&) {
        if (asked) ++*asked;
        return answerYes;
    });
}

}  // namespace

// Feeds already cleaned text to FinishPreviewText. Four-digit references become the byte of that
// number: 0150 is hex 96 and 0065 is the letter A. Three-digit ones stay as they are, and control
// codes such as 0007 turn into a question mark, apart from the tab.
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
        {"a control code is not written", "a&#0007;b&#0025;c&#0127;d&#0009;e", "a?b?c?d\te"},
        {"escaped line breaks", "a=0D=0Ab", Crlf("a\nb")},
        {"a trailing boundary goes", Crlf("Text\n------=_NextPart_000\nrest"), "Text"},
        {"the first boundary length found wins", Crlf("A\n--=_x\nB\n-----=_y\nC"), "A"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // The line break in front of the ticker note is written even when the note is empty, so
        // the empty row gives CR LF and not an empty text.
        EXPECT_EQ(c.expected + "\r\n", FinishPreviewText(c.cleaned, "")) << c.name;
        EXPECT_EQ(c.expected + "\r\n*** Tick ***", FinishPreviewText(c.cleaned, "*** Tick ***")) << c.name;
    }
}

TEST(PlainTextPreview, WholeChainOnSmallMessages) {
    const std::string gif = "R0lGODlhAQABAIAAAP///wAAACw=\nAAAAAAEAAQAAAgJEAQA7\n";
    struct Case {
        const char* name;
        std::string message;
        std::string expected;
        bool whole;  // false: the text starts with `expected`
    } cases[] = {
        {"a part header left in the text, then base64 data: only the line break",
         kHeader + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"XX\"\n\n--XX\n"
                   "Content-Type:text/plain\n\n\n--XX\nContent-Type: image/gif; name=\"p.gif\"\n"
                   "Content-Transfer-Encoding: base64\n\n" + gif + "--XX--\n",
         "\r\n", true},
        {"a text part right before the next part's boundary: no boundary or header letter left",
         kHeader + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"XX\"\n\n--XX\n"
                   "Content-Type: text/plain\n\nFirst line.\nLast line.\n--XX\nContent-Type: image/gif; "
                   "name=\"p.gif\"\nContent-Transfer-Encoding: base64\n\n" + gif + "--XX--\n",
         "First line.\r\nLast line.\r\n", true},
        {"a four-digit reference in a plain body", kHeader + "\nA dash &#0150; here.\n",
         "A dash \x96 here.\r\n\r\n", true},
        {"a reference the HTML clean-up leaves in four-digit form",
         kHeader + "Content-Type: text/html\n\n<div>A dash &#8211; here.</div>", "A dash \x96 here", false},
        {"a multipart message with a base64 text part and an attachment",
         kHeader + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"XX\"\n\n--XX\n"
                   "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: base64\n\n" +
             Base64Encode("Gr\xFC\xDF" "e aus dem Text.\r\nZweite Zeile.\r\n") +
             "\n--XX\nContent-Type: application/pdf; name=\"r.pdf\"\nContent-Transfer-Encoding: base64\n\n"
             "JVBERi0xLjQK\n--XX--\n",
         "Gr\xFC\xDF" "e aus dem Text.\r\nZweite Zeile.\r\n", false},
        {"a full-screen message ends with its ticker",
         kHeader + "Content-Type: text/html\n\n<html><body><script>\nfunction SetupTicker() {\n"
                   "msg = \"Fresh news\";\n}\n</script><p>Body text</p></body></html>\n",
         "Body text", false},
    };
    // Overwritten by each row, so after the loop it holds the note of the last one. The
    // full-screen message has to stay last for the checks below.
    std::string tickerNote;
    for (const Case& c : cases) {
        PlainTextPreview r = Preview(c.message);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.text;
        tickerNote = r.TickerNote;
        // The row's own note is added to the expected text, so an exact row states only the
        // message text and need not say whether a note follows.
        if (c.whole) EXPECT_EQ(c.expected + r.TickerNote, r.text) << c.name;
        else EXPECT_EQ(c.expected, r.text.substr(0, c.expected.size())) << c.name << ": " << r.text;
        EXPECT_EQ(r.text, PlainMessageText) << c.name;
        EXPECT_EQ(0, PreviewBusy) << c.name;
        EXPECT_EQ(Crlf(c.message), CurrentMessage.RawText) << c.name << ": the raw text stays";
    }
    EXPECT_EQ("*** Fresh news ***", tickerNote);
    // The note is 18 characters long and the line break before it adds two, which gives the 20 cut
    // from the end.
    EXPECT_EQ("\r\n*** Fresh news ***", PlainMessageText.substr(PlainMessageText.size() - 20));

    // Index 4 is the message with a base64 text part and a PDF. It is built again because
    // AttachmentListing reflects the latest run, which was the ticker message. The first entry of
    // the list is a heading and the file names follow it.
    Preview(cases[4].message);
    EXPECT_EQ((std::vector<std::string>{" 1 file attached", "r.pdf"}), AttachmentListing.AttachmentList);
}

// A newsletter as list services send it: a plain part and an HTML part of the same text.
std::string Newsletter(const std::string& html, const char* encoding = "7bit") {
    // The HTML must already be written in the encoding named here, since it is inserted as it
    // stands. The plain part has a wording of its own, so a preview made from it instead of the
    // HTML part would not match the expected lines.
    return kHeader + "MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=\"NL\"\n\n--NL\n"
                     "Content-Type: text/plain; charset=us-ascii\n\nThe plain version.\n--NL\n"
                     "Content-Type: text/html; charset=us-ascii\nContent-Transfer-Encoding: " +
           encoding + "\n\n" + html + "\n--NL--\n";
}

// The HTML has few or no line breaks of its own, so the lines expected here come from the tags.
// The end of a heading, paragraph, division, list item or table row ends a line, and table cells
// are set apart by a blank. In the quoted-printable row the soft break inside "Dec=" and "ember"
// must vanish without leaving a gap.
TEST(PlainTextPreview, BlockEndsEndLines) {
    struct Case {
        const char* name;
        std::string message;
        std::string expected;  // the preview text before its closing line break
    } cases[] = {
        {"a heading and a list on one line of HTML",
         Newsletter("<html><body><h1>Club news</h1><ul><li>Winter party on 20 December</li>"
                    "<li>New members welcome</li></ul></body></html>"),
         "Club news\r\n o Winter party on 20 December\r\n o New members welcome"},
        {"the same without a page around it",
         Newsletter("<h1>Club news</h1><ul><li>Winter party on 20 December</li><li>New members welcome</li></ul>"),
         "Club news\r\n o Winter party on 20 December\r\n o New members welcome"},
        {"quoted-printable with soft line breaks inside the list",
         Newsletter("<html><body><h2 style=3D\"color:red\">Club news</h2><ul><li>Winter party on 20 Dec=\n"
                    "ember</li><li>New members welcome</li></ul></body></html>",
                    "quoted-printable"),
         "Club news\r\n o Winter party on 20 December\r\n o New members welcome"},
        {"a list laid out on lines keeps one line an item",
         Newsletter("<html><body><ul>\n<li>One</li>\n<li>Two</li>\n</ul>\nAfter</body></html>"),
         "o One\r\n o Two\r\nAfter"},
        {"paragraphs with attributes",
         Newsletter("<html><body><p class=\"a\">One</p><P align=left>Two</P>Three</body></html>"),
         "One\r\nTwo\r\nThree"},
        {"breaks in any case and with attributes",
         Newsletter("<html><body>a<br>b<Br>c<br clear=\"all\">d<BR/>e</body></html>"), "a\r\nb\r\nc\r\nd\r\ne"},
        {"divisions", Newsletter("<html><body><div>One</div><div><div>Two</div></div>Three</body></html>"),
         "One\r\nTwo\r\nThree"},
        {"table rows a line each, cells apart",
         Newsletter("<html><body><table><tr><td>Date</td><td>20 Dec</td></tr><tr><th>Place</th><th>Hall</th></tr>"
                    "</table>End</body></html>"),
         "Date 20 Dec\r\nPlace Hall\r\nEnd"},
        {"every heading level", Newsletter("<html><body><h3>Three</h3><h6>Six</h6>Text</body></html>"),
         "Three\r\nSix\r\nText"},
        {"inline markup stays on its line, a tag named like a block's start is no block",
         Newsletter("<html><body>a <b>bold</b> <span>and</span> <a href=\"x\">link</a><pref>b<divx>c</body></html>"),
         "a bold and linkbc"},
    };
    for (const Case& c : cases) {
        PlainTextPreview r = Preview(c.message);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.text;
        // The whole text is compared, so a doubled line break, as from the nested divisions, would
        // show. A list that opens the text has lost its leading blank: the first item reads "o
        // One", the second " o Two".
        EXPECT_EQ(c.expected + "\r\n", r.text) << c.name;
    }
}

// The answer decides what stays in the loaded message. Yes takes the table out of RawText as well
// as the preview, so a second run finds nothing to ask about. No leaves it there, so each run asks
// once more.
TEST(PlainTextPreview, TrackingTableAnsweredYesStaysGone) {
    const std::string message =
        kHeader + "Content-Type: text/html\n\n<p>Hello there</p><table><tr><td>The sender will be notified "
                  "by didtheyreadit.com</td></tr></table><img src=3D\"http://xpostmail.didtheyreadit.com/t.gif\">"
                  "<p>Bye now</p>";
    int asked = 0;
    PlainTextPreview first = Preview(message, true, &asked);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(std::string::npos, first.text.find("notified"));
    EXPECT_EQ(std::string::npos, CurrentMessage.RawText.find("notified"));
    EXPECT_NE(std::string::npos, first.text.find("Hello there"));
    EXPECT_NE(std::string::npos, first.text.find("Bye now"));

    // This callback would count a question and answer No. That the count stays at 1 and the text
    // is the same shows it was not called.
    PlainTextPreview second = BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, {}, [&](const std::string&) { return ++asked, false; });
    EXPECT_EQ(1, asked) << "the same loaded message is not asked about again";
    EXPECT_EQ(first.text, second.text);

    asked = 0;
    // The first run reloads the message, because the Yes above has cut the table out of the loaded
    // one. The second run builds from what the first one left, so the count equals the run number.
    for (int run = 1; run <= 2; ++run) {
        PlainTextPreview kept = run == 1 ? Preview(message, false, &asked)
                                         : BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, {}, [&](const std::string&) { return ++asked, false; });
        EXPECT_EQ(run, asked);
        EXPECT_NE(std::string::npos, kept.text.find("notified")) << "No keeps the table, run " << run;
    }
}

// The 6000 blanks belong only to the text made for the text area. PlainMessageText must stay
// without them, or whatever reads that global would get them too.
TEST(PlainTextPreview, TextAreaHoldsTheTextAndSixThousandBlanks) {
    PlainTextPreview r = Preview(kHeader + "\nLast line ends in blanks   \n");
    ASSERT_TRUE(r.ok);
    std::string area = TextAreaText(r.text);
    ASSERT_EQ(r.text.size() + 6000, area.size());
    EXPECT_EQ(r.text, area.substr(0, r.text.size()));
    EXPECT_EQ(std::string(6000, ' '), area.substr(r.text.size()));
    EXPECT_EQ(r.text, PlainMessageText);
    ASSERT_FALSE(PlainMessageText.empty());
    EXPECT_NE(' ', PlainMessageText.back());
    EXPECT_EQ(std::string(6000, ' '), TextAreaText(""));
}

TEST(PlainTextPreview, EachRunStartsFromTheRawMessage) {
    // A risky attachment warns again although the last message left the alarm flag set.
    const std::string risky = kHeader + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"XX\"\n\n"
                                        "--XX\nContent-Type: text/plain\n\nSee attached.\n--XX\n"
                                        "Content-Type: application/octet-stream; name=\"run.exe\"\n"
                                        "Content-Transfer-Encoding: base64\n\nTVqQAAMAAAAEAAAA\n--XX--\n";
    int alarms = 0;
    ListOptions listing;
    listing.ui.risk.startAlarm = [&] { ++alarms; };
    // Stands for a warning already given for an earlier message. One alarm below shows that the
    // run does not take this flag as its own.
    RiskWarningShown = 1;
    SetCurrentMessageText(Crlf(risky));
    // Set after the message is loaded, so this text is what the run finds in WorkingCopy. The
    // preview must still begin with the 13 characters of "See attached." from RawText.
    CurrentMessage.WorkingCopy = "left over from another view";
    PlainTextPreview r = BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, listing, {});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(1, alarms);
    EXPECT_EQ("See attached.", r.text.substr(0, 13));

    // A uuencoded file gives the same text whether or not the message before it had base64 parts.
    const std::string uu = kHeader + "\nHere it is:\nbegin 644 note.txt\n(:&5L;&\\@=74`\n`\nend\nBye\n";
    const std::string before[2] = {kHeader + "\nplain\n", risky};
    std::string texts[2];
    for (int flag = 0; flag < 2; ++flag) {
        // New in each round: a note.txt kept from the first round would make CreateNew answer
        // Exists in the second. It is declared before options, which holds a pointer to it.
        MemoryFiles files;
        ListOptions options;
        options.AttachedFolder = "attached";
        options.files = &files;
        SetCurrentMessageText(Crlf(before[flag]));
        ASSERT_TRUE(BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, options, {}).ok);
        SetCurrentMessageText(Crlf(uu));
        PlainTextPreview u = BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, options, {});
        ASSERT_TRUE(u.ok);
        // The data line starts with an opening bracket, code 40, and 40 - 32 gives a length of 8.
        // Its twelve characters decode to nine bytes, and the length drops the last one, a zero,
        // leaving "hello uu".
        EXPECT_EQ("hello uu", files.files["note.txt"]);
        texts[flag] = u.text;
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_NE(std::string::npos, texts[0].find("Here it is:"));
}

// The exception is thrown from inside the question callback, in the middle of a run. The builder
// has to catch it, return its description as the text, clear the busy flag and leave the global
// text of the earlier message alone.
TEST(PlainTextPreview, FailureGivesItsDescriptionAndClearsBusy) {
    const std::string message = kHeader + "Content-Type: text/html\n\n<table><tr><td>You will be notified, "
                                          "didtheyreadit.com</td></tr></table>";
    PlainMessageText = "earlier text";
    // Starts at a value the flag is not expected to take, so a callback that was not reached can
    // be told from one that saw the flag at 0.
    int busyWhileAsked = -1;
    SetCurrentMessageText(Crlf(message));
    PlainTextPreview r = BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, {}, [&](const std::string&) -> bool {
        busyWhileAsked = PreviewBusy;
        throw std::bad_alloc();
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(std::bad_alloc().what(), r.text);
    EXPECT_EQ(1, busyWhileAsked);
    EXPECT_EQ(0, PreviewBusy);
    EXPECT_EQ("earlier text", PlainMessageText) << "the steps after the failure are skipped";
    EXPECT_STREQ("ERROR", PreviewErrorCaption);
    EXPECT_EQ(64u, PreviewErrorFlags);
}

TEST(PlainTextPreview, AFileWithTheServersStatusLineShowsTheSameText) {
    // Message files of earlier versions begin with the server's status line; the first field of
    // a message file stands on its very first line.
    struct Case {
        const char* name;
        std::string message;
        const char* shown;        // the preview begins with it
        size_t attachments;       // AttachmentList entries after its heading
    } cases[] = {
        {"plain", "Message-ID: <1@x>\nFrom: a@example.com\nSubject: s\n\nHello there.\n", "Hello there.", 0},
        {"text and a base64 attachment",
         "Content-Type: multipart/mixed; boundary=\"XX\"\n" + kHeader + "MIME-Version: 1.0\n\n--XX\n"
         "Content-Type: text/plain\n\nSee attached.\n--XX\nContent-Type: application/pdf; name=\"a.pdf\"\n"
         "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQK\n--XX--\n",
         "See attached.", 1},
        {"html", "Content-Type: text/html\n" + kHeader + "\n<html><body><p>Hi <b>you</b></p></body></html>\n", "Hi you", 0},
    };
    for (const Case& c : cases) {
        std::string texts[2];
        for (int old = 0; old < 2; ++old) {
            SCOPED_TRACE(std::string(c.name) + (old ? ", stored with the status line" : ""));
            // Cleared before each round, so entries from an earlier message cannot be counted as
            // this one's attachments.
            AttachmentListing = AttachmentListState{};
            PlainTextPreview r = Preview((old ? "+OK 310 octets\n" : "") + c.message);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.text.substr(0, std::string(c.shown).size()), c.shown) << r.text;
            EXPECT_EQ(r.text.find("+OK"), std::string::npos);
            const auto& list = AttachmentListing.AttachmentList;
            // The first entry is the heading, so two entries mean one attachment. An empty list
            // has no heading to take off, and subtracting one from its unsigned size would wrap
            // round.
            EXPECT_EQ(list.size() - (list.empty() ? 0 : 1), c.attachments);
            texts[old] = r.text;
        }
        EXPECT_EQ(texts[0], texts[1]) << c.name;
    }
}
