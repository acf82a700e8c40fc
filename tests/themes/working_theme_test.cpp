// The working theme file and the theme rollback file, written from a stand-in compose form into
// a temporary program folder.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "base/record_line.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "cards/page_scrollbar.h"
#include "compose/compose_window.h"
#include "support/compose_form_fixture.h"
#include "support/program_folder.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"

using testing_support::ComposeFormStandIn;
using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::WriteBytes;

namespace {

// Stands for a double quote inside a stored field, because a bare quote would end the field.
const std::string Q255 = "\xFF";
// One line break as the files store it. A CR LF pair gives one of these, and a blank line between
// paragraphs gives two in a row.
const std::string Break = "\xFE\xFE";

// Gives each test a program folder of its own and resets the globals the theme code reads: the
// paths, the program title, the theme's name and the current theme. Tests write to those globals
// directly, so without this reset one test's theme would leak into the next.
class WorkingThemeTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("wtheme");
        // Parents come before children because CreateDirectoryA makes only the last part of a
        // path. The names are joined straight on, so folder must end in a backslash.
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        // The set is emptied first so that no path into an earlier test's deleted folder is left.
        // Only groups 1 and 4 are filled again, so tests here can't count on paths from other
        // groups.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup4(AppPaths, folder);
        ProgramTitle = "Ostra Mail";
        CurrentThemeName = "Default";
        PutThemeRecord(DefaultThemeRecord(folder));
    }
    void TearDown() override {
        // The follower is process-wide and one test installs it. Left in place, it would be called
        // by later restores, when that test's form is gone.
        SetThemeRestoredFollower(nullptr);
        testing_support::DeleteTree(folder);
    }

    std::string Tmp() const { return FileOrMissing(AppPaths.WorkingThemePath); }
    // The 46 fields of om-theme.tmp; empty when it is missing or not one whole line.
    std::vector<std::string> TmpFields() const {
        const std::string bytes = Tmp();
        std::vector<std::string> fields;
        const std::vector<std::string> lines = RecordLines(bytes);
        // The kinds cover the theme's own 43 fields, and "TTT" adds the subject, message text and
        // tag line at indexes 43 to 45. The closing CR LF is checked apart from the line count, so
        // a line cut off before its ending doesn't pass.
        if (lines.size() != 1 || bytes.substr(bytes.size() - 2) != "\r\n" ||
            !ReadRecordLine(lines[0], std::string(ThemeFieldKinds) + "TTT", fields))
            fields.clear();
        return fields;
    }

    std::string folder;
};

// Whether a value is quoted depends on its field and not on its look: "3" is quoted while 8208128
// stands bare. The line has no CR LF of its own. The empty category is written as "General".
TEST(WorkingThemeLine, HoldsTheThemeThenSubjectTextAndTagLineByteForByte) {
    ThemeRecord theme = DefaultThemeRecord("C:\\OM\\");
    theme[TfCategory] = "";
    theme[TfHomePage] = "<a href=\"http://x.org\">home</a>";
    theme[TfMailToRandom] = "1";
    // The tag line is treated unlike the other texts: its double quotes become single quotes,
    // where the subject and message get 255s.
    EXPECT_EQ(WorkingThemeLine(theme, "Our \"plan\"", "Dear Ann,\r\n\r\nSee \"this\".\r\nBye",
                               "+++ Don't say \"never\" +++"),
              R"("Default","General","C:\OM\om_Data\om_Stationery","3","0","0","100","100","10","0","Arial",)"
              R"(8208128,16777215,"Arial",8208128,16250871,"","2","","1","","1","C:\OM\om_Data\om_MailMe",)"
              R"("<a href=)" + Q255 + "http://x.org" + Q255 + R"(>home</a>",)"
              R"("My Number 1 Tagline is: I LOVE Ostra Mail!",0,0,"1",0,0,1,14149612,8208128,255,11,0,11,2,)"
              R"("10","","1",0,"",)"
              R"("Our )" + Q255 + "plan" + Q255 + R"(",)"
              R"("Dear Ann,)" + Break + Break + "See " + Q255 + "this" + Q255 + "." + Break + R"(Bye",)"
              R"("+++ Don't say 'never' +++")");
}

// CR LF counts as one break, so the blank line in "p1\r\n\r\np2" gives four bytes of 254. A lone
// CR or LF also gives a full pair, and single quotes pass unchanged.
TEST(WorkingThemeLine, EveryLineBreakBecomesTwo254sAndEveryQuoteA255) {
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"one\r\ntwo", "one" + Break + "two"},
        {"p1\r\n\r\np2", "p1" + Break + Break + "p2"},
        {"\r\n", Break},
        {"lone\rcr", "lone" + Break + "cr"},
        {"lone\nlf\n", "lone" + Break + "lf" + Break},
        {"\"q\" 'a'", Q255 + "q" + Q255 + " 'a'"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkingThemeText(c.text), c.expected) << c.text;
}

TEST_F(WorkingThemeTest, BothWritersPutTheFormAndThemeOnOneLineAndMarkTheThemeInPlace) {
    WorkingThemeForm form;
    form.text = "Dear Ann,\r\n\r\nSee \"this\".";
    form.subject = "Our \"plan\"";
    form.tagLine = "+++ From the \"field\" +++";
    for (const bool withSender : {false, true}) {
        SCOPED_TRACE(withSender);
        // Both savers change what they are given, so the held tag line and the theme fields below
        // are set afresh in each round.
        std::string held = "+++ Held \"here\" +++";
        CurrentTheme.Category = "";
        CurrentTheme.YourHomePage = "<a href=\"h\">x</a>";
        // A flag of 2 shows that the file gets "1" for a set flag, not the raw number.
        CurrentTheme.MailToRandom = 2;
        if (withSender) SaveWorkingThemeAndSender(form, held);
        else SaveWorkingTheme(form, held);

        const std::vector<std::string> f = TmpFields();
        ASSERT_EQ(f.size(), 46u) << Tmp();
        EXPECT_EQ(f[TfName], "Default");
        EXPECT_EQ(f[TfCategory], "General");
        EXPECT_EQ(f[TfHomePage], "<a href=" + Q255 + "h" + Q255 + ">x</a>");
        EXPECT_EQ(f[TfMailToRandom], "1");
        EXPECT_EQ(f[43], "Our " + Q255 + "plan" + Q255);
        EXPECT_EQ(f[44], "Dear Ann," + Break + Break + "See " + Q255 + "this" + Q255 + ".");
        // The sender save takes the tag line from its field, the plain save the one held.
        const std::string tag = withSender ? "+++ From the 'field' +++" : "+++ Held 'here' +++";
        EXPECT_EQ(f[45], tag);
        // The tag line argument works both ways: after the save it holds the text as stored, with
        // single quotes. The sender save has replaced the caller's text with the form's.
        EXPECT_EQ(held, tag);
        // The savers also leave the stored forms in the live theme, so the home page now holds
        // 255s until something turns them back.
        EXPECT_EQ(CurrentTheme.Category, "General");
        EXPECT_EQ(CurrentTheme.YourHomePage, "<a href=" + Q255 + "h" + Q255 + ">x</a>");
        // Removed so that the second writer can't pass on the file the first one left.
        DeleteFileA(AppPaths.WorkingThemePath.c_str());
    }
}

// The plain save leaves an earlier file alone for all three texts, even the one holding line
// breaks. The sender save trims blanks only: if nothing is left it deletes the file and doesn't
// touch the settings, otherwise it writes both.
TEST_F(WorkingThemeTest, BlankEditorsKeepOrDeleteTheFile) {
    const std::string old = "\"old line\"\r\n";
    const struct {
        const char* text;
        bool senderWrites;  // else the sender save deletes the file
    } cases[] = {
        {"", false},
        {"     ", false},
        {"  \r\n \r\n  ", true},  // line breaks are left after trimming blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        WorkingThemeForm form;
        form.text = c.text;
        form.fromName = "Ann";
        std::string tagLine;
        WriteBytes(AppPaths.WorkingThemePath, old);
        // A marker value, so that a sender save which stops early can be told from one that copied
        // the name "Ann".
        Settings.Name.YourName = "before";
        SaveWorkingTheme(form, tagLine);
        EXPECT_EQ(Tmp(), old);
        SaveWorkingThemeAndSender(form, tagLine);
        if (c.senderWrites) {
            const std::vector<std::string> f = TmpFields();
            ASSERT_EQ(f.size(), 46u) << Tmp();
            // Together these two checks accept blanks around the breaks but nothing else: with the
            // 254s removed only blanks may remain, and at least one whole pair must have been
            // there.
            EXPECT_EQ(ansi::Trim(ansi::RemoveChars(f[44], "\xFE")), "");
            EXPECT_NE(f[44].find(Break), std::string::npos);
            EXPECT_EQ(Settings.Name.YourName, "Ann");
        } else {
            EXPECT_FALSE(PathExists(AppPaths.WorkingThemePath));
            EXPECT_EQ(Settings.Name.YourName, "before");
        }
    }
}

TEST_F(WorkingThemeTest, TheSenderSaveCopiesTheFieldsIntoTheSettingsAndTheLogCheck) {
    // Read from a stand-in compose form, as the compose window's close reads its own.
    ComposeFormStandIn form;
    for (const bool logged : {true, false}) {
        form.Set(ComposeId::Editor, "Hello");
        const std::pair<int, const char*> fields[] = {
            {ComposeId::FromName, "Ann Smith"}, {ComposeId::Signature, "Annie"},
            {ComposeId::FromAddress, "Ann@Example.COM"}, {ComposeId::ToNick, "Bobby"},
            {ComposeId::Server, "Mail.Example.com"}, {ComposeId::Hello, "Hi"},
            {ComposeId::Re, "About"}, {ComposeId::Bye, "Cheers"}};
        for (const auto& [id, text] : fields) form.Set(id, text);
        form.SetLogChecked(logged);
        // Set to the opposite of the check box, so the expected value can only come from the save.
        Settings.Name.LogReplies = logged ? 0 : 1;
        SaveComposeWorkingThemeAndSender(form.window());

        const NameKeys& n = Settings.Name;
        EXPECT_EQ(n.LogReplies, logged ? 1 : 0);
        EXPECT_EQ(n.YourName, "Ann Smith");
        EXPECT_EQ(n.YourNick, "Annie");
        // Only the address is put in lower case; the server name two checks below keeps its
        // capitals.
        EXPECT_EQ(n.YourAddress, "ann@example.com");
        EXPECT_EQ(n.ToNick, "Bobby");
        EXPECT_EQ(n.YourSMTPServer, "Mail.Example.com");
        EXPECT_EQ(n.YourHello, "Hi");
        EXPECT_EQ(n.YourRe, "About");
        EXPECT_EQ(n.YourBye, "Cheers");
        EXPECT_EQ(TmpFields().size(), 46u);
    }
}

// A theme unlike the default one in every kind of field.
ThemeRecord WinterTheme(const std::string& folder) {
    ThemeRecord r = DefaultThemeRecord(folder);
    // The comma shows that the quotes around a field protect it: a reader that split at commas
    // alone would get a field too many.
    r[TfName] = "Winter, Sun";
    r[TfCategory] = "";
    r[TfHomePage] = "<a href=\"http://x.org\">home</a>";
    r[TfColor] = "255";
    r[TfMoveVertical] = "2";
    r[TfFullScreenFlag] = "0";
    r[TfSize] = "14";
    // Font styles add up: 1 is bold and 2 is italic, so 3 is both, and the quoted font's 1 is bold
    // without italic.
    r[TfFontStyle] = "3";
    r[TfQuotedFontStyle] = "1";
    r[TfMailToPosition] = "C";
    r[TfMailToRandom] = "1";
    r[TfNoAdLine] = "1";
    r[TfScriptFile] = "C:\\s.htm";
    return r;
}

// Makes r the current theme. The name, the random flag and the no-ad flag are set from the same
// record besides PutThemeRecord, so that a following save sees values that agree.
void UseTheme(const ThemeRecord& r) {
    PutThemeRecord(r);
    CurrentThemeName = r[TfName];
    CurrentTheme.MailToRandom = r[TfMailToRandom] == "1";
    CurrentTheme.NoAdLine = static_cast<int>(RecordNumber(r[TfNoAdLine]));
}

TEST_F(WorkingThemeTest, TheRollbackPutsBackEveryFieldWithTheStyleFlags) {
    const ThemeRecord winter = WinterTheme(folder);
    UseTheme(winter);
    SaveThemeRollback();
    // The file should differ from the theme only in the home page, whose quotes are stored as
    // 255s. The live theme keeps its real quotes, unlike after a working save.
    ThemeRecord stored = winter;
    stored[TfHomePage] = "<a href=" + Q255 + "http://x.org" + Q255 + ">home</a>";
    EXPECT_EQ(FileOrMissing(AppPaths.ThemeRollbackPath), WriteThemeLine(stored) + "\r\n");
    EXPECT_EQ(CurrentTheme.YourHomePage, winter[TfHomePage]);

    // The editor changes the theme, the quoted font among it; Cancel restores the lot.
    ThemeRecord changed = PlainTextThemeRecord(folder);
    changed[TfName] = "Other";
    changed[TfQuotedFontStyle] = "2";
    changed[TfMailToRandom] = "0";
    UseTheme(changed);
    // Style 2 is italic alone, so bold is off here. Without this check, the 1 expected after the
    // restore could be a leftover from the first theme.
    ASSERT_EQ(CurrentTheme.QuotedBold, 0);
    RestoreThemeRollback();
    // This compares the whole record, so the empty category must come back empty, not as
    // "General", and the home page must have quotes instead of 255s.
    EXPECT_EQ(CurrentThemeRecord().field, winter.field);
    EXPECT_EQ(CurrentThemeName, "Winter, Sun");
    EXPECT_EQ(CurrentTheme.NoAdLine, 1);
    EXPECT_EQ(CurrentTheme.MailToRandom, 1);
    EXPECT_EQ(CurrentTheme.Bold, 1);
    EXPECT_EQ(CurrentTheme.Italic, 1);
    EXPECT_EQ(CurrentTheme.QuotedBold, 1);
    EXPECT_EQ(CurrentTheme.QuotedItalic, 0);
}

TEST_F(WorkingThemeTest, AHomePageLeftWith255sByAWorkingSaveGetsItsQuotesBackFromTheRollbackSave) {
    WorkingThemeForm form;
    form.text = "text";
    std::string tagLine;
    CurrentTheme.YourHomePage = "say \"hi\"";
    SaveWorkingTheme(form, tagLine);
    // This is the state the test needs: the working save has left 255s in the live home page.
    ASSERT_EQ(CurrentTheme.YourHomePage, "say " + Q255 + "hi" + Q255);
    SaveThemeRollback();
    // The rollback save turns every 255 of the home page back into a quote, including those it
    // didn't put there itself.
    EXPECT_EQ(CurrentTheme.YourHomePage, "say \"hi\"");
    CurrentTheme.YourHomePage = "changed";
    RestoreThemeRollback();
    EXPECT_EQ(CurrentTheme.YourHomePage, "say \"hi\"");
}

TEST_F(WorkingThemeTest, RestoringRefreshesTheComposeFieldsAndTitleLoadsTheBarColoursAndClosesTheEditor) {
    ThemeRecord winter = WinterTheme(folder);
    winter[TfStationery] = "C:\\Pics\\snow.jpg";
    winter[TfMidi] = "C:\\Music\\bells.mid";
    // An empty path must clear the field, which is why each round first puts "old.wav" into it.
    // For the other files the form shows the name without its folder.
    winter[TfWav] = "";
    winter[TfMailToPicture] = "C:\\OM\\om_Data\\om_MailMe\\me.gif";
    winter[TfFace] = "Verdana";
    UseTheme(winter);
    SaveThemeRollback();
    UseTheme(PlainTextThemeRecord(folder));
    // The entry is in capitals while the theme is "Winter, Sun", so it must be found in spite of
    // the case. The numbers run from 0 to 9 so that a colour shows its place: Quick comes first
    // and Track tenth.
    WriteBytes(AppPaths.ThemeScrollbarPath,
               "\"WINTER, SUN\",0,1,2,3,4,5,6,7,8,9,0,0,0,\"\",\"\",\"\"\r\n");

    // Start-up installs the compose window's refresh.
    SetThemeRestoredFollower(RefreshComposeThemeFields);
    ComposeFormStandIn form;
    for (const int isNew : {1, 0}) {
        form.Set(ComposeId::WavField, "old.wav");
        form.state().opening.ComposeIsNewMessage = isNew;
        ThemeEditor.ThemeEditorWindow = CreateWindowExA(0, "STATIC", "editor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        // Kept apart because the restore sets the global to null, and the old handle is needed to
        // see that the window is gone.
        const HWND editor = ThemeEditor.ThemeEditorWindow;
        ThemeScrollbarColors = ScrollbarColorSet{};
        RestoreThemeRollback();

        EXPECT_EQ(form.Text(ComposeId::FontField), "Verdana,  14pt Bold Italic ");
        EXPECT_EQ(form.Text(ComposeId::StationeryField), "snow.jpg");
        EXPECT_EQ(form.Text(ComposeId::MidiField), "bells.mid");
        EXPECT_EQ(form.Text(ComposeId::WavField), "");
        EXPECT_EQ(form.Text(ComposeId::MailMeField), "me.gif");
        EXPECT_EQ(testing_support::TempProgramFolder::TextOf(form.window()),
                  isNew ? "Ostra Mail - QUICK Message - Theme: Winter, Sun"
                        : "Ostra Mail - QUICK Reply - Theme: Winter, Sun");
        EXPECT_EQ(ThemeScrollbarColors.Quick, 0);
        EXPECT_EQ(ThemeScrollbarColors.Track, 9);
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(ThemeEditor.ThemeEditorWindow, nullptr);
    }
}

TEST_F(WorkingThemeTest, AMissingOrDamagedRollbackLeavesTheThemeButStillClosesTheEditor) {
    // This line has no CR LF yet. The last two cases add it after the damage, so it is the fields
    // that are wrong and not the line ending.
    const std::string good = WriteThemeLine(WinterTheme(folder));
    const struct {
        const char* what;
        std::string bytes;  // "<missing>" for no file
    } cases[] = {
        {"missing", "<missing>"},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2) + "\r\n"},
        {"a field too many", good + ",7\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the "missing" case could find a rollback file, and no case depends on the
        // one before it.
        DeleteFileA(AppPaths.ThemeRollbackPath.c_str());
        if (c.bytes != "<missing>") WriteBytes(AppPaths.ThemeRollbackPath, c.bytes);
        ThemeRecord current = PlainTextThemeRecord(folder);
        current[TfName] = "Mine";
        UseTheme(current);
        ThemeEditor.ThemeEditorWindow = CreateWindowExA(0, "STATIC", "editor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        const HWND editor = ThemeEditor.ThemeEditorWindow;
        RestoreThemeRollback();
        // A rollback is taken whole or not at all: even the readable first half of the cut line
        // changes no field.
        EXPECT_EQ(CurrentThemeRecord().field, current.field);
        EXPECT_EQ(CurrentThemeName, "Mine");
        EXPECT_FALSE(IsWindow(editor));
    }
}

// The weight is always named and " Italic" follows it, so style 2 reads "Normal Italic". Two
// spaces follow the comma and one blank ends the text.
TEST_F(WorkingThemeTest, TheFontDescriptionNamesFaceSizeAndStyle) {
    const struct {
        const char* face;
        int size;
        int style;
        const char* expected;
    } cases[] = {
        {"Arial", 11, 0, "Arial,  11pt Normal "},
        {"Times New Roman", 9, 1, "Times New Roman,  9pt Bold "},
        {"Tahoma", 12, 2, "Tahoma,  12pt Normal Italic "},
        {"Verdana", 36, 3, "Verdana,  36pt Bold Italic "},
    };
    for (const auto& c : cases) {
        ThemeRecord r = DefaultThemeRecord(folder);
        r[TfFace] = c.face;
        r[TfSize] = std::to_string(c.size);
        r[TfFontStyle] = std::to_string(c.style);
        PutThemeRecord(r);
        EXPECT_EQ(MessageFontDescription(), c.expected);
    }
}

}  // namespace
