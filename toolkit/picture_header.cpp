/*
 * Finds a picture's type from the end of its file name and its pixel size from the header bytes,
 * without decoding the picture. The name from PictureTypeOf selects the branch in ReadPictureSize:
 * png, gif and bmp read fixed offsets, jpeg walks the segments. Reading begins where the stream
 * stands and does not rewind it, so pass it at the start of the file.
 */
#include "toolkit/picture_header.h"
#include "text/text_util.h"
#include <cstdint>

namespace {

std::string LowerTail(const std::string& name, size_t n) {
    if (name.size() < n) return "";
    return ansi::Lower(std::string_view(name).substr(name.size() - n));
}

// The first n bytes; what the file does not hold reads as 0.
std::string FirstBytes(std::istream& file, size_t n) {
    std::string bytes(n, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes;
}

// The cast keeps a byte of 0x80 or more from turning negative where char is signed.
unsigned Byte(const std::string& bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Lowest byte first: 80 02 00 00 gives 0x280 = 640. Bit 31 becomes the sign, which is how a
// negative bitmap height survives.
int32_t Le32(const std::string& b, size_t i) {
    return static_cast<int32_t>(Byte(b, i) | Byte(b, i + 1) << 8 | Byte(b, i + 2) << 16 | Byte(b, i + 3) << 24);
}

// C4, C8 and CC lie in the same range but are no frame headers, so they are left out.
bool IsFrameMarker(int m) {
    return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) || (m >= 0xCD && m <= 0xCF);
}

// The marker walk up to the first start-of-frame segment; false when there is none.
bool JpegFrameSize(std::istream& file, int& width, int& height) {
    auto next = [&file]() { return file.get(); };  // EOF is -1
    if (next() != 0xFF || next() != 0xD8) return false;
    for (;;) {
        int marker = next();
        while (marker == 0xFF) marker = next();
        if (marker < 0) return false;
        const int hi = next(), lo = next();
        // At the end of the file get keeps answering -1, so testing the last byte read covers the
        // one before it.
        if (lo < 0) return false;
        const int length = hi * 256 + lo;
        if (IsFrameMarker(marker)) {
            next();  // precision
            const int h1 = next(), h2 = next(), w1 = next(), w2 = next();
            if (w2 < 0) return false;
            height = h1 * 256 + h2;
            width = w1 * 256 + w2;
            return true;
        }
        // The length counts its own two bytes; a smaller value would make the skip below negative.
        if (length < 2) return false;
        // The segment's rest and the first byte of the next marker, which must be 0xFF.
        file.ignore(length - 2);
        if (next() != 0xFF) return false;
    }
}

}  // namespace

std::string PictureTypeOf(const std::string& fileName) {
    const std::string four = LowerTail(fileName, 4);
    if (four == ".png") return "png";
    if (four == ".gif") return "gif";
    if (four == ".bmp") return "bmp";
    if (four == ".jpg" || four == ".jpe" || LowerTail(fileName, 5) == ".jpeg") return "jpeg";
    return "";
}

void ReadPictureSize(const std::string& type, std::istream& file, std::string& width, std::string& height) {
    width = height = "0";
    if (type == "png") {
        const std::string b = FirstBytes(file, 24);
        width = std::to_string(Byte(b, 18) * 256 + Byte(b, 19));
        height = std::to_string(Byte(b, 22) * 256 + Byte(b, 23));
    } else if (type == "gif") {
        const std::string b = FirstBytes(file, 10);
        width = std::to_string(Byte(b, 6) | Byte(b, 7) << 8);
        height = std::to_string(Byte(b, 8) | Byte(b, 9) << 8);
    } else if (type == "bmp") {
        const std::string b = FirstBytes(file, 26);
        if (b[0] != 'B' || b[1] != 'M') return;
        width = std::to_string(Le32(b, 18));
        height = std::to_string(Le32(b, 22));
    } else if (type == "jpeg") {
        int w = 0, h = 0;
        if (!JpegFrameSize(file, w, h)) return;
        width = std::to_string(w);
        height = std::to_string(h);
    }
}
