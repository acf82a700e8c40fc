#pragma once
// The browser view: one HTML file in the hosted browser control, with navigation, the view's
// sizes and, by owner, the message commands. It ends with requests for its owner.
#include <windows.h>
#include <string>

#include "mailbox/viewer_state.h"
#include "toolkit/command_search.h"

// What the opener gives the view: the viewing of the message it shows, when it shows one (the
// title's values, the buttons' kind, what Save needs; a save clears its ViewingServerMessage).
struct BrowserViewRequest {
    PreviewRequest* viewing = nullptr;  // null for a page
    bool outsidePage = false;           // a page from outside: shown as received mail, no script
};

// Shows the page named by CurrentFilePath in the browser view over the owner, modally, and
// returns what the view asks of its owner: Delete, Reply, BrowserUp, BrowserDown, and a
// ForwardRequest when the owner is the preview window; SaveFolderChosen after a save.
ViewerOutcome ShowBrowserView(HWND owner, const BrowserViewRequest& request = {});

// Runs instead of the window when set (tests of the owners set it); null runs the window.
void SetBrowserViewStandIn(ViewerOutcome (*standIn)(HWND owner));

// Every call the view makes on the browser control, by name ("NAVIGATE", "GOBACK",
// "GOFORWARD") with its argument ("" for none), before it is made. Tests set it.
void SetBrowserCallRecorder(void (*recorder)(const std::string& method, const std::string& argument));

// The view's controls and the commands of its keys.
namespace BrowserViewId {
enum : int {
    UrlBox = 8401,
    Notes = 8404,
    Back = 8405,
    Forward = 8406,
    Done = 8407,
    Go = 8408,
    FullNormal = 8409,
    Save = 8411,
    Size1024 = 8412,
    YourSetting = 8413,
    Source = 8414,
    SendNow = 8415,
    DeleteUp = 8416,
    Delete = 8417,
    DeleteDown = 8418,
    Up = 8419,
    Down = 8420,
    Reply = 8421,
    Pane = 8423,
    // Keys.
    KeyF2 = 8430, KeyF3, KeyF4, KeyF10, KeyEsc, KeyF11, KeyF12, KeySearch, KeyCtrlDown, KeyCtrlUp,
    KeyAltDown, KeyAltUp, KeyF1,
};
}

// Which message commands the view has: 0 page commands only, 1 message commands with Save,
// 2 the compose window's Send Now, 3 message commands without Save.
enum BrowserButtonSets : int { PageButtons = 0, MessageButtons = 1, ComposeButtons = 2, MessageButtonsNoSave = 3 };

// The open view's state, found from it with WindowState<BrowserViewState>.
struct BrowserViewState {
    const BrowserViewRequest* request = nullptr;
    HWND owner = nullptr;
    int BrowserButtonSet = PageButtons;
    int ViewMaximized = 0;
    ViewerOutcome outcome;
    IDispatch* browser = nullptr;
    WNDPROC urlBoxClassProc = nullptr;
    bool controlMissing = false;  // set when the pane held no control
};

// What outlives the view, for the next one.
struct BrowserViewValues {
    int OpenViewMaximized = 0;        // the next view opens maximized
    int LastViewWidth = 0;            // client width of the last layout
    POINT RememberedCursorPos{0, 0};  // x 0: none
};
extern BrowserViewValues BrowserView;

// The command search list of a button set.
CommandSearchRequest BrowserCommandSearchList(int buttonSet);

// The text F12 reads from the compose window's editor: "<br>" and "<BR>" become blanks and the
// first "[quote]" ... "[unquote]" block goes.
std::string ComposeReadAloudText(std::string text);

// The colour code of a pixel, "RRGGBB" in upper-case hexadecimal.
std::string ColorCode(COLORREF color);

// The text that says the browser control could not be made for the page.
std::string BrowserFailedText(const std::string& page);
