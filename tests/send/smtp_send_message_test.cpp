/*
 * Drives SmtpSendMessage as a whole: account lookup, dialogue with a server, message boxes, log
 * and copy in the sent folder. Each test makes a SendFixture, which points program-wide settings
 * at a temporary folder, and fills the global OutgoingMessage; the tests that talk to a server
 * also add an account with its port. BoxAnswers then stands by while the send runs, and the result
 * is read from the return value, the box texts, the files in the folder and what the server took
 * in.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "decode/codecs.h"
#include "receive/accounts.h"
#include "send/mime_message.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "support/mail_encoding.h"
#include "support/sending_account.h"
#include "support/box_answers.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"

using testing_support::AiosmtpdServer;

namespace {

// The sends here are asked for as the outbox's are: no closing box after a message that went out.
constexpr SmtpSendRequest kNoClosingBox{.OutboxBatchSending = true};

// A program folder with an account file, a sent folder and a log, and the send settings that
// keep the summary away.
struct SendFixture {
    // Names are appended straight to this path, so it has to end in a separator.
    std::string folder = testing_support::NewTempFolderPath("smtpsend");
    // Writes to globals the send reads, so it must run before the send. The destructor deletes the
    // folder but does not put the globals back; each test sets them again through a fixture of its
    // own.
    SendFixture() {
        CreateDirectoryA(folder.c_str(), nullptr);
        // Parents come before children, because CreateDirectoryA makes one level at a time.
        for (const char* sub : {"OM_Data", "OM_Data\\MAILBOX", "OM_Data\\MAILBOX\\Sent"})
            CreateDirectoryA((folder + sub).c_str(), nullptr);
        ProgramFolder = folder;
        AppPaths.LogFilePath = folder + "om-log.txt";
        AppPaths.StunnelExePath = folder + "OM_Data\\om_system\\stunnel.exe";
        AccountFilePath = folder + "om-srv50.dat";
        Settings.Font.SendDontAsk = 1;
        Settings.Font.SaveToSentFolder = 1;
        Settings.Font.YourVCard = 0;
        // Without this the tests that look for the server's replies in the log would have nothing
        // to find.
        OutgoingMessage.LogReplies = 1;
    }
    ~SendFixture() { testing_support::DeleteTree(folder); }

    void AddAccount(const std::string& title, int port, const std::string& password) {
        testing_support::AddSendingAccount(title, port, password);
    }

    // Lists file names without their folder. The entries "." and ".." are directories and drop out
    // with the attribute test; if the search can't start, the list is empty.
    std::vector<std::string> SentCopies() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder + "OM_Data\\MAILBOX\\Sent\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileA has already delivered the first entry, so it is handled before asking for
        // the next one.
        do
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        while (FindNextFileA(h, &found));
        FindClose(h);
        return names;
    }
    std::string Log() const {
        std::string text;
        testing_support::ReadBytes(folder + "om-log.txt", text);
        return text;
    }
};

using testing_support::SeededBytes;

// The values are awkward on purpose: quotes in the name, capitals in the addresses, blanks around
// the subject and characters a file name can't hold. The tests check the tidied forms.
// YourSMTPServer takes an account title here, not a host. Callers with no picture replace Body
// afterwards.
void FillMessage(const std::string& picture, const std::string& attachment) {
    OutgoingMessage.YourSMTPServer = "Test Account";
    OutgoingMessage.YourName = "Ann \"The Sender\"";
    OutgoingMessage.YourAddress = "Ann@Example.org";
    OutgoingMessage.ToName = "Bob";
    OutgoingMessage.ToAddress = "Bob@Example.org";
    OutgoingMessage.ReplyTo = "";
    OutgoingMessage.InReplyTo = "";
    OutgoingMessage.Subject = "  Photo: see? ";
    OutgoingMessage.Attachments = attachment;
    OutgoingMessage.Priority = 3;
    OutgoingMessage.Body = "<html><body>\r\n<p>Hello Bob, 1 + 1 = 2.</p>\r\n<img src=\"" + picture +
                           "\">\r\n</body></html>";
}

}  // namespace

// The full path of a good send. The same bytes are followed three times: as files on disk, as
// decoded parts at the server, and as the copy in the sent folder.
TEST(SmtpSendMessage, RealServerGetsTheWholeMessageAndTheSentCopyMatches) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    SendFixture f;
    f.AddAccount("Test Account", server.Port(), "s3cret pass");
    const std::string picture = f.folder + "dog.gif", attachment = f.folder + "data.bin";
    const std::string pictureBytes = SeededBytes(5000, 1), attachmentBytes = SeededBytes(100000, 2);
    testing_support::WriteBytes(picture, pictureBytes);
    testing_support::WriteBytes(attachment, attachmentBytes);
    FillMessage(picture, attachment);

    // Set up before the send, so that an unexpected box would show up in the list below.
    BoxAnswers boxes;
    EXPECT_EQ(SmtpSendMessage(4, "", nullptr, kNoClosingBox), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    // The send writes back into the global message: the account title has become the host, and the
    // subject has lost its outer blanks. A further send by title would need the message filled
    // again.
    EXPECT_EQ(OutgoingMessage.YourSMTPServer, "127.0.0.1");
    EXPECT_EQ(OutgoingMessage.Subject, "Photo: see?");

    // The checks below ask for message 1 by number, so the test stops here if it never arrives.
    ASSERT_TRUE(server.WaitForMessage(1));
    const std::vector<std::string> envelope = {"MAIL FROM:ann@example.org", "RCPT TO:bob@example.org", "AUTH:tester",
                                               "HELO:" + LocalHostName()};
    EXPECT_EQ(server.Envelope(1), envelope);
    std::vector<AiosmtpdServer::Part> parts = server.Parts(1);
    // Plain text, HTML, picture and attachment, in that order. The count is asserted because the
    // parts are indexed below.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].contentType, "text/plain");
    EXPECT_NE(parts[0].bytes.find("Hello Bob, 1 + 1 = 2."), std::string::npos) << parts[0].bytes;
    EXPECT_EQ(parts[1].contentType, "text/html");
    // The expected HTML is worked out from the body with the picture's path replaced by a content
    // id; the picture part must then carry the id that the HTML points to.
    EXPECT_NE(parts[1].bytes.find(HtmlWithContentIds(OutgoingMessage.Body, {picture})), std::string::npos)
        << parts[1].bytes;
    EXPECT_EQ(parts[2].contentType, "image/gif");
    EXPECT_EQ(parts[2].contentId, "OM_1_@OM");
    EXPECT_EQ(parts[2].bytes, pictureBytes);
    EXPECT_EQ(parts[3].fileName, "data.bin");
    EXPECT_EQ(parts[3].bytes, attachmentBytes);

    // The copy holds what went over the line, and the log no secret.
    const std::vector<std::string> copies = f.SentCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy's name is built from the trimmed subject: in "Photo: see?" the colon has become "_"
    // and the question mark is gone.
    EXPECT_EQ(copies[0].rfind("--Photo_ see ", 0), 0u) << copies[0];
    std::string copy;
    testing_support::ReadBytes(f.folder + "OM_Data\\MAILBOX\\Sent\\" + copies[0], copy);
    EXPECT_EQ(copy, server.Message(1));
    const std::string log = f.Log();
    EXPECT_NE(log.find("SMTP Server ... 127.0.0.1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Server reply ..... 250 OK message accepted\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
    // The Base64 form is looked for too, since a log-in can send the password in that form.
    EXPECT_EQ(log.find(Base64Encode("s3cret pass")), std::string::npos);
}

// The refusal comes only after the whole message went over, so the log-in and envelope have
// succeeded. It still counts as not sent: the result is 0 and no copy is kept.
TEST(SmtpSendMessage, RefusedEndOfDataIsNotSentAndKeepsNoCopy) {
    AiosmtpdServer::Options options;
    options.finalReply = "554 5.7.1 rejected as spam";
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    SendFixture f;
    f.AddAccount("Test Account", server.Port(), "s3cret pass");
    FillMessage("", "");
    OutgoingMessage.Body = "<p>short</p>";

    BoxAnswers boxes;
    EXPECT_EQ(SmtpSendMessage(4, "", nullptr, kNoClosingBox), 0);
    const std::vector<std::string> shown = boxes.Texts();
    // Two boxes, in order: first the server's own words, then the general notice. Failures before
    // the end of data show a single box, as the next test checks.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Your server reported:\r\n\r\n554 5.7.1 rejected as spam"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("There was a problem sending this message."), std::string::npos) << shown[1];
    EXPECT_EQ(f.SentCopies(), std::vector<std::string>{});
    EXPECT_NE(f.Log().find("Server reported... 554 5.7.1 rejected as spam\r\n"), std::string::npos);
}

// Both cases stop before any message is handed over: one finds no account, the other is turned
// down at log-in. The server outlives the loop, so the count at the end covers both cases.
TEST(SmtpSendMessage, FailuresEndInTheOneSmtpErrorBox) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    struct Case {
        const char* name;
        std::string title;
        std::string password;
        // This text and logEnd are searched for anywhere in the box or log, so further words
        // around them do no harm.
        const char* boxStart;
        const char* logEnd;
    } cases[] = {
        {"no such account", "Nobody", "s3cret pass",
         "CheckPoint : 00\r\nYour Server reports :\r\n\r\nServer nobody is not in Accounts Database.\r\n\r\nSee Accounts "
         "in the OM Main Window.",
         "00 Server nobody is not in Accounts Database."},
        {"wrong password", "Test Account", "not the password",
         "CheckPoint : 03h\r\nYour Server reports :\r\n\r\nNo Permission:  535", "03h No Permission:  535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that one case's log or copies can't satisfy the checks of
        // the next.
        SendFixture f;
        f.AddAccount("Test Account", server.Port(), c.password);
        FillMessage("", "");
        // Replaces the title FillMessage has set. "Nobody" matches no account, and the error shows
        // it in lower case.
        OutgoingMessage.YourSMTPServer = c.title;
        OutgoingMessage.Body = "<p>short</p>";
        BoxAnswers boxes;
        EXPECT_EQ(SmtpSendMessage(4, "", nullptr, kNoClosingBox), 0);
        const std::vector<std::string> shown = boxes.Texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(c.boxStart), std::string::npos) << shown[0];
        EXPECT_EQ(f.SentCopies(), std::vector<std::string>{});
        EXPECT_NE(f.Log().find(c.logEnd), std::string::npos) << f.Log();
        EXPECT_EQ(f.Log().find(c.password), std::string::npos);
    }
    EXPECT_EQ(server.MessageCount(), 0);
}

namespace {

// Where the server's script stood at each tick of a thread timer: ticks come only when the send
// lets window messages through.
std::vector<int> TickSteps;
// A timer callback takes no pointer of the caller's, so the server is reached through this global.
// It must be set before the timer starts and stay valid until the timer is killed.
const testing_support::ScriptedSmtpServer* TickServer = nullptr;
// Windows calls this on the thread that set the timer, while that thread dispatches messages, so
// the list is filled and read on one thread.
void CALLBACK RecordTick(HWND, UINT, UINT_PTR, DWORD) { TickSteps.push_back(TickServer->StepsPlayed()); }

}  // namespace

// A send that blocked its thread during a slow reply would freeze the program's windows. The test
// detects this by letting a timer on the same thread note how far the server has got.
TEST(SmtpSendMessage, WindowsAnswerWhileTheServerTricklesItsReply) {
    // A greeting of 50 lines, one every 20 ms: bytes keep coming, never a pause of 50 ms; then the
    // server hangs up and the send fails.
    std::vector<testing_support::SmtpStep> steps = {{testing_support::SmtpStep::Accept, ""}};
    // Each line has "-" after the code, which says that more follows, so the greeting never ends
    // and the client has to keep reading. Fifty pauses of 20 ms stretch it to about a second.
    for (int i = 0; i < 50; ++i) {
        steps.push_back({testing_support::SmtpStep::Reply, "220-greeting line " + std::to_string(i) + "\r\n"});
        steps.push_back({testing_support::SmtpStep::Pause, "", 20});
    }
    steps.push_back({testing_support::SmtpStep::Drop, ""});
    testing_support::ScriptedSmtpServer server(steps, true);
    SendFixture f;
    f.AddAccount("Test Account", server.Port(), "s3cret pass");
    FillMessage("", "");
    OutgoingMessage.Body = "<p>short</p>";
    BoxAnswers boxes;
    TickSteps.clear();
    TickServer = &server;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, RecordTick);
    EXPECT_EQ(SmtpSendMessage(4, "", nullptr, kNoClosingBox), 0);
    // Killed before the server goes out of scope, since the callback reads it through a plain
    // pointer.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(server.Wait(5000));
    // The ticks came at many places of the greeting while it trickled in, however slowly the
    // machine ran: without letting messages through, none comes before the server hangs up.
    std::set<int> placesInTheGreeting;
    // The script has 1 + 2 * 50 + 1 = 102 steps, so steps 3 to 99 count. Ticks from before the
    // greeting or around the hang-up prove nothing and are left out. The set counts a place once
    // however many ticks fell there.
    for (int step : TickSteps)
        if (step > 2 && step < static_cast<int>(steps.size()) - 2) placesInTheGreeting.insert(step);
    EXPECT_GE(placesInTheGreeting.size(), 10u);
    EXPECT_FALSE(boxes.Texts().empty());
}

// Here the message goes to a file instead of a server, so no account is added and no server is
// started. Success is 1, as for a real send.
TEST(SmtpSendMessage, FileForAnotherMailerHasNoToLineAndParsesBack) {
    SendFixture f;
    const std::string attachment = f.folder + "notes.txt";
    testing_support::WriteBytes(attachment, "line one\r\n.\r\nline three\r\n");
    FillMessage("", attachment);
    OutgoingMessage.Body = "<p>file</p>";
    const std::string out = f.folder + "omtemp~~.eml";
    EXPECT_EQ(SmtpSendMessage(6, out, nullptr, {.MailerExportActive = true, .OutboxBatchSending = true}), 1);
    std::string eml;
    ASSERT_TRUE(testing_support::ReadBytes(out, eml));
    EXPECT_EQ(eml.find("\r\nTo: "), std::string::npos);
    // The quotes inside the sender's name are gone, so they can't end the quoted name early, and
    // the address is in lower case.
    EXPECT_NE(eml.find("\r\nFrom: \"Ann The Sender\" <ann@example.org>\r\n"), std::string::npos) << eml.substr(0, 600);
    EXPECT_NE(eml.find("Message-Id: <"), std::string::npos);
    EXPECT_NE(eml.find("@Test>"), std::string::npos);  // the account title, up to its first blank
    // The 25 bytes of the attachment make 36 Base64 characters, short enough for one line, so they
    // can be searched for without a break in between.
    EXPECT_NE(eml.find(Base64Encode("line one\r\n.\r\nline three\r\n")), std::string::npos);
}
