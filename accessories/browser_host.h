#pragma once
// Hosting the web browser control: the "AtlAxWin" panes of the windows that show pages, the
// program's one export that turns the control into a dispatch variant, and the client site that
// keeps received mail from running anything.
#include <windows.h>
#include <oaidl.h>
#include <mshtmdid.h>

#include <span>
#include <string>

// Exported by name from the program file: clears the variant, then holds the interface in it as
// VT_DISPATCH, with a reference added unless the pointer is null.
extern "C" void __stdcall ATLMAKEDISPATCH(IUnknown* object, VARIANT* result);

// 1 while a window that hosts the browser control runs its loop.
extern int HostedBrowserActive;

// Unregisters the browser control's host window class ("AtlAxWin"); called once at shut-down.
void UnregisterBrowserHostClass();

// The control in an "AtlAxWin" pane through the system's ATL library (atl.dll, loaded when it is
// not yet); null when the library, the pane or the control is missing. The caller releases it.
IUnknown* HostedControl(HWND pane);

// Calls a member of an automation object by its name: `kind` is DISPATCH_METHOD,
// DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYGET; `arguments` stand in the order the member takes
// them; `result`, when given, receives what the member gives back (the caller clears it). Gives
// S_OK or the automation error: the failing HRESULT, or the code an exception carried.
HRESULT CallByName(IDispatch* object, const wchar_t* name, WORD kind, std::span<const VARIANT> arguments = {},
                   VARIANT* result = nullptr);

// Arguments for CallByName: text from the program's ANSI text (the caller clears it) and a number
// as a double.
VARIANT TextArgument(const std::string& text);
VARIANT NumberArgument(double value);

// The browser control of an "AtlAxWin" pane as a dispatch object to call by name, through
// ATLMAKEDISPATCH; with `noScript` it first gets the limits of received mail. Null when the pane
// holds no control. The caller releases it.
IDispatch* BindHostedBrowser(HWND pane, bool noScript);

// What a page of received mail may do: pictures, and no script, applet, ActiveX control, frame,
// behaviour or client pull.
constexpr long ReceivedMailDownloadControl = DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS |
                                             DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_FRAMEDOWNLOAD | DLCTL_NO_BEHAVIORS |
                                             DLCTL_NO_CLIENTPULL | DLCTL_DLIMAGES;
constexpr DISPID AmbientDownloadControlId = DISPID_AMBIENT_DLCONTROL;

// Gives the control in the pane a client site of the program's own that answers the ambient
// download control with `flags` and hands every other question to the host's site, then tells
// the control that the property changed. False when the pane holds no control.
bool SetHostedDownloadControl(HWND pane, long flags);
