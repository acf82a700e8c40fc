// The picture box: a file's picture drawn from the top-left corner at its own size, cut at the
// box's edges; an unreadable file leaves the box empty.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "contacts/default_photo.h"
#include "support/temp_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/picture_box.h"

namespace {

// A 24-bit bottom-up bitmap file of one colour, with a 2-pixel red column at its right edge.
std::string BitmapFile(int w, int h, COLORREF fill) {
    // A row in a bitmap file fills a multiple of four bytes, so the byte count is rounded up: 40
    // pixels give 120 bytes and need no padding, while 41 would give 123 and be rounded to 124.
    // The padding stays zero.
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + stride * h;
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<const char*>(&ih), sizeof ih);
    // A positive height means the bottom row comes first in the file. The rows here are identical,
    // so their order cannot affect the pixels the tests read.
    for (int y = 0; y < h; ++y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            // For a width of 40 the red columns are 38 and 39, for 100 they are 98 and 99; they
            // show where the picture's right edge ends up.
            const COLORREF c = x >= w - 2 ? RGB(255, 0, 0) : fill;
            // A 24-bit pixel is stored blue, green, red, the reverse of RGB's argument order.
            row[x * 3] = static_cast<char>(GetBValue(c));
            row[x * 3 + 1] = static_cast<char>(GetGValue(c));
            row[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
        bytes += row;
    }
    return bytes;
}

// Holds a popup window with the box inside it; destroying the parent takes the child box along.
struct Box {
    HWND parent = nullptr, box = nullptr;
    Box(int w, int h) {
        parent = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, w + 20, h + 20, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        box = AddPictureBox(parent, 3123, 0, 0, w, h, 0);
    }
    ~Box() { DestroyWindow(parent); }
    // Copies the box's client area into a 200 by 200 memory bitmap and reads one pixel there, so x
    // and y must stay below 200.
    COLORREF Pixel(int x, int y) {
        UpdateWindow(box);
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bm = CreateCompatibleBitmap(screen, 200, 200);
        HGDIOBJ old = SelectObject(mem, bm);
        // Paints at once, before the copy; otherwise the copy could show the picture loaded
        // before.
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(box);
        BitBlt(mem, 0, 0, 200, 200, dc, 0, 0, SRCCOPY);
        ReleaseDC(box, dc);
        const COLORREF c = GetPixel(mem, x, y);
        // The bitmap must leave the device context first, since a selected bitmap cannot be
        // deleted.
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        return c;
    }
};

TEST(PictureBox, ABitmapIsDrawnFromTheCornerAndCutAtTheEdge) {
    TempFolder dir;
    const std::string small = dir.Write("small.bmp", BitmapFile(40, 30, RGB(0, 0, 255)));
    const std::string wide = dir.Write("wide.bmp", BitmapFile(100, 80, RGB(0, 255, 0)));
    Box b(90, 90);
    ASSERT_TRUE(SetPictureBoxFile(b.box, small));
    EXPECT_EQ(PictureBoxFile(b.box), small);
    EXPECT_EQ(PictureBoxPictureSize(b.box).cx, 40);
    EXPECT_EQ(b.Pixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(b.Pixel(39, 5), RGB(255, 0, 0));
    EXPECT_NE(b.Pixel(60, 60), RGB(0, 0, 255));  // outside the picture
    ASSERT_TRUE(SetPictureBoxFile(b.box, wide));
    EXPECT_EQ(b.Pixel(89, 5), RGB(0, 255, 0));  // the red edge at 98 lies past the box
}

TEST(PictureBox, TheBuiltInJpegLoadsAndABrokenFileEmptiesTheBox) {
    OleInitialize(nullptr);
    TempFolder dir;
    const std::string jpeg = dir.Write("photo.jpg", std::string(reinterpret_cast<const char*>(BuiltInDefaultPhoto),
                                                                BuiltInDefaultPhotoSize));
    const std::string broken = dir.Write("broken.jpg", "not a picture");
    Box b(90, 90);
    ASSERT_TRUE(SetPictureBoxFile(b.box, jpeg));
    EXPECT_EQ(PictureBoxPictureSize(b.box).cx, 90);
    EXPECT_EQ(PictureBoxPictureSize(b.box).cy, 90);
    // Loading over a good picture shows that a failure clears the stored path instead of keeping
    // the earlier one.
    EXPECT_FALSE(SetPictureBoxFile(b.box, broken));
    EXPECT_EQ(PictureBoxFile(b.box), "");
    EXPECT_FALSE(SetPictureBoxFile(b.box, dir.Path() + "missing.jpg"));
}

}  // namespace
