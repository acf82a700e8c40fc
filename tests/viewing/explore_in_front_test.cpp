// The folder window a viewer opens on the Attached folder: a real Explorer window, which must come
// to the front, above the viewer and its owner, and take the keyboard; once from the call itself,
// once the whole road from the preview window's attachment list.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "preview_fixture.h"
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

namespace {
class ExploreInFrontOfThePreview : public previewtest::PreviewTest {};
}  // namespace

// A PDF chosen in the preview window's attachment list: the Attached folder opens in Explorer,
// in front of the preview window and of the mailbox window under it.
TEST_F(ExploreInFrontOfThePreview, APdfChosenInTheListOpensItsFolderInFront) {
    SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\nMIME-Version: 1.0\n"
               "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\nHello.\n"
               "--b\nContent-Type: application/pdf; name=\"menu.pdf\"\nContent-Transfer-Encoding: base64\n"
               "Content-Disposition: attachment; filename=\"menu.pdf\"\n\nJVBERi0=\n--b--\n");
    HWND mailbox = stand_in::OpenDialog("mailbox");
    ASSERT_NE(mailbox, nullptr);
    HWND explorer = nullptr;
    HWND preview = nullptr;
    previewtest::StepsInside = [&](HWND d) {
        preview = d;
        SetForegroundWindow(d);
        HWND list = GetDlgItem(d, PreviewId::Attachments);
        const LRESULT at = SendMessageA(list, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("menu.pdf"));
        ASSERT_GE(at, 0);
        SendMessageA(list, CB_SETCURSEL, at, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(PreviewId::Attachments, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        // As a user looks: the window may take a moment to show.
        FolderWindow search{"Attached"};
        for (int i = 0; i < 50 && !search.found; ++i) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(100);
            EnumWindows(FindFolderWindow, reinterpret_cast<LPARAM>(&search));
        }
        Sleep(500);
        explorer = search.found;
        if (explorer) {
            EXPECT_TRUE(Above(explorer, d));
            EXPECT_TRUE(Above(explorer, mailbox));
            EXPECT_EQ(GetForegroundWindow(), explorer);
            PostMessageA(explorer, WM_CLOSE, 0, 0);
        }
        previewtest::Command(d, PreviewId::Done);
    };
    previewtest::StepsRan = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, previewtest::RunSteps);
    outcome = OpenPreviewWindow(mailbox, request);
    KillTimer(nullptr, timer);
    EXPECT_NE(preview, nullptr);
    EXPECT_NE(explorer, nullptr) << "no Explorer window on the Attached folder";
    EXPECT_EQ(testing_support::FileOrMissing(ProgramFolder + "OM_Data\\Attached\\menu.pdf"), "%PDF-");
    for (int i = 0; i < 50 && explorer && IsWindow(explorer); ++i) Sleep(100);
    DestroyWindow(mailbox);
}
