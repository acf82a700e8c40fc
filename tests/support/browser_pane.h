#pragma once
// The system's ActiveX host for the tests of the browser panes, and what a pane's control hears
// from its client site.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include "accessories/browser_host.h"

namespace testing_support {

// OLE on this thread and the "AtlAxWin" class, as start-up makes them; false without atl.dll.
inline bool InitBrowserHost() {
    OleInitialize(nullptr);
    HMODULE atl = LoadLibraryA("atl.dll");
    if (!atl) atl = LoadLibraryA("atl100.dll");
    if (!atl) return false;
    using Init = BOOL(WINAPI*)();
    auto init = reinterpret_cast<Init>(GetProcAddress(atl, "AtlAxWinInit"));
    return init && init();
}

// The ambient download control as the pane's control would ask its client site for it
// (IOleObject::GetClientSite, IDispatch::Invoke). The HRESULT of the first step that failed.
inline HRESULT AskAmbientDownloadControl(HWND pane, long& flags) {
    flags = 0;
    IUnknown* control = HostedControl(pane);
    if (!control) return E_NOINTERFACE;
    IOleObject* object = nullptr;
    HRESULT hr = control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    control->Release();
    if (FAILED(hr)) return hr;
    IOleClientSite* site = nullptr;
    hr = object->GetClientSite(&site);
    object->Release();
    if (FAILED(hr) || !site) return FAILED(hr) ? hr : E_POINTER;
    IDispatch* ambient = nullptr;
    hr = site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient));
    site->Release();
    if (FAILED(hr)) return hr;
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    hr = ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                         &result, nullptr, nullptr);
    ambient->Release();
    if (SUCCEEDED(hr)) {
        if (result.vt == VT_I4) flags = result.lVal;
        else hr = DISP_E_TYPEMISMATCH;
    }
    VariantClear(&result);
    return hr;
}

}  // namespace testing_support
