// A built reply as a reader's browser shows it: Debian's headless Chromium renders the page
// (through the loopback proxy of the test support) and the test reads the screenshot's pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "base/paths.h"
#include "base/settings.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"
#include "support/chromium_page.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "text/text_util.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"

using testing_support::FileOrMissing;
using testing_support::WriteBytes;

namespace {

// A 24-bit bitmap held as its raw file bytes. The test fills the fields from the file's header,
// and At relies on them to find a pixel.
struct Shot {
    int width = 0, height = 0;
    std::string bytes;
    // offset is where the pixels start in bytes; row is the length of one line including its
    // padding.
    size_t offset = 0, row = 0;
    COLORREF At(int x, int y) const {
        const unsigned char* p =
            reinterpret_cast<const unsigned char*>(bytes.data()) + offset + (height - 1 - y) * row + x * 3;
        // The file stores blue, green, red.
        return RGB(p[2], p[1], p[0]);
    }
};

TEST(ThemedPageBrowser, AReplyShowsItsBoxSmileysAndMailMePicture) {
    // The path must end in a separator, since names are appended to it directly. The loop lists
    // parents before children because CreateDirectoryA makes only one level.
    const std::string folder = testing_support::NewTempFolderPath("themedview");
    // Spelt as the program's own paths are: the browser runs outside Wine, where letter case counts.
    for (const std::string& f : {folder, folder + "om_data", folder + "om_data\\om_system",
                                 folder + "om_data\\om_MailMe"})
        ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
    ProgramFolder = folder;
    ProgramTitle = "Ostra Mail VOVU";
    AppPaths = AppPathSet{};
    SetPathGroup1(AppPaths, folder);
    SetPathGroup3(AppPaths, folder);
    CurrentThemeName = "Default";
    PutThemeRecord(DefaultThemeRecord(folder));
    ThemeScrollbarColors = ScrollbarColorSet{};
    // Pixels are later matched to these colours exactly, so nothing else on the page may use them.
    const COLORREF boxColour = RGB(255, 190, 240), mailMeColour = RGB(0, 200, 90);
    CurrentTheme.QuotedBackGroundColor = boxColour;
    const std::string mailMe = folder + "om_data\\om_MailMe\\write.bmp";
    WriteBytes(mailMe, testing_support::BitmapFileBytes(40, 30, mailMeColour, mailMeColour));
    CurrentTheme.MailToPicture = mailMe;
    CurrentTheme.MailToPosition = "R";
    OutgoingMessage.YourAddress = "ann@example.org";

    int mode = BuildSendNow;
    ASSERT_EQ(BuildThemedHtml(mode, folder + "om.htm", "Hi Bob :-) ;-)\r\n[QUOTE]\r\nquoted one\r\nquoted two\r\n"
                                                       "[UNQUOTE]\r\nBye :(",
                              nullptr),
              1);
    // The page's files named from its own folder, as a received message's parts would be.
    WriteBytes(folder + "view.htm", ansi::ReplaceAll(FileOrMissing(folder + "om.htm"), folder, ""));
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder, "view.htm", "shot", "themed-reply.png");
    ASSERT_TRUE(run.finished) << run.errors;

    Shot shot;
    shot.bytes = FileOrMissing(folder + "shot.bmp");
    // The header is 54 bytes; this check keeps the reads below inside the string.
    ASSERT_GT(shot.bytes.size(), 54u) << run.errors;
    shot.offset = *reinterpret_cast<const uint32_t*>(&shot.bytes[10]);
    shot.width = *reinterpret_cast<const int32_t*>(&shot.bytes[18]);
    shot.height = *reinterpret_cast<const int32_t*>(&shot.bytes[22]);
    // Lines are padded to a multiple of 4 bytes: 640 pixels give 1920, already a multiple, while 5
    // would give 15, rounded up to 16.
    shot.row = (static_cast<size_t>(shot.width) * 3 + 3) / 4 * 4;
    ASSERT_EQ(shot.width, 640);
    // A positive height also confirms the bottom-up order that At assumes.
    ASSERT_EQ(shot.height, 480);

    int box = 0, face = 0, mailMeLeft = 0, mailMeRight = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF c = shot.At(x, y);
            box += c == boxColour;
            face += c == RGB(250, 205, 40);
            // Columns 0 to 319 count as left, 320 to 639 as right.
            if (c == mailMeColour) (x < shot.width / 2 ? mailMeLeft : mailMeRight)++;
        }
    EXPECT_GT(box, 20000) << "the quotation box's background";
    EXPECT_GT(face, 3 * 400) << "three smileys as pictures";
    EXPECT_EQ(mailMeLeft, 0);
    // An exact count, so scaling, clipping or covering the picture fails here.
    EXPECT_EQ(mailMeRight, 40 * 30) << "the Mail-Me picture, whole, on the right";
    // Reached even after a failed EXPECT; a failed ASSERT returns earlier and leaves the folder.
    testing_support::DeleteTree(folder);
}

}  // namespace
