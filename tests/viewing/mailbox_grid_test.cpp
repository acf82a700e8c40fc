// The mailbox list filled from real folders and driven by the grid's notifications: every kind of
// file name, the renames of read, replied and flag marks on disk, in column 13 and in omail.idx,
// sorting, dragging marks and marking all.
#include "mailbox_fixture.h"

#include "contacts/address_book.h"
#include "mailbox/mailbox_folders.h"
#include "support/full_disk.h"
#include "support/box_answers.h"
#include "toolkit/mark_all_chooser.h"
#include "viewing/flag_chooser.h"

using namespace mailbox_test;
namespace Col = MailboxColumn;

namespace {

// Builds the bytes of one address book record: a new record with only the address and name set,
// then serialised. Records can be joined end to end to make a whole book file, as the first test
// does with two.
std::string AddressRecordFor(const std::string& address, const std::string& name) {
    AddressRecord r = NewAddressRecord();
    SetAddressField(r.ToAddress, address);
    SetAddressField(r.ToName, name);
    return AddressRecordBytes(r);
}

class MailboxGridTest : public MailboxFixture {};

}  // namespace

// Lists seven messages whose Date headers run from 1 to 7 January, so the expected order can be
// read off those dates even for the two names that carry no date. The listing itself changes the
// disk, because names short of marks are renamed while the list is filled.
TEST_F(MailboxGridTest, EveryKindOfNameIsListedNewestFirstWithItsMarks) {
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.AddressBookPath, AddressRecordFor("nobody@x.test", "Nobody") +
                                                                          AddressRecordFor("friend@known.test", "Good Friend")));
    // This name has no marks and the next has one dash. Both must end up with two marks in front,
    // so "letter.eml" becomes "--letter.eml" and "-odd.eml" becomes "--odd.eml", gaining one dash
    // rather than two.
    Write(inbox, "letter.eml", MessageText("Ann <ann@x.test>", "Plain", "Mon, 05 Jan 2009 14:22:00 +0000"));
    Write(inbox, "-odd.eml", MessageText("Bob <bob@x.test>", "Odd", "Tue, 06 Jan 2009 10:00:00 +0000"));
    // The first mark stands for read and the second for replied, with "_" meaning set. This call
    // gives "_-09-01-03 1000001 Read high.eml", which is read, not replied, and has flag letter
    // "1" straight after the time.
    Write(inbox, StoredName("_-", 3, 10, '1', "Read high"), MessageText("c@x.test", "Read high", "Sat, 03 Jan 2009 10:00:00 +0000"));
    Write(inbox, StoredName("-_", 2, 9, 'A', "Replied red"), MessageText("d@x.test", "Replied red", "Fri, 02 Jan 2009 10:00:00 +0000"));
    Write(inbox, StoredName("--", 1, 8, ' ', "Unknown"),
          MessageText("\"??? ??\" <Friend@Known.test>", "Unknown", "Thu, 01 Jan 2009 10:00:00 +0000"));
    const std::string hidden = Write(inbox, StoredName("--", 4, 7, '5', "Hidden"),
                                     MessageText("e@x.test", "Hidden", "Sun, 04 Jan 2009 10:00:00 +0000"));
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string readOnly = Write(inbox, StoredName("--", 7, 7, '3', "Locked"),
                                       MessageText("f@x.test", "Locked", "Wed, 07 Jan 2009 10:00:00 +0000"));
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);

    // The counter is read before the listing so that the later checks compare differences and do
    // not depend on what was opened earlier in the same process.
    const unsigned long openedBefore = MailboxGridFilesOpened();
    OpenList(inbox);
    const std::vector<std::string> expected = {StoredName("--", 7, 7, '3', "Locked"), "--odd.eml", "--letter.eml",
                                               StoredName("--", 4, 7, '5', "Hidden"),
                                               StoredName("_-", 3, 10, '1', "Read high"),
                                               StoredName("-_", 2, 9, 'A', "Replied red"),
                                               StoredName("--", 1, 8, ' ', "Unknown")};
    EXPECT_EQ(Names(), expected);
    for (const std::string& name : expected) EXPECT_TRUE(Exists(inbox + name)) << name;
    EXPECT_FALSE(Exists(inbox + "letter.eml"));
    EXPECT_FALSE(Exists(inbox + "-odd.eml"));
    // The marked names are in the index too, and the "?" sender's name only in the list.
    const std::string index = Index(inbox);
    EXPECT_NE(index.find("--letter.eml"), std::string::npos);
    // Row 7 is the oldest message, the one with the question mark sender. The index check below it
    // makes sure the name from the address book is shown but not stored.
    EXPECT_EQ(Cell(Col::Addressee, 7), "Good Friend");
    EXPECT_EQ(index.find("Good Friend"), std::string::npos);
    EXPECT_EQ(Cell(Col::Subject, 1), "Locked");
    // A mark cell without a mark holds a single space here, not an empty string, so code that
    // tests for a mark must not rely on the text being empty.
    EXPECT_EQ(Cell(Col::Del, 1), " ");

    // An empty picture name means the cell must hold no bitmap at all. Flag letter "3" and a space
    // both show nothing, "1" and "5" show priority pictures and "A" shows the red flag.
    struct Looks {
        int row;
        const char* open;
        const char* replied;
        const char* flag;
    } looks[] = {
        {1, "OPENNOW_BMP", "", ""},           {3, "OPENNOW_BMP", "", ""},
        {4, "OPENNOW_BMP", "", "PRI-LO5_BMP"}, {5, "OPEN_BMP", "", "PRI-HI1_BMP"},
        {6, "OPENNOW_BMP", "TICK_BMP", "FLAGRED_BMP"}, {7, "OPENNOW_BMP", "", ""},
    };
    // Bitmap handles are compared, not pixels. This works because the grid cells and this loop
    // take their pictures from the same store, which must hand out the same handle for a name each
    // time.
    for (const Looks& l : looks) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(PictureAt(Col::Open, l.row), list.pictures.Get(l.open));
        EXPECT_EQ(PictureAt(Col::Replied, l.row), *l.replied ? list.pictures.Get(l.replied) : nullptr);
        EXPECT_EQ(PictureAt(Col::Flag, l.row), *l.flag ? list.pictures.Get(l.flag) : nullptr);
    }

    // A second listing opens no message file again and loads no picture again.
    EXPECT_EQ(MailboxGridFilesOpened() - openedBefore, 1u);
    // Taken after the loop above, whose own requests to the picture store could otherwise count as
    // loads of the second listing.
    const int loads = list.pictures.Loads();
    const unsigned long indexOpened = MailboxIndexFilesOpened();
    FillMailboxGrid(list);
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Cell(Col::Addressee, 7), "Good Friend");
    EXPECT_EQ(MailboxGridFilesOpened() - openedBefore, 1u);
    EXPECT_EQ(MailboxIndexFilesOpened(), indexOpened);
    EXPECT_EQ(list.pictures.Loads(), loads);
}

// The list keeps one row even when the folder has no message, so a valid row number does not prove
// there is a file behind it. The empty path cell is what tells, and the click handlers must do
// nothing when they meet it.
TEST_F(MailboxGridTest, AFolderWithoutMessagesShowsOneEmptyRowThatChangesNothing) {
    Write(inbox, "notes.txt", "not a message");
    OpenList(inbox);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(Col::Path, 1), "");
    Notify(GN_CLICK, Col::Replied, 1);
    Notify(GN_NOTIFY_1525, Col::Subject, 1);
    Notify(GN_CLICK, Col::Open, 1);
    EXPECT_TRUE(Exists(inbox + "notes.txt"));
    EXPECT_EQ(Cell(Col::Path, 1), "");
}

// The failure is told once per run of failures, not once per listing. A successful write in
// between ends the run, so the next failure is told again.
TEST_F(MailboxGridTest, AnIndexThatCannotBeWrittenIsToldOnceWithItsReason) {
    Write(inbox, "a.eml", MessageText("Ann <ann@x.test>", "First", "Mon, 05 Jan 2009 14:22:00 +0000"));
    OpenList(inbox);
    // Kept to prove that a failed write leaves the earlier index whole: after two failed listings
    // the file must still have exactly these bytes.
    const std::string old = Index(inbox);
    Write(inbox, "b.eml", MessageText("Bob <bob@x.test>", "Second", "Tue, 06 Jan 2009 10:00:00 +0000"));
    {
        BoxAnswers boxes;
        testing_support::FullDisk disk(10);
        // Both listings meet the full disk with a new message to record, but only the first may
        // show a box, so the count below is 1 and not 2.
        OpenList(inbox);
        OpenList(inbox);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(IndexNotWrittenText(inbox + "omail.idx", ERROR_DISK_FULL)), std::string::npos)
            << boxes.Texts()[0];
        EXPECT_EQ(Rows(), 2);  // the list shows both all the same
    }
    EXPECT_EQ(Index(inbox), old);
    // Written again once there is room; a later failure is told again.
    {
        BoxAnswers boxes;
        OpenList(inbox);
        // Finding "Second" shows the index was really written once the disk had room. The box
        // count at the end of this block also covers this listing, so a success must show no box.
        EXPECT_NE(Index(inbox).find("Second"), std::string::npos);
        Write(inbox, "c.eml", MessageText("Cy <cy@x.test>", "Third", "Wed, 07 Jan 2009 10:00:00 +0000"));
        testing_support::FullDisk disk(10);
        OpenList(inbox);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
}

// Each case starts from a stored name, sends one notification to row 1 and checks that the disk,
// the path cell, the open file's path, the index and the pictures all moved to the new name
// together. A click on the replied column flips the second mark, and GN_NOTIFY_1525 on the subject
// or flag column flips the first; the other mark stays as it was. For example "__" with read
// turned off becomes "-_".
TEST_F(MailboxGridTest, EveryMarkChangeRenamesTheFileTheRowAndTheIndex) {
    struct Case {
        const char* what;
        const char* marks;
        char flag;
        UINT code;
        int column;
        int chooserButton;  // 0: no flag chooser
        const char* newMarks;
        char newFlag;
        const char* openPicture, *repliedPicture, *flagPicture;
    } cases[] = {
        {"replied on", "--", '3', GN_CLICK, Col::Replied, 0, "-_", '3', "OPENNOW_BMP", "TICK_BMP", ""},
        {"replied off", "__", '3', GN_CLICK, Col::Replied, 0, "_-", '3', "OPEN_BMP", "", ""},
        {"read on", "--", '3', GN_NOTIFY_1525, Col::Subject, 0, "_-", '3', "OPEN_BMP", "", ""},
        {"read off", "__", 'B', GN_NOTIFY_1525, Col::Flag, 0, "-_", 'B', "OPENNOW_BMP", "TICK_BMP", "FLAGGREEN_BMP"},
        {"red flag", "--", '3', GN_CLICK, Col::Flag, FlagChooserId::Red, "--", 'A', "OPENNOW_BMP", "", "FLAGRED_BMP"},
        {"black over red", "_-", 'A', GN_CLICK, Col::Flag, FlagChooserId::Black, "_-", 'F', "OPEN_BMP", "", "FLAGBLACK_BMP"},
        {"no flag over a priority", "--", '1', GN_CLICK, Col::Flag, FlagChooserId::NoFlag, "--", ' ', "OPENNOW_BMP", "", ""},
        {"OK leaves it", "--", '2', GN_CLICK, Col::Flag, FlagChooserId::Ok, "--", '2', "OPENNOW_BMP", "", "PRI-HI2_BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dated 5 January, against 4 January for the second message, so the message under test is
        // always row 1. For the first case the name is "--09-01-05 1000003 Subject.eml".
        const std::string old = Write(inbox, StoredName(c.marks, 5, 10, c.flag, "Subject"),
                                      MessageText("a@x.test", "Subject", "Mon, 05 Jan 2009 10:00:00 +0000"));
        Write(inbox, StoredName("--", 4, 10, '3', "Other"), MessageText("b@x.test", "Other", "Sun, 04 Jan 2009 10:00:00 +0000"));
        OpenList(inbox);
        ASSERT_EQ(Cell(Col::Path, 1), old);
        // Makes the message the current file, so the rename has to carry this path along;
        // otherwise it would point to a file that no longer exists.
        CurrentFilePath = old;
        // The answer is armed before the notification because the chooser is modal: Notify does
        // not return until it has closed. The watch looks for the OK button to recognise the
        // chooser, whichever button is then pressed.
        if (c.chooserButton) WindowWatch::When(FlagChooserId::Ok, [&](HWND w) { WindowWatch::Press(w, c.chooserButton); });
        Notify(c.code, c.column, 1);
        const std::string renamed = inbox + StoredName(c.newMarks, 5, 10, c.newFlag, "Subject");
        EXPECT_TRUE(Exists(renamed));
        EXPECT_EQ(Cell(Col::Path, 1), renamed);
        EXPECT_EQ(CurrentFilePath, renamed);
        const std::string index = Index(inbox);
        // The index holds full paths in quotes. Searching with both quotes matches the whole path,
        // not a part of a longer one.
        EXPECT_NE(index.find("\"" + renamed + "\""), std::string::npos);
        // The "OK leaves it" case keeps its name, so the old path is also the new one and must
        // still exist.
        if (renamed != old) {
            EXPECT_FALSE(Exists(old));
            EXPECT_EQ(index.find("\"" + old + "\""), std::string::npos);
        }
        EXPECT_EQ(PictureAt(Col::Open, 1), list.pictures.Get(c.openPicture));
        EXPECT_EQ(PictureAt(Col::Replied, 1), *c.repliedPicture ? list.pictures.Get(c.repliedPicture) : nullptr);
        EXPECT_EQ(PictureAt(Col::Flag, 1), *c.flagPicture ? list.pictures.Get(c.flagPicture) : nullptr);
        // A new listing finds the same names: the index and the disk agree.
        FillMailboxGrid(list);
        EXPECT_EQ(Cell(Col::Path, 1), renamed);
        // Both files go before the next case, since names can repeat: "replied off" ends at
        // "_-09-01-05 1000003 Subject.eml", which is also the target of "read on". A leftover
        // would already occupy that name, and a rename never replaces a file.
        DeleteFileA(renamed.c_str());
        DeleteFileA((inbox + StoredName("--", 4, 10, '3', "Other")).c_str());
    }
}

// Marking the message read would turn "--" into "_-", a name that another file has taken. The
// rename must give way, leaving both files and the row's path as they were.
TEST_F(MailboxGridTest, ARenameNeverReplacesAnotherFile) {
    const std::string old = Write(inbox, StoredName("--", 5, 10, '3', "Twin"),
                                  MessageText("a@x.test", "Twin", "Mon, 05 Jan 2009 10:00:00 +0000"));
    OpenList(inbox);
    // Written after the listing, so the list has no row for it and only the disk can reveal that
    // the name is in use.
    const std::string taken = Write(inbox, StoredName("_-", 5, 10, '3', "Twin"), "someone else's file");
    Notify(GN_NOTIFY_1525, Col::Subject, 1);
    EXPECT_TRUE(Exists(old));
    EXPECT_EQ(Cell(Col::Path, 1), old);
    EXPECT_EQ(testing_support::FileOrMissing(taken), "someone else's file");
}

// Sends the notifications that would change marks or flag in the inbox, and expects the stored
// name to survive them all. The flag click must not even open the chooser, which the last check
// confirms.
TEST_F(MailboxGridTest, OutboxNamesNeverChange) {
    const std::string page = Write(outbox, "--09-01-05 1000003 Unsent.htm",
                                   "<! TO-NAME: Ann >\r\n<! SUBJECT: Unsent >\r\n<html><body>Hi</body></html>");
    OpenList(outbox);
    ASSERT_EQ(Cell(Col::Path, 1), page);
    EXPECT_EQ(PictureAt(Col::Open, 1), list.pictures.Get("BUTTON_S_BMP"));
    Notify(GN_CLICK, Col::Replied, 1);
    Notify(GN_CLICK, Col::Flag, 1);
    Notify(GN_NOTIFY_1525, Col::Subject, 1);
    Notify(GN_HEADER_CLICK, Col::Flag, 0);
    EXPECT_TRUE(Exists(page));
    EXPECT_EQ(Cell(Col::Path, 1), page);
    EXPECT_EQ(testing_support::ThreadWindowWith(FlagChooserId::Ok), nullptr);
}

// One sort direction is shared by all headings and flips at each sorting click, so a newly clicked
// heading does not start again at ascending. Size, the third click, sorts upwards and Subject, the
// fourth, sorts downwards. Flags do not sort by their raw letter: Bravo's "3" shows no flag and
// comes after "A".
TEST_F(MailboxGridTest, HeadingsSortTheListAndThePicturesFollowTheirRows) {
    // Sizes of about 3, 1 and 2 K; dates 1, 3 and 2 Jan; flags none, red, priority 1.
    Write(inbox, StoredName("--", 1, 10, '3', "Bravo"),
          MessageText("b@x.test", "Bravo", "Thu, 01 Jan 2009 10:00:00 +0000", std::string(3 * 1024, 'x')));
    Write(inbox, StoredName("_-", 3, 10, 'A', "Alpha"),
          MessageText("a@x.test", "Alpha", "Sat, 03 Jan 2009 10:00:00 +0000", std::string(1024, 'x')));
    Write(inbox, StoredName("--", 2, 10, '1', "Charlie"),
          MessageText("c@x.test", "Charlie", "Fri, 02 Jan 2009 10:00:00 +0000", std::string(2 * 1024, 'x')));
    OpenList(inbox);
    ASSERT_EQ(Column(Col::Subject), (std::vector<std::string>{"Alpha", "Charlie", "Bravo"}));
    struct Step {
        int heading;
        std::vector<std::string> subjects;
    } steps[] = {
        {Col::Date, {"Bravo", "Charlie", "Alpha"}},     // first click: ascending
        {Col::Date, {"Alpha", "Charlie", "Bravo"}},     // second: descending
        {Col::Size, {"Alpha", "Charlie", "Bravo"}},     // ascending by the padded size
        {Col::Subject, {"Charlie", "Bravo", "Alpha"}},  // descending
        {Col::Flag, {"Charlie", "Alpha", "Bravo"}},     // "1", "A", none
        {Col::Flag, {"Bravo", "Alpha", "Charlie"}},
        {Col::Del, {"Bravo", "Alpha", "Charlie"}},      // no sort
    };
    for (const Step& s : steps) {
        Notify(GN_HEADER_CLICK, s.heading, 0);
        EXPECT_EQ(Column(Col::Subject), s.subjects) << s.heading;
        for (int row = 1; row <= 3; ++row) {
            const std::string path = Cell(Col::Path, row);
            // The expected pictures are worked out from the path now in the row, so a sort that
            // moved the texts but left the bitmaps behind would fail. Positions in the name count
            // from 1, the read mark being the first.
            const char flag = NameCharOfPath(path, FlagLetterPosition);
            EXPECT_EQ(PictureAt(Col::Flag, row), *FlagPictureName(flag) ? list.pictures.Get(FlagPictureName(flag)) : nullptr);
            EXPECT_EQ(PictureAt(Col::Open, row),
                      list.pictures.Get(NameCharOfPath(path, 1) == '_' ? "OPEN_BMP" : "OPENNOW_BMP"));
        }
    }

    // In the outbox, listed oldest stored first, the first click sorts descending.
    for (int i = 1; i <= 3; ++i)
        Write(outbox, "--09-01-0" + std::to_string(i) + " 1000003 P" + std::to_string(i) + ".htm",
              "<! SUBJECT: P >\r\n<html>" + std::string(static_cast<size_t>(i % 3) * 1024 + 10, 'x') + "</html>");
    OpenList(outbox);
    EXPECT_EQ(Names(), (std::vector<std::string>{"--09-01-01 1000003 P1.htm", "--09-01-02 1000003 P2.htm",
                                                 "--09-01-03 1000003 P3.htm"}));
    // The remainder i % 3 gives P1 about 1 K, P2 about 2 K and P3 only a few bytes, so descending
    // by size is P2, P1, P3, an order that differs from both date orders.
    Notify(GN_HEADER_CLICK, Col::Size, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"--09-01-02 1000003 P2.htm", "--09-01-01 1000003 P1.htm",
                                                 "--09-01-03 1000003 P3.htm"}));
}

TEST_F(MailboxGridTest, DraggingAndMarkingAllFillAMarkColumn) {
    for (int day = 1; day <= 8; ++day)
        Write(inbox, StoredName("--", day, 10, '3', "M" + std::to_string(day)),
              MessageText("a@x.test", "M", "Thu, 0" + std::to_string(day) + " Jan 2009 10:00:00 +0000"));
    OpenList(inbox);
    // Unmarked cells may hold a space or nothing. Both are turned into an empty string so the
    // expected columns can be written one way.
    auto marks = [this](int column) {
        std::vector<std::string> texts;
        for (const std::string& t : Column(column)) texts.push_back(t == " " ? "" : t);
        return texts;
    };
    const std::string e;
    // A click marks, a second click unmarks; dragging from row 7 to row 3 copies row 7's cell.
    Notify(GN_CLICK, Col::Del, 7);
    Notify(GN_CLICK, Col::Del, 1);
    Notify(GN_CLICK, Col::Del, 1);
    Notify(GN_BUTTON_DOWN, Col::Del, 7);
    Notify(GN_BUTTON_UP, Col::Del, 3);
    // Row 1 was clicked twice and is empty again. The upward drag filled rows 3 to 7, both ends
    // included, with the "Del" of the row where the button went down.
    EXPECT_EQ(marks(Col::Del), (std::vector<std::string>{e, e, "Del", "Del", "Del", "Del", "Del", e}));
    // Releasing in another column drags nothing; dragging an empty cell empties the run.
    Notify(GN_BUTTON_DOWN, Col::Del, 8);
    Notify(GN_BUTTON_UP, Col::Copy, 2);
    Notify(GN_BUTTON_DOWN, Col::Del, 8);
    Notify(GN_BUTTON_UP, Col::Del, 6);
    // The second drag began on the empty row 8 and ended on row 6, so rows 6 to 8 were emptied and
    // only 3 to 5 keep their mark.
    EXPECT_EQ(marks(Col::Del), (std::vector<std::string>{e, e, "Del", "Del", "Del", e, e, e}));
    EXPECT_EQ(marks(Col::Copy), std::vector<std::string>(8, e));

    // The choices build on each other and their order matters: Cancel expects the "Extr" marks
    // left by the choice before it, and unmarking then has something to clear.
    struct Choice {
        int button;
        int column;
        std::vector<std::string> after;
    } choices[] = {
        {IdMarkAll, Col::Extract, std::vector<std::string>(8, "Extr")},
        {IdMarkAllCancel, Col::Extract, std::vector<std::string>(8, "Extr")},
        {IdUnmarkAll, Col::Extract, std::vector<std::string>(8, e)},
        {IdMarkAll, Col::Move, std::vector<std::string>(8, "Move")},
    };
    for (const Choice& c : choices) {
        WindowWatch::When(IdMarkAll, [&](HWND w) { WindowWatch::Press(w, c.button); });
        Notify(GN_NOTIFY_1525, c.column, 2);
        EXPECT_EQ(marks(c.column), c.after) << c.button;
    }
    // Marking whole columns for Extract and Move must leave the marks of the Del column alone.
    EXPECT_EQ(marks(Col::Del), (std::vector<std::string>{e, e, "Del", "Del", "Del", e, e, e}));
}

// The description appears only at the second mouse notification on the same flag cell, so passing
// over a flag shows nothing. Leaving the column hides the label and also empties its text.
TEST_F(MailboxGridTest, FlagDescriptionShowsWhileTheMouseRestsOnAFlag) {
    Settings.Flags.Blue = "Pay this week";
    Write(inbox, StoredName("--", 2, 10, 'C', "Blue"), MessageText("a@x.test", "Blue", "Fri, 02 Jan 2009 10:00:00 +0000"));
    Write(inbox, StoredName("--", 1, 10, '1', "High"), MessageText("a@x.test", "High", "Thu, 01 Jan 2009 10:00:00 +0000"));
    OpenList(inbox);
    HWND label = GetDlgItem(host, MailboxWindowId::FlagDescription);
    struct Step {
        int column, row;
        bool shown;
        const char* text;
    } steps[] = {
        {Col::Flag, 1, false, ""},  // first arrival on the row
        {Col::Flag, 1, true, " Pay this week"},
        {Col::Subject, 1, false, ""},
        {Col::Flag, 2, false, ""},
        {Col::Flag, 2, false, ""},  // a priority has no description
    };
    for (const Step& s : steps) {
        Notify(GN_MOUSE_OVER, s.column, s.row);
        EXPECT_EQ(IsWindowVisible(label) != FALSE, s.shown) << s.column << "/" << s.row;
        EXPECT_EQ(testing_support::TextOf(label), s.text);
    }
}

TEST_F(MailboxGridTest, FlagChooserKeepsEditedDescriptionsWhicheverWayItCloses) {
    HWND owner = stand_in::OpenDialog("owner");
    ShowToolTips = 1;
    int captured = 0;
    // The handler lambda captures nothing, so it reaches the local counter through this static
    // pointer, which needs no capture.
    static int* capturedCount = nullptr;
    capturedCount = &captured;
    SetScreenCaptureHandler([](HWND) { ++*capturedCount; });
    // The chooser's result is 0 when the flag is to stay as it is, both for OK and for Esc.
    // Removing the flag is a choice of its own and gives 1, so callers must not treat the two
    // alike.
    struct Case {
        int button;  // 0: Esc
        int chosen;
    } cases[] = {{FlagChooserId::Yellow, 5}, {FlagChooserId::Ok, 0}, {0, 0}, {FlagChooserId::NoFlag, 1}};
    int n = 0;
    for (const Case& c : cases) {
        // A different text each round shows that this very closing stored it, since the previous
        // round's text would no longer match.
        const std::string text = "note " + std::to_string(++n);
        WindowWatch::When(FlagChooserId::Ok, [&](HWND w) {
            // "?" opens the descriptions; F10 captures and leaves the chooser open.
            RECT before, after;
            GetWindowRect(w, &before);
            // Sent, not posted, so the chooser has already grown when its height is measured on
            // the next line.
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(FlagChooserId::More, BN_CLICKED), 0);
            GetWindowRect(w, &after);
            EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
            SendMessageA(w, WM_COMMAND, CmdScreenCapture, 0);
            EXPECT_TRUE(IsWindow(w));
            // Offset 3 is the yellow flag's field, as the check of Settings.Flags.Yellow after
            // closing shows.
            SetDlgItemTextA(w, FlagChooserId::FirstDescription + 3, text.c_str());
            SetDlgItemTextA(w, FlagChooserId::FirstDescription + 4, "   ");
            // A colour's tooltip is its description, and there is none for an empty one.
            for (const auto& [id, tip] : {std::pair<int, std::string>{FlagChooserId::Yellow, text},
                                          {FlagChooserId::Red, ""}, {FlagChooserId::Pink, ""}}) {
                // Stands in for the tooltip control asking for its text. The record starts zeroed,
                // so szText stays an empty string when the chooser supplies nothing, which is what
                // the flags without a description expect.
                NMTTDISPINFOA info{};
                info.hdr.code = TTN_NEEDTEXTA;
                info.hdr.idFrom = static_cast<UINT_PTR>(id);
                SendMessageA(w, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
                EXPECT_EQ(std::string(info.szText), tip) << id;
            }
            // The closing command is posted, so this callback finishes before the chooser acts on
            // it and goes away.
            if (c.button) WindowWatch::Press(w, c.button);
            else PostMessageA(w, WM_COMMAND, CmdClose, 0);
        });
        // The callback armed above runs inside this modal call, which is why it can safely refer
        // to the loop's local variables.
        EXPECT_EQ(ChooseMessageFlag(owner), c.chosen);
        EXPECT_EQ(Settings.Flags.Yellow, text);
    }
    EXPECT_EQ(captured, 4);
    // Removed before the test returns, because the handler writes to a counter that lives only as
    // long as this function.
    SetScreenCaptureHandler(nullptr);
    DestroyWindow(owner);
}
