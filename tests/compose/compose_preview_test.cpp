// The compose window's preview in the browser view (its view stood in by a recorder) and its
// tool commands: the theme command's script line, Attach, the send log and the notes.
#include "compose/compose_preview.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#include <richedit.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accessories/notepad.h"
#include "accessories/text_checksum.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "support/box_answers.h"
#include "support/compose_form_fixture.h"
#include "support/dialog_fixture.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"
#include "support/sending_account.h"
#include "support/smtp_peers.h"
#include "support/window_helpers.h"
#include "support/window_watch.h"
#include "support/text_checks.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "text/text_util.h"
#include "themes/theme_state.h"

using testing_support::ComposeFormStandIn;

namespace {

using testing_support::Contains;

// What the browser view saw while it was open.
struct ViewSeen {
    // Counted rather than flagged, so a test can tell one opening from two as well as from none.
    int openings = 0;
    std::string page, editor, subject;
    int previewMode = 0;
    // Tick count taken as the view returns; the send test measures its pause from here.
    DWORD closedAt = 0;
};
ViewSeen g_seen;
// What the recorder returns in place of the view: 1 asks for the message to be sent, 0 just
// closes.
int g_sendFromView = 0;

// Takes the place of the browser view and copies everything while the preview is still running.
// That is the only moment to see the filled placeholders, because the fields are put back once
// this returns.
int RecordView(HWND owner) {
    ++g_seen.openings;
    testing_support::ReadBytes(CurrentFilePath, g_seen.page);
    g_seen.editor = ComposeFieldText(owner, ComposeId::Editor);
    g_seen.subject = ComposeFieldText(owner, ComposeId::Subject);
    g_seen.previewMode = ComposeShown.ComposePreviewMode;
    // Taken last, so the time spent reading the page doesn't count towards the pause.
    g_seen.closedAt = GetTickCount();
    return g_sendFromView;
}

class ComposePreviewTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        folder = testing_support::NewTempFolderPath("preview");
        // Parents stand before their children because CreateDirectoryA makes one level only. The
        // empty name is the program folder itself.
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_System", "OM_Data\\OM_Groups", "OM_Data\\MAILBOX",
                                "OM_Data\\MAILBOX\\Sent"})
            ASSERT_TRUE(CreateDirectoryA((folder + sub).c_str(), nullptr)) << sub;
        ProgramFolder = folder;
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        AppPaths.LogFilePath = folder + "om-log.txt";
        AccountFilePath = folder + "om-srv50.dat";
        Settings = SettingsValues{};
        CurrentThemeName = "Default";
        // A full default record, so that nothing an earlier test changed in the theme reaches the
        // page.
        PutThemeRecord(DefaultThemeRecord(folder));
        // Keeps sending free of its extra question and of a saved copy, so the send test sees only
        // what it is about.
        Settings.Font.SendDontAsk = 1;
        Settings.Font.SaveToSentFolder = 0;
        Settings.Font.YourVCard = 0;
        AppPaths.StunnelExePath = folder + "OM_Data\\om_system\\stunnel.exe";
        OutgoingMessage.Body.clear();
        OutgoingMessage.ReplyTo.clear();
        OutgoingMessage.InReplyTo.clear();
        g_seen = {};
        g_sendFromView = 0;
        SetComposePreviewViewer(RecordView);
        // A new form for every test, filled with a complete message; a test then overwrites only
        // the fields it cares about.
        form = std::make_unique<ComposeFormStandIn>();
        form->Set(ComposeId::FromName, "Ann Sender");
        form->Set(ComposeId::FromAddress, "ann@example.org");
        form->Set(ComposeId::ToName, "Bob Brown");
        form->Set(ComposeId::ToAddress, "bob@example.org");
        form->Set(ComposeId::Subject, "Hello");
        form->Set(ComposeId::Server, "Test Account");
    }
    void TearDown() override {
        // The recorder and the form go before the folder, which their files live in.
        SetComposePreviewViewer(nullptr);
        form.reset();
        testing_support::DeleteTree(folder);
    }
    std::string folder;
    std::unique_ptr<ComposeFormStandIn> form;
};

// Spaces alone count as no text, so the page gets the default words while the field keeps its two
// spaces. The tag line is brought into one shape: outer spaces trimmed, and two plus signs at each
// end made three.
TEST_F(ComposePreviewTest, AnEmptyTextPreviewsInTheThemeWithTheTagLine) {
    form->Set(ComposeId::Editor, "  ");
    form->Set(ComposeId::TagLine, "  ++ Keep smiling ++ ");
    PreviewInBrowser(form->window());
    ASSERT_EQ(g_seen.openings, 1);
    EXPECT_TRUE(Contains(g_seen.page, "YOUR TEXT HERE")) << g_seen.page;
    EXPECT_TRUE(Contains(g_seen.page, "+++ Keep smiling +++")) << g_seen.page;
    // The mode is 1 only while the view is open, and must be back at 0 afterwards.
    EXPECT_EQ(g_seen.previewMode, 1);
    EXPECT_EQ(ComposeShown.ComposePreviewMode, 0);
    EXPECT_EQ(form->state().MessageTagLine, "+++ Keep smiling +++");
    EXPECT_EQ(form->Text(ComposeId::Editor), "  ");
}

TEST_F(ComposePreviewTest, PlaceholdersArePickedPerOccurrenceShownEscapedAndPutBackAfter) {
    // Two recipients separated by a semicolon give two names to pick from. The ampersand in the
    // first shows whether the name is escaped.
    form->Set(ComposeId::ToName, "Ann & Co;Bob");
    form->Set(ComposeId::Subject, "Hi [[fullname]]");
    const std::string typed = "[[fullname]] / [[FullName]]";
    form->Set(ComposeId::Editor, typed);
    std::set<std::string> shown;
    // The pick is random, so the preview is repeated until all four pairings have shown. If each
    // is equally likely, 40 rounds miss one about once in 25,000 runs.
    for (int k = 0; k < 40 && shown.size() < 4; ++k) {
        PreviewInBrowser(form->window());
        shown.insert(g_seen.editor);
        // Checked in every round: if a filled name stayed behind, the next round would find no
        // placeholder to pick for.
        EXPECT_EQ(form->Text(ComposeId::Editor), typed);
        EXPECT_EQ(form->Text(ComposeId::Subject), "Hi [[fullname]]");
    }
    // Each occurrence is its own pick: every pairing comes up, names put in as HTML.
    const std::set<std::string> expected = {"Ann &amp; Co / Ann &amp; Co", "Ann &amp; Co / Bob", "Bob / Ann &amp; Co",
                                            "Bob / Bob"};
    // Mixed pairs such as "Ann &amp; Co / Bob" appear only if the second placeholder gets its own
    // pick. The capitals in one of them show that case doesn't matter.
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Contains(g_seen.page, "Ann &amp; Co") || Contains(g_seen.page, "Bob")) << g_seen.page;
}

TEST_F(ComposePreviewTest, NoViewForAChangedNumberedViewARefusedTextOrAFailedBuild) {
    struct Case {
        const char* name;
        // Changes the otherwise good form so that the preview must be refused for one reason.
        std::function<void(ComposeFormStandIn&)> arrange;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"numbered view changed",
         [](ComposeFormStandIn& f) {
             f.state().LineNumberedView = 1;
             f.Set(ComposeId::ScriptView, "[   1]  edited");
             // The checksum is made from another text than the view holds, which is how an edit
             // since the view was built is noticed.
             f.state().LineNumberedChecksum = TextChecksum("[   1]  as made") ;
         },
         "The script has changed.\r\nPlease return to the original script first."},
        {"text refused", [](ComposeFormStandIn& f) { f.Set(ComposeId::Editor, "above<html><body>x</body></html>"); },
         "There is some text above the <HTML> part."},
        {"stationery missing", [this](ComposeFormStandIn&) { CurrentTheme.YourStationery = folder + "gone.jpg"; },
         "Stationery File does not exist..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form per case, because the first case sets the numbered view in the form's state
        // and would block the others too.
        form = std::make_unique<ComposeFormStandIn>();
        form->Set(ComposeId::ToName, "Bob");
        form->Set(ComposeId::Editor, "Dear [[fullname]]");
        CurrentTheme.YourStationery.clear();
        c.arrange(*form);
        // Taken after the case's own change, since the second case replaces the text.
        const std::string typed = form->Text(ComposeId::Editor);
        g_seen = {};
        BoxAnswers boxes;
        PreviewInBrowser(form->window());
        EXPECT_EQ(g_seen.openings, 0);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // A position of 0 means the message starts with these words; what follows them is left
        // open.
        EXPECT_EQ(boxes.Texts()[0].find(c.told), 0u) << boxes.Texts()[0];
        EXPECT_EQ(form->Text(ComposeId::Editor), typed);  // filled placeholders taken back
        EXPECT_EQ(ComposeShown.ComposePreviewMode, 0);
    }
    CurrentTheme.YourStationery.clear();
    // A refused preview leaves no preview running: the next one shows.
    form->Set(ComposeId::Editor, "fine");
    // Had a refusal left the mode on or the placeholders half filled, this plain text wouldn't get
    // its view.
    PreviewInBrowser(form->window());
    EXPECT_EQ(g_seen.openings, 1);
}

TEST_F(ComposePreviewTest, TheViewsSendNowSendsHalfASecondAfterTheViewClosed) {
    testing_support::AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    testing_support::AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    // The port is known only once the server has started, so the account is added after it.
    testing_support::AddSendingAccount("Test Account", server.Port());
    form->Set(ComposeId::Editor, "Sent from the preview.");
    g_sendFromView = 1;
    DWORD firstBoxAt = 0;
    // Answers every box with OK and notes when the first one came. That box is the earliest
    // visible sign that sending has begun.
    BoxAnswers boxes([&](const std::string&) {
        if (!firstBoxAt) firstBoxAt = GetTickCount();
        return std::string("OK");
    });
    PreviewInBrowser(form->window());
    ASSERT_TRUE(server.WaitForMessage(1)) << testing::PrintToString(boxes.Texts());
    ASSERT_EQ(g_seen.openings, 1);
    ASSERT_NE(firstBoxAt, 0u);
    // A little under the half second, because GetTickCount moves in steps of some 10 to 16
    // milliseconds. The unsigned difference stays right even when the counter wraps.
    EXPECT_GE(firstBoxAt - g_seen.closedAt, 480u);
    const std::vector<testing_support::AiosmtpdServer::Part> parts = server.Parts(1);
    ASSERT_FALSE(parts.empty());
    EXPECT_TRUE(Contains(parts[0].bytes, "Sent from the preview.")) << parts[0].bytes;
    // The request must lead to one message, not one from the view and another from the window.
    EXPECT_EQ(server.MessageCount(), 1);
}

// The old line in double brackets is cut out wherever it stands, and the line for the theme's
// script is added at the end if that file exists. An opening without its closing brackets isn't
// taken for such a line, so that text stays whole.
TEST_F(ComposePreviewTest, TheThemeCommandRenewsTheScriptLineAndSelectsTheTextPlace) {
    const std::string script = folder + "script.txt";
    ASSERT_TRUE(testing_support::WriteBytes(script, "<p>script</p>"));
    struct Case {
        const char* name;
        std::string text, scriptFile, after;
    };
    // In the second case the script file isn't there, so the old line goes and nothing replaces
    // it. The line break before it goes as well, leaving the text without a final CR LF.
    const std::vector<Case> cases = {
        {"renewed", "Hello\r\n[[C:\\old\\s.txt]]\r\nyour text here.\r\n", script,
         "Hello\r\nyour text here.\r\n[[" + script + "]]\r\n"},
        {"no script in the new theme", "Hello\r\nYOUR TEXT HERE\r\n[[C:\\old\\s.txt]]\r\n", folder + "none.txt",
         "Hello\r\nYOUR TEXT HERE"},
        {"unclosed line stays", "Hi\r\n[[C:\\old\\s.txt\r\nmore", "", "Hi\r\n[[C:\\old\\s.txt\r\nmore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Set(ComposeId::Editor, c.text);
        CurrentTheme.YourThemeScriptFile = c.scriptFile;
        Settings.Name.YourTagLine = "+++ Tag +++";
        {
            // The theme editor it opens is left with Cancel, which puts the theme back.
            ModalDriver editor(ThemeEditorId::CancelButton,
                               [](HWND w) { ModalDriver::Click(w, ThemeEditorId::CancelButton); });
            // Doesn't return until the theme editor closes, so the driver that presses Cancel has
            // to be in place before it.
            EditComposeTheme(form->window());
            EXPECT_TRUE(editor.Seen());
        }
        EXPECT_EQ(form->Text(ComposeId::Editor), c.after);
        EXPECT_EQ(form->Text(ComposeId::TagLine), "+++ Tag +++");
        CHARRANGE selection{};
        SendDlgItemMessageA(form->window(), ComposeId::Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
        // One byte more than the selection, for the closing zero that EM_GETSELTEXT writes.
        std::string selected(static_cast<size_t>(selection.cpMax - selection.cpMin) + 1, '\0');
        // The message returns the number of characters copied; cutting to it drops that zero.
        selected.resize(static_cast<size_t>(
            SendDlgItemMessageA(form->window(), ComposeId::Editor, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected.data()))));
        // Compared in capitals because the first case has the words in small letters. Where the
        // text lacks them, the selection must be empty.
        EXPECT_EQ(ansi::Upper(selected), Contains(ansi::Upper(c.text), "YOUR TEXT HERE") ? "YOUR TEXT HERE" : "");
    }
}

TEST_F(ComposePreviewTest, TheSendLogAndTheNotesOpenInTheNotePad) {
    struct Case {
        // Each command is a plain function taking the owner window, so both can run through the
        // same checks.
        void (*command)(HWND);
        const char* file;
        bool up;
    };
    for (const Case& c : std::vector<Case>{{OpenSendLog, "om-log.txt", true}, {OpenNotesFile, "om-notes.txt", false}}) {
        ASSERT_TRUE(testing_support::WriteBytes(folder + c.file, "line\r\n"));
        std::string caption;
        // Starts as the opposite of what is expected, so the check fails if the watcher never read
        // the box.
        bool up = !c.up;
        {
            // Set up before the command, which may not come back until the pad is closed; the
            // watcher reads the pad and then closes it.
            WindowWatch watch("OM Pad", [&](HWND pad) {
                caption = WindowWatch::TextOf(pad);
                up = IsDlgButtonChecked(pad, NotePadId::Up) == BST_CHECKED;
                PostMessageA(pad, WM_CLOSE, 0, 0);
            });
            c.command(form->window());
            EXPECT_TRUE(watch.Seen());
        }
        EXPECT_EQ(caption, "OM Pad - " + folder + c.file);
        EXPECT_EQ(up, c.up);
    }
}

TEST_F(ComposePreviewTest, TheOutboxButtonOpensTheMailboxWindowOnTheOutbox) {
    // Static because the opener is a lambda without captures and can't reach ordinary locals.
    static std::string listed;
    static HWND owner = nullptr;
    // Static values outlive the test, so a repeated run has to begin with an empty one.
    listed.clear();
    SetComposeMailboxOpener([](HWND o) {
        owner = o;
        // Read inside the opener, which proves that the folder is switched to the outbox before
        // the window opens and not after.
        listed = AppPaths.CurrentMailboxFolder;
    });
    OpenOutboxFromCompose(form->window());
    SetComposeMailboxOpener(nullptr);
    EXPECT_EQ(listed, folder + "om_data\\mailbox\\outbox\\");
    EXPECT_EQ(owner, form->window());
}

// The system's open dialog takes the foreground of the shared display: these run alone.
TEST_F(ComposePreviewTest, AttachAlone_AddsTheChosenFilesAfterTheFieldsOwn) {
    for (const char* name : {"a.txt", "b.txt"}) ASSERT_TRUE(testing_support::WriteBytes(folder + name, "x"));
    // The folder of the last attached file is where the short names typed below are to be found.
    Settings.Save.LastAttached = folder + "a.txt";
    // The space before the semicolon is there to be tidied away: the result starts with "x.doc;".
    form->Set(ComposeId::Attachments, "x.doc ;");
    struct Case {
        const char* answer;  // typed into the dialog
        const char* box;     // the confirmation's button
        std::string field, lastAttached;
    };
    // The folder without its closing backslash, the form in which the last folder is remembered.
    const std::string base = folder.substr(0, folder.size() - 1);
    // The cases build on each other: the second starts with the field the first one left. Its
    // Cancel adds no second a.txt but drops the last semicolon.
    const std::vector<Case> cases = {
        {"\"a.txt\" \"b.txt\"", "OK", "x.doc;" + folder + "a.txt;" + folder + "b.txt;", base},
        // Cancel in the confirmation keeps the field as it was, tidied.
        {"\"a.txt\"", "Cancel", "x.doc;" + folder + "a.txt;" + folder + "b.txt", base},
    };
    for (const Case& c : cases) {
        BoxAnswers boxes(std::vector<std::string>{c.box});
        WindowWatch watch("Select multiple files", [&](HWND d) {
            // The file name box is a combo box or a plain edit field depending on the dialog's
            // style, so the text goes to whichever exists.
            for (int id : {cmb13, edt1})
                if (HWND field = GetDlgItem(d, id)) SetWindowTextA(field, c.answer);
            PostMessageA(d, WM_COMMAND, IDOK, 0);
        });
        AttachFiles(form->window());
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(form->Text(ComposeId::Attachments), c.field);
        // The folder is remembered even when the confirmation is cancelled, since the file dialog
        // itself was accepted.
        EXPECT_EQ(Settings.Save.LastAttached, c.lastAttached);
    }
}

}  // namespace
