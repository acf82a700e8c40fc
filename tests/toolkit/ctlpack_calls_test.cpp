/*
 * Checks which message each control helper sends, to which window and with which arguments. A
 * probe window class stands in for the real controls: its procedure stores the message in the
 * global record and answers 77, and the test compares the record after each call.
 */
#include "toolkit/ctlpack_calls.h"
#include <gtest/gtest.h>
#include "ctlpack.h"

namespace {

// Records the kit's private messages that reach it.
struct Sent {
    HWND to = nullptr;
    UINT msg = 0;
    WPARAM wp = 0;
    std::string text;
};
Sent last;

// Answers 77, so a helper that drops the control's answer is noticed. A nonzero lp is read as
// zero-terminated text, so a message in this range must carry text or 0 there.
LRESULT CALLBACK RecordProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= CPM_SETTEXT && msg <= CPM_GETFONTSIZE) {
        last = {w, msg, wp, lp ? reinterpret_cast<const char*>(lp) : ""};
        return 77;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

TEST(CtlPackCalls, SendToTheControlByIdOrToTheWindowItself) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CtlPackCallsProbe";
    RegisterClassA(&wc);
    HWND dlg = CreateWindowExA(0, "CtlPackCallsProbe", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
    HWND pad = CreateWindowExA(0, "CtlPackCallsProbe", "", WS_CHILD, 0, 0, 10, 10, dlg,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), wc.hInstance, nullptr);

    struct Row {
        LRESULT (*call)(HWND, int);
        // 100 is the child's id; 0 and -1 both mean the window handed in.
        int id;
        HWND expectedTo;
        UINT msg;
        // Font sizes travel in tenths, rounded: 9.5 becomes 95 and 8.26 becomes 83.
        WPARAM wp;
        std::string text;
    } rows[] = {
        {[](HWND d, int id) { return SetRichPadText(d, id, "{\\rtf1 Thanks}"); }, 100, pad, CPM_SETTEXT, 0, "{\\rtf1 Thanks}"},
        {[](HWND d, int id) { return SetRichPadText(d, id, "x"); }, 0, dlg, CPM_SETTEXT, 0, "x"},
        {[](HWND d, int id) { return SetRichPadFontName(d, id, "Arial"); }, 100, pad, CPM_SETFONTNAME, 0, "Arial"},
        {[](HWND d, int id) { return SetRichPadFontSize(d, id, 9.5); }, 100, pad, CPM_SETFONTSIZE, 95, ""},
        {[](HWND d, int id) { return SetRichPadFontSize(d, id, 11); }, -1, dlg, CPM_SETFONTSIZE, 110, ""},
        {[](HWND d, int id) { return SetRichPadFontSize(d, id, 8.26); }, 100, pad, CPM_SETFONTSIZE, 83, ""},
        {[](HWND d, int id) { return SetRichPadOption(d, id, 6); }, 100, pad, CPM_SETOPTION, 6, ""},
    };
    for (const Row& r : rows) {
        // Cleared so that no row can pass on what the row before it left.
        last = {};
        EXPECT_EQ(77, r.call(dlg, r.id)) << "the control's answer comes back";
        EXPECT_EQ(r.expectedTo, last.to) << r.msg;
        EXPECT_EQ(r.msg, last.msg);
        EXPECT_EQ(r.wp, last.wp) << r.msg;
        EXPECT_EQ(r.text, last.text);
    }

    last = {};
    EXPECT_EQ(77, SetFolderBrowserPath(pad, "C:\\Mail"));
    EXPECT_EQ(CPM_PATH, last.msg);
    // Seven characters and the zero make 8.
    EXPECT_EQ(8u, last.wp) << "the length counts the terminating zero";
    EXPECT_EQ("C:\\Mail", last.text);
    EXPECT_EQ(0, SetFolderBrowserPath(nullptr, "C:\\Mail"));
    DestroyWindow(dlg);
}
