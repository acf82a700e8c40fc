/*
 * Drives the real preview window through its buttons, keys, command entries and attachment list,
 * and checks what it displays and which requests it leaves for its opener. A test sets the message
 * and `request`, then calls Preview, which blocks in the modal window while a timer runs the
 * test's steps on the same thread; the answer is read from `outcome` afterwards. The steps must
 * lead to something that closes the window, because Preview returns only then. SetUp resets the
 * shared globals per test, not per case, so loops set what they vary on each pass. The tooltip and
 * search list tests open no window.
 */
#include "viewing/preview_window.h"

#include <thread>

#include "decode/mime.h"
#include "support/box_answers.h"
#include "toolkit/command_filter.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "viewing/preview_commands.h"
#include "viewing/read_aloud.h"
#include "preview_fixture.h"

namespace {

using namespace previewtest;

// GetWindowRect gives screen coordinates. Mapping the rectangle as two points turns both corners
// into the dialog's client coordinates, the system in which the expected positions are written.
RECT ClientRectOf(HWND dlg, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The cases cover buttons at the left, buttons at the right, and sent mail, where the header says
// "To:" instead of "From:". The names in the header match the Correspondent and Subject that
// SetMessage sets, not the full address in the message text.
TEST_F(PreviewTest, BothLayoutsShowTheHeaderLineTheButtonColumnAndThePlainText) {
    // W 800, H 600: the button side is (600 - C - 50) / 17.
    const int C = GetSystemMetrics(SM_CYCAPTION), BS = (600 - C - 50) / 17;
    struct Case {
        int listAtLeft, sent;
        const char* priority;
        const char* header;
        int textX, buttonX, firstButtonY, listX;
        // Null means that no picture is saved for the case.
        const char* picture;
    } cases[] = {
        {0, 0, "", "From: Ann.  Subject: Lunch", BS + 25, 15, 10, 800 - 300, "preview_normal.bmp"},
        {1, 0, "PRIORITY:HIGH - ", "PRIORITY:HIGH - From: Ann.  Subject: Lunch", 15, 800 - 15 - BS, 40,
         800 - BS - 305, "preview_list_at_left.bmp"},
        {0, 1, "", "To: Ann.  Subject: Lunch", BS + 25, 15, 10, 800 - 300, nullptr},
    };
    for (const Case& c : cases) {
        SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\n\n{\\rtf1\\ansi Plain {\\b text}}\nSecond line.\n");
        Settings.Options.ListAtLeft = c.listAtLeft;
        request.ViewingSentMail = c.sent;
        request.ViewedPriorityText = c.priority;
        // Declared outside the steps so that the thread outlives them and can be joined once the
        // window has closed.
        std::thread picture;
        Preview([&](HWND dlg) {
            EXPECT_EQ(testing_support::TextOf(dlg), "Ostra Mail VOVU - Preview");
            EXPECT_EQ(testing_support::TextOf(GetDlgItem(dlg, PreviewId::Header)), c.header);
            // A text that looks like rich text is shown as it is written.
            EXPECT_NE(PreviewText().find("{\\rtf1\\ansi Plain {\\b text}}"), std::string::npos) << PreviewText();
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Text).left, c.textX);
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Text).top, 42);
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Attachments).left, c.listX);
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Done).left, c.buttonX);
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Done).top, c.firstButtonY);
            // The column is a grid of square slots without gaps, and Notes stands in slot 16. With
            // a side of 31 in the normal layout its top is 10 + 16 * 31 = 506.
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Notes).top, c.firstButtonY + 16 * BS);
            EXPECT_EQ(ClientRectOf(dlg, PreviewId::Notes).right - ClientRectOf(dlg, PreviewId::Notes).left, BS);
            EXPECT_FALSE(GetDlgItem(dlg, PreviewId::FirstButton + 13));  // slot 13 holds no button
            for (int id : {int(PreviewId::Header), int(PreviewId::Text), int(PreviewId::Done), int(PreviewId::Notes)})
                EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, id))) << id;
            EXPECT_EQ(Settings.Options.PreviewIconsOnly, 1);
            // The picture is taken on a second thread so that the steps can return and the
            // window's thread can go on handling messages. Done is posted only after the save,
            // which keeps the window alive until then. The handle is copied because the steps'
            // parameter is gone once they return.
            picture = std::thread([dlg, &c] {
                if (c.picture) testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + c.picture);
                Command(dlg, PreviewId::Done);
            });
        });
        // The thread holds a reference to this pass's case, so it has to end before the loop moves
        // on.
        testing_support::JoinAnsweringSent(picture);
        // RunSteps finds the window through this handle, so closing has to clear it before the
        // next pass opens another.
        EXPECT_EQ(Viewing.PreviewWindow, nullptr);
    }
}

// The expected text comes from the HTML part, although the plain part stands first. It also shows
// the transfer encoding undone, the tags removed and " o " put before each list item.
TEST_F(PreviewTest, ANewslettersHeadingAndListItemsShowOnLinesOfTheirOwn) {
    // A club newsletter: a plain part and an HTML part whose heading and list stand on one line.
    SetMessage("From: Club <news@club.test>\nTo: me@example.com\nSubject: Club news\nMIME-Version: 1.0\n"
               "Content-Type: multipart/alternative; boundary=\"NL\"\n\n--NL\nContent-Type: text/plain\n\n"
               "Club news: the plain version.\n--NL\nContent-Type: text/html; charset=us-ascii\n"
               "Content-Transfer-Encoding: quoted-printable\n\n<html><body><h1>Club news</h1><ul>"
               "<li>Winter party on 20 December</li><li>New members welcome</li></ul><p style=3D\"x\">"
               "See you!</p></body></html>\n--NL--\n");
    // Copied while the window is open, because the text control no longer exists when Preview
    // returns.
    std::string shown;
    Preview([&](HWND d) {
        shown = testing_support::TextOf(GetDlgItem(d, PreviewId::Text));
        Command(d, PreviewId::Done);
    });
    // The text area holds the text and its padding of blanks; its lines as the user sees them:
    const std::string text = shown.substr(0, shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, "Club news\r\n o Winter party on 20 December\r\n o New members welcome\r\nSee you!\r\n");
    // Only blanks were cut from the end, so the last line break still counts as text and the
    // difference is exactly the padding.
    EXPECT_EQ(shown.size() - text.size(), TextAreaPadding);
}

// Save is the button whose tip depends on the request here: a server message can be saved to disk,
// any other gets the subject and folder wording. The text area has no tip and gives an empty
// string.
TEST_F(PreviewTest, TooltipsNameEachButtonAndTheSaveFollowsTheKindOfMessage) {
    struct Case {
        int id, server;
        const char* tip;
    } cases[] = {
        {PreviewId::Done, 0, "Done, back to Main Window"},
        {PreviewId::HtmlView, 0, "F2 - HTML View"},
        {PreviewId::MarkDown, 0, "Mark - Go Down"},
        {PreviewId::Forward, 0, "F4 - Forward message"},
        {PreviewId::Save, 1, "Save message to disk"},
        {PreviewId::Save, 0, "Change Subject and/or Move to other Folder"},
        {PreviewId::Notes, 0, "OM Note Pad"},
        {PreviewId::Attachments, 0, "Unpack and View/Save Attached files"},
        {PreviewId::Text, 0, ""},
    };
    for (const Case& c : cases) {
        request.ViewingServerMessage = c.server;
        EXPECT_EQ(PreviewTooltipText(c.id, request), c.tip) << c.id;
    }
}

// What each way of closing leaves for the list that opened the window.
struct Requests {
    int Delete, Up, Down;
    // EXPECT_EQ on whole Requests values needs this comparison; it holds only when all three
    // fields match.
    bool operator==(const Requests&) const = default;
};
Requests Left(const ViewerOutcome& o) { return {o.Delete, o.PreviewUp, o.PreviewDown}; }

// Runs the Ctrl+L entry of this number as the command search would.
void RunEntry(HWND dlg, int number) {
    // Rows without a caption have no entry number and are skipped before the caption is parsed.
    // The first row whose number matches is run by its id.
    for (const CommandRow& row : PreviewCommands())
        if (row.caption && CommandNumberOf(row.caption) == number) {
            RunCommand(dlg, row.id);
            return;
        }
    // Reached only when no row matched, so a renumbered entry is reported as a failure instead of
    // being passed over.
    ADD_FAILURE() << "no entry " << number;
}

// Requests are written in the order Delete, Up, Down. The Mark commands set Delete together with
// the direction, so "Mark - Go Down" leaves {1, 0, 1}, and Alt+Down and search entry 03 must leave
// the same.
TEST_F(PreviewTest, ButtonsKeysAndSearchEntriesLeaveTheirRequests) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        Requests left;
    } cases[] = {
        {"Done", [](HWND d) { Command(d, PreviewId::Done); }, {0, 0, 0}},
        {"Go Up", [](HWND d) { Command(d, PreviewId::Up); }, {0, 1, 0}},
        {"Go Down", [](HWND d) { Command(d, PreviewId::Down); }, {0, 0, 1}},
        {"Mark - Go Up", [](HWND d) { Command(d, PreviewId::MarkUp); }, {1, 1, 0}},
        {"Mark - Go Down", [](HWND d) { Command(d, PreviewId::MarkDown); }, {1, 0, 1}},
        {"Mark - Done", [](HWND d) { Command(d, PreviewId::MarkDone); }, {1, 0, 0}},
        {"Ctrl+Up", [](HWND d) { Command(d, PreviewId::CtrlUp); }, {0, 1, 0}},
        {"Ctrl+Down", [](HWND d) { Command(d, PreviewId::CtrlDown); }, {0, 0, 1}},
        {"Alt+Up", [](HWND d) { Command(d, PreviewId::AltUp); }, {1, 1, 0}},
        {"Alt+Down", [](HWND d) { Command(d, PreviewId::AltDown); }, {1, 0, 1}},
        {"Esc key", [](HWND d) { testing_support::PressKey(GetDlgItem(d, PreviewId::Text), VK_ESCAPE); }, {0, 0, 0}},
        {"close box", [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, {0, 0, 0}},
        {"search 02", [](HWND d) { RunEntry(d, 2); }, {1, 0, 0}},
        {"search 03", [](HWND d) { RunEntry(d, 3); }, {1, 0, 1}},
        {"search 04", [](HWND d) { RunEntry(d, 4); }, {1, 1, 0}},
        {"search 05", [](HWND d) { RunEntry(d, 5); }, {0, 0, 0}},
        {"search 09", [](HWND d) { RunEntry(d, 9); }, {0, 0, 1}},
        {"search 10", [](HWND d) { RunEntry(d, 10); }, {0, 1, 0}},
        // while busy, stepping does nothing; Done still closes
        {"busy", [](HWND d) {
             // GoDown and MarkDone are called directly, so they run while the flag is set. Had
             // either taken effect, Down or Delete would be 1 in the outcome. The flag is cleared
             // before the posted Done is handled, which happens after these steps return.
             PreviewBusy = 1;
             GoDown();
             MarkDone();
             PreviewBusy = 0;
             Command(d, PreviewId::Done);
         }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Preview(c.act);
        EXPECT_EQ(Left(outcome), c.left) << c.what;
    }
}

// Positions count from 0 and captions from 01, so entry 14 is at 13. No entry is numbered 18:
// position 17 holds "19" and position 18 holds "20", which makes 19 entries in all.
TEST_F(PreviewTest, TheCommandSearchListsItsEntriesWithTheirKeys) {
    const CommandSearchRequest list = PreviewCommandSearchList();
    // The sizes are asserted first because the loop below indexes both lists up to position 18.
    ASSERT_EQ(list.CommandNames.size(), 19u);
    ASSERT_EQ(list.CommandKeys.size(), 19u);
    struct Case {
        size_t at;
        const char* name;
        const char* key;
    } cases[] = {{0, "01 - Attached files", ""},        {2, "03 - Delete / Down 1 row", "Alt + Down"},
                 {8, "09 - Go Down 1 row", "Ctrl + Down"}, {13, "14 - Reply", "F3"},
                 {16, "17 - Speak message", "F12"},       {17, "19 - View in OM Browser", "F2"},
                 {18, "20 - View in other Mailer", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.CommandNames[c.at], c.name);
        EXPECT_EQ(list.CommandKeys[c.at], c.key) << c.name;
    }
}

int g_previewBrowserViews = 0;
std::function<ViewerOutcome()> g_inBrowserView;

// BrowserDown in the request makes the window open the browser view before the steps run. A
// further Down or a Delete there closes the preview by itself; a plain return or a forward leaves
// it open, so the steps run and press Done.
TEST_F(PreviewTest, AfterTheBrowserViewsUpOrDownTheWindowOpensStraightIntoIt) {
    struct Case {
        const char* what;
        int browserDown;                     // the list reopened the window after the browser view's Down
        std::function<ViewerOutcome()> inBrowserView;  // what the user does there
        bool closesAlone;
        int browserDownAfter, forwards;
    } cases[] = {
        {"down again", 1, [] { return ViewerOutcome{.BrowserDown = 1}; }, true, 1, 0},
        {"delete there", 1, [] { return ViewerOutcome{.Delete = 1}; }, true, 0, 0},
        {"back to the preview", 1, [] { return ViewerOutcome{}; }, false, 0, 0},
        {"forward there", 1, [] { return ViewerOutcome{.ForwardRequest = 1}; }, false, 0, 1},
        {"plain opening", 0, [] { return ViewerOutcome{}; }, false, 0, 0},
    };
    for (const Case& c : cases) {
        request = PreviewRequest{};
        request.BrowserDown = c.browserDown;
        g_previewBrowserViews = 0;
        static int forwards;
        forwards = 0;
        g_inBrowserView = c.inBrowserView;
        SetBrowserViewStandIn([](HWND owner) {
            EXPECT_EQ(owner, Viewing.PreviewWindow);
            ++g_previewBrowserViews;
            return g_inBrowserView();
        });
        SetForwardingStandIn([](HWND) { ++forwards; });
        bool stepsRan = false;
        Preview([&](HWND d) {
            stepsRan = true;
            Command(d, PreviewId::Done);
        });
        // The flag is 0 or 1, so it also serves as the expected number of browser views.
        EXPECT_EQ(g_previewBrowserViews, c.browserDown) << c.what;
        // When the preview closes alone, the timer never finds it shown and the steps are not run.
        EXPECT_EQ(stepsRan, !c.closesAlone) << c.what;
        EXPECT_EQ(outcome.BrowserDown, c.browserDownAfter) << c.what;
        EXPECT_EQ(forwards, c.forwards) << c.what;
        // The forward chosen in the browser view is carried out by the preview itself and must not
        // stay behind in the request.
        EXPECT_EQ(request.ForwardRequest, 0) << c.what;
    }
}

TEST_F(PreviewTest, F2ShowsTheBrowserViewAndItsUpClosesThePreview) {
    g_previewBrowserViews = 0;
    SetBrowserViewStandIn([](HWND) {
        ++g_previewBrowserViews;
        return ViewerOutcome{.BrowserUp = 1};
    });
    // No Done is posted here: the BrowserUp answer alone has to close the preview, or Preview
    // would not return.
    Preview([](HWND d) { testing_support::PressKey(GetDlgItem(d, PreviewId::Text), VK_F2); });
    EXPECT_EQ(g_previewBrowserViews, 1);
    EXPECT_EQ(outcome.BrowserUp, 1);
}

// The voice: the first piece waits until the window has taken Esc, as a user's Esc while it speaks.
std::vector<std::string> g_heardBeforeEsc;
HWND g_textArea = nullptr;
// Records each piece it is given instead of speaking it, and plays the user's Esc during the first
// one.
struct EscVoice : SpeechVoice {
    HRESULT Speak(const wchar_t* text) override {
        std::string piece;
        // Narrowing character by character is enough because the spoken texts here are plain
        // ASCII.
        for (; *text; ++text) piece += static_cast<char>(*text);
        g_heardBeforeEsc.push_back(piece);
        // Only the first piece presses Esc; the closing announcement comes through the same method
        // and must pass without another key.
        if (g_heardBeforeEsc.size() == 1) {
            testing_support::PressKey(g_textArea, VK_ESCAPE);
            // Holding Speak back until the stop request is seen fixes the order. Without the wait
            // the reader could go on to the second sentence before Esc was handled.
            testing_support::WaitUntil([] { return Speech.SpeechStopRequest == 1; }, 20000, 10);
        }
        return S_OK;
    }
    HRESULT WaitUntilDone() override { return S_OK; }
    // The voice is made with new and handed over by pointer, so its user ends its life with this
    // call and must not touch it afterwards.
    void Release() override { delete this; }
};

// The default message has two sentences. The first is heard, the second is not, and the stop
// announcement takes its place.
TEST_F(PreviewTest, EscWhileASentenceIsSpokenStopsTheReadingAndClosesTheWindow) {
    g_heardBeforeEsc.clear();
    SetReadAloudHandler(ReadMessageAloud);
    SetSpeechVoiceMaker([](SpeechVoice** v) -> HRESULT {
        *v = new EscVoice;
        return S_OK;
    });
    Preview([](HWND d) {
        g_textArea = GetDlgItem(d, PreviewId::Text);
        testing_support::PressKey(g_textArea, VK_F12);
    });
    // TearDown does not reset the voice maker, so the test has to do it before an assertion can
    // leave early.
    SetSpeechVoiceMaker(nullptr);
    ASSERT_EQ(g_heardBeforeEsc.size(), 2u);
    EXPECT_EQ(g_heardBeforeEsc[0], "First line.");
    EXPECT_EQ(g_heardBeforeEsc[1], "Reading stops now.");
    EXPECT_EQ(Speech.SpeechBusy, 0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Left(outcome), (Requests{0, 0, 0}));
}

TEST_F(PreviewTest, TheAttachmentListOffersTheFilesAndAChoiceOpensOne) {
    SetMessage("From: Ann <ann@example.com>\nSubject: Lunch\nMIME-Version: 1.0\n"
               "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\nHello.\n"
               "--b\nContent-Type: text/csv; name=\"list.csv\"\nContent-Transfer-Encoding: base64\n"
               "Content-Disposition: attachment; filename=\"list.csv\"\n\nYSxiLGMNCg==\n--b--\n");
    static std::string opened;
    opened.clear();
    SetAttachmentStandIn([](HWND, const std::string& name) { opened = name; });
    Preview([](HWND d) {
        HWND list = GetDlgItem(d, PreviewId::Attachments);
        // A start of -1 searches the list from its first item. A missing name gives CB_ERR, which
        // is -1 and fails the check below.
        const LRESULT at = SendMessageA(list, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("list.csv"));
        EXPECT_GE(at, 0);
        SendMessageA(list, CB_SETCURSEL, at, 0);
        // CB_SETCURSEL does not notify the parent, so the test sends the CBN_SELCHANGE that a
        // user's choice would cause.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(PreviewId::Attachments, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        Command(d, PreviewId::Done);
    });
    EXPECT_EQ(opened, "list.csv");
}

}  // namespace
