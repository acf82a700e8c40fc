// The capture's names, OK's checks, the viewer's command lines, the wait's end and the program
// list, without a window.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "base/capture_texts.h"

namespace {

// Existence as a set of taken paths answers it.
auto TakenIn(const std::set<std::string>& taken) {
    // The set is captured by reference, so it has to outlive the returned function. Paths are
    // matched exactly, letter case included, so the tests must spell them as the code under test
    // builds them.
    return [&taken](const std::string& path) { return taken.count(path) > 0; };
}

}  // namespace

TEST(CaptureTexts, NextNumberSkipsTakenCapturesAndGivesUpAfterTheLast) {
    // Numbers 1 and 2 are taken for "shot", so 3 is the first free one, while "other" starts at 1.
    const std::set<std::string> two{"C:\\caps\\shot_0001.jpg", "C:\\caps\\shot_0002.jpg"};
    EXPECT_EQ(3, NextCaptureNumber(true, "C:\\caps", "shot", TakenIn(two)));
    EXPECT_EQ("_0003", CaptureNumberText(3));
    // The folder's closing backslash must not be doubled; otherwise the paths asked for would miss
    // the set and the answer would be 1.
    EXPECT_EQ(3, NextCaptureNumber(true, "C:\\caps\\", "shot.jpg", TakenIn(two)));  // cut at the dot
    EXPECT_EQ(1, NextCaptureNumber(true, "C:\\caps", "other", TakenIn(two)));
    // 0 means that no number is used: either numbering is off or, as in the next line, nothing is
    // left of the name after trimming and cutting.
    EXPECT_EQ(0, NextCaptureNumber(false, "C:\\caps", "shot", TakenIn(two)));
    EXPECT_EQ(0, NextCaptureNumber(true, "C:\\caps", "  .jpg", TakenIn(two)));
    // Neither 0 nor -1 may turn into digits in a file name, so both give an empty text.
    EXPECT_EQ("", CaptureNumberText(0));
    EXPECT_EQ("", CaptureNumberText(-1));
    // Every number taken: none is handed back, so no capture is overwritten.
    int asked = 0;
    // The function answers "taken" every time and counts the questions. The count must equal the
    // last number, so each number is tried once and the search then stops.
    EXPECT_EQ(-1, NextCaptureNumber(true, "C:\\caps", "full", [&](const std::string&) { return ++asked > 0; }));
    EXPECT_EQ(LastCaptureNumber, asked);
}

TEST(CaptureTexts, NamesAndPaths) {
    // A typed name is trimmed and cut at its first dot, so "a.b.c" becomes "a". An empty name
    // still counts as plain; refusing it is left to the checks behind OK.
    const struct {
        const char* typed;
        const char* base;
        bool plain;
    } names[] = {
        {"  holiday.jpg ", "holiday", true},
        {"a.b.c", "a", true},
        {"", "", true},
        {"my shot", "my shot", true},
        {"sub\\dir", "sub\\dir", false},
        {"x:y", "x:y", false},
        {"q?", "q?", false},
        {"say\"hi", "say\"hi", false},
        {"a|b", "a|b", false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        EXPECT_EQ(n.base, CaptureBaseName(n.typed));
        EXPECT_EQ(n.plain, IsPlainFileName(CaptureBaseName(n.typed)));
    }
    // A backslash is put between folder and name only when the folder does not already end in one,
    // as the root "C:\" does.
    EXPECT_EQ("C:\\caps\\shot_0003.jpg", CaptureJpegPath("C:\\caps", "shot", "_0003"));
    EXPECT_EQ("C:\\shot.jpg", CaptureJpegPath("C:\\", "shot", ""));
}

TEST(CaptureTexts, OkChecksAnswerWithTheirTexts) {
    // Four different faults of the name share this one text.
    const std::string name = "Enter a file name (without .JPG extension).";
    const struct {
        const char* what;
        CaptureChoice choice;
        // An empty answer means that the choice is accepted.
        std::string answer;
    } cases[] = {
        {"empty name", {.name = "  "}, name},
        {"only an extension", {.name = ".jpg"}, name},
        {"a character no file name holds", {.name = "a*b"}, name},
        {"a slash", {.name = "dir/shot"}, name},
        {"plain 100%", {.name = "shot"}, ""},
        {"no number left", {.name = "shot", .addNumber = true, .numberLeft = false},
         "Every number from _0001 to _9999 is taken for this file name: enter another name."},
        {"clipboard skips the size checks", {.name = "shot", .option = '7', .percent = "0"}, ""},
        {"percentage 0", {.name = "shot", .option = '5', .percent = "0"}, "Enter custom Percentage, please."},
        {"percentage empty", {.name = "shot", .option = '5', .percent = ""}, "Enter custom Percentage, please."},
        {"percentage 40", {.name = "shot", .option = '5', .percent = " 40"}, ""},
        {"size with neither", {.name = "shot", .option = '6', .width = "", .height = "0"},
         "Enter custom Width and/or Height, please."},
        {"size without aspect, no width", {.name = "shot", .option = '6', .height = "300", .keepAspect = false},
         "Enter custom Width, please."},
        {"size without aspect, no height", {.name = "shot", .option = '6', .width = "400", .keepAspect = false},
         "Enter custom Height, please."},
        {"size with aspect, height only", {.name = "shot", .option = '6', .height = "300", .keepAspect = true}, ""},
        {"size without aspect, both", {.name = "shot", .option = '6', .width = "4", .height = "3", .keepAspect = false}, ""},
    };
    // Members a case leaves out keep their defaults, and {.name = "shot"} shows that these pass.
    // Sizes are checked only for the options that use them: '7' accepts a percentage of 0 and '5'
    // does not. With '6' one side is enough if the aspect is kept; otherwise both are needed, and
    // the text names the missing one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.answer, CaptureChoiceProblem(c.choice));
    }
}

TEST(CaptureTexts, EachOptionsCommandLineByteForByte) {
    // b is the bitmap to read and j the picture to write.
    const std::string b = "C:\\P\\OM_Data\\OM_System\\OM_Temp\\om.bmp", j = "D:\\caps\\shot_0001.jpg";
    const struct {
        CaptureChoice choice;
        std::string parameters;
    } cases[] = {
        {{.option = '1'}, "\"" + b + " /silent /one /resize=(100p,100p) /resample /killmesoftly /convert=" + j + "\""},
        {{.option = '2'}, "\"" + b + " /silent /one /resize=(75p,75p) /resample /killmesoftly /convert=" + j + "\""},
        {{.option = '3'}, "\"" + b + " /silent /one /resize=(50p,50p) /resample /killmesoftly /convert=" + j + "\""},
        {{.option = '4'}, "\"" + b + " /silent /one /resize=(25p,25p) /resample /killmesoftly /convert=" + j + "\""},
        {{.option = '5', .percent = "  40"}, "\"" + b + " /silent /one /resize=(40p,40p) /resample /killmesoftly /convert=" + j + "\""},
        {{.option = '6', .width = "640", .height = "480", .keepAspect = true},
         "\"" + b + " /silent /one /resize=(640,480) /resample /aspectratio /killmesoftly /convert=" + j + "\""},
        {{.option = '6', .width = "640", .height = "480", .keepAspect = false},
         "\"" + b + " /silent /one /resize=(640,480) /resample /killmesoftly /convert=" + j + "\""},
        {{.option = '6', .width = "", .height = "480", .keepAspect = true},
         "\"" + b + " /silent /one /resize=(0,480) /resample /aspectratio /killmesoftly /convert=" + j + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.choice.option));
        // One pair of quotes encloses the whole parameter text, not each path. Options 1 to 4
        // stand for 100, 75, 50 and 25 percent. Blanks before a typed number are dropped, and an
        // empty width becomes 0.
        EXPECT_EQ(c.parameters, ConversionParameters(b, c.choice, j));
    }
    // Here only the path is quoted, and only when it contains a blank.
    EXPECT_EQ("/clippaste /convert=D:\\caps\\a.jpg", ClipboardPasteParameters("D:\\caps\\a.jpg"));
    EXPECT_EQ("/clippaste /convert=\"D:\\my caps\\a.jpg\"", ClipboardPasteParameters("D:\\my caps\\a.jpg"));
}

TEST(CaptureTexts, OptionSettingAndBoxNumbers) {
    for (char c = '1'; c <= '8'; ++c) EXPECT_EQ(c, CaptureOptionOf(std::string(1, c)));
    // Whatever is not a single digit from 1 to 8 falls back to '1'. "12" does so too, and is not
    // read by its first character.
    for (const char* other : {"", "0", "9", "12", "x"}) EXPECT_EQ('1', CaptureOptionOf(other)) << other;
    EXPECT_EQ(0, BoxNumber(""));
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    EXPECT_EQ(12, BoxNumber("  12px"));
    // The value is capped at one billion, which still fits a 32-bit int, so a long row of digits
    // cannot overflow.
    EXPECT_EQ(1000000000, BoxNumber("99999999999999999999"));
}

TEST(CaptureTexts, WaitEndsWithTheFileAfterTwentySecondsOrAtMidnight) {
    const struct {
        bool exists;
        // Milliseconds, while start and now below are seconds of the day: 3600 is one o'clock.
        unsigned elapsed;
        int start, now;
        bool over;
    } cases[] = {
        {false, 0, 3600, 3600, false},
        {true, 0, 3600, 3600, true},
        {false, 19999, 3600, 3619, false},
        {false, 20000, 3600, 3620, true},
        {false, 3000, 86398, 1, true},  // the clock went past midnight
    };
    // The limit is inclusive: 19999 goes on waiting and 20000 ends it. From 86398 three seconds
    // lead past 86400 to 1, and a clock that reads less than at the start ends the wait at once.
    for (const auto& c : cases) EXPECT_EQ(c.over, CaptureWaitOver(c.exists, c.elapsed, c.start, c.now));
}

TEST(CaptureTexts, ProgramListLinesAndText) {
    // The text mixes both kinds of line end, has an empty line and blanks around a path, and ends
    // without a line end. The three paths must come out trimmed and in their order.
    const std::vector<std::string> lines = ProgramListLines("C:\\a\\i_view32.exe\r\n\r\n  C:\\b\\x.exe \nC:\\c.exe");
    EXPECT_EQ((std::vector<std::string>{"C:\\a\\i_view32.exe", "C:\\b\\x.exe", "C:\\c.exe"}), lines);
    EXPECT_TRUE(ProgramListLines("").empty());
    // Written back, every line ends in "\r\n", the last one included, whatever line ends were
    // read.
    EXPECT_EQ("C:\\a\\i_view32.exe\r\nC:\\b\\x.exe\r\nC:\\c.exe\r\n", ProgramListText(lines));
    // Letter case is ignored, as in Windows file names, but the whole path has to match:
    // i_view.exe is not found through i_view32.exe.
    EXPECT_TRUE(ProgramListed(lines, "c:\\A\\I_VIEW32.EXE"));
    EXPECT_FALSE(ProgramListed(lines, "C:\\a\\i_view.exe"));
}
