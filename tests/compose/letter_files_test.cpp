// Letter files in the compose editor: pages merged at "YOUR TEXT HERE", plain files pasted, and
// packages made by Debian's gcab unpacked with the system's cabinet library.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/letter_package.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/dialog_fixture.h"
#include "support/host_commands.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/text_checks.h"
#include "text/text_util.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"

using testing_support::ComposeFormStandIn;

namespace {

using testing_support::Contains;
using testing_support::NoCr;

// The picker answers with these paths in turn (an empty one: nothing chosen) and keeps what it
// was asked.
std::deque<std::string> pickerAnswers;
// One entry is added for each call of the picker, before its answer is looked up, so the tests can
// tell how often they were asked as well as with what. In the picture package test entry 0 is the
// pick of the letter file and entry 1 the pick of a picture.
std::vector<FilePick> picksAsked;
FilePicked FakePicker(HWND, const FilePick& pick) {
    picksAsked.push_back(pick);
    // An unexpected extra call counts as nothing chosen instead of reading the front of an empty
    // queue, which would be undefined.
    if (pickerAnswers.empty()) return {0, ""};
    // Copied, not referenced: pop_front destroys the element.
    const std::string path = pickerAnswers.front();
    pickerAnswers.pop_front();
    return {path.empty() ? 0 : 1, path};
}

// Runs a shell script on the host and waits for it; false when it did not finish.
bool RunHostScript(const std::string& folder, const std::string& name, const std::string& body) {
    // The script changes to the host folder first, so the body can use bare file names. The done
    // file is given by its full path and touched on a line of its own, so it appears even when the
    // body fails. A true result therefore means the script ran to its end, not that its command
    // succeeded.
    const std::string host = testing_support::HostPathOf(folder);
    const std::string done = name + ".done";
    testing_support::WriteBytes(folder + name + ".sh", "cd '" + host + "' && " + body + "\ntouch '" + host + done + "'\n");
    return testing_support::RunHostCommand("Z:\\bin\\sh " + host + name + ".sh", folder + done, 60000);
}

// A cabinet of the named files of `folder`, made by gcab (compressed), in that folder.
bool MakeCabinet(const std::string& folder, const std::string& cab, const std::vector<std::string>& names) {
    // Each name is quoted, so "Spring Day.omf" stays one argument.
    std::string command = "gcab -c -z '" + cab + "'";
    for (const std::string& name : names) command += " '" + name + "'";
    // The cabinet must be looked for as well, because RunHostScript also returns true after a gcab
    // command that failed.
    return RunHostScript(folder, "make", command) && testing_support::PathExists(folder + cab);
}

// Renames members in the cabinet's bytes (same lengths): gcab itself stores only clean names.
void RenameMembers(const std::string& cab, const std::vector<std::pair<std::string, std::string>>& renames) {
    std::string bytes;
    // A failed ASSERT leaves only this function; the calling test runs on and has to notice a
    // cabinet that was not renamed by other means.
    ASSERT_TRUE(testing_support::ReadBytes(cab, bytes));
    for (const auto& [from, to] : renames) {
        // A name of another length would shift all that follows it in the cabinet and make the
        // stored offsets wrong.
        ASSERT_EQ(from.size(), to.size());
        // Cabinet names end in a zero byte. Searching with it finds the text only where a name
        // ends there, and the zero itself is left in place by the replacement, which covers just
        // from.size() bytes.
        const size_t at = bytes.find(from + '\0');
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
    }
    ASSERT_TRUE(testing_support::WriteBytes(cab, bytes));
}

// Gives each test its own program folder and puts the global paths, settings, theme and outgoing
// body back to a known state, since the code under test reads and writes these globals. FakePicker
// stands in for the file dialog from the end of SetUp until TearDown. Tests put their letter files
// in `user` and look for unpacked members under Unpacked().
class LetterFilesTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        folder = testing_support::NewTempFolderPath("letters");
        // CreateDirectoryA makes one level only, so parents come first; the empty name makes the
        // folder itself.
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_System", "user"})
            ASSERT_TRUE(CreateDirectoryA((folder + sub).c_str(), nullptr)) << sub;
        user = folder + "user\\";
        ProgramFolder = folder;
        // Emptied before the two groups are filled from the folder, so that no path set by an
        // earlier test survives in a member they leave alone.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        Settings = SettingsValues{};
        CurrentThemeName = "Default";
        PutThemeRecord(DefaultThemeRecord(folder));
        CommandLine.clear();
        OutgoingMessage.Body.clear();
        pickerAnswers.clear();
        picksAsked.clear();
        SetFilePicker(FakePicker);
    }
    void TearDown() override {
        // The picker is a global hook: without this, tests that run later would still get
        // FakePicker and its queue.
        SetFilePicker(nullptr);
        testing_support::DeleteTree(folder);
    }
    // Read from AppPaths at each call; the backslash lets a file name be appended directly.
    std::string Unpacked() const { return AppPaths.PackageTempFolder + "\\"; }

    // Both end in a backslash, so names are appended without a separator.
    std::string folder, user;
};

std::string SelectedText(HWND editor) {
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // EM_GETSELTEXT takes no buffer size and writes a closing zero, hence the extra byte. With
    // nothing selected the buffer is one byte long and the result is empty.
    std::string text(static_cast<size_t>(range.cpMax - range.cpMin) + 1, '\0');
    // The message returns the count without the zero, which cuts the string to the text itself.
    text.resize(static_cast<size_t>(SendMessageA(editor, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

}  // namespace

// Each case opens a fresh form and loads one file. A .htm page takes the whole editor text in at
// its marker, wherever the caret is: the reply appears complete although the caret stands at 1. An
// .html file goes in at the caret instead, so "ab" becomes "a<b>bold</b>b". A file that is not
// there leaves the text alone and shows one box.
TEST_F(LetterFilesTest, PagesAreMergedAndOtherFilesPastedAtTheCaret) {
    const std::string page = "<html><body style=\"font-size:9pt; color:#336699\">\r\nYOUR TEXT HERE\r\n</body></html>";
    testing_support::WriteBytes(user + "letter.htm", page);
    testing_support::WriteBytes(user + "source.html", "<b>bold</b>");
    // The expected form of [QUOTE]; its border colour 336699 is the one in the body style of
    // `page`.
    const std::string quote =
        "<BLOCKQUOTE STYLE=\"MARGIN-LEFT: 50px; MARGIN-RIGHT: 50px; PADDING: 20px; BORDER: #336699 2px dotted\">";
    struct Case {
        const char* what;
        const char* file;
        const char* editor;
        // With 0, a reply, the marker is put in again behind the quotation and selected, ready for
        // more text. With 1 the page keeps only what the merge left there.
        int isNew;
        std::string result;
        const char* selected;  // the selection afterwards
        size_t boxes;
    } cases[] = {
        {"a page into an empty editor", "letter.htm", "", 1, page, "YOUR TEXT HERE", 0},
        {"a reply merged with its quotation", "letter.htm", "Thanks.\r\n[QUOTE]\r\nold words\r\n[UNQUOTE]", 0,
         "<html><body style=\"font-size:9pt; color:#336699\">\r\nThanks.\r\n" + quote +
             "old words\r\n</BLOCKQUOTE>\r\n\r\nYOUR TEXT HERE\r\n\r\n</body></html>",
         "YOUR TEXT HERE", 0},
        {"an .html file is pasted as source", "source.html", "ab", 1, "a<b>bold</b>b", "", 0},
        {"a missing file loads nothing", "none.htm", "kept", 1, "kept", "", 1},
    };
    for (const Case& c : cases) {
        ComposeOpening opening;
        opening.ComposeIsNewMessage = c.isNew;
        ComposeFormStandIn form(opening);
        HWND editor = GetDlgItem(form.window(), ComposeId::Editor);
        form.Set(ComposeId::Editor, c.editor);
        // Between the two letters of "ab"; in the empty editor the control holds the caret at 0.
        CHARRANGE caret{1, 1};
        SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        // A path from an earlier load: the picker must be opened with it, and the setting must
        // then change to the new choice.
        Settings.Name.YourScriptFile = "C:\\last.htm";
        pickerAnswers = {user + c.file};
        picksAsked.clear();
        BoxAnswers boxes;
        LoadLetterFile(form.window());
        EXPECT_EQ(NoCr(form.Text(ComposeId::Editor)), NoCr(c.result)) << c.what;
        EXPECT_EQ(SelectedText(editor), c.selected) << c.what;
        EXPECT_EQ(boxes.Texts().size(), c.boxes) << c.what;
        ASSERT_EQ(picksAsked.size(), 1u);
        EXPECT_EQ(picksAsked[0].path, "C:\\last.htm");
        EXPECT_EQ(picksAsked[0].filter, ".txt.html.cab.imf.imw.omf.imn.imi.tag");
        // The setting changes even when the load fails, but then it holds the path in lower case,
        // whereas a loaded file keeps its case. The box count tells the two apart.
        EXPECT_EQ(Settings.Name.YourScriptFile, c.boxes ? ansi::Lower(user + c.file) : user + c.file) << c.what;
        EXPECT_EQ(form.state().FindFromStart, 1) << c.what;
    }
}

// Follows the three ways out of the question about a missing marker. Yes drops "my words" and
// shows the page as it is. No leads to a second box: Cancel there restores the text, while OK
// reads the page again after the edit and merges. In that last case the marker gives way to "my
// words" and a line end, and none is added back because the message is new.
TEST_F(LetterFilesTest, APageWithoutTheMarkerAsksBeforeTouchingTheText) {
    const std::string plain = "<html><body>no region</body></html>";
    const std::string marked = "<html><body>YOUR TEXT HERE</body></html>";
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        bool editInPad;  // the note pad puts the marker in while it is open
        std::string result;
    } cases[] = {
        {"Yes clears the text and loads the page", {"Yes"}, false, plain},
        {"Cancel puts the text back", {"No", "Cancel"}, false, "my words"},
        {"edited in the note pad and checked again", {"No", "OK"}, true,
         "<html><body>my words\r\n</body></html>"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the note pad case overwrites it with the marked
        // page.
        testing_support::WriteBytes(user + "plain.htm", plain);
        ComposeOpening opening;
        opening.ComposeIsNewMessage = 1;
        ComposeFormStandIn form(opening);
        form.Set(ComposeId::Editor, "my words");
        pickerAnswers = {user + "plain.htm"};
        // The note pad runs on this thread: a timer inside its loop plays the user's edit and
        // closes it.
        static std::string padFile, padText;
        // Handed over in statics, because a lambda used as a timer procedure cannot capture
        // anything.
        padFile = user + "plain.htm";
        padText = marked;
        UINT_PTR timer = 0;
        if (c.editInPad)
            timer = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) {
                HWND pad = nullptr;
                EnumThreadWindows(
                    GetCurrentThreadId(),
                    [](HWND w, LPARAM found) {
                        // The pad is recognised by the file name in its title; the comparison is
                        // in lower case and hidden windows are passed over.
                        if (IsWindowVisible(w) && Contains(ansi::Lower(testing_support::TextOf(w)), "plain.htm"))
                            *reinterpret_cast<HWND*>(found) = w;
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&pad));
                // The timer repeats every 300 ms, so a tick that comes before the pad is open
                // simply waits for the next one.
                if (!pad) return;
                // The file must be written before the pad closes, since the page is checked again
                // once it has gone. WM_CLOSE is posted, not sent, so this callback returns before
                // the window is destroyed.
                testing_support::WriteBytes(padFile, padText);
                PostMessageA(pad, WM_CLOSE, 0, 0);
            });
        // Declared outside the block so that the texts outlive the BoxAnswers object.
        std::vector<std::string> texts;
        {
            BoxAnswers boxes(c.answers);
            LoadLetterFile(form.window());
            texts = boxes.Texts();
        }
        // A timer without a window is known only by the id that SetTimer returned, and would go on
        // firing in later cases.
        if (timer) KillTimer(nullptr, timer);
        EXPECT_EQ(NoCr(form.Text(ComposeId::Editor)), NoCr(c.result)) << c.what;
        ASSERT_GE(texts.size(), 1u) << c.what;
        EXPECT_EQ(NoCr(texts[0]), NoCr("This .HTM file does not contain:\r\n\r\nYOUR TEXT HERE\r\n\r\n"
                                       "Do you want to clear the current text first?"));
        // Only the cases that begin with No reach the second box.
        if (c.answers.size() > 1) {
            ASSERT_GE(texts.size(), 2u) << c.what;
            EXPECT_TRUE(Contains(texts[1], "Please put this text in the .HTM script.")) << c.what;
        }
    }
}

// Takes a page package through the whole path: the unpack folder is emptied, the members written,
// the page rewritten under the package's name, and the result loaded into the editor with its
// marker selected.
TEST_F(LetterFilesTest, APagePackageIsUnpackedAndItsPageCleaned) {
    // The package's name has a blank: it keeps it, and the page gets the name lower-cased.
    ASSERT_TRUE(testing_support::WriteBytes(
        user + "flavor.htm",
        "<html>\n<BODY X-FDIS=\"1\" text=black>\n<IMG src=\"C:\\Pics\\sun.gif\">\n"
        "<TD id=INCREDITEXTREGION>&nbsp;</TD>\n</BODY></html>"));
    ASSERT_TRUE(testing_support::WriteBytes(user + "content.ini", "[x]"));
    ASSERT_TRUE(testing_support::WriteBytes(user + "sun.gif", "GIF89a"));
    ASSERT_TRUE(MakeCabinet(user, "Spring Day.omf", {"flavor.htm", "content.ini", "sun.gif"}));
    CreateDirectoryA(Unpacked().c_str(), nullptr);
    // Planted to show that what an earlier package left behind is removed before unpacking.
    testing_support::WriteBytes(Unpacked() + "left.txt", "from before");

    ComposeOpening opening;
    opening.ComposeIsNewMessage = 1;
    ComposeFormStandIn form(opening);
    pickerAnswers = {user + "Spring Day.omf"};
    BoxAnswers boxes;
    LoadLetterFile(form.window());

    EXPECT_TRUE(testing_support::PathExists(user + "Spring Day.omf"));
    EXPECT_FALSE(testing_support::PathExists(user + "Spring_Day.omf"));
    EXPECT_FALSE(testing_support::PathExists(Unpacked() + "left.txt"));
    // content.ini is dropped after unpacking, and flavor.htm is replaced by the page named after
    // the package.
    EXPECT_FALSE(testing_support::PathExists(Unpacked() + "content.ini"));
    EXPECT_FALSE(testing_support::PathExists(Unpacked() + "flavor.htm"));
    EXPECT_TRUE(testing_support::PathExists(Unpacked() + "sun.gif"));
    std::string page;
    ASSERT_TRUE(testing_support::ReadBytes(Unpacked() + "spring day.htm", page));
    EXPECT_EQ(page,
              "<html>\r\n<BODY text=black>\r\n<IMG src=\"sun.gif\">\r\n<TD >\r\n\r\n<!-- OM TEXT START -->\r\n"
              "YOUR TEXT HERE\r\n<!-- OM TEXT END -->\r\n\r\n</TD>\r\n</BODY></html>");
    // The editor holds the page with its picture found beside it, and the marker selected.
    const std::string text = form.Text(ComposeId::Editor);
    EXPECT_TRUE(Contains(text, "<BODY text=black>")) << text;
    // On disk the page says just "sun.gif"; in the editor the picture carries the full unpack
    // folder. Case is ignored because the two paths may be spelled differently.
    EXPECT_TRUE(Contains(ansi::Lower(text), ansi::Lower(Unpacked()) + "sun.gif")) << text;
    EXPECT_EQ(SelectedText(GetDlgItem(form.window(), ComposeId::Editor)), "YOUR TEXT HERE");
    EXPECT_EQ(CurrentMessage.Subject, Unpacked() + "spring day.htm");
    // The setting remembers the package that was picked, while the subject above names the page
    // that came out of it.
    EXPECT_EQ(Settings.Name.YourScriptFile, user + "Spring Day.omf");
    EXPECT_TRUE(boxes.Texts().empty());
}

// With no page among the members there is nothing to merge. A box tells where the files went, and
// a second pick follows that starts in the unpack folder and is limited to pictures. The same
// cabinet serves both passes, so it must survive being unpacked.
TEST_F(LetterFilesTest, APicturePackageEndsWithItsFolderAndAPickerOfItsPictures) {
    ASSERT_TRUE(testing_support::WriteBytes(user + "rose.gif", "GIF89a"));
    ASSERT_TRUE(testing_support::WriteBytes(user + "readme.txt", "x"));
    ASSERT_TRUE(MakeCabinet(user, "flowers.cab", {"rose.gif", "readme.txt"}));
    for (bool chosen : {true, false}) {
        ComposeFormStandIn form;
        form.Set(ComposeId::Editor, "ab");
        // Two answers are queued: first the package, then a picture or an empty path for a
        // cancelled second pick.
        pickerAnswers = {user + "flowers.cab", chosen ? Unpacked() + "rose.gif" : ""};
        picksAsked.clear();
        BoxAnswers boxes;
        LoadLetterFile(form.window());
        const std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(NoCr(texts[0]), NoCr(user + "flowers.cab\r\nextracted in:\r\n" + Unpacked()));
        ASSERT_EQ(picksAsked.size(), 2u);
        EXPECT_EQ(picksAsked[1].path, Unpacked());
        EXPECT_EQ(picksAsked[1].filter, ".png.gif.jpg.jpe.wmf.bmp");
        const std::string text = form.Text(ComposeId::Editor);
        // A chosen picture goes in as a picture, not as its bytes.
        EXPECT_EQ(Contains(text, "<img src=\"" + Unpacked() + "rose.gif\""), chosen) << text;
        EXPECT_FALSE(Contains(text, "GIF89a"));
    }
}

TEST_F(LetterFilesTest, HostileMembersAreNeverWrittenOutsideTheFolder) {
    const std::string source = folder + "source\\";
    const std::string target = folder + "target\\";
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(target.c_str(), nullptr);
    for (const char* name : {"plain.gif", "PPPPPPomlevil1.htm", "RRRomlevil2.htm", "Somlevil3.htm", "QQQQQQQevil4"})
        ASSERT_TRUE(testing_support::WriteBytes(source + name, "bad"));
    // Far larger than its package: zeros shrink to almost nothing.
    ASSERT_TRUE(testing_support::WriteBytes(source + "big.bin", std::string(3 << 20, '\0')));
    ASSERT_TRUE(MakeCabinet(source, "bad.cab",
                            {"plain.gif", "PPPPPPomlevil1.htm", "RRRomlevil2.htm", "Somlevil3.htm", "QQQQQQQevil4",
                             "big.bin"}));
    RenameMembers(source + "bad.cab", {{"PPPPPPomlevil1.htm", "..\\..\\omlevil1.htm"},
                                       {"RRRomlevil2.htm", "C:\\omlevil2.htm"},
                                       {"Somlevil3.htm", "\\omlevil3.htm"},
                                       {"QQQQQQQevil4", "sub\\..\\evil4"}});
    // The cabinet really carries those names (cabextract lists each ".." as "xx").
    ASSERT_TRUE(RunHostScript(source, "list", "cabextract -l bad.cab > list.txt"));
    std::string listing;
    testing_support::ReadBytes(source + "list.txt", listing);
    EXPECT_TRUE(Contains(listing, "xx/xx/omlevil1.htm")) << listing;

    PackageLimits limits;
    // 1 MiB for a member, against the 3 MiB that big.bin unpacks to; plain.gif with its three
    // bytes stays far below.
    limits.maxMemberBytes = 1 << 20;
    const PackageUnpacking unpacked = UnpackPackageInto(source + "bad.cab", target, limits);
    EXPECT_TRUE(unpacked.opened);
    EXPECT_EQ(unpacked.written, std::vector<std::string>{"plain.gif"});
    // Of the six members one is written; the four renamed ones and big.bin are skipped, and the
    // unpacking goes on past them.
    EXPECT_EQ(unpacked.skipped.size(), 5u);
    // Nothing besides plain.gif may remain, so not even the beginning of big.bin.
    EXPECT_EQ(testing_support::Snapshot(target).size(), 1u);
    // The places the four names would lead to if they were resolved from the target folder or
    // taken as absolute paths.
    for (const std::string& outside : {folder + "omlevil1.htm", folder + "..\\omlevil1.htm", std::string("C:\\omlevil2.htm"),
                                       std::string("C:\\omlevil3.htm"), target + "evil4", folder + "evil4"})
        EXPECT_FALSE(testing_support::PathExists(outside)) << outside;

    // Member count and total size stop the unpacking; not a cabinet at all opens nothing.
    limits = PackageLimits{};
    limits.maxMembers = 1;
    // Emptied, so that the plain.gif of the first run cannot be mistaken for a result of the
    // second.
    testing_support::DeleteTree(target);
    CreateDirectoryA(target.c_str(), nullptr);
    const PackageUnpacking counted = UnpackPackageInto(source + "bad.cab", target, limits);
    EXPECT_TRUE(counted.stopped);
    EXPECT_EQ(counted.written.size(), 1u);
    // This file holds only the text "bad", so it fails as a cabinet in spite of having existed as
    // a member of one.
    EXPECT_FALSE(UnpackPackageInto(source + "plain.gif", target).opened);
}
