/*
 * Pins down the picker's helpers through inputs and expected results: which names are listed, how
 * marks react to clicks, drags and the Delete key, how a picture is fitted and put in a page, how
 * folder uses are counted, and what an ending leads to. The helpers work on strings, numbers and
 * rows, so no window is needed. The mark helpers change the rows passed to them, so later steps of
 * a test build on earlier ones unless it assigns fresh rows. FitPicture's result also feeds the
 * page tests.
 */
#include "accessories/picker_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include "accessories/rec_picture.h"
#include "toolkit/picture_header.h"

namespace {

const char* const Pictures = ".png.gif.jpg.jpe.wmf.bmp.zip";  // as the picker holds a picture caller's filter

// The last four characters of a name, in either case, are looked for anywhere in the filter. For
// other.db that is "r.db", which ".txt.db.zip" lacks and ".txt.r.db.zip" contains. A shorter name
// is looked for whole, so bm is found inside ".bmp". A .jpeg name is an exception: it is listed
// when ".jpg" is in the filter.
TEST(PickerListsName, TakesTheEndingsOfTheFilterAndNeverTheDatabase) {
    const struct {
        const char* filter;
        const char* name;
        bool listed;
    } cases[] = {
        {".***.zip", "notes.txt", true},        // ".***" alone lists every file
        {".***.zip", "README", true},
        {".***.zip", "omail.db", false},        // never the database
        {".***.zip", "OMail.DB", false},
        {".***.txt.zip", "notes.txt", true},    // ".***" beside other endings lists only those
        {".***.txt.zip", "song.mid", false},
        {".***.txt.zip", "omail.db", false},
        {Pictures, "Photo.JPG", true},
        {Pictures, "x.jpeg", true},             // through ".jpg"
        {Pictures, "X.JPEG", true},
        {".gif.zip", "x.jpeg", false},          // no ".jpg" in the filter
        {Pictures, "archive.zip", true},        // ".zip" appended on entry
        {Pictures, "notes.txt", false},
        {Pictures, "png", true},                // a name under four characters that occurs in the filter
        {Pictures, "bm", true},
        {Pictures, "ab", false},
        {".txt.db.zip", "omail.db", false},
        {".txt.db.zip", "other.db", false},     // ".r.db" does not occur: the last four characters count
        {".txt.r.db.zip", "other.db", true},
    };
    for (const auto& c : cases) EXPECT_EQ(PickerListsName(c.filter, c.name), c.listed) << c.filter << " " << c.name;
}

// The size is in units of 1024 bytes, rounded to one decimal: 52 / 1024 is 0.051 and gives .1,
// while 50 / 1024 is 0.049 and gives .0. Rounding can carry into the whole part, so 1023 bytes
// give 1.0.
TEST(SpeedReadSizeText, OneDecimalWithoutALeadingZero) {
    const struct {
        unsigned long long bytes;
        const char* text;
    } cases[] = {
        {0, ".0"},          {50, ".0"},           {52, ".1"},          {512, ".5"},
        {1023, "1.0"},      {1024, "1.0"},        {1075, "1.0"},       {1076, "1.1"},
        {10 * 1024 * 1024, "10240.0"},            {5368709120ULL, "5242880.0"},  // past four gigabytes
        {1048575, "1024.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedReadSizeText(c.bytes), c.text) << c.bytes;
}

TEST(PickerNames, PreviewPicturesFolderLineAndSortKey) {
    for (const char* name : {"a.png", "B.GIF", "c.jpg", "d.JPE", "e.jpeg", "f.wmf", "g.bmp", "x.y.Bmp"})
        EXPECT_TRUE(IsPreviewPicture(name)) << name;
    // The dot is required, so a bare png is refused, and the last ending decides, so a.png.txt is
    // refused.
    for (const char* name : {"a.jp", "a.g", "png", "a.tif", "a.png.txt", "a."}) EXPECT_FALSE(IsPreviewPicture(name)) << name;

    // The line is the last folder of the path in lower case, with its backslash; a trailing
    // backslash makes no difference. A drive root has no folder to show and gives the drive alone.
    EXPECT_EQ(PickerFolderLine("C:\\Data\\Pics\\"), "\\pics");
    EXPECT_EQ(PickerFolderLine("C:\\Data\\Pics"), "\\pics");
    EXPECT_EQ(PickerFolderLine("C:\\"), "c:");
    EXPECT_EQ(PickerFolderLine("Folder"), "folder");

    // The ending comes first, without its dot, so sorting by the key groups files by type. A name
    // without an ending gets four spaces in its place, which sort before letters.
    EXPECT_EQ(PickerSortKey("b.gif"), "gifb");
    EXPECT_EQ(PickerSortKey("a.b.TXT"), "TXTa.b");
    EXPECT_EQ(PickerSortKey("README"), "    README");
    EXPECT_EQ(PickerSortKey(".profile"), "profile");
}

// Rows count from 1 and case is ignored. Question marks and outer spaces are dropped first, and if
// nothing is left the answer is -1. Otherwise it is the first name not below the text: C matches
// nothing and gives Mango.jpg in row 3, and bananas passes banana.gif because s sorts after the
// dot. 0 means that no name is left at or after the text.
TEST(TypeAheadRow, FirstNameAtOrAfterTheTypedText) {
    const std::vector<std::string> names = {"Apple.txt", "banana.gif", "Mango.jpg", "mint.png", "zebra.bmp"};
    const struct {
        const char* typed;
        int row;
    } cases[] = {
        {"M", 3},      {"m", 3},     {"?M", 3},   {" mi ", 4},  {"C", 3},
        {"a", 1},      {"Z", 5},     {"zz", 0},   {"~", 0},     // none: the caller takes the last row
        {"", -1},      {"?", -1},    {"  ", -1},  {"??", -1},   // nothing happens
        {"BAN", 2},    {"bananas", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeAheadRow(names, c.typed), c.row) << '"' << c.typed << '"';
    EXPECT_EQ(TypeAheadRow({}, "a"), 0);
}

std::vector<MarkCells> Rows(std::initializer_list<MarkCells> rows) { return rows; }

// Writes a row as its Del, Copy and Move cells with commas, and puts a bar between rows. An
// unmarked row still adds two commas, so text is empty only before the first row.
std::string Marks(const std::vector<MarkCells>& rows) {
    std::string text;
    for (const MarkCells& r : rows) text += (text.empty() ? "" : "|") + r.Del + "," + r.Copy + "," + r.Move;
    return text;
}

// Columns 1, 2 and 3 are Del, Copy and Move, and rows count from 1. A click on an empty cell sets
// its mark and clears the others in the row; a click on a set one removes it without bringing back
// what it had replaced. Other columns, and rows outside 1 to 3, are ignored.
TEST(PickerMarks, ClicksSetOneMarkAndTakeItAwayAgain) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> clicks;  // column, row
        const char* marks;
    } cases[] = {
        {"Del", {{1, 1}}, "Del,,|,,|,,"},
        {"Del then again", {{1, 1}, {1, 1}}, ",,|,,|,,"},
        {"Copy then Del", {{2, 2}, {1, 2}}, ",,|Del,,|,,"},
        {"Copy then Del then Del", {{2, 2}, {1, 2}, {1, 2}}, ",,|,,|,,"},
        {"Move then Copy", {{3, 3}, {2, 3}}, ",,|,,|,Copy,"},
        {"Copy then Move", {{2, 1}, {3, 1}}, ",,Move|,,|,,"},
        {"other columns", {{4, 1}, {5, 2}, {0, 1}}, ",,|,,|,,"},
        {"rows outside", {{1, 0}, {1, 4}}, ",,|,,|,,"},
    };
    for (const auto& c : cases) {
        std::vector<MarkCells> rows(3);
        for (auto [column, row] : c.clicks) ClickMark(rows, column, row);
        EXPECT_EQ(Marks(rows), c.marks) << c.what;
    }
}

TEST(PickerMarks, DragsToggleTheRowsAfterThePressUpToTheRelease) {
    std::vector<MarkCells> rows(7);
    rows[4].Copy = "Copy";  // row 5
    // Rows 4, 5 and 6 toggle one by one and row 3 stays: 4 and 6 gain Copy, while 5 had it and
    // loses it.
    DragMarks(rows, 2, 3, 6);
    EXPECT_EQ(Marks(rows), ",,|,,|,,|,Copy,|,,|,Copy,|,,");

    // Upwards the same rows toggle back; the press row itself never does.
    DragMarks(rows, 2, 6, 3);
    // Rows 4 to 6 have toggled again, for a drag from 6 to 3 just as from 3 to 6: the lower row
    // number is the end left out in both directions. Row 5 has its Copy back.
    EXPECT_EQ(Marks(rows), ",,|,,|,,|,,|,Copy,|,,|,,");

    // A Del drag takes every Copy and Move off the rows it marks, and off rows the Delete key
    // marked before.
    rows = Rows({{"", "Copy", ""}, {"", "", "Move"}, {"Del", "Copy", ""}, {"", "Copy", ""}});
    // Press row 0 lies above the first row, so rows 1 and 2 are marked. Row 3 is outside the drag,
    // but it already has Del and so loses its Copy; row 4 has no Del and keeps its Copy.
    DragMarks(rows, 1, 0, 2);
    EXPECT_EQ(Marks(rows), "Del,,|Del,,|Del,,|,Copy,");

    // A Copy drag over a Del row: the row ends with Copy alone.
    rows = Rows({{"", "", ""}, {"Del", "", ""}, {"", "", "Move"}});
    DragMarks(rows, 2, 1, 3);
    EXPECT_EQ(Marks(rows), ",,|,Copy,|,Copy,");

    // The same row, another column or rows past the end change nothing beyond the rows there are.
    rows = Rows({{"", "Copy", ""}, {"", "", ""}});
    DragMarks(rows, 2, 2, 2);
    DragMarks(rows, 5, 1, 2);
    EXPECT_EQ(Marks(rows), ",Copy,|,,");
    // Of the rows after 1 up to 9 only row 2 exists, so it alone gets Move.
    DragMarks(rows, 3, 1, 9);
    EXPECT_EQ(Marks(rows), ",Copy,|,,Move");
}

// Unlike a click, the key leaves Copy and Move standing beside Del, so a row can hold two marks.
// Rows 0 and 3 lie outside the two rows and change nothing.
TEST(PickerMarks, TheDeleteKeyTogglesDelAndKeepsTheOtherMarks) {
    std::vector<MarkCells> rows = Rows({{"", "Copy", ""}, {"", "", "Move"}});
    DeleteKeyMark(rows, 1);
    EXPECT_EQ(Marks(rows), "Del,Copy,|,,Move");
    DeleteKeyMark(rows, 1);
    DeleteKeyMark(rows, 2);
    DeleteKeyMark(rows, 3);
    DeleteKeyMark(rows, 0);
    EXPECT_EQ(Marks(rows), ",Copy,|Del,,Move");
}

// Sizes are rounded to the nearest pixel, while the margins, half of the space left over, are cut
// down. For 420 by 100 in a 210 by 157 pane the scale is one half: 210 by 50, with a top margin of
// 107 / 2, cut to 53. A smaller picture is not enlarged, and a negative height counts by its
// absolute value.
TEST(FitPicture, ScalesIntoThePaneWithMarginsAndThePercentOfTheShownSize) {
    const struct {
        const char* what;
        int c, b, W, H;
        PreviewFit fit;  // width, height, left, top, percent
    } cases[] = {
        {"wide", 210, 157, 420, 100, {210, 50, 0, 53, 50}},
        {"fits, centred", 210, 157, 100, 100, {100, 100, 55, 28, 100}},
        {"exactly the pane", 210, 157, 210, 157, {210, 157, 0, 0, 100}},
        {"tall", 210, 157, 100, 314, {50, 157, 80, 0, 50}},
        {"top-down bitmap", 210, 157, 100, -100, {100, 100, 55, 28, 100}},
        {"both larger, W < H, height fits", 210, 157, 300, 600, {79, 157, 65, 0, 26}},
        {"both larger, W >= H, width fits", 210, 157, 840, 400, {210, 100, 0, 28, 25}},
        // The second reductions: the label gives the scale of the size shown.
        {"both larger, W < H, width", 50, 210, 300, 400, {50, 67, 0, 71, 17}},
        {"both larger, W >= H, height", 210, 50, 400, 300, {67, 50, 71, 0, 17}},
        {"rounded", 210, 157, 630, 100, {210, 33, 0, 62, 33}},
        {"no size", 210, 157, 0, 0, {0, 0, 105, 78, 100}},
    };
    // In the 50 by 210 pane, 300 by 400 brought to the pane's height would be about 157 wide, so
    // it is reduced again to width 50 and height 67. The percentage is then 50 / 300, rounded to
    // 17, and not the scale of the first step.
    for (const auto& c : cases) {
        const PreviewFit fit = FitPicture(c.c, c.b, c.W, c.H);
        EXPECT_EQ(fit.Width, c.fit.Width) << c.what;
        EXPECT_EQ(fit.Height, c.fit.Height) << c.what;
        EXPECT_EQ(fit.Left, c.fit.Left) << c.what;
        EXPECT_EQ(fit.Top, c.fit.Top) << c.what;
        EXPECT_EQ(fit.Percent, c.fit.Percent) << c.what;
    }
}

TEST(PreviewPages, ThePicturePageByteForByte) {
    const PreviewFit fit = FitPicture(210, 157, 420, 100);
    EXPECT_EQ(PicturePreviewPage("c:\\pics\\wide.png", fit, false, "c:\\pics\\wide.png"),
              "<html>\r\n"
              "<head>\r\n"
              "</head>\r\n"
              "<body scroll=\"no\" style=\"margin-left:0px; margin-top:0px\">\r\n"
              "<img src=\"c:\\pics\\wide.png\" width=210 height=50 border=0 style=\"margin-left:0px; margin-top:53px\">\r\n"
              "<span style=\"color:#000000;background-COLOR:#FFFFFF; font-size:8pt;right:0px; bottom:0px; "
              "position:Absolute\"> 50%</span>\r\n"
              "</body></html>\r\n");
    // A file name holding "&" still names the file in the page.
    EXPECT_NE(PicturePreviewPage("c:\\a&b.png", fit, false, "").find("src=\"c:\\a&amp;b.png\""), std::string::npos);
}

// With the logo flag set the page carries no percentage. A hint stands there instead, chosen by
// the ending of the picker's path and not by the logo's own; .exe and an empty path get none.
TEST(PreviewPages, TheLogoCarriesTheHintForThePickersPath) {
    const std::string logo = "c:\\om\\om_data\\om_system\\omlogo.jpg";
    // The logo is smaller than this 210 by 50 pane and keeps its size, so the margins are 194 / 2
    // = 97 and 34 / 2 = 17.
    const PreviewFit fit = FitPicture(210, 50, 16, 16);
    const std::string head = "<html>\r\n<head>\r\n</head>\r\n<body scroll=\"no\" style=\"margin-left:0px; margin-top:0px\">\r\n"
                             "<img src=\"" + logo + "\" width=16 height=16 border=0 style=\"margin-left:97px; margin-top:17px\">\r\n";
    const std::string span = "<span style=\"font-family:Arial; font-size:7pt;  color:#FF0000;  font-weight:normal; "
                             "font-style:normal; bottom:0px; left:45px; position:Absolute\">";
    const struct {
        const char* pickerPath;
        const char* hint;
    } cases[] = {
        {"c:\\music\\song.mid", "Right-Click to play..."}, {"c:\\music\\Song.WAV", "Right-Click to play..."},
        {"c:\\mail\\letter.omf", "Right-Click to see..."}, {"c:\\a\\b.zip", "Right-Click to see..."},
        {"c:\\a\\b.txt", "Right-Click to see..."},         {"c:\\a\\b.tag", "Right-Click to see..."},
        {"c:\\a\\b.imf", "Right-Click to see..."},         {"c:\\a\\page.html", "Right-Click to see..."},
        {"c:\\a\\b.exe", ""},                              {"", ""},
    };
    for (const auto& c : cases) {
        const std::string hint = *c.hint ? span + c.hint + "</span>\r\n" : "";
        EXPECT_EQ(PicturePreviewPage(logo, fit, true, c.pickerPath), head + hint + "</body></html>\r\n") << c.pickerPath;
    }
}

TEST(PreviewPages, TheSoundPageByteForByte) {
    EXPECT_EQ(SoundPreviewPage("c:\\music\\Song One.mid", "c:\\om\\om_data\\om_system\\om-rec.jpg"),
              "<html><head>\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
              "<meta content = \"Ostra Mail VOVU sound preview\" name=\"OriginalGenerator\">\r\n"
              "</head>\r\n"
              "<body scroll=\"no\" style=\"margin-left:0px; margin-top:0px\">\r\n"
              "<bgsound src=\"c:\\music\\Song One.mid\" volume=-100>\r\n"
              "<img src=\"c:\\om\\om_data\\om_system\\om-rec.jpg\" width=210px height=50px border=0 "
              "style=\"left:0px; top:0px; position:absolute; z-index:-10\">\r\n"
              "<span STYLE=\"FONT-family:Arial; font-size:8pt; color:#00FF00\"><marquee style=\"top:20px; left:25px; "
              "position:absolute; color:#00FF00; background-color:#000000; z-index:1\" behavior=Scroll direction=Left "
              "width=160px scrollamount=1 scrolldelay=50>Song One.mid</marquee></span>\r\n"
              "</body></html>\r\n");
    // Without a backslash the marquee stays empty; "&" in a name shows as itself.
    EXPECT_NE(SoundPreviewPage("song.mid", "r.jpg").find("scrolldelay=50></marquee>"), std::string::npos);
    EXPECT_NE(SoundPreviewPage("c:\\R&B.wav", "r.jpg").find(">R&amp;B.wav</marquee>"), std::string::npos);
}

TEST(RecPicture, IsAProgressiveJpegOf210By50) {
    const std::string bytes(reinterpret_cast<const char*>(RecPicture), RecPictureSize);
    std::istringstream file(bytes);
    std::string width, height;
    ReadPictureSize("jpeg", file, width, height);
    // The sound page names the same 210 by 50 as its image size, so a picture of other dimensions
    // would be stretched there.
    EXPECT_EQ(width, "210");
    EXPECT_EQ(height, "50");
    EXPECT_NE(bytes.find("\xFF\xC2"), std::string::npos);  // progressive frame
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    EXPECT_LT(RecPictureSize, 8192u);
}

// Spellings of one folder must give one key, or its count would be split over several lines. The
// key is in lower case without a trailing backslash, except that a drive root keeps or gains one.
// Letters beyond ASCII are lowered too, C4 to E4.
TEST(MostUsedFolders, KeyOfAFolder) {
    EXPECT_EQ(UsedFolderKey("C:\\"), "c:\\");
    EXPECT_EQ(UsedFolderKey("C:"), "c:\\");
    EXPECT_EQ(UsedFolderKey("C:\\Data\\"), "c:\\data");
    EXPECT_EQ(UsedFolderKey("C:\\Data"), "c:\\data");
    EXPECT_EQ(UsedFolderKey("D:\\Pics\\\xC4pfel\\"), "d:\\pics\\\xE4pfel");
}

// Ten lines "c:\f1" .. "c:\f10" with the given counts.
std::string TenFolders(const std::vector<int>& counts) {
    std::string bytes;
    for (size_t i = 0; i < counts.size(); ++i)
        bytes += "\"c:\\f" + std::to_string(i + 1) + "\",\"" + std::to_string(counts[i]) + "\"\r\n";
    return bytes;
}

TEST(MostUsedFolders, SelectCountsTheFolderAndKeepsTenLines) {
    EXPECT_EQ(FolderUsesAfterSelect("", "c:\\"), "\"c:\\\",\"1\"\r\n");
    EXPECT_EQ(FolderUsesAfterSelect("\r\n", "c:\\data"), "\"c:\\data\",\"1\"\r\n");  // an empty file
    // Raised in place, order kept; a bare drive in the file is the drive root.
    EXPECT_EQ(FolderUsesAfterSelect("\"c:\\a\",\"3\"\r\n\"c:\",\"9\"\r\n\"c:\\b\",\"1\"\r\n", "c:\\"),
              "\"c:\\a\",\"3\"\r\n\"c:\\\",\"10\"\r\n\"c:\\b\",\"1\"\r\n");
    EXPECT_EQ(FolderUsesAfterSelect("\"c:\\a\",\"3\"\r\n", "c:\\b"), "\"c:\\a\",\"3\"\r\n\"c:\\b\",\"1\"\r\n");
    // A "0" line goes at the rewrite.
    EXPECT_EQ(FolderUsesAfterSelect("\"c:\\a\",\"0\"\r\n\"c:\\b\",\"2\"\r\n", "c:\\b"), "\"c:\\b\",\"3\"\r\n");

    // The eleventh folder drops the lowest count among the first ten, the upper one on a tie.
    std::string expected = TenFolders({5, 4, 2, 7, 2, 9, 9, 9, 9, 9});
    // f3 and f5 share the lowest count, 2. f3 is the upper one, so its line is cut from the
    // expected text, up to where f4 begins.
    expected.erase(expected.find("\"c:\\f3\""), expected.find("\"c:\\f4\"") - expected.find("\"c:\\f3\""));
    EXPECT_EQ(FolderUsesAfterSelect(TenFolders({5, 4, 2, 7, 2, 9, 9, 9, 9, 9}), "c:\\new"), expected + "\"c:\\new\",\"1\"\r\n");

    // Lines past the tenth are never chosen, even the new one with its count of 1.
    const std::string eleven = TenFolders({5, 5, 5, 5, 5, 5, 5, 5, 5, 5}) + "\"c:\\late\",\"1\"\r\n";
    // The new folder makes twelve lines, yet just one is dropped, and from the first ten: they all
    // have 5, so f1 goes, while late and new stay with 1. Eleven lines remain.
    const std::string after = FolderUsesAfterSelect(eleven, "c:\\new");
    EXPECT_EQ(after, TenFolders({5, 5, 5, 5, 5, 5, 5, 5, 5, 5}).substr(std::string("\"c:\\f1\",\"5\"\r\n").size()) +
                         "\"c:\\late\",\"1\"\r\n\"c:\\new\",\"1\"\r\n");

    // A selection in a listed folder of ten keeps all ten.
    EXPECT_EQ(FolderUsesAfterSelect(TenFolders({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), "c:\\f10"),
              TenFolders({1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
}

// Case is ignored and the whole ending must match: a.p and a.ht hold only the beginning of a known
// ending and go to Explorer, as README does. x.jpeg goes there too, although IsPreviewPicture
// accepts that ending.
TEST(PickerActions, RightClickByExtension) {
    const struct {
        const char* name;
        RightClickAction action;
    } cases[] = {
        {"a.PSD", RightClickAction::Viewer},      {"a.png", RightClickAction::Viewer},
        {"Photo.JPG", RightClickAction::Viewer},  {"a.pspimage", RightClickAction::Viewer},
        {"a.pspbrush", RightClickAction::Viewer}, {"a.tub", RightClickAction::Viewer},
        {"a.mid", RightClickAction::Sound},       {"a.WAV", RightClickAction::Sound},
        {"a.htm", RightClickAction::Page},        {"a.html", RightClickAction::Page},
        {"card.omc", RightClickAction::Card},     {"a.txt", RightClickAction::NotePad},
        {"a.tag", RightClickAction::NotePad},     {"a.cab", RightClickAction::Choose},
        {"a.imi", RightClickAction::Choose},      {"a.imn", RightClickAction::Choose},
        {"a.imw", RightClickAction::Choose},      {"a.omf", RightClickAction::LetterPackage},
        {"a.imf", RightClickAction::LetterPackage}, {"a.exe", RightClickAction::Explorer},
        {"README", RightClickAction::Explorer},   {"a.p", RightClickAction::Explorer},
        {"a.ht", RightClickAction::Explorer},     {"x.jpeg", RightClickAction::Explorer},
    };
    for (const auto& c : cases) EXPECT_EQ(RightClickActionFor(c.name), c.action) << c.name;
}

// An ending can lead elsewhere than a right-click does: .exe gives Nothing here and Explorer
// there, and .mid gives Viewer here and Sound there. An empty path gives Viewer.
TEST(PickerActions, ViewByEnding) {
    const struct {
        const char* path;
        ViewAction action;
    } cases[] = {
        {"c:\\a\\setup.exe", ViewAction::Nothing}, {"c:\\a\\X.COM", ViewAction::Nothing},
        {"c:\\a\\run.bat", ViewAction::Nothing},   {"c:\\a\\p.htm", ViewAction::Page},
        {"c:\\a\\p.HTML", ViewAction::Page},       {"c:\\a\\n.txt", ViewAction::NotePad},
        {"c:\\a\\n.tag", ViewAction::NotePad},     {"c:\\a\\z.zip", ViewAction::Explorer},
        {"c:\\a\\t.cab", ViewAction::CloseKeeping}, {"c:\\a\\t.imi", ViewAction::CloseKeeping},
        {"c:\\a\\t.imn", ViewAction::CloseKeeping}, {"c:\\a\\t.imw", ViewAction::CloseKeeping},
        {"c:\\a\\l.imf", ViewAction::LetterPackage}, {"c:\\a\\l.OMF", ViewAction::LetterPackage},
        {"c:\\a\\p.jpg", ViewAction::Viewer},      {"c:\\a\\song.mid", ViewAction::Viewer},
        {"", ViewAction::Viewer},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewActionFor(c.path), c.action) << c.path;
}

}  // namespace
