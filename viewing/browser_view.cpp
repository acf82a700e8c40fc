#include "viewing/browser_view.h"

#include "mailbox/viewer_state.h"

void (*BrowserViewStandIn)(HWND owner) = nullptr;

void ShowBrowserView(HWND owner) {
    ViewerRequest.Delete = ViewerRequest.Reply = ViewerRequest.BrowserUp = ViewerRequest.BrowserDown = 0;
    if (BrowserViewStandIn) BrowserViewStandIn(owner);
}
