/*
 * Drives the note pad through its real window and checks what reaches the screen and the disk.
 * ShowNotePad and OpenInNotePad hold the test's thread until the pad closes, so a WindowWatch runs
 * the steps meanwhile, and these have to close the pad themselves. The file dialogs are replaced
 * by TestChooser, which answers from one global path and counts its calls; the count tells whether
 * the pad asked for a file. Message boxes are real ones, read and closed by CloseMessageBox or
 * answered by BoxAnswers. Loading into a bare text control and tidying text for saving are tested
 * without a pad.
 */
#include "accessories/notepad.h"
#include <gtest/gtest.h>
#include "support/program_folder.h"
#include <richedit.h>
#include <atomic>
#include "accessories/text_checksum.h"
#include "toolkit/dialog.h"
#include "support/temp_folder.h"
#include "support/window_watch.h"
#include "support/box_answers.h"
#include "support/mouse_click.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "toolkit/xpbutton.h"

namespace {

using namespace NotePadId;

// The file dialogs answer with this path, or cancel when it is empty; calls are counted.
std::string chooserAnswer;
// Atomic because the pad's thread counts while the steps may be reading.
std::atomic<int> chooserCalls{0};
// Ignores the other arguments, so every call is counted and answered alike. On cancel the path is
// left as it came.
bool TestChooser(HWND, bool, const std::string&, std::string& path) {
    ++chooserCalls;
    if (chooserAnswer.empty()) return false;
    path = chooserAnswer;
    return true;
}

struct PadFixture : ::testing::Test {
    TempFolder folder;
    NotePadRequest request;
    // The answer and the count are globals shared by the tests, so each test starts with a dialog
    // that cancels and a count of 0.
    void SetUp() override {
        RegisterXPButtonClass();  // the pad's buttons and its questions' buttons
        SetNotePadFileChooser(TestChooser);
        chooserAnswer.clear();
        chooserCalls = 0;
    }
};

using testing_support::SendButtonCommand;

// Equal numbers mean a caret without a selection. The control writes into a local of this thread,
// which works because the window is in the same process.
std::pair<LONG, LONG> Selection(HWND pad) {
    CHARRANGE r = {};
    SendMessageA(GetDlgItem(pad, Text), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return {r.cpMin, r.cpMax};
}

// Goes through the direct children only, and button captions are among the texts. Results are
// therefore searched with find, not compared whole.
std::string AllText(HWND w) {
    std::string s;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) s += WindowWatch::TextOf(c) + "\n";
    return s;
}

// Waits (bounded) for the message box over the pad, returns the texts of its controls and
// closes it; "" when none came.
std::string CloseMessageBox(HWND pad) {
    // Unsigned subtraction keeps the time limit right even when the tick count wraps round to 0 in
    // between.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
        HWND found = nullptr;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            // A box counts as the pad's when the pad owns it and it is visible; other windows of
            // the process are passed over.
            if (pid == GetCurrentProcessId() && w != pad && GetWindow(w, GW_OWNER) == pad && IsWindowVisible(w)) {
                found = w;
                break;
            }
        }
        if (found) {
            std::string text = AllText(found);
            // IDCANCEL answers Cancel where the box offers it and also closes a box that has just
            // OK.
            PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
            // Returning before the box is gone would let the next call find the same box again, or
            // the next step reach a pad still waiting on it.
            for (DWORD gone = GetTickCount(); IsWindow(found) && GetTickCount() - gone < 10000;) Sleep(10);
            return text;
        }
    }
    return "";
}

}  // namespace

// Each row: the direction, then what each press of Search selects; {-1, -1} is the end-of-text box.
TEST_F(PadFixture, FindsTheWordDownAndUpOneOccurrenceAtATime) {
    // Positions count a line break as two characters: "Alpha beta" takes 0 to 10, the break 10 to
    // 12, so ALPHA is at 12, gamma at 18 and the last alpha at 24. After the end box the next
    // press starts over from the first match of its direction.
    struct Row {
        int up;
        std::vector<std::pair<LONG, LONG>> steps;  // the first is the search at start
    } rows[] = {
        {0, {{0, 5}, {12, 17}, {24, 29}, {-1, -1}, {0, 5}}},
        {1, {{24, 29}, {12, 17}, {0, 5}, {-1, -1}, {24, 29}}},
    };
    std::string file = folder.Write("words.txt", "Alpha beta\r\nALPHA gamma alpha\r\n");
    for (const Row& row : rows) {
        // Blanks and quotes round the path have to be stripped by the pad; the caption is compared
        // with the bare path.
        request.FilePath = "  \"" + file + "\" ";
        request.SearchText = "alpha";
        request.SearchUp = row.up;
        std::vector<std::pair<LONG, LONG>> seen;
        std::string caption, endBox, changedWord;
        std::pair<LONG, LONG> afterChange;
        {
            WindowWatch watch("OM Pad", [&](HWND pad) {
                caption = WindowWatch::TextOf(pad);
                seen.push_back(Selection(pad));
                for (size_t i = 1; i < row.steps.size(); ++i) {
                    if (row.steps[i].first < 0) {
                        // Posted, because this press brings up a box: a sent command would not
                        // return until the box is closed, and closing it is this thread's next
                        // step. The other presses are sent, so the new selection is there when
                        // they return.
                        PostMessageA(pad, WM_COMMAND, MAKEWPARAM(Search, BN_CLICKED), 0);
                        endBox = CloseMessageBox(pad);
                        seen.push_back({-1, -1});
                    } else {
                        SendButtonCommand(pad, Search);
                        seen.push_back(Selection(pad));
                    }
                }
                // A new word starts again from the top (Down) or the bottom (Up).
                SendButtonCommand(pad, Search);
                // The Up row is the telling one. The press before has moved the selection to 12,
                // and GAMMA at 18 lies below it, so searching on upwards would miss it; starting
                // from the bottom finds it. Both rows end at 18 to 23.
                SetDlgItemTextA(pad, SearchBox, "GAMMA");
                SendButtonCommand(pad, Search);
                afterChange = Selection(pad);
                PostMessageA(pad, WM_COMMAND, MAKEWPARAM(NotePadId::Done, BN_CLICKED), 0);
            });
            ShowNotePad(nullptr, request);
            EXPECT_TRUE(watch.Seen());
        }
        EXPECT_EQ("OM Pad - " + file, caption);
        EXPECT_EQ(row.steps, seen) << "up " << row.up;
        EXPECT_NE(std::string::npos, endBox.find("Searched to end of text.")) << endBox;
        EXPECT_EQ(std::make_pair(18L, 23L), afterChange);
        EXPECT_EQ(0, chooserCalls.load()) << "an untouched text closes without asking";
    }
}

TEST_F(PadFixture, SavesTheEditedTextAndClosesWithoutAsking) {
    std::string file = folder.Write("note.txt", "old");
    std::string saved = folder.Path() + "saved.txt";
    request.FilePath = file;
    // Unlike the opened file, so that saving under another name shows: "old" must survive in the
    // first file and the caption must change to the second.
    chooserAnswer = saved;
    std::string caption;
    int callsAfterSave = 0;
    {
        WindowWatch watch("OM Pad", [&](HWND pad) {
            // The blanks after "second" are there to be dropped; the file must end in a single
            // line break instead.
            SetWindowTextA(GetDlgItem(pad, Text), "first\r\nsecond   ");
            SendButtonCommand(pad, Save);
            caption = WindowWatch::TextOf(pad);
            // Noted before Done, so the final count of 1 shows that it was Save that asked and not
            // the closing.
            callsAfterSave = chooserCalls;
            PostMessageA(pad, WM_COMMAND, MAKEWPARAM(NotePadId::Done, BN_CLICKED), 0);
        });
        ShowNotePad(nullptr, request);
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ("first\r\nsecond\r\n", testing_support::FileOrMissing(saved));
    EXPECT_EQ("old", testing_support::FileOrMissing(file));
    EXPECT_EQ("OM Pad - " + saved, caption);
    EXPECT_EQ(1, callsAfterSave);
    EXPECT_EQ(1, chooserCalls.load()) << "Done after the save does not ask again";
}

// The changed text of a file the pad opened goes back to that file when the user says so: a
// question, never the save dialog. Cancel keeps the pad open with the text.
TEST_F(PadFixture, AChangedFileIsOfferedForSavingBackToItselfAtClosing) {
    struct Row {
        const char* how;
        const char* answer;
        const char* file;  // afterwards
    } rows[] = {
        {"Esc", "Yes", "new text\r\n"},
        {"close box", "Yes", "new text\r\n"},
        {"Done", "No", "old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.how) + " " + row.answer);
        std::string file = folder.Write("note.txt", "old");
        request.FilePath = file;
        // An answer that must go unused: if the save dialog were asked, this file would appear and
        // the count would rise.
        chooserAnswer = folder.Path() + "elsewhere.txt";
        chooserCalls = 0;
        std::string question, firstQuestion;
        bool openAfterCancel = false;
        {
            WindowWatch watch("OM Pad", [&](HWND pad) {
                SetWindowTextA(GetDlgItem(pad, Text), "new text");
                // The three ways of closing, all of which must lead to the same question. Each is
                // posted or a key press, as the question holds the pad's thread until it is
                // answered.
                auto close = [&] {
                    if (std::string(row.how) == "Esc") testing_support::PressKey(GetDlgItem(pad, Text), VK_ESCAPE);
                    else if (std::string(row.how) == "Done") PostMessageA(pad, WM_COMMAND, MAKEWPARAM(NotePadId::Done, BN_CLICKED), 0);
                    else PostMessageA(pad, WM_SYSCOMMAND, SC_CLOSE, 0);
                };
                close();
                firstQuestion = CloseMessageBox(pad);  // Cancel
                // Gives a pad that wrongly closes on Cancel time to disappear before it is looked
                // at.
                Sleep(100);
                openAfterCancel = IsWindowVisible(pad) != 0;
                close();
                BoxAnswers answers({row.answer});
                // The helper that answers the box lives until the end of this lambda, so the
                // lambda stays until the pad is gone. Its text is the bare question and can be
                // compared whole, unlike that of CloseMessageBox.
                for (DWORD start = GetTickCount(); IsWindow(pad) && GetTickCount() - start < 10000;) Sleep(10);
                if (!answers.Texts().empty()) question = answers.Texts()[0];
            });
            ShowNotePad(nullptr, request);
            EXPECT_TRUE(watch.Seen());
        }
        EXPECT_NE(std::string::npos, firstQuestion.find("Save the changes to " + file + " ?")) << firstQuestion;
        EXPECT_TRUE(openAfterCancel);
        EXPECT_EQ("Save the changes to " + file + " ?", question);
        EXPECT_EQ(0, chooserCalls.load());
        EXPECT_EQ(row.file, testing_support::FileOrMissing(file));
        EXPECT_EQ("<missing>", testing_support::FileOrMissing(chooserAnswer));
    }
}

// A text that has no file of its own yet is offered through the save dialog.
TEST_F(PadFixture, AChangedNewTextIsOfferedThroughTheSaveDialogAtDone) {
    std::string file = folder.Path() + "chosen.txt";
    chooserAnswer = file;
    // No box is handled here: the pad goes straight to the dialog, whose answer lets it save and
    // close.
    WindowWatch watch("OM Pad", [&](HWND pad) {
        SetWindowTextA(GetDlgItem(pad, Text), "new text");
        PostMessageA(pad, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    ShowNotePad(nullptr, request);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(1, chooserCalls.load());
    EXPECT_EQ("new text\r\n", testing_support::FileOrMissing(file));
}

TEST_F(PadFixture, AFailedSaveIsReportedAndTheTextStaysUnsaved) {
    // The folder does not exist, so writing the file has to fail.
    std::string bad = folder.Path() + "no such folder\\out.txt";
    chooserAnswer = bad;
    std::string box, caption, doneBox;
    {
        WindowWatch watch("OM Pad", [&](HWND pad) {
            SetWindowTextA(GetDlgItem(pad, Text), "edited");
            // Posted, since the failure is reported in a box that this thread has to close.
            PostMessageA(pad, WM_COMMAND, MAKEWPARAM(Save, BN_CLICKED), 0);
            box = CloseMessageBox(pad);
            caption = WindowWatch::TextOf(pad);
            // Done still asks; its save fails too and the window stays with the text.
            PostMessageA(pad, WM_COMMAND, MAKEWPARAM(NotePadId::Done, BN_CLICKED), 0);
            doneBox = CloseMessageBox(pad);
            chooserAnswer.clear();  // now cancelled: the window closes without saving
            PostMessageA(pad, WM_COMMAND, MAKEWPARAM(NotePadId::Done, BN_CLICKED), 0);
        });
        ShowNotePad(nullptr, request);
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_NE(std::string::npos, box.find(bad)) << box;
    EXPECT_NE(std::string::npos, doneBox.find(bad)) << doneBox;
    // The failed path must not become the pad's own, so the caption stays without a file name.
    EXPECT_EQ("OM Pad", caption);
    // One call for Save, one for the Done whose save failed and one for the Done that was
    // cancelled.
    EXPECT_EQ(3, chooserCalls.load());
    EXPECT_EQ("<missing>", testing_support::FileOrMissing(bad));
}

TEST_F(PadFixture, AFileItCannotHoldWholeOpensReadOnly) {
    struct Row {
        std::string name, bytes, why;
    } rows[] = {
        {"zero.dat", std::string("abc\0def\r\n", 9), "zero bytes"},
    };
    for (const Row& row : rows) {
        std::string file = folder.Write(row.name, row.bytes);
        request.FilePath = file;
        chooserAnswer = file;
        std::string caption, saveBox;
        bool readOnly = false;
        {
            WindowWatch watch("OM Pad", [&](HWND pad) {
                caption = WindowWatch::TextOf(pad);
                HWND text = GetDlgItem(pad, Text);
                readOnly = (GetWindowLongPtrA(text, GWL_STYLE) & ES_READONLY) != 0;
                // Saving a read-only text must end in a box that names the file, and not in the
                // dialog. The dialog is set to answer with that very file, so a save that slipped
                // through would change its bytes.
                PostMessageA(pad, WM_COMMAND, MAKEWPARAM(Save, BN_CLICKED), 0);
                saveBox = CloseMessageBox(pad);
                PostMessageA(pad, WM_COMMAND, CmdClose, 0);
            });
            ShowNotePad(nullptr, request);
            EXPECT_TRUE(watch.Seen());
        }
        EXPECT_EQ(0, caption.find("OM Pad - " + file + " (read-only")) << caption;
        EXPECT_NE(std::string::npos, caption.find(row.why)) << caption;
        EXPECT_TRUE(readOnly) << row.name;
        EXPECT_NE(std::string::npos, saveBox.find(file)) << saveBox;
        EXPECT_EQ(0, chooserCalls.load());
        EXPECT_TRUE(testing_support::FileOrMissing(file) == row.bytes) << row.name << " is left as it was";
    }
}

// A text area that holds less than the file: the text is shown as far as it fits and the area
// made read-only, so a save can never write the cut text back. The pad's own limit is 2 MB; a
// small limit shows the same road without a file that large.
TEST_F(PadFixture, AFileLongerThanTheTextAreaHoldsIsShownReadOnly) {
    // Loading the library registers the window class; the pad is not opened in this test.
    LoadLibraryA("riched20.dll");
    HWND area = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_POPUP | ES_MULTILINE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, area);
    SendMessageA(area, EM_EXLIMITTEXT, 0, 1000);
    struct Row {
        // The limit is 1000 characters: a file of 1000 still fits whole and stays editable, while
        // 1001 is the first that is cut and made read-only.
        size_t size;
        bool readOnly;
    } rows[] = {{999, false}, {1000, false}, {1001, true}, {5000, true}};
    for (const Row& row : rows) {
        std::string bytes(row.size, 'x');
        std::string file = folder.Write("long.txt", bytes);
        // Must be overwritten even when all goes well, as the rows that fit expect an empty
        // reason.
        std::string why = "unset";
        ASSERT_TRUE(LoadNotePadFile(area, file, &why));
        EXPECT_EQ(row.readOnly, (GetWindowLongPtrA(area, GWL_STYLE) & ES_READONLY) != 0) << row.size;
        EXPECT_EQ(row.readOnly ? "too large for the note pad" : "", why) << row.size;
        // 5000 characters are shown as 1000 and 999 as 999. The load reports success in both
        // cases; the cut shows in the reason and the style.
        EXPECT_EQ(std::min<size_t>(row.size, 1000), static_cast<size_t>(GetWindowTextLengthA(area))) << row.size;
        EXPECT_TRUE(testing_support::FileOrMissing(file) == bytes) << "loading never changes the file";
    }
    DestroyWindow(area);
}

TEST_F(PadFixture, OpensAMissingFileAsAnEmptyOne) {
    std::string file = folder.Path() + "new.txt";
    request.FilePath = file;
    // Not empty, so the "" expected below must really have been read from the pad.
    std::string text = "unread";
    WindowWatch watch("OM Pad", [&](HWND pad) {
        text = WindowWatch::TextOf(GetDlgItem(pad, Text));
        PostMessageA(pad, WM_COMMAND, CmdClose, 0);
    });
    ShowNotePad(nullptr, request);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ("", text);
    // An empty string and not "<missing>": opening has created the file, although nothing was
    // typed or saved.
    EXPECT_EQ("", testing_support::FileOrMissing(file));
    EXPECT_EQ(0, chooserCalls.load());
}

TEST(OpenInNotePad, ShowsTheFileAndFindsTheText) {
    TempFolder t;
    std::string file = t.Write("list.txt", "first line\nsecond Line\nthird line\n");
    std::string caption, text, search;
    bool up = false;
    DWORD selStart = 0, selEnd = 0;
    int result = 0;
    {
        WindowWatch watch("OM Pad", [&](HWND pad) {
            caption = WindowWatch::TextOf(pad);
            search = WindowWatch::TextOf(GetDlgItem(pad, SearchBox));
            up = IsDlgButtonChecked(pad, Up) == BST_CHECKED;
            HWND edit = GetDlgItem(pad, Text);
            int n = GetWindowTextLengthA(edit);
            // Room for the closing zero that GetWindowTextA writes; the second resize takes it off
            // again.
            text.resize(n + 1);
            GetWindowTextA(edit, text.data(), n + 1);
            text.resize(n);
            SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
            PostMessageA(pad, WM_CLOSE, 0, 0);
        });
        result = OpenInNotePad(nullptr, "  \"" + file + "\" ", "LINE", 1);
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_EQ(1, result);
    EXPECT_EQ("OM Pad - " + file, caption);
    // The file has bare line feeds and the control shows each as a full line break, which also
    // shifts the positions below.
    EXPECT_EQ("first line\r\nsecond Line\r\nthird line\r\n", text);
    // With two characters for a break, "second Line" starts at 12 and "third line" at 25; six
    // characters on, "line" is at 31 to 35. "LINE" matches it whatever the case.
    EXPECT_EQ(31u, selStart) << "searching upwards finds the last occurrence";
    EXPECT_EQ(35u, selEnd);
    EXPECT_EQ("LINE", search);
    EXPECT_TRUE(up);
}

// Blanks, zero bytes and line breaks at the end go, then one line break is added. A text already
// ending in one comes out unchanged, an empty text becomes a line break alone, and breaks inside
// stay.
TEST(PlainTextForSave, DropsTrailingBlanksAndEndsWithOneLineBreak) {
    struct Row {
        std::string text, saved;
    } rows[] = {
        {"abc   ", "abc\r\n"},
        {"abc\r\n", "abc\r\n"},
        {std::string("abc \0\0", 6), "abc\r\n"},
        {"", "\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.saved, PlainTextForSave(r.text)) << r.text;
}

namespace {
// Clicks with the real mouse; the suite runs alone.
struct PadClickTest : PadFixture {};

RECT RectIn(HWND pad, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // With a count of 2 the rectangle is converted as its two corner points, from screen
    // coordinates to those of the pad's client area.
    MapWindowPoints(nullptr, pad, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
}  // namespace

// The text area lies below the row of buttons and inside the window, and a click on Done after
// typing reaches Done (the changed text is asked about), not the text.
TEST_F(PadClickTest, TheTextAreaStaysBelowTheButtonsAndDoneTakesItsClick) {
    std::string file = folder.Write("note.txt", "first line\r\nsecond line\r\n");
    request.FilePath = file;
    std::vector<std::string> overlaps;
    RECT text{}, client{};
    std::string question;
    double ms = -2;
    {
        WindowWatch watch("OM Pad", [&](HWND pad) {
            HWND area = GetDlgItem(pad, Text);
            text = RectIn(pad, area);
            GetClientRect(pad, &client);
            for (HWND c = GetWindow(pad, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r = RectIn(pad, c), both;
                // Rectangles that only touch along an edge do not intersect, so a control may end
                // exactly where the text area begins.
                if (c != area && IsWindowVisible(c) && IntersectRect(&both, &r, &text))
                    overlaps.push_back(WindowWatch::TextOf(c));
            }
            testing_support::SaveWindowPicture(pad, testing_support::TestProgramFolder() + "note_pad.bmp");
            // One typed character makes the text changed, so that Done has something to ask about.
            PostMessageA(area, WM_CHAR, 'x', 1);
            Sleep(100);
            // In place before the click, because the question appears while the click is still
            // being timed.
            BoxAnswers answers({"No"});
            ms = testing_support::ClickAndTimeUntil(GetDlgItem(pad, NotePadId::Done), [pad] { return testing_support::WindowGone(pad); });
            if (!answers.Texts().empty()) question = answers.Texts()[0];
        });
        ShowNotePad(nullptr, request);
        EXPECT_TRUE(watch.Seen());
    }
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " controls under the text area, the first: " << overlaps[0];
    EXPECT_GE(text.left, client.left);
    EXPECT_LE(text.right, client.right);
    EXPECT_LE(text.bottom, client.bottom);
    EXPECT_EQ("Save the changes to " + file + " ?", question);
    // Starts at -2, so this also fails if the click was not reached.
    EXPECT_GE(ms, 0) << "the pad stayed after No";
    EXPECT_EQ("first line\r\nsecond line\r\n", testing_support::FileOrMissing(file));
}

// An untouched pad goes at one click on Done.
TEST_F(PadClickTest, ARealClickOnDoneClosesAnUntouchedPad) {
    // Opened and left alone: the pad must close without asking, and the chooser count below must
    // stay 0.
    request.FilePath = folder.Write("note.txt", "text\r\n");
    double ms = -2;
    WindowWatch watch("OM Pad", [&](HWND pad) {
        Sleep(100);
        ms = testing_support::ClickAndTimeUntil(GetDlgItem(pad, NotePadId::Done), [pad] { return testing_support::WindowGone(pad); });
    });
    ShowNotePad(nullptr, request);
    EXPECT_TRUE(watch.Seen());
    EXPECT_GE(ms, 0);
    EXPECT_EQ(0, chooserCalls.load());
}
