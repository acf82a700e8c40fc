// The program's own themes as the build lays them out: they load by name in a program folder
// other than the one their file names, and a page built in one shows in a real browser.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "base/paths.h"
#include "text/text_util.h"
#include "decode/link_runs.h"
#include "send/themed_html.h"
#include "support/chromium_page.h"
#include "support/host_commands.h"
#include "support/program_folder.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "themes/theme_upgrade.h"

using testing_support::FileOrMissing;
using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// The build's dist folder through Wine's drive of the host's root.
class ShippedThemesTest : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::NewTempFolderPath("shipped");
        for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_Stationery",
                                     folder + "OM_Data\\OM_Sounds", folder + "OM_Data\\OM_MailMe",
                                     folder + "OM_Data\\OM_System", folder + "OM_Data\\OM_System\\ThemePics"})
            ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        ASSERT_TRUE(testing_support::CopyShippedThemes(folder));
        ProgramFolder = folder;
        ProgramTitle = "Ostra Mail VOVU";
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        ThemeEditor.ThemeEditorUsed = 0;
        ThemeScrollbarColors = ScrollbarColorSet{};
        RunSkipFlags = {};
        UpgradeThemeFile();
    }
    void TearDown() override { testing_support::DeleteTree(folder); }
    std::string folder;
};

TEST_F(ShippedThemesTest, EveryThemeLoadsWithItsFilesInThisProgramFolder) {
    std::vector<std::string> names;
    for (const ThemeRecord& r : ReadThemeFileText(FileOrMissing(AppPaths.ThemeFilePath))) {
        names.push_back(r[TfName]);
        EXPECT_TRUE(PathExists(AppPaths.ThemePicsFolder + r[TfName] + ".bmp")) << r[TfName];
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sea Breeze", "Autumn Paper", "Night Sky", "Default", "Plain Text"}));
    EXPECT_NE(FileOrMissing(AppPaths.ThemeScrollbarPath).find("\"Night Sky\",1,11858170,3676176,"), std::string::npos)
        << FileOrMissing(AppPaths.ThemeScrollbarPath);

    struct Case {
        const char* name;
        const char* stationery;
        const char* sound;
    } cases[] = {
        {"Sea Breeze", "OM_Data\\OM_Stationery\\sea breeze.bmp", "OM_Data\\OM_Sounds\\chime.wav"},
        {"autumn paper", "OM_Data\\OM_Stationery\\autumn paper.bmp", ""},
        {"NIGHT SKY", "OM_Data\\OM_Stationery\\night sky.bmp", ""},
    };
    for (const Case& c : cases) {
        CurrentThemeName = c.name;
        LoadTheme();
        EXPECT_TRUE(ansi::EqualsNoCase(CurrentTheme.YourStationery, folder + c.stationery)) << CurrentTheme.YourStationery;
        EXPECT_TRUE(ansi::EqualsNoCase(CurrentTheme.YourWAV, c.sound[0] ? folder + c.sound : ""))
            << CurrentTheme.YourWAV;
    }
}

// The colour of a 24-bit bottom-up BMP's pixel (x, y from the top left) as red, green, blue.
struct Picture {
    std::string bytes;
    int width = 0, height = 0;
    size_t offset = 0;
    bool Load(const std::string& path) {
        if (!ReadBytes(path, bytes) || bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return false;
        offset = *reinterpret_cast<const uint32_t*>(&bytes[10]);
        width = *reinterpret_cast<const int32_t*>(&bytes[18]);
        height = *reinterpret_cast<const int32_t*>(&bytes[22]);
        return *reinterpret_cast<const uint16_t*>(&bytes[28]) == 24 && height > 0;
    }
    COLORREF At(int x, int y) const {
        const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        const unsigned char* p =
            reinterpret_cast<const unsigned char*>(bytes.data()) + offset + (height - 1 - y) * row + x * 3;
        return RGB(p[2], p[1], p[0]);
    }
    // Pixels of the colour in the rectangle.
    int Count(COLORREF colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) == colour;
        return n;
    }
};

TEST_F(ShippedThemesTest, APageInTheSeaThemeShowsItsStationeryTiledBehindTheText) {
    CurrentThemeName = "Sea Breeze";
    LoadTheme();
    const std::string stationery = CurrentTheme.YourStationery;
    const std::string page = folder + "om.htm";
    int mode = BuildPreview;
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Dear Bob,  the sea was calm today and the sand was warm.\r\n";
    ASSERT_EQ(BuildThemedHtml(mode, page, text, nullptr), 1);

    // Local paths as the host's browser reaches them.
    std::string hostPage = ansi::ReplaceAll(FileOrMissing(page), stationery,
                                            "file://" + ansi::ReplaceAll(testing_support::HostPathOf(stationery), " ", "%20"));
    ASSERT_NE(hostPage.find("background=\"file://"), std::string::npos) << hostPage;
    WriteBytes(folder + "host.htm", hostPage);

    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder, "host.htm", "shot", "themed-page.png");
    ASSERT_TRUE(run.finished) << run.errors;

    Picture shot;
    ASSERT_TRUE(shot.Load(folder + "shot.bmp")) << run.errors;
    ASSERT_GE(shot.width, 600);
    ASSERT_GE(shot.height, 400);
    // The wave crests of the stationery in every quarter of the page, and text in the theme's colour.
    const COLORREF crest = RGB(120, 180, 225), navy = RGB(30, 60, 130);
    const int w = shot.width, hgt = shot.height;
    for (auto [x0, y0] : {std::pair{0, 0}, {w / 2, 0}, {0, hgt / 2}, {w / 2, hgt / 2}})
        EXPECT_GT(shot.Count(crest, x0, y0, x0 + w / 2, y0 + hgt / 2), 200) << x0 << "," << y0;
    EXPECT_GT(shot.Count(navy, 60, 0, w - 60, hgt), 500);
    // The page asked for nothing beyond this machine: what reached the proxy is the browser's own
    // service traffic, which the proxy refused.
    const std::string& log = run.proxyLog;
    for (size_t start = 0, end; start < log.size(); start = end + 1) {
        end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        EXPECT_TRUE(line.find("google.com") != std::string::npos || line.find("googleapis.com") != std::string::npos ||
                    line.find("gvt1.com") != std::string::npos)
            << line;
    }
}

}  // namespace
