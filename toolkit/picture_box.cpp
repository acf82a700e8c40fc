/*
 * Implements a child window that shows a picture file at its own size. Each window owns a
 * PictureBoxData, created in WM_NCCREATE, freed in WM_NCDESTROY and reached through a pointer in
 * the window's extra bytes. SetPictureBoxFile reads a file into a memory stream, has OLE make an
 * IPicture of it and asks for a repaint, and Paint draws whatever the data holds at that moment.
 */
#include "toolkit/picture_box.h"

#include <ocidl.h>
#include <olectl.h>

#include "toolkit/dialog.h"

namespace {

constexpr char kClass[] = "OmlPictureBox";

struct PictureBoxData {
    IPicture* picture = nullptr;
    std::string path;
    SIZE pixels{0, 0};
};

// Null for a window of another class, whose extra bytes are not ours to read.
PictureBoxData* DataOf(HWND box) {
    // One character more than the class name needs, so a longer name that begins the same is cut
    // to a text that still differs.
    char name[sizeof kClass + 1] = "";
    if (!GetClassNameA(box, name, sizeof name) || lstrcmpA(name, kClass) != 0) return nullptr;
    return reinterpret_cast<PictureBoxData*>(GetWindowLongPtrA(box, 0));
}

void Release(PictureBoxData& d) {
    if (d.picture) d.picture->Release();
    d.picture = nullptr;
    d.path.clear();
    d.pixels = {0, 0};
}

// The whole file in a movable memory block the stream owns; null when it cannot be read.
IStream* FileStream(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    IStream* stream = nullptr;
    // An empty file is refused, and the upper limit of 64 MB also keeps the size within a DWORD.
    if (GetFileSizeEx(f, &size) && size.QuadPart > 0 && size.QuadPart < 64 * 1024 * 1024) {
        const DWORD n = static_cast<DWORD>(size.QuadPart);
        if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n)) {
            DWORD read = 0;
            void* p = GlobalLock(mem);
            // A short read counts as failure, so a half-read file does not reach the decoder.
            const bool ok = p && ReadFile(f, p, n, &read, nullptr) && read == n;
            if (p) GlobalUnlock(mem);
            // TRUE hands the memory to the stream, which frees it on its last release. If no
            // stream was made, the block is still ours and is freed here.
            if (!ok || FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
                GlobalFree(mem);
                stream = nullptr;
            }
        }
    }
    CloseHandle(f);
    return stream;
}

void Paint(HWND box, HDC dc) {
    RECT client;
    GetClientRect(box, &client);
    // The parent picks the background as it would for a static control. The brush remains the
    // parent's and must not be deleted here.
    HBRUSH back = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(box), WM_CTLCOLORSTATIC,
                                                        reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    FillRect(dc, &client, back ? back : GetSysColorBrush(COLOR_WINDOW));
    PictureBoxData* d = DataOf(box);
    if (d && d->picture) {
        OLE_XSIZE_HIMETRIC hx = 0;
        OLE_YSIZE_HIMETRIC hy = 0;
        d->picture->get_Width(&hx);
        d->picture->get_Height(&hy);
        // At its own size from the top-left corner; the box cuts the rest.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        // The picture's own coordinates run upwards, so the source starts at height hy and goes
        // down by -hy; a positive height would turn the picture upside down.
        d->picture->Render(dc, 0, 0, d->pixels.cx, d->pixels.cy, 0, hy, hx, -hy, nullptr);
        RestoreDC(dc, saved);
    }
}

LRESULT CALLBACK BoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrA(box, 0, reinterpret_cast<LONG_PTR>(new PictureBoxData));
        break;
    case WM_NCDESTROY:
        if (PictureBoxData* d = DataOf(box)) {
            Release(*d);
            delete d;
            SetWindowLongPtrA(box, 0, 0);
        }
        break;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would just flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(box, &ps);
        Paint(box, dc);
        EndPaint(box, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(box, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCHITTEST:
        // Lets mouse input fall through to the window underneath, normally the dialog.
        return HTTRANSPARENT;
    }
    return DefWindowProcA(box, msg, wParam, lParam);
}

}  // namespace

const char* PictureBoxClass() {
    // The static makes registration run once, at the first call. A class that already exists
    // counts as registered.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = BoxProc;
        // Room for the one pointer that DataOf reads at offset 0.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return kClass;
}

// The caller owns the returned picture and must release it. On failure the result is null and
// pixels is left unchanged.
IPicture* LoadPictureFile(const std::string& path, SIZE& pixels) {
    IStream* stream = FileStream(path);
    if (!stream) return nullptr;
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)))) picture = nullptr;
    stream->Release();
    if (!picture) return nullptr;
    OLE_XSIZE_HIMETRIC hx = 0;
    OLE_YSIZE_HIMETRIC hy = 0;
    picture->get_Width(&hx);
    picture->get_Height(&hy);
    HDC screen = GetDC(nullptr);
    // OLE measures in hundredths of a millimetre, 2540 to the inch: a width of 5080 at 96 dots per
    // inch gives 192 pixels.
    pixels.cx = MulDiv(hx, GetDeviceCaps(screen, LOGPIXELSX), 2540);
    pixels.cy = MulDiv(hy, GetDeviceCaps(screen, LOGPIXELSY), 2540);
    ReleaseDC(nullptr, screen);
    return picture;
}

HWND AddPictureBox(HWND dlg, int id, int x, int y, int w, int h, DWORD exStyle) {
    return AddControl(dlg, PictureBoxClass(), "", 0, x, y, w, h, id, exStyle);
}

bool SetPictureBoxFile(HWND box, const std::string& path) {
    PictureBoxData* d = box ? DataOf(box) : nullptr;
    if (!d) return false;
    // The old picture goes before the new one is tried, so a failed load leaves the box empty,
    // with no path and a size of 0, 0.
    Release(*d);
    // An empty path is a request to clear the box and counts as success.
    bool ok = path.empty();
    if (!path.empty()) {
        if (IPicture* picture = LoadPictureFile(path, d->pixels)) {
            d->picture = picture;
            d->path = path;
            ok = true;
        }
    }
    InvalidateRect(box, nullptr, TRUE);
    return ok;
}

std::string PictureBoxFile(HWND box) {
    PictureBoxData* d = box ? DataOf(box) : nullptr;
    return d ? d->path : std::string();
}

SIZE PictureBoxPictureSize(HWND box) {
    PictureBoxData* d = box ? DataOf(box) : nullptr;
    // Also 0, 0 for a null window or one of another class.
    return d ? d->pixels : SIZE{0, 0};
}
