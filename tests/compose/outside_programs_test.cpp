#include <windows.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accessories/run_dialog.h"
#include "accessories/text_checksum.h"
#include "base/shell.h"
#include "egrid32pro.h"
#include "support/dialog_fixture.h"
#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_texts.h"
#include "compose/outside_programs.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_steps.h"
#include "text/text_util.h"

namespace {

using testing_support::ComposeFormStandIn;

using testing_support::SelectionOf;

using testing_support::SelectRange;

// The test sets these two before each import, and RecordingPicker hands them back unchanged.
std::string pickedPath;
int pickedSelected = 0;
FilePick lastPick;
FilePicked RecordingPicker(HWND, const FilePick& pick) {
    lastPick = pick;
    return {pickedSelected, pickedPath};
}

// Starts at -1, which is neither value of the flag, so an opener that was never called is not
// mistaken for one that saw 0.
int flagWhileOpen = -1;
std::string folderWhileOpen;
// Takes the flag and the folder during the call, because the flag is 0 again once the command has
// returned.
void FakeInbox(HWND) {
    flagWhileOpen = MailboxOpenedFromCompose;
    folderWhileOpen = AppPaths.CurrentMailboxFolder;
}

}  // namespace

// The checksum passed in is that of the untouched numbered view, so the first case matches and
// asks nothing. Any difference, even one added "x", brings the question. After Yes the lines
// replace the editor's text without their "[   1]  " prefixes.
TEST(ComposeScriptCheck, AnUnchangedViewAsksNothingNoKeepsTheTextAndYesTakesTheLines) {
    const std::string numbered = NumberedViewText("Hello\r\n[note]  kept");
    struct Case {
        std::string view;
        const char* answer;  // nullptr: no question is expected
        const char* editor;
    } cases[] = {
        {numbered, nullptr, "original"},
        {numbered + "x", "No", "original"},
        // Yes: the number prefixes at line starts go, "[note]  " and one inside a line stay.
        {"[   1]  Hello\r\n[  12]  [note]  kept [3]  here", "Yes", "Hello\r\n[note]  kept [3]  here"},
    };
    for (const Case& c : cases) {
        ComposeFormStandIn form;
        form.Set(ComposeId::Editor, "original");
        BoxAnswers boxes(c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{});
        CheckChangedScript(form.window(), c.view, TextChecksum(numbered));
        EXPECT_EQ(boxes.Texts().size(), c.answer ? 1u : 0u);
        // CRs are taken out of both sides, so only the text and its line feeds are compared.
        EXPECT_EQ(ansi::RemoveChars(form.Text(ComposeId::Editor), "\r"), ansi::RemoveChars(c.editor, "\r")) << c.view;
    }
}

TEST(ComposeYourTextHere, SelectsTheLastMarkerInAnyCase) {
    ComposeFormStandIn form;
    HWND editor = GetDlgItem(form.window(), ComposeId::Editor);
    form.Set(ComposeId::Editor, "YOUR TEXT HERE\r\nthen Your Text Here.");
    SelectRange(editor, 0, 0);
    SelectYourTextHere(form.window());
    // The marker has 14 characters, so it fits with its closing zero; EM_GETSELTEXT itself checks
    // no size.
    char selected[32] = {};
    SendMessageA(editor, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected));
    EXPECT_STREQ(selected, "Your Text Here");
    form.Set(ComposeId::Editor, "no marker");
    SelectRange(editor, 1, 3);
    SelectYourTextHere(form.window());
    // Without a marker the selection has to stay where it was, from 1 to 3.
    EXPECT_EQ(SelectionOf(editor).cpMin, 1);
    EXPECT_EQ(SelectionOf(editor).cpMax, 3);
}

TEST(ComposeOutsidePrograms, TheInboxCommandMarksTheMailboxWindowAsOpenedFromHere) {
    ComposeFormStandIn form;
    // ProgramFolder is shared by the whole test program, so its value is kept and put back before
    // the checks.
    const std::string savedFolder = ProgramFolder;
    ProgramFolder = "C:\\om\\";
    SetComposeInboxOpener(FakeInbox);
    OpenInboxFromCompose(form.window());
    SetComposeInboxOpener(nullptr);
    ProgramFolder = savedFolder;
    EXPECT_EQ(flagWhileOpen, 1);
    EXPECT_EQ(folderWhileOpen, "C:\\om\\om_data\\mailbox\\inbox\\");
    EXPECT_EQ(MailboxOpenedFromCompose, 0);
}

// The import replaces the selection: with 2 to 4 selected, "cd" gives way to the file's text
// between "ab" and "ef". A .HTML file goes in as source too. Files with a program or archive
// ending leave "abcdef" as it was.
TEST(ComposeImport, TheFileIsPastedAtTheCaretUnlessItIsAProgram) {
    const std::string folder = testing_support::NewTempFolderPath("omimport");
    CreateDirectoryA(folder.c_str(), nullptr);
    SetFilePicker(RecordingPicker);
    struct Case {
        const char* name;  // nullptr: nothing chosen
        const char* result;
    } cases[] = {
        {"note.txt", "ab<i>line one\r\nline two</i>ef"},
        {"page.HTML", "ab<i>line one\r\nline two</i>ef"},
        {"run.EXE", "abcdef"}, {"a.Com", "abcdef"}, {"b.bat", "abcdef"}, {"c.ZIP", "abcdef"}, {"d.pif", "abcdef"},
        {nullptr, "abcdef"},
    };
    for (const Case& c : cases) {
        ComposeFormStandIn form;
        HWND editor = GetDlgItem(form.window(), ComposeId::Editor);
        form.Set(ComposeId::Editor, "abcdef");
        SelectRange(editor, 2, 4);
        pickedSelected = c.name ? 1 : 0;
        pickedPath = c.name ? folder + c.name : "";
        // Written for the refused names as well, so the refusal comes from the ending and not from
        // a missing file.
        if (c.name) testing_support::WriteBytes(pickedPath, "<i>line one\r\nline two</i>");
        Settings.Name.YourImportName = "C:\\last.txt";
        ImportTextFile(form.window());
        EXPECT_EQ(lastPick.path, "C:\\last.txt");
        EXPECT_EQ(lastPick.filter, ".txt.html.tag");
        EXPECT_EQ(ansi::RemoveChars(form.Text(ComposeId::Editor), "\r"), ansi::RemoveChars(c.result, "\r")) << pickedPath;
        // The chosen path is remembered even when the file is then refused; only a cancelled pick
        // leaves the old one.
        EXPECT_EQ(Settings.Name.YourImportName, c.name ? pickedPath : "C:\\last.txt");
    }
    SetFilePicker(nullptr);
    Settings.Name.YourImportName.clear();
    testing_support::DeleteTree(folder);
}

TEST(ComposeOutsidePrograms, ARunCancelledOrBlankOpensNothing) {
    testdlg::InitToolkit();
    // The dialog holds a grid of this window class, so the class must be registered before the
    // dialog can be created.
    ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
    const std::string folder = testing_support::NewTempFolderPath("omrun");
    CreateDirectoryA(folder.c_str(), nullptr);
    AppPaths.RunListPath = folder + "om_progs.dat";
    static int opened = 0;
    // A static keeps its value when the test is repeated in the same process, so it is set back
    // here.
    opened = 0;
    SetShellOpenPreparation([] { ++opened; });
    // A blank command is refused by the dialog itself ("Oops..."), which stays open until cancelled.
    BoxAnswers boxes({"OK"});
    const std::function<void(HWND)> ways[] = {
        [](HWND w) { ModalDriver::Click(w, RunDialogId::Cancel); },
        [](HWND w) { testing_support::PressKey(GetDlgItem(w, RunDialogId::Command), VK_ESCAPE); },
        [&boxes](HWND w) {
            SendMessageA(GetDlgItem(w, RunDialogId::Command), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("   "));
            ModalDriver::Click(w, RunDialogId::Run);
            // Cancel may come only after the refusal box has appeared; otherwise the blank command
            // might not have been tried at all.
            testing_support::WaitUntil([&] { return !boxes.Texts().empty(); }, 10000);
            ModalDriver::Click(w, RunDialogId::Cancel);
        },
    };
    for (const auto& way : ways) {
        ComposeFormStandIn form;
        // Set up before the command, which does not return until the dialog has been closed.
        ModalDriver driver(RunDialogId::Grid, way);
        RunProgramCommand(form.window());
        EXPECT_TRUE(driver.Seen());
        EXPECT_EQ(GetWindowLongA(form.window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    }
    // One box from three runs: Cancel and Esc ask nothing, and only the blank command is refused.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"First select a command from the list, please."});
    EXPECT_EQ(opened, 0);
    SetShellOpenPreparation(nullptr);
    testing_support::DeleteTree(folder);
}
