/*
 * Runs the browser operations against a fake automation object that records what reaches it, then
 * against the system's own browser object where one can be made. A table pairs an operation with
 * the calls it should make; one test lets them succeed and another makes them fail one at a time.
 * Results are read from the returned 1 or 0, from OutsideBrowser.BrowserCallError and from the
 * fake's record. BrowserCallError is shared between the tests, so they set it beforehand where a
 * stale value could hide a mistake.
 */
#include "accessories/outside_browser.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "accessories/browser_host.h"

namespace {

// One argument as the object received it.
struct Arg {
    // Decides which of the two fields below counts; the other must keep its zero or empty default,
    // because == compares all three.
    VARTYPE type;
    double number;  // VT_R8
    std::wstring text;  // VT_BSTR
    bool operator==(const Arg&) const = default;
};
Arg Number(double n) { return {VT_R8, n, L""}; }
Arg Text(const wchar_t* t) { return {VT_BSTR, 0, t}; }

struct Call {
    std::wstring name;
    WORD kind;
    std::vector<Arg> args;  // in the member's order
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison of calls fails, so it has
// to stay in the namespace of Call.
void PrintTo(const Call& call, std::ostream* out) {
    *out << std::string(call.name.begin(), call.name.end()) << " kind " << call.kind << " (";
    for (const Arg& a : call.args)
        *out << " vt " << a.type << ":" << (a.type == VT_BSTR ? std::string(a.text.begin(), a.text.end())
                                                             : std::to_string(a.number));
    *out << " )";
}

// An automation object that records each call by name and answers as it is told: a name can be
// made to fail with an HRESULT, to throw an exception carrying a code, or to give a value back.
class RecordingObject final : public IDispatch {
public:
    ~RecordingObject() {
        for (auto& [name, value] : gives) VariantClear(&value);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Only counts and never deletes, since the tests keep the object on the stack. A surplus or
    // forgotten Release shows as a refs other than the initial 1.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1) return E_INVALIDARG;
        if (unknown.count(names[0])) return DISP_E_UNKNOWNNAME;
        // A lookup hands out a new id even for a name seen before: the first gets 1, the second 2.
        // Invoke turns id 2 back into idNames[1], so the size has to be read before the push
        // below.
        ids[0] = static_cast<DISPID>(idNames.size()) + 1;
        idNames.push_back(names[0]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* error, UINT*) override {
        Call call{idNames.at(id - 1), kind, {}};
        // The arguments come last first.
        for (UINT i = params->cArgs; i-- > 0;) {
            // With three arguments i runs 2, 1, 0, so the member's first argument, held in
            // rgvarg[2], is recorded first. Without arguments the loop ends before the unsigned
            // index is used.
            const VARIANT& v = params->rgvarg[i];
            call.args.push_back({v.vt, v.vt == VT_R8 ? v.dblVal : 0, v.vt == VT_BSTR ? v.bstrVal : L""});
        }
        // A put names its value as the property's new value.
        const bool namedPut = params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        // Counts both mistakes: a put without the DISPID_PROPERTYPUT name, and another kind of
        // call that carries it.
        if ((kind == DISPATCH_PROPERTYPUT) != namedPut) badPuts++;
        // Recorded before the outcome is chosen, so a call told to fail is in the list too. After
        // that fails wins over throws, and throws over gives.
        calls.push_back(call);
        if (auto f = fails.find(call.name); f != fails.end()) return f->second;
        if (auto t = throws.find(call.name); t != throws.end()) {
            *error = EXCEPINFO{};
            // The code travels in scode while the return value is only DISP_E_EXCEPTION, so a
            // caller has to look into EXCEPINFO to learn it.
            error->scode = t->second;
            error->bstrDescription = SysAllocString(L"the object's own words");
            return DISP_E_EXCEPTION;
        }
        // VariantCopy duplicates a BSTR, so the caller can clear its result without touching the
        // stored value. A call that passes no result gets plain S_OK.
        if (auto g = gives.find(call.name); g != gives.end() && result) return VariantCopy(result, &g->second);
        return S_OK;
    }

    // Sets the answer to later calls of the name, replacing an earlier one. For VT_BSTR the value
    // is ignored and a text that cannot be converted to a number is stored.
    void Give(const wchar_t* name, VARTYPE type, LONGLONG value) {
        VARIANT& v = gives[name];
        VariantClear(&v);
        v.vt = type;
        // A nonzero value becomes VARIANT_TRUE, which is -1 and not 1; the -1 expected from a busy
        // browser comes from here.
        if (type == VT_BOOL) v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        else if (type == VT_I4) v.lVal = static_cast<LONG>(value);
        else if (type == VT_I8) v.llVal = value;
        else if (type == VT_BSTR) v.bstrVal = SysAllocString(L"not a number");
    }

    ULONG refs = 1;
    int badPuts = 0;
    std::vector<std::wstring> idNames;
    std::vector<Call> calls;
    std::map<std::wstring, HRESULT> fails;
    std::map<std::wstring, HRESULT> throws;
    std::set<std::wstring> unknown;
    std::map<std::wstring, VARIANT> gives;
};

constexpr WORD Method = DISPATCH_METHOD, Put = DISPATCH_PROPERTYPUT, Get = DISPATCH_PROPERTYGET;
// What an earlier failing call leaves behind.
constexpr long kEarlierError = static_cast<long>(0x80004005);

struct Operation {
    const char* what;
    std::function<int(IDispatch*)> run;
    std::vector<Call> calls;
};

int out = 0;  // the out argument of the get operations

// Keeps the expected calls beside the operation that makes them. The rows also fix conversions:
// numbers go out as VT_R8, the byte E9 in the address arrives as U+00E9, and SetBrowserVisible
// sends 1 for 5 and for -1. Names within one row must differ, because the failure test picks the
// failing call by name.
std::vector<Operation> Operations() {
    return {
        {"QuitBrowserWindow", QuitBrowserWindow, {{L"QUIT", Method, {}}}},
        {"BrowserNavigate", [](IDispatch* b) { return BrowserNavigate(b, "file:///C:/mail/page\xe9.htm"); },
         {{L"NAVIGATE", Method, {Text(L"file:///C:/mail/page\u00e9.htm")}}}},
        {"IsBrowserBusy", [](IDispatch* b) { return IsBrowserBusy(b, out); }, {{L"BUSY", Get, {}}}},
        {"SetBrowserHeight", [](IDispatch* b) { return SetBrowserHeight(b, 600); }, {{L"HEIGHT", Put, {Number(600)}}}},
        {"SetBrowserWidth", [](IDispatch* b) { return SetBrowserWidth(b, 800); }, {{L"WIDTH", Put, {Number(800)}}}},
        {"SetBrowserPosition", [](IDispatch* b) { return SetBrowserPosition(b, -4, 30); },
         {{L"LEFT", Put, {Number(-4)}}, {L"TOP", Put, {Number(30)}}}},
        {"BrowserGoForward", BrowserGoForward, {{L"GOFORWARD", Method, {}}}},
        {"BrowserGoBack", BrowserGoBack, {{L"GOBACK", Method, {}}}},
        {"BrowserGoHome", BrowserGoHome, {{L"GOHOME", Method, {}}}},
        {"SetBrowserVisible 5", [](IDispatch* b) { return SetBrowserVisible(b, 5); }, {{L"VISIBLE", Put, {Number(1)}}}},
        {"SetBrowserVisible -1", [](IDispatch* b) { return SetBrowserVisible(b, -1); },
         {{L"VISIBLE", Put, {Number(1)}}}},
        {"SetBrowserVisible 0", [](IDispatch* b) { return SetBrowserVisible(b, 0); }, {{L"VISIBLE", Put, {Number(0)}}}},
        {"GetBrowserWindowHandle", [](IDispatch* b) { return GetBrowserWindowHandle(b, out); }, {{L"HWND", Get, {}}}},
        {"SetBrowserBars", [](IDispatch* b) { return SetBrowserBars(b, 1, 0, 1, 0, 1); },
         {{L"TOOLBAR", Put, {Number(1)}},
          {L"MENUBAR", Put, {Number(0)}},
          {L"ADDRESSBAR", Put, {Number(1)}},
          {L"RESIZABLE", Put, {Number(0)}},
          {L"STATUSBAR", Put, {Number(1)}}}},
    };
}

TEST(OutsideBrowser, EachOperationMakesItsCallsByNameInOrderAndClearsTheLastError) {
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.what);
        RecordingObject browser;
        OutsideBrowser.BrowserCallError = kEarlierError;
        EXPECT_EQ(op.run(&browser), 1);
        EXPECT_EQ(OutsideBrowser.BrowserCallError, 0);
        EXPECT_EQ(browser.calls, op.calls);
        EXPECT_EQ(browser.badPuts, 0);
        EXPECT_EQ(browser.refs, 1u);
    }
}

// Each call of an operation failing in turn: the operation gives 0, the error is the call's
// HRESULT, and no call follows the failing one.
TEST(OutsideBrowser, AFailingCallStopsTheOperationWithItsError) {
    const HRESULT failure = static_cast<HRESULT>(0x800706BA);  // the server is gone
    for (const Operation& op : Operations()) {
        for (size_t failing = 0; failing < op.calls.size(); ++failing) {
            SCOPED_TRACE(std::string(op.what) + " failing at call " + std::to_string(failing));
            RecordingObject browser;
            browser.fails[op.calls[failing].name] = failure;
            OutsideBrowser.BrowserCallError = 0;
            EXPECT_EQ(op.run(&browser), 0);
            EXPECT_EQ(OutsideBrowser.BrowserCallError, failure);
            // The record ends with the failing call itself. For SetBrowserPosition a failure at 0
            // leaves only LEFT, and at 1 it leaves LEFT and TOP.
            EXPECT_EQ(browser.calls, std::vector<Call>(op.calls.begin(), op.calls.begin() + failing + 1));
        }
    }
}

TEST(OutsideBrowser, TheErrorOfAnExceptionIsTheCodeItCarriesAndAnUnknownNameIsAnError) {
    RecordingObject browser;
    const HRESULT refused = static_cast<HRESULT>(0x800C0005);
    browser.throws[L"NAVIGATE"] = refused;
    EXPECT_EQ(BrowserNavigate(&browser, "http://example.invalid/"), 0);
    EXPECT_EQ(OutsideBrowser.BrowserCallError, refused);

    browser.unknown.insert(L"GOHOME");
    EXPECT_EQ(BrowserGoHome(&browser), 0);
    EXPECT_EQ(OutsideBrowser.BrowserCallError, DISP_E_UNKNOWNNAME);
    EXPECT_EQ(browser.calls.size(), 1u);  // the unknown name was never invoked

    EXPECT_EQ(BrowserGoBack(nullptr), 0);
    EXPECT_EQ(OutsideBrowser.BrowserCallError, E_POINTER);
    // A good call clears it again.
    EXPECT_EQ(BrowserGoBack(&browser), 1);
    EXPECT_EQ(OutsideBrowser.BrowserCallError, 0);
}

// The gets convert what the object gives to a 32-bit integer and write it only on success.
TEST(OutsideBrowser, TheGetsGiveA32BitIntegerAndLeaveTheOutArgumentOnFailure) {
    // The BSTR case succeeds as a call and fails in the conversion, which is why it expects
    // DISP_E_TYPEMISMATCH without a fail code. The VT_I8 case brings a 64-bit value down to an
    // int.
    const struct {
        const char* what;
        bool busy;  // IsBrowserBusy, else GetBrowserWindowHandle
        VARTYPE type;
        LONGLONG given;
        HRESULT fail;
        int result;
        // The variable holds 77 beforehand, so an expected 77 means that it was not written.
        int expected;
    } cases[] = {
        {"loading", true, VT_BOOL, 1, S_OK, 1, -1},
        {"loaded", true, VT_BOOL, 0, S_OK, 1, 0},
        {"busy failing", true, VT_BOOL, 1, E_FAIL, 0, 77},
        {"busy not a number", true, VT_BSTR, 0, S_OK, 0, 77},
        {"handle", false, VT_I4, 0x30A2E, S_OK, 1, 0x30A2E},
        {"handle of a 64-bit object", false, VT_I8, 0x30A2E, S_OK, 1, 0x30A2E},
        {"handle failing", false, VT_I4, 0x30A2E, RPC_E_DISCONNECTED, 0, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingObject browser;
        const wchar_t* name = c.busy ? L"BUSY" : L"HWND";
        browser.Give(name, c.type, c.given);
        if (c.fail != S_OK) browser.fails[name] = c.fail;
        int value = 77;
        OutsideBrowser.BrowserCallError = kEarlierError;
        EXPECT_EQ(c.busy ? IsBrowserBusy(&browser, value) : GetBrowserWindowHandle(&browser, value), c.result);
        EXPECT_EQ(value, c.expected);
        if (c.result) EXPECT_EQ(OutsideBrowser.BrowserCallError, 0);
        else if (c.fail != S_OK) EXPECT_EQ(OutsideBrowser.BrowserCallError, c.fail);
        else EXPECT_EQ(OutsideBrowser.BrowserCallError, DISP_E_TYPEMISMATCH);
    }
}

TEST(CallByName, PassesArgumentsInTheMembersOrderAndGivesWhatAGetReturns) {
    RecordingObject object;
    const VARIANT args[] = {NumberArgument(1), TextArgument("two"), NumberArgument(3)};
    EXPECT_EQ(CallByName(&object, L"SOMETHING", DISPATCH_METHOD, args), S_OK);
    // CallByName leaves the arguments to its caller, so the test frees the BSTR itself. args is
    // const, so a shallow copy sharing the same string is cleared; args[1] must not be used after
    // that.
    VARIANT text = args[1];
    VariantClear(&text);
    ASSERT_EQ(object.calls.size(), 1u);
    EXPECT_EQ(object.calls[0], (Call{L"SOMETHING", Method, {Number(1), Text(L"two"), Number(3)}}));

    object.Give(L"BUSY", VT_BOOL, 1);
    VARIANT got;
    VariantInit(&got);
    EXPECT_EQ(CallByName(&object, L"BUSY", DISPATCH_PROPERTYGET, {}, &got), S_OK);
    EXPECT_EQ(got.vt, VT_BOOL);
    EXPECT_EQ(got.boolVal, VARIANT_TRUE);
    EXPECT_EQ(object.badPuts, 0);
}

}  // namespace

namespace {

// Without COM on the thread no automation object can be made: 0, the error, and the caller's
// object as it was.
TEST(CreateBrowserWindow, WithNoObjectCreatableGivesZeroAndLeavesTheOutObject) {
    RecordingObject earlier;
    IDispatch* browser = &earlier;
    int result = -1;
    long error = 0;
    // A thread starts without COM, whatever another test did with OleInitialize on the main
    // thread. The error is read on the same thread, right after the call.
    std::thread([&] {
        OutsideBrowser.BrowserCallError = 0;
        result = CreateBrowserWindow(browser, 1, 1, 1, 1, 1);
        error = OutsideBrowser.BrowserCallError;
    }).join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, CO_E_NOTINITIALIZED);
    EXPECT_EQ(browser, &earlier);
    EXPECT_EQ(earlier.refs, 1u);
    EXPECT_TRUE(earlier.calls.empty());
}

// The system's browser object: with every bar set it comes back to the caller; an object that
// refuses a bar (Wine's refuses TOOLBAR) is released and the caller's object stays as it was.
TEST(SystemBrowserObject, CreateBrowserWindowGivesItWithItsBarsSetOrLeavesTheOutObject) {
    OleInitialize(nullptr);
    RecordingObject earlier;
    IDispatch* browser = &earlier;
    OutsideBrowser.BrowserCallError = kEarlierError;
    // Neighbouring bars get opposite values, so two of them swapped would show in the check below.
    if (!CreateBrowserWindow(browser, 0, 1, 0, 1, 0)) {
        EXPECT_EQ(browser, &earlier);
        EXPECT_EQ(earlier.refs, 1u);
        EXPECT_NE(OutsideBrowser.BrowserCallError, 0);
        EXPECT_NE(OutsideBrowser.BrowserCallError, kEarlierError);
        OleUninitialize();
        return;
    }
    ASSERT_NE(browser, &earlier);
    EXPECT_EQ(OutsideBrowser.BrowserCallError, 0);
    const struct {
        const wchar_t* name;
        bool set;
    } bars[] = {{L"TOOLBAR", false}, {L"MENUBAR", true}, {L"ADDRESSBAR", false}, {L"RESIZABLE", true},
                {L"STATUSBAR", false}};
    for (const auto& bar : bars) {
        VARIANT got;
        VariantInit(&got);
        ASSERT_EQ(CallByName(browser, bar.name, DISPATCH_PROPERTYGET, {}, &got), S_OK);
        // Converts in place, since the object may answer with a VT_BOOL or an integer. A true
        // VT_BOOL becomes -1, hence the comparison with 0 and not with 1.
        ASSERT_EQ(VariantChangeType(&got, &got, 0, VT_I4), S_OK);
        EXPECT_EQ(got.lVal != 0, bar.set) << std::string(bar.name, bar.name + wcslen(bar.name));
    }
    // Quit goes out while the reference is still held, and the reference is dropped before COM is
    // shut down on this thread.
    EXPECT_EQ(QuitBrowserWindow(browser), 1);
    browser->Release();
    OleUninitialize();
}

// The operations drive the system's own browser object: a put of a number shows and hides its
// window, the gets find that window and read BUSY as 0 or -1.
TEST(SystemBrowserObject, ShowsItsWindowAndAnswersTheGets) {
    OleInitialize(nullptr);
    CLSID id{};
    IDispatch* browser = nullptr;
    // The second call runs only if the first found a class id. Where the object cannot be made,
    // the test is skipped and does not fail.
    if (FAILED(CLSIDFromProgID(L"InternetExplorer.Application", &id)) ||
        FAILED(CoCreateInstance(id, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&browser)))) {
        OleUninitialize();
        GTEST_SKIP() << "no browser object here";
    }
    int handle = 0;
    ASSERT_EQ(GetBrowserWindowHandle(browser, handle), 1);
    // Window handles carry 32 significant bits even in a 64-bit process, so an int can hold one;
    // INT_PTR widens it with its sign.
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(handle));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(SetBrowserVisible(browser, 5), 1);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(SetBrowserVisible(browser, 0), 1);
    EXPECT_FALSE(IsWindowVisible(window));
    // Neither 0 nor -1, so a get that wrote nothing would be noticed.
    int busy = 5;
    EXPECT_EQ(IsBrowserBusy(browser, busy), 1);
    EXPECT_TRUE(busy == 0 || busy == -1) << busy;
    EXPECT_EQ(OutsideBrowser.BrowserCallError, 0);
    QuitBrowserWindow(browser);
    browser->Release();
    OleUninitialize();
}

}  // namespace
