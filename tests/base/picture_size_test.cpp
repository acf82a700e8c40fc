// Picture sizes of files written here, the built-in logo read back, and a missing file.
#include <gtest/gtest.h>
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/safe_write.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/program_folder.h"

namespace {

// Takes ints so that values above 127 can be written plainly; as char they would be a narrowing
// error in a braced list where char is signed.
std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}
// Highest byte first, as PNG stores its numbers: 70000 is 0x00011170 and becomes 00 01 11 70.
std::string Be32(uint32_t v) { return Bytes({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }
std::string Le32(int32_t v) {
    // Made unsigned before shifting, so a negative height keeps its bit pattern: -20 becomes EC FF
    // FF FF.
    const uint32_t u = static_cast<uint32_t>(v);
    return Bytes({int(u & 255), int(u >> 8 & 255), int(u >> 16 & 255), int(u >> 24 & 255)});
}
// The signature and the start of the IHDR chunk, whose length 13 is two sizes of 4 bytes plus the
// 5 bytes at the end. No checksum or picture data follows.
std::string Png(uint32_t w, uint32_t h) { return "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h) + Bytes({8, 2, 0, 0, 0}); }
// The signature and four numbers take 2 + 16 bytes, which puts the width at offset 18 and the
// height at 22.
std::string Bmp(int32_t w, int32_t h, const char* signature) {
    return std::string(signature) + Le32(70) + Le32(0) + Le32(54) + Le32(40) + Le32(w) + Le32(h) + std::string(40, '\0');
}
// Built with an explicit length, because the picture contains zero bytes that would end a C string
// early.
std::string Logo() { return std::string(reinterpret_cast<const char*>(LogoPicture), LogoPictureSize); }

}  // namespace

TEST(PictureSize, FilesOfEveryTypeGiveTheirHeadersSizesAndTheirLength) {
    const std::string folder = testing_support::NewTempFolderPath();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    AppPaths.LogoPicturePath = folder + "omlogo.jpg";
    // An old file is put there first, so the logo has to replace existing content. The first row
    // then reads the result back.
    ASSERT_TRUE(WriteFileReplacing(AppPaths.LogoPicturePath, "an old logo"));
    WriteLogoPicture();

    // The logo begins with APP0 and two quantisation tables before its frame.
    std::string damaged = Logo();
    damaged[20] = 0x42;  // where the segment after APP0 should begin
    std::string noFrame = Logo().substr(0, 20) + Bytes({0xFF, 0xD9});
    // The type follows the extension in either case. PNG sizes keep their low 16 bits: 70000 -
    // 65536 = 4464. The GIF bytes 40 01 and F0 00 are 320 and 240, lowest byte first. A BMP height
    // keeps its sign, and a header that can't be used gives "0" for both sizes while the length is
    // still reported.
    const struct {
        const char* name;
        std::string bytes;  // empty: the file the logo was written to
        const char* width;
        const char* height;
    } cases[] = {
        {"omlogo.jpg", "", "16", "16"},
        {"wide.png", Png(70000, 10), "4464", "10"},
        {"anim.GIF", std::string("GIF89a") + Bytes({0x40, 0x01, 0xF0, 0x00}) + std::string(20, '\0'), "320", "240"},
        {"down.bmp", Bmp(30, -20, "BM"), "30", "-20"},
        {"nobm.bmp", Bmp(30, 20, "XY"), "0", "0"},
        {"copy.jpeg", Logo(), "16", "16"},
        {"damaged.jpg", damaged, "0", "0"},
        {"noframe.jpe", noFrame, "0", "0"},
        {"drawing.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(60, '\1'), "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder + c.name;
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteFileReplacing(path, c.bytes));
        }
        // The row without bytes must have the length of the built-in logo, 685; for the others it
        // is the length of what was written.
        const int64_t expectedSize = c.bytes.empty() ? 685 : static_cast<int64_t>(c.bytes.size());
        std::string width, height;
        int64_t size = -1;
        GetPictureSize(path, width, height, size);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(size, expectedSize);
        EXPECT_EQ(path, folder + c.name);
        DeleteFileA((folder + c.name).c_str());
    }
    RemoveDirectoryA(folder.c_str());
}

// The path is an in-out parameter: it is emptied after the message, where a file that was found
// leaves it alone. The starting values "x" and -1 show that the outputs are really set to zero.
TEST(PictureSize, AMissingFileIsReportedAndThePathEmptied) {
    testdlg::InitToolkit();
    std::string path = "C:\\no such folder\\photo.jpg", width = "x", height = "x";
    int64_t size = -1;
    BoxAnswers answers({"OK"});
    GetPictureSize(path, width, height, size);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"File C:\\no such folder\\photo.jpg not found..."});
    EXPECT_EQ(path, "");
    EXPECT_EQ(width, "0");
    EXPECT_EQ(height, "0");
    EXPECT_EQ(size, 0);
}
