// The program's start-up and shut-down, watched from outside: OML.exe runs in a temporary
// program folder and the tests read its windows and files.
#include <gtest/gtest.h>
#include "contacts/default_photo.h"
#include "base/paths.h"
#include "app/startup.h"
#include "support/account_bytes.h"
#include "support/program_folder.h"
#include <algorithm>

using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::TempProgramFolder;
using testing_support::WriteBytes;

namespace {

// Both limits are in milliseconds: a later test adds 11000 to the first one for an eleven second
// wait.
constexpr DWORD kWindowTimeout = 30000;
constexpr DWORD kExitTimeout = 30000;

// Changes only the ASCII letters A to Z, by adding 32 ('A' is 65, 'a' is 97), and passes every
// other byte through. The result therefore does not depend on the locale, and two paths that
// differ only in ASCII case compare equal after it.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// One account, so that the main window starts without asking for one first.
void WriteOneAccount(const TempProgramFolder& folder) {
    // Fields that are not named here keep the defaults of the helper's structure.
    const std::string record = testing_support::AccountRecordBytes(
        {.title = "Test", .pop3 = "pop.example.test", .smtp = "smtp.example.test", .login = "user"});
    // The file has to be there before the program starts, so tests call this ahead of Start.
    // ASSERT_TRUE does a plain return on failure, which is why this helper returns void.
    ASSERT_TRUE(WriteBytes(folder.File("om-srv50.dat"), record));
}

// Starts the program, waits for its main window, closes it and waits for the end.
void RunUntilMainWindowThenClose(TempProgramFolder& folder) {
    ASSERT_TRUE(folder.Start());
    ASSERT_NE(folder.WaitForWindow("Ostra Mail VOVU", kWindowTimeout), nullptr) << folder.AllTexts();
    // Waiting for the window first means the start has got that far before the close is asked for.
    // Waiting for the exit afterwards lets callers read files that the process no longer writes.
    folder.Close();
    ASSERT_TRUE(folder.WaitForExit(kExitTimeout));
}

// The paths are joined without a separator, so programFolder must end in a backslash.
// CreateDirectoryA makes one level at a time, so a parent has to be listed before its children.
// Its result is not looked at; a folder that could not be made shows up when a file is written
// into it.
void CreateFolders(const std::string& programFolder, std::initializer_list<const char*> relatives) {
    for (const char* relative : relatives) CreateDirectoryA((programFolder + relative).c_str(), nullptr);
}

}  // namespace

TEST(StartUp, RefusesAProgramFolderInsideADataFolderAndCreatesNothing) {
    // The program lies one level below a folder named OM_Data, which is the condition that makes
    // it refuse to start.
    TempProgramFolder folder("Mail\\OM_Data\\Program");
    ASSERT_TRUE(folder.Ready());
    // Two levels up from Mail\OM_Data\Program is Mail, so the snapshot also covers what the
    // program might create beside or above its own folder.
    auto before = Snapshot(folder.Path() + "..\\..");
    ASSERT_TRUE(folder.Start());

    HWND box = folder.WaitForText("is installed in the wrong folder.", kWindowTimeout);
    ASSERT_NE(box, nullptr) << folder.AllTexts();
    // The path and file name in the message may be in another letter case than the test's own, so
    // both sides are lowered before the search.
    std::string shown = Lower(folder.AllTexts());
    EXPECT_NE(shown.find("the program file oml.exe"), std::string::npos) << shown;
    EXPECT_NE(shown.find(Lower(folder.Path())), std::string::npos) << shown;

    // The message box holds the process open; the exit can be awaited only once its button has
    // been pressed.
    ASSERT_TRUE(folder.PressButton("OK", kWindowTimeout));
    ASSERT_TRUE(folder.WaitForExit(kExitTimeout));
    EXPECT_EQ(Snapshot(folder.Path() + "..\\.."), before);
}

TEST(StartUp, WithoutAStartMarkerTheMainWindowComesAtOnceAndNoMarkerIsLeft) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    WriteOneAccount(folder);
    // The clock is read before the program is launched, so loading the process counts towards the
    // measured time.
    DWORD start = GetTickCount();
    ASSERT_TRUE(folder.Start());
    ASSERT_NE(folder.WaitForWindow("Ostra Mail VOVU", kWindowTimeout), nullptr) << folder.AllTexts();
    // Nine seconds lies below the eleven that a leftover marker costs, so a start that waited for
    // one would fail here. The unsigned subtraction stays right even if the tick counter wraps to
    // zero in between.
    EXPECT_LT(GetTickCount() - start, 9000u);
    // The marker must be gone as soon as the window is up, not merely by the time the program
    // ends; the check after the exit shows that closing does not bring it back.
    EXPECT_FALSE(PathExists(folder.File("OM-START.DAT")));
    folder.Close();
    ASSERT_TRUE(folder.WaitForExit(kExitTimeout));
    EXPECT_FALSE(PathExists(folder.File("OM-START.DAT")));
}

// Slow by nature: a marker that never goes away holds the start for 11 seconds.
TEST(StartUp, AStartMarkerThatStaysDelaysTheMainWindowElevenSecondsAndIsThenRemoved) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    WriteOneAccount(folder);
    // An empty file will do as a marker: the delay is expected from its presence, with no content
    // in it.
    ASSERT_TRUE(WriteBytes(folder.File("OM-START.DAT"), ""));
    DWORD start = GetTickCount();
    ASSERT_TRUE(folder.Start());
    // The usual limit is extended by the expected delay, to 41 seconds in all, so that the wait
    // does not run out because of the delay under test.
    ASSERT_NE(folder.WaitForWindow("Ostra Mail VOVU", kWindowTimeout + 11000), nullptr) << folder.AllTexts();
    // The bound is half a second under eleven seconds, which leaves room for the coarse steps of
    // the tick counter.
    EXPECT_GE(GetTickCount() - start, 10500u);
    EXPECT_FALSE(PathExists(folder.File("OM-START.DAT")));
    folder.Close();
    ASSERT_TRUE(folder.WaitForExit(kExitTimeout));
}

TEST(StartUp, CreatesTheWholeDataFolderTreeOnceAndALaterStartChangesNothing) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    WriteOneAccount(folder);
    RunUntilMainWindowThenClose(folder);

    // The snapshot maps each path to its content, and a folder has the content "<dir>". This is
    // how the loop below picks the folders out.
    auto first = Snapshot(folder.Path());
    std::vector<std::string> folders;
    for (const auto& [path, content] : first)
        if (content == "<dir>") folders.push_back(path);
    std::vector<std::string> expected;
    for (const char* relative : DataFolders) expected.push_back(Lower(relative));
    // The folders are compared in the order the snapshot yields them, in lower case and ascending,
    // so the expected names are lowered and sorted to match. Equality then catches an extra folder
    // as well as a missing one.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders, expected);

    RunUntilMainWindowThenClose(folder);
    auto second = Snapshot(folder.Path());
    // The settings file is written anew at every exit; the rest must stay as it was.
    ASSERT_TRUE(second.count("om-data.ini"));
    first.erase("om-data.ini");
    second.erase("om-data.ini");
    EXPECT_EQ(second, first);
}

TEST(StartUp, WritesTheDefaultFilesOnlyWhenTheyAreMissing) {
    // The size is passed explicitly because the picture is binary; without it the string would end
    // at the first zero byte.
    const std::string photo(reinterpret_cast<const char*>(BuiltInDefaultPhoto), BuiltInDefaultPhotoSize);
    struct DefaultFile {
        const char* relative;
        std::string content;
    } files[] = {
        {"OM_Data\\OM_Groups\\Example.txt", ExampleGroupFileText},
        {"om-notes.txt", NotesFileText},
        {"OM_Data\\OM_Photos\\om-no_photo.jpg", photo},
        {"OM_Data\\OM_System\\om_pfolders.dat", ""},
        {"OM_Data\\OM_System\\om_ifolders.dat", ""},
    };

    TempProgramFolder fresh;
    ASSERT_TRUE(fresh.Ready());
    WriteOneAccount(fresh);
    RunUntilMainWindowThenClose(fresh);
    for (const DefaultFile& file : files) {
        std::string bytes;
        // Two of the files are expected to be empty, and bytes starts out empty, so the comparison
        // alone could pass for a file that does not exist. The result of the read rules that out.
        EXPECT_TRUE(ReadBytes(fresh.File(file.relative), bytes)) << file.relative;
        EXPECT_EQ(bytes, file.content) << file.relative;
    }

    TempProgramFolder kept;
    ASSERT_TRUE(kept.Ready());
    WriteOneAccount(kept);
    // The program has not run in this folder yet, so the test makes the folders itself before it
    // can put files into them.
    CreateFolders(kept.Path(), {"OM_Data", "OM_Data\\OM_Groups", "OM_Data\\OM_Photos", "OM_Data\\OM_System"});
    // Each file gets a text containing its own path, so neither a default nor another file's
    // content can pass for it. The files whose default is empty get a text too.
    for (const DefaultFile& file : files)
        ASSERT_TRUE(WriteBytes(kept.File(file.relative), std::string("the user's own ") + file.relative));
    RunUntilMainWindowThenClose(kept);
    for (const DefaultFile& file : files) {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(kept.File(file.relative), bytes));
        EXPECT_EQ(bytes, std::string("the user's own ") + file.relative);
    }
}

TEST(StartUp, AMissingLibraryEndsTheStartWithAWelcomeMessageNamingIt) {
    struct Case {
        const char* leaveOut;
        const char* environment;
        const char* shownName;
    } cases[] = {
        // Wine's own rich edit library is turned off for the program.
        {"", "WINEDLLOVERRIDES=mscoree,mshtml=;riched32=d", "(RICHED32.DLL)"},
        {"ctlpack.dll", nullptr, "(CTLPACK.DLL)"},
        {"pwrspell.dll", nullptr, "(PWRSPELL.DLL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownName);
        TempProgramFolder folder("", c.leaveOut);
        ASSERT_TRUE(folder.Ready());
        // A case without an environment entry passes an empty list.
        std::vector<std::string> environment;
        if (c.environment) environment.push_back(c.environment);
        ASSERT_TRUE(folder.Start(environment));

        std::string text = std::string("Ostra Mail VOVU could not find one or more of the OM System Files. ") + c.shownName;
        // EXPECT lets the test go on to press the button even if the text differs, so the program
        // can still end.
        EXPECT_NE(folder.WaitForText(text, kWindowTimeout), nullptr) << folder.AllTexts();
        ASSERT_TRUE(folder.PressButton("OK", kWindowTimeout));
        ASSERT_TRUE(folder.WaitForExit(kExitTimeout));
        // The start ended before the data folders; its marker stays for the next start to wait on.
        EXPECT_TRUE(PathExists(folder.File("OM-START.DAT")));
        EXPECT_FALSE(PathExists(folder.File("OM_Data")));
    }
}

TEST(ShutDown, WritesTheSettingsFileAndRegistersTheLetterPackageType) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.Ready());
    WriteOneAccount(folder);
    RunUntilMainWindowThenClose(folder);

    std::string settings;
    EXPECT_TRUE(ReadBytes(folder.File("om-data.ini"), settings));
    EXPECT_FALSE(settings.empty());

    char progId[64] = {};
    // On input the size is that of the buffer; RegQueryValueA replaces it with the number of bytes
    // stored. The value read is the default value of the .omf key, which links the extension to
    // its type name.
    LONG size = sizeof progId;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".omf", progId, &size), ERROR_SUCCESS);
    EXPECT_STREQ(progId, "OstraMailOMF");
}

// Calls the check directly, without starting the program. Of each line that begins with a double
// quote, the text up to the next quote is the theme name. Characters a file name cannot hold are
// dropped before the bitmap is looked up, so "My: Theme?" needs My Theme.bmp.
TEST(ThemePictures, CompleteOnlyWhenEveryQuotedThemeNameHasItsSafeNamedBitmap) {
    std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(folder + "Default.bmp", "x"));
    ASSERT_TRUE(WriteBytes(folder + "My Theme.bmp", "x"));
    // A line without a closing quote is passed over and the lines after it still count. A last
    // line without a line end counts too: "Missing" alone gives 0.
    struct Case {
        const char* file;
        int expected;
    } cases[] = {
        {"", 1},
        {"Default,General\r\nPlain Text\r\n", 1},  // no line starts with a double quote
        {"\"Default\",\"General\"\r\n\"My: Theme?\",\"General\"\r\n", 1},  // made safe: My Theme
        {"\"Default\",\"General\"\r\n\"Missing\",\"General\"\r\n", 0},
        {"\"No second quote\r\n\"Default\"\n", 1},
        {"\"Missing\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WriteBytes(folder + "om-theme.dat", c.file));
        EXPECT_EQ(AllThemePicturesPresent(folder + "om-theme.dat", folder), c.expected);
    }
    // A list that does not exist gives the same answer as an empty one: no picture is missing.
    EXPECT_EQ(AllThemePicturesPresent(folder + "no-such-file.dat", folder), 1);
    testing_support::DeleteTree(folder);
}
