/*
 * Runs the attachment warning with its real boxes and checks which boxes a file name brings up and
 * which sound commands go out around them. BoxAnswers collects the box texts, and a recording
 * function takes the sound commands in place of the sender. Both tests go through ShowWarningsFor,
 * which clears the shared warning state before each run.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "decode/attachment_risk.h"
#include "mailbox/attachment_warning.h"
#include "base/paths.h"
#include "base/sound.h"
#include "support/program_folder.h"
#include "support/box_answers.h"

namespace {

// Each box comes up, is read and closed.
std::vector<std::string> SoundCommands;
// Zero means no error for a sound command, so the alarm goes on from Open to Play.
unsigned long RecordSoundCommand(const std::string& command, std::string*) {
    SoundCommands.push_back(command);
    return 0;
}

std::vector<std::string> ShowWarningsFor(const std::string& name) {
    RiskWarningShown = 0;
    BoxAnswers boxes;
    WarnRiskyAttachment(name, WindowRiskWarningUi(nullptr));
    return boxes.Texts();
}

TEST(AttachmentWarning, RiskyNamesBringUpTheProgramsBoxesAndSafeNamesNone) {
    struct Case {
        std::string name;
        size_t boxes;
    } cases[] = {
        {"holiday.jpg", 0},
        {"letter.doc.exe", 2},  // the alarm box and the high-risk box
        {"report.doc", 1},      // a notice only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown = ShowWarningsFor(c.name);
        ASSERT_EQ(c.boxes, shown.size());
        for (const std::string& text : shown) EXPECT_NE(std::string::npos, text.find(c.name));
    }
}

// The alarm plays without waiting while the box is up, and is stopped and closed after it.
TEST(AttachmentWarning, TheAlarmSoundsWhileTheBoxIsUpAndIsClosedAfter) {
    const std::string folder = testing_support::NewTempFolderPath("alarm");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // Four bytes are enough, since the commands are recorded and nothing plays the file.
    ASSERT_TRUE(testing_support::WriteBytes(folder + "alarm.wav", "RIFF"));
    const std::string keptFolder = ProgramFolder;
    ProgramFolder = folder;
    SoundCommands.clear();
    SetSoundCommandSender(RecordSoundCommand);
    ShowWarningsFor("letter.doc.exe");
    // The globals are put back before the next ASSERT, which would leave the test early on
    // failure.
    SetSoundCommandSender(nullptr);
    ProgramFolder = keptFolder;
    testing_support::DeleteTree(folder);
    ASSERT_EQ(4u, SoundCommands.size());
    EXPECT_EQ(0u, SoundCommands[0].rfind("Open \"", 0));
    EXPECT_NE(std::string::npos, SoundCommands[0].find("alarm.wav\" ALIAS wav"));
    // Takes the text between "ALIAS " (six characters) and " TYPE", so the later commands can be
    // compared with the very alias that Open gave.
    const std::string alias = SoundCommands[0].substr(SoundCommands[0].find("ALIAS ") + 6, SoundCommands[0].find(" TYPE") - SoundCommands[0].find("ALIAS ") - 6);
    EXPECT_EQ((std::vector<std::string>{"Play " + alias, "Stop " + alias, "Close " + alias}),
              std::vector<std::string>(SoundCommands.begin() + 1, SoundCommands.end()));
    EXPECT_EQ("", SoundAlias);
}

}  // namespace
