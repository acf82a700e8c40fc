/*
 * Drives the real compose window from opening to closing, in a temporary program folder. SetUp
 * resets the settings, paths and other globals the window reads; a test then fills in the opening,
 * writes the files it needs and hands steps to Compose. The steps run while the window is open and
 * mostly post keys or commands, so the effect of one is checked in the next. Compose returns once
 * the window has closed, and the test looks at the outcome, the saved settings and the values its
 * steps copied out.
 */
#include "compose/compose_window.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accessories/text_checksum.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "compose/compose_commands.h"
#include "compose/compose_layout.h"
#include "compose/compose_texts.h"
#include "compose/forward_text.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "decode/header_fields.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/server_reading.h"
#include "toolkit/grid.h"
#include "send/outgoing_message.h"
#include "support/account_bytes.h"
#include "support/picture_files.h"
#include "support/address_book_answers.h"
#include "support/program_folder.h"
#include "support/window_steps.h"
#include "support/dialog_fixture.h"
#include "support/box_answers.h"
#include "support/temp_folder.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/clock_text.h"
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/picture_box.h"
#include "toolkit/speech.h"
#include "toolkit/xpbutton.h"
#include "egrid32pro.h"

namespace composetest {

using Step = std::function<void(HWND)>;
using testing_support::TextOf;

// A step that finds what it waits for not there yet asks to run again at the next tick.
bool g_retry = false;
void Retry() { g_retry = true; }

// Code 0 is what a menu sends and KeyCode what an accelerator sends. Being posted, the command
// runs after the current step has returned.
void Post(HWND dlg, int id, int code = 0) { PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, code), 0); }
using testing_support::PostPress;
// Posted, not sent, so that the step can end before the box reacts and closes.
void ModalClick(HWND box, int id) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}
// Waits on the window's thread, taking the messages other threads send it (the clock's).
bool WaitServing(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right even when the tick count wraps round to 0.
        if (GetTickCount() - start > timeoutMs) return false;
        MSG m;
        // PeekMessage lets messages sent by other threads through to this thread's windows, and
        // PM_NOREMOVE leaves the posted ones in the queue for the window's own loop.
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(10);
    }
    return true;
}
void Key(HWND dlg, int id, WPARAM key) { testing_support::PressKey(GetDlgItem(dlg, id), key); }
constexpr int KeyCode = 1;  // the notification code of a command from the accelerator table

// CR LF, a lone LF and a lone CR come out alike, "a\r\nb" and "a\nb" both as "a\rb", so texts can
// be compared whichever line ends the edit control gives back.
std::string Flat(std::string text) {  // the editor's text with its line ends as CR
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) out += text[i] == '\n' ? '\r' : text[i];
    return out;
}

RECT ClientRectOf(HWND dlg, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // Treats the rectangle as two points and converts both corners from screen to client
    // coordinates.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A record with just the sender address filled in on top of the defaults. The :: picks the global
// function, which turns a whole record into bytes.
std::string AddressRecordBytes(const std::string& senderAddress) {
    AddressRecord r = NewAddressRecord();
    SetAddressField(r.SenderAddress, senderAddress);
    return ::AddressRecordBytes(r);
}

std::string AccountBytes(const std::string& title, char hidden) {
    return testing_support::AccountRecordBytes({.title = title, .hidden = hidden});
}

// The clock the window reads, set by the tests.
std::atomic<int> g_hour{21}, g_minute{7}, g_day{15};
// The date stays in July 2026, while the day, hour and minute come from the globals, which a step
// can change while the window is open. They are atomic so that they can be read from another
// thread at that moment.
void TestClock(SYSTEMTIME& now) {
    now = SYSTEMTIME{};
    now.wYear = 2026;
    now.wMonth = 7;
    now.wDay = static_cast<WORD>(g_day.load());
    now.wHour = static_cast<WORD>(g_hour.load());
    now.wMinute = static_cast<WORD>(g_minute.load());
}

// A global, because the capture handler that fills it is a lambda without captures and cannot
// reach a test's own variables.
HWND g_captured = nullptr;

// Opens the compose window over a plain main window. What goes in is kept in opening and what
// comes back in outcome. The values in opening last from one call of Compose to the next within a
// test, so a loop has to set the fields it varies before opening the window again.
class ComposeWindowTest : public ::testing::Test {
protected:
    // The address book the new messages open: cancelled unless a test chooses a contact.
    testing_support::AddressBookAnswers addressBook;
    void WriteAddressBook(const std::vector<AddressRecord>& records) {
        std::string bytes;
        for (const AddressRecord& r : records) bytes += AddressRecordBytes(r);
        // A failure here ends this helper and marks the test as failed, but the calling test goes
        // on.
        ASSERT_TRUE(testing_support::WriteBytes(AppPaths.AddressBookPath, bytes));
    }
    // The window takes much of its state from globals, so they get known values before a test
    // starts. CurrentTheme is not among them: a test that fills in its fields has to empty them
    // itself or the next window opened will see them.
    void SetUp() override {
        testdlg::InitToolkit();
        REGISTEREGPCLASS("EGRID32");
        // Loading the library registers the rich edit window class, which has to exist before a
        // control of that class can be created.
        LoadLibraryA("riched32.dll");
        SetAutoCursorEnabled(false);
        ProgramFolder = program.Path();
        AppPaths = AppPathSet{};
        AppPaths.AddressBookPath = program.Path() + "om-abook.dat";
        AppPaths.CalendarProgramPath = program.Path() + "calendar\\kalender.exe";
        AppPaths.WorkingThemePath = program.Path() + "om-theme.tmp";
        AccountFilePath = program.Path() + "om-srv50.dat";
        Settings = SettingsValues{};
        Settings.Font.EditorBackGroundColor = RGB(255, 255, 255);
        // Option 3 shows no tag line, so a test that does not care about it gets an empty field.
        Settings.Name.YourTagOption = "3";
        OutgoingMessage.Subject.clear();
        OutgoingMessage.Body.clear();
        opening = ComposeOpening{};
        CommandLine.clear();
        CurrentThemeName = "Default";
        SetComposeWindowStandIn(nullptr);
        ShowToolTips = 1;
        Speech = SpeechFlags{};
        g_hour = 21, g_minute = 7, g_day = 15;
        SetLocalClock(TestClock);
        // The message that a reply answers and a forward passes on. Tests below expect its
        // sender's name, its subject and its message id in what the window produces.
        SetCurrentMessageText("From: Ann <ann@example.com>\r\nSubject: Lunch\r\nMessage-ID: <id1@example.com>\r\n\r\nHi\r\n");
        OpenMain(1024, 740);
    }
    // The clock and the capture handler are global and would outlast the test, so they are taken
    // back here together with the main window.
    void TearDown() override {
        SetLocalClock(nullptr);
        SetScreenCaptureHandler(nullptr);
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        testdlg::Pump(nullptr);
    }
    // The compose window takes its size from the main window, so a test calls this again to try
    // another size. The former main window is destroyed first.
    void OpenMain(int width, int height) {
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = CreateWindowExA(0, "Static", "main", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    }
    // Works out the client width the compose window should get: the main window's width less a
    // frame on both sides. With a frame of 4 pixels, 1024 gives 1016.
    int ClientWidth() const {
        RECT r;
        GetWindowRect(MainWindow, &r);
        return (r.right - r.left) - 2 * GetSystemMetrics(SM_CXFRAME);
    }
    // The height loses the menu bar and three frame heights. With a menu of 20 and a frame of 4
    // pixels, 740 gives 740 - 20 - 12 = 708.
    int ClientHeight() const {
        RECT r;
        GetWindowRect(MainWindow, &r);
        return (r.bottom - r.top) - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME);
    }
    // Opens the window, runs the steps in it and returns once it has closed.
    void Compose(std::vector<Step> steps) {
        // The wrapper turns a step without a result into one that reports whether it is finished.
        // After a call of Retry it reports false, and the runner tries the same step again later.
        std::vector<testing_support::WindowSteps::Step> retrying;
        for (Step& step : steps)
            retrying.push_back([step = std::move(step)](HWND d) {
                // Cleared before the step runs, or an earlier request would hold back a step that
                // has finished.
                g_retry = false;
                step(d);
                return !g_retry;
            });
        testing_support::WindowSteps run([] { return ComposeShown.window; }, 15000);
        // This call blocks until the window closes, and the steps run in the meantime.
        run.Run(std::move(retrying), [this] { outcome = OpenComposeWindow(MainWindow, opening); });
        // Without this check, a window that closes too early would skip the expectations in the
        // remaining steps unnoticed.
        EXPECT_TRUE(run.AllRan()) << "steps left when the window closed";
        EXPECT_FALSE(run.Forced()) << "the window did not close";
        EXPECT_EQ(ComposeShown.window, nullptr);
    }
    // Steps that look at the window once and close it.
    void Look(const Step& look) {
        // Done is pressed in a second step, once the look has finished. A look that changes the
        // text must also call NoteComposeTextSent, or the discard question would keep the window
        // open.
        Compose({look, [](HWND d) { PostPress(d, ComposeId::Done); }});
    }
    // The calendar button depends on whether this file exists, so two letters in it are enough.
    void AddCalendar() {
        program.Folder("calendar");
        program.Write("calendar\\kalender.exe", "MZ");
    }

    TempFolder program;
    ComposeOpening opening;
    ComposeOutcome outcome;
};

// ---- opening ----

TEST_F(ComposeWindowTest, EachOpenerGetsItsTitleAndTheWindowIsKnownWhileOpen) {
    struct Case {
        int isNew;
        std::string theme;
        std::string title;
    };
    const std::vector<Case> cases = {
        {1, "Default", ProgramTitle + " - QUICK Message - Theme: Default"},
        {0, "  Sea Side  ", ProgramTitle + " - QUICK Reply - Theme: Sea Side"},
        {0, "", ProgramTitle + " - QUICK Reply - Theme: Default"},
    };
    for (const Case& c : cases) {
        opening.ComposeIsNewMessage = c.isNew;
        CurrentThemeName = c.theme;
        std::string title;
        HWND seen = nullptr;
        // Copied out during the step, as the window is gone when Look returns.
        Look([&](HWND d) {
            title = TextOf(d);
            seen = ComposeShown.window;
        });
        EXPECT_EQ(title, c.title);
        EXPECT_NE(seen, nullptr);
    }
    // The last case gave an empty name, so the window must also have written the default name
    // back.
    EXPECT_EQ(CurrentThemeName, "Default");
}

TEST_F(ComposeWindowTest, AReplyTakesTheMessageIdAndTheNickAndANewMessageDoesNot) {
    // A nickname left from before must not show up in a reply, which takes its own from the
    // sender's name.
    Settings.Name.ToNick = "Annie";
    opening.ComposeIsNewMessage = 0;
    std::string nick;
    Look([&](HWND d) { nick = ControlText(d, ComposeId::ToNick); });
    // A correspondent the address book does not know is called by the first word of the name.
    EXPECT_EQ(nick, "Ann");
    EXPECT_EQ(OutgoingMessage.InReplyTo, GetMessageId(CurrentMessage.RawText));

    // The message opened now is new, so it must drop both the nickname and the id that the reply
    // left behind.
    opening.ComposeIsNewMessage = 1;
    Look([&](HWND d) { nick = ControlText(d, ComposeId::ToNick); });
    EXPECT_EQ(nick, "");
    EXPECT_EQ(OutgoingMessage.InReplyTo, "");
}

TEST_F(ComposeWindowTest, AReplyTakesItsReplyAddressesFromTheChosenHeaderRow) {
    HWND holder = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Builds a grid of three rows with a reply address in column 15 and a second address in column
    // 16. The texts name the grid and the row, so "reply2.3" can have come from grid 2, row 3 and
    // from nowhere else.
    auto grid = [holder](int id) {
        HWND g = CreateWindowExA(0, "EGRID32", "19, 3", WS_CHILD, 0, 0, 300, 200, holder,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        for (int row = 1; row <= 3; ++row) {
            GridSetText(g, 15, row, "reply" + std::to_string(id) + "." + std::to_string(row));
            GridSetText(g, 16, row, "second" + std::to_string(id) + "." + std::to_string(row));
        }
        return g;
    };
    HeaderLists.MainHeaderGrid = grid(1);
    HeaderLists.KnownHeaderGrid = grid(2);
    struct Case {
        int mainRow, knownRow;
        std::string replyTo, second;
    };
    // Row 0 means that no row is chosen in that list. The third case has none in either list, and
    // both addresses must then come out empty.
    for (const Case& c : {Case{2, 0, "reply1.2", "second1.2"}, Case{0, 3, "reply2.3", "second2.3"},
                          Case{0, 0, "", ""}}) {
        HeaderLists.MainGridCurrentRow = c.mainRow;
        HeaderLists.KnownGridCurrentRow = c.knownRow;
        // Old values, so the empty results of the third case prove that they were cleared.
        OutgoingMessage.ReplyTo = "old";
        std::string second = "old";
        Look([&](HWND d) { second = ComposeOf(d).ReplySecondAddress; });
        EXPECT_EQ(OutgoingMessage.ReplyTo, c.replyTo);
        EXPECT_EQ(second, c.second);
    }
    // The globals let go of the grids before the holder takes them down with it, or a later
    // opening would read from destroyed windows.
    HeaderLists.MainGridCurrentRow = HeaderLists.KnownGridCurrentRow = 0;
    HeaderLists.MainHeaderGrid = HeaderLists.KnownHeaderGrid = nullptr;
    DestroyWindow(holder);
}

TEST_F(ComposeWindowTest, ASecondOpeningSaysTheUserIsBusyAndOpensNothing) {
    BoxAnswers boxes;
    int windows = 0;
    Look([&](HWND d) {
        // Called from within a step, so the first window is still open while this call is made and
        // refused.
        const ComposeOutcome second = OpenComposeWindow(d, {});
        EXPECT_EQ(second.Opened, 0);
        // Counts this thread's top-level windows that have an editor control; a count of one means
        // that no second compose window was made. The callback cannot capture anything, so the
        // counter travels as its LPARAM.
        EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM count) {
            if (GetDlgItem(w, ComposeId::Editor)) ++*reinterpret_cast<int*>(count);
            return TRUE;
        }, reinterpret_cast<LPARAM>(&windows));
    });
    EXPECT_EQ(windows, 1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // Line breaks are taken out of the box's text, so that the words alone are compared.
    EXPECT_EQ(ansi::Trim(ansi::RemoveChars(boxes.Texts()[0], "\r\n")), ComposeBusyText);
}

TEST_F(ComposeWindowTest, ANewMessageForAChosenContactStartsWithItsGreetingAndClosing) {
    opening.ComposeIsNewMessage = 1;
    AddressRecord bob = testing_support::CompleteContact("bob@example.com", "Bob", "Bobby");
    SetAddressField(bob.HelloLine, "Hi");
    SetAddressField(bob.ByeLine, "Cheers");
    SetAddressField(bob.SenderSignature, "Me");
    // Bob stands second in the book, so the window has to look up the chosen address and cannot
    // just take the first record.
    WriteAddressBook({testing_support::CompleteContact("ann@example.com", "Ann", "Annie"), bob});
    addressBook.Choose("bob@example.com");
    std::string to, body, title, greeting;
    Compose({[&](HWND d) {
                 greeting = ComposeOf(d).ComposeGreeting;
                 to = ControlText(d, ComposeId::ToAddress);
                 body = ControlText(d, ComposeId::Editor);
                 title = TextOf(d);
                 // Puts the same text back before Done is pressed. No step answers a discard
                 // question, so the window must close without asking one.
                 SetWindowTextA(GetDlgItem(d, ComposeId::Editor), body.c_str());
             },
             [](HWND d) { PostPress(d, ComposeId::Done); }});
    EXPECT_EQ(to, "bob@example.com");
    // The greeting joins the contact's hello line and nickname, and the closing is made of the bye
    // line and the signature. The empty lines between them leave room for the user's text.
    EXPECT_EQ(Flat(body), Flat("Hi Bobby\r\n\r\n\r\n\r\nCheers\r\nMe"));
    EXPECT_EQ(greeting, "Hi Bobby");
    EXPECT_EQ(title, ProgramTitle + " - QUICK Message - Theme: Default");

    // Forwarded as an attachment: the file in the attachments field and the forward's title.
    opening.ComposeIsForward = 1;
    opening.ForwardAttachmentPath = program.Path() + "fwd.eml";
    std::string attachments;
    Look([&](HWND d) {
        attachments = ControlText(d, ComposeId::Attachments);
        body = ControlText(d, ComposeId::Editor);
        title = TextOf(d);
    });
    EXPECT_EQ(attachments, opening.ForwardAttachmentPath);
    // The name and the subject come from the current message that SetUp loaded.
    // ComposeIsNewMessage is still 1 here, so it is the forward flag that decides the title.
    EXPECT_NE(body.find("Attached is a message from Ann. Subject: Lunch"), std::string::npos) << body;
    EXPECT_EQ(title, ProgramTitle + " - QUICK Forward - Theme: Default");
}

TEST_F(ComposeWindowTest, WithoutAChosenContactOrOnABlankFormTheTextStartsEmpty) {
    // In the first round the address book is cancelled, since no contact was chosen; in the second
    // the blank form is asked for.
    for (int blank : {0, 1}) {
        opening.ComposeIsNewMessage = 1;
        opening.ComposeBlankForm = blank;
        // Starting values that differ from the expected ones show that the step really read the
        // window.
        std::string body = "?", greeting = "old";
        Look([&](HWND d) {
            body = ControlText(d, ComposeId::Editor);
            greeting = ComposeOf(d).ComposeGreeting;
        });
        EXPECT_EQ(body, "");
        if (blank) {
            EXPECT_EQ(greeting, "");
        }
    }
}

TEST_F(ComposeWindowTest, AMessageForwardedAsTheOriginalIsLoadedDecoded) {
    // The editor shows the page's body under an empty place for the user's own lines, the caret
    // on it; the page's head and closing tags are kept aside for the build.
    struct Case {
        const char* page;
        const char* body;
        const char* head;
        const char* tail;
    };
    // The pages are quoted-printable: =E9 becomes a single byte and =0D=0A a line break. A bare
    // fragment has neither head nor tail. In the full page the line break after the body tag goes
    // with the head, and the one before the closing body tag with the tail.
    const Case cases[] = {
        {"<p>caf=E9=0D=0Aend</p>", "<p>caf\xE9\r\nend</p>", "", ""},
        {"<html><head><title>t</title></head><body bgcolor=\"#FFFFEE\">\r\n<p>caf=E9</p>\r\n</body></html>",
         "<p>caf\xE9</p>", "<html><head><title>t</title></head><body bgcolor=\"#FFFFEE\">\r\n", "\r\n</body></html>"},
    };
    for (const Case& c : cases) {
        opening.ForwardMode = 2;
        opening.ForwardAsPage = true;
        opening.ForwardOriginalFile = program.Write("fwd.htm", c.page);
        opening.ForwardAttachmentPath = program.Path() + "a.pdf;" + program.Path() + "b.zip";
        Settings.Name.ToNick = "Alice";
        std::string body, head, tail, title, nick, attachments;
        int forwardMode = -1;
        LONG caret = -1, noteLine = -2;
        // The two start with different values, so they cannot match unless the step filled them
        // in.
        Look([&](HWND d) {
            body = ControlText(d, ComposeId::Editor);
            head = ComposeOf(d).pageHead;
            tail = ComposeOf(d).pageTail;
            title = TextOf(d);
            nick = ControlText(d, ComposeId::ToNick);
            attachments = ControlText(d, ComposeId::Attachments);
            forwardMode = ComposeOf(d).opening.ForwardMode;
            HWND editor = GetDlgItem(d, ComposeId::Editor);
            SendMessageA(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
            // EM_LINEINDEX gives the position of the first character of a line, which is where the
            // caret is expected.
            noteLine = static_cast<LONG>(SendMessageA(editor, EM_LINEINDEX, ForwardNoteLine, 0));
            SetWindowTextA(editor, body.c_str());
        });
        EXPECT_EQ(Flat(body), Flat(std::string(ForwardNoteRegion) + c.body)) << c.page;
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(tail, c.tail);
        EXPECT_EQ(caret, noteLine);
        EXPECT_EQ(title, ProgramTitle + " - QUICK Forward - Theme: Default");
        EXPECT_EQ(nick, "");
        EXPECT_EQ(attachments, opening.ForwardAttachmentPath);
        // Once the original is loaded, the window has reset the mode in the opening it keeps.
        EXPECT_EQ(forwardMode, 0);
    }
}

TEST_F(ComposeWindowTest, ALetterOnTheCommandLineIsUsedOnce) {
    CommandLine = "c:\\letters\\hello.omf";
    BoxAnswers boxes;  // the letter is not there: its name is reported
    Look([](HWND) {});
    // Cleared, or the next compose window would try to load the letter again.
    EXPECT_EQ(CommandLine, "");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("c:\\letters\\hello.omf"), std::string::npos);
}

TEST_F(ComposeWindowTest, TheThemeScriptIsIncludedWhenItsFileExists) {
    opening.ComposeBlankForm = 1;
    // What the file holds does not matter here: its path goes into the text as a script line.
    CurrentTheme.YourThemeScriptFile = program.Write("theme.js", "x");
    std::string body;
    Look([&](HWND d) { body = ControlText(d, ComposeId::Editor); });
    EXPECT_EQ(Flat(body), Flat("\r\n\r\n[[" + CurrentTheme.YourThemeScriptFile + "]]\r\n"));

    // With the file gone no script line is added, and the path is dropped from the theme as well.
    CurrentTheme.YourThemeScriptFile = program.Path() + "gone.js";
    Look([&](HWND d) { body = ControlText(d, ComposeId::Editor); });
    EXPECT_EQ(body, "");
    EXPECT_EQ(CurrentTheme.YourThemeScriptFile, "");
}

// ---- layout ----

void ExpectLaidOut(HWND d, int width, int height, bool mailboxOpen, bool calendar) {
    // Compares the controls on the window with the boxes that the layout function works out for
    // this client size, so a changed layout needs no new numbers here. A control that is missing
    // ends the comparison.
    RECT client;
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, width);
    EXPECT_EQ(client.bottom, height);
    for (const ComposeBox& b : ComposeControlBoxes({width, height, mailboxOpen, calendar})) {
        HWND control = GetDlgItem(d, b.id);
        ASSERT_NE(control, nullptr) << b.id;
        const RECT r = ClientRectOf(d, b.id);
        // Windows sets the height of a closed drop-down field itself, so the height from the
        // layout is not compared for the two list fields.
        const bool list = b.id == ComposeId::FromAddress || b.id == ComposeId::Server;
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right - r.left}), (std::vector<int>{b.x, b.y, b.w})) << b.id;
        if (!list) {
            EXPECT_EQ(r.bottom - r.top, b.h) << b.id;
        }
    }
}

TEST_F(ComposeWindowTest, ControlsSitWhereTheLayoutPutsThemAtFullAndNarrowWidths) {
    struct Case {
        int mainWidth, mainHeight;
        const char* picture;
    };
    for (const Case& c : {Case{1024, 740, "compose_full.bmp"}, Case{790, 600, "compose_narrow.bmp"}}) {
        OpenMain(c.mainWidth, c.mainHeight);
        const int W = ClientWidth(), H = ClientHeight();
        // Guards the case itself: once the frames are taken off, 790 must still come out below 798
        // for this to count as the narrow window.
        if (c.mainWidth == 790) {
            EXPECT_LT(W, 798);
        }
        RECT place{};
        Look([&](HWND d) {
            GetWindowRect(d, &place);
            ExpectLaidOut(d, W, H, false, false);
            // The picture is written to the test program's folder, where the layout can be looked
            // at by eye.
            EXPECT_TRUE(testing_support::SaveWindowPicture(d, testing_support::TestProgramFolder() + c.picture));
        });
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.top, 0);
    }
}

// What the send buttons went through while the window was made and shown.
struct SendButtonWatch {
    // The hook procedure is a plain callback and finds its object through this pointer, so one
    // watch can exist at a time.
    static inline SendButtonWatch* current = nullptr;
    HHOOK hook = nullptr;
    HWND dialog = nullptr;
    std::map<int, RECT> atShow;  // each send button's place as the window shows
    int movesWhileShown = 0;     // places changed after that
    bool clickEarly = false;     // post a click on each send button as the window shows

    SendButtonWatch() {
        current = this;
        // This kind of hook is called after a window has handled a message, so what is measured in
        // it already includes the window's own reaction. It is limited to the current thread.
        hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &SendButtonWatch::Seen, nullptr, GetCurrentThreadId());
    }
    ~SendButtonWatch() {
        // The hook goes before the pointer that its procedure reads.
        UnhookWindowsHookEx(hook);
        current = nullptr;
    }
    static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
        SendButtonWatch* w = current;
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code >= 0 && w) {
            const int id = GetDlgCtrlID(m->hwnd);
            // Another window may have controls with the same ids, so the parent must be the
            // compose window as well.
            const bool sendButton = (id == ComposeId::SendNow || id == ComposeId::SendLater) && GetParent(m->hwnd) == ComposeShown.window;
            // The member dialog is empty until the first showing, so a later show message does not
            // overwrite the recorded places.
            if (m->message == WM_SHOWWINDOW && m->wParam && m->hwnd == ComposeShown.window && !w->dialog) {
                w->dialog = m->hwnd;
                for (int b : {int(ComposeId::SendNow), int(ComposeId::SendLater)}) {
                    w->atShow[b] = ClientRectOf(m->hwnd, b);
                    // Posted while the window is still being shown, the click waits in the queue
                    // until messages are taken from it, just as an impatient user's click would.
                    if (w->clickEarly) PostPress(m->hwnd, b);
                }
            } else if (sendButton && m->message == WM_WINDOWPOSCHANGED && w->dialog && IsWindowVisible(w->dialog)) {
                // Reached when a send button changes its place after the window has become
                // visible, which the user would see as a jump.
                ++w->movesWhileShown;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// The send buttons stand where the layout of the window's own client area puts them from the
// moment the window shows, also when the window could not get all the room it asked for.
TEST_F(ComposeWindowTest, SendButtonsStandStillFromTheMomentTheWindowShows) {
    // The third main window is larger than common screens, so the compose window may get less room
    // than it asks for. That is why the expected places are worked out from its real client area
    // and not from ClientWidth and ClientHeight.
    for (const POINT& main : {POINT{1024, 740}, POINT{790, 600}, POINT{4000, 3000}}) {
        OpenMain(main.x, main.y);
        SendButtonWatch watch;
        RECT client{};
        std::map<int, RECT> ready;
        Look([&](HWND d) {
            GetClientRect(d, &client);
            for (int b : {int(ComposeId::SendNow), int(ComposeId::SendLater)}) ready[b] = ClientRectOf(d, b);
        });
        SCOPED_TRACE(main.x);
        ASSERT_EQ(watch.atShow.size(), 2u);
        EXPECT_EQ(watch.movesWhileShown, 0);
        const std::vector<ComposeBox> boxes = ComposeControlBoxes({client.right, client.bottom, false, false});
        for (int b : {int(ComposeId::SendNow), int(ComposeId::SendLater)}) {
            const ComposeBox box = ComposeBoxOf(boxes, b);
            const RECT expected{box.x, box.y, box.x + box.w, box.y + box.h};
            EXPECT_TRUE(EqualRect(&watch.atShow[b], &expected)) << b;
            EXPECT_TRUE(EqualRect(&ready[b], &expected)) << b;
            // The layout itself must not put a send button outside the window either.
            EXPECT_LE(expected.right, client.right) << b;
            EXPECT_LE(expected.bottom, client.bottom) << b;
        }
    }
}

// A click on Send Now or Send Later that was on its way while the window was being made and shown
// does nothing; one made once it stands ready runs the command.
TEST_F(ComposeWindowTest, SendClicksFromBeforeTheWindowWasReadyDoNothing) {
    // Without a name, Send Now stops at its first check and shows a box. That makes it visible
    // whether a click ran the command.
    OutgoingMessage.YourName.clear();
    Settings.Name.YourName.clear();
    SendButtonWatch watch;
    watch.clickEarly = true;
    BoxAnswers boxes({"OK"});
    std::vector<std::string> before;
    // No later click has been made when this step runs, so a box recorded here could have come
    // from an early one.
    Compose({[&](HWND) { before = boxes.Texts(); },
             [](HWND d) { PostPress(d, ComposeId::SendNow); },
             [&](HWND d) {
                 // The click was posted, so its box may not have been shown and answered yet.
                 if (boxes.Texts().empty()) Retry();
                 else PostPress(d, ComposeId::Done);
             }});
    EXPECT_EQ(watch.atShow.size(), 2u);
    EXPECT_EQ(before, std::vector<std::string>{});
    // The later click ran Send Now: its first check speaks.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Enter your FULL name, please."});
}

TEST_F(ComposeWindowTest, NoOutboxOrInboxWhileTheMailboxWindowIsOpen) {
    opening.MailboxWindowOpen = 1;
    const int W = ClientWidth(), H = ClientHeight();
    Look([&](HWND d) {
        // While the mailbox window is open the two buttons are not created at all, as opposed to
        // being hidden, and the layout is asked for its variant without them.
        EXPECT_EQ(GetDlgItem(d, ComposeId::Outbox), nullptr);
        EXPECT_EQ(GetDlgItem(d, ComposeId::Inbox), nullptr);
        ExpectLaidOut(d, W, H, true, false);
    });
    opening.MailboxWindowOpen = 0;
    Look([](HWND d) {
        EXPECT_NE(GetDlgItem(d, ComposeId::Outbox), nullptr);
        EXPECT_NE(GetDlgItem(d, ComposeId::Inbox), nullptr);
    });
}

// ---- the photo box ----

// A reply to a contact with a photo: the photo box takes the picture box's place and shows the
// photo from its corner, cut at 90 x 90, without a size warning; with photos off the picture box
// stays.
TEST_F(ComposeWindowTest, TheContactsPhotoTakesThePictureBoxsPlaceUnlessPhotosAreOff) {
    // The test picture is 100 x 80, with its last column and its bottom row in the edge colour.
    // Cut at 90, the last column falls outside the box while row 79 still lies inside, which is
    // how the checks below tell cutting from shrinking.
    const COLORREF fill = RGB(0, 160, 0), edge = RGB(255, 0, 0);
    AppPaths.PhotoFolder = program.Folder("OM_Photos") + "\\";
    program.Write("OM_Photos\\wide.bmp", testing_support::BitmapFileBytes(100, 80, fill, edge));
    // The address is that of the sender in the current message, so the reply can find this contact
    // and its photo.
    AddressRecord ann = NewAddressRecord();
    SetAddressField(ann.ToAddress, "ann@example.com");
    SetAddressField(ann.ToName, "Ann");
    SetAddressField(ann.PhotoFile, "wide.bmp");
    program.Write("om-abook.dat", ::AddressRecordBytes(ann));
    opening.ComposeIsNewMessage = 0;

    const struct {
        int photosOff;
        bool photoBox, pictureBox;
        std::string file;
    } cases[] = {
        {0, true, false, AppPaths.PhotoFolder + "wide.bmp"},
        {1, false, true, ""},
    };
    for (const auto& c : cases) {
        Settings.Options.DoNotShowPhoto = c.photosOff;
        BoxAnswers boxes;
        bool photoBox = false, pictureBox = false;
        std::string file;
        testing_support::ClientPixels shown;
        Look([&](HWND d) {
            HWND photo = GetDlgItem(d, ComposeId::Photo);
            photoBox = IsWindowVisible(photo) != 0;
            pictureBox = IsWindowVisible(GetDlgItem(d, ComposeId::DefaultPhoto)) != 0;
            file = PictureBoxFile(photo);
            // Pixels are read just when the box is shown; without it there is nothing to compare,
            // and the checks on them are skipped further down.
            if (photoBox) shown = testing_support::PrintedClientPixels(photo);
        });
        EXPECT_EQ(photoBox, c.photoBox) << c.photosOff;
        EXPECT_EQ(pictureBox, c.pictureBox) << c.photosOff;
        EXPECT_EQ(file, c.file) << c.photosOff;
        EXPECT_TRUE(boxes.Texts().empty()) << "no size warning here";
        if (!c.photoBox) continue;
        EXPECT_EQ(shown.width, 90);
        EXPECT_EQ(shown.At(0, 0), fill);
        EXPECT_EQ(shown.At(89, 5), fill) << "the picture's last column lies past the box";
        EXPECT_EQ(shown.At(5, 79), edge);
    }
}

// ---- lists, tag line, theme fields ----

std::vector<std::string> ListEntries(HWND d, int id) {
    std::vector<std::string> entries;
    const int n = static_cast<int>(SendDlgItemMessageA(d, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so the entries used in these tests must
        // stay below 256 characters.
        char text[256] = {};
        SendDlgItemMessageA(d, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

TEST_F(ComposeWindowTest, SenderListHoldsEachAddressOnceSortedAndServerListSkipsHiddenAccounts) {
    // Of the two spellings of Ann's address the first is kept, and the record without an address
    // gives no entry.
    program.Write("om-abook.dat", AddressRecordBytes("zed@example.com") + AddressRecordBytes("Ann@Example.com") +
                                      AddressRecordBytes("") + AddressRecordBytes("ANN@example.com") +
                                      AddressRecordBytes("bob@example.com"));
    program.Write("om-srv50.dat", AccountBytes("Work", '0') + AccountBytes("Hidden one", '1') + AccountBytes("Home", '0'));
    Look([](HWND d) {
        EXPECT_EQ(ListEntries(d, ComposeId::FromAddress),
                  (std::vector<std::string>{"Ann@Example.com", "bob@example.com", "zed@example.com"}));
        // With several addresses to choose from, the field stays empty.
        EXPECT_EQ(ControlText(d, ComposeId::FromAddress), "");
        EXPECT_EQ(ListEntries(d, ComposeId::Server), (std::vector<std::string>{"Work", "Home"}));
    });

    // One address: it is also the field's text.
    program.Write("om-abook.dat", AddressRecordBytes("solo@example.com") + AddressRecordBytes("SOLO@example.com"));
    Look([](HWND d) { EXPECT_EQ(ControlText(d, ComposeId::FromAddress), "solo@example.com"); });
}

TEST_F(ComposeWindowTest, TheServerFieldNamesAnAccountThatCanSendForANewMessageAndAReply) {
    using testing_support::AccountRecordBytes;
    // Accounts are counted from 1 in file order, with the hidden one and the one that cannot send
    // included. Home is therefore number 4, although it is the second entry in the list.
    program.Write("om-srv50.dat", AccountRecordBytes({.title = "Receive only", .smtp = ""}) +
                                      AccountRecordBytes({.title = "Work", .login = "ann@work.example"}) +
                                      AccountRecordBytes({.title = "Hidden one", .hidden = '1'}) +
                                      AccountRecordBytes({.title = "Home", .login = "ann@home.example"}));
    struct Case {
        const char* what;
        int isNew;
        std::string lastUsed;
        std::string message;
        int serverAccount;  // the account the message was read from on its server, 0: a stored one
        std::string chosen;
    };
    // This message is addressed to Home's login, the next one to a list address that matches no
    // account.
    const std::string toHome = "From: Bob <bob@example.com>\r\nTo: Ann <ann@home.example>\r\nSubject: Hi\r\n\r\nHi\r\n";
    const std::string toList = "From: Bob <bob@example.com>\r\nTo: club@example.com\r\nSubject: Hi\r\n\r\nHi\r\n";
    const Case cases[] = {
        {"new message: the first that can send", 1, "", toHome, 0, "Work"},
        {"new message: the one used last", 1, "Home", toHome, 0, "Home"},
        {"new message: the one used last is gone", 1, "Shop", toHome, 0, "Work"},
        {"reply: the account it was delivered to", 0, "Work", toHome, 0, "Home"},
        {"reply: the account it was read from", 0, "Work", toList, 4, "Home"},
        {"reply to a message for no account: the one used last", 0, "Home", toList, 0, "Home"},
    };
    for (const Case& c : cases) {
        opening.ComposeIsNewMessage = c.isNew;
        OutgoingMessage.YourSMTPServer = c.lastUsed;
        SetCurrentMessageText(c.message);
        // These two globals say whether the message was read from a server and from which account.
        // For the message to the list they are what leads to Home, as its addressee matches no
        // account.
        CurrentMessage.ServerMessageLoaded = c.serverAccount ? 1 : 0;
        LoadedServerMessage.Account = c.serverAccount;
        std::vector<std::string> entries;
        std::string shown;
        Look([&](HWND d) {
            entries = ListEntries(d, ComposeId::Server);
            shown = ControlText(d, ComposeId::Server);
        });
        EXPECT_EQ(entries, (std::vector<std::string>{"Work", "Home"})) << c.what;
        EXPECT_EQ(shown, c.chosen) << c.what;
    }
    CurrentMessage.ServerMessageLoaded = 0;
    LoadedServerMessage.Account = 0;

    // A contact's own server stays as the contact brought it.
    AddressRecord bob = testing_support::CompleteContact("bob@example.com", "Bob", "Bobby");
    // No account has this title, so the field may hold a name that is not an entry of its list.
    SetAddressField(bob.SendServer, "Club server");
    WriteAddressBook({bob});
    addressBook.Choose("bob@example.com");
    opening.ComposeIsNewMessage = 1;
    std::string shown;
    Look([&](HWND d) { shown = ControlText(d, ComposeId::Server); });
    EXPECT_EQ(shown, "Club server");
}

TEST_F(ComposeWindowTest, TagLineFollowsTheTagOption) {
    // With a single line in the file, the result is certain whichever line is picked.
    const std::string tagFile = program.Write("my.tag", "Only line\r\n");
    const std::string builtIn = "+++ My #1 Tag line is: I LOVE OSTRA MAIL! +++";
    struct Case {
        std::string option, tagLine;
        std::string shown, optionAfter, tagLineAfter;
    };
    for (const Case& c : {Case{"1", "x", "+++ Only line +++", "1", "x"},
                          Case{"2", " ++ Hello + ", "+++ Hello +++", "2", " ++ Hello + "},
                          Case{"3", "x", "", "3", "x"},
                          Case{"", "y", builtIn, "2", builtIn}}) {
        Settings.Name.YourTagOption = c.option;
        Settings.Name.YourTagLine = c.tagLine;
        Settings.Name.YourTagFile = tagFile;
        // The theme's own tag file does not exist. Option 1 then uses the file from the settings
        // and stores its path in the theme, which the last check looks for.
        CurrentTheme.ThemeTagFile = program.Path() + "missing.tag";
        std::string shown;
        Look([&](HWND d) { shown = ControlText(d, ComposeId::TagLine); });
        EXPECT_EQ(shown, c.shown) << c.option;
        EXPECT_EQ(Settings.Name.YourTagOption, c.optionAfter) << c.option;
        EXPECT_EQ(Settings.Name.YourTagLine, c.tagLineAfter) << c.option;
        if (c.option == "1") {
            EXPECT_EQ(CurrentTheme.ThemeTagFile, tagFile);
        }
    }
}

TEST_F(ComposeWindowTest, ThemeFieldsShowTheFontAndTheMediaFileNames) {
    CurrentTheme.YourStationery = "C:\\pics\\paper.jpg";
    CurrentTheme.YourMidi = "C:\\music\\tune.mid";
    CurrentTheme.YourWAV = "C:\\sounds\\bell.wav";
    CurrentTheme.MailToPicture = "C:\\pics\\mailme.gif";
    Look([](HWND d) {
        EXPECT_EQ(ControlText(d, ComposeId::FontField), MessageFontDescription());
        EXPECT_EQ(ControlText(d, ComposeId::StationeryField), "paper.jpg");
        EXPECT_EQ(ControlText(d, ComposeId::MidiField), "tune.mid");
        EXPECT_EQ(ControlText(d, ComposeId::WavField), "bell.wav");
        EXPECT_EQ(ControlText(d, ComposeId::MailMeField), "mailme.gif");
        // The style shows that the font is displayed here and cannot be typed in.
        EXPECT_NE(GetWindowLongA(GetDlgItem(d, ComposeId::FontField), GWL_STYLE) & ES_READONLY, 0);
    });
    // SetUp leaves the theme's fields alone, so they are emptied here for the tests that follow.
    CurrentTheme.YourStationery.clear();
    CurrentTheme.YourMidi.clear();
    CurrentTheme.YourWAV.clear();
    CurrentTheme.MailToPicture.clear();
}

// ---- the clock ----

TEST_F(ComposeWindowTest, ClockShowsTwelveOrTwentyFourHourTimeAndFollowsTheMinute) {
    struct Case {
        int time24;
        const char* first;
        const char* next;
    };
    for (const Case& c : {Case{0, "9:07 PM", "9:08 PM"}, Case{1, "21:07", "21:08"}}) {
        Settings.Options.TIME24 = c.time24;
        // The steps move the minute on to 8, so the second case has to be set back to 7.
        g_minute = 7;
        std::string first, next;
        Compose({[&](HWND d) {
                     // The time reaches the field through messages from the clock's thread. The
                     // wait lets them in, where a plain sleep on this thread would hold them up
                     // until it was over.
                     ASSERT_TRUE(WaitServing([&] { return ControlText(d, ComposeId::Clock) != ""; }, 3000));
                     first = ControlText(d, ComposeId::Clock);
                     g_minute = 8;
                 },
                 [&](HWND d) {
                     // Waits for a change from the text seen before, so a wrong new time ends the
                     // wait at once and is reported by the comparison below.
                     WaitServing([&] { return ControlText(d, ComposeId::Clock) != first; }, 3000);
                     next = ControlText(d, ComposeId::Clock);
                     PostPress(d, ComposeId::Done);
                 }});
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(ComposeWindowTest, WithoutTheCalendarProgramThereIsNoCalendarButtonAndAWiderClock) {
    const int W = ClientWidth();
    Look([&](HWND d) {
        EXPECT_EQ(GetDlgItem(d, ComposeId::Calendar), nullptr);
        const RECT r = ClientRectOf(d, ComposeId::Clock);
        // Without the button the clock is 100 pixels wide and starts at W - 112, so it ends 12
        // pixels before the right edge. With the button it shrinks to 80.
        EXPECT_EQ((std::vector<long>{r.left, r.top, r.right - r.left}), (std::vector<long>{W - 112, 182, 100}));
    });
    AddCalendar();
    Look([&](HWND d) {
        EXPECT_NE(GetDlgItem(d, ComposeId::Calendar), nullptr);
        EXPECT_EQ(ClientRectOf(d, ComposeId::Clock).right - ClientRectOf(d, ComposeId::Clock).left, 80);
    });
}

// The program's own resources, for comparing pictures: OML.exe loaded as data.
HINSTANCE ProgramResources() {
    std::string dist = OML_DIST_DIR;
    // A leading slash means a Unix path, as in a test run under Wine. Wine's kernel32 exports a
    // function that turns it into a drive path; where the export is missing, the path stays as it
    // is.
    if (!dist.empty() && dist[0] == '/') {
        using DosNameProc = WCHAR*(CDECL*)(const char*);
        auto toDos = reinterpret_cast<DosNameProc>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name"));
        if (WCHAR* wide = toDos ? toDos(dist.c_str()) : nullptr) {
            char narrow[MAX_PATH * 2] = {};
            WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
            // The function hands back memory from the process heap, and the caller has to free it.
            HeapFree(GetProcessHeap(), 0, wide);
            dist = narrow;
        }
    }
    return LoadLibraryExA((dist + "\\OML.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// An icon drawn at 32 x 32 on white, pixel by pixel; empty for none.
std::vector<COLORREF> IconPixels(HANDLE icon) {
    std::vector<COLORREF> pixels;
    if (!icon) return pixels;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and a bitmap
    // made to match that one would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 32, 32};
    // The transparent parts of an icon show what lies beneath, so two icons can be compared just
    // when both are drawn on the same ground.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, static_cast<HICON>(icon), 32, 32, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixels.push_back(GetPixel(dc, x, y));
    // A bitmap must not be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(ComposeWindowTest, CalendarButtonShowsTodayAndChangesAtMidnight) {
    AddCalendar();
    const HINSTANCE saved = AppInstance;
    // The day icons are looked up in AppInstance, so it points at the program's resources during
    // this test and is put back at the end.
    AppInstance = ProgramResources();
    ASSERT_NE(AppInstance, nullptr);
    // The icon for a day has the id 300 plus the day, so the 15th is 315.
    auto dayIcon = [](int day) {
        return IconPixels(LoadImageA(AppInstance, MAKEINTRESOURCEA(300 + day), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    };
    // If the two icons looked alike, the checks at the end would hold even without a change.
    ASSERT_NE(dayIcon(15), dayIcon(16));
    g_hour = 23, g_minute = 59, g_day = 15;
    HANDLE before = nullptr, after = nullptr;
    Compose({[&](HWND d) {
                 before = GetXPButtonImage(GetDlgItem(d, ComposeId::Calendar), XPImageNormal);
                 // The clock goes from 23:59 on the 15th to 0:00 on the 16th, and the button must
                 // follow while the window stays open.
                 g_hour = 0, g_minute = 0, g_day = 16;
             },
             [&](HWND d) {
                 WaitServing([&] { return GetXPButtonImage(GetDlgItem(d, ComposeId::Calendar), XPImageNormal) != before; }, 3000);
                 after = GetXPButtonImage(GetDlgItem(d, ComposeId::Calendar), XPImageNormal);
                 PostPress(d, ComposeId::Done);
             }});
    EXPECT_NE(before, nullptr);
    // Compared by pixels, because loading the same icon twice gives two different handles.
    EXPECT_EQ(IconPixels(before), dayIcon(15));
    EXPECT_EQ(IconPixels(after), dayIcon(16));
    AppInstance = saved;
}

// ---- keys and commands ----

// The listed entry a row of the command table runs: its own caption, else the caption of the
// listed row with the same worker; null for a row of the window's own.
const char* EntryOf(const CommandRow& row) {
    if (row.caption) return row.caption;
    // A row that just adds a key or a control has no caption, so its entry is found through the
    // function it runs. Rows without a function are left out, or two of them would be taken for a
    // match.
    for (const CommandRow& other : ComposeCommandRows())
        if (other.caption && row.run && other.run == row.run) return other.caption;
    return nullptr;
}
// Gives the first row with this id, or null when no command belongs to it.
const CommandRow* RowWithId(int id) {
    for (const CommandRow& row : ComposeCommandRows())
        if (row.id == id) return &row;
    return nullptr;
}

TEST(ComposeSearch, EveryKeyRunsTheEntryThatShowsIt) {
    struct Case {
        WORD key;
        BYTE modifiers;
        const char* shown;
    };
    // Two keys can share an entry: F5 and Ctrl + F are separate rows, but both must lead to the
    // entry that shows "F5 or Ctrl + F".
    const Case cases[] = {{VK_F1, 0, "F1"}, {VK_F2, 0, "F2"}, {VK_F3, 0, "F3"}, {VK_F4, 0, "F4"},
                          {VK_F5, 0, "F5 or Ctrl + F"}, {'F', FCONTROL, "F5 or Ctrl + F"},
                          {VK_F6, 0, "F6 or Ctrl + R"}, {'R', FCONTROL, "F6 or Ctrl + R"}, {VK_F7, 0, "F7"},
                          {VK_F8, 0, "F8"}, {VK_F9, 0, "F9"}, {VK_F10, 0, "F10"}, {VK_F12, 0, "F12"},
                          {'B', FCONTROL, "Ctrl + B"}, {'I', FCONTROL, "Ctrl + I"}, {'U', FCONTROL, "Ctrl + U"}};
    for (const Case& c : cases) {
        const CommandRow* found = nullptr;
        for (const CommandRow& row : ComposeCommandRows())
            if (row.key == c.key && row.modifiers == c.modifiers) found = &row;
        ASSERT_NE(found, nullptr) << c.shown;
        const char* entry = EntryOf(*found);
        ASSERT_NE(entry, nullptr) << c.shown;
        for (const CommandRow& row : ComposeCommandRows())
            if (row.caption && std::string(row.caption) == entry) {
                EXPECT_STREQ(row.keyName, c.shown) << entry;
            }
    }
    // The keys with rules of their own run no listed entry; F11 runs nothing.
    struct Own {
        WORD key;
        BYTE modifiers;
    };
    for (const Own& own : {Own{VK_ESCAPE, 0}, Own{'N', FCONTROL}, Own{'L', FCONTROL}, Own{VK_SPACE, FCONTROL}}) {
        bool found = false;
        for (const CommandRow& row : ComposeCommandRows())
            if (row.key == own.key && row.modifiers == own.modifiers) {
                found = true;
                EXPECT_EQ(EntryOf(row), nullptr) << own.key;
            }
        EXPECT_TRUE(found) << own.key;
    }
    for (const CommandRow& row : ComposeCommandRows()) EXPECT_NE(row.key, VK_F11);
}

// Several controls can lead to one entry, as 4919 and 4961 do for the main font. The ids are
// written as numbers, so a changed id constant shows up here too.
TEST(ComposeSearch, ButtonsAndChooserFieldsRunTheirEntries) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {4947, "01 - Address Book"}, {4990, "02 - Agenda / Calendar"}, {4976, "03 - Align"},
        {4950, "15 - Done"},         {4992, "18 - Find"},              {4919, "19 - Font Main"},
        {4961, "19 - Font Main"},    {4920, "58 - Stationery"},        {4921, "38 - MIDI"},
        {4923, "66 - WAV"},          {4922, "35 - MailMe"},            {4965, "35 - MailMe"},
        {4956, "28 - Inbox"},        {4955, "41 - Outbox"},            {4999, "42 - Picture"},
        {4993, "45 - Replace"},      {4951, "50 - Send Now"},          {4952, "51 - Send Later"},
        {4995, "53 - Size Full"},    {4996, "54 - Size Normal"},       {5000, "55 - Smiley"},
        {4960, "61 - Theme Create"}, {4998, "61 - Theme Create"},      {4971, "65 - View in Mailer"},
        {4997, "67 - WYSIWYG Editor"}, {4948, "60 - Tag Line"},        {4988, "13 - Conversion"},
    };
    for (const Case& c : cases) {
        const CommandRow* row = RowWithId(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        ASSERT_NE(EntryOf(*row), nullptr) << c.id;
        EXPECT_STREQ(EntryOf(*row), c.name) << c.id;
    }
    // A control's command is never one of the entries that run nothing.
    for (int id = 4900; id <= 5002; ++id)
        if (const CommandRow* row = RowWithId(id); row && EntryOf(*row)) {
            EXPECT_NE(row->run, nullptr) << id;
        }
    for (int field : {4900, 4930, 4935, 4926, 4929}) EXPECT_EQ(RowWithId(field), nullptr) << field;
}

TEST_F(ComposeWindowTest, F9PutsTheTextRegionAtTheCaretAndF10CapturesTheWindow) {
    SetScreenCaptureHandler([](HWND w) { g_captured = w; });
    g_captured = nullptr;
    std::string text;
    HWND window = nullptr;
    Compose({[](HWND d) {
                 HWND e = GetDlgItem(d, ComposeId::Editor);
                 SetWindowTextA(e, "AB");
                 // Puts the caret between the two letters, so the inserted region must come out
                 // with one on either side.
                 SendMessageA(e, EM_SETSEL, 1, 1);
                 Key(d, ComposeId::Editor, VK_F9);
                 Key(d, ComposeId::Editor, VK_F10);
             },
             [&](HWND d) {
                 window = d;
                 text = ControlText(d, ComposeId::Editor);
                 // Marks the text as sent, so that Escape closes the window without the discard
                 // question.
                 NoteComposeTextSent(d);
                 Key(d, ComposeId::Editor, VK_ESCAPE);
             }});
    EXPECT_EQ(Flat(text), Flat(std::string("A") + TextRegionText + "B"));
    // The key went to the editor, yet the handler must be given the compose window as a whole.
    EXPECT_EQ(g_captured, window);
}

TEST_F(ComposeWindowTest, ContextMenuCommandsActOnlyWhenTheyComeFromTheMenu) {
    std::string afterKeyCode, afterMenu;
    Compose({[](HWND d) {
                 SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "hello");
                 SendDlgItemMessageA(d, ComposeId::Editor, EM_SETSEL, 0, 0);
                 Post(d, 1036, 1);  // select all, not from the menu
                 Post(d, 1035, 1);  // delete
             },
             [&](HWND d) {
                 // The unchanged text shows that the pair did not run: together they select and
                 // delete everything, as the second round does with code 0.
                 afterKeyCode = ControlText(d, ComposeId::Editor);
                 Post(d, 1036, 0);
                 Post(d, 1035, 0);
             },
             [&](HWND d) {
                 afterMenu = ControlText(d, ComposeId::Editor);
                 NoteComposeTextSent(d);
                 PostPress(d, ComposeId::Done);
             }});
    EXPECT_EQ(afterKeyCode, "hello");
    EXPECT_EQ(afterMenu, "");
}

int GridRows(HWND search) {
    return static_cast<int>(SendDlgItemMessageA(search, CommandSearchId::Grid, GM_GET_ROW_COUNT, 0, 0));
}

TEST_F(ComposeWindowTest, CommandSearchListsSixtyEightCommandsAndRunsTheChosenOne) {
    opening.ComposeBlankForm = 1;
    int rows = 0;
    std::string text;
    // The posted command opens the search window. The next step looks for it on the same thread
    // and asks to run again while it is not there yet.
    Compose({[](HWND d) { Post(d, 1022, KeyCode); },
             [&](HWND) {
                 HWND search = testing_support::ThreadWindowWith(CommandSearchId::Grid);
                 if (!search) return Retry();
                 rows = GridRows(search);
                 // The filter narrows the list down to the wanted entry, and Ok then runs it.
                 SetDlgItemTextA(search, CommandSearchId::Filter, "Your Text");
                 PostMessageA(search, WM_COMMAND, MAKEWPARAM(CommandSearchId::Ok, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(search, CommandSearchId::Ok)));
             },
             [&](HWND d) {
                 text = ControlText(d, ComposeId::Editor);
                 // When the search has closed, the user must be able to type on at once, so the
                 // focus belongs in the editor.
                 EXPECT_EQ(GetFocus(), GetDlgItem(d, ComposeId::Editor));
                 Post(d, 1022, KeyCode);
             },
             [](HWND) {  // an entry that runs nothing
                 HWND search = testing_support::ThreadWindowWith(CommandSearchId::Grid);
                 if (!search) return Retry();
                 SetDlgItemTextA(search, CommandSearchId::Filter, "Annotate");
                 PostMessageA(search, WM_COMMAND, MAKEWPARAM(CommandSearchId::Ok, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(search, CommandSearchId::Ok)));
             },
             [&](HWND d) {
                 // Compared with the text from before the second search: an entry that runs
                 // nothing still closes the search but leaves the text alone.
                 EXPECT_EQ(ControlText(d, ComposeId::Editor), text);
                 EXPECT_EQ(GetFocus(), GetDlgItem(d, ComposeId::Editor));
                 NoteComposeTextSent(d);
                 PostPress(d, ComposeId::Done);
             }});
    // The rows were counted before the filter was set, so this is the whole list.
    EXPECT_EQ(rows, 68);
    EXPECT_EQ(Flat(text), Flat(TextRegionText));
}

TEST_F(ComposeWindowTest, TooltipsAnswerWithTheirTextsWhileTooltipsAreOn) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {ComposeId::AddressBook, "Your Friends Address Book"},
        {ComposeId::FontField, "Select Message Font"},
        {ComposeId::FontButton, "Select Message Font"},
        {ComposeId::MailMeField, "Select a Mail-Me! picture"},
        {ComposeId::SendNow, "F4: Send message now"},
        {ComposeId::LogCheck, "Checkmark to log outgoing messages (recommended)"},
        {ComposeId::SmallSmiley, "Insert a Smiley or type  :-)  ;-)  :-(  :'(  :-/  :-p  :-o  :-x"},
        {ComposeId::Wysiwyg, "F3: 'What You See Is What You Get' - Editor (Not for Vista)"},
        {ComposeId::Subject, ""},
        {ComposeId::Clock, ""},
    };
    Look([&](HWND d) {
        for (const Case& c : cases) EXPECT_EQ(testdlg::AskTooltip(d, c.id), c.text) << c.id;
        // Switched off while the window is open, so the setting has to be read when a tooltip is
        // asked for and not when the window is made.
        ShowToolTips = 0;
        EXPECT_EQ(testdlg::AskTooltip(d, ComposeId::SendNow), "");
        ShowToolTips = 1;
    });
}

TEST_F(ComposeWindowTest, ControlsArePaintedFromTheirColourSlots) {
    struct Case {
        UINT message;
        int id;
        int textSlot, backSlot;  // -1: default painting
    };
    // The messages follow the way Windows asks for colours: a read-only edit field such as
    // FontField sends WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT.
    const Case cases[] = {
        {WM_CTLCOLORSTATIC, ComposeId::FromLabel, 28, 29},   {WM_CTLCOLORBTN, ComposeId::LogCheck, 28, 29},
        {WM_CTLCOLORSTATIC, ComposeId::FontField, 28, 29},   {WM_CTLCOLOREDIT, ComposeId::TagLine, 30, 31},
        {WM_CTLCOLORSTATIC, ComposeId::Clock, 23, 24},       {WM_CTLCOLOREDIT, ComposeId::ToAddress, 23, 24},
        {WM_CTLCOLOREDIT, ComposeId::Group, 23, 24},         {WM_CTLCOLORBTN, ComposeId::Done, -1, -1},
        {WM_CTLCOLORSTATIC, ComposeId::DefaultPhoto, -1, -1},
    };
    Look([&](HWND d) {
        HDC dc = CreateCompatibleDC(nullptr);
        for (const Case& c : cases) {
            // A colour chosen here is set first, so that one left over from the case before cannot
            // pass for the window's own work.
            SetTextColor(dc, RGB(1, 2, 3));
            const LRESULT brush = SendMessageA(d, c.message, reinterpret_cast<WPARAM>(dc),
                                               reinterpret_cast<LPARAM>(GetDlgItem(d, c.id)));
            // For default painting the text colour is not checked; the brush must simply not be
            // the one from slot 29.
            if (c.backSlot < 0) {
                EXPECT_NE(brush, reinterpret_cast<LRESULT>(BrushTable[29])) << c.id;
                continue;
            }
            EXPECT_EQ(brush, reinterpret_cast<LRESULT>(BrushTable[c.backSlot])) << c.id;
            EXPECT_EQ(GetTextColor(dc), ColorTable[c.textSlot]) << c.id;
        }
        // A list field's own edit box, and the window itself.
        HWND listEdit = GetWindow(GetDlgItem(d, ComposeId::FromAddress), GW_CHILD);
        ASSERT_NE(listEdit, nullptr);
        EXPECT_EQ(SendMessageA(d, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(listEdit)),
                  reinterpret_cast<LRESULT>(BrushTable[24]));
        EXPECT_EQ(SendMessageA(d, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(d)),
                  reinterpret_cast<LRESULT>(BrushTable[25]));
        EXPECT_EQ(GetTextColor(dc), ColorTable[26]);
        DeleteDC(dc);
    });
}

// ---- the line-numbered view ----

TEST_F(ComposeWindowTest, NumberedViewShowsTheNumberedCopyAndEscapeLeavesItBeforeClosing) {
    const std::string text = "one\r\ntwo";
    const int W = ClientWidth(), H = ClientHeight();
    std::string shown;
    unsigned checksum = 0;
    bool viewShown = false, editorHidden = false;
    Compose({[&](HWND d) {
                 SetWindowTextA(GetDlgItem(d, ComposeId::Editor), text.c_str());
                 NoteComposeTextSent(d);
                 // Command 1021 switches the numbered view, sent here as if it came from the
                 // accelerator table.
                 Post(d, 1021, KeyCode);
             },
             [&](HWND d) {
                 viewShown = IsWindowVisible(GetDlgItem(d, ComposeId::ScriptView)) != FALSE;
                 editorHidden = !IsWindowVisible(GetDlgItem(d, ComposeId::Editor));
                 shown = ControlText(d, ComposeId::ScriptView);
                 checksum = ComposeOf(d).LineNumberedChecksum;
                 EXPECT_EQ(ComposeOf(d).LineNumberedView, 1);
                 // This Escape goes to the view and ends nothing but the view; closing the window
                 // takes the second one further down.
                 Key(d, ComposeId::ScriptView, VK_ESCAPE);
             },
             [&](HWND d) {
                 EXPECT_EQ(ComposeOf(d).LineNumberedView, 0);
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ComposeId::ScriptView)));
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::Editor)));
                 const RECT r = ClientRectOf(d, ComposeId::Editor);
                 // The editor is back at its normal size, 14 pixels narrower and 278 lower in
                 // height than the client area.
                 EXPECT_EQ((std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                           (std::vector<long>{5, 212, W - 14, H - 278}));
                 EXPECT_EQ(GetFocus(), GetDlgItem(d, ComposeId::Editor));
                 Key(d, ComposeId::Editor, VK_ESCAPE);  // now it closes
             }});
    EXPECT_TRUE(viewShown);
    EXPECT_TRUE(editorHidden);
    const std::string numbered = "[   1]  one\r\n[   2]  two\r\n";
    EXPECT_EQ(Flat(shown), Flat(numbered));
    // The checksum covers the copy with its CR LF line ends, before the view could change them, so
    // the expected text goes in without Flat.
    EXPECT_EQ(checksum, TextChecksum(numbered));
}

TEST_F(ComposeWindowTest, NumberedViewStaysOffForABlankTextAndCtrlNSwitchesItBack) {
    Compose({[](HWND d) {
                 // Blanks and line breaks alone count as no text, so the command must leave the
                 // editor showing.
                 SetWindowTextA(GetDlgItem(d, ComposeId::Editor), " \r\n \r\n");
                 NoteComposeTextSent(d);
                 Post(d, 1021, KeyCode);
             },
             [](HWND d) {
                 EXPECT_EQ(ComposeOf(d).LineNumberedView, 0);
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ComposeId::ScriptView)));
                 SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "text");
                 NoteComposeTextSent(d);
                 Post(d, 1021, KeyCode);
             },
             [](HWND d) {
                 EXPECT_EQ(ComposeOf(d).LineNumberedView, 1);
                 Post(d, 1021, KeyCode);
             },
             [](HWND d) {
                 EXPECT_EQ(ComposeOf(d).LineNumberedView, 0);
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::Editor)));
                 // Switching back with the command puts the editor's top at 208, four pixels above
                 // the 212 that the test before finds after leaving with Escape.
                 EXPECT_EQ(ClientRectOf(d, ComposeId::Editor).top, 208);
                 PostPress(d, ComposeId::Done);
             }});
}

TEST_F(ComposeWindowTest, SizeFullCoversTheAddressAreaAndSizeNormalOrEscapeGivesBackTheLayout) {
    const int W = ClientWidth(), H = ClientHeight();
    const ComposeBox normal = ComposeBoxOf(ComposeControlBoxes({W, H, false, false}), ComposeId::Editor);
    const int covered[] = {ComposeId::FromLabel, ComposeId::ToAddress, ComposeId::Subject, ComposeId::Attachments,
                           ComposeId::AddressBook, ComposeId::Done, ComposeId::WavButton, ComposeId::Info,
                           ComposeId::LogCheck, ComposeId::WavField};
    auto expectEnlarged = [&](HWND d) {
        EXPECT_EQ(ComposeOf(d).EditorEnlarged, 1);
        const RECT e = ClientRectOf(d, ComposeId::Editor);
        // The editor's top goes up to 36 and its height grows by 176. From a normal top of 212
        // that is the same distance, 212 - 36 = 176, so the bottom edge stays where it was.
        EXPECT_EQ((std::vector<long>{e.left, e.top, e.right - e.left, e.bottom - e.top}),
                  (std::vector<long>{normal.x, 36, normal.w, normal.h + 176}));
        // Relies on the ids from Align to Calendar forming one run. The calendar button is not
        // created without its program, so ids without a control are passed over.
        for (int id = ComposeId::Align; id <= ComposeId::Calendar; ++id)
            if (GetDlgItem(d, id)) EXPECT_EQ(ClientRectOf(d, id).top, 10) << id;
        for (int id : covered) EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, id))) << id;
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ComposeId::DefaultPhoto)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::SmallTheme)));
        // Of the two size buttons, the one that leads to the other size is shown.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ComposeId::Enlarge)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::NormalSize)));
    };
    auto expectNormal = [&](HWND d) {
        EXPECT_EQ(ComposeOf(d).EditorEnlarged, 0);
        // Runs the full layout check again, so a control that was moved for the large editor and
        // not put back is found. Whether the covered ones are visible again is checked after it.
        ExpectLaidOut(d, W, H, false, false);
        for (int id : covered) EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, id))) << id;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::DefaultPhoto)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::Clock)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ComposeId::SmallTheme)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, ComposeId::Enlarge)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, ComposeId::NormalSize)));
    };
    Compose({[](HWND d) { PostPress(d, ComposeId::Enlarge); },
             [&](HWND d) {
                 expectEnlarged(d);
                 PostPress(d, ComposeId::NormalSize);
             },
             [&](HWND d) {
                 expectNormal(d);
                 PostPress(d, ComposeId::Enlarge);
             },
             [&](HWND d) {
                 expectEnlarged(d);
                 Key(d, ComposeId::Editor, VK_ESCAPE);  // only back to normal size
             },
             [&](HWND d) {
                 // Escape on the enlarged editor must have gone no further than the normal size,
                 // so the window is still there.
                 EXPECT_TRUE(IsWindow(d));
                 expectNormal(d);
                 PostPress(d, ComposeId::Done);
             }});
}

// ---- the no-reply warning ----

TEST_F(ComposeWindowTest, ANoReplyAddresseeIsWarnedAboutBeforeTyping) {
    // The second address contains "reply" but does not begin with a known prefix, so it must pass
    // without a box.
    for (const char* address : {"Do-Not-Reply@Shop.example", "friend-reply@example.com"}) {
        opening.ComposeIsNewMessage = 1;
        WriteAddressBook({testing_support::CompleteContact(address, "Shop", "Shop")});
        addressBook.Choose(address);
        // Made anew in the loop, so the text shown for the address before is not counted.
        BoxAnswers boxes;
        Compose({[](HWND d) {
                     NoteComposeTextSent(d);
                     PostPress(d, ComposeId::Done);
                 }});
        const std::string lower = ansi::Lower(address);
        if (IsNoReplyAddress(lower)) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(ansi::RemoveChars(boxes.Texts()[0], "\r\n"), ansi::RemoveChars(NoReplyWarningText(lower), "\r\n"));
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << address;
        }
    }
}

// ---- closing ----

TEST_F(ComposeWindowTest, ClosingSavesTheSenderFieldsAndTheWorkingThemeFromTheForm) {
    opening.ComposeBlankForm = 1;
    // Starts at 0, so the 1 found after closing must come from the check mark set below.
    Settings.Name.LogReplies = 0;
    Compose({[](HWND d) {
        SetDlgItemTextA(d, ComposeId::FromName, "Ann Smith");
        SetDlgItemTextA(d, ComposeId::Hello, "Hi");
        SetDlgItemTextA(d, ComposeId::Subject, "Our plan");
        // The theme file encloses its fields in double quotes, so quotes inside a field are
        // expected there as single ones.
        SetDlgItemTextA(d, ComposeId::TagLine, "+++ Say \"so\" +++");
        SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "Dear Bob,");
        CheckDlgButton(d, ComposeId::LogCheck, BST_CHECKED);
        NoteComposeTextSent(d);
        PostPress(d, ComposeId::Done);
    }});
    EXPECT_EQ(outcome.ComposeClosed, 1);
    EXPECT_EQ(Settings.Name.YourName, "Ann Smith");
    EXPECT_EQ(Settings.Name.YourHello, "Hi");
    EXPECT_EQ(Settings.Name.LogReplies, 1);
    std::string line;
    ASSERT_TRUE(ReadWholeFile(AppPaths.WorkingThemePath, line));
    // The subject, the text and the tag line are the last three fields, right before the end of
    // the line.
    EXPECT_NE(line.find("\"Our plan\",\"Dear Bob,\",\"+++ Say 'so' +++\"\r\n"), std::string::npos) << line;
}

TEST_F(ComposeWindowTest, EscapeDoneAndTheCloseBoxEachCloseAnUnchangedWindow) {
    // The window is opened again for another way out: Escape in the editor, the Done button, the
    // close box and the cancel command. The text is untouched, and no step would answer a
    // question, so none may come up.
    const std::vector<std::function<void(HWND)>> closers = {
        [](HWND d) { Key(d, ComposeId::Editor, VK_ESCAPE); },
        [](HWND d) { PostPress(d, ComposeId::Done); },
        [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); },
        [](HWND d) { Post(d, IDCANCEL); },
    };
    for (const auto& close : closers) {
        Compose({close});
        EXPECT_EQ(outcome.ComposeClosed, 1);
    }
}

TEST_F(ComposeWindowTest, AnEnlargedEditorNeedsTwoPressesOfEscapeOrDone) {
    for (bool escape : {true, false}) {
        bool openAfterFirst = false;
        Compose({[](HWND d) { EnlargeEditor(d); },
                 [escape](HWND d) {
                     if (escape) Key(d, ComposeId::Editor, VK_ESCAPE);
                     else PostPress(d, ComposeId::Done);
                 },
                 [&, escape](HWND d) {
                     // The first press was used up by the enlarged editor: the window is still
                     // there, and the second press finds the editor at its normal size.
                     openAfterFirst = IsWindowVisible(d) != FALSE;
                     EXPECT_EQ(ComposeOf(d).EditorEnlarged, 0);
                     if (escape) Key(d, ComposeId::Editor, VK_ESCAPE);
                     else PostPress(d, ComposeId::Done);
                 }});
        EXPECT_TRUE(openAfterFirst);
    }
}

TEST_F(ComposeWindowTest, EscapeStopsSpeechFirst) {
    Compose({[](HWND d) {
                 // Pretends that something is being read aloud. Escape then just asks the speech
                 // to stop and leaves the window open. Since nothing is really speaking, the next
                 // step has to clear the flag itself before a second Escape can close the window.
                 Speech.SpeechBusy = 1;
                 Key(d, ComposeId::Editor, VK_ESCAPE);
             },
             [](HWND d) {
                 EXPECT_EQ(Speech.SpeechStopRequest, 1);
                 Speech.SpeechBusy = 0;
                 Key(d, ComposeId::Editor, VK_ESCAPE);
             }});
}

TEST_F(ComposeWindowTest, ChangedTextIsOnlyDiscardedWhenTheUserSaysSo) {
    const std::vector<std::function<void(HWND)>> closers = {
        [](HWND d) { Key(d, ComposeId::Editor, VK_ESCAPE); },
        [](HWND d) { PostPress(d, ComposeId::Done); },
        [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); },
    };
    for (const auto& close : closers) {
        std::string asked;
        int closedWhenAsked = -1;
        Compose({[&](HWND d) {
                     // A changed text that was not noted as sent is what brings up the question.
                     SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "Dear Ann,");
                     close(d);
                 },
                 [&](HWND d) {  // No keeps the window
                     // The question is a modal box, and the steps keep running while it is open.
                     // Until it has appeared, this one asks to run again.
                     HWND box = testing_support::ThreadWindowWith(MessageBoxId::Text);
                     if (!box) return Retry();
                     asked = ControlText(box, MessageBoxId::Text);
                     // Read while the question is still open: the window must not count as closed
                     // before the user has answered.
                     closedWhenAsked = ComposeOf(d).ComposeClosed;
                     ModalClick(box, MessageBoxId::No);
                     (void)d;
                 },
                 [&](HWND d) {
                     EXPECT_TRUE(IsWindowVisible(d));
                     // The same way out is taken again, since after No the text must still count
                     // as changed and bring the question back.
                     close(d);
                 },
                 [](HWND) {  // Yes closes it
                     HWND box = testing_support::ThreadWindowWith(MessageBoxId::Text);
                     if (!box) return Retry();
                     ModalClick(box, MessageBoxId::Yes);
                 }});
        EXPECT_NE(asked.find("discard"), std::string::npos) << asked;
        EXPECT_EQ(closedWhenAsked, 0);
        EXPECT_EQ(outcome.ComposeClosed, 1);
    }
    // Sent or stored text closes without a question.
    BoxAnswers boxes;
    Compose({[](HWND d) {
                 SetWindowTextA(GetDlgItem(d, ComposeId::Editor), "Dear Ann,");
                 NoteComposeTextSent(d);
                 Key(d, ComposeId::Editor, VK_ESCAPE);
             }});
    EXPECT_TRUE(boxes.Texts().empty());
}

// ---- real keys and activation (alone on the display) ----


class ComposeKeysAlone : public ComposeWindowTest {};

// Real key strokes go to whichever window has the focus, so the first step brings the compose
// window to the front and puts the focus in the editor.
TEST_F(ComposeKeysAlone, ControlKeysSwitchTheNumberedViewAndOpenTheSearch) {
    bool numbered = false, back = false, searched = false;
    Compose({[](HWND d) {
                 SetForegroundWindow(d);
                 HWND e = GetDlgItem(d, ComposeId::Editor);
                 SetWindowTextA(e, "line one\r\nline two");
                 NoteComposeTextSent(d);
                 SetFocus(e);
                 // Sent as key strokes and not as a posted command, so the way from the keyboard
                 // to the command is tested too.
                 testing_support::SendKeyChord(VK_CONTROL, 'N');
             },
             [&](HWND d) {
                 numbered = ComposeOf(d).LineNumberedView == 1 && IsWindowVisible(GetDlgItem(d, ComposeId::ScriptView));
                 testing_support::SendKeyChord(VK_CONTROL, 'N');
             },
             [&](HWND d) {
                 back = ComposeOf(d).LineNumberedView == 0 && IsWindowVisible(GetDlgItem(d, ComposeId::Editor));
                 testing_support::SendKeyChord(VK_CONTROL, 'L');
             },
             [&](HWND) {
                 HWND search = testing_support::ThreadWindowWith(CommandSearchId::Grid);
                 if (!search) return Retry();
                 searched = true;
                 testing_support::SendKeyChord(0, VK_ESCAPE);
             },
             [](HWND d) {
                 // Waits until the search is gone; otherwise the focus would be checked too early
                 // and the next Escape could go to the search again.
                 if (testing_support::ThreadWindowWith(CommandSearchId::Grid)) return Retry();
                 EXPECT_EQ(GetFocus(), GetDlgItem(d, ComposeId::Editor));
                 testing_support::SendKeyChord(0, VK_ESCAPE);
             }});
    EXPECT_TRUE(numbered);
    EXPECT_TRUE(back);
    EXPECT_TRUE(searched);
}

TEST_F(ComposeKeysAlone, ComingBackToTheWindowPutsTheCaretInTheEditor) {
    HWND other = nullptr;
    Compose({[](HWND d) {
                 SetForegroundWindow(d);
                 // The focus is left on a field other than the editor, so finding it in the editor
                 // later is the window's own doing.
                 SetFocus(GetDlgItem(d, ComposeId::Subject));
             },
             [&](HWND) {
                 other = CreateWindowExA(0, "Static", "other", WS_POPUP | WS_VISIBLE, 300, 300, 200, 100, nullptr,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
                 SetForegroundWindow(other);
             },
             [&](HWND d) {
                 // The change of the foreground window can take a moment, so the way back starts
                 // once the other window is really in front.
                 if (GetForegroundWindow() != other) return Retry();
                 SetForegroundWindow(d);
             },
             [](HWND d) {
                 if (GetForegroundWindow() != d) return Retry();
                 EXPECT_EQ(GetFocus(), GetDlgItem(d, ComposeId::Editor));
                 PostPress(d, ComposeId::Done);
             }});
    // Stays null when the window closed before the second step could create it.
    if (other) DestroyWindow(other);
}

TEST_F(ComposeKeysAlone, CtrlSpaceClicksWhereThePointerIs) {
    Compose({[](HWND d) {
                 SetForegroundWindow(d);
                 RECT r;
                 GetWindowRect(GetDlgItem(d, ComposeId::Done), &r);
                 // The middle of the Done button, in the screen coordinates that SetCursorPos
                 // takes.
                 SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
             },
             [](HWND d) {
                 if (GetForegroundWindow() != d) return Retry();
                 Post(d, 1023, KeyCode);  // the click lands on Done, which closes the window
             }});
    // No step pressed Done, so a closed window shows that the click landed where the pointer was.
    EXPECT_EQ(outcome.ComposeClosed, 1);
}

}  // namespace composetest
