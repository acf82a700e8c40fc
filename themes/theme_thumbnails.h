#pragma once
// The thumbnail of a saved theme: its sample page shown and grabbed from the screen, then the
// grab fitted into a 210 x 140 box and grabbed again into the thumbnail file.
#include <windows.h>
#include <string>

// Makes `thumbnailPath` (a 210 x 140 bitmap) from the builder's sample page, using `tempPath`
// for the first grab. Failing grabs are reported once with "Cannot create File".
void RenderThemeThumbnail(HWND owner, const std::string& tempPath, const std::string& thumbnailPath);

// The two windows grabbed; RenderThemeThumbnail destroys them.
HWND ShowThemePageWindow(HWND owner);
HWND ShowThumbnailPageWindow(HWND owner);
