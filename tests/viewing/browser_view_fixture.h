#pragma once
// The browser view over an owner window of the test's own, in a program folder of its own: the
// page written, the owner handles set as the owners set them, the calls on the control recorded,
// and the test's steps run one by one inside the view's modal loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "accessories/browser_host.h"
#include "accessories/file_picker.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "support/browser_pane.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/stand_in_main_window.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_steps.h"
#include "support/window_picture.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/speech.h"
#include "viewing/browser_view.h"

namespace browserviewtest {

// The browser view open on this thread; null when none is.
inline HWND OpenBrowserView() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) {
            if (!WindowState<BrowserViewState>(window)) return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}


using namespace BrowserViewId;

// One step inside the open view: true when done, false to be asked again on the next tick.
using Step = std::function<bool(HWND view)>;

// What the program called on the control.
struct BrowserCall {
    std::string method, argument;
};
inline std::vector<BrowserCall> Calls;
inline void RecordCall(const std::string& method, const std::string& argument) { Calls.push_back({method, argument}); }

// A button's click and a key as the window gets them.
inline void Click(HWND view, int id) { ModalDriver::Click(view, id); }
inline void Key(HWND view, WPARAM key) { testing_support::PressKey(GetDlgItem(view, UrlBox), key); }

// The view's picture in the test folder, painted afresh first (the steps run between paints).
inline void SavePicture(HWND view, const std::string& name) {
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testing_support::SaveWindowPicture(view, testing_support::TestProgramFolder() + name);
}

inline RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}
inline RECT ClientRect(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return r;
}
// A child's rectangle in its parent's client coordinates.
inline RECT ChildRect(HWND parent, int id) {
    RECT r = WindowRect(GetDlgItem(parent, id));
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

enum class OwnerKind { Preview, Attached, Compose, ThemeEditor, FilePicker, Other };

inline const char* OwnerName(OwnerKind kind) {
    switch (kind) {
    case OwnerKind::Preview: return "preview";
    case OwnerKind::Attached: return "attached";
    case OwnerKind::Compose: return "compose";
    case OwnerKind::ThemeEditor: return "theme";
    case OwnerKind::FilePicker: return "picker";
    default: return "other";
    }
}

class BrowserViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        ASSERT_NE(stand_in::RegisterControls(), 0);  // the command search lists in a grid
        ASSERT_TRUE(testing_support::InitBrowserHost());
        SetAutoCursorEnabled(false);
        ShowToolTips = 1;
        ProgramFolder = program.Path();
        program.Folder("om_data");
        program.Folder("om_data\\om_system");
        MainWindow = nullptr;
        MainGeometry.Size = {900, 700};
        ScreenMetrics.ScreenWidth = 1280;
        BrowserProgId = "Shell.Explorer";
        BrowserView = BrowserViewValues{};
        Viewing = ViewingState{};
        Speech = SpeechFlags{};
        ComposeShown.window = nullptr;
        ThemeEditor.ThemeEditorWindow = nullptr;
        FilePicker.FilePickerWindow = nullptr;
        ComposeShown.ComposePreviewMode = 0;
        viewing = PreviewRequest{};
        HostedBrowserActive = 0;
        CurrentMessage.Correspondent = "Ann";
        CurrentMessage.Subject = "Lunch";
        CurrentFilePath = program.Write("om.htm", "<html><body><h1>Lunch</h1><p>At noon.</p></body></html>");
        Calls.clear();
        SetBrowserCallRecorder(RecordCall);
        owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        SetBrowserCallRecorder(nullptr);
        ComposeShown.window = nullptr;
        ThemeEditor.ThemeEditorWindow = nullptr;
        FilePicker.FilePickerWindow = nullptr;
        Viewing = ViewingState{};
        ComposeShown.ComposePreviewMode = 0;
        BrowserProgId = "Shell.Explorer";
        SetReadAloudHandler(nullptr);
        if (owner) DestroyWindow(owner);
    }

    // Makes the test's owner window the named owner.
    void BecomeOwner(OwnerKind kind) {
        switch (kind) {
        case OwnerKind::Preview: Viewing.PreviewWindow = owner; break;
        case OwnerKind::Attached: Viewing.AttachedMessageWindow = owner; break;
        case OwnerKind::Compose: ComposeShown.window = owner; break;
        case OwnerKind::ThemeEditor: ThemeEditor.ThemeEditorWindow = owner; break;
        case OwnerKind::FilePicker: FilePicker.FilePickerWindow = owner; break;
        case OwnerKind::Other: break;
        }
    }

    // Opens the view over the owner, runs the steps inside it and returns when it has closed, its
    // answer in `outcome`.
    void View(std::vector<Step> steps) {
        testing_support::WindowSteps run([] { return HostedBrowserActive ? OpenBrowserView() : nullptr; },
                                         60000);
        outcome = ViewerOutcome{};
        run.Run(std::move(steps), [this] { outcome = ShowBrowserView(owner, {&viewing}); }, 30);
        EXPECT_TRUE(run.AllRan()) << "not every step ran";
        EXPECT_FALSE(run.Forced()) << "the steps did not end the view";
    }

    TempFolder program;
    HWND owner = nullptr;
    PreviewRequest viewing;  // the viewing the view is opened for
    ViewerOutcome outcome;
};

}  // namespace browserviewtest
