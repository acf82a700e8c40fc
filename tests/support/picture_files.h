#pragma once
// Picture files that tests write: a 24-bit bitmap of one colour whose last column and last row
// have another, so that a reader of the shown pixels can tell whether the picture's far edges were
// drawn or cut off.
#include <windows.h>
#include <string>

namespace testing_support {

inline std::string BitmapFileBytes(int width, int height, COLORREF fill, COLORREF edge) {
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + stride * height;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up: the file's first row is the picture's last
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const COLORREF c = x == width - 1 || y == height - 1 ? edge : fill;
            line[x * 3] = static_cast<char>(GetBValue(c));
            line[x * 3 + 1] = static_cast<char>(GetGValue(c));
            line[x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
        bytes += line;
    }
    return bytes;
}

}  // namespace testing_support
