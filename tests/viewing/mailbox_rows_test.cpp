// The mailbox list's pure side: rows from index records, the marks in file names, the viewed
// folders file, the command lists and the questions.
#include "viewing/mailbox_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits a row at each 0xFF, the separator between grid cells. N separators give N + 1 cells, so
// an empty row gives one empty cell and a separator at the end gives an empty last one. The cell
// count can therefore show a missing or extra separator.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t sep = row.find('\xFF', start);
        cells.push_back(row.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) return cells;
        start = sep + 1;
    }
}

}  // namespace

// Each row has 14 cells: seven mark columns, then sender, subject, size, date, sort date, path and
// size key. The order matters, because the checks below read the cells by index.
TEST(MailboxRows, RowHoldsTheRecordTrimmedWithTheDateCutToMinutes) {
    struct Case {
        const char* date;
        const char* size;
        const char* shownDate;
        // The size as a 12-character sort key: zeros fill it on the left, so that comparing texts
        // orders sizes with the same grouping. "1,024 K" has 7 characters and gets five zeros;
        // "123,456,789 K" has 13 and loses its first.
        const char* sizeKey;
    } cases[] = {
        {"Mar 05, 2007. 09:14:33", "1,024 K", "Mar 05, 2007. 09:14", "000001,024 K"},
        {"Mar 05, 2007. 09:14", "12 K", "Mar 05, 2007. 09:14", "0000000012 K"},
        {"Unsent.", "0 K", "Unsent.", "0000000000 K"},
        {"", "123,456,789 K", "", "23,456,789 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // The fields carry blanks around them, as fixed-width records would. The size key must be
        // built from the trimmed size, or its two trailing blanks would take up two of the 12
        // places.
        MailboxIndexRecord record{"C:\\m\\Inbox\\--09-01-05 1422331 Hi.eml   ", std::string(c.size) + "  ",
                                  "  Ann <a@x.test>", "Hi there ", std::string(c.date) + "   ", "2007030509:14"};
        const std::vector<std::string> cells = Cells(MailboxRowText(record));
        // Stops the case here if the count is wrong, since the checks below index up to cell 13.
        ASSERT_EQ(cells.size(), 14u);
        // An unset mark is one blank, not an empty text; code that reads a mark has to accept " "
        // as none.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(cells[i], " ");
        EXPECT_EQ(cells[7], "Ann <a@x.test>");
        EXPECT_EQ(cells[8], "Hi there");
        EXPECT_EQ(cells[9], c.size);
        EXPECT_EQ(cells[10], c.shownDate);
        EXPECT_EQ(cells[11], "2007030509:14");
        EXPECT_EQ(cells[12], "C:\\m\\Inbox\\--09-01-05 1422331 Hi.eml");
        EXPECT_EQ(cells[13], c.sizeKey);
        EXPECT_EQ(cells[13].size(), 12u);
    }
}

TEST(MailboxRows, MarksAndFlagLettersChangeOneCharacterOfTheFileNameOnly) {
    const std::string folder = "C:\\OM_Data\\MAILBOX\\Inbox\\";
    struct Case {
        const char* name;
        // The cases follow one rule: "-" goes in front until the first two characters are both
        // marks ("-" or "_"). "_letter.eml" needs one and becomes "-_letter.eml", which moves its
        // "_" to the second place; "_-09..." has both and stays as it is.
        const char* withBothMarks;
    } marks[] = {
        {"letter.eml", "--letter.eml"},
        {"-letter.eml", "--letter.eml"},
        {"_letter.eml", "-_letter.eml"},
        {"--09-01-05 1422331 Hi.eml", "--09-01-05 1422331 Hi.eml"},
        {"_-09-01-05 1422331 Hi.eml", "_-09-01-05 1422331 Hi.eml"},
        {"x", "--x"},
        {"", "--"},
    };
    for (const Case& c : marks) EXPECT_EQ(PathWithBothMarks(folder + c.name), folder + c.withBothMarks) << c.name;
    // The folder part never counts, even when it holds marks itself.
    EXPECT_EQ(PathWithBothMarks("C:\\--\\_x.eml"), "C:\\--\\-_x.eml");

    const std::string path = folder + "--09-01-05 1422331 Hi.eml";
    struct Change {
        // Positions count from 1 within the file name. In "--09-01-05 1422331 Hi.eml" the read
        // mark is character 1, the replied mark 2 and the flag letter 18, the "1" after the time.
        size_t position;
        char c;
        const char* name;
    } changes[] = {
        {ReadMarkPosition, '_', "_-09-01-05 1422331 Hi.eml"},
        {RepliedMarkPosition, '_', "-_09-01-05 1422331 Hi.eml"},
        {FlagLetterPosition, 'A', "--09-01-05 142233A Hi.eml"},
        // No flag over a priority digit: the digit goes.
        {FlagLetterPosition, ' ', "--09-01-05 142233  Hi.eml"},
        {40, 'x', "--09-01-05 1422331 Hi.eml"},
    };
    // Each change starts from the same unchanged path, so the results don't build on each other.
    // Position 40 lies past the 25-character name and must leave it as it was, not lengthen it.
    for (const Change& c : changes) {
        EXPECT_EQ(PathWithNameChar(path, c.position, c.c), folder + c.name) << c.position;
    }
    EXPECT_EQ(NameCharOfPath(path, FlagLetterPosition), '1');
    // Reading past the end of the name gives '\0', which differs from the blank that stands for no
    // flag.
    EXPECT_EQ(NameCharOfPath(path, 40), '\0');
    // Without a backslash the whole path counts as the file name.
    EXPECT_EQ(NameCharOfPath("no-folder.eml", ReadMarkPosition), 'n');
}

TEST(MailboxRows, FlagChoicesLettersPicturesAndSortTexts) {
    struct Case {
        // Choice 1 is the blank that clears a flag and 2 to 7 are the letters A to F. Choices 0
        // and 8 lie outside the list and give '\0', meaning that nothing was chosen.
        int choice;
        char letter;
        const char* picture;
    } cases[] = {
        {0, '\0', ""}, {1, ' ', ""}, {2, 'A', "FLAGRED_BMP"}, {3, 'B', "FLAGGREEN_BMP"}, {4, 'C', "FLAGBLUE_BMP"},
        {5, 'D', "FLAGYELLOW_BMP"}, {6, 'E', "FLAGPINK_BMP"}, {7, 'F', "FLAGBLACK_BMP"}, {8, '\0', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlagLetterForChoice(c.choice), c.letter) << c.choice;
        // Pictures are compared only for real choices; the empty picture beside a '\0' letter is
        // just filler.
        if (c.letter) EXPECT_STREQ(FlagPictureName(c.letter), c.picture) << c.choice;
    }
    // The flag's place can also hold a priority digit. '3' has no picture, and neither has a
    // letter beyond F or a lower-case one.
    const struct {
        char letter;
        const char* picture;
    } digits[] = {{'1', "PRI-HI1_BMP"}, {'2', "PRI-HI2_BMP"}, {'3', ""}, {'4', "PRI-LO4_BMP"}, {'5', "PRI-LO5_BMP"},
                  {'G', ""}, {'a', ""}};
    for (const auto& d : digits) EXPECT_STREQ(FlagPictureName(d.letter), d.picture) << d.letter;

    // The sort text is the flag character and a number padded to five digits, so equal flags keep
    // the number's order: 'A' and 7 give "A00007". Characters without a picture, such as '3' and
    // the blank, become "Z" and sort after the flags.
    EXPECT_EQ(FlagSortText('A', 7), "A00007");
    EXPECT_EQ(FlagSortText('3', 12), "Z00012");
    EXPECT_EQ(FlagSortText(' ', 99999), "Z99999");
    EXPECT_EQ(FlagSortText('5', 1), "500001");
}

TEST(MailboxRows, FolderKindsLabelsAndDestinations) {
    struct Case {
        const char* folder;
        // The kind comes from a whole folder name between backslashes, in either case and at any
        // depth: "Outbox\ZAD\" is still Outbox, while "Sentences\" and "D:\Sent" without its last
        // backslash are Other. With both names in the path, Outbox wins over Sent.
        MailboxKind kind;
        const char* label;
    } cases[] = {
        {"C:\\P\\OM_Data\\MAILBOX\\Inbox\\", MailboxKind::Other, "\\inbox"},
        {"C:\\P\\om_data\\mailbox\\outbox\\", MailboxKind::Outbox, "\\outbox"},
        {"C:\\P\\OM_Data\\MAILBOX\\Outbox\\ZAD\\", MailboxKind::Outbox, "\\zad"},
        {"C:\\P\\OM_Data\\MAILBOX\\Sent\\", MailboxKind::Sent, "\\sent"},
        {"D:\\Old\\SENT\\Outbox\\", MailboxKind::Outbox, "\\outbox"},
        {"D:\\Sentences\\", MailboxKind::Other, "\\sentences"},
        {"D:\\Sent", MailboxKind::Other, "\\sent"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailboxKindOf(c.folder), c.kind) << c.folder;
        EXPECT_EQ(IsSpecialMailboxFolder(c.folder), c.kind != MailboxKind::Other) << c.folder;
        EXPECT_EQ(MailboxFolderLabel(c.folder), c.label) << c.folder;
    }
    EXPECT_EQ(WithTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\a\\"), "C:\\a\\");
    // Blanks around the typed folder are dropped, and a backslash is added only if it has none, so
    // a drive root doesn't get two.
    EXPECT_EQ(CopyDestination(" D:\\Copies ", "C:\\m\\Inbox\\--x.eml"), "D:\\Copies\\--x.eml");
    EXPECT_EQ(CopyDestination("D:\\", "C:\\m\\--x.eml"), "D:\\--x.eml");
}

TEST(MailboxRows, ViewedFoldersKeepTenAndDropTheFirstLeastUsed) {
    // Folders are kept in lower case without the last backslash, so that one folder has one entry;
    // a drive root keeps its backslash.
    EXPECT_EQ(ViewedFolderOf("C:\\OM\\Inbox\\--x.eml"), "c:\\om\\inbox");
    EXPECT_EQ(ViewedFolderOf("C:\\--x.eml"), "c:\\");
    EXPECT_EQ(CountFolderUse("", "c:\\a"), "\"c:\\a\",\"1\"\r\n");

    // Ten folders viewed, some more than once; then an eleventh.
    std::string text;
    for (int i = 1; i <= 10; ++i) text = CountFolderUse(text, "c:\\f" + std::to_string(i));
    // The second round leaves f1 and f2 with 3 uses, f4 with 1 and the others with 2. A known
    // folder is counted in its own place, so the order stays that of first viewing.
    for (int i : {1, 1, 2, 3, 5, 6, 7, 8, 9, 10, 2}) text = CountFolderUse(text, "c:\\f" + std::to_string(i));
    // f4 has 1 use, the least among the first ten.
    text = CountFolderUse(text, "c:\\f11");
    const std::vector<FolderUse> uses = ParseFolderUses(text);
    ASSERT_EQ(uses.size(), 10u);
    std::vector<std::string> folders;
    for (const FolderUse& u : uses) folders.push_back(u.Folder + "=" + u.Count);
    EXPECT_EQ(folders, (std::vector<std::string>{"c:\\f1=3", "c:\\f2=3", "c:\\f3=2", "c:\\f5=2", "c:\\f6=2",
                                                 "c:\\f7=2", "c:\\f8=2", "c:\\f9=2", "c:\\f10=2", "c:\\f11=1"}));

    // Equal counts: the first of them goes; a drive root read back keeps its "\".
    std::string flat = "\"c:\",\"1\"\r\n";
    // Ten lines with one use each, the first a drive root stored as "c:". A new folder pushes that
    // line out, which leaves g2 in front.
    for (int i = 2; i <= 10; ++i) flat += "\"c:\\g" + std::to_string(i) + "\",\"1\"\r\n";
    const std::vector<FolderUse> after = ParseFolderUses(CountFolderUse(flat, "c:\\new"));
    ASSERT_EQ(after.size(), 10u);
    EXPECT_EQ(after.front().Folder, "c:\\g2");
    EXPECT_EQ(after.back().Folder, "c:\\new");
    // "c:\" has to match the stored "c:": its count goes to 2 and no folder is dropped.
    EXPECT_EQ(ParseFolderUses(CountFolderUse(flat, "c:\\")).front().Count, "2");
}

TEST(MailboxRows, CommandListsByFolderKindWithTheirNumbers) {
    using C = MailboxCommand;
    struct Case {
        MailboxKind kind;
        // In the order shown, which is not always the order of the numbers: the Sent list has "09
        // - Rules" before "08 - Refresh".
        std::vector<std::string> names;
        std::vector<C> commands;  // by number, from 1
    } cases[] = {
        {MailboxKind::Outbox,
         {"01 - Copy", "02 - Delete", "03 - Done", "04 - Explore", "05 - Jump to folder", "06 - Move", "07 - Notes",
          "08 - Rules", "09 - Send", "10 - Screen shot", "11 - View"},
         {C::Copy, C::Delete, C::Done, C::Explore, C::Jump, C::Move, C::Notes, C::Rules, C::Send, C::ScreenShot, C::View}},
        {MailboxKind::Sent,
         {"01 - Copy", "02 - Delete", "03 - Done", "04 - Explore", "05 - Jump to folder", "06 - Move", "07 - Notes",
          "09 - Rules", "08 - Refresh", "10 - Screen shot", "11 - View"},
         {C::Copy, C::Delete, C::Done, C::Explore, C::Jump, C::Move, C::Notes, C::Refresh, C::Rules, C::ScreenShot,
          C::View}},
        {MailboxKind::Other,
         {"01 - Copy", "02 - Delete", "03 - Done", "04 - Explore", "05 - Extract", "06 - Jump to folder", "07 - Move",
          "08 - Notes", "09 - Refresh", "10 - Rules", "11 - Screen shot", "12 - View"},
         {C::Copy, C::Delete, C::Done, C::Explore, C::Extract, C::Jump, C::Move, C::Notes, C::Refresh, C::Rules,
          C::ScreenShot, C::View}},
    };
    for (const Case& c : cases) {
        const MailboxCommandList list = MailboxCommandsFor(c.kind);
        EXPECT_EQ(list.Names, c.names);
        ASSERT_EQ(list.Keys.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            const std::string label = c.names[i].substr(5);
            // The label starts after the five characters of "01 - ". Only three commands show a
            // key; the others have an empty text, so that names and keys stay in step.
            const std::string key = label == "Done" ? "Esc" : label == "Screen shot" ? "F10" : label == "View" ? "F2" : "";
            EXPECT_EQ(list.Keys[i], key) << c.names[i];
        }
        // A command is found by its number and not by its place in the list: for Sent, 8 gives
        // Refresh although Rules stands eighth.
        for (size_t n = 0; n < c.commands.size(); ++n)
            EXPECT_EQ(MailboxCommandForNumber(c.kind, static_cast<int>(n + 1)), c.commands[n]) << n + 1;
        EXPECT_EQ(MailboxCommandForNumber(c.kind, 0), C::None);
        // 13 is one past the longest list, which has 12 commands.
        EXPECT_EQ(MailboxCommandForNumber(c.kind, 13), C::None);
    }
}

TEST(MailboxRows, QuestionsCountTheirMessages) {
    EXPECT_EQ(QuitAnywayQuestion(1), "You have marked 1 message.\r\n\r\nQuit anyway?");
    EXPECT_EQ(QuitAnywayQuestion(2), "You have marked 2 messages.\r\n\r\nQuit anyway?");
    // The count changes two places, "1 message" with "This message" and "3 messages" with "These
    // messages".
    EXPECT_EQ(DeleteQuestion(1),
              "You have selected 1 message for deletion.\r\n\r\nThis message will be moved to the RECYCLE BIN.\r\n\r\n"
              "Are you sure..?");
    EXPECT_EQ(DeleteQuestion(3),
              "You have selected 3 messages for deletion.\r\n\r\nThese messages will be moved to the RECYCLE BIN.\r\n\r\n"
              "Are you sure..?");
    // The name is put in as given, with its leading backslash.
    EXPECT_EQ(MissingFileMessage("\\x.eml"), "Can't find file:\r\n\r\n\\x.eml");
}
