// The picker's preview pages as a browser shows them: the picture at its fitted size with its
// label, the sound page with its scrolling name; screenshots land in the build folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "accessories/picker_files.h"
#include "accessories/rec_picture.h"
#include "support/chromium_page.h"
#include "support/temp_folder.h"

namespace {

// A real 24-bit bitmap of w x h, blue, that the browser can draw.
std::string BlueBitmap(int w, int h) {
    // Rows of a bitmap are padded to a multiple of four bytes: 420 pixels take 1260 and need no
    // padding, 5 pixels would take 15 and get 16.
    const int row = (w * 3 + 3) / 4 * 4;
    const int pixels = row * h;
    auto le32 = [](int v) {
        const unsigned u = static_cast<unsigned>(v);
        return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    };
    // The pixels start after the 14-byte file header and the 40-byte info header, hence 54.
    std::string b = "BM" + le32(54 + pixels) + le32(0) + le32(54);
    // The four single bytes are two 16-bit fields, one plane and 24 bits a pixel.
    b += le32(40) + le32(w) + le32(h) + std::string{1, 0, 24, 0} + le32(0) + le32(pixels) + le32(2835) + le32(2835) +
         le32(0) + le32(0);
    std::string line;
    // Bitmap pixels are stored blue, green, red, so 200 is the blue part.
    for (int x = 0; x < w; ++x) line += std::string{char(200), char(80), char(20)};
    line.resize(static_cast<size_t>(row), '\0');
    for (int y = 0; y < h; ++y) b += line;
    return b;
}

TEST(PickerPagesInTheBrowser, ThePictureShowsAtItsFittedSizeWithItsLabel) {
    TempFolder folder;
    const std::string picture = folder.Write("wide.bmp", BlueBitmap(420, 100));
    // Halving 420 x 100 fills the width of 210 and gives 210 x 50. The height left over is 157 -
    // 50 = 107, half of it 53 above the picture.
    const PreviewFit fit = FitPicture(210, 157, 420, 100);
    folder.Write("om.htm", PicturePreviewPage(picture, fit, false, picture));
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder.Path(), "om.htm", "picker-picture", "picker-preview-picture.png", true);
    // Stops here if the browser did not finish, since the page text below would mean nothing.
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_NE(run.dom.find("width=\"210\" height=\"50\""), std::string::npos) << run.dom;
    EXPECT_NE(run.dom.find("margin-top:53px"), std::string::npos) << run.dom;
    EXPECT_NE(run.dom.find(" 50%</span>"), std::string::npos) << run.dom;
}

TEST(PickerPagesInTheBrowser, TheSoundPageScrollsTheFileNameOverThePlayer) {
    TempFolder folder;
    // The length is passed because a picture's bytes may hold zeros, which would end a C string
    // early.
    const std::string player = folder.Write(
        "om-rec.jpg", std::string(reinterpret_cast<const char*>(RecPicture), RecPictureSize));
    const std::string sound = folder.Write("tune & song.wav", "RIFF");
    folder.Write("om.htm", SoundPreviewPage(sound, player));
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder.Path(), "om.htm", "picker-sound", "picker-preview-sound.png", true);
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_NE(run.dom.find("<marquee"), std::string::npos) << run.dom;
    // The ampersand in the file name has to appear in its escaped form.
    EXPECT_NE(run.dom.find("tune &amp; song.wav</marquee>"), std::string::npos) << run.dom;
}

}  // namespace
