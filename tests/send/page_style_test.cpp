// The page head, body tag and sounds of a themed page, and the outbox envelope. Builds natively too.
#include <gtest/gtest.h>

#include "send/outbox_envelope.h"
#include "send/page_style.h"

namespace {

// The built-in Default theme as the page style sees it.
PageStyle DefaultStyle() {
    // The colours are Windows values with red in the lowest byte, while HTML writes red first.
    // 8208128 is 0x7D3F00 and becomes #003F7D, and 255 becomes #FF0000. Many numbers are kept as
    // text, so a value that is no number can occur and is tried below.
    PageStyle s;
    s.backGroundColor = 16777215;
    s.color = 8208128;
    s.placement = "3";
    s.percentLeft = "0";
    s.percentTop = "0";
    s.fixed = "0";
    s.marginLeft = "100";
    s.marginRight = "100";
    s.marginTop = "10";
    s.face = "Arial";
    s.size = 11;
    s.viewScrollBar = "1";
    s.borderColor = 255;
    s.borderWidth = "10";
    s.generator = "Ostra Mail VOVU";
    return s;
}

TEST(PageStyle, DefaultBodyLine) {
    // With no stationery there is no background attribute, and with the scroll bar shown there is
    // no scroll attribute. Placement 3 gives repeat-xy.
    EXPECT_EQ(BodyStartLine(DefaultStyle()),
              "<body bgcolor=#FFFFFF link=#003F7D vlink=#003F7D Style=\"BACKGROUND-POSITION: 0% 0%; MARGIN-TOP:10px;"
              " FONT-WEIGHT:normal; FONT-SIZE: 11pt; BACKGROUND-ATTACHMENT:scroll; MARGIN-LEFT:100px;"
              " COLOR:#003F7D; MARGIN-RIGHT:100px; BACKGROUND-REPEAT:repeat-xy; FONT-STYLE:normal;"
              " FONT-FAMILY:'Arial'\">");
    // Turns each choice the other way. Placement 4 gives no-repeat, and the percentage "x" is no
    // number and comes out as 0%.
    PageStyle s = DefaultStyle();
    s.viewScrollBar = "0";
    s.stationery = "C:\\p\\sea.jpg";
    s.bold = s.italic = true;
    s.fixed = "1";
    s.placement = "4";
    s.percentLeft = "x";
    EXPECT_EQ(BodyStartLine(s),
              "<body bgcolor=#FFFFFF link=#003F7D vlink=#003F7D scroll=\"no\" background=\"C:\\p\\sea.jpg\""
              " Style=\"BACKGROUND-POSITION: 0% 0%; MARGIN-TOP:10px; FONT-WEIGHT:bold; FONT-SIZE: 11pt;"
              " BACKGROUND-ATTACHMENT:fixed; MARGIN-LEFT:100px; COLOR:#003F7D; MARGIN-RIGHT:100px;"
              " BACKGROUND-REPEAT:no-repeat; FONT-STYLE:italic; FONT-FAMILY:'Arial'\">");
}

TEST(PageStyle, HeadWithQuickOrDetailedBarsAndBorders) {
    PageStyle s = DefaultStyle();
    // Without a border the style block ends on the last scroll bar line, brace and closing tag
    // together. With a border, further down, the brace moves to the last border line and the
    // closing tag gets a line of its own.
    s.borderWidth = "0";
    const std::vector<std::string> plain = {
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<meta name=\"generator\" content=\"Ostra Mail VOVU\">",
        "<style type=\"text/css\"> body {",
        " scrollbar-face-color:#C0C0C0;",
        " scrollbar-base-color:#C0C0C0}</style>",
        "</head>",
    };
    EXPECT_EQ(PageHeadLines(s), plain);

    // The blanks around the number must not reach the page: " 10 " is written as 10px.
    s.borderWidth = " 10 ";
    // Quick off replaces the two scroll bar lines by seven, one for each part. The test sets none
    // of these colours, so the expected ones are the defaults of the style.
    s.scrollbar.Quick = 0;
    const std::vector<std::string> bordered = {
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<meta name=\"generator\" content=\"Ostra Mail VOVU\">",
        "<style type=\"text/css\"> body {",
        " scrollbar-arrow-color:#000000;",
        " scrollbar-face-color:#D4D2CC;",
        " scrollbar-highlight-color:#FFFFFF;",
        " scrollbar-3dlight-color:#D4D2CC;",
        " scrollbar-shadow-color:#848284;",
        " scrollbar-darkshadow-color:#444244;",
        " scrollbar-track-color:#DCDEDC;",
        " border-left:#FF0000 ridge 10px;",
        " border-top:#FF0000 ridge 10px;",
        " border-right:#FF0000 ridge 10px;",
        " border-bottom:#FF0000 ridge 10px;}",
        "</style>",
        "</head>",
    };
    EXPECT_EQ(PageHeadLines(s), bordered);
    // In Internet Explorer a loop of -1 repeats without end, and a volume of 0 is the loudest.
    EXPECT_EQ(BackgroundSoundLine("C:\\m.mid", -1),
              "<bgsound balance=\"0\" src=\"C:\\m.mid\" volume=\"0\" loop=\"-1\">");
}

TEST(OutboxEnvelope, LinesInTheirOrderWithStoredForms) {
    OutboxEnvelope e;
    // In the envelope '@' is stored as the byte 0xA7, and '<' and '>' around an address as braces.
    // The expected literals are split behind \xA7 because the "e" of "example" would be read as
    // another hex digit.
    e.replyTo = "Ann <ann@example.org>";
    e.toName = "Bob";
    e.toNick = "Bobby";
    e.toAddress = "bob@example.org";
    e.yourName = "Ann";
    e.yourAddress = "ann@example.org";
    // Placeholders are matched in any letter case and filled from toName and toNick. The line
    // break is taken out, so "Bcc:" ends up inside the subject as "BobbyBcc:" and cannot start a
    // line of its own.
    e.subject = "Hi [[FullName]] aka [[NICKname]]\r\nBcc: x@y.org";
    e.smtp = "Home";
    // The nickname has no line here and shows up only through the subject. Empty values are not
    // written alike: IN-REPLY-TO has one blank before '>' and ATTACHED has two.
    const std::vector<std::string> lines = {
        "<! REPLY-TO: Ann {ann\xA7" "example.org} >",
        "<! TO-NAME: Bob >",
        "<! TO-ADDRESS: bob\xA7" "example.org >",
        "<! FROM-NAME: Ann >",
        "<! IN-REPLY-TO: >",
        "<! FROM-ADDRESS: ann\xA7" "example.org >",
        "<! SUBJECT: Hi Bob aka BobbyBcc: x@y.org >",
        "<! SMTP: Home >",
        "<! ATTACHED:  >",
    };
    EXPECT_EQ(OutboxEnvelopeLines(e), lines);

    // Without a reply address the REPLY-TO line is left out, which makes eight lines where the
    // first envelope had nine, and each index moves up by one.
    OutboxEnvelope g;
    g.toAddress = "C:\\groups\\friends.txt";
    g.inReplyTo = "abc@host";
    g.subject = "[[fullname]]!";
    g.attachments = "C:\\a.txt;C:\\b.txt";
    const std::vector<std::string> group = OutboxEnvelopeLines(g);
    // Stops the test if lines are missing, since the checks below read up to index 7.
    ASSERT_EQ(group.size(), 8u);
    EXPECT_EQ(group[0], "<! TO-NAME:  >");
    EXPECT_EQ(group[1], "<! TO-ADDRESS: C:\\groups\\friends.txt >");
    EXPECT_EQ(group[3], "<! IN-REPLY-TO: abc@host >");
    // An empty name leaves nothing in place of the placeholder, so "[[fullname]]!" becomes "!".
    EXPECT_EQ(group[5], "<! SUBJECT: ! >");
    EXPECT_EQ(group[7], "<! ATTACHED: C:\\a.txt;C:\\b.txt >");
}

}  // namespace
