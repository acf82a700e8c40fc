// The round trip through the outside WYSIWYG editor, played by tools/wysiwyg_standin.cpp copied
// in as ome.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_window.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/dialog_fixture.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "support/text_checks.h"
#include "text/text_util.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"

using testing_support::ComposeFormStandIn;

namespace {

using testing_support::Contains;
using testing_support::NoCr;

// Gives each test a program folder of its own with the paths, settings and theme built on it. Only
// the current directory is put back afterwards; the other globals are set afresh by the next
// SetUp.
class WysiwygTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        folder = testing_support::NewTempFolderPath("wysiwyg");
        // Parents come before children, as CreateDirectoryA makes only the last part of a path;
        // the empty entry is the program folder itself.
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_System", "OM_Data\\OM_Groups"})
            ASSERT_TRUE(CreateDirectoryA((folder + sub).c_str(), nullptr)) << sub;
        ProgramFolder = folder;
        // Emptied before the two groups are filled, so no path from an earlier test remains; the
        // other order would wipe the new ones.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        AccountFilePath = folder + "om-srv50.dat";
        Settings = SettingsValues{};
        CurrentThemeName = "Default";
        PutThemeRecord(DefaultThemeRecord(folder));
        OutgoingMessage.Body.clear();
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        before = current;
    }
    void TearDown() override {
        // Windows does not remove a folder that is a process's current directory, so the old one
        // is restored before the tree is deleted.
        SetCurrentDirectoryA(before.c_str());
        testing_support::DeleteTree(folder);
    }
    void InstallEditor(bool program, bool library) {
        if (program) {
            ASSERT_TRUE(CopyFileA((testing_support::TestProgramFolder() + "wysiwyg_standin.exe").c_str(),
                                  (folder + "ome.exe").c_str(), FALSE));
        }
        if (library) {
            // Two bytes are no loadable library; the tests need only a file of this name to exist.
            ASSERT_TRUE(testing_support::WriteBytes(folder + "ome.dll", "MZ"));
        }
    }
    std::string folder, before;
};

}  // namespace

TEST_F(WysiwygTest, AMissingProgramOrLibraryGivesItsBoxAndNothingElse) {
    struct Case {
        bool program, library;
        std::string missing;
    } cases[] = {{false, true, "OME.EXE"}, {true, false, "OME.DLL"}};
    for (const Case& c : cases) {
        // The folder is deleted before SetUp picks a new one, because TearDown knows only the last
        // value of folder.
        testing_support::DeleteTree(folder);
        SetUp();
        InstallEditor(c.program, c.library);
        ComposeFormStandIn form;
        form.Set(ComposeId::Editor, "text");
        BoxAnswers boxes;
        RunWysiwygEditor(form.window());
        const std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "File " + ansi::Upper(folder) + c.missing + " not found..");
        // Neither the page nor the window file may be written when a part is missing, so the check
        // has to come before any output.
        EXPECT_FALSE(testing_support::PathExists(folder + "om.htm"));
        EXPECT_FALSE(testing_support::PathExists(AppPaths.WysiwygDataPath));
        EXPECT_EQ(form.Text(ComposeId::Editor), "text");
    }
}

TEST_F(WysiwygTest, TheEditedPageComesBackCleanedAndAnUnchangedOneLeavesTheText) {
    InstallEditor(true, true);
    const std::string text = "Before STANDIN-EDIT after\r\n<script>var a = 1;</script>";
    // The edited pass has to come first: the "leave-unchanged" file written for the second pass
    // stays in the folder.
    for (bool unchanged : {false, true}) {
        if (unchanged) testing_support::WriteBytes(folder + "leave-unchanged", "");
        // Removed so that the log can hold only this pass's call.
        DeleteFileA((folder + "ome-calls.txt").c_str());
        ComposeFormStandIn form;
        form.Set(ComposeId::Editor, text);
        BoxAnswers boxes;
        RunWysiwygEditor(form.window());
        EXPECT_TRUE(boxes.Texts().empty());

        std::string calls;
        ASSERT_TRUE(testing_support::ReadBytes(folder + "ome-calls.txt", calls));
        // Started with its page and the character 255 in the program folder, the window hidden.
        std::string programFolder = folder;
        // The log gives the folder without its closing backslash.
        programFolder.pop_back();
        EXPECT_EQ(calls, "om.htm\xFF|" + programFolder + "|0\r\n");
        EXPECT_TRUE(IsWindowVisible(form.window()));
        EXPECT_EQ(ComposeShown.ComposePreviewMode, 0);
        std::string windowFile;
        ASSERT_TRUE(testing_support::ReadBytes(AppPaths.WysiwygDataPath, windowFile));
        // The position depends on the screen, so only the shape is checked: four numbers, of which
        // the first two may be negative.
        EXPECT_TRUE(std::regex_match(windowFile, std::regex("-?\\d+,-?\\d+,\\d+,\\d+\r\n"))) << windowFile;

        const std::string back = form.Text(ComposeId::Editor);
        if (unchanged) {
            // Compared without carriage returns, so a difference in line ends alone does not count
            // as an edit.
            EXPECT_EQ(NoCr(back), NoCr(text));
            continue;
        }
        EXPECT_FALSE(Contains(back, "<!DOCTYPE")) << back;
        EXPECT_TRUE(Contains(back, "Hello<br /><br /><IMG alt=\"x\" src=\"pic.gif\">")) << back;
        // The script the editor reformatted is the one sent.
        EXPECT_TRUE(Contains(NoCr(back), "var a = 1;</script>")) << back;
        // The text sent had no html tag, so an edited message comes back as a whole page.
        EXPECT_TRUE(Contains(ansi::Lower(back), "<html")) << back;
    }
}
