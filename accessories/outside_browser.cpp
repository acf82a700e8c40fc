/*
 * Drives a separate browser window by putting properties, getting values and calling methods by
 * name through IDispatch. The public functions pass their result to Ended, which turns it into 1
 * or 0 and leaves the error in the shared OutsideBrowser record, so a later call overwrites what
 * an earlier one left there. CreateBrowserWindow supplies the object that the other functions work
 * on.
 */
#include "accessories/outside_browser.h"

#include <ole2.h>

#include <cstdint>

#include "accessories/browser_host.h"

OutsideBrowserValues OutsideBrowser;

namespace {

// Records how a call ended and gives the operation's result.
int Ended(HRESULT hr) {
    // SUCCEEDED also takes S_FALSE and other non-negative codes, so these are stored as 0 and only
    // a real failure leaves a non-zero value.
    OutsideBrowser.BrowserCallError = SUCCEEDED(hr) ? 0 : hr;
    return SUCCEEDED(hr) ? 1 : 0;
}

HRESULT Put(IDispatch* browser, const wchar_t* name, double value) {
    const VARIANT number = NumberArgument(value);
    return CallByName(browser, name, DISPATCH_PROPERTYPUT, {&number, 1});
}

int Method(IDispatch* browser, const wchar_t* name) { return Ended(CallByName(browser, name, DISPATCH_METHOD)); }

// Gets a property as a 64-bit integer; `value` is written only when the call succeeds.
HRESULT GetInteger(IDispatch* browser, const wchar_t* name, std::int64_t& value) {
    VARIANT got;
    VariantInit(&got);
    HRESULT hr = CallByName(browser, name, DISPATCH_PROPERTYGET, {}, &got);
    // The server may answer with another type; a VT_BOOL that is true becomes -1 here.
    if (SUCCEEDED(hr)) hr = VariantChangeType(&got, &got, 0, VT_I8);
    if (SUCCEEDED(hr)) value = got.llVal;
    // Runs after a failure too, because the variant may hold a string or object to free;
    // VariantInit keeps it valid when nothing was written.
    VariantClear(&got);
    return hr;
}

}  // namespace

int SetBrowserBars(IDispatch* browser, int toolbar, int menuBar, int addressBar, int resizable, int statusBar) {
    const struct {
        const wchar_t* name;
        int value;
    } bars[] = {{L"TOOLBAR", toolbar}, {L"MENUBAR", menuBar}, {L"ADDRESSBAR", addressBar},
                {L"RESIZABLE", resizable}, {L"STATUSBAR", statusBar}};
    for (const auto& bar : bars) {
        const HRESULT hr = Put(browser, bar.name, bar.value);
        // The first failure ends the loop: the bars before it keep their new values, and its error
        // is the one recorded.
        if (FAILED(hr)) return Ended(hr);
    }
    return Ended(S_OK);
}

int CreateBrowserWindow(IDispatch*& browser, int toolbar, int menuBar, int addressBar, int resizable, int statusBar) {
    CLSID id{};
    HRESULT hr = CLSIDFromProgID(L"InternetExplorer.Application", &id);
    IDispatch* created = nullptr;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(id, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&created));
    // A success code without an object counts as a failure too, so the caller is not handed null
    // with a result of 1.
    if (FAILED(hr) || !created) return Ended(FAILED(hr) ? hr : E_NOINTERFACE);
    if (!SetBrowserBars(created, toolbar, menuBar, addressBar, resizable, statusBar)) {
        // The hidden window it made would outlive the call; its error stays the bars' one.
        CallByName(created, L"QUIT", DISPATCH_METHOD, {});
        created->Release();
        return 0;
    }
    browser = created;
    return Ended(S_OK);
}

int QuitBrowserWindow(IDispatch* browser) { return Method(browser, L"QUIT"); }
int BrowserGoForward(IDispatch* browser) { return Method(browser, L"GOFORWARD"); }
int BrowserGoBack(IDispatch* browser) { return Method(browser, L"GOBACK"); }
int BrowserGoHome(IDispatch* browser) { return Method(browser, L"GOHOME"); }

int BrowserNavigate(IDispatch* browser, const std::string& address) {
    VARIANT text = TextArgument(address);
    const HRESULT hr = CallByName(browser, L"NAVIGATE", DISPATCH_METHOD, {&text, 1});
    // The argument has to live until the call returns, and is freed whether or not it worked.
    VariantClear(&text);
    return Ended(hr);
}

int IsBrowserBusy(IDispatch* browser, int& busy) {
    std::int64_t value = 0;
    const HRESULT hr = GetInteger(browser, L"BUSY", value);
    // On failure the caller's variable keeps its value.
    if (SUCCEEDED(hr)) busy = static_cast<int>(value);
    return Ended(hr);
}

int GetBrowserWindowHandle(IDispatch* browser, int& handle) {
    std::int64_t value = 0;
    const HRESULT hr = GetInteger(browser, L"HWND", value);
    // A window handle's meaning lies in its low 32 bits.
    if (SUCCEEDED(hr)) handle = static_cast<int>(static_cast<std::uint32_t>(value));
    return Ended(hr);
}

int SetBrowserHeight(IDispatch* browser, int pixels) { return Ended(Put(browser, L"HEIGHT", pixels)); }
int SetBrowserWidth(IDispatch* browser, int pixels) { return Ended(Put(browser, L"WIDTH", pixels)); }

int SetBrowserPosition(IDispatch* browser, int left, int top) {
    HRESULT hr = Put(browser, L"LEFT", left);
    // When LEFT fails, TOP is not tried; when TOP fails, LEFT has already been put.
    if (SUCCEEDED(hr)) hr = Put(browser, L"TOP", top);
    return Ended(hr);
}

int SetBrowserVisible(IDispatch* browser, int flag) { return Ended(Put(browser, L"VISIBLE", flag ? 1 : 0)); }
