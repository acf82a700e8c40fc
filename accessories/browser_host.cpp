#include "accessories/browser_host.h"
#include <windows.h>
#include <initializer_list>

void UnregisterBrowserHostClass() {
    UnregisterClassA("AtlAxWin", GetModuleHandleA(nullptr));
    // The system's ActiveX host library registers the class under its own module.
    for (const char* library : {"atl.dll", "atl100.dll"})
        if (HMODULE module = GetModuleHandleA(library)) UnregisterClassA("AtlAxWin", module);
}
