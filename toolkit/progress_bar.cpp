/*
 * Shows progress by swapping ready-made bitmaps in a static control, one for each full ten
 * percent. The control does not free a picture it is given, so SetProgressBar deletes the one
 * replaced and FreeProgressBar the last.
 */
#include "toolkit/progress_bar.h"

std::string ProgressBarResourceName(int percentage) {
    if (percentage < 10) return std::string();
    if (percentage > 100) percentage = 100;
    // Integer division drops the units: 47 gives 40 and "BAR040_BMP".
    const int tens = percentage / 10 * 10;
    char name[16];
    wsprintfA(name, "BAR%03d_BMP", tens);
    return name;
}

void SetProgressBar(HWND window, int barControl, int percentage) {
    HWND bar = GetDlgItem(window, barControl);
    if (!bar) return;
    ShowWindow(bar, SW_SHOW);
    const std::string name = ProgressBarResourceName(percentage);
    if (!name.empty()) {
        HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(bar, GWLP_HINSTANCE));
        HANDLE picture = LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, 0);
        if (picture) {
            HANDLE old = reinterpret_cast<HANDLE>(
                SendMessageA(bar, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
            if (old && old != picture) DeleteObject(old);
        }
    }
    InvalidateRect(bar, nullptr, TRUE);
    // Paints at once, even when the caller is busy and pumps no messages.
    UpdateWindow(bar);
}

void FreeProgressBar(HWND window, int barControl) {
    HWND bar = GetDlgItem(window, barControl);
    if (!bar) return;
    HANDLE old = reinterpret_cast<HANDLE>(SendMessageA(bar, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (old) DeleteObject(old);
}
