/*
 * Forwards theme calls to UxTheme.dll at run time through one template, Call, which takes the
 * exported name and the arguments and hands back the result. The wrappers keep no state and check
 * nothing, so arguments reach the library just as the caller gave them. A handle from
 * OpenThemeData goes through the drawing and query calls and ends at CloseThemeData. Where the
 * library or the function is missing, the zero result reads as "no" for a BOOL, as no handle for
 * an HTHEME and as S_OK for an HRESULT.
 */
#include "toolkit/theme_calls.h"
#include <type_traits>

namespace uxtheme {
namespace {
// Loaded and freed on every call so that nothing depends on the library staying around.
template <class R, class... A>
R Call(const char* name, A... args) {
    // R is named by each wrapper and A is deduced from its arguments, so together they must match
    // the exported function's signature; the casts below leave the compiler no way to check that.
    HMODULE lib = LoadLibraryA("UxTheme.dll");
    // Nothing was loaded on this path, so it returns before the code that frees the library.
    if (!lib) return R{};
    // A name the library lacks gives a null pointer, which stays null through both casts and can
    // be tested before the call.
    auto fn = reinterpret_cast<R(WINAPI*)(A...)>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
    // A void function has no result to keep. The discarded branch is not instantiated, so its
    // result variable is never declared with type void.
    if constexpr (std::is_void_v<R>) {
        if (fn) fn(args...);
        FreeLibrary(lib);
    } else {
        // The result waits in a local because the library must stay loaded until the function has
        // returned.
        R result = fn ? fn(args...) : R{};
        FreeLibrary(lib);
        return result;
    }
}
}  // namespace

// FALSE also stands for a missing library, so a button asking this in WM_CREATE starts with the
// classic face there.
BOOL IsAppThemed() { return Call<BOOL>("IsAppThemed"); }
BOOL IsThemeActive() { return Call<BOOL>("IsThemeActive"); }
// A null handle covers both a missing library and a class without theme data, so one test by the
// caller is enough to choose the classic drawing.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList) { return Call<HTHEME>("OpenThemeData", hwnd, classList); }
HRESULT CloseThemeData(HTHEME theme) { return Call<HRESULT>("CloseThemeData", theme); }
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
    return Call<HRESULT>("DrawThemeBackground", theme, dc, part, state, rect, clip);
}
// content is written only when the library function runs. A caller that has to go on regardless
// fills it beforehand, as Paint does with the client rectangle.
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content) {
    return Call<HRESULT>("GetThemeBackgroundContentRect", theme, dc, part, state, bounds, content);
}
// The text is wide, so ANSI captions have to be converted first; a count of -1 means it ends at
// its null character.
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, DWORD flags2, const RECT* rect) {
    return Call<HRESULT>("DrawThemeText", theme, dc, part, state, text, count, flags, flags2, rect);
}

HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent) {
    return Call<HRESULT>("GetThemeBackgroundExtent", theme, dc, part, state, content, extent);
}
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, RECT* rect, THEMESIZE size, SIZE* out) {
    return Call<HRESULT>("GetThemePartSize", theme, dc, part, state, rect, size, out);
}
HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, const RECT* bounds, RECT* extent) {
    return Call<HRESULT>("GetThemeTextExtent", theme, dc, part, state, text, count, flags, bounds, extent);
}
HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRICW* tm) {
    return Call<HRESULT>("GetThemeTextMetrics", theme, dc, part, state, tm);
}
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region) {
    return Call<HRESULT>("GetThemeBackgroundRegion", theme, dc, part, state, rect, region);
}
HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect, HRGN region, POINT test, WORD* code) {
    return Call<HRESULT>("HitTestThemeBackground", theme, dc, part, state, options, rect, region, test, code);
}
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content) {
    return Call<HRESULT>("DrawThemeEdge", theme, dc, part, state, dest, edge, flags, content);
}
HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index) {
    return Call<HRESULT>("DrawThemeIcon", theme, dc, part, state, rect, images, index);
}
// FALSE means either that the theme does not define the part or that there was no library to ask.
BOOL IsThemePartDefined(HTHEME theme, int part, int state) { return Call<BOOL>("IsThemePartDefined", theme, part, state); }
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) {
    return Call<BOOL>("IsThemeBackgroundPartiallyTransparent", theme, part, state);
}
HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color) {
    return Call<HRESULT>("GetThemeColor", theme, part, state, prop, color);
}
HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value) {
    return Call<HRESULT>("GetThemeMetric", theme, dc, part, state, prop, value);
}
// size counts wide characters, not bytes, so a wchar_t buffer[64] is passed with 64.
HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, LPWSTR buffer, int size) {
    return Call<HRESULT>("GetThemeString", theme, part, state, prop, buffer, size);
}
HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value) {
    return Call<HRESULT>("GetThemeBool", theme, part, state, prop, value);
}
HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value) {
    return Call<HRESULT>("GetThemeInt", theme, part, state, prop, value);
}
HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value) {
    return Call<HRESULT>("GetThemeEnumValue", theme, part, state, prop, value);
}
HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point) {
    return Call<HRESULT>("GetThemePosition", theme, part, state, prop, point);
}
HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONTW* font) {
    return Call<HRESULT>("GetThemeFont", theme, dc, part, state, prop, font);
}
HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect) {
    return Call<HRESULT>("GetThemeRect", theme, part, state, prop, rect);
}
HRESULT GetThemeMargins(HTHEME theme, HDC dc, int part, int state, int prop, RECT* rect, MARGINS* margins) {
    return Call<HRESULT>("GetThemeMargins", theme, dc, part, state, prop, rect, margins);
}
HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list) {
    return Call<HRESULT>("GetThemeIntList", theme, part, state, prop, list);
}
HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin) {
    return Call<HRESULT>("GetThemePropertyOrigin", theme, part, state, prop, origin);
}
HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList) {
    return Call<HRESULT>("SetWindowTheme", hwnd, subAppName, subIdList);
}
HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, LPWSTR buffer, int size) {
    return Call<HRESULT>("GetThemeFilename", theme, part, state, prop, buffer, size);
}
// Zero is also the COLORREF of black, so a missing library and a black colour give the same
// answer.
COLORREF GetThemeSysColor(HTHEME theme, int colorId) { return Call<COLORREF>("GetThemeSysColor", theme, colorId); }
HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId) { return Call<HBRUSH>("GetThemeSysColorBrush", theme, colorId); }
BOOL GetThemeSysBool(HTHEME theme, int boolId) { return Call<BOOL>("GetThemeSysBool", theme, boolId); }
int GetThemeSysSize(HTHEME theme, int sizeId) { return Call<int>("GetThemeSysSize", theme, sizeId); }
HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONTW* font) { return Call<HRESULT>("GetThemeSysFont", theme, fontId, font); }
HRESULT GetThemeSysString(HTHEME theme, int stringId, LPWSTR buffer, int size) {
    return Call<HRESULT>("GetThemeSysString", theme, stringId, buffer, size);
}
HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value) { return Call<HRESULT>("GetThemeSysInt", theme, intId, value); }
HTHEME GetWindowTheme(HWND hwnd) { return Call<HTHEME>("GetWindowTheme", hwnd); }
HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags) { return Call<HRESULT>("EnableThemeDialogTexture", hwnd, flags); }
BOOL IsThemeDialogTextureEnabled(HWND hwnd) { return Call<BOOL>("IsThemeDialogTextureEnabled", hwnd); }
DWORD GetThemeAppProperties() { return Call<DWORD>("GetThemeAppProperties"); }
// The one wrapper that takes the void branch of Call; nothing tells the caller whether the flags
// were set.
void SetThemeAppProperties(DWORD flags) { Call<void>("SetThemeAppProperties", flags); }
// Each of the three buffers is followed by its own length in characters.
HRESULT GetCurrentThemeName(LPWSTR fileName, int fileSize, LPWSTR color, int colorSize, LPWSTR sizeName, int sizeSize) {
    return Call<HRESULT>("GetCurrentThemeName", fileName, fileSize, color, colorSize, sizeName, sizeSize);
}
HRESULT GetThemeDocumentationProperty(LPCWSTR themeName, LPCWSTR propertyName, LPWSTR value, int size) {
    return Call<HRESULT>("GetThemeDocumentationProperty", themeName, propertyName, value, size);
}
HRESULT DrawThemeParentBackground(HWND hwnd, HDC dc, RECT* rect) { return Call<HRESULT>("DrawThemeParentBackground", hwnd, dc, rect); }
HRESULT EnableTheming(BOOL enable) { return Call<HRESULT>("EnableTheming", enable); }
HRESULT DrawThemeBackgroundEx(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const DTBGOPTS* options) {
    return Call<HRESULT>("DrawThemeBackgroundEx", theme, dc, part, state, rect, options);
}
}  // namespace uxtheme
