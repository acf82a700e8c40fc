/*
 * Reaches the browser control inside a pane through the ATL library, calls automation members by
 * name, and can put a client site of its own between the control and the site that hosts it.
 * BindHostedBrowser joins these steps: it fetches the control, has the site replaced when scripts
 * are to be off, then takes the dispatch interface by way of a variant. The replacement site
 * answers one ambient property itself and forwards the rest to the old site, on which it holds a
 * reference for its whole life. Interface pointers returned from here carry a reference of their
 * own.
 */
#include "accessories/browser_host.h"

#include <ole2.h>
#include <ocidl.h>

#include <initializer_list>
#include <vector>

int HostedBrowserActive = 0;

// The variant must be initialised beforehand, because VariantClear reads its type to decide what
// to free. The pointer is stored as given, without a QueryInterface, so only its IUnknown part may
// be used until IDispatch has been asked for, as BindHostedBrowser does.
extern "C" void __stdcall ATLMAKEDISPATCH(IUnknown* object, VARIANT* result) {
    if (!result) return;
    VariantClear(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = reinterpret_cast<IDispatch*>(object);
    if (object) object->AddRef();
}

// Windows keeps a class per module, so the program and both ATL libraries are tried in turn.
// GetModuleHandleA finds only what is loaded already, so nothing is loaded just to be cleaned up.
void UnregisterBrowserHostClass() {
    UnregisterClassA("AtlAxWin", GetModuleHandleA(nullptr));
    // The system's ActiveX host library registers the class under its own module.
    for (const char* library : {"atl.dll", "atl100.dll"})
        if (HMODULE module = GetModuleHandleA(library)) UnregisterClassA("AtlAxWin", module);
}

IUnknown* HostedControl(HWND pane) {
    if (!pane) return nullptr;
    using GetControlProc = HRESULT(WINAPI*)(HWND, IUnknown**);
    HMODULE atl = GetModuleHandleA("atl.dll");
    if (!atl) atl = LoadLibraryA("atl.dll");
    if (!atl) atl = LoadLibraryA("atl100.dll");
    auto getControl = atl ? reinterpret_cast<GetControlProc>(GetProcAddress(atl, "AtlAxGetControl")) : nullptr;
    IUnknown* control = nullptr;
    if (!getControl || FAILED(getControl(pane, &control))) return nullptr;
    return control;
}

HRESULT CallByName(IDispatch* object, const wchar_t* name, WORD kind, std::span<const VARIANT> arguments,
                   VARIANT* result) {
    if (!object || !name) return E_POINTER;
    DISPID id = 0;
    LPOLESTR names = const_cast<LPOLESTR>(name);
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // The call takes its arguments last first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // A property put has to mark its value with the name DISPID_PROPERTYPUT. Named arguments stand
    // first in the array, and the reversal puts the value there: {index, value} becomes {value,
    // index}. The VARIANTs are copied bit for bit, so their strings and objects still belong to
    // the caller.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    // Takes the result when the caller wants none; clearing it afterwards frees a string or object
    // the member may have returned.
    VARIANT ignored;
    VariantInit(&ignored);
    EXCEPINFO error{};
    UINT argumentError = 0;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result ? result : &ignored, &error,
                        &argumentError);
    VariantClear(&ignored);
    // A server may put off filling in the error until asked, so that comes before scode is read.
    // If scode holds no failure, DISP_E_EXCEPTION itself is returned. The three strings are the
    // caller's to free, and SysFreeString accepts null.
    if (hr == DISP_E_EXCEPTION) {
        if (error.pfnDeferredFillIn) error.pfnDeferredFillIn(&error);
        if (FAILED(error.scode)) hr = error.scode;
        SysFreeString(error.bstrSource);
        SysFreeString(error.bstrDescription);
        SysFreeString(error.bstrHelpFile);
    }
    return hr;
}

VARIANT TextArgument(const std::string& text) {
    VARIANT v;
    VariantInit(&v);
    // The length is passed explicitly, so the count leaves out a closing null: "abc" gives 3, and
    // SysAllocStringLen adds room for the terminator. Empty text gives 0 and becomes an empty
    // BSTR, not a null one.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), v.bstrVal, n);
    return v;
}

VARIANT NumberArgument(double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

namespace {

// The control's client site: answers the ambient download control itself and passes every
// other interface and call to the host's own site.
class DownloadControlSite final : public IOleClientSite, public IDispatch {
public:
    // The count starts at 1 for the creator, who must release it. The host site may not be null.
    DownloadControlSite(IOleClientSite* host, long flags) : host_(host), flags_(flags) { host_->AddRef(); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Both bases bring their own IUnknown, and COM wants one fixed pointer for an object's
        // identity, so IUnknown is answered through IOleClientSite. Interfaces passed on to the
        // host already carry the host's reference, which is why that branch returns before AddRef.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) *object = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IDispatch) *object = static_cast<IDispatch*>(this);
        else return host_->QueryInterface(riid, object);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ no longer exists after the delete.
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return host_->SaveObject(); }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override {
        return host_->GetMoniker(assign, which, moniker);
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override { return host_->GetContainer(container); }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return host_->ShowObject(); }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override { return host_->OnShowWindow(show); }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return host_->RequestNewObjectLayout(); }

    // IDispatch: the ambient properties
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        IDispatch* hostDispatch = HostDispatch();
        if (!hostDispatch) return DISP_E_UNKNOWNNAME;
        const HRESULT hr = hostDispatch->GetIDsOfNames(riid, names, count, lcid, ids);
        hostDispatch->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* error, UINT* argError) override {
        // The ambient property is asked for by its fixed id, so GetIDsOfNames needs no entry for
        // it. The flags are tested as a bit because a caller may combine a get with a method call.
        if (id == AmbientDownloadControlId) {
            if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
            if (!result) return E_POINTER;
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = flags_;
            return S_OK;
        }
        IDispatch* hostDispatch = HostDispatch();
        if (!hostDispatch) return DISP_E_MEMBERNOTFOUND;
        const HRESULT hr = hostDispatch->Invoke(id, riid, lcid, flags, params, result, error, argError);
        hostDispatch->Release();
        return hr;
    }

private:
    // Private, so the object can end only through Release and cannot be made on the stack.
    ~DownloadControlSite() { host_->Release(); }
    // Each successful call gives a new reference, which GetIDsOfNames and Invoke drop after use.
    IDispatch* HostDispatch() {
        IDispatch* d = nullptr;
        if (FAILED(host_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) return nullptr;
        return d;
    }

    LONG refs_ = 1;
    IOleClientSite* host_;
    long flags_;
};

}  // namespace

bool SetHostedDownloadControl(HWND pane, long flags) {
    IUnknown* control = HostedControl(pane);
    if (!control) return false;
    bool done = false;
    IOleObject* object = nullptr;
    IOleClientSite* host = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object))) &&
        SUCCEEDED(object->GetClientSite(&host)) && host) {
        auto* site = new DownloadControlSite(host, flags);
        if (SUCCEEDED(object->SetClientSite(site))) {
            // A new site takes the control out of its place in the pane: it is put back in.
            RECT area;
            GetClientRect(pane, &area);
            object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, pane, &area);
            IOleControl* ambient = nullptr;
            if (SUCCEEDED(control->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&ambient)))) {
                // Makes the control ask for the property again; the question now lands in Invoke
                // of the new site.
                ambient->OnAmbientPropertyChange(AmbientDownloadControlId);
                ambient->Release();
            }
            done = true;
        }
        // Drops the creator's reference. A control that accepted the site holds its own; if it
        // refused, the site is deleted here and lets go of the host.
        site->Release();
    }
    if (host) host->Release();
    if (object) object->Release();
    control->Release();
    return done;
}

IDispatch* BindHostedBrowser(HWND pane, bool noScript) {
    IUnknown* control = HostedControl(pane);
    if (!control) return nullptr;
    // Done before the dispatch object is handed out, so the caller cannot start a page through it
    // ahead of the site change.
    if (noScript) SetHostedDownloadControl(pane, ReceivedMailDownloadControl);
    VARIANT wrapped;
    VariantInit(&wrapped);
    ATLMAKEDISPATCH(control, &wrapped);
    // The variant holds its own reference by now. The query below adds one for the caller, so
    // clearing the variant leaves the returned pointer valid.
    control->Release();
    IDispatch* browser = nullptr;
    if (wrapped.pdispVal) wrapped.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&browser));
    VariantClear(&wrapped);
    return browser;
}
