#pragma once
// A separate Internet Explorer window driven through its automation object by name. Each
// operation gives 1 when its call succeeded and 0 when it failed, sets
// OutsideBrowser.BrowserCallError, and shows no message.
#include <windows.h>
#include <oaidl.h>

#include <string>

struct OutsideBrowserValues {
    // After each operation: 0 when it succeeded, else the automation error that made it fail.
    long BrowserCallError = 0;
};
extern OutsideBrowserValues OutsideBrowser;

// Creates "InternetExplorer.Application" and sets its bars (SetBrowserBars). On success the
// object goes to `browser` (the caller releases it); on failure `browser` is left as it was.
int CreateBrowserWindow(IDispatch*& browser, int toolbar, int menuBar, int addressBar, int resizable, int statusBar);
// Puts TOOLBAR, MENUBAR, ADDRESSBAR, RESIZABLE and STATUSBAR, in that order, as numbers.
int SetBrowserBars(IDispatch* browser, int toolbar, int menuBar, int addressBar, int resizable, int statusBar);

int QuitBrowserWindow(IDispatch* browser);
int BrowserNavigate(IDispatch* browser, const std::string& address);
// `busy` receives BUSY as a 32-bit integer: -1 while a page loads, 0 otherwise.
int IsBrowserBusy(IDispatch* browser, int& busy);
int SetBrowserHeight(IDispatch* browser, int pixels);
int SetBrowserWidth(IDispatch* browser, int pixels);
// Puts LEFT, then TOP.
int SetBrowserPosition(IDispatch* browser, int left, int top);
int BrowserGoForward(IDispatch* browser);
int BrowserGoBack(IDispatch* browser);
int BrowserGoHome(IDispatch* browser);
// VISIBLE 1 for any non-zero flag, else 0.
int SetBrowserVisible(IDispatch* browser, int flag);
int GetBrowserWindowHandle(IDispatch* browser, int& handle);
