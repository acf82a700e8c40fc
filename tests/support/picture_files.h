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

// A baseline JPEG of one grey level, every 8 x 8 block the same: a quantisation table of ones,
// and Huffman tables holding only the codes such a picture needs.
inline std::string GrayJpegFileBytes(int width, int height, BYTE gray) {
    auto segment = [](BYTE marker, const std::string& body) {
        const size_t length = body.size() + 2;
        return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)} + body;
    };
    // The DC value of a block is 8 x (grey - 128); its size category and its bits.
    const int dc = 8 * (gray - 128);
    int category = 0;
    for (int magnitude = dc < 0 ? -dc : dc; magnitude; magnitude >>= 1) ++category;
    const int dcBits = dc < 0 ? dc + (1 << category) - 1 : dc;

    std::string bytes = "\xFF\xD8";
    bytes += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    bytes += segment(0xC0, {8, static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                            static_cast<char>(width >> 8), static_cast<char>(width & 0xFF), 1, 1, 0x11, 0});
    // DC: "00" no change, "01" the category of the first block; AC: "00" end of block.
    std::string dcTable(17, '\0'), acTable(17, '\0');
    dcTable[0] = 0x00;
    dcTable[2] = 2;
    dcTable += std::string{0, static_cast<char>(category)};
    acTable[0] = 0x10;
    acTable[2] = 1;
    acTable += std::string(1, '\0');
    bytes += segment(0xC4, dcTable) + segment(0xC4, acTable);
    bytes += segment(0xDA, {1, 1, 0, 0, 63, 0});

    std::string data;
    unsigned accumulator = 0;
    int filled = 0;
    auto put = [&](unsigned bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            accumulator = accumulator << 1 | ((bits >> i) & 1);
            if (++filled == 8) {
                data += static_cast<char>(accumulator);
                if ((accumulator & 0xFF) == 0xFF) data += '\0';
                accumulator = 0;
                filled = 0;
            }
        }
    };
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    for (int block = 0; block < blocks; ++block) {
        if (block == 0 && category) {
            put(1, 2);
            put(static_cast<unsigned>(dcBits), category);
        } else {
            put(0, 2);
        }
        put(0, 2);
    }
    if (filled) put(0xFF, 8 - filled);
    return bytes + data + "\xFF\xD9";
}

}  // namespace testing_support
