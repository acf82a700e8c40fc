// The thumbnail of a saved theme, made for real: the theme page shown and grabbed from the
// screen, the grab fitted into the thumbnail page and grabbed again into a 210 x 140 bitmap that
// ImageMagick reads; failing grabs reported once; the thumbnail page as a browser shows it.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "base/picture_size.h"
#include "themes/theme_state.h"
#include "themes/theme_thumbnail_page.h"
#include "themes/theme_thumbnails.h"
#include "toolkit/color_text.h"
#include "support/box_answers.h"
#include "support/chromium_page.h"
#include "support/dialog_fixture.h"
#include "support/host_commands.h"
#include "support/modal_driver.h"
#include "support/picture_files.h"
#include "support/program_folder.h"

using testing_support::FileOrMissing;

namespace {

// The pixels of a bitmap file, row by row from the top; empty when it cannot be read.
struct FilePixels {
    // At does not check its arguments, so a test has to make sure of the size first. In a picture
    // 210 wide, At(105, 70) is element 70 * 210 + 105 = 14805.
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Lets Windows load the file and convert it to 32 bits, whatever depth it was saved in. A file
// that cannot be loaded gives a size of 0 by 0 instead of a failure here.
FilePixels ReadBitmapFile(const std::string& path) {
    FilePixels out;
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) return out;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    BITMAPINFO request{};
    // The negative height asks for the top row first, as At expects. At 32 bits a row needs no
    // padding, so width times height values are enough.
    request.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> raw(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, info.bmHeight, raw.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    out.width = info.bmWidth;
    out.height = info.bmHeight;
    // A pixel arrives as 0x00RRGGBB while a COLORREF has red in the lowest byte, so red and blue
    // change places: 0x002080C0 becomes RGB(0x20, 0x80, 0xC0).
    for (DWORD p : raw) out.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return out;
}

// What ImageMagick's identify says of the file: "width height format".
std::string Identify(const std::string& folder, const std::string& file) {
    // Error output goes into the same file, so a failed identify shows its reason in the
    // comparison. The done file is written last, whether identify worked or not, and its
    // appearance is what the wait of up to 60 seconds looks for.
    const std::string script = "cd '" + testing_support::HostPathOf(folder) + "'\n"
                               "identify -format '%w %h %m' '" + file + "' >identify.txt 2>&1\n"
                               "echo done >identify.done\n";
    testing_support::WriteBytes(folder + "identify.sh", script);
    if (!testing_support::RunHostCommand("Z:\\bin\\sh " + testing_support::HostPathOf(folder + "identify.sh"),
                                         folder + "identify.done", 60000))
        return "identify did not run";
    return FileOrMissing(folder + "identify.txt");
}

// Gives each test a folder tree of its own and a theme with known colours. CurrentTheme is shared
// by the whole program, so the four fields changed here are kept and put back afterwards.
class ThemeThumbnailWindows : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        folder = testing_support::NewTempFolderPath("thumbs");
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System",
                                     folder + "OM_Data\\OM_System\\OM_Temp", folder + "OM_Data\\OM_System\\ThemePics"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup2(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        SetPathGroup4(AppPaths, folder);
        testing_support::WriteBytes(AppPaths.WorkHtmlPath, "<html><body>YOUR TEXT HERE</body></html>\r\n");
        // Has to come before the assignments below. The values follow the order of the members in
        // kept: background, border, border width, stationery.
        kept = {CurrentTheme.BackGroundColor, CurrentTheme.BorderColor, CurrentTheme.BorderWidth,
                CurrentTheme.YourStationery};
        // Background and border are far apart in colour, so a point that lands on the border
        // cannot pass for background.
        CurrentTheme.BackGroundColor = RGB(0x20, 0x80, 0xC0);
        CurrentTheme.BorderColor = RGB(0xC0, 0x10, 0x10);
        CurrentTheme.BorderWidth = "3";
        CurrentTheme.YourStationery = "";
        thumbnail = AppPaths.ThemePicsFolder + "Sky Blue.bmp";
    }
    void TearDown() override {
        CurrentTheme.BackGroundColor = kept.back;
        CurrentTheme.BorderColor = kept.border;
        CurrentTheme.BorderWidth = kept.borderWidth;
        CurrentTheme.YourStationery = kept.stationery;
        testing_support::DeleteTree(folder);
    }
    struct {
        COLORREF back, border;
        std::string borderWidth, stationery;
    } kept;
    std::string folder, thumbnail;
};

}  // namespace

TEST_F(ThemeThumbnailWindows, SavingMakesA210By140BitmapOfTheThemeAndReplacesTheOldOne) {
    // These bytes are no bitmap, so if the old file were left in place, both identify and the
    // reading of the pixels would fail.
    testing_support::WriteBytes(thumbnail, "an older thumbnail");
    BoxAnswers boxes;
    RenderThemeThumbnail(nullptr, AppPaths.TempBitmapPath, thumbnail);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(ModalDriver::Find(8424), nullptr);  // both windows are gone
    EXPECT_EQ(ModalDriver::Find(8425), nullptr);

    // The page shows the first grab fitted into the box.
    std::string w, h;
    // The first grab is still on the disk. Its real size is measured, because it depends on the
    // window and cannot be written down here.
    ASSERT_TRUE(MeasurePicture(AppPaths.TempBitmapPath, w, h));
    const ThumbnailFit fit = FitThumbnail(atoi(w.c_str()), atoi(h.c_str()));
    EXPECT_EQ(FileOrMissing(AppPaths.ThumbnailPagePath), ThumbnailPageText(AppPaths.TempBitmapPath, fit));

    EXPECT_EQ(Identify(AppPaths.ThemePicsFolder, "Sky Blue.bmp"), "210 140 BMP3");  // a Windows 3 bitmap
    const FilePixels shown = ReadBitmapFile(thumbnail);
    ASSERT_EQ(shown.width, 210);
    ASSERT_EQ(shown.height, 140);
    // The theme's background inside the fitted grab, the box's white around it.
    EXPECT_EQ(ColorToHex(shown.At(fit.left + fit.width - 8, fit.top + fit.height - 8)), "2080C0");
    EXPECT_EQ(ColorToHex(shown.At(fit.left + fit.width / 2, fit.top + fit.height - 8)), "2080C0");
    // There is a margin only where the grab's shape differs from the box. An 800 x 600 grab gets
    // left 12 and top 0, so the point (6, 70) is checked and the one above is passed over.
    if (fit.left > 0) {
        EXPECT_EQ(ColorToHex(shown.At(fit.left / 2, 70)), "FFFFFF");
    }
    if (fit.top > 0) {
        EXPECT_EQ(ColorToHex(shown.At(105, fit.top / 2)), "FFFFFF");
    }
}

TEST_F(ThemeThumbnailWindows, FourFailedGrabsAreReportedOnceWithThePath) {
    // The first case puts the temporary picture into a folder that does not exist, so the first
    // grab fails. The second does so with the thumbnail, so the first grab works and the second
    // fails.
    const struct {
        const char* what;
        bool tempFails;
    } cases[] = {{"the theme page", true}, {"the thumbnail", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string missing = folder + "missing\\";
        const std::string temp = c.tempFails ? missing + "om.bmp" : AppPaths.TempBitmapPath;
        const std::string thumb = c.tempFails ? thumbnail : missing + "Sky Blue.bmp";
        // Whether this page exists afterwards is evidence for the case, so a page from an earlier
        // run must not be there.
        DeleteFileA(AppPaths.ThumbnailPagePath.c_str());
        // Made anew for each case, so the counts below start from nothing.
        BoxAnswers boxes;
        RenderThemeThumbnail(nullptr, temp, thumb);
        int cannot = 0, grabErrors = 0;
        for (const std::string& text : boxes.Texts()) {
            // rfind with position 0 matches only at the start of the text, which makes it a test
            // for a prefix.
            if (text.rfind("Cannot create File", 0) == 0) {
                ++cannot;
                EXPECT_EQ(text, "Cannot create File\r\n" + (c.tempFails ? temp : thumb));
            }
            if (text.rfind("Error: ", 0) == 0) ++grabErrors;
        }
        // Four attempts each give their own error, but the message with the path comes once, after
        // the last of them.
        EXPECT_EQ(cannot, 1);
        EXPECT_EQ(grabErrors, 4);  // each failed grab says why
        EXPECT_EQ(ModalDriver::Find(8424), nullptr);
        EXPECT_EQ(ModalDriver::Find(8425), nullptr);
        // In the first case this path could be written, so the file's absence shows that no
        // thumbnail is tried without a first grab.
        EXPECT_EQ(GetFileAttributesA(thumb.c_str()), INVALID_FILE_ATTRIBUTES);
        // The thumbnail page is written only after a first grab.
        EXPECT_EQ(GetFileAttributesA(AppPaths.ThumbnailPagePath.c_str()) != INVALID_FILE_ATTRIBUTES, !c.tempFails);
    }
}

// The thumbnail page as a browser lays it out: an 800 x 600 grab at 186 x 140, 12 pixels in.
TEST_F(ThemeThumbnailWindows, TheThumbnailPagePlacesTheGrabInTheBoxInABrowser) {
    const COLORREF fill = RGB(0x30, 0x90, 0x50);
    // Both colours are the same, so every pixel of the picture is alike and any other colour in
    // the shot comes from the page.
    testing_support::WriteBytes(folder + "om.bmp", testing_support::BitmapFileBytes(800, 600, fill, fill));
    // The picture is named without a folder, so the browser looks for it beside the page.
    testing_support::WriteBytes(folder + "om-thumb.htm", ThumbnailPageText("om.bmp", FitThumbnail(800, 600)));
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder, "om-thumb.htm", "thumb-page", "theme-thumbnail-page.png");
    ASSERT_TRUE(run.finished) << run.errors;
    const FilePixels shot = ReadBitmapFile(folder + "thumb-page.bmp");
    // The points reach x 199, and At would read past the pixels if the shot were missing or too
    // narrow.
    ASSERT_GT(shot.width, 210) << run.errors;
    // The grab covers columns 12 to 197 (12 + 186 = 198) and rows 0 to 139. The points at the
    // sides stay one column inside or outside these edges, so slight blending at columns 12 and
    // 197 does not matter, while a shift of a few pixels does.
    const struct {
        const char* where;
        int x, y;
        COLORREF color;
    } points[] = {
        {"left margin", 11, 70, RGB(255, 255, 255)}, {"first column", 13, 70, fill},
        {"top row", 100, 0, fill},                   {"last column", 196, 139, fill},
        {"right of it", 199, 70, RGB(255, 255, 255)}, {"below it", 100, 141, RGB(255, 255, 255)},
    };
    for (const auto& p : points) EXPECT_EQ(ColorToHex(shot.At(p.x, p.y)), ColorToHex(p.color)) << p.where;
}
