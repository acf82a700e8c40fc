// Reading back the envelope of an outbox file. Builds natively too.
#include <gtest/gtest.h>

#include <string>

#include "text/text_util.h"
#include "mailbox/outbox_header.h"
#include "send/outbox_envelope.h"

namespace {

// The last line gets its CR LF too, so the document can follow directly.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

OutboxEnvelope Sample() {
    OutboxEnvelope e;
    e.replyTo = "Desk <desk@example.org>";
    e.toName = "Bob Stone";
    e.toNick = "Bobby";
    e.toAddress = "bob@example.org";
    e.yourName = "Ann Lee";
    e.yourAddress = "ann@example.org";
    // [[NickName]] is a placeholder for toNick, so after writing and reading the subject is Hello
    // Bobby.
    e.subject = "Hello [[NickName]]";
    e.smtp = "Home Account";
    e.attachments = "C:\\files\\a.txt;C:\\files\\b.zip";
    e.inReplyTo = "abc.123@example.net";
    return e;
}

}  // namespace

TEST(OutboxHeader, WrittenEnvelopeComesBackWhole) {
    const std::string text = Join(OutboxEnvelopeLines(Sample())) + "<HTML><body>hi</body></HTML>\r\n";
    const OutboxHeader h = ParseOutboxHeader(text);
    EXPECT_TRUE(h.complete);
    EXPECT_EQ(h.toName, "Bob Stone");
    EXPECT_EQ(h.toAddress, "bob@example.org");
    EXPECT_EQ(h.fromName, "Ann Lee");
    EXPECT_EQ(h.fromAddress, "ann@example.org");
    EXPECT_EQ(h.subject, "Hello Bobby");
    EXPECT_EQ(h.smtp, "Home Account");
    EXPECT_EQ(h.attachments, "C:\\files\\a.txt;C:\\files\\b.zip");
    EXPECT_TRUE(h.hasInReplyTo);
    EXPECT_EQ(h.inReplyTo, "abc.123@example.net");
    // The start found must lie right behind the envelope lines, so that the document comes out
    // whole and without them.
    EXPECT_EQ(text.substr(OutboxDocumentStart(text)), "<HTML><body>hi</body></HTML>\r\n");
}

TEST(OutboxHeader, LinesAndKeys) {
    const std::string full =
        "<! TO-NAME: Bob >\r\n<! TO-ADDRESS: bob\xA7x.org >\r\n<! FROM-NAME: Ann >\r\n"
        "<! FROM-ADDRESS: ann\xA7y.org >\r\n<! SUBJECT: Hi >\r\n<! SMTP: Home >\r\n<! ATTACHED: >\r\n";
    struct Case {
        const char* name;
        std::string text;
        // False when the SMTP line is missing, whereas a missing IN-REPLY-TO line does no harm.
        bool complete;
        std::string subject, smtp, attachments, toAddress;
        // Kept apart from the id, so that an IN-REPLY-TO line with nothing in it differs from no
        // line at all.
        bool hasInReplyTo;
    };
    const Case cases[] = {
        {"plain, no IN-REPLY-TO line", full + "<html>x</html>", true, "Hi", "Home", "", "bob@x.org", false},
        {"key in lower case", ansi::ReplaceAll(full, "<! SUBJECT: Hi >", "<! subject: Lower Key >"), true,
         "Lower Key", "Home", "", "bob@x.org", false},
        {"SMTP line deleted", ansi::ReplaceAll(full, "<! SMTP: Home >\r\n", ""), false, "Hi", "", "", "bob@x.org",
         false},
        {"a subject naming other keys changes nothing else",
         ansi::ReplaceAll(full, "<! SUBJECT: Hi >", "<! SUBJECT: Re: x ATTACHED: C:\\secret.txt SMTP: Other >"), true,
         "Re: x ATTACHED: C:\\secret.txt SMTP: Other", "Home", "", "bob@x.org", false},
        {"keys not at the start of a line are no keys",
         "x <! SMTP: Evil >\r\n  <! ATTACHED: C:\\a >\r\n" + full + "<html>", true, "Hi", "Home", "", "bob@x.org",
         false},
        {"the first of each key wins",
         full + "<! ATTACHED: C:\\later.txt >\r\n<! TO-ADDRESS: eve\xA7z.org >\r\n<html>", true, "Hi", "Home", "",
         "bob@x.org", false},
        {"nothing is read from the document",
         ansi::ReplaceAll(full, "<! SMTP: Home >\r\n", "") + "<html>\r\n<! SMTP: Home >\r\n<! IN-REPLY-TO: id >\r\n",
         false, "Hi", "", "", "bob@x.org", false},
        {"LF line ends, empty reply id",
         ansi::ReplaceAll(ansi::ReplaceAll(full, "\r\n", "\n"), "<! ATTACHED: >", "<! ATTACHED: C:\\a b.txt >") +
             "<! IN-REPLY-TO: >\n",
         true, "Hi", "Home", "C:\\a b.txt", "bob@x.org", true},
        {"empty file", "", false, "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutboxHeader h = ParseOutboxHeader(c.text);
        EXPECT_EQ(h.complete, c.complete);
        EXPECT_EQ(h.subject, c.subject);
        EXPECT_EQ(h.smtp, c.smtp);
        EXPECT_EQ(h.attachments, c.attachments);
        EXPECT_EQ(h.toAddress, c.toAddress);
        EXPECT_EQ(h.hasInReplyTo, c.hasInReplyTo);
        // Empty in each case: the one id in the table stands after the start of the document,
        // where keys are not read.
        EXPECT_EQ(h.inReplyTo, "");
    }
}

TEST(OutboxHeader, TwoWordNamesAndDocumentStart) {
    // Blanks and closing brackets at the ends are stripped, with or without a blank between them,
    // but the two blanks inside the name stay.
    const OutboxHeader h = ParseOutboxHeader("<! TO-NAME:   Mary  Ann Smith >>\r\n<! FROM-NAME: Ann>\r\n");
    EXPECT_EQ(h.toName, "Mary  Ann Smith");
    EXPECT_EQ(h.fromName, "Ann");
    // The first line is 6 characters and its CR LF 2, so the document starts at 8; the case of the
    // tag does not matter.
    EXPECT_EQ(OutboxDocumentStart("<! X >\r\n<hTmL>"), 8u);
    // Without such a tag the result is 0, so the whole text counts as the document.
    EXPECT_EQ(OutboxDocumentStart("no document"), 0u);
}
