/*
 * Declares theme functions under the names <uxtheme.h> already uses globally, with the namespace
 * keeping the two sets apart. Callers write uxtheme:: to get the run-time lookup; the global names
 * would tie the program to the library when it loads. The SDK header is still included for types
 * such as HTHEME, MARGINS and DTBGOPTS. A drawing caller opens a handle for a window and class,
 * passes it to the draw and query calls and closes it at the end.
 */
#pragma once
// Thin wrappers over UxTheme.dll: each call loads the library by name, calls the function when
// the library has it, frees the library again and returns the result, or 0 when either is
// missing. The program therefore runs unchanged where the theme library does not exist.
#include <windows.h>
#include <uxtheme.h>

namespace uxtheme {
BOOL IsAppThemed();
BOOL IsThemeActive();
// Every handle that is not null needs a matching CloseThemeData; xpbutton.cpp opens and closes one
// within each paint.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// clip may be null, which draws the whole of rect.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds, RECT* content);
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, DWORD flags2, const RECT* rect);

// The reverse of GetThemeBackgroundContentRect: the inner rectangle goes in and the outer one that
// surrounds it comes out.
HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content, RECT* extent);
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, RECT* rect, THEMESIZE size, SIZE* out);
HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags, const RECT* bounds, RECT* extent);
HRESULT GetThemeTextMetrics(HTHEME theme, HDC dc, int part, int state, TEXTMETRICW* tm);
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
HRESULT HitTestThemeBackground(HTHEME theme, HDC dc, int part, int state, DWORD options, const RECT* rect, HRGN region, POINT test, WORD* code);
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content);
HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index);
BOOL IsThemePartDefined(HTHEME theme, int part, int state);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* color);
HRESULT GetThemeMetric(HTHEME theme, HDC dc, int part, int state, int prop, int* value);
HRESULT GetThemeString(HTHEME theme, int part, int state, int prop, LPWSTR buffer, int size);
HRESULT GetThemeBool(HTHEME theme, int part, int state, int prop, BOOL* value);
HRESULT GetThemeInt(HTHEME theme, int part, int state, int prop, int* value);
HRESULT GetThemeEnumValue(HTHEME theme, int part, int state, int prop, int* value);
HRESULT GetThemePosition(HTHEME theme, int part, int state, int prop, POINT* point);
HRESULT GetThemeFont(HTHEME theme, HDC dc, int part, int state, int prop, LOGFONTW* font);
HRESULT GetThemeRect(HTHEME theme, int part, int state, int prop, RECT* rect);
HRESULT GetThemeMargins(HTHEME theme, HDC dc, int part, int state, int prop, RECT* rect, MARGINS* margins);
HRESULT GetThemeIntList(HTHEME theme, int part, int state, int prop, INTLIST* list);
HRESULT GetThemePropertyOrigin(HTHEME theme, int part, int state, int prop, PROPERTYORIGIN* origin);
HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList);
// As in GetThemeString, size is the buffer's length in wide characters.
HRESULT GetThemeFilename(HTHEME theme, int part, int state, int prop, LPWSTR buffer, int size);
COLORREF GetThemeSysColor(HTHEME theme, int colorId);
HBRUSH GetThemeSysColorBrush(HTHEME theme, int colorId);
BOOL GetThemeSysBool(HTHEME theme, int boolId);
int GetThemeSysSize(HTHEME theme, int sizeId);
HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONTW* font);
HRESULT GetThemeSysString(HTHEME theme, int stringId, LPWSTR buffer, int size);
HRESULT GetThemeSysInt(HTHEME theme, int intId, int* value);
HTHEME GetWindowTheme(HWND hwnd);
HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags);
BOOL IsThemeDialogTextureEnabled(HWND hwnd);
DWORD GetThemeAppProperties();
void SetThemeAppProperties(DWORD flags);
// The colour and size buffers may be null when only the file name is wanted.
HRESULT GetCurrentThemeName(LPWSTR fileName, int fileSize, LPWSTR color, int colorSize, LPWSTR sizeName, int sizeSize);
HRESULT GetThemeDocumentationProperty(LPCWSTR themeName, LPCWSTR propertyName, LPWSTR value, int size);
HRESULT DrawThemeParentBackground(HWND hwnd, HDC dc, RECT* rect);
HRESULT EnableTheming(BOOL enable);
// options takes the place of the clip rectangle of DrawThemeBackground; the caller sets its dwSize
// before the call.
HRESULT DrawThemeBackgroundEx(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const DTBGOPTS* options);
}  // namespace uxtheme
