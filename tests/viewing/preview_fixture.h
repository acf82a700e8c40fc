#pragma once
// The preview window over a program folder of its own: a message set as the openers set it, the
// window run modally on the test's thread, and the test's steps run inside it once it is shown.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "compose/subject_prompt.h"
#include "decode/preview_text.h"
#include "mailbox/current_message.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/temp_folder.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "base/done_box.h"
#include "toolkit/speech.h"
#include "viewing/attachments.h"
#include "viewing/browser_view.h"
#include "viewing/forwarding.h"
#include "viewing/preview_text_area.h"
#include "viewing/preview_window.h"
#include "viewing/printing.h"
#include "mailbox/viewer_state.h"

namespace previewtest {

inline std::function<void(HWND)> StepsInside;
inline bool StepsRan = false;

// Runs once the window is on screen and idle, on the window's own thread.
inline void CALLBACK RunSteps(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dlg = Viewing.PreviewWindow;
    if (StepsRan || !dlg || !IsWindowVisible(dlg) || !Viewing.PreviewShown) return;
    KillTimer(nullptr, timer);
    StepsRan = true;
    if (StepsInside) StepsInside(dlg);
}

inline std::string Crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

inline void Command(HWND dlg, int id) { PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        MainGeometry.Size = {800, 600};
        ProgramFolder = program.Path();
        for (const char* f : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Inbox", "OM_Data\\MAILBOX\\Outbox",
                              "OM_Data\\MAILBOX\\Sent", "OM_Data\\Attached", "OM_Data\\OM_System"})
            program.Folder(f);
        Settings = SettingsValues{};
        AppPaths = AppPathSet{};
        AppPaths.RulesPath = ProgramFolder + "om_rules.txt";
        ShowToolTips = 1;
        request = PreviewRequest{};
        Viewing = ViewingState{};
        Speech = SpeechFlags{};
        SetBrowserViewStandIn(nullptr);
        SetForwardingStandIn(nullptr);
        SetPrintingStandIn(nullptr);
        SetAttachmentStandIn(nullptr);
        SetComposeWindowStandIn([](HWND, const ComposeOpening&) { return ComposeOutcome{}; });
        SetFolderChooser(nullptr);
        SetMessage("From: Ann <ann@example.com>\nTo: me@example.com\nSubject: Lunch\n\nFirst line. Second line.\n");
    }
    void TearDown() override {
        SetComposeWindowStandIn(nullptr);
        SetFolderChooser(nullptr);
        SetBrowserViewStandIn(nullptr);
        SetAttachmentStandIn(nullptr);
        SetForwardingStandIn(nullptr);
        SetReadAloudHandler(nullptr);
        StepsInside = nullptr;
    }
    void SetMessage(const std::string& text, const std::string& path = "") {
        SetCurrentMessageText(Crlf(text));
        CurrentMessage.Correspondent = "Ann";
        CurrentMessage.Subject = "Lunch";
        CurrentFilePath = path;
    }
    // Opens the window with `request`, runs the steps inside it and returns when it has closed,
    // the window's answer in `outcome`.
    void Preview(std::function<void(HWND)> steps) {
        StepsInside = std::move(steps);
        StepsRan = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, RunSteps);
        outcome = OpenPreviewWindow(nullptr, request);
        KillTimer(nullptr, timer);
    }
    std::string Inbox() const { return ProgramFolder + "OM_Data\\MAILBOX\\Inbox\\"; }

    PreviewRequest request;
    ViewerOutcome outcome;
    TempFolder program;
    BoxAnswers fixtureBoxes;  // OK on every "Done!" notice; closes a box no answerer of the test takes
};

}  // namespace previewtest
