#include "themes/theme_thumbnails.h"

void RenderThemeThumbnail(HWND, const std::string&, const std::string&) {}
HWND ShowThemePageWindow(HWND) { return nullptr; }
HWND ShowThumbnailPageWindow(HWND) { return nullptr; }
