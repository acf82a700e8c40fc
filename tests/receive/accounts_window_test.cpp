// The accounts window, run for real on the test's thread while a helper thread drives it the way
// a user does (typing, clicking the list, pressing buttons, answering the questions) and the
// account file and the credential store are read back afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <wincred.h>
#include <cstring>
#include <functional>
#include <thread>
#include "receive/accounts.h"
#include "receive/accounts_window.h"
#include "support/program_folder.h"
#include "support/window_picture.h"
#include "support/window_helpers.h"
#include "toolkit/dialog.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "support/dialog_fixture.h"
#include "support/account_bytes.h"

using testing_support::PressKey;
using testing_support::ReadBytes;
using testing_support::TextOf;
using testing_support::WriteBytes;

namespace {

// Fifteen seconds, in milliseconds. The waits end as soon as their condition holds, so the full
// time passes just when something has failed.
constexpr DWORD kTimeout = 15000;
// These numbers have to agree with the control ids the accounts window uses, or the helpers below
// find no control.
constexpr int IdActive = 2608, IdSsl = 2612, IdTitle = 2615, IdPop3 = 2616, IdSmtp = 2617, IdLogIn = 2618,
              IdPassword = 2619, IdPop3Port = 2620, IdSmtpPort = 2621, IdList = 2622, IdSave = 2625,
              IdRemove = 2626, IdDone = 2627, IdUp = 2628;

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = kTimeout) {
    return testing_support::WaitUntil(done, timeoutMs, 20);
}

std::string Field(HWND dlg, int id) { return TextOf(GetDlgItem(dlg, id)); }
// WM_SETTEXT replaces the whole text and is not held back by an edit control's typing limit. A
// test about typing has to send characters instead.
void Type(HWND dlg, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dlg, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
void Press(HWND dlg, int id) { PressKey(GetDlgItem(dlg, id), VK_SPACE); }
int ListCount(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, IdList, LB_GETCOUNT, 0, 0)); }
int ListSelection(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, IdList, LB_GETCURSEL, 0, 0)); }
// An index without an item leaves the buffer zeroed and gives an empty string, so this can be
// polled while the list is being refilled.
std::string ListItem(HWND dlg, int index) {
    char buf[256] = {};
    SendDlgItemMessageA(dlg, IdList, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buf));
    return buf;
}
bool Checked(HWND dlg, int id) { return SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A click on an item of the list, as the mouse gives it.
void ClickListItem(HWND dlg, int index) {
    HWND list = GetDlgItem(dlg, IdList);
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Posted, so the helper thread goes on before the window has handled the click. The caller has
    // to wait for the effect, for instance for a field to fill.
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
}

// Passed through the enumeration callbacks as their parameter: except and text go in, box comes
// back. A box still null means nothing was found.
struct BoxSearch {
    HWND except;
    std::string text;
    HWND box = nullptr;
};

BOOL CALLBACK HoldsText(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    // Returning TRUE continues the enumeration and FALSE ends it, so the first match is kept.
    if (TextOf(child).find(search->text) == std::string::npos) return TRUE;
    search->box = child;
    return FALSE;
}

BOOL CALLBACK FindBox(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    // Top-level windows of other processes are enumerated too, and a test running in parallel may
    // show the same question, so windows outside this process are skipped.
    if (pid != GetCurrentProcessId() || w == search->except || !IsWindowVisible(w)) return TRUE;
    // The message of a box may stand in a child control, so the children are searched first and
    // the window's own title after them.
    BoxSearch inner{nullptr, search->text};
    EnumChildWindows(w, HoldsText, reinterpret_cast<LPARAM>(&inner));
    if (!inner.box && TextOf(w).find(search->text) == std::string::npos) return TRUE;
    search->box = w;
    return FALSE;
}

BOOL CALLBACK FindCaption(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    // The whole caption has to match here, unlike the search for the message, so that "OK" is not
    // found inside a longer text.
    if (TextOf(child) != search->text) return TRUE;
    search->box = child;
    return FALSE;
}

// Waits for a box (a window other than the accounts window) showing the text, presses its
// button with the caption and waits for the box to go. False when no such box came.
bool AnswerBox(HWND accounts, const std::string& text, const std::string& caption) {
    BoxSearch search{accounts, text};
    if (!WaitUntil([&] {
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
            return search.box != nullptr;
        }))
        return false;
    BoxSearch button{nullptr, caption};
    EnumChildWindows(search.box, FindCaption, reinterpret_cast<LPARAM>(&button));
    // The box came but has no button with this caption, which also counts as a failure.
    if (!button.box) return false;
    PressKey(button.box, VK_SPACE);
    // Waiting until the box is gone keeps the next step of a script from running while the
    // question is still open.
    return WaitUntil([&] { return !IsWindow(search.box); });
}

BOOL CALLBACK FindAccountsWindow(HWND w, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || TextOf(w) != "Accounts") return TRUE;
    *reinterpret_cast<HWND*>(param) = w;
    return FALSE;
}

// The window runs on the test's own thread and the script on a helper thread, so what a script
// does by posting has to be awaited before it is checked. The file and the credentials are
// compared after Run has returned or once a wait has shown that the step is done.
class AccountsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath();
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        AccountFilePath = folder + "om-srv50.dat";
        // The credential store is shared by the processes of the user, so the log-in name is made
        // from the process id and the time.
        login = "win." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(GetTickCount());
    }
    void TearDown() override {
        // These are the two POP3 servers the tests use with this log-in name. A test that stores a
        // password for another server has to add it here, because credentials outlive the process.
        for (const char* server : {"pop.a.test", "pop.b.test"})
            CredDeleteA(AccountCredentialTarget(login, server).c_str(), CRED_TYPE_GENERIC, 0);
        testing_support::DeleteTree(folder);
    }

    // Opens the window on this thread; the script drives it from a helper thread. A window the
    // script left open is closed afterwards.
    void Run(const std::function<void(HWND)>& script) {
        // The helper is started first because OpenAccountsDialog does not return until the window
        // is closed. Capturing by reference is sound since the thread is joined before Run
        // returns.
        std::thread helper([&] {
            HWND dlg = nullptr;
            const bool found = WaitUntil([&] {
                EnumWindows(FindAccountsWindow, reinterpret_cast<LPARAM>(&dlg));
                return dlg != nullptr;
            });
            EXPECT_TRUE(found) << "no accounts window";
            if (!found) return;
            script(dlg);
            // A failed ASSERT leaves the script but not this lambda, so the window is still told
            // to close and the test thread does not stay in it.
            if (IsWindow(dlg)) PostMessageA(dlg, WM_CLOSE, 0, 0);
        });
        OpenAccountsDialog(nullptr);
        // The helper can still be waiting for a message it sent to this thread. A plain join would
        // leave it unanswered, and the two threads would wait for each other.
        testing_support::JoinAnsweringSent(helper);
    }

    // The records carry this test's log-in name, so those with the same POP3 server share one
    // credential.
    std::string Record(const std::string& title, char active = '1', const std::string& pop3 = "pop.a.test") const {
        return testing_support::AccountRecordBytes({.title = title, .active = active, .pop3 = pop3,
                                                    .smtp = "smtp.a.test", .login = login});
    }
    // The log-in name and the server alone decide which credential is read, so any title does for
    // the lookup.
    std::string StoredPassword(const std::string& server = "pop.a.test") const {
        AccountRecord r;
        const std::string bytes = Record("x", '1', server);
        std::memcpy(&r, bytes.data(), sizeof r);
        return GetAccountPassword(r);
    }
    void StorePassword(const std::string& password) const {
        AccountRecord r;
        const std::string bytes = Record("x");
        std::memcpy(&r, bytes.data(), sizeof r);
        ASSERT_TRUE(StoreAccountPassword(r, password));
    }
    std::string FileBytes() const {
        std::string bytes;
        // A failed read is reported here, so an empty result without a failure means a file with
        // nothing in it.
        EXPECT_TRUE(ReadBytes(AccountFilePath, bytes));
        return bytes;
    }

    std::string folder, login;
};

}  // namespace

TEST_F(AccountsWindowTest, AnAccountEnteredAndSavedIsOneRecordWithItsPasswordInTheStore) {
    // The 30 characters that are kept contain no "1", so the tidying of old titles leaves this
    // title alone as account 1, in spite of its dashes.
    const std::string longTitle = "Family-mailbox-at-the-seaside-cottage-12";  // 40 characters
    ASSERT_EQ(longTitle.size(), 40u);
    Run([&](HWND dlg) {
        EXPECT_EQ(ListCount(dlg), 0);
        // A new account starts with these ports. The script does not type them, yet they are part
        // of the record compared at the end.
        EXPECT_EQ(Field(dlg, IdPop3Port), "110");
        EXPECT_EQ(Field(dlg, IdSmtpPort), "25");
        Type(dlg, IdTitle, longTitle);
        Type(dlg, IdPop3, "pop.a.test");
        Type(dlg, IdSmtp, "smtp.a.test");
        Type(dlg, IdLogIn, login);
        Type(dlg, IdPassword, "pw one");
        SendDlgItemMessageA(dlg, IdActive, BM_CLICK, 0, 0);
        SendDlgItemMessageA(dlg, IdSsl, BM_CLICK, 0, 0);
        Press(dlg, IdSave);
        ASSERT_TRUE(WaitUntil([&] { return ListCount(dlg) == 1; }));
        // Saved: the fields are empty again and nothing is chosen.
        EXPECT_EQ(ListItem(dlg, 0), longTitle.substr(0, 30));
        EXPECT_EQ(Field(dlg, IdTitle), "");
        EXPECT_EQ(Field(dlg, IdPassword), "");
        EXPECT_FALSE(Checked(dlg, IdActive));
        // LB_ERR as the selection means that no item is chosen.
        EXPECT_EQ(ListSelection(dlg), LB_ERR);

        // Choosing it shows it again, password included.
        ClickListItem(dlg, 0);
        ASSERT_TRUE(WaitUntil([&] { return Field(dlg, IdTitle) == longTitle.substr(0, 30); }));
        EXPECT_EQ(Field(dlg, IdPassword), "pw one");
        EXPECT_TRUE(Checked(dlg, IdActive));
        EXPECT_TRUE(Checked(dlg, IdSsl));
        EXPECT_TRUE(testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "accounts_window.bmp"));
        Press(dlg, IdDone);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
    });

    // The active flag and the ports are left to the helper's defaults, which have to match the
    // ticked box and the ports 110 and 25. Comparing the whole record also covers the password
    // field, which has to stay blank.
    const std::string expected = testing_support::AccountRecordBytes(
        {.title = longTitle.substr(0, 30), .ssl = '1', .pop3 = "pop.a.test", .smtp = "smtp.a.test", .login = login});
    EXPECT_EQ(FileBytes(), expected);
    EXPECT_EQ(StoredPassword(), "pw one");
    // Closing reloaded the table.
    ASSERT_EQ(AccountCount, 1);
    EXPECT_EQ(AccountTable.Title[1], longTitle.substr(0, 30));
}

TEST_F(AccountsWindowTest, RemovingKeepsASharedPasswordUntilTheLastAccountAndFileGo) {
    // Both records below have the same log-in name and server, so this single credential belongs
    // to both of them.
    StorePassword("shared");
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("One") + Record("Two")));
    Run([&](HWND dlg) {
        ASSERT_TRUE(WaitUntil([&] { return ListCount(dlg) == 2; }));
        ClickListItem(dlg, 1);
        ASSERT_TRUE(WaitUntil([&] { return Field(dlg, IdTitle) == "Two"; }));
        Press(dlg, IdRemove);
        ASSERT_TRUE(AnswerBox(dlg, "Remove Server : Two ?", "Yes"));
        ASSERT_TRUE(WaitUntil([&] { return ListCount(dlg) == 1; }));
        EXPECT_EQ(Field(dlg, IdTitle), "");
        // Account One logs in with the same name on the same server: the password stays.
        EXPECT_EQ(StoredPassword(), "shared");

        ClickListItem(dlg, 0);
        ASSERT_TRUE(WaitUntil([&] { return Field(dlg, IdTitle) == "One"; }));
        EXPECT_EQ(Field(dlg, IdPassword), "shared");
        Press(dlg, IdRemove);
        ASSERT_TRUE(AnswerBox(dlg, "Remove Server : One ?", "Yes"));
        // No record uses the credential any more after this removal, so it goes too, as the check
        // after Run shows.
        ASSERT_TRUE(WaitUntil([&] { return ListCount(dlg) == 0; }));
        // The file went with its last record; listing the accounts opened it again, empty.
        EXPECT_EQ(FileBytes(), "");
        // Esc closes the window like Done.
        PressKey(GetDlgItem(dlg, IdTitle), VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }));
    });
    EXPECT_EQ(FileBytes(), "");
    EXPECT_EQ(StoredPassword(), "");
    EXPECT_EQ(AccountCount, 0);
}

// "99501" has five digits for a field of four, "25a" is no number, and a blank port gets the
// question for a missing field instead of the one about its range.
TEST_F(AccountsWindowTest, APortThatDoesNotFitIsRefusedAndNothingIsWritten) {
    struct Case {
        int field;
        const char* value;
        const char* message;
    } cases[] = {
        {IdPop3Port, "99501", "The POP3 port must be a number from 1 to 9999, please."},
        {IdSmtpPort, "25a", "The SMTP port must be a number from 1 to 9999, please."},
        {IdPop3Port, "   ", "POP3 Port?"},
    };
    Run([&](HWND dlg) {
        for (const Case& c : cases) {
            Type(dlg, IdTitle, "Home");
            Type(dlg, IdPop3, "pop.a.test");
            Type(dlg, IdSmtp, "smtp.a.test");
            Type(dlg, IdLogIn, login);
            Type(dlg, IdPassword, "pw");
            // The fields keep their text after a refusal, so the bad port of the case before has
            // to be replaced. Otherwise the second case would still be stopped by "99501" as the
            // POP3 port.
            Type(dlg, IdPop3Port, "110");
            Type(dlg, IdSmtpPort, "25");
            Type(dlg, c.field, c.value);
            Press(dlg, IdSave);
            EXPECT_TRUE(AnswerBox(dlg, c.message, "OK")) << c.value;
            // The typed fields stay for the user to correct.
            EXPECT_EQ(Field(dlg, c.field), c.value);
            EXPECT_EQ(Field(dlg, IdTitle), "Home");
        }
        EXPECT_EQ(ListCount(dlg), 0);
    });
    // Listing the accounts created the file, so it exists but holds no record.
    EXPECT_EQ(FileBytes(), "");
    EXPECT_EQ(StoredPassword(), "");
}

// Both port boxes show four digits whole, and a fifth typed digit stays in the box (nothing
// limits the text), so that Save names the port instead of storing a shorter one.
TEST_F(AccountsWindowTest, PortBoxesShowFourDigitsAndKeepAFifth) {
    Run([&](HWND dlg) {
        for (int id : {IdPop3Port, IdSmtpPort}) {
            HWND box = GetDlgItem(dlg, id);
            // Clears the port the window starts with, so that the typed digits stand alone.
            Type(dlg, id, "");
            // WM_CHAR goes through the edit control's handling of typed text, where a limit would
            // drop the fifth digit. The 1 is the repeat count.
            for (char digit : std::string("99501")) PostMessageA(box, WM_CHAR, digit, 1);
            EXPECT_TRUE(WaitUntil([&] { return Field(dlg, id) == "99501"; })) << Field(dlg, id);
            RECT inside{};
            // This is the rectangle the edit control draws its text in, which can be smaller than
            // the box because of border and margins.
            SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
            HDC dc = GetDC(box);
            // A fresh device context has the system font selected, so without the box's own font
            // the width measured would be that of other digits.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
            SIZE four{};
            GetTextExtentPoint32A(dc, "9999", 4, &four);
            // The box still owns its font, so the old one is selected again before the context is
            // given back.
            SelectObject(dc, old);
            ReleaseDC(box, dc);
            EXPECT_LE(four.cx, inside.right - inside.left) << id;
        }
        Type(dlg, IdPop3Port, "9995");
        Type(dlg, IdSmtpPort, "1587");
        // Nothing is saved in this test. The script ends with the window open and Run closes it.
        EXPECT_TRUE(testing_support::SaveWindowPicture(dlg, testing_support::TestProgramFolder() + "accounts_window_ports.bmp"));
    });
}

TEST_F(AccountsWindowTest, AMovedAccountIsSavedAtItsNewPlaceWithoutItsOldMark) {
    StorePassword("pw");
    // Work is marked active in its record, so the unticked box below can come from the "nocheck"
    // in its title alone.
    const std::string one = Record("One"), work = Record("Work nocheck", '1');
    ASSERT_TRUE(WriteBytes(AccountFilePath, one + work));
    Run([&](HWND dlg) {
        ASSERT_TRUE(WaitUntil([&] { return ListCount(dlg) == 2; }));
        ClickListItem(dlg, 1);
        ASSERT_TRUE(WaitUntil([&] { return Field(dlg, IdTitle) == "Work"; }));
        // The old "don't check" mark shows as an inactive account.
        EXPECT_FALSE(Checked(dlg, IdActive));
        Press(dlg, IdUp);
        ASSERT_TRUE(WaitUntil([&] { return ListSelection(dlg) == 0; }));
        // Moving changes the order and leaves the stored title as it was. The mark goes when the
        // account is saved.
        EXPECT_EQ(ListItem(dlg, 0), "Work nocheck");
        EXPECT_EQ(Field(dlg, IdTitle), "Work");
        Press(dlg, IdSave);
        // The number of items does not change on this save, so the new text of the item is the
        // sign that it is done.
        ASSERT_TRUE(WaitUntil([&] { return ListItem(dlg, 0) == "Work"; }));
        EXPECT_EQ(ListCount(dlg), 2);
    });
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 532u);
    // The old mark has become the inactive flag '0' in the first record, and One follows unchanged
    // at byte 266.
    EXPECT_EQ(bytes.substr(0, 266), Record("Work", '0'));
    EXPECT_EQ(bytes.substr(266), one);
}

TEST_F(AccountsWindowTest, SavingAnotherServerMovesThePasswordAndForgetsTheOldOne) {
    StorePassword("pw");
    ASSERT_TRUE(WriteBytes(AccountFilePath, Record("Home")));
    Run([&](HWND dlg) {
        ASSERT_TRUE(WaitUntil([&] { return ListCount(dlg) == 1; }));
        ClickListItem(dlg, 0);
        // Waits for the password and not just the title, because Save stores what the password box
        // holds at that moment.
        ASSERT_TRUE(WaitUntil([&] { return Field(dlg, IdPassword) == "pw"; }));
        // The server is part of the credential target, so saving has to store the password under a
        // new target and delete the old one, which no other account uses here.
        Type(dlg, IdPop3, "pop.b.test");
        Press(dlg, IdSave);
        // The title box is emptied after a successful save, which makes it the sign that the save
        // is finished.
        ASSERT_TRUE(WaitUntil([&] { return Field(dlg, IdTitle).empty(); }));
    });
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 266u);
    // The POP3 server takes 64 bytes from byte 34 on: 10 characters and 54 blanks, with nothing
    // left of the old name.
    EXPECT_EQ(bytes.substr(34, 64), "pop.b.test" + std::string(54, ' '));
    EXPECT_EQ(StoredPassword("pop.b.test"), "pw");
    EXPECT_EQ(StoredPassword("pop.a.test"), "");
}
