/*
 * Checks the text form of the wizard's settings in memory, without a file. The text starts with
 * one message line, followed by a section of scrollbar colours and a section of wizard values with
 * numbered keys for the slots. The tests write known values and check the lines, read them back,
 * and read incomplete text to see which defaults apply. Writing and reading are not exact
 * opposites: line breaks are unified, blanks around values are dropped and empty values may become
 * defaults.
 */
#include "cards/wizard_settings_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // Steps over both characters of each CR LF. A lone CR or LF does not end a line and stays
    // inside it.
    for (size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    // Holds only when the text ends with CR LF, or is empty, so an unfinished last line cannot go
    // unnoticed.
    EXPECT_EQ(pos, text.size()) << "text after the last CR LF";
    return lines;
}

// Every value different, so that a key written or read in the wrong place shows.
WizardSettingsValues FullSettings() {
    WizardSettingsValues w;
    w.Message = "one\r\ntwo\r\nthree";
    w.MessageColor = "FF8800";
    w.Placement = "Horizontal - Image Left";
    w.Opacity = "50";
    w.TTime = "3";
    w.VTime = "7";
    w.SlideShow = "1";
    w.WEBPage = "1";
    w.WEBPageDir = "D:\\Pages\\";
    for (int n = 0; n < WizardSlots; ++n) {
        const std::string s = std::to_string(n);
        w.File[n] = "C:\\pics\\p" + s + ".jpg";
        // Gives -1 for slot 0 and 11999 for slot 12, so a negative number is covered as well.
        w.Color[n] = n * 1000 - 1;
        w.Width[n] = "w" + s;
        w.Padding[n] = "p" + s;
        w.Style[n] = "Ridge" + s;
        w.Scroll[n] = "Up" + s;
    }
    return w;
}

TextboxScrollbarColorSet FullColors() {
    TextboxScrollbarColorSet s;
    // Arrow is negative and the other colours are small distinct numbers, so two swapped keys
    // would show.
    s.Face = 1, s.Track = 2, s.Arrow = -1, s.Light3D = 4, s.HiLight = 5, s.Shadow = 6, s.DarkShadow = 7;
    s.Transparent = 1;
    s.TransColor = "00FF00";
    return s;
}

}  // namespace

TEST(WizardSettingsFile, WritesItsNinetyEightLinesInOrder) {
    const std::vector<std::string> lines = LinesOf(WriteWizardText(FullSettings(), FullColors()));
    // 18 lines come before the slots, then six arrays of 13 slots, then two last lines: 18 + 78 +
    // 2 = 98. The test stops on another count, because the checks below index into the lines.
    ASSERT_EQ(lines.size(), 98u);
    const std::vector<std::string> head = {
        "Message=one<br />two<br />three", "[Scrollbar]", "Face=1", "Track=2", "Arrow=-1", "3DLight=4",
        "HiLight=5", "Shadow=6", "DarkShadow=7", "Transparent=1", "TransColor=00FF00", "[Wizard]",
        "MessageColor=FF8800", "Placement=Horizontal - Image Left", "Opacity=50", "TTime=3", "VTime=7",
        "SlideShow=1", "File0=C:\\pics\\p0.jpg"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    struct Row {
        size_t line;
        const char* text;
    };
    // The first or last line of each array block, which pins the order of the blocks: all files,
    // then all colours, and so on, not slot by slot.
    const Row rows[] = {
        {30, "File12=C:\\pics\\p12.jpg"}, {31, "Color0=-1"},       {43, "Color12=11999"},
        {44, "Width0=w0"},                {57, "Padding0=p0"},     {70, "Style0=Ridge0"},
        {82, "Style12=Ridge12"},          {83, "Scroll0=Up0"},     {95, "Scroll12=Up12"},
        {96, "WEBPage=1"},                {97, "WEBPageDir=D:\\Pages\\"},
    };
    for (const Row& r : rows) EXPECT_EQ(lines[r.line], r.text);
}

TEST(WizardSettingsFile, ReadsBackWhatItWrote) {
    const WizardSettingsValues written = FullSettings();
    const TextboxScrollbarColorSet colors = FullColors();
    WizardSettingsValues w;
    TextboxScrollbarColorSet s;
    ReadWizardText(WriteWizardText(written, colors), w, s);
    // Comparing the written texts covers every key at once. The checks below look at values
    // directly, so they do not rely on the writer.
    EXPECT_EQ(WriteWizardText(w, s), WriteWizardText(written, colors));
    EXPECT_EQ(w.Message, "one\r\ntwo\r\nthree");
    EXPECT_EQ(w.Color, written.Color);
    EXPECT_EQ(w.Scroll, written.Scroll);
}

// A CR LF pair, a lone CR and a lone LF each become one "<br />" in the file and come back as CR
// LF. A "<br />" the user typed cannot be told from a stored break, so it returns as a line break.
TEST(WizardSettingsFile, MessageLineBreaksBothWays) {
    struct Row {
        std::string message, line, readBack;
    };
    const Row rows[] = {
        {"a\r\nb", "Message=a<br />b", "a\r\nb"},
        {"typed <br /> here", "Message=typed <br /> here", "typed \r\n here"},
        {"lone\rcr\nlf", "Message=lone<br />cr<br />lf", "lone\r\ncr\r\nlf"},
        {"", "Message=", ""},
    };
    for (const Row& r : rows) {
        WizardSettingsValues w;
        w.Message = r.message;
        const std::string text = WriteWizardText(w, {});
        EXPECT_EQ(LinesOf(text).front(), r.line);
        WizardSettingsValues back;
        TextboxScrollbarColorSet s;
        ReadWizardText(text, back, s);
        EXPECT_EQ(back.Message, r.readBack);
    }
}

// Three outcomes are mixed here: a key with a usable value, a key that is empty or malformed, and
// a key that is absent. Presetting some fields shows which of them the reader overwrites and which
// it leaves alone.
TEST(WizardSettingsFile, EmptyAndOddValuesTakeTheirDefaults) {
    const std::string text =
        "[Scrollbar]\r\nFace=16777215\r\nHiLight=\r\nTransColor=\r\n"
        "[Wizard]\r\nSlideShow=yes\r\nWEBPage=1\r\nTTime=\r\nVTime=\r\nWEBPageDir=\r\nOpacity=\r\n"
        "Color3=abc\r\nColor4=255\r\nPlacement=\r\nStyle12=  Fade\r\n";
    WizardSettingsValues w;
    w.Message = "kept";
    w.Placement = "Vertical - Image Top";
    TextboxScrollbarColorSet s;
    s.Transparent = 1;
    ReadWizardText(text, w, s);
    EXPECT_EQ(s.Face, 16777215);
    EXPECT_EQ(s.HiLight, 16777214);
    // Track has no key at all and still gets its default, just as HiLight does with an empty one.
    EXPECT_EQ(s.Track, 14474972);
    EXPECT_EQ(s.Arrow, 0);
    EXPECT_EQ(s.Light3D, 13423316);
    EXPECT_EQ(s.Shadow, 8684164);
    EXPECT_EQ(s.DarkShadow, 4473412);
    EXPECT_EQ(s.Transparent, 1);  // no key: kept
    EXPECT_EQ(s.TransColor, "FF00FF");
    EXPECT_EQ(w.Message, "kept");  // no message line
    EXPECT_EQ(w.SlideShow, "0");
    EXPECT_EQ(w.WEBPage, "1");
    EXPECT_EQ(w.TTime, "5");
    EXPECT_EQ(w.VTime, "4");
    EXPECT_EQ(w.WEBPageDir, "C:\\");
    EXPECT_EQ(w.Opacity, "100");
    EXPECT_EQ(w.MessageColor, "000000");
    EXPECT_EQ(w.Color[3], 0);
    EXPECT_EQ(w.Color[4], 255);
    // Placement has no default of its own: the preset text is replaced by the empty value. The
    // list lookup later turns that into the first entry.
    EXPECT_EQ(w.Placement, "");
    EXPECT_EQ(w.Style[12], "Fade");  // the profile reader drops blanks around a value
    EXPECT_EQ(w.File[0], "");
}

TEST(WizardSettingsFile, MessageLineIsNoKeyAndMissingFileSetsOnlyTheSevenColours) {
    // A message that looks like ini text stays the message and adds no key.
    WizardSettingsValues w;
    w.Message = "[Wizard]\r\nTTime=9";
    WizardSettingsValues back;
    TextboxScrollbarColorSet s;
    // The break inside the message is written as "<br />", so "[Wizard]" and "TTime=9" stay on the
    // message line and never start a line of their own.
    ReadWizardText(WriteWizardText(w, s), back, s);
    EXPECT_EQ(back.Message, "[Wizard]\r\nTTime=9");
    EXPECT_EQ(back.TTime, "5");

    TextboxScrollbarColorSet colors = FullColors();
    // Replaces the colours, such as Arrow from -1 to 0, but must leave Transparent and TransColor
    // as they were.
    ApplyMissingWizardFile(colors);
    EXPECT_EQ(colors.HiLight, 16777214);
    EXPECT_EQ(colors.Face, 13423316);
    EXPECT_EQ(colors.Arrow, 0);
    EXPECT_EQ(colors.Transparent, 1);
    EXPECT_EQ(colors.TransColor, "00FF00");
}
