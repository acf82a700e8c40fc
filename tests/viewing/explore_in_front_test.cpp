// The folder window a viewer opens on the Attached folder: a real Explorer window, which must come
// to the front, above the viewer and its owner, and take the keyboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/program_folder.h"
#include "support/stand_in_main_window.h"
#include "text/text_util.h"
#include "viewing/attached_folder.h"

namespace {

struct FolderWindow {
    std::string name;
    HWND found = nullptr;
};

BOOL CALLBACK FindFolderWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<FolderWindow*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[MAX_PATH] = {};
    GetWindowTextA(window, title, sizeof title);
    if (process != GetCurrentProcessId() && IsWindowVisible(window) && ansi::StartsWithNoCase(title, search->name)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// True when `upper` lies above `lower` in the order of the top-level windows.
bool Above(HWND upper, HWND lower) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper) return true;
        if (w == lower) return false;
    }
    return false;
}

}  // namespace

TEST(ExploreInFront, TheFolderWindowComesAboveTheViewerAndTakesTheKeyboard) {
    ASSERT_NE(0, stand_in::RegisterControls());
    std::string folder;
    ASSERT_TRUE(stand_in::MakeTempFolder(folder));
    // A folder name of its own, so that no other test's Explorer window is taken for it.
    const std::string attached = folder + "Attached " + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(attached.c_str(), nullptr));
    HWND owner = stand_in::OpenDialog("mailbox");
    HWND viewer = stand_in::OpenDialog("preview");
    SetWindowLongPtrA(viewer, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    SetForegroundWindow(viewer);

    ExploreFolderInFront(attached);

    FolderWindow search{attached.substr(attached.rfind('\\') + 1)};
    EnumWindows(FindFolderWindow, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr) << "no Explorer window on " << attached;
    EXPECT_TRUE(Above(search.found, viewer));
    EXPECT_TRUE(Above(search.found, owner));
    EXPECT_EQ(GetForegroundWindow(), search.found);

    PostMessageA(search.found, WM_CLOSE, 0, 0);
    for (int i = 0; i < 50 && IsWindow(search.found); ++i) Sleep(100);
    DestroyWindow(viewer);
    DestroyWindow(owner);
    testing_support::DeleteTree(folder);
}
