// Forwarding the whole road: a message with an HTML part, a PDF and a ZIP in the real preview
// window (and its real browser view, or read on a real POP3 server), the forward chooser, the real
// compose window, Send Now to a real SMTP server, and the message that arrived read back by
// Python's email package.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "accessories/browser_host.h"
#include "base/paths.h"
#include "compose/compose_window.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "decode/codecs.h"
#include "preview_fixture.h"
#include "send_road.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "receive/header_marks.h"
#include "receive/server_reading.h"
#include "support/address_book_answers.h"
#include "support/browser_pane.h"
#include "support/pop3_peers.h"
#include "support/server_marks_fixture.h"
#include "support/program_folder.h"
#include "support/sending_account.h"
#include "support/smtp_peers.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "text/text_util.h"
#include "themes/theme_state.h"
#include "themes/theme_upgrade.h"

using namespace previewtest;
using namespace sendroad;

namespace {

// Bytes of every value, as attachments carry them.
std::string FilledBytes(const std::string& start, int length) {
    // The multiplier 37 is odd, so 256 steps in a row give 256 different bytes, starting 11, 48,
    // 85. The result is the same in each run, which lets the tests compare what arrived byte for
    // byte. A start that is already `length` bytes or longer comes back unchanged.
    std::string b = start;
    for (int i = 0; static_cast<int>(b.size()) < length; ++i) b += static_cast<char>((i * 37 + 11) & 0xFF);
    return b;
}
// The closing mark is added after the filling, so this is 707 bytes long, not 700.
const std::string kPdf = FilledBytes("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", 700) + "\n%%EOF\n";
// The length 8 has to be given: without it the string would end at the first zero byte, after five
// characters.
const std::string kZip = FilledBytes(std::string("PK\x03\x04\x14\x00\x00\x00", 8), 500);
const std::string kGif = FilledBytes("GIF89a\x01\x00\x01\x00\x80\x00\x00", 60);

std::string Base64Lines(const std::string& bytes) {
    const std::string one = Base64Encode(bytes);
    std::string out;
    // Mail allows at most 76 base64 characters on a line. The 707 bytes of the PDF become 944
    // characters, that is 12 full lines and one of 32. Each line, the last too, ends in a newline,
    // so the boundary that follows starts on a line of its own.
    for (size_t at = 0; at < one.size(); at += 76) out += one.substr(at, 76) + "\n";
    return out;
}

// The message of the forwards: a text and an HTML alternative (the page showing a picture of its
// own), then a PDF and a ZIP.
std::string FixtureMessage() {
    return "From: Carol Smith <carol@example.com>\n"
           "To: me@example.com\n"
           "Subject: Quarterly report\n"
           "Message-ID: <q1@example.com>\n"
           "MIME-Version: 1.0\n"
           "Content-Type: multipart/mixed; boundary=\"outer\"\n"
           "\n"
           "--outer\n"
           "Content-Type: multipart/alternative; boundary=\"inner\"\n"
           "\n"
           "--inner\n"
           "Content-Type: text/plain; charset=us-ascii\n"
           "\n"
           "The report and the photos are attached.\n"
           "--inner\n"
           "Content-Type: multipart/related; boundary=\"rel\"\n"
           "\n"
           "--rel\n"
           "Content-Type: text/html; charset=us-ascii\n"
           "\n"
           "<html><head><title>Report</title></head><body bgcolor=\"#FFFFEE\">\n"
           "<p>The <b>report</b> and the photos are attached.</p><img src=\"cid:logo@example.com\">\n"
           "</body></html>\n"
           "--rel\n"
           "Content-Type: image/gif; name=\"logo.gif\"\n"
           "Content-Transfer-Encoding: base64\n"
           "Content-ID: <logo@example.com>\n"
           "\n" +
           Base64Lines(kGif) +
           "--rel--\n"
           "--inner--\n"
           "--outer\n"
           "Content-Type: application/pdf; name=\"report.pdf\"\n"
           "Content-Transfer-Encoding: base64\n"
           "Content-Disposition: attachment; filename=\"report.pdf\"\n"
           "\n" +
           Base64Lines(kPdf) +
           "--outer\n"
           "Content-Type: application/zip; name=\"photos.zip\"\n"
           "Content-Transfer-Encoding: base64\n"
           "Content-Disposition: attachment; filename=\"photos.zip\"\n"
           "\n" +
           Base64Lines(kZip) + "--outer--\n";
}

// Drives the real windows through lists of steps and then looks at two things: what the compose
// window showed, kept in a Shown, and what the SMTP server received. Messages are numbered from 1
// in the order in which they are sent, and `sent` holds the latest number.
class ForwardSend : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // The server has to run before the program is prepared, because the sending account needs
        // its port.
        ASSERT_TRUE(server.Start()) << server.Error();
        PrepareSendingProgram(ProgramFolder, server.Port());
        // A failed ASSERT inside the helper leaves only the helper, so SetUp has to look for it
        // and stop by itself.
        if (HasFatalFailure()) return;
        SetMessage(FixtureMessage(), Inbox() + "--25-01-02 100000  Quarterly report.eml");
        // The line that a forward as attachment puts into the editor names this sender and this
        // subject.
        CurrentMessage.Correspondent = "Carol Smith";
        CurrentMessage.Subject = "Quarterly report";
    }

    // Takes the next message number at the moment the steps are built, not when they run. Build
    // them in the order in which the messages will be sent, or the steps and the later checks will
    // look at the wrong message.
    std::vector<Step> ComposeSteps(Shown& shown, const std::string& note, const std::string& nick = "") {
        return SendSteps(server, ++sent, shown, note, nick);
    }

    // F4 in the preview, or F2 and then F4 in its browser view; the chooser answered with `button`.
    std::vector<Step> ForwardSteps(bool fromBrowserView, int button) {
        // The steps end with the answer to the chooser, so the caller puts the steps of the
        // compose window after them.
        std::vector<Step> steps;
        if (fromBrowserView) {
            steps.push_back([](HWND preview) {
                testing_support::PressKey(GetDlgItem(preview, PreviewId::Text), VK_F2);
                return true;
            });
            steps.push_back([](HWND) {
                HWND view = VisibleBrowserView();
                // F2 may not have brought up the browser view yet; false says that the step isn't
                // done. F4 then goes to a control of that view and not to the preview behind it.
                if (!view) return false;
                testing_support::PressKey(GetDlgItem(view, BrowserViewId::UrlBox), VK_F4);
                return true;
            });
        } else {
            steps.push_back([](HWND preview) {
                testing_support::PressKey(GetDlgItem(preview, PreviewId::Text), VK_F4);
                return true;
            });
        }
        steps.push_back(ChooseStep(button));
        return steps;
    }

    // The preview is opened inside the lambda, and its result is kept in `outcome` for the checks
    // after the window has closed.
    void Run(std::vector<Step> steps) {
        RunInPreview(std::move(steps), [this] { outcome = OpenPreviewWindow(nullptr, request); });
    }
    std::vector<AiosmtpdServer::Part> Attached(int n) { return AttachedFiles(server, n); }
    // The embedded parts of message n.
    std::vector<AiosmtpdServer::Part> Embedded(int n) {
        // A content id is what tells a picture of the page from an attached file.
        std::vector<AiosmtpdServer::Part> parts;
        for (const AiosmtpdServer::Part& p : server.Parts(n))
            if (!p.contentId.empty()) parts.push_back(p);
        return parts;
    }
    // Gives the first part of this type that has no file name, so that an attached text or page
    // isn't taken for the body. Empty when there is none, which the Contains checks then report.
    std::string PartOfType(int n, const std::string& type) {
        for (const AiosmtpdServer::Part& p : server.Parts(n))
            if (p.contentType == type && p.fileName.empty()) return p.bytes;
        return "";
    }

    // The options must be complete when the server is constructed, hence the function that is
    // called on the spot.
    AiosmtpdServer server{[] {
        AiosmtpdServer::Options o;
        o.fourDigitPort = true;
        return o;
    }()};
    // Raised by ComposeSteps, and so already the number of the current message when the checks
    // run.
    int sent = 0;
};

TEST_F(ForwardSend, EachWayFromThePreviewAndItsBrowserViewSendsWhatItForwards) {
    struct Case {
        const char* what;
        bool fromBrowserView;
        int serverMessage;  // read on the server (1) or from the Inbox (0)
        int button;
    };
    // Four rounds cover both windows, both places a message is read from and both buttons, without
    // trying all eight combinations.
    const Case cases[] = {
        {"preview, as attachment, server", false, 1, IdForwardAsAttachment},
        {"preview, as original, inbox", false, 0, IdForwardAsOriginal},
        {"browser view, as attachment, inbox", true, 0, IdForwardAsAttachment},
        {"browser view, as original, server", true, 1, IdForwardAsOriginal},
    };
    // Kept from before the first round: the attached file must equal it, and after each round the
    // current message must still be the same text.
    const std::string raw = CurrentMessage.RawText;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxAnswers boxes(Answer);
        // A fresh request for each round, so that nothing the last preview wrote into it reaches
        // the next one.
        request = PreviewRequest{};
        request.ViewingServerMessage = c.serverMessage;
        const bool asAttachment = c.button == IdForwardAsAttachment;
        Shown shown;
        std::vector<Step> steps = ForwardSteps(c.fromBrowserView, c.button);
        for (Step& s : ComposeSteps(shown, "Have a look, Bob.")) steps.push_back(s);
        Run(std::move(steps));
        // The window: its caption, its own fields empty, the message's subject.
        EXPECT_EQ(shown.title, ProgramTitle + " - QUICK Forward - Theme: Default");
        EXPECT_EQ(shown.toName, "");
        EXPECT_EQ(shown.nick, "");
        EXPECT_EQ(shown.toAddress, "");
        EXPECT_EQ(shown.subject, "Quarterly report");
        EXPECT_FALSE(shown.attachments.empty());

        // ComposeSteps has raised `sent` for this round, so this is the message just sent and not
        // the next one.
        const int n = sent;
        ASSERT_TRUE(server.WaitForMessage(n, 3000)) << "nothing arrived";
        EXPECT_EQ(outcome.AnsweredFlag, 1);

        const std::string received = server.Message(n);
        EXPECT_TRUE(Contains(received, "Subject: Quarterly report\r\n")) << received.substr(0, 1500);
        const std::vector<AiosmtpdServer::Part> files = Attached(n);
        // Both bodies are read here, but a forward as attachment is checked by its plain text
        // alone; only a forward as original must also carry the page.
        const std::string plain = PartOfType(n, "text/plain"), html = PartOfType(n, "text/html");
        EXPECT_TRUE(Contains(plain, "Have a look, Bob.")) << plain;
        if (asAttachment) {
            // The stored file in the Att. field, the line about it in the editor.
            EXPECT_EQ(shown.attachments.rfind(ProgramFolder + "OM_Data\\MAILBOX\\Outbox\\Forward\\", 0), 0u)
                << shown.attachments;
            EXPECT_TRUE(ansi::EndsWithNoCase(shown.attachments, " Quarterly report.eml")) << shown.attachments;
            EXPECT_TRUE(Contains(shown.editor, "Attached is a message from Carol Smith. Subject: Quarterly report"))
                << shown.editor;
            // The original, byte for byte, and nothing else.
            ASSERT_EQ(files.size(), 1u);
            EXPECT_TRUE(ansi::EndsWithNoCase(files[0].fileName, " Quarterly report.eml")) << files[0].fileName;
            // Compared with the raw text and not with a parsed message, so a changed line end or a
            // rewritten header would show.
            EXPECT_EQ(files[0].bytes, raw);
        } else {
            // The original's attachments in the Att. field, its page's body in the editor.
            const std::string temp = ProgramFolder + "om_data\\om_system\\om_temp\\";
            // Both names stand in one field with a semicolon between them, in the order of the
            // message's parts.
            EXPECT_EQ(shown.attachments, temp + "report.pdf;" + temp + "photos.zip");
            // The editor's text is lowered first, so that tags in capitals are caught too. The
            // endings of head and title aren't looked for, as their openings are.
            for (const char* scaffold : {"<html", "<head", "<title", "<body", "</body", "</html"})
                EXPECT_FALSE(Contains(ansi::Lower(shown.editor), scaffold)) << scaffold << "\n" << shown.editor;
            EXPECT_TRUE(Contains(shown.editor, "The <b>report</b> and the photos are attached.")) << shown.editor;
            // The page went out whole with the note at its top; the PDF and the ZIP as they came.
            EXPECT_TRUE(Contains(html, "bgcolor=\"#FFFFEE\"")) << html;
            // Both places are looked up in the page that arrived, and both must exist before they
            // are compared: npos is the largest value, so a missing original would pass the LESS
            // THAN check.
            const size_t note = html.find("Have a look, Bob.");
            const size_t original = html.find("The <b>report</b> and the photos are attached.");
            ASSERT_NE(note, std::string::npos) << html;
            ASSERT_NE(original, std::string::npos) << html;
            EXPECT_LT(note, original);
            // The page's picture goes embedded, named in the page by its content id.
            const std::vector<AiosmtpdServer::Part> embedded = Embedded(n);
            ASSERT_EQ(embedded.size(), 1u);
            EXPECT_EQ(embedded[0].bytes, kGif);
            // The header has the id in angle brackets and the page's link has it without, so the
            // brackets come off before the search.
            EXPECT_TRUE(Contains(html, "cid:" + ansi::RemoveChars(embedded[0].contentId, "<>"))) << html;
            // While it is being edited, the page may point to the picture's file on this disk; no
            // such path may go out to the receiver.
            EXPECT_FALSE(Contains(html, ProgramFolder)) << html;
            // The picture isn't counted among the files: two attachments here and one embedded
            // part above make up all that the original carried.
            ASSERT_EQ(files.size(), 2u);
            EXPECT_EQ(files[0].fileName, "report.pdf");
            EXPECT_EQ(files[0].bytes, kPdf);
            EXPECT_EQ(files[1].fileName, "photos.zip");
            EXPECT_EQ(files[1].bytes, kZip);
        }
        EXPECT_EQ(CurrentMessage.RawText, raw);
    }
}

TEST_F(ForwardSend, AForwardAfterAReplyKeepsNothingOfTheReply) {
    BoxAnswers boxes(Answer);
    request.ViewingServerMessage = 0;
    Shown reply, original, attached;
    // F3 is the reply key. The reply is given the nickname Alice, so that a name left behind would
    // show up in the forwards.
    std::vector<Step> steps = {[](HWND preview) {
        testing_support::PressKey(GetDlgItem(preview, PreviewId::Text), VK_F3);
        return true;
    }};
    // The reply becomes message 1, the forward as original 2 and the forward as attachment 3. All
    // three run from one open preview, which is where leftovers of the reply could pass from one
    // compose window to the next.
    for (Step& s : ComposeSteps(reply, "Thanks, Carol.", "Alice")) steps.push_back(s);
    for (Step& s : ForwardSteps(false, IdForwardAsOriginal)) steps.push_back(s);
    for (Step& s : ComposeSteps(original, "For you, Bob.")) steps.push_back(s);
    for (Step& s : ForwardSteps(false, IdForwardAsAttachment)) steps.push_back(s);
    for (Step& s : ComposeSteps(attached, "Again, Bob.")) steps.push_back(s);
    Run(std::move(steps));

    EXPECT_EQ(reply.title, ProgramTitle + " - QUICK Reply - Theme: Default");
    for (const Shown* forward : {&original, &attached}) {
        EXPECT_EQ(forward->title, ProgramTitle + " - QUICK Forward - Theme: Default");
        EXPECT_EQ(forward->nick, "");
        EXPECT_EQ(forward->subject, "Quarterly report");
        EXPECT_FALSE(Contains(forward->editor, "Thanks, Carol.")) << forward->editor;
        EXPECT_FALSE(forward->attachments.empty());
    }
    // Waiting for the third is enough, as the messages are sent one after the other.
    ASSERT_TRUE(server.WaitForMessage(3, 3000)) << "not all three arrived";
    // The reply must name the original's Message-ID. This shows that the header is written at all,
    // and gives its absence in the two forwards a meaning.
    EXPECT_TRUE(Contains(server.Message(1), "In-Reply-To: <q1@example.com>")) << server.Message(1).substr(0, 800);
    for (int n : {2, 3}) {
        // Cut at the first empty line, so that only headers are searched; the original's own text
        // further down can't disturb the result.
        const std::string head = server.Message(n).substr(0, server.Message(n).find("\r\n\r\n"));
        EXPECT_FALSE(Contains(head, "In-Reply-To")) << head;
        EXPECT_TRUE(Contains(head, "Subject: Quarterly report\r\n")) << head;
    }
    // As original, the PDF and the ZIP go along as two files; as attachment, there is the one
    // stored message.
    EXPECT_EQ(Attached(2).size(), 2u);
    ASSERT_EQ(Attached(3).size(), 1u);
    EXPECT_EQ(Attached(3)[0].bytes, CurrentMessage.RawText);
}

// A message read on its server: the main window's Forward on the header row of a message that
// a real POP3 server holds, the preview it opens, and the forward sent as a user sends it.
class ForwardFromServer : public server_marks::Fixture {
protected:
    void SetUp() override {
        server_marks::Fixture::SetUp();
        testdlg::InitToolkit();
        SetAutoCursorEnabled(false);
        // Loading this library registers the rich edit window class; without it a dialog with such
        // a control can't be created.
        LoadLibraryA("riched32.dll");
        // CreateDirectoryA makes only the last folder of a path, so OM_System comes before its own
        // subfolders.
        for (const char* sub : {"OM_Data\\OM_System", "OM_Data\\OM_System\\ThemePics", "OM_Data\\OM_System\\om_temp",
                                "OM_Data\\OM_Groups", "OM_Data\\OM_Stationery", "OM_Data\\OM_Sounds",
                                "OM_Data\\OM_MailMe", "OM_Data\\Attached", "OM_Data\\mailbox\\Sent",
                                "OM_Data\\mailbox\\OUTBOX\\Forward"})
            CreateDirectoryA((folder + sub).c_str(), nullptr);
        ASSERT_TRUE(testing_support::CopyShippedThemes(folder));
        ProgramTitle = "Ostra Mail VOVU";
        // SetPathGroup1 sets the program's paths from `folder`. The rules file and the mailbox
        // folder chosen by the base fixture are kept aside and put back after it.
        const std::string rules = AppPaths.RulesPath, mailbox = AppPaths.CurrentMailboxFolder;
        SetPathGroup1(AppPaths, folder);
        AppPaths.RulesPath = rules;
        AppPaths.CurrentMailboxFolder = mailbox;
        AppPaths.LogFilePath = folder + "om-log.txt";
        ThemeEditor.ThemeEditorUsed = 0;
        ThemeScrollbarColors = ScrollbarColorSet{};
        // Runs after the shipped themes have been copied and the paths set.
        UpgradeThemeFile();
        CurrentThemeName = "Default";
        Settings.Name.YourTagOption = "3";
        Settings.Font.SaveToSentFolder = 0;
        Settings.Font.YourVCard = 0;
        testing_support::CancelAddressBookOpenings();
        SetComposeWindowStandIn(nullptr);
        SetForwardingStandIn(nullptr);
        // Lets a message read on the server open in the real preview window. TearDown takes it out
        // again, so that later tests don't open one.
        SetServerMessageViewer(OpenPreviewWindow);
        CommandLine.clear();
        OutgoingMessage.Subject.clear();
        // Cuts the waits of the POP3 code to a hundredth; TearDown sets them back to 100.
        Pop3.WaitPercent = 1;
        // A question that speaks of discarding gets Yes, and any other box gets OK.
        answer = [](const std::string& text) { return text.find("discard") != std::string::npos ? IDYES : IDOK; };
    }
    void TearDown() override {
        SetServerMessageViewer(nullptr);
        Pop3.WaitPercent = 100;
        server_marks::Fixture::TearDown();
    }
};

TEST_F(ForwardFromServer, AsAttachmentTheMessageReadOnTheServerGoesAttachedWhole) {
    ASSERT_TRUE(pop3peers::DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    const std::string message = Crlf(FixtureMessage());
    pop3peers::DovecotPeer dovecot;
    // The message is laid in the mailbox before the server starts. The same string is compared
    // with the received file at the end, so the line ends have to be CRLF from here on.
    dovecot.AddMessage(message);
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    AiosmtpdServer smtp([] {
        AiosmtpdServer::Options o;
        o.fourDigitPort = true;
        return o;
    }());
    ASSERT_TRUE(smtp.Start()) << smtp.Error();
    AddAccount(dovecot.Port(), dovecot.User(), dovecot.Password());
    testing_support::AddSendingAccount("Test Account", smtp.Port());
    ASSERT_TRUE(CheckAccount(1));
    ASSERT_EQ(1, ServerHeaderCount);
    // ForwardServerMessage takes no argument, so the current row of the main grid has to be set to
    // the message before the call.
    HeaderLists.MainGridCurrentRow = FindHeaderRow(HeaderLists.MainHeaderGrid, 1, 1);
    ASSERT_EQ(1, HeaderLists.MainGridCurrentRow);

    Shown shown;
    // Neither 0 nor 1, so that a step that never ran can't pass for an answer.
    int serverMessage = -1;
    std::vector<Step> steps = {ChooseStep(IdForwardAsAttachment), [&](HWND) {
                                   if (!VisibleCompose()) return false;
                                   // Read while the preview is still open, since its state and
                                   // request belong to that window. The step gives false until the
                                   // compose window is there, so the flag is taken after the
                                   // forward has begun.
                                   serverMessage = WindowState<PreviewWindowState>(Viewing.PreviewWindow)
                                                       ->request->ViewingServerMessage;
                                   return true;
                               }};
    for (Step& s : SendSteps(smtp, 1, shown, "From the server.")) steps.push_back(s);
    // Starts from the main window's command and not from OpenPreviewWindow, so the way from the
    // header row to the preview is tested as well.
    RunInPreview(std::move(steps), [] { ForwardServerMessage(); });

    EXPECT_EQ(shown.title, ProgramTitle + " - QUICK Forward - Theme: Default");
    EXPECT_EQ(serverMessage, 1);
    EXPECT_TRUE(ansi::EndsWithNoCase(shown.attachments, " Quarterly report.eml")) << shown.attachments;
    EXPECT_EQ(shown.subject, "Quarterly report");
    ASSERT_TRUE(smtp.WaitForMessage(1, 3000)) << "nothing arrived";
    const std::vector<AiosmtpdServer::Part> files = AttachedFiles(smtp, 1);
    ASSERT_EQ(files.size(), 1u);
    // The file has gone from the POP3 server through the preview and the SMTP server and must
    // still be the very bytes that were laid in at the start.
    EXPECT_EQ(files[0].bytes, message);
}

}  // namespace
