// The card file on disk: the working card om_gcard.ini in a temporary program folder and saved
// ".omc" cards in a folder of their own, with the pictures and sounds they name.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

#include "base/paths.h"
#include "cards/greeting_card.h"
#include "support/box_answers.h"
#include "support/chromium_page.h"
#include "support/program_folder.h"

using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::WriteBytes;

namespace {

// Each test runs against the program's real globals, pointed at a fresh folder. SetUp sets
// ProgramFolder first, then lets the two path groups fill AppPaths from it. The code under test
// takes its settings and scroll-bar colours from globals too, so both are put back to their
// defaults before and after each test.
class GreetingCardTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("gcard");
        // CreateDirectoryA makes one level at a time, so a parent must stand before its children
        // in this list. The names are joined straight onto folder, which therefore has to end in a
        // separator.
        for (const std::string& f :
             {folder, folder + "OM_Data", folder + "OM_Data\\OM_System", folder + "cards", folder + "pics"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        // A fatal failure here keeps the test body from running, so no test goes on to write a
        // working card at some other path.
        ASSERT_EQ(AppPaths.GreetingCardPath, folder + "OM_Data\\OM_System\\om_gcard.ini");
        CardSettings = CardSettingsValues{};
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
    }
    void TearDown() override {
        // These globals outlive the fixture object; without the reset, a message or colour set
        // here would leak into the next test in the process.
        CardSettings = CardSettingsValues{};
        TextboxScrollbarColors = TextboxScrollbarColorSet{};
        testing_support::DeleteTree(folder);
    }
    std::string folder;
};

}  // namespace

// ReadCardFile without an argument reads AppPaths.GreetingCardPath. When that file is missing, the
// call writes the default text there, fills CardSettings and still returns true.
TEST_F(GreetingCardTest, MissingWorkingCardIsWrittenWithTheDefaultLines) {
    ASSERT_FALSE(PathExists(AppPaths.GreetingCardPath));
    EXPECT_TRUE(ReadCardFile());
    EXPECT_EQ(FileOrMissing(AppPaths.GreetingCardPath), DefaultCardFileText());
    // The expected path is in lower case although SetUp made OM_Data: Windows ignores the
    // difference, but this string comparison does not.
    EXPECT_EQ(CardSettings.BGFile, folder + "om_data\\om_stationery");
    EXPECT_EQ(CardSettings.FontFace, "Arial");
    EXPECT_EQ(CardSettings.Number, "0");

    // Any file whose name ends so counts as a working card, whatever its letter case.
    const std::string other = folder + "cards\\OM_GCARD.INI";
    EXPECT_TRUE(ReadCardFile(other));
    EXPECT_EQ(FileOrMissing(other), DefaultCardFileText());
}

// The card file holds the scroll-bar colours the whole program shares: reading a card sets the
// seven colours and leaves the wizard's transparent colour; writing the card or its page takes
// the shared colours as they are then.
TEST_F(GreetingCardTest, TheScrollBarColoursAreTheSharedOnes) {
    // Marker values set before the read, so the checks below can tell a field that was left alone
    // from one that was overwritten.
    TextboxScrollbarColors.Transparent = 1;
    TextboxScrollbarColors.TransColor = "00FF00";
    const std::string card = folder + "cards\\colours.omc";
    std::string text = DefaultCardFileText();
    const size_t face = text.find("Face=13423316");
    ASSERT_NE(face, std::string::npos);
    // The 13 characters replaced are exactly the length of "Face=13423316"; a different default
    // face colour would need a new search text and length. The other lines stay at their defaults,
    // which is where Track gets 14474972 below.
    text.replace(face, 13, "Face=255");
    ASSERT_TRUE(WriteBytes(card, text));
    ASSERT_TRUE(ReadCardFile(card));
    EXPECT_EQ(TextboxScrollbarColors.Face, 255);
    EXPECT_EQ(TextboxScrollbarColors.Track, 14474972);
    EXPECT_EQ(TextboxScrollbarColors.Transparent, 1);
    EXPECT_EQ(TextboxScrollbarColors.TransColor, "00FF00");

    // Changed after the card was read, so the file written next must mix both sources: Face=255
    // from the card and Arrow=65280 from the live global.
    TextboxScrollbarColors.Arrow = 65280;
    ASSERT_TRUE(WriteCardFile());
    const std::string written = FileOrMissing(AppPaths.GreetingCardPath);
    // The line breaks on both sides pin a whole line, so a longer key ending in "Face" or a longer
    // number starting with 255 cannot match.
    EXPECT_NE(written.find("\r\nFace=255\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\nArrow=65280\r\n"), std::string::npos) << written;

    // A third value, so neither output can pass on leftovers from the write above. The card stores
    // the number as it is, while the page shows it red first: 255 has its low byte, red, at FF and
    // becomes FF0000.
    TextboxScrollbarColors.Arrow = 255;
    CardSettings.Message = "Hello";
    ASSERT_TRUE(WriteCardPage(true));
    EXPECT_NE(FileOrMissing(AppPaths.GreetingCardPath).find("\r\nArrow=255\r\n"), std::string::npos);
    EXPECT_NE(FileOrMissing(AppPaths.CardPagePath).find("scrollbararrowcolor=\"FF0000\""), std::string::npos)
        << FileOrMissing(AppPaths.CardPagePath);
}

// A missing saved card is treated differently from a missing working card: the read returns false,
// creates no file and leaves the settings in memory as they were.
TEST_F(GreetingCardTest, MissingSavedCardChangesNothing) {
    CardSettings.Message = "kept";
    CardSettings.FontSize = 30;
    const std::string card = folder + "cards\\gone.omc";
    EXPECT_FALSE(ReadCardFile(card));
    EXPECT_FALSE(PathExists(card));
    EXPECT_EQ(CardSettings.Message, "kept");
    EXPECT_EQ(CardSettings.FontSize, 30);
}

TEST_F(GreetingCardTest, SavedCardFindsItsMovedFilesAndBecomesTheWorkingCard) {
    // Made on another machine: every file named at a folder that is gone here, but copied beside the card.
    const std::string cards = folder + "cards\\";
    // These four files stand beside the card under the names it gives them. The card's missing.gif
    // is left out on purpose, and dog.gif lies in another folder where its full path still holds.
    for (const char* name : {"cat.gif", "tune.mid", "bell.wav", "back.jpg"}) ASSERT_TRUE(WriteBytes(cards + name, "x"));
    ASSERT_TRUE(WriteBytes(folder + "pics\\dog.gif", "x"));
    const std::string dog = folder + "pics\\dog.gif";
    // The message is one line on disk, with "<br />" for each line break, which the read turns
    // back into CR LF. Many keys are left out, so the read also has to cope with a partial card.
    const std::string text = "Message=Dear Ann,<br />Happy birthday!\r\n"
                             "[BGImage]\r\nBGFile=C:\\gone\\back.jpg\r\n1stColor=255\r\n"
                             "[Message]\r\nFontSize=20\r\n"
                             "[Music]\r\nMidi=C:\\gone\\tune.mid\r\nWAV=C:\\gone\\bell.wav\r\n"
                             "[Images]\r\nNumber=3\r\n"
                             "0001_Image=C:\\gone\\cat.gif\r\n0001_Width=64\r\n"
                             "0002_Image=" + dog + "\r\n0002_FrameWidth=2\r\n"
                             "0003_Image=C:\\gone\\missing.gif\r\n";
    ASSERT_TRUE(WriteBytes(cards + "birthday.omc", text));

    EXPECT_TRUE(ReadCardFile(cards + "birthday.omc"));
    EXPECT_EQ(CardSettings.Message, "Dear Ann,\r\nHappy birthday!");
    EXPECT_EQ(CardSettings.BGFile, cards + "back.jpg");
    EXPECT_EQ(CardSettings.Midi, cards + "tune.mid");
    EXPECT_EQ(CardSettings.WAV, cards + "bell.wav");
    EXPECT_EQ(CardSettings.FirstColorHex, "FF0000");
    // The picture that is not found keeps its place with an empty path. Number=3 therefore still
    // gives three entries, and later pictures would not move to another index.
    ASSERT_EQ(CardSettings.Images.size(), 3u);
    EXPECT_EQ(CardSettings.Images[0].Image, cards + "cat.gif");
    EXPECT_EQ(CardSettings.Images[0].Width, 64);
    EXPECT_EQ(CardSettings.Images[1].Image, dog);
    EXPECT_EQ(CardSettings.Images[2].Image, "");

    // Written as the working card, it reads back the same and a second write is byte for byte equal.
    EXPECT_TRUE(WriteCardFile());
    const std::string written = FileOrMissing(AppPaths.GreetingCardPath);
    EXPECT_EQ(written.substr(0, written.find("\r\n")), "Message=Dear Ann,<br />Happy birthday!");
    // The card gave picture 2 a frame width but no frame style; the written card names the style
    // all the same, as 1.
    EXPECT_NE(written.find("0002_FrameStyle=1\r\n"), std::string::npos);
    // Cleared first, so what the next checks see can come only from the file and not from settings
    // still in memory.
    CardSettings = CardSettingsValues{};
    EXPECT_TRUE(ReadCardFile());
    EXPECT_EQ(CardSettings.Images.at(0).Image, cards + "cat.gif");
    EXPECT_TRUE(WriteCardFile());
    EXPECT_EQ(FileOrMissing(AppPaths.GreetingCardPath), written);
}

TEST_F(GreetingCardTest, WriteThatCannotHappenSaysSoAndKeepsTheOldFile) {
    // The write does not create a missing folder; it returns false and leaves the disk unchanged.
    EXPECT_FALSE(WriteCardFile(folder + "no such folder\\card.omc"));
    EXPECT_FALSE(PathExists(folder + "no such folder"));

    const std::string card = folder + "cards\\locked.omc";
    ASSERT_TRUE(WriteBytes(card, "Message=old\r\n"));
    // The read-only attribute makes Windows refuse to open the file for writing while it can still
    // be read, which gives a failed write that can be repeated. It is taken off again afterwards
    // because Windows also refuses to delete such a file.
    ASSERT_TRUE(SetFileAttributesA(card.c_str(), FILE_ATTRIBUTE_READONLY));
    CardSettings.Message = "new";
    EXPECT_FALSE(WriteCardFile(card));
    SetFileAttributesA(card.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileOrMissing(card), "Message=old\r\n");

    EXPECT_TRUE(WriteCardFile(folder + "cards\\fine.omc"));
    // "Message=new" and its line break make 13 characters, so this compares exactly the first
    // line.
    EXPECT_EQ(FileOrMissing(folder + "cards\\fine.omc").substr(0, 13), "Message=new\r\n");

    // The page over a working card that cannot be written: the page shows the card, the caller
    // hears of the card.
    ASSERT_TRUE(WriteBytes(AppPaths.GreetingCardPath, "Message=old\r\n"));
    ASSERT_TRUE(SetFileAttributesA(AppPaths.GreetingCardPath.c_str(), FILE_ATTRIBUTE_READONLY));
    // With any earlier page gone, the text found below must come from the call that returns false.
    // That result speaks of the card alone: the page is still written from the settings in memory.
    DeleteFileA(AppPaths.CardPagePath.c_str());
    EXPECT_FALSE(WriteCardPage(true));
    SetFileAttributesA(AppPaths.GreetingCardPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileOrMissing(AppPaths.GreetingCardPath), "Message=old\r\n");
    EXPECT_NE(FileOrMissing(AppPaths.CardPagePath).find("new"), std::string::npos);
    EXPECT_TRUE(WriteCardPage(true));
}

TEST_F(GreetingCardTest, ShowingASavedCardRewritesTheWorkingCardAndWritesItsPage) {
    const std::string cards = folder + "cards\\";
    ASSERT_TRUE(WriteBytes(cards + "cat.gif", "GIF89a"));
    CardSettings = CardSettingsValues{};
    CardSettings.Message = "Hello\r\nAnn";
    CardSettings.FontFace = "Arial";
    CardSettings.FontSize = 14;
    CardSettings.FontBGColor = -1;
    CardSettings.Padding = "20";
    CardSettings.Number = "2";
    // Number is text and Images is a list; neither sets the other here, so the test keeps both at
    // two.
    CardSettings.Images.resize(2);
    CardSettings.Images[0].Image = cards + "cat.gif";
    CardSettings.Images[0].Width = 40;
    CardSettings.Images[1].Image = cards + "gone.gif";
    ASSERT_TRUE(WriteCardFile(cards + "hello.omc"));
    const std::string saved = FileOrMissing(cards + "hello.omc");

    ProgramTitle = "Ostra Mail";
    CardSettings = CardSettingsValues{};
    ASSERT_TRUE(ReadCardFile(cards + "hello.omc"));
    // Copied before the page is written, so the expected page and card are built from the settings
    // as they were read, whatever the call does to the global.
    CardSettingsValues shown = CardSettings;
    {
        BoxAnswers boxes({"OK"});
        EXPECT_TRUE(WriteCardPage(true));
        // Reading has already emptied the path of gone.gif, so the message has nothing between
        // "File" and "not found", hence the two spaces. Comparing the whole list also proves that
        // one box appeared, and none for cat.gif.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File  not found."}) << "a picture not found reads as no path";
    }
    CardSettingsValues written = shown;
    // WriteCardText gets a copy of its own, which leaves shown untouched for BuildCardPage below.
    EXPECT_EQ(FileOrMissing(AppPaths.GreetingCardPath), WriteCardText(written));
    EXPECT_NE(FileOrMissing(AppPaths.GreetingCardPath), saved) << "the picture not found is no longer named";
    CardPageRequest request;
    // BuildCardPage asks about files through this callback. Here it looks at the real disk, as the
    // expected page must find cat.gif just as the written one did.
    request.FileExists = [](const std::string& p) { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; };
    EXPECT_EQ(FileOrMissing(AppPaths.CardPagePath), BuildCardPage(shown, request).Html);
    EXPECT_NE(FileOrMissing(AppPaths.CardPagePath).find("<!---- IMAGE: cat.gif -->"), std::string::npos);

    // The intro goes to the same path as the card page and replaces it, so the card page has to be
    // checked before this call.
    EXPECT_TRUE(WriteCardIntroPage());
    EXPECT_EQ(FileOrMissing(AppPaths.CardPagePath), CardIntroPage());
}

// What a card says comes back from a browser as text, markup, quotes and "&" included.
TEST_F(GreetingCardTest, MessageWithMarkupIsTextInTheBrowser) {
    CardSettings = CardSettingsValues{};
    // The script would change the document's title if it ran, which leaves a trace the checks
    // below can look for in the finished page.
    CardSettings.Message = "<b>bold?</b> & \"quoted\" <script>document.title='hacked'</script>\r\nline two";
    CardSettings.FontFace = "Arial'><script>document.title='hacked'</script>";
    CardSettings.FontSize = 14;
    CardSettings.FontBGColor = 16777215;
    CardSettings.Opacity = "100";
    CardSettings.Padding = "20";
    CardSettings.MessageWidth = "60";
    CardSettings.MessageHeight = "40";
    CardSettings.Number = "0";
    ASSERT_TRUE(WriteCardPage(true));
    const testing_support::ChromiumRun run = testing_support::ShowInChromium(
        folder + "om_data\\om_system\\", "gcard.htm", "card-message", "card-page-message.png", true);
    ASSERT_TRUE(run.finished) << run.errors;
    // The browser's own output is compared, not the file: it writes "<", ">" and "&" in text as
    // entities but leaves quotes plain. The CR LF of the message has become a "<br>" element.
    EXPECT_NE(run.dom.find("&lt;b&gt;bold?&lt;/b&gt; &amp; \"quoted\" &lt;script&gt;document.title='hacked'&lt;/script&gt;<br>line two"),
              std::string::npos)
        << run.dom;
    EXPECT_EQ(run.dom.find("<title>hacked</title>"), std::string::npos) << run.dom;
    // The closing ">" matters here, since "<b" alone would also match "<br>" and "<body".
    EXPECT_EQ(run.dom.find("<b>"), std::string::npos) << run.dom;
}

// A shared card's face written to leave its font-family value: the page shows, no script
// runs, and nothing the face names is fetched.
TEST_F(GreetingCardTest, AHostileFontFaceStaysInsideItsValueInTheBrowser) {
    CardSettings = CardSettingsValues{};
    CardSettings.Message = "Happy birthday";
    // Quotes, semicolons and angle brackets are written as character references, one of them
    // without its final semicolon, and once as a CSS escape. A check for the plain characters
    // alone would find none of them in this value.
    CardSettings.FontFace = "x&#39;&#59;background:url(http://hostile.test/face.gif)&#59;x:expression(alert(1))&#59;"
                            "x:&apos;&gt;&lt;script&gt;document.title=&#39;hacked&#39;&lt;/script&gt;"
                            "\\27&#59;background-image:url(http://hostile.test/escape.gif)&#59;y:&#x27";
    CardSettings.FontSize = 14;
    CardSettings.FontBGColor = 16777215;
    CardSettings.Number = "0";
    ASSERT_TRUE(WriteCardPage(true));
    const testing_support::ChromiumRun run = testing_support::ShowInChromium(
        folder + "om_data\\om_system\\", "gcard.htm", "card-face", "card-page-face.png", true);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_NE(run.dom.find("Happy birthday"), std::string::npos) << run.dom;
    EXPECT_EQ(run.dom.find("<title>hacked</title>"), std::string::npos) << run.dom;
    EXPECT_EQ(run.dom.find("<script>document"), std::string::npos) << run.dom;
    // A picture request need not leave any mark in the page, so the proxy's log is searched for
    // the host as well.
    EXPECT_EQ(run.proxyLog.find("hostile.test"), std::string::npos) << run.proxyLog;
}

// Every golden page opens in the browser; a screenshot of each lands in the build folder.
class GoldenCardPage : public GreetingCardTest, public testing::WithParamInterface<const char*> {};

// The pages come ready-made from the source tree, so this test needs no card; it asks whether the
// browser loads each one to its end, not whether the text is right.
TEST_P(GoldenCardPage, OpensInTheBrowser) {
    const std::string golden = "Z:" OML_SOURCE_DIR "/tests/cards/golden/";
    const std::string page = GetParam();
    const std::string name = page + ".htm";
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadBytes(golden + name, bytes)) << name;
    // The browser is given a copy in the temporary folder, so the golden file itself is not the
    // one it opens.
    ASSERT_TRUE(WriteBytes(folder + name, bytes));
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder, name, page, "card-page-" + page + ".png", true);
    EXPECT_TRUE(run.finished) << name << "\n" << run.errors;
    EXPECT_NE(run.dom.find("</body>"), std::string::npos) << name << "\n" << run.errors;
}

// Each name serves as file name without ".htm", as part of the screenshot's name and as the test's
// suffix. It must therefore be unique and hold only letters, digits and underscores, as the test
// library demands.
INSTANTIATE_TEST_SUITE_P(Pages, GoldenCardPage,
                         testing::Values("border", "empty", "equal_colours", "gradient_hor", "gradient_vert",
                                         "hostile", "hostile_face", "intro", "missing_files", "pictures_full", "pictures_preview",
                                         "second_colour_only", "sounds_full", "sounds_preview",
                                         "sounds_preview_muted", "text_moving_no_background", "text_preview",
                                         "text_still", "url_mp3", "url_ogg", "url_swf", "url_wav"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
