// Replying the whole road: a message in a row of the mailbox list opened in the real preview
// window, F3, the real compose window sent with Send Now to a real SMTP server, the message that
// arrived read back by Python's email package, and the row marked replied.
#include "mailbox_fixture.h"
#include "send_road.h"

#include <algorithm>
#include <map>

#include "mailbox/viewer_state.h"

using namespace mailbox_test;
using namespace sendroad;
namespace Col = MailboxColumn;

namespace {

class ReplySend : public MailboxFixture {
protected:
    void SetUp() override {
        MailboxFixture::SetUp();
        if (HasFatalFailure()) return;
        testdlg::InitToolkit();
        ASSERT_TRUE(server.Start()) << server.Error();
        PrepareSendingProgram(folder, server.Port());
        if (HasFatalFailure()) return;
        SetMailboxViewer(nullptr);
        // However slow the machine, only the reply marks the row.
        SetMailboxViewingClock([] { return 0.0; });
        Viewing = ViewingState{};
    }
    void TearDown() override {
        SetMailboxViewer(nullptr);
        SetMailboxViewingClock(nullptr);
        MailboxFixture::TearDown();
    }

    AiosmtpdServer server{[] {
        AiosmtpdServer::Options o;
        o.fourDigitPort = true;
        return o;
    }()};
};

}  // namespace

TEST_F(ReplySend, ARowsMessageRepliedToFromThePreviewArrivesAndTheRowShowsItReplied) {
    Write(inbox, StoredName("--", 2, 10, '3', "Quarterly plans"),
          "From: Carol Smith <carol@example.com>\r\nTo: me@here.test\r\nSubject: Quarterly plans\r\n"
          "Date: Fri, 02 Jan 2009 10:00:00 +0000\r\nMessage-ID: <plans7@example.com>\r\n"
          "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n"
          "Shall we meet on Monday?\r\n");
    Write(inbox, StoredName("--", 1, 10, '3', "Older"),
          MessageText("Dora Vale <dora@x.test>", "Older", "Thu, 01 Jan 2009 10:00:00 +0000"));
    OpenList(inbox);
    ASSERT_EQ(Rows(), 2);
    ASSERT_EQ(Cell(Col::Subject, 1), "Quarterly plans");
    const std::string viewed = Cell(Col::Path, 1);

    BoxAnswers boxes(Answer);
    Shown shown;
    std::string header;
    std::vector<Step> steps = {[&header](HWND preview) {
        if (!Viewing.PreviewShown) return false;
        header = testing_support::TextOf(GetDlgItem(preview, PreviewId::Header));
        testing_support::PressKey(GetDlgItem(preview, PreviewId::Text), VK_F3);
        return true;
    }};
    for (Step& s : SendSteps(server, 1, shown, "Monday suits me.\r\n", "", true)) steps.push_back(s);
    // The row's Open picture, clicked as a user opens the message.
    RunInPreview(std::move(steps), [this] { Notify(GN_CLICK, Col::Open, 1); });

    EXPECT_EQ(header, "From: Carol Smith.  Subject: Quarterly plans");
    EXPECT_EQ(shown.title, ProgramTitle + " - QUICK Reply - Theme: Default");
    EXPECT_EQ(shown.toAddress, "carol@example.com");
    EXPECT_EQ(shown.subject, "Re: Quarterly plans");
    EXPECT_TRUE(Contains(shown.editor, "Shall we meet on Monday?")) << shown.editor;

    ASSERT_TRUE(server.WaitForMessage(1, 3000)) << "nothing arrived";
    const std::map<std::string, std::string> headers = server.HeaderTexts(1);
    EXPECT_EQ(headers.at("Subject"), "Re: Quarterly plans");
    EXPECT_TRUE(Contains(headers.at("To"), "carol@example.com")) << headers.at("To");
    EXPECT_TRUE(Contains(headers.at("From"), "ann@example.org")) << headers.at("From");
    const std::string received = server.Message(1);
    EXPECT_TRUE(Contains(received, "In-Reply-To: <plans7@example.com>")) << received.substr(0, 800);
    std::string plain;
    for (const AiosmtpdServer::Part& p : server.Parts(1))
        if (p.contentType == "text/plain" && p.fileName.empty()) plain = p.bytes;
    EXPECT_TRUE(Contains(plain, "Monday suits me.")) << plain;
    EXPECT_TRUE(Contains(plain, "Shall we meet on Monday?")) << plain;
    const std::vector<std::string> envelope = server.Envelope(1);
    EXPECT_NE(std::find(envelope.begin(), envelope.end(), "RCPT TO:carol@example.com"), envelope.end())
        << testing::PrintToString(envelope);

    // The row: its file renamed read and replied, the tick in the Replied column; the other row as it was.
    const std::string replied = Cell(Col::Path, 1);
    EXPECT_EQ(NameOf(replied).substr(0, 2), "__");
    EXPECT_EQ(NameOf(replied).substr(2), NameOf(viewed).substr(2));
    EXPECT_TRUE(Exists(replied));
    EXPECT_FALSE(Exists(viewed));
    EXPECT_EQ(PictureAt(Col::Replied, 1), list.pictures.Get("TICK_BMP"));
    EXPECT_EQ(PictureAt(Col::Replied, 2), nullptr);
    EXPECT_EQ(NameOf(Cell(Col::Path, 2)).substr(0, 2), "--");
}
