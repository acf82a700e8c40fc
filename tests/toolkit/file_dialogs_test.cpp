// The wrappers over the system's file and colour dialogs, each dialog answered once as a user
// would: the name typed into the dialog's own field, then OK or Cancel.
#include "toolkit/file_dialogs.h"
#include <gtest/gtest.h>
#include <commdlg.h>
#include <dlgs.h>
#include "support/program_folder.h"
#include "support/window_watch.h"

namespace {

// Types the name into the dialog's file name field and presses OK (or Cancel for "").
void Answer(HWND dialog, const std::string& name) {
    if (name.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    const int fields[] = {cmb13, edt1};
    for (int id : fields)
        if (HWND field = GetDlgItem(dialog, id)) SetWindowTextA(field, name.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

class FileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        for (const char* name : {"a.txt", "b.txt"}) ASSERT_TRUE(testing_support::WriteBytes(folder + name, "x"));
        base = folder.substr(0, folder.size() - 1);
    }
    void TearDown() override {
        for (const char* name : {"a.txt", "b.txt"}) DeleteFileA((folder + name).c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string folder, base;  // with and without the trailing backslash
};

}  // namespace

TEST_F(FileDialogsTest, EachWrapperGivesBackOnlyWhatTheDialogChose) {
    const std::string filter = "Text files (*.TXT)|*.txt|All Files (*.*)|*.*";
    using namespace std::string_literals;
    {  // A start name longer than the chosen path leaves nothing behind it.
        std::string file = "a start name that is certainly longer than the path chosen in the end.txt";
        DWORD flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        WindowWatch watch("Open one", [&](HWND d) { Answer(d, "a.txt"); });
        EXPECT_NE(ChooseFileToOpen(nullptr, "Open one", file, folder, filter, "", flags), 0);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(file, folder + "a.txt");
    }
    {  // Cancel: 0 and an empty name.
        std::string file = "a.txt";
        DWORD flags = OFN_EXPLORER;
        WindowWatch watch("Open none", [&](HWND d) { Answer(d, ""); });
        EXPECT_EQ(ChooseFileToOpen(nullptr, "Open none", file, folder, filter, "", flags), 0);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(file, "");
    }
    {  // The default extension joins a bare name.
        std::string file;
        DWORD flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        WindowWatch watch("Save as", [&](HWND d) { Answer(d, "new"); });
        EXPECT_NE(ChooseFileToSave(nullptr, "Save as", file, folder, "HTML files (*.HTM)|*.htm", "htm", flags), 0);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(file, folder + "new.htm");
    }
    {  // Several files: the folder, then the names, separated by zero characters.
        std::string files;
        DWORD flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
        WindowWatch watch("Open several", [&](HWND d) { Answer(d, "\"a.txt\" \"b.txt\""); });
        EXPECT_NE(ChooseFilesToOpen(nullptr, "Open several", files, folder, filter, "", flags), 0);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(files, base + "\0a.txt\0b.txt"s);
    }
}

TEST(ColorDialog, OkTakesTheColourTheUserSetAndCancelKeepsTheStart) {
    const struct {
        bool ok;
        COLORREF result;
        bool chosen;
    } cases[] = {{true, RGB(10, 20, 30), true}, {false, RGB(1, 2, 3), false}};
    for (const auto& c : cases) {
        COLORREF color = RGB(1, 2, 3);
        WindowWatch watch("Color", [&](HWND d) {
            const int fields[] = {706, 707, 708};  // red, green and blue
            const char* values[] = {"10", "20", "30"};
            for (int i = 0; i < 3; ++i) SetDlgItemTextA(d, fields[i], values[i]);
            PostMessageA(d, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        });
        EXPECT_EQ(ChooseColorFrom(nullptr, color), c.chosen);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(color, c.result) << c.ok;
    }
}
