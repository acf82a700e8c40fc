// Sending the outbox from the mailbox list: the send-mode chooser driven as a user would, a
// real SMTP server receiving the messages, the sent files leaving the outbox.
#include <algorithm>
#include <cstring>

#include "decode/header_fields.h"
#include "mailbox/current_message.h"
#include "mailbox_fixture.h"
#include "receive/accounts.h"
#include "send/outbox_envelope.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "support/sending_account.h"
#include "support/smtp_peers.h"
#include "toolkit/process.h"
#include "viewing/outbox_sending.h"

using namespace mailbox_test;
using testing_support::AiosmtpdServer;


namespace {

class OutboxSending : public MailboxFixture {
protected:
    void SetUp() override {
        MailboxFixture::SetUp();
        AppPaths.LogFilePath = folder + "om-log.txt";
        AccountFilePath = folder + "om-srv50.dat";
        Settings.Font.SendDontAsk = 0;
        Settings.Font.SaveToSentFolder = 0;
        Settings.Font.SaveToSentFolder2 = 0;
        Settings.Font.YourVCard = 0;
        Settings.Options.OutBoxNumber = 0;
        OutgoingMessage.LogReplies = 0;
    }

    void AddAccount(int port) { testing_support::AddSendingAccount("Home Account", port); }

    // Three outbox files, oldest first, to Bob Stone, Cy and Di, as the builder writes them.
    std::vector<std::string> WriteOutbox() {
        const char* names[] = {"Bob Stone", "Cy", "Di"};
        const char* subjects[] = {"First", "Second", "Third"};
        std::vector<std::string> paths;
        for (int i = 0; i < 3; ++i) {
            OutboxEnvelope e;
            e.toName = names[i];
            e.toAddress = std::string("to") + char('a' + i) + "@example.org";
            e.yourName = "Ann Lee";
            e.yourAddress = "ann@example.org";
            e.subject = subjects[i];
            e.smtp = "Home Account";
            std::string text;
            for (const std::string& line : OutboxEnvelopeLines(e)) text += line + "\r\n";
            text += std::string("<HTML><body><p>Body of ") + subjects[i] + "</p></body></HTML>\r\n";
            paths.push_back(Write(outbox, "09-01-0" + std::to_string(i + 1) + " 10000" + std::to_string(i) + ".htm", text));
        }
        return paths;
    }

    // Opens the chooser through the list's Send and answers it.
    void Send(int button, const std::string& limit, bool keepCopy) {
        WindowWatch::When(IdOutboxSendAll, [=](HWND chooser) {
            SetDlgItemTextA(chooser, IdOutboxLimit, limit.c_str());
            CheckDlgButton(chooser, IdOutboxKeepCopy, keepCopy ? BST_CHECKED : BST_UNCHECKED);
            WindowWatch::Press(chooser, button);
        });
        SendOutboxMessages(host, list);
    }

    int SentCopies() const {
        int n = 0;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((sent + "*.eml").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return 0;
        do ++n;
        while (FindNextFileA(h, &found));
        FindClose(h);
        return n;
    }
};

std::string SubjectOf(const std::string& message) {
    const size_t at = message.find("Subject: ");
    return at == std::string::npos ? "" : message.substr(at + 9, message.find('\r', at) - at - 9);
}

}  // namespace

TEST_F(OutboxSending, ModesSendTheChosenFilesOldestFirst) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;  // what the account record holds
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount(server.Port());
    struct Case {
        const char* name;
        int button;
        std::string limit;
        int highlighted;
        std::vector<std::string> sent;  // subjects, in order
        std::vector<int> left;          // outbox files still there
        int doneBoxes;                  // "Done!" notices shown
    };
    const Case cases[] = {
        {"highlighted", IdOutboxSendHighlighted, "", 2, {"Second"}, {0, 2}, 0},
        {"all", IdOutboxSendAll, "", 0, {"First", "Second", "Third"}, {}, 1},
        {"number 2", IdOutboxSendNumber, "2", 0, {"First", "Second"}, {2}, 1},
        {"number 5, above the waiting count", IdOutboxSendNumber, "5", 0, {"First", "Second", "Third"}, {}, 1},
    };
    int received = 0, copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> paths = WriteOutbox();
        OpenList(outbox);
        list.MailboxGridRow = c.highlighted;
        Settings.Font.SendDontAsk = 1;
        Settings.Font.SaveToSentFolder = 0;
        OutgoingMessage.InReplyTo = "stale.id@example.net";
        int doneNotices = -1;
        {
            BoxAnswers boxes;  // no message box, only the "Done!" notice
            Send(c.button, c.limit, true);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
            doneNotices = boxes.DoneNotices();
        }

        for (size_t i = 0; i < c.sent.size(); ++i) {
            ASSERT_TRUE(server.WaitForMessage(received + 1 + static_cast<int>(i)));
            const std::string message = server.Message(received + 1 + static_cast<int>(i));
            EXPECT_EQ(SubjectOf(message), c.sent[i]);
            EXPECT_EQ(message.find("stale.id"), std::string::npos);
            EXPECT_NE(message.find("Body of " + c.sent[i]), std::string::npos);
        }
        received += static_cast<int>(c.sent.size());
        EXPECT_EQ(server.MessageCount(), received);
        // No sending progress window outlives the send once the window's loop runs again.
        for (int i = 0; i < 20; ++i) PumpMessages(5);
        EXPECT_EQ(testing_support::ThreadWindowWith(4001), nullptr);
        // The list shows the files that stayed, and none that went (an empty list has one blank row).
        std::vector<std::string> listed, stayed;
        for (const std::string& name : Names())
            if (!name.empty()) listed.push_back(name);
        for (int i : c.left) stayed.push_back(NameOf(paths[i]));
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, stayed);
        for (int i = 0; i < 3; ++i) {
            const bool stays = std::find(c.left.begin(), c.left.end(), i) != c.left.end();
            EXPECT_EQ(Exists(paths[i]), stays) << paths[i];
            if (stays) DeleteFileA(paths[i].c_str());
        }
        copies += static_cast<int>(c.sent.size());
        EXPECT_EQ(SentCopies(), copies);
        EXPECT_EQ(Settings.Font.SaveToSentFolder, 0);
        EXPECT_EQ(Settings.Font.SaveToSentFolder2, 1);
        EXPECT_EQ(Settings.Options.OutBoxNumber, c.limit.empty() ? 0 : std::stoi(c.limit));
        EXPECT_EQ(doneNotices, c.doneBoxes);
    }
    // The first message went to Bob Stone, his two-word name and "@" back from the file.
    ASSERT_GE(server.MessageCount(), 2);
    EXPECT_NE(server.Message(2).find("Bob Stone"), std::string::npos) << server.Message(2);
    EXPECT_EQ(server.Envelope(2)[1], "RCPT TO:toa@example.org");
}

TEST_F(OutboxSending, ARefusedMessageStopsTheBatchAndEveryFileStays) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    options.finalReply = "554 5.7.1 rejected";
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount(server.Port());
    const std::vector<std::string> paths = WriteOutbox();
    OpenList(outbox);
    std::vector<std::string> shown;
    int doneNotices = -1;
    {
        BoxAnswers boxes({"OK", "OK"});
        Send(IdOutboxSendAll, "", true);
        shown = boxes.Texts();
        doneNotices = boxes.DoneNotices();
    }
    // The sender's two notices of the refusal, each with the server's words; the batch went no
    // further than the first message.
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
    for (const std::string& text : shown) EXPECT_NE(text.find("554 5.7.1 rejected"), std::string::npos) << text;
    EXPECT_EQ(doneNotices, 0);
    for (const std::string& path : paths) EXPECT_TRUE(Exists(path)) << path;
    EXPECT_EQ(SentCopies(), 0);
}

// A stored message to a name outside ASCII goes out with its subject and the addressee's name as
// encoded words: the email package reads them as typed, and so does the program from its own
// sent copy.
TEST_F(OutboxSending, NamesAndSubjectsOutsideAsciiArriveAsTyped) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount(server.Port());
    OutboxEnvelope e;
    e.toName = "J\xFCrgen M\xFCller";
    e.toAddress = "juergen@example.de";
    e.yourName = "Ann Lee";
    e.yourAddress = "ann@example.org";
    e.subject = "Gr\xFC\xDF" "e aus M\xFCnchen";
    e.smtp = "Home Account";
    std::string text;
    for (const std::string& line : OutboxEnvelopeLines(e)) text += line + "\r\n";
    const std::string path = Write(outbox, "09-01-01 100000.htm", text + "<HTML><body><p>Servus</p></body></HTML>\r\n");
    OpenList(outbox);
    {
        BoxAnswers boxes;
        Send(IdOutboxSendAll, "", true);
    }
    ASSERT_TRUE(server.WaitForMessage(1));
    const std::map<std::string, std::string> read = server.HeaderTexts(1);
    EXPECT_EQ(read.count("Subject") ? read.at("Subject") : "", "Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen");
    EXPECT_EQ(read.count("To-name") ? read.at("To-name") : "", "J\xC3\xBCrgen M\xC3\xBCller");
    EXPECT_FALSE(Exists(path));

    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((sent + "*.eml").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    std::string copy;
    ASSERT_TRUE(testing_support::ReadBytes(sent + found.cFileName, copy));
    EXPECT_EQ(GetAddresseeName(copy), e.toName);
    EXPECT_EQ(GetMessageSubject(copy), e.subject);
}

// Every text of the chooser shows whole: each control is as wide as its text measured in its
// own font (a check box also holds its box and the gap before the text), and lies inside the
// chooser.
TEST_F(OutboxSending, TheChoosersTextsShowWhole) {
    bool ran = false;
    WindowWatch::When(IdOutboxSendAll, [&](HWND chooser) {
        ran = true;
        RECT client;
        GetClientRect(chooser, &client);
        struct Row {
            int id;
            const char* text;
            int besides;  // what the control draws beside its text
        } rows[] = {
            {IdOutboxSendHighlighted, "Send High-lighted Message Only", 0},
            {IdOutboxSendAll, "Send All Message", 0},
            {IdOutboxLimitLabel, "Limit:", 0},
            {IdOutboxSendNumber, "Send A Number Of Messages", 0},
            {IdOutboxKeepCopy, "Store a copy of each message in the SENT box", GetSystemMetrics(SM_CXMENUCHECK) + 2},
            {IdOutboxCancel, "Cancel", 0},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.text);
            HWND control = GetDlgItem(chooser, r.id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(testing_support::TextOf(control), r.text);
            HDC dc = GetDC(control);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
            SIZE text{};
            GetTextExtentPoint32A(dc, r.text, static_cast<int>(strlen(r.text)), &text);
            SelectObject(dc, old);
            ReleaseDC(control, dc);
            RECT place;
            GetWindowRect(control, &place);
            MapWindowPoints(nullptr, chooser, reinterpret_cast<POINT*>(&place), 2);
            EXPECT_GE(place.right - place.left, text.cx + r.besides);
            EXPECT_GE(place.left, 0);
            EXPECT_LE(place.right, client.right);
        }
        WindowWatch::Press(chooser, IdOutboxCancel);
    });
    EXPECT_EQ(ChooseOutboxSendMode(host), OutboxSendMode::Cancelled);
    EXPECT_TRUE(ran);
}
