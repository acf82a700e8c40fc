#pragma once
// A real modeless dialog to put controls in, with the messages that reach its procedure
// recorded, and a pump that runs the pending messages through the dialog manager as a
// dialog's own loop does.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "support/window_helpers.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

namespace testdlg {

inline std::vector<WPARAM> Commands;  // wParam of every WM_COMMAND the dialog got

inline INT_PTR CALLBACK RecordingProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND) Commands.push_back(wParam);
    return msg == WM_INITDIALOG;
}

// Runs everything pending, including what handling it posts; bounded.
inline void Pump(HWND dlg) {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (dlg && IsWindow(dlg) && IsDialogMessageA(dlg, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

using testing_support::ClassOf;
using testing_support::TextOf;

inline POINT CentreOf(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The tooltip text a toolkit dialog gives for its control when its tooltip window asks.
inline std::string AskTooltip(HWND dlg, int id) {
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = DialogTooltipWindow(dlg);
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(dlg, id));
    info.hdr.code = TTN_NEEDTEXTA;
    info.uFlags = TTF_IDISHWND;
    SendMessageA(dlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return std::string(info.lpszText == info.szText ? info.szText : "");
}

inline void InitToolkit() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterXPButtonClass();
    CreateBrushTable();
    CreateFontTable();
}

// A visible captionless popup dialog of the given client size in pixels.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitToolkit();
        Commands.clear();
        SetAutoCursorEnabled(false);
    }
    void TearDown() override {
        if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
        Pump(nullptr);
        MainWindow = nullptr;
    }
    HWND Open(int width = 300, int height = 200, DLGPROC proc = RecordingProc, bool units = false) {
        DialogFrame f{"Test", 50, 50, width, height, WS_POPUP | WS_VISIBLE, 0, units};
        dlg = CreateModelessDialog(nullptr, f, proc, 0);
        Pump(dlg);
        return dlg;
    }
    HWND dlg = nullptr;
};

}  // namespace testdlg
