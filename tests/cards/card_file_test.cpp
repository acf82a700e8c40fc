/*
 * Checks how a card travels between its settings record and the sectioned key=value text of its
 * file. The tests build a text or a card, pass it through the reader or the writer, and compare
 * fields or the whole text; some write again what was read back, to show that nothing drifts. The
 * reader asks a CardReadPlace which files exist, so lookups are answered here from a set in
 * memory. The writer takes its picture count from Number and may adjust the picture records it is
 * given.
 */
#include "cards/card_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

// Stands in for the disk: a file exists if its path is in the set, compared exactly and with case.
// The lambda keeps its own copy of the set, so the place stays usable after the caller's set has
// gone or changed.
CardReadPlace PlaceWith(std::set<std::string> files, const std::string& cardFolder = "D:\\cards\\") {
    CardReadPlace place;
    place.CardFolder = cardFolder;
    place.ProgramFolder = "C:\\OML\\";
    place.FileExists = [files](const std::string& p) { return files.count(p) > 0; };
    return place;
}

// Reads into a fresh card, so what a test sees comes from the text or from the defaults. With the
// default place no file exists, and a stored path therefore reads back empty.
CardSettingsValues Read(const std::string& text, const CardReadPlace& place = PlaceWith({})) {
    CardSettingsValues card;
    ReadCardText(text, place, card);
    return card;
}

// Every line gets its CR LF, the last one too, so callers can append further text directly.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out.append(l).append("\r\n");
    return out;
}

}  // namespace

TEST(CardFile, DefaultFileHasItsFortyFiveLinesAndReadsAsTheEmptyCard) {
    const std::string expected = Lines({
        "Message=", "[BGImage]", "BGFile=", "WPerc=103", "HPerc=107", "LPerc=0", "TPerc=0", "1stColor=-1",
        "2ndColor=-1", "Gradient=Hor.", "[Border]", "Width=", "Color=", "[Message]", "FontFace=Arial",
        "FontSize=12", "FontItalic=0", "FontBold=0", "FontColor=0", "FontBGColor=16777215", "Width=25",
        "Height=25", "HorPerc=0", "VertPerc=0", "Align=left", "Opacity=100", "Padding=20", "[Music]", "Midi=",
        "MidiLoop=", "WAV=", "WAVLoop=", "URL=", "URLFGColor=-1", "URLBGColor=-1", "[Scrollbar]",
        "Face=13423316", "Track=14474972", "Arrow=0", "3DLight=13423316", "HiLight=16777215",
        "Shadow=8684164", "DarkShadow=4473412", "[Images]", "Number=0",
    });
    EXPECT_EQ(DefaultCardFileText(), expected);
    size_t lines = 0;
    for (char c : expected) lines += c == '\n';
    EXPECT_EQ(lines, 45u);

    CardSettingsValues card;
    // Left over from an earlier card. The empty "Message=" line in the file must replace it.
    card.Message = "old";
    card.Images.resize(3);
    ReadCardText(DefaultCardFileText(), PlaceWith({}), card);
    EXPECT_EQ(card.Message, "");
    // An empty BGFile key gives this default path even though the place knows no files. A stored
    // path that cannot be found behaves differently and becomes empty, as the test of moved files
    // shows.
    EXPECT_EQ(card.BGFile, "C:\\OML\\om_data\\om_stationery");
    EXPECT_EQ(card.FontFace, "Arial");
    EXPECT_EQ(card.FontSize, 12);
    EXPECT_EQ(card.Padding, "20");
    EXPECT_EQ(card.Scrollbar.HiLight, 16777215);
    EXPECT_EQ(card.Number, "0");
    // The count comes from Number, so the three old records still in the list do not count as
    // pictures.
    EXPECT_EQ(CardPictureCount(card), 0);
    EXPECT_EQ(card.Images.size(), 3u) << "Number 0 leaves the list alone";
    EXPECT_EQ(card.FirstColor, -1);
    // -1 means no colour, and its hex text is empty and not a run of digits.
    EXPECT_EQ(card.FirstColorHex, "");
    EXPECT_EQ(card.FontBGColor, 16777215);
    // The file has an empty "MidiLoop=", which reads as 1, so the card written back is not the
    // same text as the default file.
    EXPECT_EQ(card.MidiLoop, "1");
}

// Each row: one key line of a section, the field it lands in, and what the field holds.
TEST(CardFile, ReadColumnRules) {
    using Field = std::function<std::string(const CardSettingsValues&)>;
    auto n = [](int v) { return std::to_string(v); };
    // Longer than the 255 characters a text value may keep; the Opacity row expects the rest to be
    // cut.
    const std::string long300(300, 'x');
    // An empty value takes the field's default, and some fields also refuse values that are too
    // small: FontSize=6 becomes 12 while 8 stays, and WPerc=0 becomes 103 while a border Width=0
    // stays. HiLight has two values close together: an empty key gives 16777214, one less than the
    // value in the default file. Colours turn into hex with the lowest byte first, so 255 reads as
    // FF0000.
    const struct {
        const char* section;
        std::string line;
        Field field;
        // The field is compared as text, so numbers and strings share one table; rows for
        // percentages go through CardSingleText.
        std::string expected;
    } cases[] = {
        {"Scrollbar", "HiLight=", [&](auto& c) { return n(c.Scrollbar.HiLight); }, "16777214"},
        {"Scrollbar", "HiLight=16777215", [&](auto& c) { return n(c.Scrollbar.HiLight); }, "16777215"},
        {"Scrollbar", "Face=", [&](auto& c) { return n(c.Scrollbar.Face); }, "13423316"},
        {"Scrollbar", "Track=", [&](auto& c) { return n(c.Scrollbar.Track); }, "14474972"},
        {"Scrollbar", "Arrow=255", [&](auto& c) { return n(c.Scrollbar.Arrow); }, "255"},
        {"Scrollbar", "DarkShadow=", [&](auto& c) { return n(c.Scrollbar.DarkShadow); }, "4473412"},
        {"Message", "FontSize=6", [&](auto& c) { return n(c.FontSize); }, "12"},
        {"Message", "FontSize=8", [&](auto& c) { return n(c.FontSize); }, "8"},
        {"Message", "FontSize=", [&](auto& c) { return n(c.FontSize); }, "12"},
        {"Message", "FontBGColor=", [&](auto& c) { return n(c.FontBGColor); }, "16777215"},
        {"Message", "FontBGColor=-1", [&](auto& c) { return n(c.FontBGColor); }, "-1"},
        {"Message", "FontBGColor=65280", [&](auto& c) { return n(c.FontBGColor); }, "65280"},
        {"Message", "FontFace=", [&](auto& c) { return c.FontFace; }, "Arial"},
        {"Message", "FontFace=Comic Sans MS", [&](auto& c) { return c.FontFace; }, "Comic Sans MS"},
        {"Message", "Padding=0", [&](auto& c) { return c.Padding; }, "20"},
        {"Message", "Padding=0.5", [&](auto& c) { return c.Padding; }, "20"},
        {"Message", "Padding=1", [&](auto& c) { return c.Padding; }, "1"},
        {"Message", "Align=", [&](auto& c) { return c.Align; }, "left"},
        {"Message", "Align=center", [&](auto& c) { return c.Align; }, "center"},
        {"Message", "FromRight=0", [&](auto& c) { return n(c.FromRight); }, "1"},
        {"Message", "FromRight=2", [&](auto& c) { return n(c.FromRight); }, "2"},
        {"Message", "FromBottom=-4", [&](auto& c) { return n(c.FromBottom); }, "1"},
        {"Message", "Behavior=", [&](auto& c) { return n(c.Behavior); }, "1"},
        {"Message", "Behavior=0", [&](auto& c) { return n(c.Behavior); }, "0"},
        {"Message", "Delay=", [&](auto& c) { return n(c.Delay); }, "50"},
        {"Message", "Delay=85", [&](auto& c) { return n(c.Delay); }, "85"},
        {"Message", "HorPerc=12.25", [&](auto& c) { return CardSingleText(c.HorPerc); }, "12.25"},
        {"Message", "HorPerc=abc", [&](auto& c) { return CardSingleText(c.HorPerc); }, "0"},
        {"Message", "FontColor=2.5", [&](auto& c) { return n(c.FontColor); }, "2"},   // halves to even
        {"Message", "FontColor=3.5", [&](auto& c) { return n(c.FontColor); }, "4"},
        {"Message", "FontColor=12px", [&](auto& c) { return n(c.FontColor); }, "12"},
        {"BGImage", "WPerc=0", [&](auto& c) { return c.WPerc; }, "103"},
        {"BGImage", "WPerc=", [&](auto& c) { return c.WPerc; }, "103"},
        {"BGImage", "WPerc=50", [&](auto& c) { return c.WPerc; }, "50"},
        {"BGImage", "HPerc=x", [&](auto& c) { return c.HPerc; }, "107"},
        {"BGImage", "LPerc=", [&](auto& c) { return c.LPerc; }, "0"},
        {"BGImage", "TPerc=-5", [&](auto& c) { return c.TPerc; }, "-5"},
        {"BGImage", "Gradient=", [&](auto& c) { return c.Gradient; }, "Hor."},
        {"BGImage", "Gradient=   ", [&](auto& c) { return c.Gradient; }, "Hor."},
        {"BGImage", "Gradient=Vert.", [&](auto& c) { return c.Gradient; }, "Vert."},
        {"BGImage", "1stColor=", [&](auto& c) { return n(c.FirstColor) + " " + c.FirstColorHex; }, "-1 "},
        {"BGImage", "1stColor=255", [&](auto& c) { return n(c.FirstColor) + " " + c.FirstColorHex; }, "255 FF0000"},
        {"BGImage", "2ndColor=16711680", [&](auto& c) { return c.SecondColorHex; }, "0000FF"},
        {"Border", "Width=0", [&](auto& c) { return c.BorderWidth; }, "0"},
        {"Border", "Width=", [&](auto& c) { return c.BorderWidth; }, "0"},
        {"Border", "Width=3", [&](auto& c) { return c.BorderWidth; }, "3"},
        {"Border", "Color=FF0000", [&](auto& c) { return c.BorderColor; }, "FF0000"},
        {"Music", "MidiLoop=0", [&](auto& c) { return c.MidiLoop; }, "1"},
        {"Music", "WAVLoop=3", [&](auto& c) { return c.WAVLoop; }, "3"},
        {"Music", "URL=  http://a/b.mp3  ", [&](auto& c) { return c.URL; }, "http://a/b.mp3"},
        {"Music", "URLBGColor=", [&](auto& c) { return n(c.URLBGColor) + c.URLBGColorHex; }, "-1"},
        {"Music", "URLFGColor=65280", [&](auto& c) { return c.URLFGColorHex; }, "00FF00"},
        {"Music", "URLVertPerc=99.5", [&](auto& c) { return CardSingleText(c.URLVertPerc); }, "99.5"},
        {"Message", "Opacity=" + long300, [&](auto& c) { return c.Opacity; }, std::string(255, 'x')},
        {"Images", "Number=", [&](auto& c) { return c.Number; }, "0"},
        {"Images", "Number=2x", [&](auto& c) { return c.Number + " " + n(CardPictureCount(c)); }, "2x 2"},
    };
    for (const auto& c : cases) {
        // The section header matters, because the same key name can stand in two sections: Width
        // belongs to both Border and Message.
        std::string text = "Message=\r\n[" + std::string(c.section) + "]\r\n" + c.line + "\r\n";
        EXPECT_EQ(c.field(Read(text)), c.expected) << c.section << " " << c.line;
    }
}

// Writing turns CR LF, a lone CR and a lone LF into one "<br />" each, and reading turns every
// "<br />" into CR LF. Lone breaks and a typed "<br />" therefore come back as CR LF. Keeping the
// message on one line is what stops a message holding "[Images]" and "Number=5" from being read as
// a section with a key.
TEST(CardFile, MessageLineBreaksBothWays) {
    const struct {
        std::string message;
        std::string line;
        std::string readBack;
    } cases[] = {
        {"one\r\ntwo\r\nthree", "one<br />two<br />three", "one\r\ntwo\r\nthree"},
        {"typed<br />break", "typed<br />break", "typed\r\nbreak"},
        {"lone\rcr and\nlf", "lone<br />cr and<br />lf", "lone\r\ncr and\r\nlf"},
        {"\r\n\r\n", "<br /><br />", "\r\n\r\n"},
        {"a\n[Images]\nNumber=5", "a<br />[Images]<br />Number=5", "a\r\n[Images]\r\nNumber=5"},
    };
    for (const auto& c : cases) {
        CardSettingsValues card = Read(DefaultCardFileText());
        card.Message = c.message;
        std::string text = WriteCardText(card);
        // The message must be the whole first line, ahead of the first section.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "Message=" + c.line) << c.line;
        EXPECT_EQ(card.Message, c.message) << "the card keeps its own line breaks";
        CardSettingsValues back = Read(text);
        EXPECT_EQ(back.Message, c.readBack);
        EXPECT_EQ(back.Number, "0") << "a line break in the message cannot add keys";
    }
    // Only a line that starts with exactly "Message=" counts, wherever it stands ahead of the sections.
    EXPECT_EQ(Read("message=no\r\nMessage=yes\r\n[Images]\r\nNumber=0\r\n").Message, "yes");
    // A file without a "Message=" line leaves the field as it was, whereas an empty "Message="
    // clears it.
    CardSettingsValues kept;
    kept.Message = "kept";
    ReadCardText("[Images]\r\nNumber=0\r\n", PlaceWith({}), kept);
    EXPECT_EQ(kept.Message, "kept");
}

// The two text forms of a float differ. The single form has up to seven significant digits and
// turns to an exponent beyond them: 12345678 gives "1.234568e+07". The percent form has one
// rounded decimal and no zero before the point: 0.5 gives ".5", 0.04 gives ".0" and 99.96 gives
// "100.0".
TEST(CardFile, NumberForms) {
    const struct {
        float value;
        const char* single;
        const char* percent;
    } cases[] = {
        {0.0f, "0", ".0"},       {12.5f, "12.5", "12.5"}, {0.5f, "0.5", ".5"},     {-0.5f, "-0.5", "-.5"},
        {33.33333f, "33.33333", "33.3"}, {1.0f / 3, "0.3333333", ".3"}, {100.0f, "100", "100.0"},
        {99.96f, "99.96", "100.0"},       {0.04f, "0.04", ".0"},      {-12.34f, "-12.34", "-12.3"},
        {1234567.0f, "1234567", "1234567.0"}, {12345678.0f, "1.234568e+07", "12345678.0"},
        {1.0e-5f, "1e-05", ".0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardSingleText(c.value), c.single) << c.value;
        EXPECT_EQ(CardPercentText(c.value), c.percent) << c.value;
        // What must survive is the text, not the exact float: "1.234568e+07" reads back as
        // 12345680, which prints the same again.
        EXPECT_EQ(CardSingleText(static_cast<float>(CardNumber(c.single))), c.single) << "read back: " << c.single;
    }
    const struct {
        int n;
        const char* prefix;
    } prefixes[] = {{1, "0001"}, {12, "0012"}, {999, "0999"}, {9999, "9999"}, {10000, "0000"}, {10001, "0001"}};
    // The prefix has exactly four digits, so 10000 gives "0000" and 10001 would share its keys
    // with picture 1. This is why a card holds at most 9999 pictures.
    for (const auto& p : prefixes) EXPECT_EQ(CardKeyPrefix(p.n), p.prefix) << p.n;
    const struct {
        const char* text;
        double number;
    } numbers[] = {{"", 0},       {"  42", 42},   {"-7", -7},   {"+3", 3},       {"1.5e2", 150}, {"2e", 2},
                   {".5", 0.5},   {"-.5", -0.5},  {"abc", 0},   {"12abc", 12},   {"-", 0},        {".", 0},
                   {"1e999", 1.7976931348623157e308}};
    // The number at the front counts and the rest is ignored: "12abc" is 12, and "2e", an exponent
    // without digits, is 2. Text without a leading number is 0, and a value too large for a double
    // becomes the largest double.
    for (const auto& c : numbers) EXPECT_EQ(CardNumber(c.text), c.number) << c.text;
    // Whole numbers beyond 32 bits stop at the nearest limit and do not wrap round.
    EXPECT_EQ(CardWholeNumber("99999999999"), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign applies.
    EXPECT_EQ(CardWholeNumber("-99999999999"), -2147483647 - 1);
}

// The whole text is compared, so a key that is missing, added or out of place fails. The written
// card has keys that the default file lacks, such as FromRight, the marquee keys and the URL
// positions.
TEST(CardFile, WritesEveryKeyInOrder) {
    CardSettingsValues card = Read(DefaultCardFileText());
    card.Message = "Hi\r\nthere";
    card.BGFile = "C:\\pics\\bg.jpg";
    card.FirstColor = 255;
    // The blanks around this value, MessageWidth, URL and the second picture's path must be gone
    // from the file.
    card.Gradient = " Vert. ";
    card.BorderWidth = "4";
    card.BorderColor = "00FF00";
    card.MessageWidth = " 40 ";
    card.HorPerc = 12.5f;
    card.VertPerc = -3.25f;
    card.FromRight = 2;
    card.FrameWidth = "2";
    card.FrameColor = "0000FF";
    card.FrameType = "solid";
    card.IsMarquee = 1;
    card.URL = " http://x/y.wav ";
    card.URLHorPerc = 0.1f;
    // Number decides how many pictures are written, so it has to be set along with the list.
    card.Number = "2";
    card.Images.resize(2);
    // The values follow the record's member order, which is not the order of the keys: the marquee
    // width 30 comes before the behaviour 2, but its key is written last. The style 4 goes out as
    // 9, because the frame width is 0.
    card.Images[0] = {"C:\\pics\\cat.gif", 1, 2, 100, 80, 5120, 0.5f, 12.5f, 3, 0, 255, 4, 1, 30, 2, 3, 6, 85};
    // A frame width of 3 with style 0 is the opposite case, and the style goes out as 1.
    card.Images[1] = {" dog.gif ", 2, 1, 10, 20, 0, 0.0f, 99.0f, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string expected = Lines({
        "Message=Hi<br />there", "[BGImage]", "BGFile=C:\\pics\\bg.jpg", "WPerc=103", "HPerc=107", "LPerc=0",
        "TPerc=0", "1stColor=255", "2ndColor=-1", "Gradient=Vert.", "[Border]", "Width=4", "Color=00FF00",
        "[Message]", "FontFace=Arial", "FontSize=12", "FontItalic=0", "FontBold=0", "FontColor=0",
        "FontBGColor=16777215", "Width=40", "Height=25", "HorPerc=12.5", "VertPerc=-3.25", "FromRight=2",
        "FromBottom=1", "Align=left", "Opacity=100", "FrameWidth=2", "FrameColor=0000FF", "FrameType=solid",
        "Padding=20", "IsMarquee=1", "Behavior=1", "Direction=1", "Amount=1", "Delay=50", "[Music]", "Midi=",
        "MidiLoop=1", "WAV=", "WAVLoop=1", "URL=http://x/y.wav", "URLFGColor=-1", "URLBGColor=-1",
        "URLFromRight=0", "URLFromBottom=0", "URLHorPerc=0.1", "URLVertPerc=0", "[Scrollbar]", "Face=13423316",
        "Track=14474972", "Arrow=0", "3DLight=13423316", "HiLight=16777215", "Shadow=8684164",
        "DarkShadow=4473412", "[Images]", "Number=2",
        "0001_Image=C:\\pics\\cat.gif", "0001_LeftRight=1", "0001_TopBottom=2", "0001_Width=100",
        "0001_Height=80", "0001_Size=5120", "0001_TopPerc=.5", "0001_LeftPerc=12.5", "0001_ZIndex=3",
        "0001_FrameWidth=0", "0001_FrameColor=255", "0001_FrameStyle=9", "0001_IsMarquee=1",
        "0001_MarqueeBehavior=2", "0001_MarqueeDirection=3", "0001_MarqueeAmount=6", "0001_MarqueeDelay=85",
        "0001_MarqueeWidth=30",
        "0002_Image=dog.gif", "0002_LeftRight=2", "0002_TopBottom=1", "0002_Width=10", "0002_Height=20",
        "0002_Size=0", "0002_TopPerc=.0", "0002_LeftPerc=99.0", "0002_ZIndex=1", "0002_FrameWidth=3",
        "0002_FrameColor=0", "0002_FrameStyle=1", "0002_IsMarquee=0", "0002_MarqueeBehavior=0",
        "0002_MarqueeDirection=0", "0002_MarqueeAmount=0", "0002_MarqueeDelay=0", "0002_MarqueeWidth=0",
    });
    // The card's percentages use the single form ("HorPerc=12.5", "URLHorPerc=0.1") and the
    // pictures' use the percent form ("0001_TopPerc=.5").
    EXPECT_EQ(WriteCardText(card), expected);
    // The style fix-up stays in the records.
    EXPECT_EQ(card.Images[0].FrameStyle, 9);
    EXPECT_EQ(card.Images[1].FrameStyle, 1);
}

// Without a frame width the style becomes 9 whatever it was. With a width, style 0 becomes 1 and
// other styles stay, even 9.
TEST(CardFile, FrameStyleFixUp) {
    const struct {
        int frameWidth, style, written;
    } cases[] = {{0, 4, 9}, {0, 0, 9}, {0, 9, 9}, {2, 0, 1}, {2, 5, 5}, {1, 9, 9}};
    for (const auto& c : cases) {
        CardSettingsValues card = Read(DefaultCardFileText());
        card.Number = "1";
        card.Images.resize(1);
        card.Images[0].FrameWidth = c.frameWidth;
        card.Images[0].FrameStyle = c.style;
        std::string text = WriteCardText(card);
        // The line end is part of the search, so a longer number starting with the same digit
        // would not pass.
        EXPECT_NE(text.find("0001_FrameStyle=" + std::to_string(c.written) + "\r\n"), std::string::npos);
        EXPECT_EQ(card.Images[0].FrameStyle, c.written) << c.frameWidth << " " << c.style;
    }
}

// The stored path is tried first, then the same file name in the card's folder, and if neither
// exists the result is empty. The third row has the file in both places and keeps the stored path.
// A last part without an ending, such as "cat", is not looked for beside the card, even though
// such a file is there.
TEST(CardFile, LocatesMovedFilesBesideTheCard) {
    const struct {
        std::set<std::string> files;
        std::string stored;
        std::string located;
    } cases[] = {
        {{"C:\\a\\b\\cat.gif"}, "C:\\a\\b\\cat.gif", "C:\\a\\b\\cat.gif"},
        {{"D:\\cards\\cat.gif"}, "C:\\a\\b\\cat.gif", "D:\\cards\\cat.gif"},
        {{"C:\\a\\b\\cat.gif", "D:\\cards\\cat.gif"}, "C:\\a\\b\\cat.gif", "C:\\a\\b\\cat.gif"},
        {{}, "C:\\a\\b\\cat.gif", ""},
        {{"D:\\cards\\cat.gif"}, "cat.gif", "D:\\cards\\cat.gif"},
        {{"D:\\cards\\cat"}, "C:\\a\\cat", ""},  // no file name to look for
    };
    for (const auto& c : cases) {
        CardReadPlace place = PlaceWith(c.files);
        EXPECT_EQ(LocateCardFile(c.stored, place), c.located) << c.stored;
        // Puts the same stored path under all four keys that hold a file, to show that they follow
        // one rule.
        const std::string text = Lines({"Message=", "[BGImage]"}) + "BGFile=" + c.stored + "\r\n" +
                                 Lines({"[Music]"}) + "Midi=" + c.stored + "\r\nWAV=" + c.stored + "\r\n" +
                                 Lines({"[Images]", "Number=1"}) + "0001_Image=" + c.stored + "\r\n";
        CardSettingsValues card = Read(text, place);
        EXPECT_EQ(card.BGFile, c.located);
        EXPECT_EQ(card.Midi, c.located);
        EXPECT_EQ(card.WAV, c.located);
        EXPECT_EQ(card.Images.at(0).Image, c.located);
    }
    // The folder keeps its closing backslash, so a file name can be appended as it is. A bare name
    // has no folder and gives an empty string.
    EXPECT_EQ(CardFolderOf("D:\\cards\\x.omc"), "D:\\cards\\");
    EXPECT_EQ(CardFolderOf("x.omc"), "");
}

TEST(CardFile, PictureKeysMissingAndValuesAtTheirLimits) {
    // Number 2 with keys for picture 1 only.
    CardSettingsValues card = Read(Lines({"Message=", "[Images]", "Number=2", "0001_Width=50", "0001_LeftRight=2",
                                          "0001_TopPerc=12.5", "0001_LeftPerc=.5"}));
    ASSERT_EQ(card.Images.size(), 2u);
    EXPECT_EQ(card.Images[0].Width, 50);
    EXPECT_EQ(card.Images[0].LeftRight, 2);
    EXPECT_EQ(card.Images[0].TopBottom, 1);
    EXPECT_EQ(card.Images[0].TopPerc, 12.5f);
    EXPECT_EQ(card.Images[0].LeftPerc, 0.5f);
    const CardImageRecord& second = card.Images[1];
    EXPECT_EQ(second.LeftRight, 1);
    EXPECT_EQ(second.TopBottom, 1);
    for (int v : {second.Width, second.Height, second.Size, second.ZIndex, second.FrameWidth, second.FrameColor,
                  second.FrameStyle, second.IsMarquee, second.MarqueeWidth, second.MarqueeBehavior,
                  second.MarqueeDirection, second.MarqueeAmount, second.MarqueeDelay})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(second.TopPerc, 0);
    EXPECT_EQ(second.Image, "");

    // Values at their limits come back as they went out.
    CardSettingsValues edge = Read(DefaultCardFileText());
    edge.FontColor = 2147483647;
    edge.FontBGColor = -2147483647 - 1;
    edge.HorPerc = 1.0e30f;
    edge.VertPerc = -1.0e-7f;
    edge.FontFace = std::string(255, 'F');
    // This path is also given to the place below. A path found nowhere reads back empty, and the
    // second round would then differ.
    edge.BGFile = "C:\\bg.jpg";
    edge.Number = "1";
    edge.Images.resize(1);
    // The folder takes 9 characters and the name 246, which fills the 255 exactly, so nothing may
    // be cut.
    edge.Images[0].Image = "D:\\cards\\" + std::string(246, 'p');  // 255 characters
    edge.Images[0].Width = -2147483647 - 1;
    // Written with one decimal this becomes 100000.0, so the float itself does not come back. That
    // is why the texts are compared below and not this field.
    edge.Images[0].LeftPerc = 99999.95f;
    CardReadPlace place = PlaceWith({edge.Images[0].Image, edge.BGFile});
    CardSettingsValues back;
    ReadCardText(WriteCardText(edge), place, back);
    EXPECT_EQ(back.FontColor, 2147483647);
    EXPECT_EQ(back.FontBGColor, -2147483647 - 1);
    EXPECT_EQ(back.HorPerc, 1.0e30f);
    EXPECT_EQ(back.VertPerc, -1.0e-7f);
    EXPECT_EQ(back.FontFace, edge.FontFace);
    EXPECT_EQ(back.Images.at(0).Image, edge.Images[0].Image);
    EXPECT_EQ(back.Images[0].Width, -2147483647 - 1);
    // Rounding may happen on the first trip, but what was read back must then write the same text.
    EXPECT_EQ(WriteCardText(back), WriteCardText(edge)) << "a second round changes nothing";

    // A located picture path beyond 255 characters is cut; so is a huge number kept in 32 bits.
    const std::string longName = std::string(246, 'q') + ".gif";  // stored in 255 characters
    CardSettingsValues cut = Read(Lines({"Message=", "[Message]", "FontColor=1e30", "[Images]", "Number=1"}) +
                                      "0001_Image=C:\\g\\" + longName + "\r\n",
                                  PlaceWith({"D:\\cards\\" + longName}));
    EXPECT_EQ(cut.Images.at(0).Image, ("D:\\cards\\" + longName).substr(0, 255));
    EXPECT_EQ(cut.FontColor, 2147483647);
}

// A count above 9999 is lowered in both the list and the Number text. Otherwise Number keeps the
// text from the file: "-3" gives no records but stays "-3", and "1.5" rounds to 2 records but
// stays "1.5".
TEST(CardFile, AtMost9999Pictures) {
    const struct {
        const char* number;
        size_t records;
        const char* kept;
    } cases[] = {{"9999", 9999, "9999"}, {"10000", 9999, "9999"}, {"2147483647", 9999, "9999"},
                 {"1e30", 9999, "9999"}, {"-3", 0, "-3"},           {"1.5", 2, "1.5"}};
    for (const auto& c : cases) {
        CardSettingsValues card = Read(Lines({"Message=", "[Images]"}) + "Number=" + c.number + "\r\n");
        EXPECT_EQ(card.Images.size(), c.records) << c.number;
        EXPECT_EQ(card.Number, c.kept) << c.number;
        EXPECT_EQ(CardPictureCount(card), static_cast<int>(c.records)) << c.number;
    }
    // A count beyond the list writes the missing pictures as a reader fills them.
    CardSettingsValues card = Read(DefaultCardFileText());
    card.Number = "2";
    // Number still says 2, so the writer must supply both records itself and must not read past
    // the empty list.
    card.Images.clear();
    std::string text = WriteCardText(card);
    EXPECT_NE(text.find("0002_LeftRight=1\r\n0002_TopBottom=1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("0003_"), std::string::npos);
}

// A card of `count` pictures, every key of each written, each picture with values of its own.
namespace {

// Gives back the card's text and fills files with the paths it names, replacing what the set held
// before. The caller needs that set to read the text back with its paths intact.
std::string CardOfPictures(int count, std::set<std::string>& files) {
    CardSettingsValues card = Read(DefaultCardFileText());
    card.Number = std::to_string(count);
    card.Images.assign(static_cast<size_t>(count), CardImageRecord{});
    // The background goes in as well: if it were not found, it would read back empty and the text
    // written again would differ.
    files = {card.BGFile};
    for (int n = 1; n <= count; ++n) {
        CardImageRecord& r = card.Images[static_cast<size_t>(n - 1)];
        r.Image = "D:\\cards\\p" + std::to_string(n) + ".gif";
        r.Width = n;
        // Runs against the picture number, so a record filled from the wrong picture's keys shows
        // up.
        r.ZIndex = 10000 - n;
        // Every third picture has no frame, so the writer gives it style 9 and the others style 1.
        // Both branches of the style rule are covered by the read-back.
        r.FrameWidth = n % 3;
        files.insert(r.Image);
    }
    return WriteCardText(card);
}

}  // namespace

// Many pictures read in one pass over the file: ten times the pictures take about ten times as
// long (a search through the section for each key takes a hundred times as long), and each
// picture has its own values.
TEST(CardFile, ReadsACardOfThousandsOfPictures) {
    std::set<std::string> files;
    // This call fills files, so it has to come before PlaceWith copies the set.
    const std::string text = CardOfPictures(3000, files);

    CardSettingsValues back = Read(text, PlaceWith(files));
    ASSERT_EQ(back.Images.size(), 3000u);
    // Both ends with their neighbours and one from the middle, where a shift by one or a list that
    // is too short would show.
    for (int n : {1, 2, 1500, 2999, 3000}) {
        SCOPED_TRACE(n);
        const CardImageRecord& r = back.Images[static_cast<size_t>(n - 1)];
        EXPECT_EQ(r.Image, "D:\\cards\\p" + std::to_string(n) + ".gif");
        EXPECT_EQ(r.Width, n);
        EXPECT_EQ(r.ZIndex, 10000 - n);
        EXPECT_EQ(r.FrameWidth, n % 3);
        EXPECT_EQ(r.FrameStyle, n % 3 == 0 ? 9 : 1);
    }
    // Written again, byte for byte the same (compared whole: a diff of megabytes takes long).
    const std::string again = WriteCardText(back);
    // Both end iterators are passed, so the comparison stops at the shorter text. If the texts are
    // equal the position is the end of again, where substr may still start and gives an empty
    // string.
    const auto differ = std::mismatch(again.begin(), again.end(), text.begin(), text.end());
    EXPECT_TRUE(again == text) << "first difference at " << (differ.first - again.begin()) << ": "
                               << again.substr(static_cast<size_t>(differ.first - again.begin()), 60);
}
