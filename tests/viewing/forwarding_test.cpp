// Forwarding from the preview window: the chooser as a real window driven by messages, and the
// forwards themselves run inside a real preview window with a recorder in place of the compose
// window, reading what the compose window would be opened with.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "base/files.h"
#include "base/safe_write.h"
#include "preview_fixture.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"
#include "support/compose_form_fixture.h"
#include "compose/outside_programs.h"
#include "support/box_answers.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "viewing/forward_names.h"

using namespace previewtest;

namespace {

// What the compose window was opened with.
struct SeenOpening {
    HWND owner = nullptr;
    // The -1 start values match none of the 0, 1 and 2 the tests expect, so a number that was
    // never recorded cannot pass for a real one.
    int isNew = -1, isForward = -1, mode = -1, serverMessage = -1;
    bool asPage = false;
    std::string attachment, original, subject, fileBytes;
};
// Gets one entry for each opening, in the order of the forwards, and is emptied in the fixture's
// SetUp. The tests read it after the preview has closed.
std::vector<SeenOpening> g_openings;

// Runs in the middle of ForwardFromPreview, in place of the compose window. Whatever holds only
// during the opening has to be copied here: the outgoing subject is empty again, and the server
// flag is back to its old value, once the forward returns.
ComposeOutcome RecordOpening(HWND owner, const ComposeOpening& opening) {
    SeenOpening o;
    o.owner = owner;
    o.isNew = opening.ComposeIsNewMessage;
    o.isForward = opening.ComposeIsForward;
    o.mode = opening.ForwardMode;
    // Read through the preview window's own state, so this also relies on the owner being that
    // window. The value can differ from the one before and after the forward, which is what the
    // tests look for.
    o.serverMessage = WindowState<PreviewWindowState>(owner)->request->ViewingServerMessage;
    o.asPage = opening.ForwardAsPage;
    o.attachment = opening.ForwardAttachmentPath;
    o.original = opening.ForwardOriginalFile;
    o.subject = OutgoingMessage.Subject;
    // In mode 2 the content is the page, and the attachment field may hold several paths joined by
    // ";", which could not be read as one file. In the other mode the attachment is the single
    // message file.
    ReadWholeFile(o.mode == 2 ? opening.ForwardOriginalFile : opening.ForwardAttachmentPath, o.fileBytes);
    g_openings.push_back(o);
    return {};
}

// Gives bare names without the folder, hidden and system files included, and leaves out
// subfolders. A folder that does not exist gives an empty list just like an empty one, so a test
// for "no files" holds whether or not the folder was ever made.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
}

// Answers the chooser with one of its buttons as soon as it shows.
struct ChooserAnswer {
    // Has to exist before the chooser opens, because the call that shows it does not return until
    // it is closed. The button is captured by value, since the parameter is gone by the time the
    // click is made.
    explicit ChooserAnswer(int button)
        : driver(IdForwardCancel, [button](HWND dlg) { ModalDriver::Click(dlg, button); }) {}
    ModalDriver driver;
};

// Atomic, so that the capture handler may count on one thread while a driver's action waits for
// the count on another.
std::atomic<int> g_captures{0};

// Runs the chooser by itself, with no preview window and no message. Settings start from their
// defaults for each test, and screen captures are counted instead of taken.
class ForwardChooser : public ::testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        MainWindow = nullptr;
        Settings = SettingsValues{};
        g_captures = 0;
        SetScreenCaptureHandler([](HWND) { ++g_captures; });
    }
    // The handler is global, so it would go on counting in the tests of other fixtures if it
    // stayed.
    void TearDown() override { SetScreenCaptureHandler(nullptr); }
};

// Runs whole forwards inside a real preview window. The recorder stands where the compose window
// would open, so a forward goes all the way to its files and fields without showing a form.
class Forwarding : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // A forward as original empties this folder of files, so it must lie inside the test's own
        // program folder. The base SetUp has to run first, as it prepares that folder.
        AppPaths.TempFolder = program.Folder("om_data\\om_system\\om_temp");
        SetComposeWindowStandIn(RecordOpening);
        g_openings.clear();
        OutgoingMessage.Subject.clear();
        PreviewBusy = 0;
    }
    // Undoes SetUp in reverse: the recorder goes before the base fixture takes down what it set
    // up.
    void TearDown() override {
        SetComposeWindowStandIn(nullptr);
        PreviewTest::TearDown();
    }
    // Has no backslash at the end; the tests add one before a file name.
    std::string ForwardFolder() const { return ProgramFolder + "OM_Data\\MAILBOX\\Outbox\\Forward"; }
    // Forwards from inside the preview window, answering the chooser with `button`, `times` times.
    std::vector<int> Forward(int button, int times = 1) {
        std::vector<int> results;
        Preview([&](HWND dlg) {
            for (int i = 0; i < times; ++i) {
                // Made anew in each round and gone before the next, so each chooser has one driver
                // of its own.
                ChooserAnswer answer(button);
                results.push_back(ForwardFromPreview(dlg));
            }
            // Kept only to be compared with the recorded owner. The window is closed by the time
            // the tests look at it, so the handle must not be used for anything else.
            previewWindow = dlg;
            Command(dlg, PreviewId::Done);
        });
        return results;
    }
    HWND previewWindow = nullptr;
};

// Each line ends in CR LF, as messages are stored.
const char* const kHtmlMessage =
    "From: Ann <ann@example.com>\n"
    "To: me@example.com\n"
    "Subject: Lunch plans\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/alternative; boundary=\"b1\"\n"
    "\n"
    "--b1\n"
    "Content-Type: text/plain; charset=us-ascii\n"
    "\n"
    "Hello there\n"
    "--b1\n"
    "Content-Type: text/html; charset=us-ascii\n"
    "\n"
    "<html><body><p>Hello <b>there</b></p><script>alert('x')</script>"
    "<img src=\"javascript:alert(2)\"></body></html>\n"
    "--b1--\n";

// Each line of the text part tries one conversion: "=3D" must be decoded to "=", "&" and the
// script tag must come out escaped, and the references 8217, 0065 and 66 must become an
// apostrophe, "A" and "B". The picture is an attachment that a text page has no place to show.
const char* const kTextWithPicture =
    "From: Ann <ann@example.com>\n"
    "To: me@example.com\n"
    "Subject: Fish\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=\"b2\"\n"
    "\n"
    "--b2\n"
    "Content-Type: text/plain; charset=us-ascii\n"
    "Content-Transfer-Encoding: quoted-printable\n"
    "\n"
    "Fish & chips <script>at</script> =3D six\n"
    "It&#8217;s &#0065;&#66; here\n"
    "--b2\n"
    "Content-Type: image/jpeg; name=\"plate.jpg\"\n"
    "Content-Transfer-Encoding: base64\n"
    "Content-Disposition: attachment; filename=\"plate.jpg\"\n"
    "\n"
    "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////////////////////////////////////////\n"
    "--b2--\n";

}  // namespace

TEST_F(ForwardChooser, EachWayOfClosingGivesItsModeAndOnlyAChoiceIsKept) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        int mode;
        int selection;  // ForwardSelection after; 5 is the value before
        int captures;
    };
    // The two choices return their mode and store the same number. Every way of giving up returns
    // 0 and leaves the 5, a value no button stores, so even a needless write would show.
    const Case cases[] = {
        {"attachment", [](HWND d) { ModalDriver::Click(d, IdForwardAsAttachment); }, 1, 1, 0},
        {"original", [](HWND d) { ModalDriver::Click(d, IdForwardAsOriginal); }, 2, 2, 0},
        {"cancel", [](HWND d) { ModalDriver::Click(d, IdForwardCancel); }, 0, 5, 0},
        {"escape", [](HWND d) { testing_support::PressKey(GetDlgItem(d, IdForwardAsOriginal), VK_ESCAPE); }, 0, 5, 0},
        {"closed", [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, 0, 5, 0},
        {"F10 captures and leaves it open",
         [](HWND d) {
             testing_support::PressKey(GetDlgItem(d, IdForwardAsAttachment), VK_F10);
             testing_support::WaitUntil([] { return g_captures > 0; }, 5000);
             // Gives a chooser that wrongly closes on F10 the time to disappear. The click that
             // follows is made only if the window is still there, so the case reaches mode 2 only
             // when F10 left it open.
             Sleep(100);
             if (IsWindow(d)) ModalDriver::Click(d, IdForwardAsOriginal);
         },
         2, 2, 1},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the case before may have stored its choice.
        Settings.Options.ForwardSelection = 5;
        g_captures = 0;
        ModalDriver driver(IdForwardCancel, c.act);
        const int mode = ChooseForwardMode(nullptr);
        EXPECT_TRUE(driver.Seen()) << c.what;
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_EQ(Settings.Options.ForwardSelection, c.selection) << c.what;
        EXPECT_EQ(g_captures, c.captures) << c.what;
    }
}

// Checks the layout by relations between the buttons rather than by fixed pixels, so another
// dialog font or screen scale does not break it.
TEST_F(ForwardChooser, ThreeButtonsOneBelowTheOtherWithTheCursorPointOnCancel) {
    TempFolder ownerFolder;
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    struct Seen {
        HWND owner = nullptr;
        std::string title;
        std::vector<std::string> captions;
        std::vector<RECT> rects;
        POINT cursorPoint{};
        bool picture = false;
    } seen;
    // All measuring is done while the chooser is up, because its buttons no longer exist once
    // ChooseForwardMode returns. The checks then work on the copies in seen.
    ModalDriver driver(IdForwardCancel, [&](HWND d) {
        seen.owner = GetWindow(d, GW_OWNER);
        seen.title = testing_support::TextOf(d);
        for (int id : {IdForwardAsAttachment, IdForwardAsOriginal, IdForwardCancel}) {
            HWND b = GetDlgItem(d, id);
            seen.captions.push_back(testing_support::TextOf(b));
            RECT r;
            GetWindowRect(b, &r);
            // Turns the button's screen rectangle, taken as two points, into the dialog's client
            // coordinates, the same ones the cursor point is given in below.
            MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
            seen.rects.push_back(r);
        }
        // The point is in dialog units, which MapDialogRect scales by the dialog's font. Only left
        // and top matter; the rectangle has no size of its own.
        RECT point{75, 51, 0, 0};
        MapDialogRect(d, &point);
        seen.cursorPoint = {point.left, point.top};
        seen.picture = testing_support::SaveWindowPicture(d, testing_support::TestProgramFolder() + "forward_chooser.bmp");
        ModalDriver::Click(d, IdForwardCancel);
    });
    ChooseForwardMode(owner);
    // Comes before the first ASSERT, which would leave the test at once and keep the owner window
    // on the screen.
    DestroyWindow(owner);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.title, "");
    EXPECT_EQ(seen.captions, (std::vector<std::string>{"Forward as Attachment", "Forward as Original", "Cancel"}));
    ASSERT_EQ(seen.rects.size(), 3u);
    // The + 1 lets the buttons touch but not overlap: with the lower one starting at 30, a bottom
    // edge of 30 passes and 31 fails.
    EXPECT_LT(seen.rects[0].bottom, seen.rects[1].top + 1);
    EXPECT_LT(seen.rects[1].bottom, seen.rects[2].top + 1);
    EXPECT_LT(seen.rects[2].right - seen.rects[2].left, seen.rects[0].right - seen.rects[0].left);
    EXPECT_TRUE(PtInRect(&seen.rects[2], seen.cursorPoint));
    EXPECT_TRUE(seen.picture);
}

TEST_F(Forwarding, AsAttachmentHandsTheRawMessageOverByteForByte) {
    // An entity and a line of eight-bit bytes must reach the file as they are in the message.
    SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\n\nIt&#8217;s caf\xE9 &#0065; time.\n");
    // Starts at 0 so that the 1 seen during the opening, and the return to 0 at the end, are both
    // visible.
    request.ViewingServerMessage = 0;
    const std::string raw = CurrentMessage.RawText;
    // The other choice is stored beforehand, so finding 1 afterwards shows that this forward wrote
    // it.
    Settings.Options.ForwardSelection = 2;
    EXPECT_EQ(Forward(IdForwardAsAttachment), (std::vector<int>{1}));

    ASSERT_EQ(g_openings.size(), 1u);
    const SeenOpening& o = g_openings[0];
    EXPECT_EQ(o.owner, previewWindow);
    EXPECT_EQ(o.isNew, 1);
    EXPECT_EQ(o.isForward, 1);
    EXPECT_EQ(o.mode, 1);
    // The flag is 1 only while the compose window opens, although the message was not a server
    // message. The last check of this test sees it back at 0.
    EXPECT_EQ(o.serverMessage, 1);
    EXPECT_FALSE(o.asPage);
    EXPECT_EQ(o.fileBytes, raw);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(o.attachment.rfind(ForwardFolder() + "\\", 0), 0u) << o.attachment;
    const std::string name = o.attachment.substr(ForwardFolder().size() + 1);
    // "yy-mm-dd hhmmss Lunch.eml"
    ASSERT_EQ(name.size(), 25u) << name;
    // The date takes 8 characters, the space 1 and the time 6, so the subject part begins at 15;
    // with the 10 of " Lunch.eml" that makes the 25 asserted above. That assertion also keeps the
    // positions used here within the name.
    EXPECT_EQ(name.substr(15), " Lunch.eml");
    EXPECT_EQ(name[2], '-');
    EXPECT_EQ(name[8], ' ');

    EXPECT_EQ(CurrentMessage.RawText, raw);
    EXPECT_EQ(Settings.Options.ForwardSelection, 1);
    EXPECT_EQ(request.ViewingServerMessage, 0);
}

// Taking a whole run of seconds makes the forward meet a used name even if it starts a little
// later than the clock was read.
TEST_F(Forwarding, AForwardNeverReplacesAStoredFile) {
    // The names of this second and the next thirty are taken already.
    MakeFolder(ForwardFolder());
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME at;
    SystemTimeToFileTime(&now, &at);
    std::vector<std::string> taken;
    for (int i = 0; i < 31; ++i) {
        // A FILETIME counts in steps of 100 nanoseconds, so 10000000 is one second. The sum is
        // done on the joined 64 bits to carry from the low half into the high one, and going
        // through SYSTEMTIME again rolls minutes, hours and days over correctly.
        ULARGE_INTEGER t{{at.dwLowDateTime, at.dwHighDateTime}};
        t.QuadPart += 10000000ull * static_cast<unsigned>(i);
        const FILETIME ft{t.LowPart, t.HighPart};
        SYSTEMTIME s;
        FileTimeToSystemTime(&ft, &s);
        taken.push_back(forward_names::NameAt({s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond}, "Lunch"));
        ASSERT_TRUE(WriteFileReplacing(ForwardFolder() + "\\" + taken.back(), "stored"));
    }
    // Two forwards in quick succession must avoid each other's file as well as the stored ones.
    Forward(IdForwardAsAttachment, 2);
    ASSERT_EQ(g_openings.size(), 2u);
    EXPECT_NE(g_openings[0].attachment, g_openings[1].attachment);
    for (const SeenOpening& o : g_openings) EXPECT_EQ(o.fileBytes, CurrentMessage.RawText);
    for (const std::string& name : taken) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(ForwardFolder() + "\\" + name, bytes)) << name;
        EXPECT_EQ(bytes, "stored") << name;
    }
    // 31 stored files and 2 new ones make 33, so neither forward replaced a file or left an extra
    // one behind.
    EXPECT_EQ(FilesIn(ForwardFolder()).size(), taken.size() + 2);
}

// Starts from 1, where the other tests start from 0. Together they show that the old value is put
// back, not a fixed one.
TEST_F(Forwarding, AServerMessageStaysOneAfterTheForward) {
    request.ViewingServerMessage = 1;
    Preview([&](HWND dlg) {
        {
            ChooserAnswer answer(IdForwardAsAttachment);
            ForwardFromPreview(dlg);
        }
        EXPECT_EQ(request.ViewingServerMessage, 1);
        {
            ChooserAnswer answer(IdForwardAsOriginal);
            ForwardFromPreview(dlg);
        }
        EXPECT_EQ(request.ViewingServerMessage, 1);
        Command(dlg, PreviewId::Done);
    });
    ASSERT_EQ(g_openings.size(), 2u);
    EXPECT_EQ(g_openings[0].serverMessage, 1);
    // A forward as original opens with the flag at 0, the opposite of one as attachment, and still
    // leaves the request at 1.
    EXPECT_EQ(g_openings[1].serverMessage, 0);
}

TEST_F(Forwarding, AsOriginalHandsOverTheMessagesPageCleaned) {
    SetMessage(kHtmlMessage);
    // Made different from the Subject header, so the recorded subject shows which of the two is
    // used.
    CurrentMessage.Subject = "Lunch plans (listed)";
    // Left by an earlier forward: every file goes, whatever its attributes; folders stay.
    const std::string temp = AppPaths.TempFolder;
    // Windows refuses to delete a read-only file until that attribute is cleared, so this one
    // fails a plain delete.
    program.Write("om_data\\om_system\\om_temp\\old.htm", "<html>old</html>", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    program.Write("om_data\\om_system\\om_temp\\old.txt", "old", FILE_ATTRIBUTE_SYSTEM);
    program.Folder("om_data\\om_system\\om_temp\\kept");
    EXPECT_EQ(Forward(IdForwardAsOriginal), (std::vector<int>{1}));

    ASSERT_EQ(g_openings.size(), 1u);
    const SeenOpening& o = g_openings[0];
    EXPECT_EQ(o.owner, previewWindow);
    EXPECT_EQ(o.isNew, 0);
    EXPECT_EQ(o.isForward, 0);
    EXPECT_EQ(o.mode, 2);
    EXPECT_EQ(o.serverMessage, 0);
    EXPECT_TRUE(o.asPage);
    EXPECT_EQ(o.subject, "Lunch plans (listed)");
    EXPECT_EQ(o.original.rfind(temp + "\\", 0), 0u) << o.original;
    EXPECT_EQ(o.original.substr(o.original.size() - 4), ".htm");
    EXPECT_EQ(o.original.find("old.htm"), std::string::npos);
    // The message's own formatting must survive while active content goes. The word "alert" stands
    // both in the script element and in the picture's javascript address, so its absence covers
    // the two at once.
    EXPECT_NE(o.fileBytes.find("<b>there</b>"), std::string::npos) << o.fileBytes;
    EXPECT_EQ(o.fileBytes.find("<script"), std::string::npos) << o.fileBytes;
    EXPECT_EQ(o.fileBytes.find("alert"), std::string::npos) << o.fileBytes;

    const std::vector<std::string> left = FilesIn(temp);
    EXPECT_EQ(std::count(left.begin(), left.end(), "old.htm"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "old.txt"), 0);
    EXPECT_NE(GetFileAttributesA((temp + "\\kept").c_str()), INVALID_FILE_ATTRIBUTES);

    // The subject is lent to the compose window for the opening only; the recorder saw it filled,
    // and afterwards it is as empty as SetUp left it.
    EXPECT_EQ(OutgoingMessage.Subject, "");
    EXPECT_EQ(Settings.Options.ForwardSelection, 2);
}

TEST_F(Forwarding, AsOriginalOfATextMessageGivesItsShownTextEscaped) {
    SetMessage(kTextWithPicture);
    Forward(IdForwardAsOriginal);
    ASSERT_EQ(g_openings.size(), 1u);
    const SeenOpening& o = g_openings[0];
    // The page takes its file name from the subject.
    EXPECT_EQ(o.original, AppPaths.TempFolder + "\\Fish.htm");
    const std::string& page = o.fileBytes;
    EXPECT_EQ(page.rfind("<html>", 0), 0u) << page;
    // The lines as lines in the page's text region, under an empty line for the forwarder's own.
    EXPECT_NE(page.find("<body>\r\n<!-- OM TEXT START -->\r\n\r\nFish &amp; chips &lt;script&gt;at&lt;/script&gt; = six\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("\r\n<!-- OM TEXT END -->\r\n</body>"), std::string::npos) << page;
    // Line ends stay plain CR LF inside the text region and are not turned into break tags.
    EXPECT_EQ(page.find("<br>"), std::string::npos) << page;
    // 8217 has its Windows-1252 byte; a short reference is read too.
    EXPECT_NE(page.find("It\x92s AB here"), std::string::npos) << page;
    // None of the message's structure may leak into the page: no part headers, no encoded picture
    // data, no undecoded "=3D". The script tag of the text is there only in its escaped form.
    for (const char* absent : {"Content-Type", "Content-TYPE", "/9j/", "base64", "<script", "=3D"})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent << "\n" << page;
    // The picture the page does not show goes with the forward as a file of its own.
    EXPECT_EQ(o.attachment, AppPaths.TempFolder + "\\plate.jpg");
}

TEST_F(Forwarding, AsOriginalHandsOverTheFilesItsPageDoesNotShow) {
    // A picture the page shows goes embedded in it; the other files fill the attachments field,
    // a ";" in a name (the field's separator) made "_".
    SetMessage("From: Ann <ann@example.com>\n"
               "Subject: Minutes\n"
               "MIME-Version: 1.0\n"
               "Content-Type: multipart/mixed; boundary=\"m\"\n"
               "\n"
               "--m\n"
               "Content-Type: multipart/related; boundary=\"r\"\n"
               "\n"
               "--r\n"
               "Content-Type: text/html; charset=us-ascii\n"
               "\n"
               "<html><body><p>Logo <img src=\"cid:logo@x\"></p></body></html>\n"
               "--r\n"
               "Content-Type: image/gif; name=\"logo.gif\"\n"
               "Content-Transfer-Encoding: base64\n"
               "Content-ID: <logo@x>\n"
               "\n"
               "R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=\n"
               "--r--\n"
               "--m\n"
               "Content-Type: application/pdf; name=\"minutes;draft.pdf\"\n"
               "Content-Transfer-Encoding: base64\n"
               "\n"
               "JVBERi0xLjQK\n"
               "--m\n"
               "Content-Type: text/plain; name=\"notes.txt\"\n"
               "\n"
               "Notes.\n"
               "--m--\n");
    Forward(IdForwardAsOriginal);
    ASSERT_EQ(g_openings.size(), 1u);
    const SeenOpening& o = g_openings[0];
    const std::string temp = AppPaths.TempFolder + "\\";
    // The page's "cid:" reference has become the full path of the picture's file in the temp
    // folder.
    EXPECT_NE(o.fileBytes.find(temp + "logo.gif"), std::string::npos) << o.fileBytes;
    // The files stand in message order, joined by ";" without spaces. The logo is missing from the
    // list because the page already shows it, and the ";" of the first name had to go or the field
    // would read as three files.
    EXPECT_EQ(o.attachment, temp + "minutes_draft.pdf;" + temp + "notes.txt");
    std::string pdf;
    EXPECT_TRUE(ReadWholeFile(temp + "minutes_draft.pdf", pdf));
    // The file on disk has the changed name too, and its 12 base64 characters are decoded to these
    // 9 bytes.
    EXPECT_EQ(pdf, "%PDF-1.4\n");
}

// The temp folder is emptied only after a real choice, so the old page must still be there after
// Cancel.
TEST_F(Forwarding, CancelTouchesNoFileOrSetting) {
    program.Write("om_data\\om_system\\om_temp\\old.htm", "<html>old</html>");
    Settings.Options.ForwardSelection = 2;
    const std::string raw = CurrentMessage.RawText;
    // The result is 1 here too, so 1 does not mean that something was forwarded.
    EXPECT_EQ(Forward(IdForwardCancel), (std::vector<int>{1}));
    EXPECT_TRUE(g_openings.empty());
    EXPECT_TRUE(FilesIn(ForwardFolder()).empty());
    EXPECT_EQ(FilesIn(AppPaths.TempFolder), (std::vector<std::string>{"old.htm"}));
    EXPECT_EQ(Settings.Options.ForwardSelection, 2);
    EXPECT_EQ(CurrentMessage.RawText, raw);
}

TEST_F(Forwarding, AnOpenComposeWindowOrABusyPreviewStopsIt) {
    struct Case {
        const char* what;
        bool composeOpen;
        bool composeGone;  // ComposeShown.window still names a window that has closed
        int previewBusy;
        int result;
        size_t boxes;
        bool chooser;
        int fromCompose;  // the mailbox window runs from a compose window's Inbox command
    };
    // An open compose window is looked at before the busy flag: with both set, the result is 1
    // with a box, not the silent 0 of a busy preview. A window handle left over from a closed form
    // does not count as open, so that case goes on to the chooser, whose Cancel gives the 1.
    const Case cases[] = {
        {"compose window open", true, false, 0, 1, 1, false, 0},
        {"compose window open and preview busy", true, false, 1, 1, 1, false, 0},
        {"preview busy", false, false, 1, 0, 0, false, 0},
        {"compose window closed", true, true, 0, 1, 0, true, 0},
        {"mailbox opened from the compose window", false, false, 0, 1, 1, false, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        int result = -1;
        bool chooserSeen = false;
        Preview([&](HWND dlg) {
            BoxAnswers boxes;
            // Set up even where no chooser may come. If one did appear it would be cancelled and
            // reported as seen, instead of waiting for an answer forever.
            ModalDriver chooser(IdForwardCancel, [](HWND d) { ModalDriver::Click(d, IdForwardCancel); },
                                c.chooser ? 20000 : 1500);
            {
                // Lives only for this inner block, so the form is gone again before the preview is
                // told to close.
                std::unique_ptr<testing_support::ComposeFormStandIn> compose;
                if (c.composeOpen) compose = std::make_unique<testing_support::ComposeFormStandIn>();
                if (c.composeGone) DestroyWindow(compose->window());
                PreviewBusy = c.previewBusy;
                MailboxOpenedFromCompose = c.fromCompose;
                result = ForwardFromPreview(dlg);
                // Both flags are global, so they are cleared before the preview closes and the
                // next case begins.
                MailboxOpenedFromCompose = 0;
                PreviewBusy = 0;
            }
            chooserSeen = chooser.Seen();
            shown = boxes.Texts();
            Command(dlg, PreviewId::Done);
        });
        EXPECT_EQ(result, c.result) << c.what;
        // An ASSERT rather than an EXPECT, because the text check below reads the first box and
        // needs it to exist.
        ASSERT_EQ(shown.size(), c.boxes) << c.what;
        if (c.boxes) {
            EXPECT_NE(shown[0].find("You are busy writing another message..."), std::string::npos) << c.what;
        }
        EXPECT_EQ(chooserSeen, c.chooser) << c.what;
        // The list is not emptied between cases, so this covers the cases before as well.
        EXPECT_TRUE(g_openings.empty()) << c.what;
        EXPECT_TRUE(FilesIn(ForwardFolder()).empty()) << c.what;
    }
}
