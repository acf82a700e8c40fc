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
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "support/box_answers.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"

using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::WriteBytes;

namespace {

class ThemedHtmlTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("themed");
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System",
                                     folder + "OM_Data\\om_Stationery", folder + "OM_Data\\om_MailMe",
                                     folder + "OM_Data\\MAILBOX", folder + "OM_Data\\MAILBOX\\Sent"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        CurrentThemeName = "Default";
        PutThemeRecord(DefaultThemeRecord(folder));
        ThemeScrollbarColors = ScrollbarColorSet{};
        RunSkipFlags = {};
        asPage = false;
        CurrentFilePath.clear();
        out = folder + "om.htm";
    }
    void TearDown() override { testing_support::DeleteTree(folder); }

    std::string Build(int mode, const std::string& text) {
        EXPECT_EQ(BuildThemedHtml(mode, out, text, nullptr, asPage), 1) << text;
        return FileOrMissing(out);
    }
    std::string folder, out;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSkipFlags = {};
        EXPECT_EQ(Build(BuildSendNow, c.text), std::string(DefaultHead) + DefaultBody + c.middle + "</body>\r\n</html>\r\n");
    }
}

TEST_F(ThemedHtmlTest, PagesOfTheirOwnKeepWhatTheyHave) {
    // A complete page: only the break tags and the text region change; no links, no head of ours.
    const std::string page =
        "<html><head><title>t</title></head><BODY><BR>see www.example.org\r\n<!-- OM TEXT START -->\r\none\r\n"
        "two\r\n<!-- OM TEXT END --></body></html>";
    EXPECT_EQ(Build(BuildSendNow, page),
              "<html><head><title>t</title></head><BODY><br />see www.example.org\r\n<!-- OM TEXT START -->\r\n"
              "one<br />\r\ntwo<br />\r\n<!-- OM TEXT END --></body></html>\r\n");
    // An html pair without a body pair: our head and body tag, all translations, no closing tags.
    EXPECT_EQ(Build(BuildSendNow, "<html>a.  b</html>"),
              std::string("<head>\r\n") + std::string(DefaultHead).substr(std::strlen("<html>\r\n<head>\r\n")) +
                  DefaultBody + "<html>a.&nbsp; b</html>\r\n");
    // A forward of a received page counts as a complete page whatever it holds.
    asPage = true;
    EXPECT_EQ(Build(BuildSendNow, "plain www.example.org"), "plain www.example.org\r\n");
}

TEST_F(ThemedHtmlTest, PlainThemeSoundsAndModes) {
    // Border 0 closes the style rule on the last scroll-bar line; loops of -1: music keeps it, sound gets 1.
    const std::string music = folder + "OM_Data\\tune.mid", sound = folder + "OM_Data\\ding.wav";
    WriteBytes(music, "MThd");
    WriteBytes(sound, "RIFF");
    PutThemeRecord(PlainTextThemeRecord(folder));
    CurrentTheme.YourMidi = music;
    CurrentTheme.YourMIDIloop = "-1";
    CurrentTheme.YourWAV = sound;
    CurrentTheme.YourWAVloop = "-1";
    ThemeScrollbarColors.Quick = 0;
    const std::string page = Build(BuildPreview, "x");
    EXPECT_NE(page.find(" scrollbar-track-color:#DCDEDC}</style>\r\n</head>\r\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("border-left"), std::string::npos);
    EXPECT_NE(page.find("MARGIN-TOP:50px;"), std::string::npos);
    EXPECT_NE(page.find("'\">\r\n<bgsound balance=\"0\" src=\"" + music + "\" volume=\"0\" loop=\"-1\">\r\n"
                        "<bgsound balance=\"0\" src=\"" + sound + "\" volume=\"0\" loop=\"1\">\r\nx\r\n"),
              std::string::npos)
        << page;
    EXPECT_EQ(CurrentTheme.YourMIDIloop, "-1");
    EXPECT_EQ(CurrentTheme.YourWAVloop, "1");
    EXPECT_EQ(CurrentFilePath, out);

    CurrentFilePath.clear();
    for (int mode : {BuildOutboxFile, BuildSendNow, BuildDefaultMailer}) {
        Build(mode, "x");
        EXPECT_EQ(CurrentFilePath, "") << mode;
    }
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
        PutThemeRecord(DefaultThemeRecord(folder));
        const std::string missing = folder + "OM_Data\\gone-" + c.name + ".gif";
        std::string* path = std::string(c.name) == "stationery" ? &CurrentTheme.YourStationery
                            : std::string(c.name) == "music"    ? &CurrentTheme.YourMidi
                            : std::string(c.name) == "sound"    ? &CurrentTheme.YourWAV
                            : std::string(c.name) == "mail-me"  ? &CurrentTheme.MailToPicture
                                                                : &CurrentTheme.QuotedStationery;
        *path = missing;
        WriteBytes(out, "earlier page");
        BoxAnswers boxes;
        int mode = BuildSendNow;
        EXPECT_EQ(BuildThemedHtml(mode, out, "text", nullptr), 0);
        EXPECT_EQ(FileOrMissing(out), "earlier page");
        const std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.message), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(missing), std::string::npos) << texts[0];
        // No half outbox message either.
        mode = BuildOutboxFile;
        const std::string outbox = folder + "OM_Data\\new.htm";
        EXPECT_EQ(BuildThemedHtml(mode, outbox, "text", nullptr), 0);
        EXPECT_EQ(boxes.Texts().size(), 2u);
        EXPECT_FALSE(PathExists(outbox));
    }
}

TEST_F(ThemedHtmlTest, AnOutboxFileCarriesItsEnvelopeFirst) {
    OutgoingMessage.ReplyTo = "";
    OutgoingMessage.ToName = "Bob";
    OutgoingMessage.ToNick = "Bobby";
    OutgoingMessage.ToAddress = "bob@example.org";
    OutgoingMessage.YourName = "Ann";
    OutgoingMessage.YourAddress = "ann@example.org";
    OutgoingMessage.InReplyTo = "";
    OutgoingMessage.Subject = "For [[FULLNAME]]";
    OutgoingMessage.YourSMTPServer = "Home";
    OutgoingMessage.Attachments = "";
    EXPECT_EQ(Build(BuildOutboxFile, "x"),
              "<! TO-NAME: Bob >\r\n<! TO-ADDRESS: bob\xA7" "example.org >\r\n<! FROM-NAME: Ann >\r\n"
              "<! IN-REPLY-TO: >\r\n<! FROM-ADDRESS: ann\xA7" "example.org >\r\n<! SUBJECT: For Bob >\r\n"
              "<! SMTP: Home >\r\n<! ATTACHED:  >\r\n" +
                  std::string(DefaultHead) + DefaultBody + "x\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(OutgoingMessage.Subject, "For [[FULLNAME]]");
}

std::string Bytes(size_t n, unsigned seed) {
    std::string b;
    for (size_t i = 0; i < n; ++i) b += static_cast<char>((i * 2654435761u + seed) >> 11);
    return b;
}

TEST_F(ThemedHtmlTest, APageBuiltToSendNowGoesOutWithEveryFileWhole) {
    testing_support::AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    testing_support::AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();

    AppPaths.LogFilePath = folder + "om-log.txt";
    AccountFilePath = folder + "om-srv50.dat";
    Settings.Font.SendDontAsk = 1;
    Settings.Font.SaveToSentFolder = 1;
    Settings.Font.YourVCard = 0;
    OutgoingMessage.LogReplies = 1;
    std::memset(&CurrentAccountRecord, ' ', sizeof CurrentAccountRecord);
    SetAccountField(CurrentAccountRecord.Title, "Test Account");
    SetAccountField(CurrentAccountRecord.Authentication, "1");
    SetAccountField(CurrentAccountRecord.Active, "1");
    SetAccountField(CurrentAccountRecord.Ssl, "0");
    SetAccountField(CurrentAccountRecord.Pop3Server, "pop.test");
    SetAccountField(CurrentAccountRecord.SmtpServer, "127.0.0.1");
    SetAccountField(CurrentAccountRecord.LogInName, "tester");
    SetAccountField(CurrentAccountRecord.SmtpPort, std::to_string(server.Port()));
    SetAccountField(CurrentAccountRecord.Pop3Port, "110");
    ASSERT_TRUE(StoreAccountPassword(CurrentAccountRecord, "s3cret pass"));
    ASSERT_TRUE(WriteAccountRecord(1));

    const std::string stationery = folder + "OM_Data\\om_Stationery\\paper.gif";
    const std::string tune = folder + "OM_Data\\tune.mid";
    const std::string photo = folder + "photo.jpg", attachment = folder + "data.bin";
    const std::string stationeryBytes = Bytes(3000, 1), tuneBytes = Bytes(700, 2), photoBytes = Bytes(90000, 3),
                      attachmentBytes = Bytes(120000, 4);
    WriteBytes(stationery, stationeryBytes);
    WriteBytes(tune, tuneBytes);
    WriteBytes(photo, photoBytes);
    WriteBytes(attachment, attachmentBytes);
    CurrentTheme.YourStationery = stationery;
    CurrentTheme.YourMidi = tune;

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
    OutgoingMessage.Body = page;
    BoxAnswers boxes;
    ASSERT_EQ(SmtpSendMessage(4, "", nullptr, {.OutboxBatchSending = true}), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});

    ASSERT_TRUE(server.WaitForMessage(1));
    const std::vector<testing_support::AiosmtpdServer::Part> parts = server.Parts(1);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[1].contentType, "text/html");
    const std::string withIds = HtmlWithContentIds(OutgoingMessage.Body, {stationery, tune, photo});
    EXPECT_NE(parts[1].bytes.find(withIds), std::string::npos) << parts[1].bytes;
    EXPECT_EQ(parts[1].bytes.find(folder), std::string::npos);
    const std::pair<std::string, std::string> embedded[] = {
        {"OM_1_@OM", stationeryBytes}, {"OM_2_@OM", tuneBytes}, {"OM_3_@OM", photoBytes}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[2 + i].contentId, embedded[i].first);
        EXPECT_EQ(parts[2 + i].bytes, embedded[i].second) << embedded[i].first;
    }
    EXPECT_EQ(parts[5].fileName, "data.bin");
    EXPECT_EQ(parts[5].bytes, attachmentBytes);
}

}  // namespace
