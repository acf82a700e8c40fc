// The tag-line dialog driven as a user would, and the compose form's tag-line and sender-name
// fields.
#include "compose/tag_line_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/tag_lines.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "send/outgoing_message.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/dialog_fixture.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/window_watch.h"
#include "support/file_pick_answers.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"

namespace {

using namespace TagLineId;
using Step = std::function<void(HWND)>;

// A button as a click reaches the dialog, answered before the step goes on.
using testing_support::Press;
// A radio button clicked: it is checked, then reports the click.
void Pick(HWND d, int id) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); }
// Replaces the control's whole text at once and sends no key presses, so what an earlier step left
// there is gone.
void Type(HWND d, int id, const std::string& text) { SetDlgItemTextA(d, id, text.c_str()); }
// Gives the id of the checked mode button, or 0 when none of the three is checked, so comparing
// the result with a mode's id also catches a dialog that opened with no mode chosen.
int Checked(HWND d) {
    for (int id : {Random, Fixed, None})
        if (IsDlgButtonChecked(d, id) == BST_CHECKED) return id;
    return 0;
}

using testing_support::AnswerPick;
using testing_support::g_answer;
using testing_support::g_asked;

// Each test starts from default settings, no theme tag file and its own temporary folder. The
// dialog reads and writes globals (Settings, CurrentTheme, ProgramFolder), so SetUp resets them;
// otherwise one test's OK would decide how the next one's dialog opens.
class TagLineDialogTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        // Points the program at the temporary folder, so paths built from ProgramFolder, such as
        // the picker's starting folder, can be compared exactly.
        ProgramFolder = program.Path();
        Settings = SettingsValues{};
        CurrentTheme.ThemeTagFile.clear();
        // The order matters to the search tests: the third line is empty, and the fifth and
        // seventh contain "love" in different cases.
        tagFile = program.Write("Sayings.tag",
                                "one\r\ntwo\r\n\r\nfour\r\nI LOVE YOU\r\nsix\r\nLove me do\r\neight\r\n");
        g_asked.clear();
        g_answer = {};
        // Choosing a file would otherwise need a real picker; AnswerPick replies with g_answer and
        // records each question in g_asked.
        SetFilePicker(AnswerPick);
    }
    // The picker is a global hook that outlives the fixture, so it is taken out again for the
    // tests that follow.
    void TearDown() override { SetFilePicker(nullptr); }

    // Opens the dialog, runs the steps in it; the last step must close it.
    TagLineDialogOutcome Run(std::vector<Step> steps, HWND compose = nullptr) {
        std::vector<testing_support::WindowSteps::Step> run;
        // The tests' steps return nothing while WindowSteps wants a bool, so each is wrapped to
        // report true once it has run.
        for (Step& step : steps) run.push_back([step = std::move(step)](HWND d) { step(d); return true; });
        // The dialog is recognised by its Ok button among this thread's windows, since
        // ShowTagLineDialog hands out no window handle while it is open.
        testing_support::WindowSteps ticking([] { return testing_support::ThreadWindowWith(Ok); }, 15000);
        TagLineDialogOutcome outcome;
        // The steps are handed over before the dialog opens because the call showing it comes back
        // only after it has closed.
        ticking.Run(std::move(run), [&] { outcome = ShowTagLineDialog(nullptr, {compose}); });
        // Checked here for every caller: a step that was never reached would leave its captured
        // variables at their starting values, and some of those look like valid results.
        EXPECT_TRUE(ticking.AllRan());
        EXPECT_FALSE(ticking.Forced());
        return outcome;
    }

    TempFolder program;
    std::string tagFile;
};

// Each row sets the stored mode and line, opens the dialog, notes what it shows, and presses OK to
// see what is written back.
TEST_F(TagLineDialogTest, OpensInEachModeAndOkStoresTheLineTheModeWants) {
    struct Case {
        const char* option;
        const char* tagLine;
        bool withFile;
        const char* shownLine;
        int radio;
        const char* storedOption;
        const char* storedLine;
        const char* picture;
    };
    // The line is shown bare and stored wrapped: "+++  Hello  +++" appears as "Hello" and comes
    // back as "+++ Hello +++", with single blanks. The random mode opens with the stored line, not
    // a newly drawn one. Mode 3 drops the line, and an empty option opens as the fixed mode with a
    // default line, then stores "2".
    const std::vector<Case> cases = {
        {"1", "+++ I LOVE YOU +++", true, "I LOVE YOU", Random, "1", "+++ I LOVE YOU +++", "tag_line_random.bmp"},
        {"2", "+++  Hello  +++", false, "Hello", Fixed, "2", "+++ Hello +++", "tag_line_fixed.bmp"},
        {"3", "+++ Gone +++", false, "", None, "3", "", "tag_line_none.bmp"},
        {"", "", false, "My #1 Tag line is: I LOVE OSTRA MAIL!", Fixed, "2",
         "+++ My #1 Tag line is: I LOVE OSTRA MAIL! +++", "tag_line_first_run.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Settings.Name.YourTagOption = c.option;
        Settings.Name.YourTagLine = c.tagLine;
        // Mode 1 falls back on the settings' file when the theme names none that exists.
        CurrentTheme.ThemeTagFile = c.withFile ? program.Path() + "missing.tag" : "";
        Settings.Name.YourTagFile = c.withFile ? tagFile : "";
        std::string file, line;
        int radio = 0;
        // The controls are read in a step and compared after Run, because they no longer exist
        // once the dialog has closed.
        const TagLineDialogOutcome outcome = Run({
            [&](HWND d) {
                file = ControlText(d, File);
                line = ControlText(d, Line);
                radio = Checked(d);
                EXPECT_TRUE(testing_support::SaveWindowPicture(d, testing_support::TestProgramFolder() + c.picture));
            },
            [](HWND d) { Press(d, Ok); },
        });
        EXPECT_EQ(file, c.withFile ? tagFile : "");
        EXPECT_EQ(line, c.shownLine);
        EXPECT_EQ(radio, c.radio);
        EXPECT_EQ(outcome.Confirmed, 1);
        EXPECT_EQ(Settings.Name.YourTagOption, c.storedOption);
        EXPECT_EQ(Settings.Name.YourTagLine, c.storedLine);
    }
}

TEST_F(TagLineDialogTest, SearchGoesOnFromTheLineShownAndStartsAgainAfterTheEnd) {
    CurrentTheme.ThemeTagFile = tagFile;
    Settings.Name.YourTagOption = "2";
    std::vector<std::string> shown;
    // Records the line field after every press, including one that finds nothing, so an unchanged
    // line shows up as a repeated entry.
    auto search = [&](HWND d) {
        Press(d, SearchButton);
        shown.push_back(ControlText(d, Line));
    };
    BoxAnswers boxes;
    Run({
        [](HWND d) { Type(d, Search, "  love "); },
        search, search, search, search,
        // An empty search text shows every non-empty line in turn.
        [](HWND d) { Type(d, Search, ""); },
        search, search, search,
        [](HWND d) { Press(d, CmdClose); },
    });
    // The blanks around "love" and its case do not matter. The third press finds nothing after
    // "Love me do", so the line stays and the message appears; the fourth starts from the top.
    // Once the search text is emptied, the next press begins at "one", although "I LOVE YOU" was
    // showing, and the empty third line is passed over.
    const std::vector<std::string> expected = {"I LOVE YOU", "Love me do", "Love me do", "I LOVE YOU",
                                               "one",        "two",        "four"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Searched to end of file."});
}

TEST_F(TagLineDialogTest, SearchWithoutAFileSaysSo) {
    Settings.Name.YourTagOption = "2";
    struct Case {
        std::string file, message;
    };
    // A missing name and a name with no file behind it give different messages. The first has no
    // full stop here, unlike the one the random button gives, and both are compared letter for
    // letter.
    for (const Case& c : std::vector<Case>{{"", "Select a Tag Line file, please"},
                                           {"C:\\nowhere\\none.tag", "File does not exist..."}}) {
        CurrentTheme.ThemeTagFile = c.file;
        BoxAnswers boxes;
        Run({[](HWND d) { Press(d, SearchButton); }, [](HWND d) { Press(d, CmdClose); }});
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(TagLineDialogTest, FileChoosesALineOfTheFileAndCancelForgetsTheFile) {
    Settings.Name.YourTagOption = "2";
    // The first answer confirms a file; the second step swaps it for a cancelled one before
    // pressing Choose again.
    g_answer = {1, program.Path() + "Sayings.tag"};
    // The line is drawn from the file, so the test can only ask that it is one of these. The empty
    // string belongs to the set because the file has an empty line.
    const std::set<std::string> lines = {"one", "two", "", "four", "I LOVE YOU", "six", "Love me do", "eight"};
    std::string file, line, afterCancel;
    int radio = 0;
    Run({
        [](HWND d) { Press(d, Choose); },
        [&](HWND d) {
            file = ControlText(d, File);
            line = ControlText(d, Line);
            g_answer = {0, ""};
            Press(d, Choose);
            // The bar tells a field that was read as empty from a variable that was never filled.
            afterCancel = ControlText(d, File) + "|";
            radio = Checked(d);
        },
        [](HWND d) { Press(d, CmdClose); },
    });
    ASSERT_EQ(g_asked.size(), 2u);
    // With no file chosen yet, the picker starts in the tag-line folder below the program folder.
    EXPECT_EQ(g_asked[0].path, program.Path() + "om_Data\\om_Taglines");
    EXPECT_EQ(g_asked[0].filter, ".tag");
    // The second opens at the folder of the file chosen.
    EXPECT_EQ(g_asked[1].path + "\\", ansi::Lower(program.Path()));
    // The picker answered with "Sayings.tag" in mixed case, but the dialog shows the path in lower
    // case.
    EXPECT_EQ(file, ansi::Lower(program.Path() + "Sayings.tag"));
    EXPECT_TRUE(lines.count(line)) << line;
    EXPECT_EQ(afterCancel, "|");
    EXPECT_EQ(CurrentTheme.ThemeTagFile, "");
    EXPECT_EQ(radio, Fixed);  // choosing a file leaves the mode alone
}

TEST_F(TagLineDialogTest, EditOpensTheFileInTheNotePadOnlyWhenItExists) {
    Settings.Name.YourTagOption = "2";
    CurrentTheme.ThemeTagFile = tagFile;
    std::string caption;
    {
        // The note pad is closed from the watch, since the dialog's next step has to go on
        // afterwards. The inner block ends this watch before the second one starts looking for the
        // same caption.
        WindowWatch watch("OM Pad", [&](HWND pad) {
            caption = WindowWatch::TextOf(pad);
            PostMessageA(pad, WM_CLOSE, 0, 0);
        });
        Run({[](HWND d) { Press(d, Edit); }, [](HWND d) { Press(d, CmdClose); }});
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ(caption, "OM Pad - " + tagFile);

    // The name is set but no such file exists, so Edit must not bring up a pad; the watch would
    // close one if it came.
    CurrentTheme.ThemeTagFile = program.Path() + "gone.tag";
    WindowWatch none("OM Pad", [](HWND pad) { PostMessageA(pad, WM_CLOSE, 0, 0); }, 500);
    Run({[](HWND d) { Press(d, Edit); }, [](HWND d) { Press(d, CmdClose); }});
    EXPECT_FALSE(none.Seen());
}

TEST_F(TagLineDialogTest, BothClearsEmptyWhatTheyName) {
    testing_support::ComposeFormStandIn compose;
    compose.Set(ComposeId::TagLine, "+++ old +++");
    Settings.Name.YourTagOption = "1";
    Settings.Name.YourTagLine = "+++ six +++";
    CurrentTheme.ThemeTagFile = tagFile;
    std::string afterFirst, afterSecond;
    Run({
        [&](HWND d) {
            Press(d, Clear);
            afterFirst = ControlText(d, File) + "|" + ControlText(d, Line) + "|" + compose.Text(ComposeId::TagLine);
            // Joined, the two strings are empty only if both are, so this checks that the stored
            // line and the theme's file went before any OK.
            EXPECT_EQ(Settings.Name.YourTagLine + CurrentTheme.ThemeTagFile, "");
            // Both fields are filled again, so that ClearSearch has something to empty.
            Type(d, Search, "love");
            Type(d, Line, "typed");
            Press(d, ClearSearch);
            afterSecond = ControlText(d, Search) + "|" + ControlText(d, Line) + "|" + compose.Text(ComposeId::TagLine);
        },
        [](HWND d) { Press(d, CmdClose); },
    }, compose.window());
    // The first Clear leaves the compose window's field; the search's Clear empties it too.
    EXPECT_EQ(afterFirst, "||+++ old +++");
    EXPECT_EQ(afterSecond, "||");
}

TEST_F(TagLineDialogTest, TheRadioButtonsRules) {
    Settings.Name.YourTagOption = "2";
    Settings.Name.YourTagLine = "+++ mine +++";
    BoxAnswers boxes;
    std::string randomLine, randomFile, fixedFile, noneLine;
    Run({
        // No file anywhere: the random mode asks for one.
        [](HWND d) { Pick(d, Random); },
        // The settings' file is the last fallback.
        [&](HWND d) {
            // Set while the dialog is open: the random button looks the file up when clicked, so
            // the same click that was refused a step earlier now succeeds.
            Settings.Name.YourTagFile = tagFile;
            Pick(d, Random);
            randomFile = ControlText(d, File);
            randomLine = ControlText(d, Line);
        },
        // The fixed mode forgets the file and asks for a line when there is none.
        [&](HWND d) {
            // A line of blanks alone counts as no line, which brings the second message.
            Type(d, Line, "   ");
            Pick(d, Fixed);
            fixedFile = ControlText(d, File) + "|" + CurrentTheme.ThemeTagFile;
        },
        [&](HWND d) {
            Type(d, Line, "kept");
            Pick(d, None);
            // The None button empties the stored line at once; the dialog is then left through
            // CmdClose, not OK.
            noneLine = ControlText(d, Line) + "|" + Settings.Name.YourTagLine;
        },
        [](HWND d) { Press(d, CmdClose); },
    });
    // One message each from the first random click and the fixed click, in that order. The second
    // random click and the None click ask nothing.
    const std::vector<std::string> expected = {"Select a Tag Line file, please.",
                                               "Type the Tag Line that should be used, please."};
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_EQ(randomFile, tagFile);
    const std::set<std::string> lines = {"one", "two", "", "four", "I LOVE YOU", "six", "Love me do", "eight"};
    EXPECT_TRUE(lines.count(randomLine)) << randomLine;
    EXPECT_EQ(fixedFile, "|");
    EXPECT_EQ(noneLine, "|");
}

TEST_F(TagLineDialogTest, OkRefusesAnEmptyFixedLineAndStaysOpen) {
    Settings.Name.YourTagOption = "2";
    BoxAnswers boxes;
    bool openAfterRefusal = false;
    const TagLineDialogOutcome outcome = Run({
        [&](HWND d) {
            // Pluses and blanks alone strip down to nothing, so OK asks for a line and the dialog
            // must still be visible afterwards.
            Type(d, Line, "  +++  ");
            Press(d, Ok);
            openAfterRefusal = IsWindowVisible(d) != FALSE;
        },
        [](HWND d) {
            Type(d, Line, "  ++ Hello world ++  ");
            Press(d, Ok);
        },
    });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Type the Tag Line that should be used, please."});
    EXPECT_EQ(outcome.Confirmed, 1);
    EXPECT_EQ(Settings.Name.YourTagLine, "+++ Hello world +++");
}

// ---- the compose form's fields ----

TEST(ComposeTagLineField, LeavingItNormalisesTheLine) {
    testdlg::InitToolkit();
    testing_support::ComposeFormStandIn compose;
    struct Case {
        const char* typed;
        const char* line;
    };
    // Whatever number of pluses was typed, three go on each side. "+ + +" has no text of its own
    // and becomes empty instead of an empty pair of pluses.
    for (const Case& c : std::vector<Case>{{"  ++ Hello world ++  ", "+++ Hello world +++"}, {"+ + +", ""}, {"x", "+++ x +++"}}) {
        compose.Set(ComposeId::TagLine, c.typed);
        NormalizeTagLineField(compose.window());
        EXPECT_EQ(compose.Text(ComposeId::TagLine), c.line);
        // The form's state must follow the visible field, so both are compared with the same text.
        EXPECT_EQ(compose.state().MessageTagLine, c.line);
    }
}

TEST(ComposeSenderName, ACaseChangeIsTakenAndAnyOtherChangeAsks) {
    testdlg::InitToolkit();
    testing_support::ComposeFormStandIn compose;
    struct Case {
        const char* typed;
        const char* answer;  // nullptr: no question expected
        const char* name;
    };
    // A new name is capitalised before it is asked about: "mary jones" becomes "Mary Jones". "No"
    // puts the old name back in the field, and "!" does so without a question.
    const std::vector<Case> cases = {
        {"john smith", nullptr, "john smith"},
        {"mary jones", "No", "John Smith"},
        {"mary jones", "Yes", "Mary Jones"},
        {"!", nullptr, "John Smith"},
    };
    for (const Case& c : cases) {
        // The form and the outgoing message are shared by all rows, so the known name is set again
        // after a row that changed it.
        OutgoingMessage.YourName = "John Smith";
        compose.Set(ComposeId::FromName, c.typed);
        BoxAnswers boxes(c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{});
        ConfirmSenderNameChange(compose.window());
        const std::vector<std::string> texts = boxes.Texts();
        if (c.answer) {
            // Stops here when no question came, because the next line reads the first text.
            ASSERT_EQ(texts.size(), 1u) << c.typed;
            EXPECT_EQ(texts[0], "Change name from :\r\n\r\nJohn Smith\r\nto :\r\nMary Jones\r\n\r\nAre you sure?");
        } else {
            EXPECT_TRUE(texts.empty()) << c.typed;
        }
        EXPECT_EQ(OutgoingMessage.YourName, c.name);
        EXPECT_EQ(compose.Text(ComposeId::FromName), c.name);
    }
    // With no name known yet the field keeps what was typed.
    OutgoingMessage.YourName.clear();
    compose.Set(ComposeId::FromName, "ann");
    ConfirmSenderNameChange(compose.window());
    EXPECT_EQ(compose.Text(ComposeId::FromName), "ann");
}

}  // namespace
