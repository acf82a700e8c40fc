/*
 * Reads window pixels in two ways: copied from the screen, or drawn by the window into a memory
 * bitmap. The screen readers raise the window above the others, ask for a repaint and copy the
 * rectangle repeatedly until two copies match, then drop it back from topmost. SaveWindowPicture
 * writes those rows unchanged behind bitmap headers, while ReadClientPixels turns them into
 * top-down colours. PrintedClientPixels needs neither raising nor waiting, because the window
 * draws during the call.
 */
#include "support/window_picture.h"
#include "support/program_folder.h"

namespace testing_support {

namespace {

// The screen's pixels in a rectangle, bottom row first, as a 24-bit bitmap's rows.
std::string ScreenPixels(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3)
    // rounded down to a multiple of 4 gives 16.
    const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // Copied out before DeleteObject, which frees the memory that bits points to.
    std::string pixels(static_cast<const char*>(bits), rowBytes * h);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

bool SaveWindowPicture(HWND window, const std::string& path) {
    RECT r;
    if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return false;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    std::string pixels = ScreenPixels(r), previous;
    // The empty first `previous` forces at least one wait and second copy. After 20 looks, about
    // five seconds, the latest copy is used even if the picture still changes.
    for (int look = 0; look < 20 && pixels != previous; ++look) {
        Sleep(250);
        previous.swap(pixels);
        pixels = ScreenPixels(r);
    }
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), r.right - r.left, r.bottom - r.top, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // The pixels start after both headers, at 14 + 40 = 54 bytes. A 5 x 2 picture has 32 bytes of
    // rows, so its file is 86 bytes long.
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof info;
    BITMAPFILEHEADER head{0x4D42, static_cast<DWORD>(offset + pixels.size()), 0, 0, offset};
    std::string file(reinterpret_cast<const char*>(&head), sizeof head);
    file.append(reinterpret_cast<const char*>(&info), sizeof info);
    return WriteBytes(path, file + pixels);
}

// Rows lie one after another without padding: in an area 10 wide, point (3, 2) is element 23.
COLORREF ClientPixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return pixels[static_cast<size_t>(y) * width + x];
}

ClientPixels ReadClientPixels(HWND window) {
    ClientPixels out;
    RECT r;
    if (!IsWindow(window) || !GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0) return out;
    // Treats the rectangle as two points and moves both from client to screen coordinates, which
    // ScreenPixels expects.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    HWND top = GetAncestor(window, GA_ROOT);
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A window of this thread is painted here and now; another thread's paints in its own time.
    const UINT now = GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId() ? RDW_UPDATENOW : 0;
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | now);
    std::string rows = ScreenPixels(r), previous;
    for (int look = 0; look < 20 && rows != previous; ++look) {
        Sleep(100);
        // Sleep handles no messages, so whatever part of this thread's window became invalid
        // meanwhile is painted here before the next copy.
        if (now) RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        previous.swap(rows);
        rows = ScreenPixels(r);
    }
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    const size_t rowBytes = (static_cast<size_t>(out.width) * 3 + 3) & ~size_t{3};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The copied rows run bottom up and hold blue, green, red. With a height of 3, y = 0
            // reads row 2, and the bytes are swapped into RGB order.
            const auto* p = reinterpret_cast<const unsigned char*>(rows.data()) + (out.height - 1 - y) * rowBytes + x * 3;
            out.pixels[static_cast<size_t>(y) * out.width + x] = RGB(p[2], p[1], p[0]);
        }
    return out;
}

ClientPixels PrintedClientPixels(HWND window) {
    ClientPixels out;
    RECT r;
    if (!IsWindow(window) || !GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0) return out;
    out.width = r.right;
    out.height = r.bottom;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context holds a monochrome bitmap and
    // would give a bitmap without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, out.width, out.height);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // Sent, not posted, so the drawing is finished when the pixels are read below.
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[static_cast<size_t>(y) * out.width + x] = GetPixel(mem, x, y);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

std::string TestProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    // Keeps the backslash: "C:\t\a.exe" gives "C:\t\". Without any backslash, npos + 1 wraps to 0
    // and the result is empty.
    return p.substr(0, p.find_last_of('\\') + 1);
}

}  // namespace testing_support
