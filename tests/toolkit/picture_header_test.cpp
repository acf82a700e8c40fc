/*
 * Builds small PNG, GIF, BMP and JPEG headers in memory and checks the type told from a file name
 * and the size read from the bytes. The builders place the fields at the offsets and in the byte
 * order of each format, and SizeOf hands the result to ReadPictureSize through a string stream.
 * Sizes come back as text, with "0" by "0" for a header that cannot be used.
 */
#include "toolkit/picture_header.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// Works on the unsigned value, so a negative height splits into its two's complement bytes: -30
// becomes E2 FF FF FF.
std::string Le32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return Bytes({int(u & 255), int(u >> 8 & 255), int(u >> 16 & 255), int(u >> 24 & 255)});
}

// The width lands at offset 16, after the 8-byte signature, the chunk length and the chunk name,
// and the height at 20. The checksum is left zero, so a reader that verified it would reject these
// samples.
std::string Png(uint32_t w, uint32_t h) {
    auto be32 = [](uint32_t v) { return Bytes({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); };
    return "\x89PNG\r\n\x1a\n" + be32(13) + "IHDR" + be32(w) + be32(h) + Bytes({8, 2, 0, 0, 0}) + be32(0);
}

// The width sits at offset 18 and the height at 22; the zeros at the end fill the two headers up
// to 54 bytes.
std::string Bmp(int32_t w, int32_t h, bool signature = true) {
    return std::string(signature ? "BM" : "XX") + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(w) + Le32(h) +
           std::string(28, '\0');
}

std::string Segment(int marker, const std::string& body) {
    // The length field counts its own two bytes but not the marker: a 14-byte body is written as
    // 16.
    const int length = static_cast<int>(body.size()) + 2;
    return Bytes({0xFF, marker, length >> 8, length & 255}) + body;
}

// APP0, two quantisation tables, then the frame (and what a frame is followed by).
std::string Jpeg(int w, int h, int frameMarker = 0xC0) {
    // The explicit 14 keeps the zero bytes inside the JFIF body; a plain literal would end at the
    // first of them. In the frame the height comes before the width.
    return Bytes({0xFF, 0xD8}) + Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) +
           Segment(0xDB, Bytes({0}) + std::string(64, '\x10')) + Segment(0xDB, Bytes({1}) + std::string(64, '\x11')) +
           Bytes({0xFF}) +  // a fill byte before the frame marker
           Segment(frameMarker, Bytes({8, h >> 8, h & 255, w >> 8, w & 255, 1, 1, 0x11, 0})) +
           Segment(0xDA, Bytes({1, 1, 0, 0, 63, 0})) + Bytes({0x12, 0x34, 0xFF, 0xD9});
}

std::pair<std::string, std::string> SizeOf(const std::string& type, const std::string& bytes) {
    std::istringstream in(bytes);
    // Start values that no case expects, so a reader that leaves them untouched fails the test.
    std::string w = "x", h = "x";
    ReadPictureSize(type, in, w, h);
    return {w, h};
}

}  // namespace

TEST(PictureHeader, TheTypeComesFromTheNamesEnd) {
    const struct {
        const char* name;
        const char* type;
    } cases[] = {{"a.png", "png"}, {"A.PNG", "png"}, {"x.gif", "gif"}, {"x.Bmp", "bmp"}, {"x.jpg", "jpeg"},
                 {"x.JPE", "jpeg"}, {"x.jpeg", "jpeg"}, {"x.wmf", ""}, {"jpg", ""}, {"", ""}, {"x.jpeg.txt", ""}};
    for (const auto& c : cases) EXPECT_EQ(PictureTypeOf(c.name), c.type) << c.name;
}

TEST(PictureHeader, SizesByType) {
    std::string damaged = Jpeg(33, 44);
    // Offset 20 is two bytes of start marker, two of APP0 marker, two of length and 14 of body.
    damaged[4 + 2 + 14] = '\x42';  // the byte after APP0 should start the next marker
    std::string noFrame = Bytes({0xFF, 0xD8}) + Segment(0xE0, "JFIF") + Segment(0xDA, "ab") + Bytes({0xFF, 0xD9});
    const struct {
        const char* what;
        const char* type;
        std::string bytes;
        const char* width;
        const char* height;
    } cases[] = {
        {"png", "png", Png(640, 480), "640", "480"},
        {"wide png", "png", Png(70000, 10), "4464", "10"},  // the low 16 bits
        {"gif", "gif", std::string("GIF89a") + Bytes({0x2C, 0x01, 0x0A, 0x00}), "300", "10"},
        {"bmp", "bmp", Bmp(20, 30), "20", "30"},
        {"top-down bmp", "bmp", Bmp(20, -30), "20", "-30"},
        {"bmp without BM", "bmp", Bmp(20, 30, false), "0", "0"},
        {"jpeg", "jpeg", Jpeg(1024, 768), "1024", "768"},
        {"progressive jpeg", "jpeg", Jpeg(5, 6, 0xC2), "5", "6"},
        {"damaged jpeg", "jpeg", damaged, "0", "0"},
        {"jpeg without a frame", "jpeg", noFrame, "0", "0"},
        {"not a jpeg", "jpeg", Png(1, 1), "0", "0"},
        {"truncated jpeg", "jpeg", Jpeg(9, 9).substr(0, 30), "0", "0"},
        {"empty jpeg", "jpeg", "", "0", "0"},
        {"empty png", "png", "", "0", "0"},
        {"wmf", "", Bmp(20, 30), "0", "0"},
    };
    for (const auto& c : cases) {
        const auto [w, h] = SizeOf(c.type, c.bytes);
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}
