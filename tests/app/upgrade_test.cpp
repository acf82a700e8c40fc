/*
 * Runs UpgradeDataFiles inside the test process on two temporary folders and compares the files it
 * leaves, byte by byte. The fixture points the global folder and path variables at those folders,
 * and this must happen before the call because the upgrade takes its places from them. Each test
 * builds files in an older layout at fixed offsets, runs the upgrade and reads the new files back,
 * and several also check the paths it chose. The record builders fill text fields with blanks to
 * their full width, so one shifted byte makes a comparison fail.
 */
#include <gtest/gtest.h>
#include "base/paths.h"
#include "base/settings.h"
#include "app/upgrade.h"
#include "contacts/address_book.h"
#include "receive/accounts.h"
#include "support/box_answers.h"
#include "support/program_folder.h"

using testing_support::PathExists;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::WriteBytes;

namespace {

// A program folder and a stand-in for the Windows folder, both empty at the start.
class UpgradeTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
        // program ends in a backslash and windows does not, so the tests add one themselves when
        // they name a file in the Windows folder.
        program = root + "Program\\";
        windows = root + "Windows";
        // The order matters: CreateDirectoryA needs the parent to exist, so OM_Data comes before
        // OM_Photos.
        for (const std::string& folder : {program, windows, program + "OM_Data", program + "OM_Data\\OM_Photos"})
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ProgramFolder = program;
        WindowsFolder = windows;
        // The set is emptied before it is filled from the new program folder, so no path of an
        // earlier test remains in it.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, program);
        // Both paths are results of the upgrade. Cleared here, they cannot pass a check with a
        // value left by an earlier test.
        AccountFilePath.clear();
        SettingsFilePath.clear();
    }
    // GoogleTest calls this even when an assertion has ended the test early, so the temporary
    // folders are removed then too.
    void TearDown() override { testing_support::DeleteTree(root); }

    // A file that cannot be read is recorded as a failure, but the test goes on. Callers that cut
    // the result into fields therefore assert its size first.
    std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(path, bytes)) << path;
        return bytes;
    }

    std::string root, program, windows;
};

// Gives exactly width characters: longer text is cut and shorter text is filled with blanks.
// Padded("Home", 30) is the word followed by 26 blanks.
std::string Padded(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// An address book record with a name and a photo field; the rest blank.
std::string BookRecord(const std::string& address, const std::string& name, const std::string& photo) {
    // The record is 768 bytes long: the closing "|\r\n" starts at 765 and takes the last three.
    // Each replacement is as long as the part it replaces, so later offsets do not move.
    std::string record(AddressRecordSize, ' ');
    record.replace(0, 64, Padded(address, 64));
    record.replace(64, 64, Padded(name, 64));
    record.replace(576, 64, Padded(photo, 64));
    record.replace(765, 3, "|\r\n");
    return record;
}

}  // namespace

TEST_F(UpgradeTest, AFreshInstallKeepsAccountsAndSettingsInTheProgramFolder) {
    UpgradeDataFiles();
    EXPECT_EQ(AccountFilePath, program + "om-srv50.dat");
    EXPECT_EQ(SettingsFilePath, program + "om-data.ini");
    // With no file to take over, the upgrade must not create anything in the Windows folder
    // either.
    EXPECT_TRUE(Snapshot(windows).empty());
}

TEST_F(UpgradeTest, FilesOfTheWindowsFolderMoveIntoTheProgramFolderUnlessItHasItsOwn) {
    // 532 bytes are two account records of 266 each. Their content is no valid account, which does
    // not matter here because the file is moved and not converted.
    std::string accounts(532, 'a'), settings = "[Name]\r\nYourName=Me\r\n";
    ASSERT_TRUE(WriteBytes(windows + "\\om-srv50.dat", accounts));
    ASSERT_TRUE(WriteBytes(windows + "\\om-data.ini", settings));
    // Only the settings exist in both places, so one call shows both outcomes: the accounts move
    // and the settings do not.
    ASSERT_TRUE(WriteBytes(program + "om-data.ini", "mine"));
    UpgradeDataFiles();
    EXPECT_EQ(Read(program + "om-srv50.dat"), accounts);
    EXPECT_FALSE(PathExists(windows + "\\om-srv50.dat"));
    // The program folder's own settings win; the Windows folder's copy stays where it is.
    EXPECT_EQ(Read(program + "om-data.ini"), "mine");
    EXPECT_EQ(Read(windows + "\\om-data.ini"), settings);
    EXPECT_EQ(AccountFilePath, program + "om-srv50.dat");
    EXPECT_EQ(SettingsFilePath, program + "om-data.ini");
}

TEST_F(UpgradeTest, OlderAccountFilesAreConvertedIntoTheProgramFolder) {
    // This older record has 260 bytes: a title of 30, two single characters, two server names of
    // 64, a login of 63, one more character, a field of 32 and a port of 4.
    std::string old(260, ' ');
    old.replace(0, 30, Padded("Home", 30));
    old[30] = '1';
    old[31] = '1';
    old.replace(32, 64, Padded("pop.home.test", 64));
    old.replace(96, 64, Padded("smtp.home.test", 64));
    old.replace(160, 63, Padded("me", 63));
    old[223] = '0';
    old.replace(224, 32, Padded("Xy#3", 32));
    old.replace(256, 4, "995 ");
    // The same record is written twice, so the second copy shows that reading advances by 260
    // bytes and writing by 266.
    ASSERT_TRUE(WriteBytes(windows + "\\om-srv40.dat", old + old));
    UpgradeDataFiles();

    std::string converted = Read(program + "om-srv50.dat");
    // The size is asserted before the parts are taken, because substr throws when its start lies
    // past the end of the string.
    ASSERT_EQ(converted.size(), 2 * sizeof(AccountRecord));
    // The new record has four single characters after the title and a login of 64, and it ends
    // with a second port that the old one lacks, filled in as 25. That makes 30 + 4 + 3 * 64 + 32
    // + 4 + 4 = 266 bytes.
    std::string expected = Padded("Home", 30) + "1" + "1" + "0" + "0" + Padded("pop.home.test", 64) +
                           Padded("smtp.home.test", 64) + Padded("me", 64) + Padded("Xy#3", 32) + "995 " + "25  ";
    EXPECT_EQ(converted.substr(0, 266), expected);
    EXPECT_EQ(converted.substr(266), expected);
    EXPECT_FALSE(PathExists(windows + "\\om-srv40.dat"));
    EXPECT_EQ(AccountFilePath, program + "om-srv50.dat");
}

TEST_F(UpgradeTest, TheOldestAccountFormatGetsDefaultsForWhatItLacks) {
    // The oldest record has 196 bytes: a title of 31, one single character, a server name and a
    // login of 64 each, a field of 32 and a port of 4. It has no place for an SMTP server.
    std::string old(196, ' ');
    old.replace(0, 31, Padded("A title of thirty-one letters!!", 31));
    old[31] = '1';
    old.replace(32, 64, Padded("pop.old.test", 64));
    old.replace(96, 64, Padded("olduser", 64));
    old.replace(160, 32, Padded("Sc#", 32));
    old.replace(192, 4, "110 ");
    ASSERT_TRUE(WriteBytes(windows + "\\om-servr.dat", old));
    UpgradeDataFiles();
    // The title loses its 31st character because the new field holds 30. The '1' stays at offset
    // 31 with '0' in the single characters around it, and the SMTP server gets a placeholder text
    // and port 25.
    std::string expected = std::string("A title of thirty-one letters!") + "0" + "1" + "0" + "0" +
                           Padded("pop.old.test", 64) + Padded("SMTP address here...!", 64) + Padded("olduser", 64) +
                           Padded("Sc#", 32) + "110 " + "25  ";
    EXPECT_EQ(Read(program + "om-srv50.dat"), expected);
    EXPECT_FALSE(PathExists(windows + "\\om-servr.dat"));
}

TEST_F(UpgradeTest, TheOldAddressBookIsConvertedAndSorted) {
    // Builds a record of the old book, 640 bytes with the end mark at 637. The new record is 128
    // bytes longer, so the fields behind the greeting at 384 move.
    auto old = [](const std::string& address, const std::string& closing) {
        std::string record(640, ' ');
        record.replace(0, 64, Padded(address, 64));
        record.replace(64, 64, Padded("Name of " + address, 64));
        record.replace(384, 64, Padded("Hello", 64));
        record.replace(448, 64, Padded(closing, 64));
        record.replace(512, 64, Padded("tag", 64));
        record.replace(576, 61, Padded("smtp.example.test", 61));
        record.replace(637, 3, "|\r\n");
        return record;
    };
    // The records are written in descending order, so amy@test in first place proves the sorting.
    ASSERT_TRUE(WriteBytes(program + "om-book.dat", old("zed@test", "Bye Z") + old("amy@test", "Bye A")));
    UpgradeDataFiles();

    std::string book = Read(program + "om-abook.dat");
    ASSERT_EQ(book.size(), 2 * AddressRecordSize);
    std::string first = book.substr(0, AddressRecordSize);
    EXPECT_EQ(first.substr(0, 64), Padded("amy@test", 64));
    EXPECT_EQ(first.substr(384, 64), Padded("Hello", 64));
    // This field is new and gets a fixed text. It pushes the closing from 448 to 512, the tag from
    // 512 to 640 and the server name from 576 to 704.
    EXPECT_EQ(first.substr(448, 64), Padded("You wrote", 64));
    EXPECT_EQ(first.substr(512, 64), Padded("Bye A", 64));
    EXPECT_EQ(first.substr(640, 64), Padded("tag", 64));
    EXPECT_EQ(first.substr(704, 61), Padded("smtp.example.test", 61));
    EXPECT_EQ(first.substr(765), "|\r\n");
    EXPECT_FALSE(PathExists(program + "om-book.dat"));
    EXPECT_EQ(AppPaths.AddressBookPath, program + "om-abook.dat");
}

TEST_F(UpgradeTest, PhotoNamesAreFilledFromTheContactNamesWhenTheFirstDecidingRecordLacksOne) {
    std::string photos = program + "OM_Data\\OM_Photos\\";
    ASSERT_TRUE(WriteBytes(photos + "Jane Doe.jpg", "x"));
    ASSERT_TRUE(WriteBytes(photos + "Bob.gif", "x"));
    std::string withZeros = BookRecord("joe@test", "Joe", "old.jpg");
    // Offset 67 is the first byte after "Joe" in the name field that starts at 64. The zero bytes
    // must come out as blanks, which the last check of this test confirms.
    withZeros.replace(64 + 3, 3, std::string(3, '\0'));  // "Joe" followed by zero bytes
    // Jane's empty photo field is the first to decide, and it asks for the filling. Bob's x.jpg
    // does not exist, so it is replaced by the picture that carries his name.
    std::string book = BookRecord("jane@test", "Jane Doe", "") + BookRecord("bob@test", "Bob", "x.jpg") +
                       withZeros + BookRecord("nobody@test", "", "");
    ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath, book));
    UpgradeDataFiles();

    std::string after = Read(AppPaths.AddressBookPath);
    ASSERT_EQ(after.size(), book.size());
    // The names found are stored in lower case although the files are called Jane Doe.jpg and
    // Bob.gif. Joe has no picture and the last record has no name, so both get "No Photo".
    const char* photoNames[] = {"jane doe.jpg", "bob.gif", "No Photo", "No Photo"};
    for (size_t n = 0; n < 4; ++n)
        EXPECT_EQ(after.substr(n * AddressRecordSize + 576, 64), Padded(photoNames[n], 64)) << n;
    EXPECT_EQ(after.substr(2 * AddressRecordSize + 64, 64), Padded("Joe", 64));
}

TEST_F(UpgradeTest, AnAddressBookThatAlreadyHasPhotoNamesIsLeftAlone) {
    std::string photos = program + "OM_Data\\OM_Photos\\";
    ASSERT_TRUE(WriteBytes(photos + "ann.jpg", "x"));
    // The first record decides: an existing photo lets the test go on, "No Photo" ends it.
    std::string book = BookRecord("ann@test", "Ann", "ann.jpg") + BookRecord("x@test", "X", "No Photo") +
                       BookRecord("y@test", "Y", "");
    ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath, book));
    UpgradeDataFiles();
    // The third record's empty photo field has to stay empty, since the second record has already
    // ended the test. Comparing the whole book shows that no other field was touched.
    EXPECT_EQ(Read(AppPaths.AddressBookPath), book);
}

// Once the first deciding record asks for it, only the photo fields that are empty or name a
// missing file are filled; a photo that is there and "No Photo" stay, in whatever order they come.
TEST_F(UpgradeTest, OnlyEmptyOrMissingPhotoFieldsAreFilledFromTheContactNames) {
    std::string photos = program + "OM_Data\\OM_Photos\\";
    for (const char* file : {"Ann.jpg", "portrait.jpg", "Cy.bmp"}) ASSERT_TRUE(WriteBytes(photos + file, "x"));
    struct Row {
        const char* name;
        const char* photo;
        const char* after;
    };
    // In the second book an existing photo lets the search go on to gone.jpg, which starts the
    // filling. Ann keeps "No Photo" there although Ann.jpg exists, and Dan gets it for want of a
    // picture. In the third book a field of blanks counts as empty.
    const std::vector<std::vector<Row>> books = {
        {{"Ann", "", "ann.jpg"}, {"Bea", "portrait.jpg", "portrait.jpg"}, {"Cy", "No Photo", "No Photo"}},
        {{"Bea", "portrait.jpg", "portrait.jpg"}, {"Cy", "gone.jpg", "cy.bmp"}, {"Ann", "No Photo", "No Photo"},
         {"Dan", "", "No Photo"}},
        {{"Cy", "gone.gif", "cy.bmp"}, {"Ann", "portrait.jpg", "portrait.jpg"}, {"Eve", "  ", "No Photo"}},
    };
    for (size_t b = 0; b < books.size(); ++b) {
        std::string book;
        for (const Row& row : books[b]) book += BookRecord(std::string(row.name) + "@test", row.name, row.photo);
        // Each book replaces the one before it in the same folder, while the pictures stay the
        // same.
        ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath, book));
        UpgradeDataFiles();
        const std::string after = Read(AppPaths.AddressBookPath);
        ASSERT_EQ(after.size(), book.size()) << b;
        for (size_t n = 0; n < books[b].size(); ++n)
            EXPECT_EQ(after.substr(n * AddressRecordSize + 576, 64), Padded(books[b][n].after, 64)) << b << " " << n;
        // A second start finds nothing more to do.
        UpgradeDataFiles();
        // After the first pass every photo field names an existing file or holds "No Photo", so no
        // field is left that would ask for filling.
        EXPECT_EQ(Read(AppPaths.AddressBookPath), after) << b;
    }
}

// An old file whose last record is cut short: the whole records are converted, the partial one is
// reported, and the old file stays so that nothing of it is lost.
TEST_F(UpgradeTest, APartialLastRecordIsReportedAndTheOldFileKept) {
    // Most fields stay blank because this test looks at record counts and file sizes, not at
    // converted fields.
    std::string account(260, ' ');
    account.replace(0, 30, Padded("Home", 30));
    std::string person(640, ' ');
    person.replace(0, 64, Padded("amy@test", 64));
    person.replace(637, 3, "|\r\n");
    struct Case {
        std::string oldFile, newFile, whole;
        size_t oldLength, newLength;
    };
    const Case cases[] = {
        {windows + "\\om-srv40.dat", program + "om-srv50.dat", account, 260, sizeof(AccountRecord)},
        {program + "om-book.dat", program + "om-abook.dat", person, 640, AddressRecordSize},
    };
    for (const Case& c : cases) {
        // More than half a record: rounding the count would have padded it into a third record.
        const std::string bytes = c.whole + c.whole + c.whole.substr(0, c.oldLength * 3 / 4);
        // The account file is 2 * 260 + 195 = 715 bytes long and the book 2 * 640 + 480 = 1760.
        // Whole division gives two records for each.
        ASSERT_TRUE(WriteBytes(c.oldFile, bytes));
        // Must exist before the upgrade runs, so that its message box is answered with OK instead
        // of waiting for a user.
        BoxAnswers boxes{"OK"};
        UpgradeDataFiles();
        EXPECT_EQ(Read(c.newFile).size(), 2 * c.newLength) << c.oldFile;
        EXPECT_EQ(Read(c.oldFile), bytes);
        // Exactly one box is expected in each round. The first round's old account file is still
        // in place during the second, so this also shows that it is not reported again. The
        // assertion guards the access to the first text below.
        ASSERT_EQ(boxes.Texts().size(), 1u) << c.oldFile;
        // The numbers in the message are 195 of 260 for the accounts and 480 of 640 for the book.
        EXPECT_NE(boxes.Texts()[0].find("The last record of " + c.oldFile + " is incomplete (" +
                                        std::to_string(c.oldLength * 3 / 4) + " of " + std::to_string(c.oldLength) +
                                        " bytes)"),
                  std::string::npos)
            << boxes.Texts()[0];
    }
}

TEST_F(UpgradeTest, ThemeHistoryFilesOfEarlierVersionsAreDeleted) {
    // All three files are created first, so their absence after the upgrade can only come from a
    // deletion.
    for (const char* name : {"om-theme.hst", "om-history.dat", "om-theme.tmp"})
        ASSERT_TRUE(WriteBytes(program + name, "old"));
    UpgradeDataFiles();
    for (const char* name : {"om-theme.hst", "om-history.dat", "om-theme.tmp"})
        EXPECT_FALSE(PathExists(program + name)) << name;
}
