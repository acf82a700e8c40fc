#define EGRID32PRO_BUILD
#include "egrid32pro.h"

static LRESULT CALLBACK GridProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

ATOM __stdcall REGISTEREGPCLASS(const char* className) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = GridProc;
    wc.hInstance = GetModuleHandleA("EGRID32PRO.DLL");
    wc.lpszClassName = className;
    wc.style = CS_GLOBALCLASS;
    return RegisterClassA(&wc);
}

int __stdcall GRID_FONTID(const char*) { return 0; }
