// The smileys' built-in pictures as an outside reader sees them: ImageMagick's identify reads
// each file the program writes.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/paths.h"
#include "send/smiley_pictures.h"
#include "support/host_commands.h"
#include "support/program_folder.h"

using testing_support::FileOrMissing;

namespace {

// Writes the pictures, lets a host script describe them in report.txt and compares that with the
// table below.
TEST(SmileyPictures, EightAnimatedPicturesThatLoopForever) {
    const std::string folder = testing_support::NewTempFolderPath("smileys");
    // Parents come first, as CreateDirectoryA makes only the last level of a path.
    for (const std::string& f : {folder, folder + "om_data", folder + "om_data\\om_system"})
        ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
    // The paths must be set before the pictures are written, since they decide where the files go.
    AppPaths = AppPathSet{};
    SetPathGroup1(AppPaths, folder);
    SetPathGroup3(AppPaths, folder);
    WriteMissingSmileyImages();

    // name, width, height, frames
    struct Picture {
        SmileyPicture picture;
        const char* name;
        int width, height, frames;
    } pictures[] = {
        {SmileyCry, "cry", 32, 32, 22},   {SmileyKiss, "kiss", 40, 40, 9},     {SmileyLaugh, "laugh", 32, 32, 8},
        {SmileyOh, "oh", 32, 32, 15},     {SmileySad, "sad", 32, 32, 5},       {SmileyThink, "think", 37, 32, 8},
        {SmileyTongue, "tongue", 32, 32, 19}, {SmileyWink, "wink", 32, 32, 2},
    };
    std::string script = "cd '" + testing_support::HostPathOf(folder + "om_data\\om_system\\") + "'\n";
    for (const Picture& p : pictures) {
        const std::string file = std::string("om-smiley") + p.name + ".gif";
        EXPECT_EQ(AppPaths.SmileyPicturePaths[p.picture], folder + "om_data\\om_system\\" + file);
        // Adds one report line per file, such as "om-smileycry.gif 32 32 22 GIF 1". identify
        // prints size and frame count once for each frame, so cut keeps only the first group. The
        // quotes around [0] stop the shell from reading it as a pattern. The last number counts
        // the matches for zero iterations, which in a GIF means looping without end.
        script += "printf '%s ' " + file + " >>report.txt\n"
                  "identify -format '%W %H %n,' " + file + " | cut -d, -f1 | tr '\\n' ' ' >>report.txt\n"
                  "identify -format '%m ' " + file + "'[0]' >>report.txt\n"
                  "identify -verbose " + file + "'[0]' | grep -c 'Iterations: 0' >>report.txt\n";
    }
    // Written last, so the file's presence means that the report is complete; the call below waits
    // for it.
    script += "echo done >done.txt\n";
    testing_support::WriteBytes(folder + "om_data\\om_system\\identify.sh", script);
    ASSERT_TRUE(testing_support::RunHostCommand(
        "Z:\\bin\\sh " + testing_support::HostPathOf(folder + "om_data\\om_system\\identify.sh"),
        folder + "om_data\\om_system\\done.txt", 60000));
    std::string expected;
    for (const Picture& p : pictures)
        expected += std::string("om-smiley") + p.name + ".gif " + std::to_string(p.width) + " " + std::to_string(p.height) +
                    " " + std::to_string(p.frames) + " GIF 1\n";
    EXPECT_EQ(FileOrMissing(folder + "om_data\\om_system\\report.txt"), expected);
    // Each file starts as a GIF89a: the program's bytes, unchanged.
    for (const Picture& p : pictures)
        EXPECT_EQ(FileOrMissing(AppPaths.SmileyPicturePaths[p.picture]).substr(0, 6), "GIF89a") << p.name;
    testing_support::DeleteTree(folder);
}

}  // namespace
