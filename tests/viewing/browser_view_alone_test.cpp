// The browser view's commands that move the shared mouse cursor, read the screen or need real
// keys with Ctrl and Alt: these tests run alone on the display.
#include <string>

#include "support/box_answers.h"
#include "toolkit/command_search.h"
#include "browser_view_fixture.h"

namespace {

using namespace browserviewtest;


// The midpoint is handed to SetCursorPos and compared with remembered cursor positions, so it has
// to be in screen coordinates.
POINT CentreOf(HWND w) {
    const RECT r = WindowRect(w);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT CursorNow() {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

// An empty result can mean that the clipboard would not open, that it holds no CF_TEXT, or that
// its text is empty. The clipboard keeps ownership of the handle, so the text is copied out before
// closing and the handle is never freed here.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// A failed ASSERT_TRUE leaves only this helper; the calling test carries on with the old clipboard
// contents.
void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // CF_TEXT must end in a null character, hence the extra byte: "before" takes 7. The clipboard
    // requires movable memory.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    // Once this succeeds the system owns the block, so it must not be freed here.
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
}

class BrowserViewAlone : public BrowserViewTest {};

// A patch of known colour is placed under the cursor, and the same command is run once for each
// answer. No must leave the clipboard as it was.
TEST_F(BrowserViewAlone, F11TellsTheColourUnderTheCursorAndCopiesItOnYes) {
    WNDCLASSA red{};
    red.lpfnWndProc = DefWindowProcA;
    red.hInstance = GetModuleHandleA(nullptr);
    // The expected text is FF0000, red first. A COLORREF keeps red in its low byte, so printing
    // its raw value in hex would give 0000FF instead.
    red.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    red.lpszClassName = "RedPatch";
    RegisterClassA(&red);
    // The patch spans 600 to 720 across and 500 to 580 down, so the cursor position used below,
    // (660, 540), is its centre.
    HWND patch = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "RedPatch", "", WS_POPUP | WS_VISIBLE, 600, 500, 120,
                                 80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(patch, nullptr);
    Viewing.PreviewWindow = owner;
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        // Set again in each round, so that neither result can be left over from the round before.
        PutOnClipboard("before");
        BoxAnswers boxes({answer == IDYES ? "Yes" : "No"});
        View({[&](HWND view) {
                  // The view opens after the patch and could cover it, so the patch is raised
                  // again. The zero position and size are ignored because of the NOMOVE and NOSIZE
                  // flags.
                  SetWindowPos(patch, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
                  RedrawWindow(patch, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                  SetCursorPos(660, 540);
                  Sleep(200);
                  Key(view, VK_F11);
                  return true;
              },
              [&](HWND view) {
                  // Returning false keeps this step waiting until the box has been recorded; only
                  // then is the view closed.
                  if (boxes.Texts().empty()) return false;
                  Click(view, Done);
                  return true;
              }});
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Color: FF0000\r\n\r\nCopy to Clipboard?"});
        EXPECT_EQ(ClipboardText(), answer == IDYES ? "FF0000" : "before");
    }
    DestroyWindow(patch);
}

// Three views run in turn: Down in a maximized view sets the state for the next opening, the
// second view uses it up, and the third shows that nothing lingers.
TEST_F(BrowserViewAlone, ARowCommandInAMaximizedViewOpensTheNextMaximizedWithTheCursorOnTheSameButton) {
    Viewing.PreviewWindow = owner;
    SetAutoCursorEnabled(true);
    SetCursorPos(300, 300);
    POINT onDown{};
    POINT atOpen{};
    View({[](HWND view) {
              Key(view, VK_F2);
              return true;
          },
          [&](HWND view) {
              if (!IsZoomed(view)) return false;
              // The first opening remembered where the cursor was.
              atOpen = BrowserView.RememberedCursorPos;
              // The cursor is moved after the opening position was read, so the later checks can
              // tell the button's centre from (300, 300).
              onDown = CentreOf(GetDlgItem(view, Down));
              SetCursorPos(onDown.x, onDown.y);
              Click(view, Down);
              return true;
          }});
    EXPECT_EQ(atOpen.x, 300);
    EXPECT_EQ(atOpen.y, 300);
    EXPECT_EQ(outcome.BrowserDown, 1);
    EXPECT_EQ(BrowserView.OpenViewMaximized, 1);
    EXPECT_EQ(BrowserView.RememberedCursorPos.x, onDown.x);
    EXPECT_EQ(BrowserView.RememberedCursorPos.y, onDown.y);

    // The next message's view: maximized, the cursor back on Down; its first Full / Normal keeps
    // it maximized, the second restores it.
    SetCursorPos(5, 5);
    bool zoomedAtOpen = false, zoomedAfterFirst = false;
    // Starts at -1, which is neither flag value, so the check for 0 fails if the step never runs.
    int viewMaximizedAtOpen = -1;
    POINT cursorAtOpen{};
    View({[&](HWND view) {
              zoomedAtOpen = IsZoomed(view);
              // The window is zoomed while this flag is still 0. The first Full / Normal therefore
              // only raises the flag to 1, and the second one restores the window.
              viewMaximizedAtOpen = WindowState<BrowserViewState>(view)->ViewMaximized;
              cursorAtOpen = CursorNow();
              Click(view, FullNormal);
              return true;
          },
          [&](HWND view) {
              zoomedAfterFirst = IsZoomed(view) && WindowState<BrowserViewState>(view)->ViewMaximized == 1;
              Click(view, FullNormal);
              return true;
          },
          [](HWND view) {
              if (IsZoomed(view)) return false;
              Click(view, Done);
              return true;
          }});
    EXPECT_TRUE(zoomedAtOpen);
    EXPECT_EQ(viewMaximizedAtOpen, 0);
    EXPECT_EQ(cursorAtOpen.x, onDown.x);
    EXPECT_EQ(cursorAtOpen.y, onDown.y);
    EXPECT_TRUE(zoomedAfterFirst);
    EXPECT_EQ(BrowserView.OpenViewMaximized, 0);
    EXPECT_EQ(BrowserView.RememberedCursorPos.x, 0);

    // After Done the cursor is remembered afresh, and a row command in a window that does not
    // fill the screen opens the next one normal.
    SetCursorPos(222, 333);
    // Starts true so that the check fails if the step never runs.
    bool zoomedThird = true;
    POINT rememberedThird{};
    View({[&](HWND view) {
        zoomedThird = IsZoomed(view);
        rememberedThird = BrowserView.RememberedCursorPos;
        Click(view, Up);
        return true;
    }});
    EXPECT_FALSE(zoomedThird);
    EXPECT_EQ(rememberedThird.x, 222);
    EXPECT_EQ(rememberedThird.y, 333);
    EXPECT_EQ(outcome.BrowserUp, 1);
    EXPECT_EQ(BrowserView.OpenViewMaximized, 0);
}

// Ctrl with an arrow moves to another row, and Alt with an arrow also deletes. Over the file
// picker or a compose preview, neither may act or close the view.
TEST_F(BrowserViewAlone, CtrlAndAltArrowsActOnlyForMessageOwners) {
    struct Case {
        const char* what;
        OwnerKind owner;
        WORD modifier, key;
        int del, up, down;
        bool closes;
    };
    const Case cases[] = {
        {"Ctrl+Up", OwnerKind::Preview, VK_CONTROL, VK_UP, 0, 1, 0, true},
        {"Ctrl+Down", OwnerKind::Preview, VK_CONTROL, VK_DOWN, 0, 0, 1, true},
        {"Alt+Up", OwnerKind::Preview, VK_MENU, VK_UP, 1, 1, 0, true},
        {"Alt+Down", OwnerKind::Other, VK_MENU, VK_DOWN, 1, 0, 1, true},
        {"Ctrl+Up over a page", OwnerKind::FilePicker, VK_CONTROL, VK_UP, 0, 0, 0, false},
        {"Alt+Down over a compose preview", OwnerKind::Compose, VK_MENU, VK_DOWN, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the previous owner, which would otherwise still count when the
        // next one is set.
        Viewing = ViewingState{};
        ComposeShown.window = ThemeEditor.ThemeEditorWindow = FilePicker.FilePickerWindow = nullptr;
        BecomeOwner(c.owner);
        bool stayed = false;
        DWORD pressed = 0;
        std::vector<Step> steps = {[&](HWND view) {
            // Real keystrokes go to the foreground window's focused control, so both are set
            // before sending. With the focus in the URL box, the chord has to work from a child
            // control too.
            SetForegroundWindow(view);
            SetFocus(GetDlgItem(view, UrlBox));
            testing_support::SendKeyChord(c.modifier, c.key);
            pressed = GetTickCount();
            return true;
        }};
        // Where the chord closes the view, no further step is needed; otherwise the view must be
        // closed by hand.
        if (!c.closes)
            steps.push_back([&](HWND view) {
                // Waiting 1.5 seconds gives a wrongly accepted chord time to close the view.
                // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x500
                // gives 0x600, or 1536 ms.
                if (GetTickCount() - pressed < 1500) return false;
                stayed = IsWindowVisible(view);
                Click(view, Done);
                return true;
            });
        View(steps);
        EXPECT_EQ(outcome.Delete, c.del);
        EXPECT_EQ(outcome.BrowserUp, c.up);
        EXPECT_EQ(outcome.BrowserDown, c.down);
        if (!c.closes) EXPECT_TRUE(stayed);
    }
}

}  // namespace
