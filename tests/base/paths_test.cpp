/*
 * Checks how the program's file paths are derived from the folder it runs in, and how a start's
 * command line is cut down to its arguments. The free functions are tested as tables of input and
 * expected output, where the input is printed with a failure. The path sets need a real folder,
 * because some paths depend on whether a file exists: the fixture makes a temporary tree, fills a
 * fresh AppPathSet from it in a fixed order of calls, and deletes the tree afterwards. Comparisons
 * are exact, including the upper and lower case of each name.
 */
#include <gtest/gtest.h>
#include "base/paths.h"
#include "support/program_folder.h"

using testing_support::WriteBytes;

// The folder keeps its closing backslash, so a file name can be added to it directly. A path
// without a backslash is not cut at all: "OML.EXE" becomes "OML.EXE\". A file in the root gives
// "C:\".
TEST(ProgramFolderOf, KeepsThePathUpToItsLastBackslashOrAppendsOne) {
    struct Case {
        const char* modulePath;
        const char* folder;
    } cases[] = {
        {"C:\\Mail\\OML.exe", "C:\\Mail\\"},
        {"C:\\Program Files\\Ostra Mail\\oml.exe", "C:\\Program Files\\Ostra Mail\\"},
        {"OML.EXE", "OML.EXE\\"},
        {"C:\\OML.exe", "C:\\"},
    };
    // The streamed path is printed when a row fails, since the loop would otherwise not show which
    // input it was.
    for (const Case& c : cases) EXPECT_EQ(ProgramFolderOf(c.modulePath), c.folder) << c.modulePath;
}

// The name counts anywhere in the path, also inside a longer folder name such as "My Om_Data
// Copy". It has to be complete, though: "om_dat" lacks its last letter and "OM-Data" has a hyphen
// for the underscore, so both pass.
TEST(IsWrongInstallFolder, RefusesAnyFolderNamingOmDataInAnyCase) {
    struct Case {
        const char* folder;
        bool wrong;
    } cases[] = {
        {"C:\\Mail\\", false},
        {"C:\\Mail\\OM_DATA\\", true},
        {"C:\\Mail\\om_data\\x\\", true},
        {"C:\\My Om_Data Copy\\", true},
        {"C:\\om_dat\\", false},
        {"C:\\OM-Data\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWrongInstallFolder(c.folder), c.wrong) << c.folder;
}

// A quoted program name ends at its closing quote, so the blank in "Mail Program" doesn't split
// it; an unquoted one ends at the first blank. Blanks around the arguments go, while those inside
// stay: "  D:\X.IMF  " gives "d:\x.imf", but "my card.omf" keeps its blank. No arguments, or an
// empty line, gives an empty string.
TEST(CommandLineArguments, DropsTheProgramNameAndLowerCasesTheRest) {
    struct Case {
        const char* full;
        const char* arguments;
    } cases[] = {
        {"\"C:\\Mail\\OML.exe\"", ""},
        {"\"C:\\Mail Program\\oml.exe\" C:\\Letters\\My Card.OMF", "c:\\letters\\my card.omf"},
        {"C:\\Mail\\OML.exe   D:\\X.IMF  ", "d:\\x.imf"},
        {"OML.exe", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLineArguments(c.full), c.arguments) << c.full;
}

namespace {

// Gives each test its own program folder with the subfolders where an optional file may lie. No
// optional file exists at the start; a test that wants one writes it.
class FixedPaths : public testing::Test {
protected:
    void SetUp() override {
        // The path comes with its closing backslash, which the plain joining of names below relies
        // on. The capitals in the name matter too: they make a lower-cased path differ from one
        // that keeps the folder as given.
        folder = testing_support::NewTempFolderPath("Oml Paths");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        // Parents come before children, because CreateDirectoryA makes one level and fails if the
        // level above is missing.
        for (const char* sub : {"om_data", "om_data\\om_system", "om_data\\om_system\\om_help"})
            ASSERT_TRUE(CreateDirectoryA((folder + sub).c_str(), nullptr));
    }
    void TearDown() override { testing_support::DeleteTree(folder); }

    // Fills a new set on every call, so a second call after files were added shows what the
    // setters find then, with nothing carried over from the first.
    AppPathSet Compute() const {
        AppPathSet paths;
        SetPathGroup1(paths, folder);
        SetPathGroup2(paths, folder);
        SetPathGroup3(paths, folder);
        SetPathGroup4(paths, folder);
        SetHelpPaths(paths, folder);
        return paths;
    }

    std::string folder;
};

}  // namespace

// Pins the relative path of each entry that is just folder plus name. Folder entries differ in
// their ending: PhotoFolder closes with a backslash, while TempFolder and PackageTempFolder don't,
// so code that joins a file name to those two has to add one.
TEST_F(FixedPaths, EveryPathIsTheProgramFolderPlusItsRelativePath) {
    AppPathSet p = Compute();
    struct Row {
        const char* name;
        // A reference into p, not a copy, so p has to live as long as the table does.
        const std::string& value;
        const char* relative;
    } rows[] = {
        {"PhotoFolder", p.PhotoFolder, "OM_Data\\OM_Photos\\"},
        {"NoPhotoPicturePath", p.NoPhotoPicturePath, "OM_Data\\OM_Photos\\om-no_photo.jpg"},
        {"SignatureFolder", p.SignatureFolder, "OM_Data\\OM_SigFiles\\"},
        {"StunnelExePath", p.StunnelExePath, "om_data\\om_system\\stunnel.exe"},
        {"StunnelConfigPath", p.StunnelConfigPath, "om_data\\om_system\\stunnel.conf"},
        {"AddressBookPath", p.AddressBookPath, "om-abook.dat"},
        {"TempBitmapPath", p.TempBitmapPath, "OM_Data\\OM_System\\OM_Temp\\om.bmp"},
        {"RunListPath", p.RunListPath, "OM_Data\\OM_System\\om_progs.dat"},
        {"ThemeFilePath", p.ThemeFilePath, "om-theme.dat"},
        {"ThemeHistoryPath", p.ThemeHistoryPath, "om-hist.dat"},
        {"WorkingThemePath", p.WorkingThemePath, "om-theme.tmp"},
        {"ThemePicsFolder", p.ThemePicsFolder, "om_data\\om_system\\ThemePics\\"},
        {"WorkHtmlPath", p.WorkHtmlPath, "om.htm"},
        {"ThumbnailPagePath", p.ThumbnailPagePath, "om-thumb.htm"},
        {"ObsoleteScrollbarPath", p.ObsoleteScrollbarPath, "OM_Data\\OM_System\\om_scroll.dat"},
        {"ThemeScrollbarPath", p.ThemeScrollbarPath, "OM_Data\\OM_System\\om_sbar.dat"},
        {"PageScrollbarPath", p.PageScrollbarPath, "OM_Data\\OM_System\\om_mbar.dat"},
        {"ScrollbarPreviewPath", p.ScrollbarPreviewPath, "OM_Data\\OM_System\\om_scroll.htm"},
        {"MostUsedFoldersPath", p.MostUsedFoldersPath, "OM_Data\\OM_System\\om_pfolders.dat"},
        {"MostUsedMailboxesPath", p.MostUsedMailboxesPath, "OM_Data\\OM_System\\om_ifolders.dat"},
        {"WizardSettingsPath", p.WizardSettingsPath, "OM_Data\\OM_System\\om-wizard.ini"},
        {"SlideListPath", p.SlideListPath, "OM_Data\\OM_System\\om_slides.dat"},
        {"CaptureProgramsPath", p.CaptureProgramsPath, "OM_Data\\OM_System\\om_capt.dat"},
        {"GreetingCardPath", p.GreetingCardPath, "OM_Data\\OM_System\\om_gcard.ini"},
        {"CardPagePath", p.CardPagePath, "om_data\\om_system\\gcard.htm"},
        {"BackgroundPicturePath", p.BackgroundPicturePath, "om.bmp"},
        {"LogoPicturePath", p.LogoPicturePath, "om_data\\om_system\\omlogo.jpg"},
        {"RecPicturePath", p.RecPicturePath, "om_data\\om_system\\om-rec.jpg"},
        {"SmileyPicturePaths[0]", p.SmileyPicturePaths[0], "om_data\\om_system\\om-smileycry.gif"},
        {"SmileyPicturePaths[1]", p.SmileyPicturePaths[1], "om_data\\om_system\\om-smileykiss.gif"},
        {"SmileyPicturePaths[2]", p.SmileyPicturePaths[2], "om_data\\om_system\\om-smileylaugh.gif"},
        {"SmileyPicturePaths[3]", p.SmileyPicturePaths[3], "om_data\\om_system\\om-smileyoh.gif"},
        {"SmileyPicturePaths[4]", p.SmileyPicturePaths[4], "om_data\\om_system\\om-smileysad.gif"},
        {"SmileyPicturePaths[5]", p.SmileyPicturePaths[5], "om_data\\om_system\\om-smileythink.gif"},
        {"SmileyPicturePaths[6]", p.SmileyPicturePaths[6], "om_data\\om_system\\om-smileytongue.gif"},
        {"SmileyPicturePaths[7]", p.SmileyPicturePaths[7], "om_data\\om_system\\om-smileywink.gif"},
        {"TempFolder", p.TempFolder, "om_data\\om_system\\om_temp"},
        {"PackageTempFolder", p.PackageTempFolder, "om_data\\om_system\\omf_temp"},
        {"WysiwygDataPath", p.WysiwygDataPath, "om_data\\om_system\\ome.dat"},
        {"ThemeRollbackPath", p.ThemeRollbackPath, "om-theme.rbk"},
        {"WebArchivePath", p.WebArchivePath, "om.mht"},
        {"WebArchiveTempPath", p.WebArchiveTempPath, "om_.mht"},
        {"MessageCopyPath", p.MessageCopyPath, "om.eml"},
        {"LogFilePath", p.LogFilePath, "om-log.txt"},
        {"BlackListPath", p.BlackListPath, "om-black.dat"},
        {"WhiteListPath", p.WhiteListPath, "om-white.dat"},
        {"BlockedDomainsPath", p.BlockedDomainsPath, "om-dom.dat"},
        {"StoredColorSchemePath", p.StoredColorSchemePath, "om-color.txt"},
        {"NotesFilePath", p.NotesFilePath, "om-notes.txt"},
        {"CalendarProgramPath", p.CalendarProgramPath, "calendar\\kalender.exe"},
        {"CurrentMailboxFolder", p.CurrentMailboxFolder, "om_data\\mailbox\\inbox\\"},
        {"RulesPath", p.RulesPath, "om_data\\om_system\\om_rules.txt"},
        {"HelpStylePath", p.HelpStylePath, "om_data\\om_system\\om_help\\om-info.css"},
    };
    // The comparison respects case, so "OM_Data" and "om_data" are not interchangeable here
    // although Windows would open the same folder.
    for (const Row& row : rows) EXPECT_EQ(row.value, folder + row.relative) << row.name;

    // Lower-cased as a whole, program folder included.
    std::string lower = LowerTrimmed(folder);
    // Guards the two checks after it. If the temporary folder's path were in lower case already,
    // they would pass even without any lower-casing.
    EXPECT_NE(lower, folder);
    EXPECT_EQ(p.WysiwygEditorPath, lower + "ome.exe");
    EXPECT_EQ(p.WysiwygLibraryPath, lower + "ome.dll");
}

// Computes the paths twice, before and after the three files exist. Missing files give an empty
// path for the colour chart and cabarc, but the help index falls back to the online address, so it
// is never empty here.
TEST_F(FixedPaths, OptionalFilesGiveTheirPathsOnlyWhenPresent) {
    AppPathSet without = Compute();
    EXPECT_EQ(without.ColorChartPath, "");
    EXPECT_EQ(without.CabarcPath, "");
    EXPECT_EQ(without.HelpIndexPath, OnlineHelpAddress);

    ASSERT_TRUE(WriteBytes(folder + "om_data\\om_system\\colorchart.htm", "x"));
    ASSERT_TRUE(WriteBytes(folder + "cabarc.exe", "x"));
    ASSERT_TRUE(WriteBytes(folder + "om_data\\om_system\\om_help\\om_help90.htm", "x"));
    // Has to be computed again: the files are looked for while the set is filled, so the earlier
    // set still holds the values for their absence.
    AppPathSet with = Compute();
    std::string lower = LowerTrimmed(folder);
    // The chart and cabarc paths are lower-cased together with the program folder, whereas the
    // help index below keeps the folder's own spelling.
    EXPECT_EQ(with.ColorChartPath, lower + "om_data\\om_system\\colorchart.htm");
    EXPECT_EQ(with.CabarcPath, lower + "cabarc.exe");
    EXPECT_EQ(with.HelpIndexPath, folder + "om_data\\om_system\\om_help\\om_help90.htm");
}
