#pragma once
// The grid control kit (EGRID32PRO.DLL): window class "EGRID32", driven by window messages.
#include <windows.h>

#ifdef EGRID32PRO_BUILD
#define EGRID_API extern "C" __declspec(dllexport)
#else
#define EGRID_API extern "C" __declspec(dllimport)
#endif

// Registers the grid window class under the given name ("EGRID32"); returns its atom, 0 on failure.
EGRID_API ATOM __stdcall REGISTEREGPCLASS(const char* className);
// The id of a font face that grids can use with GM_SET_COLUMN_FONT.
EGRID_API int __stdcall GRID_FONTID(const char* faceName);
