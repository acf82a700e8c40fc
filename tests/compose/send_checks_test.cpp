/*
 * Pins down the checks and clean-up a message goes through before sending: HTML structure, the
 * fields of the send form, spam markers and groups in the subject, name placeholders and the blind
 * copy list. The tests compare complete messages and texts, so a changed word, blank or line end
 * fails them. Some functions edit their argument in place; their tests therefore work on a fresh
 * string or on a row that may be changed, and check both the return value and the edited text. The
 * tests do not depend on each other or on an order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/send_checks.h"

namespace {

// Middle part shared by the messages about misplaced text. It ends with an empty line, after which
// the offending words follow.
const std::string Hint = "Text should be in the <BODY> part.\r\n\r\n";

}  // namespace

// Result and message are separate: 1 lets the message pass, yet text in the head gives 1 together
// with a warning. Text above or below the HTML part gives 0. The words quoted in the message have
// tags removed and runs of blanks and line ends made one blank; those from the head also come out
// in lower case, as "Stray   words" shows.
TEST(HtmlStructureText, VerdictsAndMessages) {
    struct Case {
        const char* body;
        int result;
        std::string message;
    } cases[] = {
        {"Hello there", 1, ""},
        {"  \r\n \t\r\n  \n ", 0, "Error: Message is empty."},
        {"", 0, "Error: Message is empty."},
        {"<html><head><title>t</title></head><body>x</body></html>", 1, ""},
        {"<HTML><HEAD>\r\n<!-- a comment -->\r\n<SCRIPT>var x = 1;</SCRIPT><style>p {}</style>"
         "<xml>data</xml><meta name=\"a\"></HEAD><BODY>x</BODY></HTML>\r\n",
         1, ""},
        {"<html><head><title>t</title>Stray   words\r\n here</head><body>x</body></html>", 1,
         "There is some text in the <HEAD> part.\r\n" + Hint + "stray words here"},
        {"<html><head><title>t</title><body>x</body></html>", 0, "Error: </HEAD> closing tag missing"},
        // An opening mark without its end stops blanking: what follows it counts as text.
        {"<html><head><script>never closed</head><body>x</body></html>", 1,
         "There is some text in the <HEAD> part.\r\n" + Hint + "never closed"},
        {"<p>tag only</p>\r\n<html><body>x</body></html>", 0,
         "There is some text above the <HTML> part.\r\n" + Hint + "tag only"},
        {"<!-- note -->\r\n<html><body>x</body></html>", 1, ""},
        {"<html><body>x</body></html>\r\n  \r\n", 1, ""},
        {"<html><body>x</body></html>\r\nSigned,   Ann", 0,
         "There is some text below the </HTML> tag.\r\n" + Hint + "Signed, Ann"},
        // The last end tag counts.
        {"<html><body>x</body></html> <html><body>y</body></html>", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const HtmlStructureVerdict v = CheckHtmlStructureText(c.body);
        EXPECT_EQ(v.result, c.result);
        EXPECT_EQ(v.message, c.message);
    }
}

TEST(SendFieldTexts, FirstFailingCheckWins) {
    // Titles are matched with their letter case, so "home" is refused although "Home" is listed.
    const std::vector<std::string> titles = {"Home", "Work Mail"};
    struct Case {
        // Labels the row for SCOPED_TRACE, since many rows differ in one field and several expect
        // the same message.
        const char* name;
        // Filled in the order sender name, sender address, recipient name, recipient address,
        // subject, server. Rows that test a failure keep the other fields valid, so the message
        // points at one check.
        SendFieldTexts texts;
        // Matters when the recipient address is the path of a group file; ordinary addresses pass
        // with false.
        bool groupExists;
        std::string message;  // "" passes
        // True for the failures of the subject itself: blank, nothing but a group tag, or two
        // groups. Double brackets are placeholders and do not count as a second group.
        bool focusSubject;
        std::string serverAfter;
    } cases[] = {
        {"all good", {"Ann", "ann@example.org", "Bob", "bob@example.org", "Hi", "Home"}, false, "", false, "Home"},
        {"capitals both sides", {"Ann", "Ann@Example.ORG", "Bob", "BOB@Example.org", "Hi", "Home"}, false, "", false, "Home"},
        {"no name", {"  ", "a@b.c", "Bob", "b@c.d", "Hi", "Home"}, false, "Enter your FULL name, please.", false, "Home"},
        {"name asked for", {" ! ", "a@b.c", "Bob", "b@c.d", "Hi", "Home"}, false, "Enter your FULL name, please.", false, "Home"},
        {"no from address", {"Ann", " ", "Bob", "b@c.d", "Hi", "Home"}, false,
         "Enter your E-mail address that you want to use to SEND this message, please.", false, "Home"},
        {"from address with a name", {"Ann", "Ann <ann@example.org>", "Bob", "b@c.d", "Hi", "Home"}, false,
         "Invalid FROM email address", false, "Home"},
        {"from address without @", {"Ann", "ann.example.org", "Bob", "b@c.d", "Hi", "Home"}, false,
         "Invalid FROM email address", false, "Home"},
        {"no to name", {"Ann", "a@b.c", "", "b@c.d", "Hi", "Home"}, false, "Enter the name of the recipient, please.", false, "Home"},
        {"no to address", {"Ann", "a@b.c", "Bob", "  ", "Hi", "Home"}, false,
         "Enter the e-mail address of the recipient, please.", false, "Home"},
        {"to address with junk around it", {"Ann", "a@b.c", "Bob", "x b@c.d y", "Hi", "Home"}, false,
         "Invalid TO: email address", false, "Home"},
        {"missing group file", {"Ann", "a@b.c", "Bob", "C:\\g\\friends.txt", "Hi", "Home"}, false,
         "File C:\\g\\friends.txt not found...", false, "Home"},
        {"group file", {"Ann", "a@b.c", "Bob", "C:\\g\\friends.txt", "Hi", "Home"}, true, "", false, "Home"},
        {"blank subject", {"Ann", "a@b.c", "Bob", "b@c.d", "   ", "Home"}, false, "Enter the Subject, please.", true, "Home"},
        {"group tag only", {"Ann", "a@b.c", "Bob", "b@c.d", " [News] ", "Home"}, false, "Enter the Subject, please.", true, "Home"},
        {"two groups", {"Ann", "a@b.c", "Bob", "b@c.d", "[a] hi [b]", "Home"}, false,
         "There is more than one [Group] in the Subject.", true, "Home"},
        {"two groups and a placeholder", {"Ann", "a@b.c", "Bob", "b@c.d", "[a] hi [[FullName]]", "Home"}, false, "", false, "Home"},
        {"no server", {"Ann", "a@b.c", "Bob", "b@c.d", "Hi", ""}, false,
         "Select the Server to SEND this message, please.", false, ""},
        {"no-auth marker", {"Ann", "a@b.c", "Bob", "b@c.d", "Hi", "Work Mail NO-AUTH"}, false, "", false, "Work Mail"},
        {"marker alone", {"Ann", "a@b.c", "Bob", "b@c.d", "Hi", " no-auth "}, false,
         "Select the Server to SEND this message, please.", false, ""},
        {"title in other case", {"Ann", "a@b.c", "Bob", "b@c.d", "Hi", "home"}, false,
         "Select the Server to SEND this message, please.", false, "home"},
        {"marker goes even when an earlier check fails", {"", "a@b.c", "Bob", "b@c.d", "Hi", "Home no-auth"}, false,
         "Enter your FULL name, please.", false, "Home"},
    };
    // The reference is not const because the check rewrites the server field, removing the no-auth
    // marker in either letter case: "Work Mail NO-AUTH" becomes "Work Mail", and the marker alone
    // leaves an empty server, which is then refused.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SendFieldVerdict v = CheckSendFieldTexts(c.texts, titles, c.groupExists);
        EXPECT_EQ(v.ok, c.message.empty());
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.focusSubject, c.focusSubject);
        EXPECT_EQ(c.texts.server, c.serverAfter);
    }
}

TEST(SpamMarkers, TagsComeOut) {
    struct Case {
        const char* in;
        const char* out;
        bool changed;
    } cases[] = {
        {"[spam] Hello", " Hello", true},
        {"Hi [SPAM] there [spam]", "Hi  there ", true},
        {"[Spam] mixed", "[Spam] mixed", false},
        {"[PHISHING] pay now", " pay now", true},
        {"  [Possible SPAM] offer ", "offer", true},
        // Found in another letter case: only trimmed.
        {"  [possible spam] offer ", "[possible spam] offer", true},
        {"[?? Probable Spam] win", "win", true},
        {"plain subject", "plain subject", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string subject = c.in;
        // True does not prove that a marker was removed: for "[possible spam]" the marker is still
        // there and the outer blanks alone are gone.
        EXPECT_EQ(RemoveSpamMarkers(subject), c.changed);
        EXPECT_EQ(subject, c.out);
    }
}

// A given group replaces the old tag and what stood before it: "Old [tag] rest of it" loses "Old"
// too. The cut is at the last closing bracket, so "[x] a ] b" with group "g" keeps just "b". A
// blank group counts as none and is handed back unchanged, while the subject's own tag is still
// tidied from "[ News ]" to "[News]".
TEST(CleanSubjectText, MarkersBlanksAndGroup) {
    struct Case {
        const char* subject;
        const char* group;
        const char* outSubject;
        const char* outGroup;
    } cases[] = {
        {"  Hello   there  ", "", "Hello there", ""},
        {"[ News ] ***SPAM*** Hi", "  ", "[News] Hi", "  "},
        {"*****SPAM***** Deal **Possible_Spam**", "", "Deal", ""},
        {"Old [tag] rest of it", " [Club] ", "[Club] rest of it", "[Club]"},
        {"No tag here", "Club", "[Club] No tag here", "[Club]"},
        {"[x] a ] b", "g", "[g] b", "[g]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        const CleanSubject clean = CleanSubjectText(c.subject, c.group);
        EXPECT_EQ(clean.subject, c.outSubject);
        EXPECT_EQ(clean.group, c.outGroup);
    }
}

TEST(FillPlaceholders, EveryOccurrenceItsOwnPick) {
    std::vector<std::string> asked;
    int n = 0;
    auto pick = [&](const std::string& list) {
        asked.push_back(list);
        // Counts the full-name picks alone: the first gives n = 1, odd, so "Ann"; the second gives
        // n = 2, so "Bea". Reusing one pick for both places would therefore show in the text.
        return list == "Ann;Bea" ? std::string(++n % 2 ? "Ann" : "Bea") : std::string("Nicky");
    };
    std::string text = "Dear [[fullname]], [[NickName]] and [[FULLNAME]]!";
    EXPECT_TRUE(FillPlaceholders(text, "Ann;Bea", "Nicky", pick, PlaceholderTarget::Text));
    EXPECT_EQ(text, "Dear Ann, Nicky and Bea!");
    // The order proves that places are filled from left to right, with a nickname between two full
    // names, and that letter case in a placeholder does not matter.
    EXPECT_EQ(asked, (std::vector<std::string>{"Ann;Bea", "Nicky", "Ann;Bea"}));

    std::string plain = "nothing to fill [[full name]]";
    // "[[full name]]" with a blank inside is not a placeholder, so the result is false and the
    // text must stay as it was.
    EXPECT_FALSE(FillPlaceholders(plain, "Ann", "A", pick, PlaceholderTarget::Text));
    EXPECT_EQ(plain, "nothing to fill [[full name]]");
}

// The target decides the treatment. In HTML text, the characters &, <, > and the double quote
// become entities. A subject is a single header line, so line breaks in a name are dropped, which
// keeps "Bcc:" from starting a header of its own, while & stays as typed.
TEST(FillPlaceholders, NamesAreMadeSafeForWhereTheyGo) {
    auto pick = [](const std::string& list) { return list; };
    struct Case {
        const char* text;
        const char* name;
        PlaceholderTarget target;
        const char* out;
    } cases[] = {
        {"Hi [[fullname]]", "Tom & <Jerry> \"TJ\"", PlaceholderTarget::Text, "Hi Tom &amp; &lt;Jerry&gt; &quot;TJ&quot;"},
        {"Hi [[fullname]]", "Tom\r\nBcc: x@y.z", PlaceholderTarget::Subject, "Hi TomBcc: x@y.z"},
        {"Hi [[fullname]]", "Tom & Jerry", PlaceholderTarget::Subject, "Hi Tom & Jerry"},
        // A name that holds a placeholder is not filled again.
        {"[[fullname]]", "[[fullname]] x", PlaceholderTarget::Subject, "[[fullname]] x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // The row whose name is itself "[[fullname]] x" also guards the end of the loop: searching
        // the inserted text again would find a new placeholder each time.
        EXPECT_TRUE(FillPlaceholders(text, c.name, "", pick, c.target));
        EXPECT_EQ(text, c.out);
    }
}

// The recipient comes first, then the list split at semicolons, with pieces trimmed and empty ones
// skipped. A recipient that is a group file path is no address and is left out.
TEST(BlindCopyList, AddressesInOrder) {
    struct Case {
        const char* to;
        const char* bcc;
        std::vector<std::string> out;
    } cases[] = {
        {"bob@x.org", "c@x.org; d@x.org", {"bob@x.org", "c@x.org", "d@x.org"}},
        {" bob@x.org ", " c@x.org ;; ; d@x.org ;", {"bob@x.org", "c@x.org", "d@x.org"}},
        {"C:\\groups\\club.txt", "c@x.org", {"c@x.org"}},
        {"bob@x.org", "   ", {"bob@x.org"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bcc);
        EXPECT_EQ(BlindCopyAddresses(c.to, c.bcc), c.out);
    }
}

TEST(BlindCopyList, NamesInOneColumnThenTheGroupsOtherAddresses) {
    const std::vector<BlindCopyEntry> entries = {{"bob@x.org", "Bob Smith"}, {"longer.name@x.org", ""}, {"c@x.org", " Cee "}};
    // Covers the forms a line may take: comments, also indented, empty lines, a blank or tab
    // before the name, both kinds of line end and a last line without one.
    const std::string group =
        "; club members\r\n"
        "\r\n"
        "  C@X.org   Cee again\r\n"
        "dee@x.org\tDee\r\n"
        "Eve@X.org\r\n"
        "eve@x.org  Eve twice\n"
        "  ;indented comment\r\n"
        "last@x.org";
    EXPECT_EQ(BlindCopyListText(entries, group),
              "bob@x.org             Bob Smith\r\n"
              "longer.name@x.org\r\n"
              "c@x.org               Cee\r\n"
              "dee@x.org\r\n"
              "eve@x.org\r\n"
              "last@x.org\r\n");
    // Nothing in gives nothing out, not even a line end.
    EXPECT_EQ(BlindCopyListText({}, ""), "");
}
