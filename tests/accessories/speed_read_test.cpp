/*
 * Runs BuildSpeedReadFile on folders of small made-up files and checks what it returns, what it
 * stores in omail.db and how many pictures it opened. The helpers write just enough of each
 * picture format to be measured, FillFolder lays out the common folder, and FolderLines and
 * FolderEntries hold the results expected from it. The count of opened pictures runs on through
 * the whole process, so a test reads it before a listing and compares the difference. The folder
 * argument can be changed by the call, so tests pass a variable set from the path beforehand.
 */
#include "accessories/speed_read.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accessories/rec_picture.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "support/box_answers.h"
#include "support/full_disk.h"
#include "support/program_folder.h"
#include "support/temp_folder.h"

namespace {

using testing_support::FileOrMissing;

// Sets the exact file size, which decides the KB shown; a size below the header's length would cut
// the header.
std::string Padded(std::string head, size_t size) {
    head.resize(size, '\0');
    return head;
}
std::string BigEndian32(unsigned v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string LittleEndian32(int v) {
    // Going through unsigned keeps the bits of a negative height: -20 becomes the bytes EC FF FF
    // FF.
    const unsigned u = static_cast<unsigned>(v);
    return {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}
std::string PngFile(unsigned w, unsigned h, size_t size) {
    // The explicit 16 keeps the zero bytes inside the literal. They are the 8-byte signature, the
    // chunk length and IHDR, after which width and height follow, high byte first.
    return Padded(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + BigEndian32(w) + BigEndian32(h), size);
}
std::string GifFile(unsigned w, unsigned h, size_t size) {
    // GIF sizes are 16-bit, low byte first; the header made here is 10 bytes long.
    return Padded("GIF89a" + std::string{char(w), char(w >> 8), char(h), char(h >> 8)}, size);
}
// Sixteen zero bytes after BM put the width at offset 18 and the height at 22, where a bitmap's
// info header has them.
std::string Bmp(int w, int h, size_t size) { return Padded("BM" + std::string(16, '\0') + LittleEndian32(w) + LittleEndian32(h), size); }
std::string JpegFile() { return std::string(reinterpret_cast<const char*>(RecPicture), RecPictureSize); }

// Takes files of any extension, and also the file named png, which has none.
const char* const AllFiles = ".***.zip";
// The entry .jpe is what lets x.jpeg through, as .jpeg itself is not in the filter.
const char* const PictureFilter = ".png.gif.jpg.jpe.wmf.bmp.zip";
// The pictures of the folder below that a listing of AllFiles measures.
const unsigned long PicturesInFolder = 4;

// A folder of every kind of file the picker meets, with an earlier database of another folder
// and the database of a still earlier version.
void FillFolder(const TempFolder& t) {
    // Sizes are chosen for their KB text: 512 bytes give .5 and 1024 give 1.0.
    t.Write("Wide.PNG", PngFile(420, 100, 512));
    t.Write("b.gif", GifFile(32, 16, 1024));
    t.Write("x.jpeg", JpegFile());
    t.Write("td.bmp", Bmp(8, -20, 100));  // a top-down bitmap
    t.Write("song.mid", std::string(3000, 'm'));
    t.Write("sound.wav", std::string(2048, 'w'));
    t.Write("notes.txt", std::string(10, 't'));
    t.Write("card.omc", std::string(700, 'c'));
    t.Write("letter.omf", std::string(5000, 'l'));
    t.Write("archive.zip", std::string(100, 'z'));
    t.Write("png", "p");  // a name under four characters
    // Hidden and system files stay out of the listing, although both have picture names and valid
    // headers.
    t.Write("hidden.png", PngFile(1, 1, 30), FILE_ATTRIBUTE_HIDDEN);
    t.Write("system.gif", GifFile(1, 1, 30), FILE_ATTRIBUTE_SYSTEM);
    // A folder is not listed either, even with a picture's extension.
    t.Folder("sub.png");
    t.Write("om.db", "\"old\",\"\",\"1.0\"\r\n");
    // Its one line names a file that is not in this folder, so a listing cannot take it as valid.
    t.Write("omail.db", "\"other.gif\",\"1 x 1\",\".0\"\r\n", FILE_ATTRIBUTE_HIDDEN);
}

// omail.db of that folder listed with AllFiles, one line an entry.
std::vector<std::string> FolderLines() {
    // Names are stored in lower case and in order. KB has one decimal and no leading zero: 700 /
    // 1024 = 0.68 gives .7, and 10 bytes give .0. The bitmap's height of -20 is stored as 20.
    // Tests change lines by index: 1 is b.gif, 4 notes.txt, 5 png and 9 wide.png.
    return {
        "\"archive.zip\",\"\",\".1\"",  "\"b.gif\",\"32 x 16\",\"1.0\"", "\"card.omc\",\"\",\".7\"",
        "\"letter.omf\",\"\",\"4.9\"",  "\"notes.txt\",\"\",\".0\"",     "\"png\",\"\",\".0\"",
        "\"song.mid\",\"\",\"2.9\"",    "\"sound.wav\",\"\",\"2.0\"",    "\"td.bmp\",\"8 x 20\",\".1\"",
        "\"wide.png\",\"420 x 100\",\".5\"", "\"x.jpeg\",\"210 x 50\",\"2.1\"",
    };
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The entries as "Name|Pixels|KB" lines.
std::string Shown(const std::vector<PickerEntry>& entries) {
    std::string text;
    for (const PickerEntry& e : entries) text += e.Name + "|" + e.Pixels + "|" + e.KB + "\n";
    return text;
}

const char* const FolderEntries =
    "archive.zip||.1\nb.gif|32 x 16|1.0\ncard.omc||.7\nletter.omf||4.9\nnotes.txt||.0\npng||.0\n"
    "song.mid||2.9\nsound.wav||2.0\ntd.bmp|8 x 20|.1\nWide.PNG|420 x 100|.5\nx.jpeg|210 x 50|2.1\n";

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The names in the folder, hidden ones too.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // Folders count as names too, so sub.png is among them; just the two dot entries are left
        // out.
        if (std::string(data.cFileName) != "." && std::string(data.cFileName) != "..") names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// Writes the database over the one there, whatever its attributes.
void WriteDatabase(const TempFolder& t, const std::string& bytes) {
    // Windows refuses to create a file over a hidden one when the new attributes lack the hidden
    // flag, so the flag is cleared first.
    SetFileAttributesA((t.Path() + "omail.db").c_str(), FILE_ATTRIBUTE_NORMAL);
    t.Write("omail.db", bytes);
}

// Opens the file so that it can be read but neither deleted nor opened for writing.
HANDLE Hold(const std::string& path, DWORD share) {
    // A share of 0 also keeps others from reading the file. Without FILE_SHARE_DELETE in the
    // share, deletion fails until the caller closes the handle.
    return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(SpeedRead, ListsThePlainFilesTheFilterTakesAndWritesTheHiddenDatabase) {
    TempFolder t;
    FillFolder(t);
    std::string folder = t.Path();
    const unsigned long opened = SpeedReadPicturesOpened();
    const std::vector<PickerEntry> entries = BuildSpeedReadFile(folder, AllFiles, "");
    EXPECT_EQ(Shown(entries), FolderEntries);
    EXPECT_EQ(SpeedReadPicturesOpened() - opened, PicturesInFolder);
    // An existing folder given with its closing backslash comes back as it was.
    EXPECT_EQ(folder, t.Path());
    EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"), Joined(FolderLines()));
    const DWORD attributes = Attributes(t.Path() + "omail.db");
    // INVALID_FILE_ATTRIBUTES has all bits set, so it must be ruled out before the hidden bit says
    // anything.
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN));
    // The older om.db is removed by the listing.
    EXPECT_EQ(Attributes(t.Path() + "om.db"), INVALID_FILE_ATTRIBUTES);
}

TEST(SpeedRead, ThePictureFilterTakesJpegZipAndAShortNameFromTheSameFolder) {
    TempFolder t;
    FillFolder(t);
    std::string folder = t.Path();
    EXPECT_EQ(Shown(BuildSpeedReadFile(folder, PictureFilter, "")),
              "archive.zip||.1\nb.gif|32 x 16|1.0\npng||.0\ntd.bmp|8 x 20|.1\nWide.PNG|420 x 100|.5\nx.jpeg|210 x 50|2.1\n");
    // The database of the other filter has more lines than this listing: rebuilt for this one.
    folder = t.Path();
    // Leaves a database of eleven lines, while the picture filter takes six files.
    BuildSpeedReadFile(folder, AllFiles, "");
    folder = t.Path();
    BuildSpeedReadFile(folder, PictureFilter, "");
    EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"),
              Joined({"\"archive.zip\",\"\",\".1\"", "\"b.gif\",\"32 x 16\",\"1.0\"", "\"png\",\"\",\".0\"",
                      "\"td.bmp\",\"8 x 20\",\".1\"", "\"wide.png\",\"420 x 100\",\".5\"",
                      "\"x.jpeg\",\"210 x 50\",\"2.1\""}));
}

TEST(SpeedRead, AValidDatabaseIsReadAndLeftAsItIsWithoutOpeningAPicture) {
    TempFolder t;
    FillFolder(t);
    // Pixel texts no measure gives: the listing shows them only when it reads them.
    std::vector<std::string> lines = FolderLines();
    lines[1] = "\"b.gif\",\"7 x 7\",\"1.0\"";
    // The changed case shows that lines are matched to files without regard to case; the entry
    // still gets its name from the folder. KB stays .5, because a differing size would make the
    // database stale.
    lines[9] = "\"WIDE.png\",\"1 x 2\",\".5\"";
    const std::string stored = Joined(lines);
    WriteDatabase(t, stored);
    // If the listing tried to measure b.gif after all, it would get no pixels and the texts would
    // differ.
    HANDLE held = Hold(t.Path() + "b.gif", 0);  // nothing can open this picture now
    std::string folder = t.Path();
    const unsigned long opened = SpeedReadPicturesOpened();
    const std::string shown = Shown(BuildSpeedReadFile(folder, AllFiles, ""));
    CloseHandle(held);
    EXPECT_EQ(SpeedReadPicturesOpened(), opened);
    std::string expected = FolderEntries;
    // The lengths 7 and 9 are those of the texts replaced.
    expected.replace(expected.find("32 x 16"), 7, "7 x 7");
    expected.replace(expected.find("420 x 100"), 9, "1 x 2");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"), stored);
    // WriteDatabase cleared the hidden flag, so the listing has to set it even when it keeps the
    // content.
    EXPECT_TRUE(Attributes(t.Path() + "omail.db") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Attributes(t.Path() + "om.db"), INVALID_FILE_ATTRIBUTES);
}

TEST(SpeedRead, ADatabaseOfAnotherFilterGetsLinesForTheFilesItLacks) {
    TempFolder t;
    FillFolder(t);
    // As many lines as this listing has files, each naming a file of the folder at its size, but
    // notes.txt in place of x.jpeg: only x.jpeg is measured, and its line appended.
    const std::string stored = Joined({"\"archive.zip\",\"\",\".1\"", "\"b.gif\",\"32 x 16\",\"1.0\"",
                                       "\"notes.txt\",\"\",\".0\"", "\"png\",\"\",\".0\"",
                                       "\"td.bmp\",\"8 x 20\",\".1\"", "\"wide.png\",\"420 x 100\",\".5\""});
    WriteDatabase(t, stored);
    std::string folder = t.Path();
    const unsigned long opened = SpeedReadPicturesOpened();
    EXPECT_EQ(Shown(BuildSpeedReadFile(folder, PictureFilter, "")),
              "archive.zip||.1\nb.gif|32 x 16|1.0\npng||.0\ntd.bmp|8 x 20|.1\nWide.PNG|420 x 100|.5\nx.jpeg|210 x 50|2.1\n");
    // The sizes of b.gif, td.bmp and Wide.PNG come from their lines.
    EXPECT_EQ(SpeedReadPicturesOpened() - opened, 1u);
    // The notes.txt line is kept, although this filter does not list that file.
    EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"), stored + "\"x.jpeg\",\"210 x 50\",\"2.1\"\r\n");
}

TEST(SpeedRead, AChangedFolderOrADamagedLineMakesTheNextListingRebuildIt) {
    const struct {
        const char* what;
        std::function<void(const TempFolder&)> change;  // the folder after a first listing
        // Edits FolderLines into the database expected after the second listing; null means the
        // rebuild brings back the same lines.
        std::function<void(std::vector<std::string>&)> expected;
        // A rebuild measures unchanged pictures again: four in the fixture, five once new.gif is
        // added.
        unsigned long measured;
    } cases[] = {
        {"a file added", [](const TempFolder& t) { t.Write("new.gif", GifFile(5, 6, 10)); },
         [](std::vector<std::string>& l) { l.insert(l.begin() + 4, "\"new.gif\",\"5 x 6\",\".0\""); }, 5},
        {"a file removed", [](const TempFolder& t) { DeleteFileA((t.Path() + "notes.txt").c_str()); },
         [](std::vector<std::string>& l) { l.erase(l.begin() + 4); }, 4},
        {"a picture resized", [](const TempFolder& t) { t.Write("Wide.PNG", PngFile(420, 100, 1024)); },
         [](std::vector<std::string>& l) { l[9] = "\"wide.png\",\"420 x 100\",\"1.0\""; }, 4},
        {"a file made hidden", [](const TempFolder& t) { SetFileAttributesA((t.Path() + "png").c_str(), FILE_ATTRIBUTE_HIDDEN); },
         [](std::vector<std::string>& l) { l.erase(l.begin() + 5); }, 4},
        {"a line of two fields",
         [](const TempFolder& t) {
             std::vector<std::string> lines = FolderLines();
             lines[4] = "\"notes.txt\",\".0\"";
             WriteDatabase(t, Joined(lines));
         },
         nullptr, 4},
        {"a field past its width",
         [](const TempFolder& t) {
             std::vector<std::string> lines = FolderLines();
             // 65 blanks are more than the pixels field may hold.
             lines[4] = "\"notes.txt\",\"" + std::string(65, ' ') + "\",\".0\"";
             WriteDatabase(t, Joined(lines));
         },
         nullptr, 4},
        {"a name twice",
         [](const TempFolder& t) {
             std::vector<std::string> lines = FolderLines();
             // Overwrites the line of png, so the number of lines stays eleven and the count alone
             // does not give the damage away.
             lines[5] = lines[4];
             WriteDatabase(t, Joined(lines));
         },
         nullptr, 4},
        {"a line too many",
         [](const TempFolder& t) { WriteDatabase(t, Joined(FolderLines()) + "\"hidden.png\",\"1 x 1\",\".0\"\r\n"); },
         nullptr, 4},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, so one change cannot affect the next.
        TempFolder t;
        FillFolder(t);
        std::string folder = t.Path();
        // Replaces the fixture's stale database with a valid one, so what happens next is due to
        // the change alone.
        BuildSpeedReadFile(folder, AllFiles, "");
        c.change(t);
        // Read after the first listing, to leave its four measurements out of the difference.
        const unsigned long opened = SpeedReadPicturesOpened();
        BuildSpeedReadFile(folder, AllFiles, "");
        std::vector<std::string> lines = FolderLines();
        if (c.expected) c.expected(lines);
        EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"), Joined(lines)) << c.what;
        EXPECT_EQ(SpeedReadPicturesOpened() - opened, c.measured) << c.what;
        EXPECT_TRUE(Attributes(t.Path() + "omail.db") & FILE_ATTRIBUTE_HIDDEN) << c.what;
    }
}

TEST(SpeedRead, WithoutADatabaseEveryFileIsStillListedMeasured) {
    const struct {
        const char* what;
        // INVALID_HANDLE_VALUE means that there is nothing to close.
        std::function<HANDLE(const TempFolder&)> block;  // returns a handle to close afterwards
        bool folderNamedLikeIt;
    } cases[] = {
        {"omail.db is a folder", [](const TempFolder& t) {
             // The file has to go first, as a folder cannot take a name already in use.
             DeleteFileA((t.Path() + "omail.db").c_str());
             t.Folder("omail.db");
             return INVALID_HANDLE_VALUE;
         }, true},
        {"a stale omail.db that cannot be deleted", [](const TempFolder& t) {
             SetFileAttributesA((t.Path() + "omail.db").c_str(), FILE_ATTRIBUTE_NORMAL);
             // Reading and writing are shared and deleting is not, so deletion is what fails. The
             // later comparison with the old bytes shows that the listing does not write into the
             // file instead.
             return Hold(t.Path() + "omail.db", FILE_SHARE_READ | FILE_SHARE_WRITE);
         }, false},
    };
    for (const auto& c : cases) {
        TempFolder t;
        FillFolder(t);
        const std::string before = FileOrMissing(t.Path() + "omail.db");
        HANDLE held = c.block(t);
        BoxAnswers boxes;
        // Nothing could be stored in the first round, so the second has to measure all four
        // pictures again.
        for (int round = 0; round < 2; ++round) {
            std::string folder = t.Path();
            const unsigned long opened = SpeedReadPicturesOpened();
            EXPECT_EQ(Shown(BuildSpeedReadFile(folder, AllFiles, "")), FolderEntries) << c.what;
            EXPECT_EQ(SpeedReadPicturesOpened() - opened, PicturesInFolder) << c.what;
        }
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        if (c.folderNamedLikeIt)
            EXPECT_TRUE(Attributes(t.Path() + "omail.db") & FILE_ATTRIBUTE_DIRECTORY);
        else
            EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"), before) << c.what;
        // FillFolder makes sixteen names, the folder sub.png included; without om.db that leaves
        // fifteen.
        EXPECT_EQ(NamesIn(t.Path()).size(), 15u) << c.what;  // om.db gone, no temporary file left behind
        EXPECT_TRUE(boxes.Texts().empty()) << c.what;
    }
}

TEST(SpeedRead, AFullDiskLeavesNoDatabaseAndAllTheFilesListed) {
    TempFolder t;
    FillFolder(t);
    std::string folder = t.Path();
    {
        // Lives in its own block, so that the disk is back to normal before the folder is
        // examined.
        testing_support::FullDisk disk(0);
        EXPECT_EQ(Shown(BuildSpeedReadFile(folder, AllFiles, "")), FolderEntries);
    }
    // The stale database is gone as well, rather than left to describe the wrong files.
    EXPECT_EQ(Attributes(t.Path() + "omail.db"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(NamesIn(t.Path()).size(), 14u);  // the fixture's names less om.db and omail.db
}

TEST(SpeedRead, APictureThatCannotBeOpenedIsListedWithoutPixelsAndWithoutABox) {
    TempFolder t;
    t.Write("a.gif", GifFile(3, 4, 600));
    t.Write("b.png", PngFile(5, 6, 40));
    // Blocks opening a.gif but not finding its size: 600 / 1024 = 0.59 is still listed as .6.
    HANDLE held = Hold(t.Path() + "a.gif", 0);
    BoxAnswers boxes;
    std::string folder = t.Path();
    const std::string shown = Shown(BuildSpeedReadFile(folder, PictureFilter, ""));
    CloseHandle(held);
    EXPECT_EQ(shown, "a.gif||.6\nb.png|5 x 6|.0\n");
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(SpeedRead, AMissingFolderFallsBackAndAFolderWithoutMatchesIsLeftAlone) {
    TempFolder t, fallback;
    fallback.Write("one.txt", "12345");
    std::string folder = t.Path() + "gone";
    // Cuts off the closing backslash; the check of folder below expects it to be put back.
    const std::string fallbackFolder = fallback.Path().substr(0, fallback.Path().size() - 1);
    EXPECT_EQ(Shown(BuildSpeedReadFile(folder, ".txt.zip", fallbackFolder)), "one.txt||.0\n");
    EXPECT_EQ(folder, fallback.Path());

    // No matching file: an empty list, the database neither read nor written; om.db goes all the same.
    FillFolder(t);
    const std::string stale = FileOrMissing(t.Path() + "omail.db");
    // Also given without its backslash, which is added even when no file matches.
    folder = t.Path().substr(0, t.Path().size() - 1);
    EXPECT_TRUE(BuildSpeedReadFile(folder, ".xyz", fallbackFolder).empty());
    EXPECT_EQ(folder, t.Path());
    EXPECT_EQ(FileOrMissing(t.Path() + "omail.db"), stale);
    EXPECT_EQ(Attributes(t.Path() + "om.db"), INVALID_FILE_ATTRIBUTES);
}

TEST(SpeedRead, FileSizeOfAndTheBuiltInPlayerPicture) {
    TempFolder t;
    // The size is in exact bytes, not rounded to KB.
    EXPECT_EQ(FileSizeOf(t.Write("a.bin", std::string(1536, 'a'))), 1536u);
    EXPECT_EQ(FileSizeOf(t.Path() + "missing.bin"), 0u);

    // The path is global to the program and is put back at the end. The checks between are
    // EXPECTs, which do not leave the test early, so a failed one cannot skip that.
    const std::string kept = AppPaths.RecPicturePath;
    // An older, read-only copy is there already, so WriteRecPicture has to replace it in spite of
    // the attribute.
    AppPaths.RecPicturePath = t.Write("om-rec.jpg", "old", FILE_ATTRIBUTE_READONLY);
    WriteRecPicture();
    EXPECT_EQ(FileOrMissing(AppPaths.RecPicturePath), JpegFile());
    std::string width, height;
    EXPECT_TRUE(MeasurePicture(AppPaths.RecPicturePath, width, height));
    // The same bytes serve as x.jpeg in the fixture, where 210 x 50 is expected too.
    EXPECT_EQ(width + " x " + height, "210 x 50");
    AppPaths.RecPicturePath = kept;
}

}  // namespace
