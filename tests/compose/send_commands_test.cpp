// The compose window's send commands on a stand-in form, in a temporary program folder with an
// account file, against a real SMTP server.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "compose/outbox_store.h"
#include "compose/send_commands.h"
#include "contacts/address_book.h"
#include "mailbox/current_message.h"
#include "mailbox/outbox_header.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "support/dialog_fixture.h"
#include "support/sending_account.h"
#include "support/compose_form_fixture.h"
#include "support/box_answers.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"
#include "support/window_helpers.h"
#include "support/text_checks.h"
#include "themes/theme_file.h"
#include "themes/theme_record.h"
#include "themes/theme_state.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"
#include "viewing/outbox_sending.h"

using testing_support::AiosmtpdServer;
using testing_support::ComposeFormStandIn;
using testing_support::FileOrMissing;

namespace {

using testing_support::Contains;

// Returns the bare names, without their folder, of the non-directory entries that match a wildcard
// path. A search that finds nothing or whose folder does not exist gives an empty list, so a
// caller can ask about a folder before it has been made. The order is the one the system reports,
// so a test with several files must not rely on it.
std::vector<std::string> FilesIn(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled found with the first match, so the body runs before the
    // first FindNextFileA; a plain while loop would lose that file.
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
}

// Gives each test its own program folder and a form filled in so that it could be sent as it
// stands. The paths, settings and outgoing message it prepares are globals that the commands under
// test read, so SetUp has to put them back to known values. No account exists until a test calls
// AddAccount.
class SendCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        folder = testing_support::NewTempFolderPath("sendcmd");
        // CreateDirectoryA makes one level at a time, so parents stand before their children, and
        // the empty entry makes the program folder itself. Names are appended to folder without a
        // separator, so folder has to end with a backslash. The Outbox folder is not made here.
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_System", "OM_Data\\OM_Groups", "OM_Data\\MAILBOX",
                                "OM_Data\\MAILBOX\\Sent"})
            ASSERT_TRUE(CreateDirectoryA((folder + sub).c_str(), nullptr)) << sub;
        ProgramFolder = folder;
        // The reset comes before the assignments below, which it would otherwise wipe, and drops
        // what an earlier test left in the global.
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        AppPaths.LogFilePath = folder + "om-log.txt";
        AppPaths.StunnelExePath = folder + "OM_Data\\om_system\\stunnel.exe";
        AccountFilePath = folder + "om-srv50.dat";
        CurrentThemeName = "Default";
        PutThemeRecord(DefaultThemeRecord(folder));
        // Two tests expect this to be 1 again after their command has run, so a command that
        // changes it for its own use must put it back.
        Settings.Font.SendDontAsk = 1;
        Settings.Font.SaveToSentFolder = 0;
        Settings.Font.YourVCard = 0;
        // These two fields belong to a global that outlives the test; without clearing them a
        // reply's data from an earlier test would still be there.
        OutgoingMessage.ReplyTo.clear();
        OutgoingMessage.InReplyTo.clear();
        form = std::make_unique<ComposeFormStandIn>();
        form->Set(ComposeId::FromName, "Ann Sender");
        form->Set(ComposeId::FromAddress, "ann@example.org");
        form->Set(ComposeId::ToName, "Bob Brown");
        form->Set(ComposeId::ToAddress, "bob@example.org");
        form->Set(ComposeId::Subject, "Hello");
        // The title has to equal the one given to AddAccount, case included, or the field check
        // refuses to send.
        form->Set(ComposeId::Server, "Test Account");
        form->Set(ComposeId::Editor, "Some text.");
        form->SetLogChecked(false);
    }
    // Runs in the reverse order of SetUp: the window is gone before the folder its paths point
    // into is deleted.
    void TearDown() override {
        form.reset();
        testing_support::DeleteTree(folder);
    }

    void AddAccount(const std::string& title, int port) { testing_support::AddSendingAccount(title, port); }
    // Appends one contact. Record numbers start at 1, so the new one goes to the count of whole
    // records in the file plus 1; with no file yet, bytes stays empty and the contact becomes
    // record 1. A failed ASSERT here leaves this helper but not the test that called it.
    void AddContact(const std::string& address, const std::string& name) {
        AddressRecord record = NewAddressRecord();
        SetAddressField(record.ToAddress, address);
        SetAddressField(record.ToName, name);
        const std::string path = folder + "om-abook.dat";
        std::string bytes;
        testing_support::ReadBytes(path, bytes);
        ASSERT_TRUE(WriteAddressRecord(path, AddressRecordCount(bytes.size()) + 1, record));
    }
    // Both paths end with a backslash, so a file name or a wildcard can be appended directly.
    std::string Groups() const { return folder + "OM_Data\\OM_Groups\\"; }
    std::string Outbox() const { return folder + "OM_Data\\MAILBOX\\Outbox\\"; }

    std::string folder;
    std::unique_ptr<ComposeFormStandIn> form;
};

// Options for the servers whose port AddAccount then writes into the account file.
AiosmtpdServer::Options FourDigitPort() {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    return options;
}

}  // namespace

// The message that goes out has its placeholders filled, whatever their letter case, while the
// form ends up with the text as typed. The To name holds two names separated by a semicolon, and a
// placeholder may be filled with either.
TEST_F(SendCommandsTest, SendNowDeliversFilledPlaceholdersAndPutsTheTypedTextBack) {
    AiosmtpdServer server(FourDigitPort());
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    form->Set(ComposeId::ToName, "Bob Brown;Bobby B");
    form->Set(ComposeId::Subject, "Hi [[FullName]]");
    form->Set(ComposeId::Editor, "Dear [[fullname]] and [[FULLNAME]],\r\nsee you soon.");
    // Read back from the control instead of kept from the literal, so the later comparison is
    // between two readings of the same editor.
    const std::string typedText = form->Text(ComposeId::Editor);

    std::string secondSendSeen;
    // The answers are used up in order, one per box. The first entry also runs code while its box
    // is still up, which is the one moment when a send is under way and another can be tried from
    // inside it.
    BoxAnswers boxes({{"OK",
                       [&] {
                           // A second Send Now while the first one waits in the summary only moves the focus.
                           ComposeSendNow(form->window());
                           // Read inside the callback because the flag is 0 again once the outer
                           // send returns; the check for \"busy\" also proves that the nested call
                           // did not clear the flag of the send it interrupted.
                           secondSendSeen = form->state().SendNowBusy ? "busy" : "idle";
                       }},
                      "OK"});
    ComposeSendNow(form->window());

    // Delivery is waited for before anything is read; messages are numbered from 1, so Message(1)
    // and Parts(1) are the first one received.
    ASSERT_TRUE(server.WaitForMessage(1));
    ASSERT_GE(boxes.Texts().size(), 1u);
    EXPECT_TRUE(Contains(boxes.Texts()[0], "Test Account")) << boxes.Texts()[0];
    EXPECT_EQ(secondSendSeen, "busy");
    const std::string raw = server.Message(1);
    // Both names are accepted because the test does not fix which of the two is taken.
    EXPECT_TRUE(Contains(raw, "Subject: Hi Bob Brown\r\n") || Contains(raw, "Subject: Hi Bobby B\r\n")) << raw;
    const std::vector<AiosmtpdServer::Part> parts = server.Parts(1);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].contentType, "text/plain");
    EXPECT_EQ(parts[0].bytes.find("[[fullname]]"), std::string::npos) << parts[0].bytes;
    EXPECT_TRUE(Contains(parts[0].bytes, "see you soon.")) << parts[0].bytes;
    // Holds for either name: \"Bob Brown\" gives \"Dear Bob Brown\" and \"Bobby B\" gives \"Dear
    // Bobby B\", and both start with \"Dear Bob\".
    EXPECT_TRUE(Contains(parts[0].bytes, "Dear Bob")) << parts[0].bytes;
    // The nested Send Now must not have produced a second message.
    EXPECT_EQ(server.MessageCount(), 1);

    EXPECT_EQ(form->Text(ComposeId::Subject), "Hi [[FullName]]");
    EXPECT_EQ(form->Text(ComposeId::Editor), typedText);
    EXPECT_EQ(Settings.Font.SendDontAsk, 1);
    EXPECT_EQ(form->state().SendNowBusy, 0);
    EXPECT_EQ(form->state().AnsweredFlag, 1);
    // A send that went out also records the account it used in the settings.
    EXPECT_EQ(Settings.Abook.SMTPServer, "Test Account");
}

// Two sends from one form: the server refuses the first after it has taken the data and accepts
// the second. The refusal must be shown to the user, leave the form as typed and clear the busy
// flag, or the second call would be treated as a repeated click and send nothing.
TEST_F(SendCommandsTest, ARefusedMessageLeavesTheFormAsTypedAndTheNextSendGoes) {
    using testing_support::SmtpStep;
    // Builds one full SMTP session, login included, as alternating expectations and replies. The
    // two sessions differ in nothing but finalReply, the answer to the message data, so the
    // outcome depends on that reply alone.
    auto conversation = [](const char* finalReply) {
        return std::vector<SmtpStep>{
            {SmtpStep::Accept, ""},
            {SmtpStep::Reply, "220 ready\r\n"},
            {SmtpStep::Expect, "EHLO "},
            {SmtpStep::Reply, "250-hi\r\n250 AUTH LOGIN\r\n"},
            {SmtpStep::Expect, "AUTH LOGIN"},
            {SmtpStep::Reply, "334 VXNlcm5hbWU6\r\n"},
            {SmtpStep::Expect, "dGVzdGVy"},
            {SmtpStep::Reply, "334 UGFzc3dvcmQ6\r\n"},
            {SmtpStep::Expect, "czNjcmV0IHBhc3M="},
            {SmtpStep::Reply, "235 ok\r\n"},
            {SmtpStep::Expect, "MAIL FROM: <ann@example.org>"},
            {SmtpStep::Reply, "250 ok\r\n"},
            {SmtpStep::Expect, "RCPT TO: <bob@example.org>"},
            {SmtpStep::Reply, "250 ok\r\n"},
            {SmtpStep::Expect, "DATA"},
            {SmtpStep::Reply, "354 go\r\n"},
            {SmtpStep::ReadData, ""},
            {SmtpStep::Reply, finalReply},
            {SmtpStep::Silent, "", 3000},
        };
    };
    std::vector<SmtpStep> script = conversation("554 5.7.1 Message refused\r\n");
    // Both sessions go into one script, played one after the other, so the second send has to open
    // a new connection and log in again.
    for (const SmtpStep& step : conversation("250 queued\r\n")) script.push_back(step);
    testing_support::ScriptedSmtpServer server(script, true);
    AddAccount("Test Account", server.Port());
    form->Set(ComposeId::Subject, "Hi [[nickname]]");
    form->Set(ComposeId::ToNick, "Bobby");
    const std::string typedText = form->Text(ComposeId::Editor);

    {
        // Three answers are an upper bound, not an expected count; the test asks only that one of
        // the boxes quotes the server's 554 reply. The block ends this object before the next one
        // starts answering boxes.
        BoxAnswers boxes({"OK", "OK", "OK"});
        ComposeSendNow(form->window());
        bool refusalTold = false;
        for (const std::string& text : boxes.Texts()) refusalTold = refusalTold || Contains(text, "554");
        EXPECT_TRUE(refusalTold) << ::testing::PrintToString(boxes.Texts());
    }
    EXPECT_EQ(form->state().AnsweredFlag, 0);
    // The second send depends on this: while the flag is set, ComposeSendNow only moves the focus.
    EXPECT_EQ(form->state().SendNowBusy, 0);
    EXPECT_EQ(form->Text(ComposeId::Subject), "Hi [[nickname]]");
    EXPECT_EQ(form->Text(ComposeId::Editor), typedText);

    {
        BoxAnswers boxes({"OK", "OK", "OK"});
        ComposeSendNow(form->window());
    }
    // The script must have been played to its end before its results are read. An empty mismatch
    // means that the client said what the script expected at each step.
    EXPECT_TRUE(server.Wait(10000));
    EXPECT_EQ(server.Mismatch(), "");
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(form->state().AnsweredFlag, 1);
    const std::vector<std::string> lines = server.Received();
    // Both attempts must carry the filled subject. This count alone would also be 2 if the first
    // send had left \"Hi Bobby\" in the form, which is why the subject field is checked separately
    // between the sends.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Subject: Hi Bobby"), 2);
}

// Cancelling the summary ends the command before anything reaches the server. The server really
// runs and the account is valid, so the missing message can come only from the answer to the box.
TEST_F(SendCommandsTest, SendNowThatDoesNotGoLeavesTheMessageUnanswered) {
    AiosmtpdServer server(FourDigitPort());
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    BoxAnswers boxes({"Cancel"});
    ComposeSendNow(form->window());
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(form->state().AnsweredFlag, 0);
    EXPECT_EQ(form->state().SendNowBusy, 0);
    EXPECT_EQ(server.MessageCount(), 0);
    EXPECT_EQ(form->Text(ComposeId::Subject), "Hello");
}

// The check either passes a body, warns and lets it pass, or warns and stops it. Text in the head
// is the middle case: a box comes up but the result is still 1. Text above or below the HTML part
// gives 0, and so does a body made of nothing but blanks, tabs and line ends.
TEST_F(SendCommandsTest, HtmlStructureCheckTellsAndStops) {
    struct Case {
        const char* body;
        int result;
        const char* shown;  // "" for no box
    } cases[] = {
        {"<p>fine</p>", 1, ""},
        {" \r\n\t \r\n", 0, "Error: Message is empty."},
        {"<html><head>words</head><body>x</body></html>", 1, "There is some text in the <HEAD> part."},
        {"above<html><body>x</body></html>", 0, "There is some text above the <HTML> part."},
        {"<html><body>x</body></html>below", 0, "There is some text below the </HTML> tag."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        OutgoingMessage.Body = c.body;
        // Without scripted answers the object still records the boxes that come up, so it can
        // prove both that one appeared and that none did.
        BoxAnswers boxes;
        EXPECT_EQ(CheckHtmlStructure(form->window()), c.result);
        if (*c.shown) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            // Position 0 means that the box text begins with the expected words; more may follow
            // them.
            EXPECT_EQ(boxes.Texts()[0].find(c.shown), 0u) << boxes.Texts()[0];
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
    }

    // Send Now stops on it: nothing changes and no summary comes up.
    form->Set(ComposeId::Editor, "above<html><body>x</body></html>");
    BoxAnswers boxes({"OK"});
    ComposeSendNow(form->window());
    // Exactly one box, the check's own: a summary after it would make two.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(Contains(boxes.Texts()[0], "above the <HTML>"));
    EXPECT_EQ(form->state().SendNowBusy, 0);
    EXPECT_EQ(form->Text(ComposeId::Editor), "above<html><body>x</body></html>");
}

// Runs the field check on its own against an account file with one account. The account title must
// match exactly, while addresses may be in mixed case. A group file's path is accepted as the
// recipient if the file exists. The subject needs text besides its [Group], so \"[club]\" counts
// as empty, and \"[a] x [b]\" is refused for its two groups.
TEST_F(SendCommandsTest, SendFieldChecksOnTheAccountFile) {
    AddAccount("Test Account", 2525);
    testing_support::WriteBytes(Groups() + "club.txt", "a@x.org\r\n");
    struct Case {
        const char* name;
        std::string fromAddress, toAddress, subject, server;
        std::string shown;  // "" passes
        // The server string as the check leaves it: \"Test Account no-auth\" comes back as \"Test
        // Account\", while a title that is refused stays as it was.
        std::string serverAfter;
        bool subjectFocus;
    } cases[] = {
        {"passes", "Ann@Example.ORG", "Bob@Example.org", "Hi", "Test Account", "", "Test Account", false},
        {"no-auth", "a@b.c", "b@c.d", "Hi", "Test Account no-auth", "", "Test Account", false},
        {"case of the title", "a@b.c", "b@c.d", "Hi", "test account", "Select the Server to SEND this message, please.",
         "test account", false},
        {"unknown title", "a@b.c", "b@c.d", "Hi", "Other", "Select the Server to SEND this message, please.", "Other", false},
        {"group file", "a@b.c", Groups() + "club.txt", "Hi", "Test Account", "", "Test Account", false},
        {"missing group file", "a@b.c", Groups() + "none.txt", "Hi", "Test Account",
         "File " + Groups() + "none.txt not found...", "Test Account", false},
        {"address in a sentence", "my a@b.c", "b@c.d", "Hi", "Test Account", "Invalid FROM email address", "Test Account", false},
        {"group only", "a@b.c", "b@c.d", "[club]", "Test Account", "Enter the Subject, please.", "Test Account", true},
        {"two groups", "a@b.c", "b@c.d", "[a] x [b]", "Test Account", "There is more than one [Group] in the Subject.",
         "Test Account", true},
    };
    // Not const, because the check receives the case's own strings and may change them, as it does
    // with server.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fromName = "Ann", toName = "Bob";
        // The focus starts in another field, so finding it in the subject afterwards is the work
        // of the check.
        SetFocus(GetDlgItem(form->window(), ComposeId::Editor));
        form->Set(ComposeId::Subject, c.subject);
        BoxAnswers boxes;
        EXPECT_EQ(CheckSendFields(form->window(), fromName, c.fromAddress, toName, c.toAddress, c.subject, c.server), c.shown.empty() ? 1 : 0);
        EXPECT_EQ(boxes.Texts(), c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
        EXPECT_EQ(c.server, c.serverAfter);
        if (c.subjectFocus) {
            EXPECT_EQ(GetFocus(), GetDlgItem(form->window(), ComposeId::Subject));
        }
    }
}

TEST_F(SendCommandsTest, BlindCopiesBecomeTheListFileTheMessageGoesTo) {
    AddContact("carl@x.org", "Carl Contact");
    form->Set(ComposeId::ToAddress, "bob@x.org");
    form->Set(ComposeId::Bcc, "carl@x.org; dee@x.org");
    CollectComposeFields(form->window());
    EXPECT_EQ(OutgoingMessage.ToAddress, Groups() + "BCC.TXT");
    EXPECT_EQ(OutgoingMessage.ToName, "Bob Brown");
    // The To address went into the address book first, so it has its name too.
    EXPECT_EQ(FileOrMissing(Groups() + "BCC.TXT"),
              "bob@x.org      Bob Brown\r\n"
              "carl@x.org     Carl Contact\r\n"
              "dee@x.org\r\n");

    // A group file in the To field: the blind copies, then the group's other addresses.
    testing_support::WriteBytes(Groups() + "club.txt", "; the club\r\nDee@x.org  Dee\r\neve@x.org Eve\r\n;old@x.org\r\nfay@x.org\r\n");
    form->Set(ComposeId::ToAddress, Groups() + "club.txt");
    form->Set(ComposeId::Bcc, "dee@x.org");
    CollectComposeFields(form->window());
    EXPECT_EQ(FileOrMissing(Groups() + "BCC.TXT"), "dee@x.org\r\neve@x.org\r\nfay@x.org\r\n");

    // ";" alone is no blind copy.
    form->Set(ComposeId::ToAddress, "bob@x.org");
    form->Set(ComposeId::Bcc, " ; ");
    CollectComposeFields(form->window());
    // With no address in the blind copy field no list is used, so the typed address stays in place
    // instead of a path.
    EXPECT_EQ(OutgoingMessage.ToAddress, "bob@x.org");
}

// Follows a message through Send Later: first cancelled, then confirmed, then read back from the
// outbox and sent. Placeholders are filled when the message is stored, so the file already holds
// the final text, while the form keeps what was typed.
TEST_F(SendCommandsTest, SendLaterStoresOnlyWhenConfirmedAndTheStoredFileGoesOut) {
    AiosmtpdServer server(FourDigitPort());
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    form->Set(ComposeId::Subject, "Later for [[fullname]]");
    form->Set(ComposeId::Editor, "Stored text for [[nickname]].");
    form->Set(ComposeId::ToNick, "Bobby");
    form->Set(ComposeId::Bcc, "carl@x.org");

    {
        BoxAnswers boxes({"Cancel"});
        ComposeSendLater(form->window());
        ASSERT_EQ(boxes.Texts().size(), 1u);
    }
    // Also holds if the Outbox folder has not been made yet, since FilesIn then returns an empty
    // list.
    EXPECT_TRUE(FilesIn(Outbox() + "*.htm").empty());
    EXPECT_EQ(form->state().AnsweredFlag, 0);
    EXPECT_EQ(form->Text(ComposeId::Subject), "Later for [[fullname]]");
    // Blind-copy lists of a window that used Send Later are numbered.
    EXPECT_TRUE(testing_support::PathExists(Groups() + "BCCSL1.TXT"));

    {
        // The first answer confirms the summary, the second closes the box that reports the stored
        // message.
        BoxAnswers boxes({"OK", "OK"});
        ComposeSendLater(form->window());
        ASSERT_EQ(boxes.Texts().size(), 2u);
        EXPECT_EQ(boxes.Texts()[1], "Done..!\r\n\r\nMessage is stored in the OUTBOX folder.");
    }
    EXPECT_EQ(form->state().AnsweredFlag, 1);
    EXPECT_EQ(form->Text(ComposeId::Subject), "Later for [[fullname]]");
    EXPECT_EQ(form->Text(ComposeId::Editor), "Stored text for [[nickname]].");
    const std::vector<std::string> stored = FilesIn(Outbox() + "*.htm");
    ASSERT_EQ(stored.size(), 1u);
    // 14 characters and the 4 of \".htm\".
    EXPECT_EQ(stored[0].size(), 18u) << stored[0];
    const std::string file = FileOrMissing(Outbox() + stored[0]);
    const OutboxHeader header = ParseOutboxHeader(file);
    EXPECT_TRUE(header.complete) << file;
    EXPECT_EQ(header.toName, "Bob Brown");
    // The number is 2 because the cancelled attempt had already written list 1; the header holds
    // the path in lower case.
    EXPECT_EQ(header.toAddress, ansi::Lower(Groups() + "BCCSL2.TXT"));
    EXPECT_EQ(header.subject, "Later for Bob Brown");
    EXPECT_EQ(header.smtp, "Test Account");
    // The search starts where the document begins, so a match in the header cannot satisfy it.
    EXPECT_TRUE(Contains(file.substr(OutboxDocumentStart(file)), "Stored text for Bobby.")) << file;

    // The outbox's sender takes the stored file as it is.
    CurrentFilePath = Outbox() + stored[0];
    ASSERT_TRUE(ReadOutboxHeader());
    // The body is taken from the file as the part after the header, and must be set before the
    // send.
    OutgoingMessage.Body = file.substr(OutboxDocumentStart(file));
    Settings.Font.SendDontAsk = 1;
    BoxAnswers closer;
    EXPECT_EQ(SmtpSendMessage(4, "", nullptr, {.OutboxBatchSending = true}), 1);
    ASSERT_TRUE(server.WaitForMessage(1));
    EXPECT_TRUE(Contains(server.Message(1), "Subject: Later for Bob Brown\r\n"));
    // Collects the lines of the envelope that begin with RCPT TO:, which rfind with position 0
    // tests. The single list file has to turn into one recipient command per address, the To
    // address first and the blind copy after it.
    std::vector<std::string> recipients;
    for (const std::string& line : server.Envelope(1))
        if (line.rfind("RCPT TO:", 0) == 0) recipients.push_back(line);
    EXPECT_EQ(recipients, (std::vector<std::string>{"RCPT TO:bob@example.org", "RCPT TO:carl@x.org"}));
}

// The page builder saves nothing itself: what the form builds from saves the working theme first.
TEST_F(SendCommandsTest, StoringInTheOutboxSavesTheWorkingThemeFromTheForm) {
    form->Set(ComposeId::Subject, "Kept subject");
    form->Set(ComposeId::Editor, "Stored words.");
    // Removed first, so a theme file found afterwards can only have been written by this store.
    DeleteFileA(AppPaths.WorkingThemePath.c_str());
    // StoreInOutbox is called directly here, without the command that would collect the fields, so
    // the test fills in the recipient and the subject itself.
    OutgoingMessage.ToName = "Bob";
    OutgoingMessage.ToAddress = "bob@x.org";
    OutgoingMessage.Subject = "Kept subject";
    ASSERT_TRUE(StoreInOutbox(form->window()));
    EXPECT_TRUE(Contains(FileOrMissing(AppPaths.WorkingThemePath), "\"Kept subject\",\"Stored words.\","))
        << FileOrMissing(AppPaths.WorkingThemePath);
}

// When a page is forwarded, the editor shows only the inside of its body, and the parts around it
// wait in pageHead and pageTail. Storing joins the three again. Line ends between the two OM TEXT
// markers become \"<br />\" plus the line end, so \"First line\" is stored as \"First line<br
// />\"; what follows the end marker is left alone.
TEST_F(SendCommandsTest, AForwardedPageIsStoredWholeAroundTheEditorsBody) {
    ComposeState& state = form->state();
    state.opening.ForwardAsPage = true;
    state.pageHead = "<html><head><title>Report</title></head><body bgcolor=\"#FFFFEE\">\r\n";
    state.pageTail = "\r\n</body></html>";
    form->Set(ComposeId::Editor, "<!-- OM TEXT START -->\r\nFirst line\r\nSecond line\r\n<!-- OM TEXT END -->\r\n<p>Orig</p>");
    OutgoingMessage.ToName = "Bob";
    OutgoingMessage.ToAddress = "bob@x.org";
    OutgoingMessage.Subject = "Report";
    ASSERT_TRUE(StoreInOutbox(form->window()));
    const std::vector<std::string> stored = FilesIn(Outbox() + "*.htm");
    ASSERT_EQ(stored.size(), 1u);
    const std::string file = FileOrMissing(Outbox() + stored[0]);
    // The page's own head and body tag, the user's lines with their breaks, the closing tags once.
    EXPECT_TRUE(Contains(file, "<html><head><title>Report</title></head><body bgcolor=\"#FFFFEE\">\r\n"
                               "<!-- OM TEXT START -->\r\nFirst line<br />\r\nSecond line<br />\r\n"
                               "<!-- OM TEXT END -->\r\n<p>Orig</p>\r\n</body></html>"))
        << file;
    // The first and the last occurrence are at the same place, so there is just one. A second
    // would mean that the page was wrapped in another page's tags.
    EXPECT_EQ(file.find("<html"), file.rfind("<html")) << file;
    EXPECT_EQ(file.find("</body>"), file.rfind("</body>")) << file;
    EXPECT_EQ(ParseOutboxHeader(file).subject, "Report");
}

// The three stores follow each other at once, so a file name built from the time alone could
// repeat and a later message would replace an earlier one. The subject tells the files apart: it
// comes from OutgoingMessage, as the form's own subject stays the same.
TEST_F(SendCommandsTest, OutboxFilesStoredInOneSecondEachKeepTheirOwn) {
    for (int i = 0; i < 3; ++i) {
        OutgoingMessage.ToName = "Bob";
        OutgoingMessage.ToAddress = "bob@x.org";
        OutgoingMessage.Subject = "n" + std::to_string(i);
        ASSERT_TRUE(StoreInOutbox(form->window()));
    }
    const std::vector<std::string> stored = FilesIn(Outbox() + "*.htm");
    ASSERT_EQ(stored.size(), 3u);
    // A set, because FilesIn promises no order; comparing contents also shows that no file holds
    // another one's message.
    std::set<std::string> subjects;
    for (const std::string& name : stored) subjects.insert(ParseOutboxHeader(FileOrMissing(Outbox() + name)).subject);
    EXPECT_EQ(subjects, (std::set<std::string>{"n0", "n1", "n2"}));
}

namespace {

// Registers, for this user, the .eml type under a class of the tests' own; with a command the
// class opens files with it, without one nothing opens them. Undone when the object goes.
class EmlRegistration {
public:
    // The default value of .eml names the class, and the command lies three keys below that class.
    // RegCreateKeyExA makes the keys in between, so one call is enough for the whole path.
    explicit EmlRegistration(const std::string& command) {
        Set(".eml", "omltest.eml");
        if (!command.empty()) Set("omltest.eml\\shell\\open\\command", command);
    }
    // RegDeleteKeyA does not remove a key that still has subkeys, so the keys go from the
    // innermost outward. Without a command the inner keys were not made; those calls then fail,
    // which does no harm.
    ~EmlRegistration() {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "omltest.eml\\shell\\open\\command");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "omltest.eml\\shell\\open");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "omltest.eml\\shell");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "omltest.eml");
        RegDeleteKeyA(HKEY_CLASSES_ROOT, ".eml");
    }
    // A copy's destructor would remove the keys while the first object still needs them.
    EmlRegistration(const EmlRegistration&) = delete;
    EmlRegistration& operator=(const EmlRegistration&) = delete;

private:
    // Writes a key's default value, which is what the null value name selects. The size includes
    // the closing zero, as REG_SZ data requires. It is a void function of its own because
    // ASSERT_EQ returns from where it stands and cannot be used in a constructor.
    static void Set(const char* path, const std::string& value) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
};

}  // namespace

// One test for both: the registration is the test prefix's, shared by tests running at once.
TEST_F(SendCommandsTest, MailerViewWritesTheEmlFileAndOpensItWithTheRegisteredProgram) {
    form->Set(ComposeId::Subject, "To the mailer");
    form->Set(ComposeId::Editor, "Mailer text.");
    Settings.Font.SendDontAsk = 1;
    // SetUp made these folders in capitals; Windows ignores case in paths, so it is the same
    // place. The om_temp folder is not made by SetUp.
    const std::string eml = folder + "om_data\\om_system\\om_temp\\omtemp~~.eml";
    {
        // The block takes this registration away before the second one writes to the same keys.
        EmlRegistration noProgram("");
        BoxAnswers boxes;
        ViewInDefaultMailer(form->window());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can't run Mailer with .EML file"});
    }
    // The file is written before a program is looked for, so it is there even though nothing could
    // open it.
    EXPECT_TRUE(Contains(FileOrMissing(eml), "Subject: To the mailer\r\n")) << FileOrMissing(eml);
    EXPECT_TRUE(Contains(FileOrMissing(eml), "Mailer text.")) << FileOrMissing(eml);
    EXPECT_EQ(Settings.Font.SendDontAsk, 1);
    EXPECT_EQ(OutgoingMessage.Body, "Mailer text.");

    // The "program" copies the file it is given to open.
    const std::string opened = folder + "opened.eml";
    // The shell puts the path of the file in place of %1, so the copy proves which file was handed
    // over and what it held.
    EmlRegistration recorder("cmd.exe /c copy \"%1\" \"" + opened + "\"");
    form->Set(ComposeId::Subject, "Opened by the mailer");
    BoxAnswers boxes;
    ViewInDefaultMailer(form->window());
    // The program runs in its own process and may finish after the command has returned, so its
    // file is waited for.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return testing_support::PathExists(opened); }, 20000));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(Contains(FileOrMissing(opened), "Subject: Opened by the mailer\r\n"));
}

// Goes through the whole Send Now command and not just the field check: after the box closes and
// the command has cleaned up, the focus must still be in the subject.
TEST_F(SendCommandsTest, FailedSubjectCheckLeavesTheCaretInTheSubject) {
    AddAccount("Test Account", 2525);
    form->Set(ComposeId::Subject, "[club]");
    BoxAnswers boxes({"OK"});
    ComposeSendNow(form->window());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Enter the Subject, please."});
    EXPECT_EQ(GetFocus(), GetDlgItem(form->window(), ComposeId::Subject));
    EXPECT_EQ(form->Text(ComposeId::Subject), "[club]");
    EXPECT_EQ(form->state().AnsweredFlag, 0);
    EXPECT_EQ(form->state().SendNowBusy, 0);
}

TEST_F(SendCommandsTest, BlackListedAddresseeDoesNotGoOutBehindABlindCopyList) {
    AiosmtpdServer server(FourDigitPort());
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    // This check returns 0 for the blocked address and 1 for others. The call hands back the check
    // that was in place, which is global and has to be restored.
    const BlackListCheck keptCheck =
        SetStoreBlackListCheck([](const std::string& address) { return address == "bad@x.org" ? 0 : 1; });
    form->Set(ComposeId::ToAddress, "bad@x.org");
    form->Set(ComposeId::Bcc, "friend@x.org");
    BoxAnswers boxes({"OK", "OK"});
    ComposeSendNow(form->window());
    // Restored before the first expectation, so the check cannot stay behind for later tests.
    SetStoreBlackListCheck(keptCheck);
    // The text after the shift operator is built only when the expectation fails, so the first
    // element is not read from an empty list.
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(server.MessageCount(), 0);
    EXPECT_EQ(form->state().AnsweredFlag, 0);
}

// The question is asked only for a forward to the named service, in any letter case; \"zadx\"
// shows that a longer name with the same start does not count. After Yes, four things must agree
// on the new name: the file on disk, the forward path, the message's attachment list and the
// form's field.
TEST_F(SendCommandsTest, EmlForwardToZadOffersTheMhtName) {
    struct Case {
        const char* name;
        const char* to;
        int forward;
        std::vector<std::string> answers;  // none: no question expected
        bool renamed;
    } cases[] = {
        {"yes", "pal@zad.example", 1, {"Yes"}, true},
        {"no", "pal@ZAD.example", 1, {"No"}, false},
        {"other service", "pal@zadx.example", 1, {}, false},
        {"not a forward", "pal@zad.example", 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string eml = folder + "fwd.eml", mht = folder + "fwd.mht";
        // Each case starts with the .eml file present and the .mht file absent, since the \"yes\"
        // case leaves them the other way round.
        DeleteFileA(mht.c_str());
        testing_support::WriteBytes(eml, "message");
        form->state().opening.ComposeIsForward = c.forward;
        form->state().opening.ForwardAttachmentPath = eml;
        OutgoingMessage.ToAddress = c.to;
        // The forwarded file is the second of two entries, so the change has to replace one entry
        // and leave the other alone.
        OutgoingMessage.Attachments = folder + "a.txt;" + eml;
        form->Set(ComposeId::Attachments, OutgoingMessage.Attachments);
        BoxAnswers boxes(c.answers);
        OfferMhtRenameForEmlForward(form->window());
        EXPECT_EQ(boxes.Texts().size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(boxes.Texts()[0],
                      "You are forwarding an .EML message to an ZAD user.\r\nDo you want to change the extension to .MHT?");
        }
        const std::string now = c.renamed ? mht : eml;
        EXPECT_EQ(form->state().opening.ForwardAttachmentPath, now);
        EXPECT_EQ(OutgoingMessage.Attachments, folder + "a.txt;" + now);
        EXPECT_EQ(form->Text(ComposeId::Attachments), folder + "a.txt;" + now);
        EXPECT_EQ(FileOrMissing(now), "message");
        // The other name must not exist: the file is renamed, not copied, and after No nothing new
        // appears.
        EXPECT_EQ(testing_support::PathExists(c.renamed ? eml : mht), false);
    }
    form->state().opening.ComposeIsForward = 0;
}

// The help path names a file that does not exist, so no page can open. The sender name field must
// be enabled again once the command returns, and the focus must be in the editor.
TEST_F(SendCommandsTest, HelpKeepsTheSenderNameFieldFromTakingTheFocus) {
    AppPaths.HelpIndexPath = folder + "no-help-here.htm";
    HWND senderName = GetDlgItem(form->window(), ComposeId::FromName);
    ShowComposeHelp(form->window());
    EXPECT_TRUE(IsWindowEnabled(senderName));
    EXPECT_EQ(GetFocus(), GetDlgItem(form->window(), ComposeId::Editor));
}
