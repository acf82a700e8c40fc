// The file-name prompt, opened for real: the typed text comes back as typed, Cancel gives "". The
// shell's folder browser over a folder of the test's own.
#include <gtest/gtest.h>
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/program_folder.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"

#include <commctrl.h>
#include <string>

using namespace ChooserId;

TEST(AskFileNameTest, OkKeepsTheTypedTextUntrimmedAndCancelEmptiesIt) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    const struct {
        const char* what;
        const char* typed;  // nullptr: left as it started
        int closeWith;      // a button id, or VK_ESCAPE / VK_RETURN pressed in the box
        const char* result;
    } cases[] = {
        {"OK", "  my page.htm ", FileNameOk, "  my page.htm "},
        {"Enter", "x.htm", VK_RETURN, "x.htm"},
        {"OK, untouched", nullptr, FileNameOk, "start.htm"},
        {"Cancel", "typed.htm", FileNameCancel, ""},
        {"Esc", "typed.htm", VK_ESCAPE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileNameRequest request{"start.htm"};
        std::string shown, label;
        ModalDriver driver(FileNameBox, [&](HWND dlg) {
            HWND box = GetDlgItem(dlg, FileNameBox);
            shown = testing_support::TextOf(box);
            label = testing_support::TextOf(GetDlgItem(dlg, FileNameLabel));
            testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "ask_file_name.bmp");
            if (c.typed) SetWindowTextA(box, c.typed);
            if (c.closeWith == VK_ESCAPE || c.closeWith == VK_RETURN) testing_support::PressKey(box, c.closeWith);
            else ModalDriver::Click(dlg, c.closeWith);
        });
        EXPECT_EQ(AskFileName(nullptr, request), c.result[0] ? 1 : 0);
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(shown, "start.htm");
        EXPECT_EQ(label, "Enter File Name...");
        EXPECT_EQ(request.EnteredFileName, c.result);
    }
}

// The shell's folder browser, driven as a user drives it: a key in its tree moves the selection
// from the start folder at once, and the browser leaves it there (the start is put back only
// while the browser settles by itself).
namespace {

struct BrowserDrive {
    std::string afterKey, afterWait;  // the selected folder's name just after the key, and later
    int ticks = 0;
    bool keyed = false;
};
BrowserDrive g_drive;

HWND TreeOf(HWND browser) {
    HWND tree = FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
    for (HWND child = nullptr; !tree && (child = FindWindowExA(browser, child, nullptr, nullptr));)
        tree = FindWindowExA(child, nullptr, "SysTreeView32", nullptr);
    return tree;
}

BOOL CALLBACK FindFolderBrowser(HWND window, LPARAM out) {
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDOK) || !TreeOf(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
}

std::string SelectedIn(HWND tree) {
    const HTREEITEM item = TreeView_GetSelection(tree);
    return item ? TreeItemText(tree, item) : "";
}

void CALLBACK DriveBrowser(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND browser = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFolderBrowser, reinterpret_cast<LPARAM>(&browser));
    if (!browser) return;
    HWND tree = TreeOf(browser);
    ++g_drive.ticks;
    if (!g_drive.keyed) {
        // The key as soon as the browser shows its start, or after two seconds whatever it shows.
        if (SelectedIn(tree) != "Start" && g_drive.ticks < 40) return;
        PostMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(tree, WM_KEYUP, VK_DOWN, 0xC0000001);
        g_drive.keyed = true;
        g_drive.ticks = 0;
        return;
    }
    if (g_drive.ticks == 2) g_drive.afterKey = SelectedIn(tree);
    if (g_drive.ticks < 25) return;  // well past the time the start is kept
    g_drive.afterWait = SelectedIn(tree);
    KillTimer(nullptr, timer);
    PostMessageA(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(browser, IDOK)));
}

}  // namespace

TEST(BrowseForFolderTest, AFolderTheUserMovesToIsNotTakenBackForTheStart) {
    testdlg::InitToolkit();
    SetAutoCursorEnabled(false);
    const std::string top = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(top.c_str(), nullptr));
    for (const char* sub : {"Start", "Start\\Inner", "Tail"})
        ASSERT_TRUE(CreateDirectoryA((top + sub).c_str(), nullptr)) << sub;
    g_drive = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveBrowser);
    const std::string chosen = BrowseForFolder(nullptr, "Pick a folder", top + "Start");
    KillTimer(nullptr, timer);
    testing_support::DeleteTree(top);
    ASSERT_TRUE(g_drive.keyed) << "the browser never showed";
    EXPECT_FALSE(g_drive.afterKey.empty());
    EXPECT_NE(g_drive.afterKey, "Start") << "the key moved nothing";
    EXPECT_EQ(g_drive.afterWait, g_drive.afterKey);
    const size_t slash = chosen.find_last_of('\\');
    EXPECT_EQ(slash == std::string::npos ? chosen : chosen.substr(slash + 1), g_drive.afterKey) << chosen;
}
