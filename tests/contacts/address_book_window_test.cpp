/*
 * Runs the real address book window against files in a temporary folder and checks what it shows,
 * what it hands back and what it leaves on disk. Each test writes om-abook.dat and calls Open,
 * whose steps press buttons and fill fields while ShowAddressBook is still running. The steps copy
 * what they see into captured locals, and most of the comparing happens after the window has
 * closed. The window works through process-wide state (ProgramFolder, AppPaths, Settings, the
 * hooks and g_picks), which SetUp resets, so two of these tests can't run side by side in one
 * process.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/file_pick.h"
#include "base/paths.h"
#include "base/settings.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "egrid32pro.h"
#include "support/address_book_answers.h"
#include "support/box_answers.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "toolkit/command_search.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"

using testing_support::AddressBookAnswers;
using testing_support::CompleteContact;
using testing_support::FileOrMissing;

namespace {

enum : int {
    Search = 3117, Add = 3135, Save = 3139, Remove = 3136, New = 3137, Done = 3142, Select = 3140, Change = 3145,
    Bcc = 3132, Hello = 3129, Grid = 3148, PhotoBox = 3123, SignatureButton = 3144, PhotoButton = 3143,
};

// The nickname is the name up to its first space: "Ann Smith" gives "Ann". Without a space find
// returns npos, so "Bob" stays whole and an empty name gives an empty nickname.
AddressRecord Contact(const std::string& address, const std::string& name, const std::string& photo = "No Photo") {
    AddressRecord r = CompleteContact(address, name, name.substr(0, name.find(' ')));
    SetAddressField(r.PhotoFile, photo);
    return r;
}
// Joins the records with nothing between them, so record n, counted from 0, starts at n *
// AddressRecordSize. The tests compare whole files on that basis.
std::string Bytes(std::initializer_list<AddressRecord> records) {
    std::string bytes;
    for (const AddressRecord& r : records) bytes += AddressRecordBytes(r);
    return bytes;
}

std::string Text(HWND w, int id) { return testing_support::TextOf(GetDlgItem(w, id)); }
// SendDlgItemMessageA returns after the control has handled the text, so a step can read the
// result on its next line, as the search test does with the focus row.
void Put(HWND w, int id, const std::string& text) { SendDlgItemMessageA(w, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
// A click that runs to its end (no box on the way).
using testing_support::Press;
HWND GridOf(HWND w) { return GetDlgItem(w, Grid); }
// The grid packs the focus cell into one value, with the row in the high word. Rows count from 1,
// as in Column.
int FocusRow(HWND w) { return HIWORD(SendMessageA(GridOf(w), GM_GET_FOCUS_CELL, 0, 0)); }
std::vector<std::string> Column(HWND w, int column) {
    std::vector<std::string> cells;
    for (int row = 1, rows = GridRowCount(GridOf(w)); row <= rows; ++row) cells.push_back(GridGetText(GridOf(w), column, row));
    return cells;
}
// Waits until the answerer has seen `count` boxes.
void WaitBoxes(const BoxAnswers& boxes, size_t count) {
    // The count is a running total since `boxes` was made, with message boxes and Done notices
    // added together. Three messages and one notice make 4, so each later wait in a test must pass
    // a higher number than the one before.
    testing_support::WaitUntil([&] { return boxes.Texts().size() + boxes.DoneNotices() >= count; }, 10000);
}

// The files the test's picker chooses, one a call; "" or none left: nothing chosen.
std::vector<std::string> g_picks;
// Uses up one entry of g_picks a call, so a test must refill the list before each button press
// that opens the picker. An "" entry is used up too and reports 0, the same as an empty list.
FilePicked PickForTest(HWND, const FilePick&) {
    std::string path;
    if (!g_picks.empty()) {
        path = g_picks.front();
        g_picks.erase(g_picks.begin());
    }
    return {path.empty() ? 0 : 1, path};
}

// Gives each test its own folder tree and a known set of globals, so nothing one test saves, such
// as new defaults in Settings, reaches the next.
class AddressBookWindow : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        REGISTEREGPCLASS("EGRID32");
        folder_ = testing_support::NewTempFolderPath("abook");
        // Parents come before children because CreateDirectoryA makes one level at a time; ""
        // makes the folder itself. If one fails, the assertion ends SetUp, and googletest skips
        // the test body but still runs TearDown.
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_Photos", "OM_Data\\OM_SigFiles", "OM_Data\\OM_Groups"})
            ASSERT_TRUE(CreateDirectoryA((folder_ + sub).c_str(), nullptr));
        ProgramFolder = folder_;
        ProgramTitle = "Ostra Mail VOVU";
        AppPaths.AddressBookPath = folder_ + "om-abook.dat";
        AppPaths.PhotoFolder = folder_ + "OM_Data\\OM_Photos\\";
        AppPaths.SignatureFolder = folder_ + "OM_Data\\OM_SigFiles\\";
        // Starts from default values before filling in the few fields the tests rely on. The
        // window writes saved greetings and sender fields back into Settings, so leftovers would
        // change what New shows in a later test.
        Settings = SettingsValues{};
        Settings.Abook = {.Hello = "Hi", .Re = "You wrote", .Bye = "Bye", .Address = "me@home.example",
                          .Name = "Me Myself", .Nick = "Me", .SMTPServer = "Home"};
        // Differs from the "Home" in Settings.Abook on purpose of comparison: a record made with
        // New is saved with "Home", while Add fills in "Work", so the tests can tell which setting
        // was used.
        Settings.Name.LastSMTPServer = "Work";
        Settings.Colors.MainColor = RGB(0, 0, 96);
        Settings.Colors.MainBkgColor = RGB(255, 255, 240);
        Settings.Colors.MainBorderColor = RGB(128, 128, 160);
        UpdateStripeColor(Settings.Colors.MainBkgColor);
        SetStoreBlackListCheck([](const std::string& a) { return a == "spam@bad.example" ? 0 : 1; });
        SetFilePicker(PickForTest);
        SetSendAccountTitles([] { return std::vector<std::string>{"Home", "Work"}; });
        g_picks.clear();
    }
    void TearDown() override {
        SetStoreBlackListCheck(nullptr);
        SetFilePicker(nullptr);
        SetSendAccountTitles(nullptr);
        testing_support::DeleteTree(folder_);
    }
    // Returns void because ASSERT_TRUE needs it. A failed write marks the test as failed and
    // leaves this helper, but the calling test carries on.
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(testing_support::WriteBytes(folder_ + name, bytes));
    }
    std::string Read(const std::string& name) { return FileOrMissing(folder_ + name); }
    // Opens the window with the request and runs the steps in it from another thread.
    AddressBookOutcome Open(const AddressBookRequest& request, std::function<void(HWND)> steps) {
        // The driver has to exist before ShowAddressBook, which doesn't return until the window
        // closes. The steps must therefore end with something that closes it, such as Done or a
        // successful Select. Seen() then catches the case where the steps never met a window,
        // which would otherwise leave the captured locals empty.
        ModalDriver driver(Grid, std::move(steps));
        const AddressBookOutcome outcome = ShowAddressBook(nullptr, request);
        EXPECT_TRUE(driver.Seen());
        return outcome;
    }
    // Has to end in a backslash, because file and folder names are appended to it directly.
    std::string folder_;
};

}  // namespace

// Each opener gives the window its buttons, and the three modes their looks.
TEST_F(AddressBookWindow, EachOpenerGetsItsButtons) {
    Write("om-abook.dat", Bytes({Contact("ann@example.com", "Ann Smith")}));
    const struct {
        // `shown` and `absent` needn't cover all buttons, just those that tell the openers apart.
        // A null `picture` means no screen picture is saved for that row.
        const char* what;
        AddressBookRequest request;
        std::vector<int> shown, absent;
        const char* closeCaption;
        const char* picture;
    } openers[] = {
        {"main window, a header row chosen", {.HasHeaderSender = true, .Sender = {"x", "x@y.z"}},
         {Add, Change, Done, Hello}, {Select, Bcc}, "Done", "address-book-maintain.bmp"},
        {"main window, no header row", {}, {Change, Done, Hello}, {Add, Select, Bcc}, "Done", nullptr},
        {"compose window", {.Mode = AddressBookMode::Select, .ComposeOwner = true}, {Select, Done, Hello},
         {Add, Change, Bcc}, "Cancel", "address-book-select.bmp"},
        {"rules window", {.Mode = AddressBookMode::Select}, {Select, Done, Hello}, {Add, Change, Bcc}, "Cancel", nullptr},
        {"blind copy", {.Mode = AddressBookMode::BlindCopy}, {Select, Done, Bcc}, {Add, Change, Hello}, "Cancel",
         "address-book-blind-copy.bmp"},
    };
    for (const auto& o : openers) {
        // Collects the ids that behaved as expected instead of checking them one at a time.
        // Comparing the lists afterwards prints which id is missing, together with the opener's
        // name.
        std::vector<int> shown, absent;
        std::string closeCaption, bcc;
        Open(o.request, [&](HWND w) {
            for (int id : o.shown)
                if (GetDlgItem(w, id)) shown.push_back(id);
            for (int id : o.absent)
                if (!GetDlgItem(w, id)) absent.push_back(id);
            closeCaption = Text(w, Done);
            bcc = Text(w, Bcc);
            if (o.picture)
                EXPECT_TRUE(testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + o.picture));
            Press(w, Done);
        });
        EXPECT_EQ(shown, o.shown) << o.what;
        EXPECT_EQ(absent, o.absent) << o.what;
        EXPECT_EQ(closeCaption, o.closeCaption) << o.what;
        // The Bcc text exists in blind copy mode alone; the other rows list that control under
        // `absent`.
        if (o.request.Mode == AddressBookMode::BlindCopy) {
            EXPECT_EQ(bcc, "Checkmark one or more addresses, then click SELECT...");
        }
    }
}

// The grid lists the file in its order, trimmed, 14 columns; empty photos are written back as
// "No Photo"; a header click sorts the screen only.
TEST_F(AddressBookWindow, ListsTheFileAndSortsOnScreenOnly) {
    AddressRecord nameless = Contact("  nobody@x.example ", "");
    SetAddressField(nameless.ToName, "!");
    AddressRecord empty = Contact("Carl@X.example", "carl", "");
    const std::string before = Bytes({nameless, Contact("ann@x.example", "Ann", "ann.jpg"), empty});
    Write("om-abook.dat", before);
    Write("om-abook2.dat", Bytes({Contact("other@x.example", "Other")}));
    std::vector<std::string> names, addresses, photos, numbers, firstRow, afterSortNames;
    std::string fileAfterSort;
    Open({}, [&](HWND w) {
        names = Column(w, 3);
        addresses = Column(w, 4);
        photos = Column(w, 13);
        numbers = Column(w, 14);
        // Row 2 is Ann's record. Columns 3 to 12 give ten cells; photo and number, columns 13 and
        // 14, are read separately above.
        for (int c = 3; c <= 12; ++c) firstRow.push_back(GridGetText(GridOf(w), c, 2));
        // Stands in for a click on the address header by sending the notification the grid would
        // send. SendMessageA waits for the window to handle it, so the sort is finished when the
        // names are read again.
        GridNotifyRecord header{};
        header.code = GN_HEADER_CLICK;
        header.controlId = Grid;
        header.column = 4;
        SendMessageA(w, WM_NOTIFY, Grid, reinterpret_cast<LPARAM>(&header));
        afterSortNames = Column(w, 3);
        fileAfterSort = FileOrMissing(AppPaths.AddressBookPath);
        Press(w, Done);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"!", "Ann", "carl"}));
    EXPECT_EQ(addresses, (std::vector<std::string>{"nobody@x.example", "ann@x.example", "Carl@X.example"}));
    EXPECT_EQ(photos, (std::vector<std::string>{"No Photo", "ann.jpg", "No Photo"}));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(firstRow, (std::vector<std::string>{"Ann", "ann@x.example", "me@home.example", "", "Home", "Ann",
                                                  "Me", "Dear", "You wrote", "Kind regards,"}));
    EXPECT_EQ(afterSortNames, (std::vector<std::string>{"Ann", "carl", "!"})) << "by address: ann, carl, nobody";
    std::string expected = before;
    SetAddressField(empty.PhotoFile, "No Photo");
    // The record with the empty photo is the third, so it starts at 2 * AddressRecordSize.
    // Replacing just that stretch also proves that the blanks around the first address were not
    // written back trimmed.
    expected.replace(2 * AddressRecordSize, AddressRecordSize, AddressRecordBytes(empty));
    EXPECT_EQ(fileAfterSort, expected) << "only the empty photo changed; the sort left the file alone";
    // A second book in the same folder must come through untouched.
    EXPECT_EQ(Read("om-abook2.dat"), Bytes({Contact("other@x.example", "Other")}));
}

// Search: one letter jumps to the first name at or after it; a text past every name leaves the
// row where it was; the compose window's name comes in as the first search.
TEST_F(AddressBookWindow, SearchJumpsToTheFirstNameAtOrAfterTheLetters) {
    Write("om-abook.dat", Bytes({Contact("a@x.example", "Ann"), Contact("b@x.example", "Bob"),
                                 Contact("c@x.example", "Dora"), Contact("d@x.example", "Eve")}));
    // The order of the cases matters. "c" has no name of its own and lands on Dora in row 3, "EV"
    // finds Eve in row 4 whatever the case, and "zz" is past Eve, so it expects the 4 left by the
    // case before it.
    const struct {
        const char* typed;
        int row;
    } cases[] = {{"b", 2}, {"c", 3}, {"EV", 4}, {"zz", 4}};
    std::vector<int> rows;
    std::string firstSearch;
    int firstRow = 0;
    // The window must have searched for "dora" before the first step runs: the field already holds
    // the text and the focus is on row 3. The first case, "b", then has to move back up to row 2.
    Open({.Mode = AddressBookMode::Select, .SearchText = "dora", .ComposeOwner = true}, [&](HWND w) {
        firstSearch = Text(w, Search);
        firstRow = FocusRow(w);
        for (const auto& c : cases) {
            Put(w, Search, c.typed);
            rows.push_back(FocusRow(w));
        }
        Press(w, Done);
    });
    EXPECT_EQ(firstSearch, "dora");
    EXPECT_EQ(firstRow, 3);
    std::vector<int> expected;
    for (const auto& c : cases) expected.push_back(c.row);
    EXPECT_EQ(rows, expected);
}

// SELECT hands back the form's record; a photo whose file is missing comes back as "No Photo";
// an empty To Name is named and the window stays.
TEST_F(AddressBookWindow, SelectHandsBackTheFormsRecord) {
    // The content is no real image, so this test depends on the file being there, not on its being
    // readable as a picture. "gone.jpg" is never written.
    Write("OM_Data\\OM_Photos\\bob.jpg", "not really a picture");
    Write("om-abook.dat", Bytes({Contact("ann@x.example", "Ann Smith", "gone.jpg"), Contact("bob@x.example", "Bob", "bob.jpg")}));
    BoxAnswers boxes;
    std::string stayed;
    const AddressBookOutcome ann = Open({.Mode = AddressBookMode::Select}, [&](HWND w) {
        AddressBookAnswers::ClickCell(w, 3, 1);
        // A single blank counts as an empty name. The box must leave the window open, and the same
        // press then succeeds once the name is back.
        Put(w, FormField::ToName, " ");
        // This form of Press is the one used where a box may come up, followed by WaitBoxes. The
        // plain Press waits for the click to run to its end, which it can't do while a box is
        // open.
        AddressBookAnswers::Press(w, Select);
        WaitBoxes(boxes, 1);
        stayed = IsWindowVisible(w) ? "open" : "closed";
        Put(w, FormField::ToName, "Ann Smith");
        AddressBookAnswers::Press(w, Select);
    });
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Complete the To Name field, please.");
    EXPECT_EQ(stayed, "open");
    EXPECT_EQ(ann.AddressSelected, 1);
    EXPECT_EQ(AddressFieldText(ann.Record.ToAddress), "ann@x.example");
    EXPECT_EQ(AddressFieldText(ann.Record.PhotoFile), "No Photo");
    EXPECT_EQ(ann.SenderHasPhoto, 0);
    // The record handed back and the global CurrentAddressRecord must agree byte for byte,
    // including the replaced photo name.
    EXPECT_EQ(AddressRecordBytes(ann.Record), AddressRecordBytes(CurrentAddressRecord));

    const AddressBookOutcome bob = Open({.Mode = AddressBookMode::Select}, [&](HWND w) {
        AddressBookAnswers::ClickCell(w, 3, 2);
        AddressBookAnswers::Press(w, Select);
    });
    EXPECT_EQ(bob.SenderHasPhoto, 1);
    EXPECT_EQ(bob.SenderPhotoPath, AppPaths.PhotoFolder + "bob.jpg");
    EXPECT_EQ(AddressRecordBytes(bob.Record), AddressRecordBytes(Contact("bob@x.example", "Bob", "bob.jpg")));

    // A row is loaded into the form here too, so the 0 below shows that loading a record doesn't
    // count as selecting it.
    const AddressBookOutcome cancelled = Open({.Mode = AddressBookMode::Select}, [&](HWND w) {
        AddressBookAnswers::ClickCell(w, 3, 2);
        AddressBookAnswers::Press(w, Done);
    });
    EXPECT_EQ(cancelled.AddressSelected, 0);
}

// Blind copy: the typed text, ";", then the checked addresses and the group file's lines; no check
// mark gets the explanation; Cancel and Esc give the list back as the compose window gave it.
TEST_F(AddressBookWindow, BlindCopyCollectsTheCheckedAddresses) {
    const std::string group = folder_ + "club.txt";
    ASSERT_LT(group.size(), 64u) << "a group file path fits the address field";
    Write("club.txt", "; club members\r\neve@club.example Eve\r\n\r\nfay@club.example\r\n");
    Write("om-abook.dat", Bytes({Contact("ann@x.example", "Ann"), Contact("bob@x.example", "Bob"),
                                 Contact(group, "Club"), Contact("dan@x.example", "Dan")}));
    BoxAnswers boxes;
    std::string tickedFlag;
    const AddressBookOutcome chosen = Open({.Mode = AddressBookMode::BlindCopy, .BccListText = "x@t.example; y@t.example"},
                                           [&](HWND w) {
        AddressBookAnswers::Press(w, Select);
        WaitBoxes(boxes, 1);
        // Column 1 is the check mark, and a click toggles it. Rows 1, 3 and 4 end up checked, so
        // Bob in row 2 must be missing from the list.
        for (int row : {1, 3, 4, 2, 2}) AddressBookAnswers::ClickCell(w, 1, row);  // row 2 on and off again
        // Column 2 holds the checked state as text, "1" for a checked row.
        tickedFlag = GridGetText(GridOf(w), 2, 1);
        AddressBookAnswers::Press(w, Select);
    });
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // Compares the first 40 characters, enough to recognise the explanation without tying the test
    // to its full wording.
    EXPECT_EQ(boxes.Texts()[0].substr(0, 40), "Because you can send a BCC message to mo");
    EXPECT_EQ(tickedFlag, "1");
    // The typed text is kept as it stands, with its own "; ", and gets a ";" at its end. Each
    // address follows with a ";" of its own, the group's two standing where its row is.
    EXPECT_EQ(chosen.BccListText, "x@t.example; y@t.example;ann@x.example;eve@club.example;fay@club.example;dan@x.example;");

    // Row 1 is checked before closing, so the unchanged text shows that both ways out drop the
    // check marks and don't even add the ";".
    for (int close : {static_cast<int>(Done), static_cast<int>(CmdClose)}) {
        const AddressBookOutcome kept = Open({.Mode = AddressBookMode::BlindCopy, .BccListText = "x@t.example"},
                                             [&](HWND w) {
            AddressBookAnswers::ClickCell(w, 1, 1);
            AddressBookAnswers::Press(w, close);
        });
        EXPECT_EQ(kept.BccListText, "x@t.example") << close;
        EXPECT_EQ(kept.AddressSelected, 0);
    }
}

// Remove: every record of a checked address goes (also its other spelling), the order stays, and
// om-abook.bak keeps the old file.
TEST_F(AddressBookWindow, RemoveTakesEveryRecordOfTheCheckedAddresses) {
    // b2 differs from b by a leading blank and capitals, yet counts as the same address. It stands
    // last, after Cy, so removing it also shows that the records in between are kept.
    const AddressRecord a = Contact("ann@x.example", "Ann"), b = Contact("bob@x.example", "Bob"),
                        b2 = Contact(" BOB@x.example", "Bobby"), c = Contact("cy@x.example", "Cy");
    const std::string before = Bytes({a, b, c, b2});
    Write("om-abook.dat", before);
    // The answers are used in the order the boxes appear: OK for the reminder, No for the first
    // question, Yes for the second.
    BoxAnswers boxes({"OK", "No", "Yes"});
    std::vector<std::string> afterNames;
    std::string afterNo;
    Open({}, [&](HWND w) {
        AddressBookAnswers::Press(w, Remove);
        WaitBoxes(boxes, 1);
        AddressBookAnswers::ClickCell(w, 1, 2);
        AddressBookAnswers::Press(w, Remove);
        WaitBoxes(boxes, 2);
        afterNo = FileOrMissing(AppPaths.AddressBookPath);
        AddressBookAnswers::Press(w, Remove);
        // Three message boxes and one Done notice make 4. Waiting for 3 would let the steps read
        // the grid while the removal might still be running.
        WaitBoxes(boxes, 4);  // the question and the Done notice
        afterNames = Column(w, 3);
        Press(w, Done);
    });
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[0], "First checkmark the addresses you want to remove, please.");
    // The number counts checked rows, not records: one check mark on Bob removes two records.
    EXPECT_EQ(boxes.Texts()[1], "Are you sure you want to remove 1 addresses?");
    EXPECT_EQ(afterNo, before) << "No keeps the book";
    EXPECT_EQ(boxes.DoneNotices(), 1);
    EXPECT_EQ(Read("om-abook.dat"), Bytes({a, c}));
    EXPECT_EQ(Read("om-abook.bak"), before);
    EXPECT_EQ(afterNames, (std::vector<std::string>{"Ann", "Cy"}));
}

// Save: the checks stop at the first gap; a new record is appended, sorted and selected, and its
// greetings and own fields become the defaults; a loaded record edited to a new address stays one
// record; an address another record holds is refused.
TEST_F(AddressBookWindow, SaveChecksWritesSortsAndKeepsOneRecordPerAddress) {
    Write("om-abook.dat", Bytes({Contact("bob@x.example", "Bob"), Contact("cy@x.example", "Cy")}));
    BoxAnswers boxes;
    int newRow = 0;
    std::string helloAfterSave, blackFocus;
    Open({}, [&](HWND w) {
        // New fills the form from Settings.Abook, hence "Hi". The name is empty, so the Save that
        // follows stops at that first gap.
        Press(w, New);
        EXPECT_EQ(Text(w, Hello), "Hi");
        AddressBookAnswers::Press(w, Save);
        WaitBoxes(boxes, 1);
        Put(w, FormField::ToName, "Al Able");
        Put(w, FormField::ToAddress, "spam@bad.example");
        // Plain Press fits here because no box opens. The next WaitBoxes still expects 2, which
        // holds only if this refusal added nothing to the count.
        Press(w, Save);  // black-listed: no box of the window's own
        Put(w, FormField::ToAddress, "  Al@X.example ");
        Put(w, FormField::ToNickName, "Al");
        // An emptied greeting is not refused: the record is saved with "Dear", and that becomes
        // the default the next New shows instead of "Hi".
        Put(w, Hello, "");
        // One character over the limit of 64, so the message must appear; "So long" then lets the
        // same record through.
        Put(w, FormField::ByeLine, std::string(65, 'b'));
        AddressBookAnswers::Press(w, Save);
        WaitBoxes(boxes, 2);
        Put(w, FormField::ByeLine, "So long");
        Put(w, FormField::SenderName, "Me Too");
        AddressBookAnswers::Press(w, Save);
        WaitBoxes(boxes, 3);  // the Done notice
        newRow = FocusRow(w);
        Press(w, New);
        helloAfterSave = Text(w, Hello);

        // Bob loaded and given Cy's address: refused. Given a new address: still one record.
        AddressBookAnswers::ClickCell(w, 3, 2);
        Put(w, FormField::ToAddress, "CY@x.example");
        AddressBookAnswers::Press(w, Save);
        WaitBoxes(boxes, 4);
        Put(w, FormField::ToAddress, "robert@x.example");
        AddressBookAnswers::Press(w, Save);
        // Five in all: three messages and two Done notices, as the counts below confirm.
        WaitBoxes(boxes, 5);
        Press(w, Done);
    });
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[0], "Complete Name of addressee, please.");
    EXPECT_EQ(boxes.Texts()[1], "Bye line is too long (max 64 characters)");
    EXPECT_EQ(boxes.Texts()[2], "The address CY@x.example is already in the record of Cy.");
    EXPECT_EQ(boxes.DoneNotices(), 2);
    EXPECT_EQ(newRow, 1) << "Al Able sorts first";
    EXPECT_EQ(helloAfterSave, "Dear") << "the saved greeting is the next default";
    EXPECT_EQ(Settings.Abook.Name, "Me Too");
    // The blanks around the address are gone but its capitals stay. Sender address, signature and
    // server come from Settings.Abook, while the name and the bye line are what the steps typed.
    AddressRecord al = CompleteContact("Al@X.example", "Al Able", "Al");
    SetAddressField(al.SenderName, "Me Too");
    SetAddressField(al.SenderAddress, "me@home.example");
    SetAddressField(al.SenderSignature, "Me");
    SetAddressField(al.SendServer, "Home");
    SetAddressField(al.ByeLine, "So long");
    AddressRecord robert = Contact("robert@x.example", "Bob");
    EXPECT_EQ(Read("om-abook.dat"), Bytes({al, robert, Contact("cy@x.example", "Cy")}));
}

// Add: the chosen header's sender, cleaned up; a known sender shows its record and the notice.
TEST_F(AddressBookWindow, AddTakesTheHeadersSender) {
    Write("om-abook.dat", Bytes({Contact("ann@x.example", "Ann"), Contact("known@x.example", "Known One")}));
    std::vector<std::string> fresh, known;
    BoxAnswers boxes;
    // The blanks at both ends go and each word gets a capital. Between words a run of two blanks
    // becomes one and a run of three becomes two, which is why two blanks are expected before
    // "Doe". The address is put in lower case.
    Open({.HasHeaderSender = true, .Sender = {"  jane  mary   doe ", " Jane@Doe.EXAMPLE "}}, [&](HWND w) {
        Press(w, Add);
        for (int id : {FormField::ToName, FormField::ToNickName, FormField::ToAddress, FormField::SendServer})
            fresh.push_back(Text(w, id));
        Press(w, Done);
    });
    // The lookup ignores case, so this sender matches the second record. The form must show the
    // stored "Known One" and not the "someone" from the header.
    Open({.HasHeaderSender = true, .Sender = {"someone", "KNOWN@x.example"}}, [&](HWND w) {
        AddressBookAnswers::Press(w, Add);
        WaitBoxes(boxes, 1);
        known = {Text(w, FormField::ToName), std::to_string(FocusRow(w))};
        Press(w, Done);
    });
    EXPECT_EQ(fresh, (std::vector<std::string>{"Jane Mary  Doe", "Jane", "jane@doe.example", "Work"}));
    EXPECT_EQ(known, (std::vector<std::string>{"Known One", "2"}));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "This address is already in your Address Book.");
}

// The choosers: photos only from the photo folder; the signature file of the first word is made
// once and a chosen name is added once.
TEST_F(AddressBookWindow, ChoosersKeepToTheirFolders) {
    Write("om-abook.dat", Bytes({Contact("ann@x.example", "Ann")}));
    BoxAnswers boxes;
    std::string photo, signature, signatureAgain;
    Open({}, [&](HWND w) {
        // A folder below the photo folder is refused; then nothing is chosen.
        g_picks = {folder_ + "OM_Data\\OM_Photos\\sub\\x.jpg", ""};
        // One press uses both picks: the first is refused with a box, and the "" that follows ends
        // the choosing with no photo.
        AddressBookAnswers::Press(w, PhotoButton);
        WaitBoxes(boxes, 1);
        testing_support::WaitUntil([&] { return Text(w, FormField::PhotoFile) == "No Photo"; }, 5000);
        // The folder is compared without regard to case, and just the file name goes into the
        // field. The file itself was never written, so choosing doesn't depend on its being there.
        g_picks = {folder_ + "OM_DATA\\om_photos\\ann.jpg"};
        Press(w, PhotoButton);
        photo = Text(w, FormField::PhotoFile);

        // The signature file is named after the first word of this field, "John", and its text
        // shows that same word. The "Johnny;" typed below must be kept in front of the chosen
        // name.
        Put(w, FormField::SenderName, "John Smith");
        Put(w, FormField::SenderSignature, "Johnny;");
        g_picks = {folder_ + "OM_Data\\OM_SigFiles\\wave.gif"};
        Press(w, SignatureButton);
        signature = Text(w, FormField::SenderSignature);
        // The same file is picked again: the field must not gain a second "wave.gif", and John.txt
        // must still hold a single line.
        g_picks = {folder_ + "OM_Data\\OM_SigFiles\\wave.gif"};
        Press(w, SignatureButton);
        signatureAgain = Text(w, FormField::SenderSignature);
        Press(w, Done);
    });
    ASSERT_GE(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Select photo from the \\OM_Photos folder, please.");
    EXPECT_EQ(photo, "ann.jpg");
    EXPECT_EQ(signature, "Johnny; wave.gif");
    EXPECT_EQ(signatureAgain, "Johnny; wave.gif");
    EXPECT_EQ(Read("OM_Data\\OM_SigFiles\\John.txt"),
              "<span style=\"font-family:Script; font-size:28pt; color:#2222B2; FONT-weight:bold; TEXT-align:Normal; "
              "WIDTH:100%\">&nbsp;&nbsp;John</span>\r\n");
}

// Ctrl+L lists each mode's commands through the command search.
TEST_F(AddressBookWindow, EachModeListsItsCommands) {
    Write("om-abook.dat", Bytes({Contact("ann@x.example", "Ann")}));
    // Select and BlindCopy share their first and eleventh entries, so the count and the last entry
    // tell them apart. The number in front of each entry is its place in the list.
    const struct {
        AddressBookMode mode;
        size_t count;
        const char* first;
        const char* last;
        const char* eleventh;
    } modes[] = {
        {AddressBookMode::Maintain, 23, "01 - Add", "23 - Your Signature", "11 - Screen shot"},
        {AddressBookMode::Select, 22, "01 - Address List", "22 - Your Signature", "11 - Select"},
        {AddressBookMode::BlindCopy, 20, "01 - Address List", "20 - Your Signature", "11 - Select"},
    };
    for (const auto& m : modes) {
        std::vector<std::string> listed;
        Open({.Mode = m.mode}, [&](HWND w) {
            // The inner driver has to be ready before the command is sent, because SendMessageA
            // doesn't return until the popup is closed, and the Cancel click in these steps is
            // what closes it.
            ModalDriver search(CommandSearchId::Grid, [&](HWND popup) {
                HWND grid = GetDlgItem(popup, CommandSearchId::Grid);
                for (int row = 1; row <= GridRowCount(grid); ++row) listed.push_back(GridGetText(grid, 1, row));
                ModalDriver::Click(popup, CommandSearchId::Cancel);
            });
            // The 1 in the high word marks the command as coming from an accelerator key rather
            // than from a menu or a control.
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(1022, 1), 0);
            Press(w, Done);
        });
        // Ends the test on a wrong count, so front(), back() and listed[10], the eleventh entry,
        // are never read from a list that is too short.
        ASSERT_EQ(listed.size(), m.count);
        EXPECT_EQ(listed.front(), m.first);
        EXPECT_EQ(listed.back(), m.last);
        EXPECT_EQ(listed[10], m.eleventh);
    }
}
