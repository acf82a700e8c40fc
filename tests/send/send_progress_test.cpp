/*
 * Covers what the user sees around a send: the summary and question before it, the progress window
 * during it and the message after it. The text and percent rules are checked as plain functions,
 * the windows by opening real ones and reading their controls. Progress lives in the global
 * SendProgress, which the drawing functions update even with no window open, so a test of the
 * figures resets it first. The confirmation box blocks its caller, so a thread timer operates it
 * from inside the box's own message loop.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "base/settings.h"
#include "send/outgoing_message.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "send/send_progress.h"
#include "send/sending_progress_window.h"
#include "toolkit/process.h"
#include "support/window_helpers.h"

namespace {

// Returns at most 255 characters, and an empty string when the control is missing or blank, so an
// expected "" does not prove that the control exists.
std::string ControlText(HWND window, int id) {
    char text[256] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

}  // namespace

// Sizes are cut to whole kilobytes: 5000 / 1024 gives 4, and 3 * 1024 * 1024 + 3072 bytes give
// 3,075. An addressee name of blanks counts as none and drops the whole To line, address included.
TEST(SendSummary, LinesAndSizeInWholeKilobytes) {
    EXPECT_EQ(SendSummaryText("Ann", "ann@example.com", "Bob", "bob@example.org", "Hi", "smtp.example.com", 5000),
              "From :     Ann <ann@example.com>\r\n"
              "To :          Bob <bob@example.org>\r\n"
              "Subject : Hi\r\n"
              "Via :         smtp.example.com\r\n"
              "Size of Message is about 4 KB~");
    // No addressee name: no To line.
    EXPECT_EQ(SendSummaryText("Ann", "a@b.c", "   ", "bob@example.org", "Hi", "acct", 3 * 1024 * 1024 + 3072),
              "From :     Ann <a@b.c>\r\nSubject : Hi\r\nVia :         acct\r\nSize of Message is about 3,075 KB~");
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
    // 100 + 20 plus a fixed 3072, the same amount the progress tests start their counter with.
    EXPECT_EQ(EstimatedMessageSize(100, 20), 3192);
}

// The picture is chosen by rounding the percent up to the next ten, so 11 already shows BAR020;
// only 0 has no picture.
TEST(SendProgressBar, PercentNeverGoesBackAndTheBarChangesAtMostTenTimes) {
    struct Case {
        int percent;
        const char* picture;
    } cases[] = {{0, ""},           {1, "BAR010_BMP"},  {10, "BAR010_BMP"}, {11, "BAR020_BMP"},
                 {55, "BAR060_BMP"}, {90, "BAR090_BMP"}, {91, "BAR100_BMP"}, {100, "BAR100_BMP"}};
    for (const Case& c : cases) EXPECT_EQ(SendBarPictureName(c.percent), c.picture) << c.percent;

    // No window open: only the figures move.
    SendProgress = {};
    SendProgress.estimatedSize = EstimatedMessageSize(400000, 0);
    // The percent is counted in whole steps: the estimate is 403072, so one step is 4030 bytes.
    SendProgress.percentStep = SendProgress.estimatedSize / 100;
    SendProgress.sentCounter = 3072;
    int pictureChanges = 0, lastShown = 0;
    // The lines add 468000 bytes, more than the estimate. With the starting 3072 that is 471072 /
    // 4030, or 116 steps, so the loop also proves the limit of 100.
    for (int line = 0; line < 6000; ++line) {
        AddSendProgress(78);
        int before = SendProgress.picturePercent;
        ShowSendProgressBar();
        pictureChanges += SendProgress.picturePercent != before;
        EXPECT_GE(SendProgress.shownPercent, lastShown);
        EXPECT_LE(SendProgress.shownPercent, 100);
        lastShown = SendProgress.shownPercent;
    }
    // Completing may switch the picture once more, and that change counts toward the ten as well.
    int before = SendProgress.picturePercent;
    CompleteSendProgress();
    pictureChanges += SendProgress.picturePercent != before;
    EXPECT_EQ(SendProgress.shownPercent, 100);
    EXPECT_LE(pictureChanges, 10);
    EXPECT_GT(SendProgress.picturePercent, 90);  // the last picture is the full bar

    // A message with nothing to embed or attach is complete at once.
    SendProgress = {};
    // Here the counter equals the estimate from the start. 3072 / 30 is 102, which must be
    // reported as 100.
    SendProgress.estimatedSize = 3072;
    SendProgress.percentStep = 30;
    SendProgress.sentCounter = 3072;
    EXPECT_EQ(SendProgressPercent(SendProgress), 100);
}

// Failures are shown even in a batch and point to the log even when logging is off; a code of 0,
// meaning no reply, counts as a failure too. Success is silent in a batch, and otherwise offers
// the log only if logging is on. The log size is in bytes and cut to whole kilobytes, so 500 shows
// as 0 KB.
TEST(SendOutcome, QuestionsAfterTheSession) {
    struct Case {
        const char* name;
        int code;
        const char* reply;
        int64_t logSize;
        bool logging, batch;
        bool shown;
        UINT style;
        std::string text;
    } cases[] = {
        {"refused", 554, "554 rejected", 0, true, false, true, 52,
         "There was a problem sending this message. View the log file, please.\r\n\r\n554 rejected"},
        {"refused in a batch", 451, "451 later", 0, false, true, true, 52,
         "There was a problem sending this message. View the log file, please.\r\n\r\n451 later"},
        {"no reply", 0, "", 0, true, false, true, 52,
         "There was a problem sending this message. View the log file, please.\r\n\r\n"},
        {"sent with the log", 250, "250 OK id=1", 1536 * 1024, true, false, true, 324,
         "250 OK id=1\r\n\r\nThe message is sent. View the log file?\r\n\r\n( Size of OM-LOG.TXT file is now 1,536 KB )"},
        {"small log", 250, "250 OK", 500, true, false, true, 324,
         "250 OK\r\n\r\nThe message is sent. View the log file?\r\n\r\n( Size of OM-LOG.TXT file is now 0 KB )"},
        {"sent without the log", 250, "250 OK", 0, false, false, true, 64,
         "250 OK\r\n\r\nThe message is sent...\r\n\r\nWrite to Log is disabled."},
        {"sent in a batch", 250, "250 OK", 0, true, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        UINT style = 0;
        EXPECT_EQ(SendOutcomeMessage(c.code, c.reply, c.logSize, c.logging, c.batch, text, style), c.shown) << c.name;
        // With nothing to show, text and style carry no meaning.
        if (!c.shown) continue;
        EXPECT_EQ(style, c.style) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(SendProgressWindow, OpensWithSendingAndEscDoesNothing) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterXPButtonClass();
    CreateBrushTable();
    CreateFontTable();
    HWND window = nullptr;
    ShowSendingProgress(nullptr, window);
    // A second copy of the handle is needed because destroying the window sets the caller's
    // variable to null. That variable must therefore live at least as long as the window.
    HWND sending = window;
    ASSERT_NE(sending, nullptr);
    EXPECT_EQ(ControlText(sending, 4001), "Sending...");
    HWND line = GetDlgItem(sending, 4001);
    // Posted to the control, not sent, so that the keys pass through the message loop, where
    // dialog keyboard handling can turn Esc into a cancel.
    PostMessageA(line, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(line, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    for (int i = 0; i < 200; ++i) PumpMessages(5);
    EXPECT_TRUE(IsWindow(sending));
    DestroyWindow(sending);
    EXPECT_EQ(window, nullptr);
}

// The second argument selects the opening line: 4 announces the SMTP connection, 6 the creation of
// a file.
TEST(SendProgressWindow, LinesPercentAndClosing) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    OpenSendProgress(owner, 4, 100000);
    ASSERT_NE(nullptr, SendProgress.SendingProgressWindow);
    // Kept apart because closing clears the global handle, and the test still has to ask whether
    // the window is gone.
    HWND window = SendProgress.SendingProgressWindow;
    EXPECT_EQ(ControlText(window, 4001), "Opening SMTP connection");
    EXPECT_EQ(ControlText(window, 4003), "0 %");
    SetSendProgressLine(4002, "sun.jpg");
    EXPECT_EQ(ControlText(window, 4002), "sun.jpg");
    // One step is (100000 + 3072) / 100, cut to 1030. Since 3072 is already counted at opening,
    // this brings the counter to 15450, exactly 15 steps.
    AddSendProgress(15 * 1030 - 3072);
    ShowSendProgressBar();
    EXPECT_EQ(ControlText(window, 4003), " 15 %");
    CompleteSendProgress();
    EXPECT_EQ(ControlText(window, 4003), " 100 %");
    CloseSendProgress();
    EXPECT_EQ(SendProgress.SendingProgressWindow, nullptr);
    EXPECT_FALSE(IsWindow(window));

    OpenSendProgress(owner, 6, 5000);
    ASSERT_NE(SendProgress.SendingProgressWindow, nullptr);
    EXPECT_EQ(ControlText(SendProgress.SendingProgressWindow, 4001), "Creating file...");
    CloseSendProgress();
    DestroyWindow(owner);
}

// Between two sends of a batch the window stays, and the next send over the same owner takes it
// back looking as a new one; one that no send takes closes once the thread handles its messages.
TEST(SendProgressWindow, ABatchKeepsOneWindowAndItClosesAfterTheLastSend) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    OpenSendProgress(owner, 4, 100000);
    HWND first = SendProgress.SendingProgressWindow;
    ASSERT_NE(first, nullptr);
    SetSendProgressLine(4002, "sun.jpg");
    CompleteSendProgress();
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(first, 4006)));
    // With true the send lets go of the window but does not destroy it: the global handle is
    // cleared at once, while the close is left to a later message.
    CloseSendProgress(true);
    EXPECT_EQ(SendProgress.SendingProgressWindow, nullptr);
    EXPECT_TRUE(IsWindow(first));

    OpenSendProgress(owner, 4, 100000);
    // The same handle proves reuse; the checks after it prove that the texts, the percent and
    // control 4006 from the finished send were reset.
    EXPECT_EQ(SendProgress.SendingProgressWindow, first);
    EXPECT_EQ(ControlText(first, 4001), "Opening SMTP connection");
    EXPECT_EQ(ControlText(first, 4002), "");
    EXPECT_EQ(ControlText(first, 4003), "0 %");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(first, 4006)));
    // The close request of the first send, handled while the second uses the window, leaves it.
    for (int i = 0; i < 20; ++i) PumpMessages(5);
    EXPECT_TRUE(IsWindow(first));
    CloseSendProgress(true);

    // Over another owner the kept window closes and a new one opens.
    OpenSendProgress(other, 4, 100000);
    HWND second = SendProgress.SendingProgressWindow;
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // No messages were handled in between, so the old window is destroyed within the opening call
    // itself.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetWindow(second, GW_OWNER), other);
    CloseSendProgress(true);
    EXPECT_TRUE(IsWindow(second));
    // Stops as soon as the window is gone; the limit keeps the test from running on if it never
    // closes.
    for (int i = 0; i < 20 && IsWindow(second); ++i) PumpMessages(5);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(SendProgress.SendingProgressWindow, nullptr);
    DestroyWindow(other);
    DestroyWindow(owner);
}

namespace {

// Acts on the program's message box once it is up; runs from a thread timer inside the box's loop.
std::function<void(HWND)> BoxAction;
std::string BoxText;
// Counts only boxes whose action ran, which lets a test prove that no further box appeared.
int BoxesSeen = 0;
// Counts timer ticks of 20 ms with a box that makes no progress, so the limit of 250 is about five
// seconds. Running an action sets it back to 0.
int StuckTicks = 0;

// Runs on every timer tick and does nothing until a complete box and a waiting action meet. A box
// that stays after its action ran, or never gets its Cancel button, is closed once the limit is
// passed.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = testing_support::ThreadWindowWith(8302);
    if (box && !BoxAction && ++StuckTicks > 250) PostMessageA(box, WM_CLOSE, 0, 0);  // never hang the run
    if (box && BoxAction && !GetDlgItem(box, 8316) && ++StuckTicks > 250) PostMessageA(box, WM_CLOSE, 0, 0);
    // The box is complete once its Cancel button is there.
    if (!box || !BoxAction || !GetDlgItem(box, 8316)) return;
    StuckTicks = 0;
    ++BoxesSeen;
    BoxText = ControlText(box, 8302);
    // The action is taken out and cleared before it runs. It may cause messages to be handled, and
    // a nested tick must not start it again; a moved-from function is not guaranteed to be empty,
    // hence the explicit null.
    auto act = std::move(BoxAction);
    BoxAction = nullptr;
    act(box);
}

// What a click on one of the box's buttons sends the box.
void Click(HWND button) {
    // Posting returns at once, so the action finishes before the box handles the click and closes.
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// ConfirmSend returns only when its box is closed, so the action has to be stored and the timer
// started beforehand. With no window, SetTimer chooses the id itself, and KillTimer needs that
// returned value.
bool ConfirmWith(int sendMode, int64_t size, std::function<void(HWND)> act) {
    BoxAction = std::move(act);
    UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    bool result = ConfirmSend(sendMode, nullptr, size);
    KillTimer(nullptr, timer);
    // The action is still waiting if no box came up; left in place, it would act on a later test's
    // box.
    BoxAction = nullptr;
    return result;
}

}  // namespace

TEST(ConfirmSend, SummaryOptionsGoIntoTheOutgoingMessage) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterXPButtonClass();
    CreateBrushTable();
    CreateFontTable();
    OutgoingMessage.YourName = "Ann";
    OutgoingMessage.YourAddress = "ann@example.com";
    OutgoingMessage.ToName = "Bob";
    OutgoingMessage.ToAddress = "bob@example.org";
    OutgoingMessage.Subject = "Hi";
    OutgoingMessage.YourSMTPServer = "My account";
    // An old value, to show that OK overwrites it with the box's entry, trimmed of its blanks.
    OutgoingMessage.ReplyTo = "stale@example.com";
    OutgoingMessage.Priority = 3;
    Settings.Font.SendDontAsk = 0;
    Settings.Font.SaveToSentFolder = 1;

    BoxesSeen = 0;
    EXPECT_TRUE(ConfirmWith(4, 5000, [](HWND box) {
        SetDlgItemTextA(box, 8311, " reply@example.com ");
        // Sent clicks take effect before the call returns, so priority and check box are set by
        // the time OK is posted. Low turns the priority from 3 into 5, and the second click clears
        // the option that started at 1.
        SendMessageA(GetDlgItem(box, 8308), BM_CLICK, 0, 0);  // Low
        SendMessageA(GetDlgItem(box, 8317), BM_CLICK, 0, 0);  // no SENT copy
        Click(GetDlgItem(box, 8313));                          // OK
    }));
    EXPECT_EQ(BoxesSeen, 1);
    EXPECT_NE(BoxText.find("Via :         My account\r\nSize of Message is about 4 KB"), std::string::npos) << BoxText;
    EXPECT_EQ(OutgoingMessage.ReplyTo, "reply@example.com");
    EXPECT_EQ(OutgoingMessage.Priority, 5);
    EXPECT_EQ(Settings.Font.SaveToSentFolder, 0);

    // Cancel for the outbox: nothing goes on.
    EXPECT_FALSE(ConfirmWith(3, 5000, [](HWND box) { Click(GetDlgItem(box, 8316)); }));
    EXPECT_EQ(BoxesSeen, 2);

    // Sending without the question shows no box.
    Settings.Font.SendDontAsk = 1;
    // The action would cancel a box that appeared after all, so the true result and the unchanged
    // count both show that there was none.
    EXPECT_TRUE(ConfirmWith(4, 5000, [](HWND box) { Click(GetDlgItem(box, 8316)); }));
    EXPECT_EQ(BoxesSeen, 2);
    // Settings is global; left at 1, later tests in the same run would get no box.
    Settings.Font.SendDontAsk = 0;
}
