/*
 * Shows a page in a browser control hosted in a pane and reloads it after a pause. Opening binds
 * the control, navigates and waits for a document before the reload; showing again repeats only
 * the navigation and reload on a browser already bound.
 */
#include "themes/theme_page_pane.h"

#include "accessories/browser_host.h"
#include "accessories/outside_browser.h"
#include "toolkit/process.h"

namespace {

// A control that cannot show pages answers NAVIGATE but never gets a document.
bool HasDocument(IDispatch* browser) {
    // Ten rounds of at least 10 ms each. Messages are pumped between tries so that the control can
    // go on loading.
    for (int round = 0; round < 10; ++round) {
        VARIANT document;
        VariantInit(&document);
        const HRESULT hr = CallByName(browser, L"Document", DISPATCH_PROPERTYGET, {}, &document);
        const bool found = SUCCEEDED(hr) && document.vt == VT_DISPATCH && document.pdispVal;
        // Releases the document reference of this round; the answer was taken beforehand.
        VariantClear(&document);
        if (found) return true;
        PumpMessages(1);
        Sleep(10);
    }
    return false;
}

}  // namespace

// Blocks the calling thread for twice the pause, given in milliseconds.
void ShowPageAgain(IDispatch* browser, const std::string& path, DWORD pause) {
    BrowserNavigate(browser, path);
    Sleep(pause);
    CallByName(browser, L"REFRESH", DISPATCH_METHOD);
    Sleep(pause);
}

IDispatch* OpenPageInPane(HWND pane, const std::string& path, DWORD pause) {
    IDispatch* browser = pane ? BindHostedBrowser(pane, false) : nullptr;
    if (!browser) return nullptr;
    if (!BrowserNavigate(browser, path) || !HasDocument(browser)) {
        // The binding is given up here, so a caller that gets null has nothing to release.
        browser->Release();
        return nullptr;
    }
    Sleep(pause);
    CallByName(browser, L"REFRESH", DISPATCH_METHOD);
    Sleep(pause);
    return browser;
}
