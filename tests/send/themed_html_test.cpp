// The themed page builder on real files in a temporary program folder, and a page built to be
// sent now going out to a real SMTP server.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "base/paths.h"
#include "base/settings.h"
#include "decode/link_runs.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "send/mime_message.h"
#include "send/smiley_pictures.h"
#include "base/picture_size.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "support/mail_encoding.h"
#include "support/box_answers.h"
#include "text/text_util.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"

using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::WriteBytes;

namespace {

// Each test gets its own temporary program folder, and the globals the page builder reads are
// pointed at it: the paths, the current theme, the scroll-bar colours and the outgoing message. A
// test then changes fields of CurrentTheme or OutgoingMessage, calls Build, and compares the text
// read back from the written file. TearDown removes only the folder, so globals keep their values
// from one test to the next; anything a test relies on has to be set in SetUp or in the test
// itself.
class ThemedHtmlTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("themed");
        // CreateDirectoryA makes one level at a time, so each parent has to stand before its
        // children in this list. The names are joined to `folder` without a separator, which
        // therefore has to end in a backslash.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System",
                                     folder + "OM_Data\\om_Stationery", folder + "OM_Data\\om_MailMe",
                                     folder + "OM_Data\\MAILBOX", folder + "OM_Data\\MAILBOX\\Sent"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        // Emptied first so that no path from an earlier test's folder, which is deleted by now,
        // survives in a group that is not set here.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        CurrentThemeName = "Default";
        // Tests that edit CurrentTheme do so after this call. Putting a record again later, as the
        // missing-file test does in its loop, brings back a known starting state.
        PutThemeRecord(DefaultThemeRecord(folder));
        ThemeScrollbarColors = ScrollbarColorSet{};
        RunSkipFlags = {};
        asPage = false;
        tagLine.clear();
        ProgramTitle = "Ostra Mail VOVU";
        OutgoingMessage.YourAddress = "ann@example.org";
        // Left empty so that a test can tell a build that set the current file from one that left
        // it alone.
        CurrentFilePath.clear();
        out = folder + "om.htm";
    }
    void TearDown() override { testing_support::DeleteTree(folder); }

    // Runs one build that must succeed and returns the bytes of the written file. The check is an
    // EXPECT because gtest's ASSERT macros need a function returning void. After a failed build
    // the returned text may therefore be an older page still lying in `out`, so read the first
    // failure before the later ones.
    std::string Build(int mode, const std::string& text) {
        EXPECT_EQ(BuildThemedHtml(mode, out, text, nullptr, asPage, &tagLine), 1) << text;
        return FileOrMissing(out);
    }
    // The closing lines of the Default theme without a tag line: the line break and the
    // program's line with its logo.
    std::string Closing() const {
        // The folder part keeps its own case while the part below it is in lower case, and the
        // comparisons are case-sensitive, so the path must be spelled just so. The break in front
        // is 8 characters long, which the closing-lines test relies on when it cuts it off.
        return "<br />\r\n<div align=\"center\"><img src=\"" + folder +
               "om_data\\om_system\\omlogo.jpg\" border=\"0\" alt=\"\" align=\"middle\"> <font size=\"1\">Ostra Mail VOVU"
               "</font></div>\r\n";
    }
    // `name` follows "om-smiley" directly, so "laugh" gives om-smileylaugh.gif. As in Closing, the
    // path below the folder is in lower case.
    std::string Smiley(const char* name) const {
        return "<img src=\"" + folder + "om_data\\om_system\\om-smiley" + name +
               ".gif\" border=\"0\" alt=\"\" align=\"top\">";
    }
    // tagLine is both input and output: Build hands over its address, and the builder may rewrite
    // or empty it, which some tests check afterwards.
    std::string folder, out, tagLine;
    // Set to true by a test to have the text taken as a page already complete, as when a received
    // page is forwarded.
    bool asPage = false;
};

// The head of the Default theme, border 10 and quick scroll-bar colours.
const char* const DefaultHead =
    "<html>\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
    "<meta name=\"generator\" content=\"Ostra Mail VOVU\">\r\n"
    "<style type=\"text/css\"> body {\r\n"
    " scrollbar-face-color:#C0C0C0;\r\n"
    " scrollbar-base-color:#C0C0C0;\r\n"
    " border-left:#FF0000 ridge 10px;\r\n"
    " border-top:#FF0000 ridge 10px;\r\n"
    " border-right:#FF0000 ridge 10px;\r\n"
    " border-bottom:#FF0000 ridge 10px;}\r\n"
    "</style>\r\n"
    "</head>\r\n";
// This tag has no background attribute, so it only matches pages of a theme without stationery.
// Middle looks for exactly this text, and a test that changes the body colours, margins or font
// cannot use it.
const char* const DefaultBody =
    "<body bgcolor=#FFFFFF link=#003F7D vlink=#003F7D Style=\"BACKGROUND-POSITION: 0% 0%; MARGIN-TOP:10px;"
    " FONT-WEIGHT:normal; FONT-SIZE: 11pt; BACKGROUND-ATTACHMENT:scroll; MARGIN-LEFT:100px; COLOR:#003F7D;"
    " MARGIN-RIGHT:100px; BACKGROUND-REPEAT:repeat-xy; FONT-STYLE:normal; FONT-FAMILY:'Arial'\">\r\n";

TEST_F(ThemedHtmlTest, ComposedTextBecomesAWholePageInTheTheme) {
    ProgramTitle = "Ostra Mail VOVU";
    struct Case {
        const char* name;
        std::string text;
        std::string middle;  // between the body tag and "</body>"
    } cases[] = {
        {"plain text", "Hi Bob.  See www.example.org\r\n[code]\r\na<b\r\n[/code]\r\nBye",
         "Hi Bob.&nbsp; See <a href=\"http://www.example.org\">www.example.org</a><br />\r\n"
         "<div><textarea rows=1 cols=5>\r\n"
         "a&lt;b\r\n"
         "</textarea></div><br />\r\n"
         "Bye\r\n"},
        {"empty text", "", "\r\n"},
        {"quote tags in code", "[code]\r\n[quote]x[unquote]\r\n[/code]",
         "<div><textarea rows=1 cols=19>\r\n[QUOTE]x[UNQUOTE]\r\n</textarea></div>\r\n"},
    };
    // In these cases the text area is two columns wider than its line, counted before escaping:
    // "a<b" is 3 characters and gives cols=5, although it is written as a&lt;b;
    // "[QUOTE]x[UNQUOTE]" is 17 and gives cols=19. Quotation tags inside a code block come out in
    // capitals but open no box. Of two spaces in plain text the first becomes &nbsp;, so that the
    // browser does not fold them into one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp clears the flags only once per test, while this loop builds several pages, so each
        // case has to start with them cleared again.
        RunSkipFlags = {};
        EXPECT_EQ(Build(BuildSendNow, c.text),
                  std::string(DefaultHead) + DefaultBody + c.middle + Closing() + "</body>\r\n</html>\r\n");
    }
}

TEST_F(ThemedHtmlTest, PagesOfTheirOwnKeepWhatTheyHave) {
    // A complete page: only the break tags and the text region change; no links, no head of ours.
    const std::string page =
        "<html><head><title>t</title></head><BODY><BR>see www.example.org\r\n<!-- OM TEXT START -->\r\none\r\n"
        "two\r\n<!-- OM TEXT END --></body></html>";
    // The address stays unlinked, and only the two lines between the OM TEXT markers get a break
    // tag. Outside them nothing but the spelling of the existing break tag changes, and the file
    // ends in a line break the input did not have.
    EXPECT_EQ(Build(BuildSendNow, page),
              "<html><head><title>t</title></head><BODY><br />see www.example.org\r\n<!-- OM TEXT START -->\r\n"
              "one<br />\r\ntwo<br />\r\n<!-- OM TEXT END --></body></html>\r\n");
    // An html pair without a body pair: our head and body tag, all translations, no closing tags.
    EXPECT_EQ(Build(BuildSendNow, "<html>a.  b</html>"),
              std::string("<head>\r\n") + std::string(DefaultHead).substr(std::strlen("<html>\r\n<head>\r\n")) +
                  DefaultBody + "<html>a.&nbsp; b</html>\r\n" + Closing());
    // A forward of a received page counts as a complete page whatever it holds.
    asPage = true;
    // The same kind of text in the first test would be linked and wrapped in a head and body. With
    // asPage set, the only addition is the line break at the end.
    EXPECT_EQ(Build(BuildSendNow, "plain www.example.org"), "plain www.example.org\r\n");
}

TEST_F(ThemedHtmlTest, PlainThemeSoundsAndModes) {
    // Border 0 closes the style rule on the last scroll-bar line; loops of -1: music keeps it, sound gets 1.
    const std::string music = folder + "OM_Data\\tune.mid", sound = folder + "OM_Data\\ding.wav";
    // The contents are never played here, but both files have to exist, since a build stops with a
    // message when a theme file is missing.
    WriteBytes(music, "MThd");
    WriteBytes(sound, "RIFF");
    PutThemeRecord(PlainTextThemeRecord(folder));
    // The record is put first and these fields afterwards; the other way round the new record
    // would replace them.
    CurrentTheme.YourMidi = music;
    CurrentTheme.YourMIDIloop = "-1";
    CurrentTheme.YourWAV = sound;
    CurrentTheme.YourWAVloop = "-1";
    // With Quick at 0 the scroll-bar colours run on to the track colour. As a border of 0 writes
    // no border lines, that last colour line has to carry the closing brace of the style rule.
    ThemeScrollbarColors.Quick = 0;
    const std::string page = Build(BuildPreview, "x");
    EXPECT_NE(page.find(" scrollbar-track-color:#DCDEDC}</style>\r\n</head>\r\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("border-left"), std::string::npos);
    EXPECT_NE(page.find("MARGIN-TOP:50px;"), std::string::npos);
    // Fixes the order right after the body tag: music, then sound, then the text.
    EXPECT_NE(page.find("'\">\r\n<bgsound balance=\"0\" src=\"" + music + "\" volume=\"0\" loop=\"-1\">\r\n"
                        "<bgsound balance=\"0\" src=\"" + sound + "\" volume=\"0\" loop=\"1\">\r\nx\r\n"),
              std::string::npos)
        << page;
    EXPECT_EQ(CurrentTheme.YourMIDIloop, "-1");
    // The corrected loop count is stored back in the current theme and not just written to the
    // page, while the music's -1 stays as it was.
    EXPECT_EQ(CurrentTheme.YourWAVloop, "1");
    EXPECT_EQ(CurrentFilePath, out);

    // The preview above has just set this path, so it must be emptied for the loop to show that
    // these three modes leave it untouched.
    CurrentFilePath.clear();
    for (int mode : {BuildOutboxFile, BuildSendNow, BuildDefaultMailer}) {
        Build(mode, "x");
        EXPECT_EQ(CurrentFilePath, "") << mode;
    }
    // Like the preview, the theme sample makes the written page the current file.
    Build(BuildThemeSample, "x");
    EXPECT_EQ(CurrentFilePath, out);
}

TEST_F(ThemedHtmlTest, AMissingThemeFileStopsTheRunAndKeepsTheEarlierPage) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"stationery", "Stationery File does not exist..."},
        {"music", "Music File does not exist..."},
        {"sound", "Sound File does not exist..."},
        {"mail-me", "Mail-To: Picture File does not exist..."},
        {"quoted", "[QUOTE] Background Image does not exist..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the missing path of the round before, so that each round has exactly one
        // missing file and one possible message.
        PutThemeRecord(DefaultThemeRecord(folder));
        const std::string missing = folder + "OM_Data\\gone-" + c.name + ".gif";
        // Points at the one theme field this case breaks. The last branch catches "quoted", so a
        // new case added to the table needs a branch of its own here or it would silently test the
        // quoted picture.
        std::string* path = std::string(c.name) == "stationery" ? &CurrentTheme.YourStationery
                            : std::string(c.name) == "music"    ? &CurrentTheme.YourMidi
                            : std::string(c.name) == "sound"    ? &CurrentTheme.YourWAV
                            : std::string(c.name) == "mail-me"  ? &CurrentTheme.MailToPicture
                                                                : &CurrentTheme.QuotedStationery;
        *path = missing;
        // Gives the build something to destroy: if the output were opened before the theme files
        // are checked, this text would be lost.
        WriteBytes(out, "earlier page");
        // Made anew in every round, so the number of collected texts starts at nought: one after
        // the first failed build and two after the second.
        BoxAnswers boxes;
        int mode = BuildSendNow;
        // Called directly and not through Build, which expects a result of 1.
        EXPECT_EQ(BuildThemedHtml(mode, out, "text", nullptr), 0);
        EXPECT_EQ(FileOrMissing(out), "earlier page");
        const std::vector<std::string> texts = boxes.Texts();
        // An ASSERT because the next lines read texts[0], which does not exist when no box was
        // shown.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.message), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(missing), std::string::npos) << texts[0];
        // No half outbox message either.
        mode = BuildOutboxFile;
        // No earlier step makes this file, so its absence after the failed build shows that
        // nothing was begun, not even the envelope lines.
        const std::string outbox = folder + "OM_Data\\new.htm";
        EXPECT_EQ(BuildThemedHtml(mode, outbox, "text", nullptr), 0);
        EXPECT_EQ(boxes.Texts().size(), 2u);
        EXPECT_FALSE(PathExists(outbox));
    }
}

TEST_F(ThemedHtmlTest, AnOutboxFileCarriesItsEnvelopeFirst) {
    OutgoingMessage.ReplyTo = "";
    OutgoingMessage.ToName = "Bob";
    // The nickname differs from the name on purpose: the subject has to come out as "For Bob",
    // which shows that [[FULLNAME]] is taken from ToName and not from ToNick.
    OutgoingMessage.ToNick = "Bobby";
    OutgoingMessage.ToAddress = "bob@example.org";
    OutgoingMessage.YourName = "Ann";
    OutgoingMessage.YourAddress = "ann@example.org";
    OutgoingMessage.InReplyTo = "";
    OutgoingMessage.Subject = "For [[FULLNAME]]";
    OutgoingMessage.YourSMTPServer = "Home";
    OutgoingMessage.Attachments = "";
    // The envelope lines stand before the html tag, with the @ of each address written as the byte
    // A7. The literals are split after \xA7 because the e of "example" is a hexadecimal digit and
    // would otherwise be read as part of the escape. An empty IN-REPLY-TO leaves one space before
    // the bracket and an empty ATTACHED two, and both count in the comparison.
    EXPECT_EQ(Build(BuildOutboxFile, "x"),
              "<! TO-NAME: Bob >\r\n<! TO-ADDRESS: bob\xA7" "example.org >\r\n<! FROM-NAME: Ann >\r\n"
              "<! IN-REPLY-TO: >\r\n<! FROM-ADDRESS: ann\xA7" "example.org >\r\n<! SUBJECT: For Bob >\r\n"
              "<! SMTP: Home >\r\n<! ATTACHED:  >\r\n" +
                  std::string(DefaultHead) + DefaultBody + "x\r\n" + Closing() + "</body>\r\n</html>\r\n");
    // The placeholder is filled in only for the written line; the message in memory keeps it.
    EXPECT_EQ(OutgoingMessage.Subject, "For [[FULLNAME]]");
}

// A GIF header of the given size, enough for the picture size reader.
std::string GifOf(int width, int height) {
    std::string gif = "GIF89a";
    for (int v : {width, height}) {
        // GIF stores each size as two bytes, low byte first: 200 becomes C8 00 and 300 would
        // become 2C 01. Sizes above 65535 do not fit.
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>(v >> 8);
    }
    // The zero bytes bring the 10 bytes of signature and sizes to 30, so a reader that asks for a
    // little more than the sizes still gets it.
    return gif + std::string(20, '\0');
}

// Every occurrence of `from` replaced, for goldens that hold the temporary folder.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. Otherwise turning "\n" into "\r\n" would find
    // the same line feed again and again. For the same reason `from` must not be empty, since an
    // empty string is found at every position.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

// Adds to the plain fixture two picture files with readable sizes and a known set of full-screen
// settings. The 200 by 100 stationery matters for its width, which shows up as a number in the
// expected scripts.
class FullScreenPageTest : public ThemedHtmlTest {
protected:
    void SetUp() override {
        // Has to run first, because the paths below are built from the `folder` it sets.
        ThemedHtmlTest::SetUp();
        ProgramTitle = "Ostra Mail VOVU";
        stationery = folder + "OM_Data\\om_Stationery\\paper.gif";
        picture = folder + "OM_Data\\Sky.gif";
        WriteBytes(stationery, GifOf(200, 100));
        WriteBytes(picture, GifOf(8, 8));
        // The [FullScreen] settings as an empty settings file leaves them.
        FullScreenKeys& k = Settings.FullScreen;
        // `k` refers to the global settings, so this also wipes the button texts and positions
        // that a build in an earlier test stored there.
        k = FullScreenKeys{};
        k.FSFace = k.FSButtonFace = "Comic Sans MS";
        k.FSSize = k.FSButtonSize = 12;
        // The colours are plain numbers here and hexadecimal in the page: 16777215 is FFFFFF and
        // 12632256 is C0C0C0.
        k.FSBackgroundColor = k.FSButtonTextColor = 16777215;
        k.FSButtonColor = k.FSBarBaseColor = k.FSBarFaceColor = 12632256;
    }
    // A reply with a "FIT_" table in its text and one in its full-screen block.
    std::string Text() const {
        // The second table's tag is spread over three lines, so the builder has to find its
        // background across line breaks and must not put break tags inside the tag. In the full
        // page below, the id ending in _RN2 moves 2 across per step and none down, while the one
        // ending in _NN1 moves 1 both ways.
        return "Hello Bob.\r\n"
               "<table id=FIT_SKYBOX_RN2 background=\"" + picture + "\"><tr><td>sky</td></tr></table>\r\n"
               "[startfsbody]\r\n"
               "Big view of www.example.org\r\n"
               "<table id=FIT_BIGSKY_NN1\r\nbackground=\"" + picture + "\"\r\n><tr><td>big</td></tr></table>\r\n"
               "[endfsbody]\r\n"
               "Bye";
    }
    std::string stationery, picture;
};

TEST_F(FullScreenPageTest, AFullScreenMessageWithMovingTablesAsAWhole) {
    CurrentTheme.YourStationery = stationery;
    // A position of 100 percent from the left shows up twice in the page: as BACKGROUND-POSITION
    // in the body tag, and in the script as HPos=wW-200, the window width less the 200 of the
    // picture, so that the movement begins where the still picture stood.
    CurrentTheme.YourPercentLeft = "100";
    CurrentTheme.MoveHorizontal = 2;
    // The block between the full-screen markers is cut out of the text and moved to the hidden
    // division, so "Bye" follows the first table directly. Both scripts declare counters for both
    // tables, but the page's script moves only the one in the visible text, while the pop-up's
    // script moves both.
    const std::string page = Build(BuildSendNow, Text());
    // Checked by hand once: the head's pop-up lines, the open button, the text, the hidden
    // pictures (the block's one in lower case), the hidden division with its link, the pop-up
    // script and the page script. {F} stands for the program folder, {f} for it in lower case.
    const std::string golden = R"PAGE(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">
<meta name="generator" content="Ostra Mail VOVU">
<style id="PopupStyle">
</style>
<script type="text/vbscript">
<!--
' Mini script to eliminate BASE tag Access Denied error from OE for popup scripts.
' A base address added by the mail program makes the browser refuse the pop-up's
' scripts; taking the href off the first BASE tag lets them run.
' VBScript version.
Set bs0 = document.all.tags("BASE")
on error resume next
bs0(0).removeAttribute "href",0
-->
</script>
<style type="text/css"> body {
 scrollbar-face-color:#C0C0C0;
 scrollbar-base-color:#C0C0C0;
 border-left:#FF0000 ridge 10px;
 border-top:#FF0000 ridge 10px;
 border-right:#FF0000 ridge 10px;
 border-bottom:#FF0000 ridge 10px;}
</style>
</head>
<body bgcolor=#FFFFFF link=#003F7D vlink=#003F7D background="{F}OM_Data\om_Stationery\paper.gif" Style="BACKGROUND-POSITION: 100% 0%; MARGIN-TOP:10px; FONT-WEIGHT:normal; FONT-SIZE: 11pt; BACKGROUND-ATTACHMENT:scroll; MARGIN-LEFT:100px; COLOR:#003F7D; MARGIN-RIGHT:100px; BACKGROUND-REPEAT:repeat-xy; FONT-STYLE:normal; FONT-FAMILY:'Arial'">
<button id="OpenPopUp" style="font:normal 12pt 'Comic Sans MS';
 color:#FFFFFF;
 background:#C0C0C0;
 border-right:#C0C0C0 3px outset;
 border-top:#C0C0C0 3px outset;
 border-left:#C0C0C0 3px outset;
 border-bottom:#C0C0C0 3px outset;
 position:absolute;
 left:0%;
 top:0%;
 cursor:hand;
 z-index:100"
 onclick=popOpen()>
Open
</button>
<br />
<div id=main>
Hello Bob.<br />
<table id=FIT_SKYBOX_RN2 background="{F}OM_Data\Sky.gif"><tr><td>sky</td></tr></table><br />
Bye
<br />
<div align="center"><img src="{F}om_data\om_system\omlogo.jpg" border="0" alt="" align="middle"> <font size="1">Ostra Mail VOVU</font></div>
<!-- *** Start of Ostra Mail Table Background Images *** -->
<img id="TableBkg1" src="{F}OM_Data\Sky.gif" style="left:-2000px; top:-2000px; position:absolute">
<img id="TableBkg2" src="{f}om_data\sky.gif" style="left:-2000px; top:-2000px; position:absolute">
<!-- *** End of Ostra Mail Table Background Images *** -->

</div>
<div id=PopUpScreen style="visibility:hidden">
Big view of <a href="http://www.example.org">www.example.org</a><br />
<table id=FIT_BIGSKY_NN1
background="{F}OM_Data\Sky.gif"
><tr><td>big</td></tr></table></div>
<!-- *** Start of Ostra Mail Full Screen *** -->
<img id="bkg" style="visibility: hidden" src="">
<div id=CloseButton style="display:none">
<button style="font:normal 12pt 'Comic Sans MS';
 color:#FFFFFF;
 background:#C0C0C0;
 border-right:#C0C0C0 3px outset;
 border-top:#C0C0C0 3px outset;
 border-left:#C0C0C0 3px outset;
 border-bottom:#C0C0C0 3px outset;
 position:relative;
 :;
 :;
 cursor:hand;
 z-index:100"
 onclick=parent.Popup.hide()>
Close
</button>
<br />
</div>
<script type="text/vbscript">
<!--
On Error Resume Next
Dim OffsetX, OffsetY, SizeX, SizeY, Popupbody
DIM XPos, YPos
DIM FIT_SKYBOX_RN2H, FIT_SKYBOX_RN2V
DIM FIT_BIGSKY_NN1H, FIT_BIGSKY_NN1V
XPos=0
YPos=0
FIT_SKYBOX_RN2H=0
FIT_SKYBOX_RN2V=0
FIT_BIGSKY_NN1H=0
FIT_BIGSKY_NN1V=0
OffsetX=0
OffsetY=0
Set Popup=window.createPopup()
Set PopupBody=Popup.document.body
Set PopStyle=Popup.document.body.style
SizeX=window.parent.screen.availwidth
SizeY=window.parent.screen.availheight
PopupBody.background=bkg.src
PopStyle.overflow="auto"
PopStyle.Color="#000000"
PopStyle.backgroundColor="#FFFFFF"
PopStyle.font="normal 12pt 'Comic Sans MS'"
PopupBody.innerHtml="<div style='display:none'>"+PopupStyle.innerHtml+"</div>"+CloseButton.innerHTML+PopUpScreen.innerHtml
sub popOpen()
Popup.show OffsetX, OffsetY, SizeX, SizeY
popupbody.all.FIT_BIGSKY_NN1.style.backgroundimage="URL("&TableBkg2.src&")"
SetInterval "ScrollPU()", 64
end sub
Sub ScrollPU()
On Error Resume Next
XPos=XPos+1
popupbody.style.backgroundPosition=XPos&" "&YPos
FIT_SKYBOX_RN2H=FIT_SKYBOX_RN2H+2
PopupBody.all.FIT_SKYBOX_RN2.style.backgroundPosition=FIT_SKYBOX_RN2H&" "&FIT_SKYBOX_RN2V
FIT_BIGSKY_NN1H=FIT_BIGSKY_NN1H+1
FIT_BIGSKY_NN1V=FIT_BIGSKY_NN1V+1
PopupBody.all.FIT_BIGSKY_NN1.style.backgroundPosition=FIT_BIGSKY_NN1H&" "&FIT_BIGSKY_NN1V
End Sub
-->
</script>
<script type="text/vbscript">
<!--
DIM w, HPos, VPos, wW, wH, ScrollSwitch
DIM FIT_SKYBOX_RN2H, FIT_SKYBOX_RN2V
DIM FIT_BIGSKY_NN1H, FIT_BIGSKY_NN1V
Set w=document.body
wW=w.clientWidth
wH=w.offsetHeight
HPos=wW-200
VPos=0
ScrollSwitch=0
FIT_SKYBOX_RN2H=0
FIT_SKYBOX_RN2V=0
FIT_BIGSKY_NN1H=0
FIT_BIGSKY_NN1V=0
SUB Window_OnLoad()
On Error Resume Next
FIT_SKYBOX_RN2.style.backgroundimage="URL("&TableBkg1.src&")"
FIT_BIGSKY_NN1.style.backgroundimage="URL("&TableBkg2.src&")"
SetInterval "MoveBG()", 128
End Sub
Sub MoveBG()
On Error Resume Next
IF ScrollSwitch = 1 THEN
  EXIT SUB
END IF
HPos=HPos+1
document.body.style.backgroundPosition=HPos&" "&VPos
FIT_SKYBOX_RN2H=FIT_SKYBOX_RN2H+2
FIT_SKYBOX_RN2.style.backgroundposition=FIT_SKYBOX_RN2H&" "&FIT_SKYBOX_RN2V
End Sub
Sub Document_onclick()
IF ScrollSwitch = 0 THEN
  ScrollSwitch = 1
ELSE
  ScrollSwitch = 0
END IF
END SUB
-->
</script>
</body>
</html>
)PAGE";
    // Only the folder differs from run to run, so it is replaced by a token on the page side. The
    // first replacement matches case and so leaves the lower-case spelling to the second, which
    // keeps the two apart. The raw string holds bare line feeds, which are brought to the page's
    // line ends.
    EXPECT_EQ(Replaced(Replaced(page, folder, "{F}"), ansi::Lower(folder), "{f}"), Replaced(golden, "\n", "\r\n"));
}

TEST_F(FullScreenPageTest, TheViewNeedsBothMarkersAndStoresItsDefaults) {
    struct Case {
        const char* name;
        std::string text;
        bool on;
    } cases[] = {
        {"both markers", "a\r\n[StartFsBody]x[ENDFSBODY]", true},
        {"no end marker", "a\r\n[startfsbody]x", false},
        // A text with a script gets simple quotation boxes, and then no view.
        {"a script in the text", "<script>go()</script>\r\n[QUOTE]q[UNQUOTE]\r\n[startfsbody]x[endfsbody]", false},
    };
    // A build with the view on writes its defaults into these settings. Without putting the fresh
    // copy back, the cases after the first would find left, top, Open and Close already there and
    // fail the comparison with empty fields.
    const FullScreenKeys fresh = Settings.FullScreen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.FullScreen = fresh;
        const std::string page = Build(BuildSendNow, c.text);
        EXPECT_EQ(page.find("<button id=\"OpenPopUp\"") != std::string::npos, c.on) << page;
        EXPECT_EQ(page.find("<style id=\"PopupStyle\">") != std::string::npos, c.on);
        // When no view is made, the start marker is not removed but stays in the page as ordinary
        // text.
        EXPECT_EQ(page.find("[startfsbody]x") != std::string::npos, !c.on);
        const FullScreenKeys& k = Settings.FullScreen;
        // The fields are joined to check them in one go: "left", "0" and "%", then "top", "0" and
        // "%" give left0%top0%, the same values that appear in the open button's style. With the
        // view off all of them stay empty and only the two separators remain.
        EXPECT_EQ(k.FSOpenLeftOrRight + k.FSOpenFromLeft + k.FSOpenFromLeftPerc + k.FSOpenTopOrBottom + k.FSOpenFromTop +
                      k.FSOpenFromTopPerc + "|" + k.FSOpenText + "|" + k.FSCloseText,
                  c.on ? "left0%top0%|Open|Close" : "||");
        // The close button's position gets no default in either case, unlike the open button's.
        EXPECT_EQ(k.FSCLOSELeftOrRight + k.FSCLOSEFromTop, "");
    }
}

TEST_F(FullScreenPageTest, APageOfItsOwnGetsThePopUpHeadFromTheTheme) {
    const std::string page = "<BODY>x [startfsbody]y[endfsbody]</BODY>";
    // The text is the same both times, so the theme's flag alone decides whether the pop-up lines
    // enter the head.
    for (int flag : {0, 1}) {
        CurrentTheme.FullScreenFlag = flag;
        const std::string built = Build(BuildSendNow, page);
        EXPECT_EQ(built.find("<meta name=\"generator\" content=\"Ostra Mail VOVU\">\r\n<style id=\"PopupStyle\">\r\n"
                             "</style>\r\n<script type=\"text/vbscript\">\r\n") != std::string::npos,
                  flag == 1)
            << built;
        EXPECT_EQ(built.find("OpenPopUp"), std::string::npos);
        // The page's own body passes through unchanged, markers included: for such a page the
        // builder adds neither the open button nor a hidden division.
        EXPECT_NE(built.find(page), std::string::npos);
    }
}

TEST_F(FullScreenPageTest, TheStationeryMovesOnlyWhenThereIsOne) {
    CurrentTheme.MoveHorizontal = 2;
    // The movement is switched on in the theme, but with no stationery there is nothing to move,
    // and the page has no script at all.
    EXPECT_EQ(Build(BuildSendNow, "x").find("<script"), std::string::npos);
    CurrentTheme.YourStationery = stationery;
    CurrentTheme.YourPercentLeft = "100";
    const std::string page = Build(BuildSendNow, "x");
    // The script follows the closing line at once, as there are no tables whose pictures would
    // have to be listed between them. The start of HPos comes from the stationery's width of 200
    // and the 100 percent set above.
    EXPECT_NE(page.find("Ostra Mail VOVU</font></div>\r\n<script type=\"text/vbscript\">\r\n<!--\r\nDIM w, HPos, VPos, wW, wH, ScrollSwitch\r\n"
                        "Set w=document.body\r\nwW=w.clientWidth\r\nwH=w.offsetHeight\r\nHPos=wW-200\r\nVPos=0\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("HPos=HPos+1\r\ndocument.body.style.backgroundPosition=HPos&\" \"&VPos\r\n"), std::string::npos);
}

TEST_F(FullScreenPageTest, ThePlainTextOfAMovingFullScreenMessageHoldsNoScript) {
    CurrentTheme.YourStationery = stationery;
    CurrentTheme.MoveVertical = 1;
    // The same message without the full-screen block, so that the page script is also tested
    // without the pop-up's script and buttons around it.
    const std::string withoutBlock = "Hello Bob.\r\n<table id=FIT_SKYBOX_RN2 background=\"" + picture +
                                     "\"><tr><td>sky</td></tr></table>\r\nBye";
    for (const std::string& text : {Text(), withoutBlock}) {
        const std::string page = Build(BuildSendNow, text);
        // Makes sure that the page really has a script. If it had none, the search for script
        // pieces in the plain text would pass without showing anything.
        ASSERT_NE(page.find("Sub MoveBG()"), std::string::npos) << page;
        const std::string plain = PlainTextOfBody(page);
        EXPECT_NE(plain.find("Hello Bob."), std::string::npos) << plain;
        EXPECT_NE(plain.find("Bye"), std::string::npos) << plain;
        // The search is case-sensitive and the scripts write their keywords in several ways, hence
        // both "Sub " and "SUB " and both "DIM " and "Dim ". "-->" would show that the comment
        // around a script was cut at the wrong place.
        for (const char* script : {"<script", "vbscript", "Sub ", "SUB ", "DIM ", "Dim ", "SetInterval", "Popup",
                                   "ScrollSwitch", "TableBkg", "removeAttribute", "FIT_", "-->", "OpenPopUp"})
            EXPECT_EQ(plain.find(script), std::string::npos) << script << "\n" << plain;
    }
}

// The page's middle: from after the body tag up to "</html>".
std::string Middle(const std::string& page) {
    const size_t body = page.find(DefaultBody);
    // Returns the whole page behind a marker, so that the failed comparison prints what was built
    // instead of a piece cut at a meaningless position.
    if (body == std::string::npos) return "<no body tag>\n" + page;
    // The search for the end runs from the back, so an html tag closed inside the text does not
    // cut the result short. "</body>" is still part of the result, which is why the expected texts
    // end with it.
    const size_t from = body + std::strlen(DefaultBody), to = page.rfind("</html>");
    return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Holds the two shapes of quotation: one with its tags on lines of their own and one within a
// single line. The rich and the simple boxes treat the second one differently.
const char* const ReplyText = "Hi Bob\r\n[QUOTE]\r\nfirst line\r\nsecond line\r\n[UNQUOTE]\r\nBye :-)\r\n"
                              "[QUOTE]later[UNQUOTE]";

TEST_F(ThemedHtmlTest, AReplyGetsItsRichQuotationBoxAndTheToggleScript) {
    const std::string page = Build(BuildSendNow, ReplyText);
    // Only the quotation with its tags on separate lines becomes a rich box; the one within a line
    // keeps its tags as text. The number 1 ties the parts together: the button calls ShowFIQuote1,
    // which uses Switch1 to turn the height of FIQuote1 from 110px to auto and back. If one of
    // these names changes, the button no longer works.
    EXPECT_EQ(Middle(page),
              "Hi Bob<br />\r\n"
              "<!-- *** START Ostra Mail QUOTE *** -->\r\n"
              "<table id=FIT_QUOTES_NN1 width=\"80%\" border=2 cellspacing=\"0\" cellpadding=\"20\" align=\"center\""
              " valign=\"middle\" bgcolor=#F7F7F7>\r\n"
              "<tr>\r\n"
              "<td>\r\n"
              "<button id=\"FIQuoteButton1\" style=\" border-right: #003F7D 3px outset; border-top: #003F7D 3px outset;"
              " z-index: 100 background: #F7F7F7; left: 0px; border-left: #003F7D 3px outset; cursor: hand;"
              " color: #003F7D; border-bottom: #003F7D 3px outset; font-family: Wingdings; position: relative;"
              " top: 0px\" onclick=ShowFIQuote1()>&#0218</button>\r\n"
              "<div id=FIQuote1 style=\"font-family:Arial; font-size:11pt; font-weight:normal; font-style:italic;"
              " width:100%; height:110px; overflow-y:scroll; padding:10px; color:#003F7D\">\r\n"
              "first line<br />\r\n"
              "second line<br /></div></td></tr></table>\r\n"
              "<!-- *** END Ostra Mail QUOTE *** -->\r\n"
              "<br />\r\n"
              "Bye " + Smiley("laugh") + "<br />[QUOTE]later[UNQUOTE]\r\n" + Closing() +
                  "<script type=\"text/vbscript\">\r\n<!--\r\nDIM Switch1\r\nSwitch1=0\r\nsub ShowFIQuote1()\r\n"
                  "On Error Resume Next\r\ndocument.body.style.visibility=\"hidden\"\r\nif Switch1 = 0 then\r\n"
                  "  FIQuotebutton1.innerhtml = \"&#217\"\r\n  FIQuote1.style.height=\"auto\"\r\n  Switch1 = 1\r\n"
                  "else\r\n  FIQuotebutton1.innerhtml = \"&#218\"\r\n  FIQuote1.style.height=\"110px\"\r\n"
                  "  FIQuote1.style.overflow=\"auto\"\r\n  Switch1 = 0\r\nend if\r\n"
                  "document.body.style.visibility=\"visible\"\r\nend sub\r\n-->\r\n</script>\r\n</body>\r\n");
    // The plain-text part the sender makes of it holds the quotation and none of the script.
    const std::string plain = PlainTextOfBody(page);
    const size_t first = plain.find("first line"), second = plain.find("second line");
    ASSERT_NE(first, std::string::npos) << plain;
    ASSERT_NE(second, std::string::npos) << plain;
    // "first line" has 10 characters, so the cut begins right behind it. Only blanks and line ends
    // may lie between the two quoted lines, which means the break tag is gone and nothing took its
    // place.
    EXPECT_EQ(ansi::Strip(plain.substr(first + 10, second - first - 10), " \r\n"), "") << plain;
    // "[QUOTE]" still stands in the page because of the quotation within a line, so it is the step
    // to plain text that has to take it out.
    for (const char* gone : {"Switch1", "ShowFIQuote", "vbscript", "[QUOTE]", "Mail me"})
        EXPECT_EQ(plain.find(gone), std::string::npos) << gone << "\n" << plain;
}

TEST_F(ThemedHtmlTest, AReplyWithAScriptGetsSimpleBoxesForEveryQuotation) {
    // The byte FF stands for a double quote in this field, as the closing-lines test shows in its
    // output. The script in it is there to see that the whole home-page line is dropped when the
    // text brings its own script.
    CurrentTheme.YourHomePage = "<a href=\xFFhttp://example.org/\xFF>home</a><script>h()</script>";
    // Kept as one string because the same box is expected twice. Its height is fixed at 150px and
    // it scrolls by itself, so unlike the rich box it needs no button and no script.
    const std::string box =
        "<br /><div align=\"center\"><div STYLE=\"overflow-y:scroll; padding:10px; font-family:'Arial'; font-size:11pt;"
        " font-weight:normal; font-style:normal; color:#003F7D; background-color:#F7F7F7; height:150px; width:80%;"
        " padding:20px; position:relative\"align=left>";
    // The home page's script is left out beside the text's own.
    EXPECT_EQ(Middle(Build(BuildSendNow, std::string("<script>go()</script>\r\n") + ReplyText)),
              "<script>go()</script><br />\r\n"
              "Hi Bob<br />\r\n" +
                  box + "first line<br />\r\nsecond line<br />\r\n</div></div><br />\r\n"
                  "Bye " + Smiley("laugh") + "<br />" + box + "later</div></div>\r\n" + Closing() + "</body>\r\n");
}

TEST_F(ThemedHtmlTest, TheQuotedPictureTakesThePlaceOfTheBoxColour) {
    const std::string picture = folder + "OM_Data\\om_Stationery\\quoted.gif";
    // The signature alone is enough, as the test only needs the file to exist; a missing quoted
    // picture would stop the build.
    WriteBytes(picture, "GIF89a");
    CurrentTheme.QuotedStationery = picture;
    const std::string page = Build(BuildSendNow, ReplyText);
    // The colour attribute is absent and not just overruled: the table tag ends right after
    // valign.
    EXPECT_NE(page.find("valign=\"middle\">\r\n<tr>"), std::string::npos) << page;
    EXPECT_EQ(page.find("bgcolor=#F7F7F7"), std::string::npos) << page;
}

TEST_F(ThemedHtmlTest, SmileysInAndOutOfCodeBlocks) {
    // Smileys count with and without the nose: ":)" and ";-)" before the block and ":(" after it
    // become pictures, while ":-(" inside the block stays as typed. The line there has 12
    // characters, which gives cols=14.
    EXPECT_EQ(Middle(Build(BuildSendNow, ":) hi ;-)\r\n[code]\r\n:-( as typed\r\n[/code]\r\nbye :(")), 
              Smiley("laugh") + " hi " + Smiley("wink") +
                  "<br /><div><textarea rows=1 cols=14>\r\n:-( as typed\r\n</textarea></div><br />\r\n"
                  "bye " + Smiley("sad") + "\r\n" + Closing() + "</body>\r\n");
    // Two code blocks: no smiley anywhere.
    EXPECT_EQ(Build(BuildSendNow, ":-) [code]a[/code] [code]b[/code]").find("om-smiley"), std::string::npos);
    // The plain theme neither shows smileys nor has their pictures written.
    for (int i = 0; i < SmileyPictureCount; ++i) DeleteFileA(AppPaths.SmileyPicturePaths[i].c_str());
    // Name and record are switched together, since SetUp has set both to the Default theme.
    CurrentThemeName = "Plain Text";
    PutThemeRecord(PlainTextThemeRecord(folder));
    tagLine = "+++ hello +++";
    const std::string plain = Build(BuildSendNow, "hi :-) ;-)");
    EXPECT_NE(plain.find("hi :-) ;-)\r\n" + Closing() + "</body>"), std::string::npos) << plain;
    // The plain theme drops the tag line and empties the caller's string as well, so the caller
    // can see that it was not used.
    EXPECT_EQ(tagLine, "");
    for (int i = 0; i < SmileyPictureCount; ++i) EXPECT_FALSE(PathExists(AppPaths.SmileyPicturePaths[i])) << i;
}

TEST_F(ThemedHtmlTest, MissingPicturesAreWrittenAgainAndTheLogoAfresh) {
    // The text has no smiley, and yet all the pictures are expected on disk afterwards.
    Build(BuildSendNow, "no smiley here");
    for (int i = 0; i < SmileyPictureCount; ++i) {
        const BuiltInPicture& p = BuiltInSmileyPictures[i];
        EXPECT_EQ(FileOrMissing(AppPaths.SmileyPicturePaths[i]),
                  std::string(reinterpret_cast<const char*>(p.bytes), p.size)) << i;
    }
    // A deleted picture comes back; one that is there is left as it is.
    const std::string wink = AppPaths.SmileyPicturePaths[SmileyWink], sad = AppPaths.SmileyPicturePaths[SmileySad];
    ASSERT_TRUE(DeleteFileA(wink.c_str()));
    // Three different starting states for one build: the wink is missing, the sad one has foreign
    // content and the logo has old content. The first must be written, the second kept and the
    // third overwritten.
    WriteBytes(sad, "mine");
    WriteBytes(AppPaths.LogoPicturePath, "old logo");
    Build(BuildPreview, "x ;-)");
    EXPECT_EQ(FileOrMissing(wink).size(), BuiltInSmileyPictures[SmileyWink].size);
    EXPECT_EQ(FileOrMissing(sad), "mine");
    EXPECT_EQ(FileOrMissing(AppPaths.LogoPicturePath), std::string(reinterpret_cast<const char*>(LogoPicture), LogoPictureSize));
    // Without the advertisement line the logo is not written.
    CurrentTheme.NoAdLine = 1;
    WriteBytes(AppPaths.LogoPicturePath, "old logo");
    const std::string page = Build(BuildPreview, "x");
    EXPECT_EQ(FileOrMissing(AppPaths.LogoPicturePath), "old logo");
    EXPECT_EQ(page.find("omlogo"), std::string::npos);
}

TEST_F(ThemedHtmlTest, ClosingLinesEndTheText) {
    const std::string mailMe = folder + "OM_Data\\om_MailMe\\write.gif";
    // The file has to exist, or the build would stop before any closing line is written.
    WriteBytes(mailMe, "GIF89a");
    CurrentTheme.MailToPicture = mailMe;
    CurrentTheme.MailToPosition = "R";
    CurrentTheme.YourHomePage = "Visit <a href=\xFFhttp://example.org/\xFF>me</a>";
    CurrentTheme.PushAdDown = 1;
    // The angle brackets check the escaping in the mail link: they come out as &lt; and &gt;, so
    // an address cannot bring a tag into the page.
    OutgoingMessage.YourAddress = "ann<b>@example.org";
    // The tag line is handled differently from the address: its angle brackets become braces, so
    // "<b>" turns into "{b}" and shows as text.
    tagLine = "+++ Be <b>kind</b> +++";
    // Fixes the order of the closing lines: mail link, home page, the tall empty division, tag
    // line, program line. The tag line ends in a break of its own, so the 8 characters of the
    // break at the start of Closing are cut off. The R given for the position becomes align=right.
    EXPECT_EQ(Middle(Build(BuildSendNow, "Text")), 
              "Text\r\n"
              "<div align=right><a href=\"mailto:ann&lt;b&gt;@example.org\"><img alt=\"Mail me...\" src=\"" + mailMe +
                  "\" border=\"0\"></a></div>\r\n"
                  "<div><font size=\"1\">Visit <a href=\"http://example.org/\">me</a></font></div>\r\n"
                  "<div id=PushAdDown style=\"height:10000px\"> </div><br /><font face=\"MS Sans Serif\" size=\"1\""
                  " color=#003F7D>\r\n"
                  "<marquee style=\" top:0px; left:0px; position:relative; z-index:+1\" scrollamount=2 scrolldelay=50"
                  " direction=left behavior=scroll width=22% >\r\n"
                  "+++ Be {b}kind{/b} +++</marquee></font><br />\r\n" +
                  Closing().substr(8) + "</body>\r\n");
    // The converted tag line is also handed back to the caller, in the form in which it stands in
    // the page.
    EXPECT_EQ(tagLine, "+++ Be {b}kind{/b} +++");
}

using testing_support::SeededBytes;

TEST_F(ThemedHtmlTest, APageBuiltToSendNowGoesOutWithEveryFileWhole) {
    testing_support::AiosmtpdServer::Options options;
    // The server's port goes into the SmtpPort field of the account record further down, so the
    // choice made here has to suit that field.
    options.fourDigitPort = true;
    testing_support::AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();

    // The log and the account file are moved into the temporary folder too, so the test leaves the
    // real ones alone and TearDown removes them with the rest.
    AppPaths.LogFilePath = folder + "om-log.txt";
    AccountFilePath = folder + "om-srv50.dat";
    Settings.Font.SendDontAsk = 1;
    Settings.Font.SaveToSentFolder = 1;
    Settings.Font.YourVCard = 0;
    OutgoingMessage.LogReplies = 1;
    // The record is filled with blanks before any field is set, so fields not named below hold
    // spaces and not what an earlier test left there.
    std::memset(&CurrentAccountRecord, ' ', sizeof CurrentAccountRecord);
    SetAccountField(CurrentAccountRecord.Title, "Test Account");
    SetAccountField(CurrentAccountRecord.Authentication, "1");
    SetAccountField(CurrentAccountRecord.Active, "1");
    SetAccountField(CurrentAccountRecord.Ssl, "0");
    SetAccountField(CurrentAccountRecord.Pop3Server, "pop.test");
    SetAccountField(CurrentAccountRecord.SmtpServer, "127.0.0.1");
    SetAccountField(CurrentAccountRecord.LogInName, "tester");
    // The port is known only once the server has started, so the start has to come before the
    // account is filled in.
    SetAccountField(CurrentAccountRecord.SmtpPort, std::to_string(server.Port()));
    SetAccountField(CurrentAccountRecord.Pop3Port, "110");
    ASSERT_TRUE(StoreAccountPassword(CurrentAccountRecord, "s3cret pass"));
    // The record is written only after the password has been stored in it; in the other order the
    // file would hold an account without one.
    ASSERT_TRUE(WriteAccountRecord(1));

    const std::string stationery = folder + "OM_Data\\om_Stationery\\paper.gif";
    const std::string tune = folder + "OM_Data\\tune.mid";
    const std::string photo = folder + "photo.jpg", attachment = folder + "data.bin";
    // The seeds make the contents the same in every run, and the differing seeds and lengths mean
    // that two files swapped in the mail would be noticed. The two large ones run over many
    // encoded lines, so a loss at a line or block edge would show.
    const std::string stationeryBytes = SeededBytes(3000, 1), tuneBytes = SeededBytes(700, 2), photoBytes = SeededBytes(90000, 3),
                      attachmentBytes = SeededBytes(120000, 4);
    WriteBytes(stationery, stationeryBytes);
    WriteBytes(tune, tuneBytes);
    WriteBytes(photo, photoBytes);
    WriteBytes(attachment, attachmentBytes);
    CurrentTheme.YourStationery = stationery;
    CurrentTheme.YourMidi = tune;

    // Has to equal the Title of the account written above, which is how the message names the
    // account to send with.
    OutgoingMessage.YourSMTPServer = "Test Account";
    OutgoingMessage.YourName = "Ann";
    OutgoingMessage.YourAddress = "ann@example.org";
    OutgoingMessage.ToName = "Bob";
    OutgoingMessage.ToAddress = "bob@example.org";
    OutgoingMessage.ReplyTo = "";
    OutgoingMessage.InReplyTo = "";
    OutgoingMessage.Subject = "Themed";
    OutgoingMessage.Attachments = attachment;
    const std::string page = Build(BuildSendNow, "Look:\r\n<img src=\"" + photo + "\">");
    ASSERT_NE(page.find("background=\"" + stationery + "\""), std::string::npos) << page;
    // Sending starts from the body in memory, so the page just built has to be put there. The
    // references in it are still full paths into the temporary folder.
    OutgoingMessage.Body = page;
    BoxAnswers boxes;
    ASSERT_EQ(SmtpSendMessage(4, "", nullptr, {.OutboxBatchSending = true}), 1);
    // A send in batch mode that goes well shows no box; if one appears, its text is printed by the
    // failed comparison.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});

    ASSERT_TRUE(server.WaitForMessage(1));
    const std::vector<testing_support::AiosmtpdServer::Part> parts = server.Parts(1);
    // The program's logo of the closing line goes along as the fourth picture.
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(parts[1].contentType, "text/html");
    const std::string withIds =
        HtmlWithContentIds(OutgoingMessage.Body, {stationery, tune, photo, AppPaths.LogoPicturePath});
    EXPECT_NE(parts[1].bytes.find(withIds), std::string::npos) << parts[1].bytes;
    // With every path replaced by an id, no name of a folder on the sender's machine goes out with
    // the page.
    EXPECT_EQ(parts[1].bytes.find(folder), std::string::npos);
    const std::pair<std::string, std::string> embedded[] = {
        {"OM_1_@OM", stationeryBytes}, {"OM_2_@OM", tuneBytes}, {"OM_3_@OM", photoBytes},
        {"OM_4_@OM", std::string(reinterpret_cast<const char*>(LogoPicture), LogoPictureSize)}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(parts[2 + i].contentId, embedded[i].first);
        // The bytes are compared whole after decoding, so a single byte lost or changed on the way
        // fails the test.
        EXPECT_EQ(parts[2 + i].bytes, embedded[i].second) << embedded[i].first;
    }
    EXPECT_EQ(parts[6].fileName, "data.bin");
    EXPECT_EQ(parts[6].bytes, attachmentBytes);
}

}  // namespace
