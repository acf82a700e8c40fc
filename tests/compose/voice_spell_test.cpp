#include <windows.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "pwrspell.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_steps.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "toolkit/speech.h"

namespace {

using testing_support::ComposeFormStandIn;

using testing_support::SelectRange;

// Takes the line breaks out of box texts, so an expected text is one plain string: a break after
// "Done..!" disappears and leaves "Done..!Nothing changed."
std::vector<std::string> Flat(const std::vector<std::string>& texts) {
    std::vector<std::string> flat;
    for (const std::string& t : texts) flat.push_back(ansi::RemoveChars(t, "\r\n"));
    return flat;
}

// The form is a member, so it is built before SetUp and destroyed after TearDown; it exists while
// ProgramFolder still has its old value.
class ComposeToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("omtools");
        CreateDirectoryA(folder.c_str(), nullptr);
        // ProgramFolder is shared by the whole process, so the old value is kept for TearDown.
        savedFolder = ProgramFolder;
        ProgramFolder = folder;
    }
    void TearDown() override {
        ProgramFolder = savedFolder;
        testing_support::DeleteTree(folder);
    }
    HWND Editor() const { return GetDlgItem(form.window(), ComposeId::Editor); }

    std::string folder, savedFolder;
    ComposeFormStandIn form;
};

// Globals, because the speech handler is the plain function Listen. Nothing sets them back, so
// another test using Listen has to allow for the earlier count.
std::string spoken;
int readings = 0;
void Listen(std::string& text) {
    spoken = text;
    ++readings;
}

}  // namespace

TEST_F(ComposeToolsTest, ReadingAloudLeavesOutTheQuotationAndWaitsForTheVoice) {
    SetReadAloudHandler(Listen);
    // Both bracketed spans go but the blanks around them stay: "Hi " and " bye " meet, which gives
    // the two blanks in "Hi  bye !".
    form.Set(ComposeId::Editor, "Hi [quote]old text[unquote] bye [[nickname]]!");
    ReadComposeTextAloud(form.window());
    EXPECT_EQ(spoken, "Hi  bye !");
    // While the busy mark is set the handler must not be called, so the count stays at 1. The mark
    // is global and is cleared straight after the call.
    Speech.SpeechBusy = 1;
    ReadComposeTextAloud(form.window());
    Speech.SpeechBusy = 0;
    EXPECT_EQ(readings, 1);
    SetReadAloudHandler(nullptr);
}

TEST_F(ComposeToolsTest, SwappingTheCaseNeedsASelection) {
    form.Set(ComposeId::Editor, "Say Hello World 123");
    // Positions 4 to 19 cover "Hello World 123", up to the end of the text; the digits and blanks
    // come through unchanged.
    SelectRange(Editor(), 4, 19);
    SwapSelectionCase(form.window());
    EXPECT_EQ(form.Text(ComposeId::Editor), "Say hELLO wORLD 123");
    // Equal ends make an empty selection: the text must stay as the first swap left it, and one
    // box asks for a selection.
    SelectRange(Editor(), 2, 2);
    BoxAnswers boxes;
    SwapSelectionCase(form.window());
    EXPECT_EQ(form.Text(ComposeId::Editor), "Say hELLO wORLD 123");
    EXPECT_EQ(Flat(boxes.Texts()), std::vector<std::string>{"Select (hi-light) some text, please..."});
}

class SpellingTest : public ComposeToolsTest {
protected:
    void SetUp() override {
        // The override hides the base version, so the folder has to be set up by an explicit call.
        ComposeToolsTest::SetUp();
        kit = LoadLibraryA(testing_support::DistPath("pwrspell.dll").c_str());
        ASSERT_NE(kit, nullptr);
        auto set = reinterpret_cast<SetDictionaryProc>(GetProcAddress(kit, PWRSPELL_SETDICTIONARY));
        // The dictionary must be chosen before a check is run; a result above 0 counts as success.
        ASSERT_GT(set(testing_support::DistPath("words.db3").c_str()), 0);
    }
    void TearDown() override {
        // TearDown runs even when an ASSERT in SetUp failed, and then kit may still be null.
        if (kit) FreeLibrary(kit);
        ComposeToolsTest::TearDown();
    }
    HMODULE kit = nullptr;
};

TEST_F(SpellingTest, TheCheckerSeesNoTagsAndTheCorrectionKeepsThem) {
    // The checker is shown each tag with its inside blanked at the same length: "<b>" becomes "<
    // >" and "</b>" becomes "<  >". In the second case positions 6 to 17 are exactly
    // "<i>Helo</i>", so the later "helo" keeps its spelling.
    struct Case {
        const char* text;
        LONG from, to;  // the selection; from == to for none
        const char* context;  // where the checker's dialog shows the unknown word
        const char* result;
    } cases[] = {
        {"<b>Helo</b> world", 0, 0, "< >Helo<  > world", "<b>Hello</b> world"},
        // A selection inside a page may be checked; only it changes.
        {"<html><i>Helo</i> <p>helo</html>", 6, 17, "< >Helo<  >", "<html><i>Hello</i> <p>helo</html>"},
    };
    for (const Case& c : cases) {
        form.Set(ComposeId::Editor, c.text);
        SelectRange(Editor(), c.from, c.to);
        std::string context;
        BOOL editorEnabled = TRUE;
        BoxAnswers boxes;
        // The lambda runs while CheckSpelling waits in its dialog. What it reads there is kept in
        // the locals above, since the dialog is gone when the call returns.
        ModalDriver driver(PWS_WORD, [&](HWND dlg) {
            context = testing_support::TextOf(GetDlgItem(dlg, PWS_CONTEXT));
            editorEnabled = IsWindowEnabled(Editor());
            // The replacement is filled in before the Change click is sent, because the click acts
            // on what the field holds.
            SetDlgItemTextA(dlg, PWS_CHANGETO, "Hello");
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(PWS_CHANGE, BN_CLICKED), 0);
        });
        CheckSpelling(form.window());
        ASSERT_TRUE(driver.Seen()) << c.text;
        EXPECT_NE(context.find(c.context), std::string::npos) << context;
        // The editor is disabled while the dialog is up and must be enabled again afterwards.
        EXPECT_FALSE(editorEnabled);
        EXPECT_TRUE(IsWindowEnabled(Editor()));
        EXPECT_EQ(form.Text(ComposeId::Editor), c.result);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST_F(SpellingTest, WholePagesBlankTextsAndUnchangedTextsAreSaid) {
    struct Case {
        const char* text;
        const char* box;
    } cases[] = {
        {"<HTML><body>Helo</body></HTML>", "Sorry... No spelling check of complete HTML scripts."},
        {"   ", "Nothing to check..."},
        {"<b>world</b>", "Done..!Nothing changed."},
    };
    for (const Case& c : cases) {
        form.Set(ComposeId::Editor, c.text);
        BoxAnswers boxes;
        // Should a dialog appear after all, it is cancelled, so the test fails on Seen() instead
        // of hanging.
        ModalDriver driver(PWS_WORD, [](HWND dlg) { SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0); }, 1000);
        CheckSpelling(form.window());
        EXPECT_FALSE(driver.Seen()) << c.text;
        EXPECT_EQ(Flat(boxes.Texts()), std::vector<std::string>{c.box});
        EXPECT_EQ(form.Text(ComposeId::Editor), c.text);
    }
}

// Without its sound folder the recording cannot be saved: the message's sound stays as it was.
TEST_F(ComposeToolsTest, ARecordingBecomesTheSoundOnlyWhenItsFileExists) {
    // The box count shows how far the command got: 1 is the start prompt alone, 3 are the start
    // prompt, the stop prompt and the outcome.
    struct Case {
        const char* what;
        const char* firstAnswer;
        bool soundFolder;
        bool stored;
        size_t boxes;
    } cases[] = {
        {"cancelled before recording", "Cancel", true, false, 1},
        {"saved into the sound folder", "OK", true, true, 3},
        {"no folder to save into", "OK", false, false, 3},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, since the sound folder made for the second case would otherwise
        // still be there for the third, which needs it missing.
        testing_support::DeleteTree(folder + "om_Data");
        CreateDirectoryA((folder + "om_Data").c_str(), nullptr);
        if (c.soundFolder) CreateDirectoryA((folder + "om_Data\\om_Sounds").c_str(), nullptr);
        // The form field, the theme and the settings each hold the sound; all start from the same
        // old value, so any that is changed or missed shows up.
        form.Set(ComposeId::WavField, "old.wav");
        CurrentTheme.YourWAV = "old.wav";
        Settings.Folders.Wav = "old.wav";
        std::vector<std::string> texts;
        {
            BoxAnswers boxes({c.firstAnswer, "OK", "OK"});
            RecordVoiceMessage(form.window());
            texts = Flat(boxes.Texts());
        }
        // Stops the test on a wrong count, because the lines below index into texts.
        ASSERT_EQ(texts.size(), c.boxes) << c.what;
        EXPECT_EQ(texts[0], "Click OK to start recording...") << c.what;
        const std::string wav = form.Text(ComposeId::WavField);
        if (c.stored) {
            EXPECT_TRUE(ansi::StartsWithNoCase(wav, folder + "om_Data\\om_Sounds\\")) << wav;
            EXPECT_TRUE(ansi::EndsWithNoCase(wav, ".wav")) << wav;
            EXPECT_TRUE(testing_support::PathExists(wav)) << wav;
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // rest of the text is left open.
            EXPECT_EQ(texts[2].rfind("The .WAV file is created.", 0), 0u) << texts[2];
        } else {
            EXPECT_EQ(wav, "old.wav") << c.what;
            if (c.boxes == 3) {
                EXPECT_EQ(texts[1], "Speak now. Click OK to stop...");
                EXPECT_EQ(texts[2].rfind("Unable to create the .WAV file", 0), 0u) << texts[2];
            }
        }
        EXPECT_EQ(CurrentTheme.YourWAV, wav) << c.what;
        EXPECT_EQ(Settings.Folders.Wav, wav) << c.what;
    }
}
