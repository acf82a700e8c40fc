// Deleting on the server and black-listing: which messages go and in what order, the report
// lines, the questions; and the commands on real grids and against POP3 servers.
#include <gtest/gtest.h>
#include <windows.h>
#include "receive/server_delete.h"

namespace {

// One row as the planning functions take it, with the grid left out. Only the marks matter in most
// tests, so the size has a default.
HeaderRowMarks Row(int account, int number, const std::string& del, const std::string& download = "",
                   long long octets = 100) {
    HeaderRowMarks r;
    r.Account = account;
    r.Number = number;
    r.DeleteMark = del;
    r.Download = download;
    r.Octets = octets;
    return r;
}

// Account and number are just filled in here; the Row field is what the selection hands back to
// tell which grid row it means.
HeaderRowMarks Listed(int row, const std::string& listMark, const std::string& senderMark) {
    HeaderRowMarks r = Row(1, row, "");
    r.Row = row;
    r.ListMark = listMark;
    r.SenderMark = senderMark;
    return r;
}

}  // namespace

TEST(DeletePlanning, MarkedMessagesGoHighestAccountAndNumberFirst) {
    std::vector<DeleteEntry> entries;
    // Both lists go into one plan. The unmarked 5 drops out, and so does the row with account 0
    // and number 0 although it carries "Del". A download mark of "OK" does not stand in the way.
    // That leaves 3, 7 and 12 of account 1 and 2 of account 2.
    EXPECT_EQ(PlanDeletion({Row(1, 3, "Del"), Row(1, 5, ""), Row(0, 0, "Del"), Row(1, 7, "Del", "OK")},
                           {Row(2, 2, "Del"), Row(1, 12, "Del")}, entries),
              DeletePlan::Ready);
    // The account counts before the number, and numbers are compared as numbers: as text, 7 would
    // come before 12.
    struct Want {
        int account, number;
    } want[] = {{2, 2}, {1, 12}, {1, 7}, {1, 3}};
    // The sizes must agree before the loop, which would otherwise read past the end of want.
    ASSERT_EQ(entries.size(), std::size(want));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Account, want[i].account) << i;
        EXPECT_EQ(entries[i].Number, want[i].number) << i;
    }
}

TEST(DeletePlanning, DownloadMarkRefusesAndNothingMarkedIsTold) {
    std::vector<DeleteEntry> entries;
    // One "D/L" in either list refuses the whole plan. The entries stay empty although message 1
    // could have been deleted by itself.
    EXPECT_EQ(PlanDeletion({Row(1, 1, "Del")}, {Row(1, 2, "Del", "D/L")}, entries), DeletePlan::DownloadMarked);
    EXPECT_TRUE(entries.empty());
    // A "Del" on the row with account 0 does not count as a marked message.
    EXPECT_EQ(PlanDeletion({Row(1, 1, ""), Row(0, 0, "Del")}, {}, entries), DeletePlan::NothingMarked);
    // Each number is set to the right in five columns. With five digits no gap is left, so 12 and
    // 12345 run together.
    EXPECT_EQ(DeleteEntryText(1, 7), "    1    7");
    EXPECT_EQ(DeleteEntryText(12, 12345), "   1212345");
}

TEST(Blacklisting, CandidatesKnownAndAlreadyListedSenders) {
    // Rows 1 and 7 have "BL" and a blank sender mark and are the candidates. Row 2 with "#" is
    // already listed, rows 3 and 4 are known senders, and rows 5 and 6 are passed over because
    // their list mark is not "BL".
    const std::vector<HeaderRowMarks> rows = {Listed(1, "BL", " "), Listed(2, "BL", "#"), Listed(3, "BL", "!"),
                                              Listed(4, "BL", "\xAE"), Listed(5, "", " "), Listed(6, "WL", " "),
                                              Listed(7, "BL", " ")};
    const BlacklistSelection s = SelectBlacklistCandidates(rows);
    ASSERT_EQ(s.Candidates.size(), 2u);
    EXPECT_EQ(s.Candidates[0].Row, 1);
    EXPECT_EQ(s.Candidates[1].Row, 7);
    EXPECT_EQ(s.AlreadyListed, 1);
    EXPECT_EQ(s.Known, 2);
    // The delete command's offer leaves out "#" and "!" only.
    EXPECT_EQ(BlacklistOfferCount(rows), 3);
}

TEST(Blacklisting, ReportLinesSqueezeOutEmptyOnes) {
    // The line for added addresses is there even for 0, then with "NO". The others appear only
    // above 0 and move up: in the second case black is 0, so the line for addresses not added
    // comes third instead of fourth. Each line picks singular or plural by its own number.
    struct Case {
        int added, domains, black, notAdded;
        std::array<std::string, 4> lines;
    } cases[] = {
        {1, 0, 1, 0, {"1 address is added to the Black List file.", "1 address was already in the Black List file.", "", ""}},
        {0, 2, 0, 1,
         {"NO addresses are added to the Black List file.", "2 addresses were already in the SPAMMING DOMAINS file.",
          "1 address is NOT added to the Black List file.", ""}},
        {3, 1, 2, 2,
         {"3 addresses are added to the Black List file.", "1 address was already in the SPAMMING DOMAINS file.",
          "2 addresses were already in the Black List file.", "2 addresses are NOT added to the Black List file."}},
    };
    for (const Case& c : cases) EXPECT_EQ(BlacklistReportLines(c.added, c.domains, c.black, c.notAdded), c.lines) << c.added;
}

TEST(Blacklisting, QuestionAndNoticeTexts) {
    // The number brings a blank of its own, hence the two blanks before it.
    EXPECT_EQ(DeleteQuestionText(1),
              "NOTE: Be careful! Once an email has been deleted\r\nFROM the SERVER, it cannot be recovered!\r\n\r\n"
              "Are you sure you want to delete  1 message?");
    EXPECT_EQ(DeleteQuestionText(3).substr(DeleteQuestionText(3).size() - 12), " 3 messages?");
    EXPECT_EQ(BlacklistOfferText(1), " 1 address is marked for blacklisting.\r\n\r\nDo you want to add  this address to the Black List file now?");
    EXPECT_EQ(BlacklistQuestionText(2), "Are you sure to blacklist\r\n\r\n 2 e-mail addresses?");
    // The first number is for senders already black-listed, the second for those in the address
    // book. Only the black-listed part ends with a line break, and with both at 0 there is no text
    // at all.
    EXPECT_EQ(BlacklistNoticeText(0, 1), " 1 sender is in your Address Book!");
    EXPECT_EQ(BlacklistNoticeText(2, 0), " 2 senders are already black-listed.\r\n");
    EXPECT_EQ(BlacklistNoticeText(0, 0), "");
}

// ---- The commands on real grids and against a POP3 server -------------------------------------

#include "support/pop3_peers.h"
#include "support/server_marks_fixture.h"
#include "support/program_folder.h"
#include "support/modal_driver.h"
#include "contacts/black_list_tools.h"
#include "egrid32pro.h"

namespace {

using pop3peers::MaildropPop3Server;
using server_marks::HeaderRow;

// Message i sits at index i - 1 and has i in its subject and body, so what is left on a server can
// be told by its text.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> m;
    for (int i = 1; i <= count; ++i)
        m.push_back("From: a@b.test\r\nSubject: message " + std::to_string(i) + "\r\n\r\nbody " + std::to_string(i) + "\r\n");
    return m;
}

class ServerMarks : public server_marks::Fixture {
protected:
    HeaderRow RowFor(MaildropPop3Server& server, int number, const std::string& del = "Del", int account = 1) {
        HeaderRow r;
        r.account = account;
        r.number = number;
        r.del = del;
        // The real size of that message, because DeleteCommand refuses a row whose size does not
        // match the server's. Numbers start at 1, so number must lie between 1 and the count of
        // messages.
        r.octets = static_cast<long long>(server.Messages()[number - 1].size());
        return r;
    }
    static std::vector<std::string> Deles(MaildropPop3Server& server) {
        // Kept in the order the server received them, so comparing this list checks the order of
        // deletion as well.
        std::vector<std::string> found;
        for (const std::string& c : server.Commands())
            if (c.compare(0, 4, "DELE") == 0) found.push_back(c);
        return found;
    }
    // The subjects of what is left on the server.
    static std::vector<std::string> Left(MaildropPop3Server& server) {
        // "message " is eight characters and the ninth is the digit. This holds for up to nine
        // messages; "message 10" would be cut to "message 1".
        std::vector<std::string> subjects;
        for (const std::string& m : server.Messages()) subjects.push_back(m.substr(m.find("message "), 9));
        return subjects;
    }
};

}  // namespace

TEST_F(ServerMarks, DownloadMarkRefusesBeforeAnythingIsSent) {
    MaildropPop3Server server(Numbered(2));
    AddAccount(server.Port());
    WaitingCounts[1] = 2;
    // Only message 2 has the download mark, but message 1 must not go either.
    HeaderRow both = RowFor(server, 2);
    both.download = "D/L";
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), both});
    DeleteCommand();
    // Not even a login: the marks are looked at before a connection is made.
    EXPECT_TRUE(server.Commands().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Download message(s) before deleting, please.");
    EXPECT_EQ(Left(server).size(), 2u);
}

TEST_F(ServerMarks, BlacklistAddsEachSenderOnceAndMarksItsRows) {
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.BlockedDomainsPath, "spam.test\r\n"));
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.BlackListPath, "old@x.test\r\n"));
    auto row = [](int number, const std::string& address, const std::string& listMark, const std::string& mark) {
        HeaderRow r;
        r.number = number;
        r.address = address;
        r.listMark = listMark;
        r.senderMark = mark;
        r.sender = "Sender " + std::to_string(number);
        return r;
    };
    // Row 1 is new and gets added. Row 2 is the same sender in capitals and is found in the list
    // that row 1 has just changed. Row 3 falls under the blocked domain, row 4 has no "BL", and
    // row 5 is a known sender.
    SetRows(HeaderLists.MainHeaderGrid, {row(1, "bob@new.test", "BL", " "), row(2, "BOB@new.test", "BL", " "),
                             row(3, "eve@spam.test", "BL", " "), row(4, "carl@z.test", "", " "),
                             row(5, "list@l.test", "BL", "!")});
    // The options window follows with the report; Done closes it.
    std::vector<std::string> shown;
    // The window is modal, so BlacklistCommand does not return until it closes. The driver has to
    // be in place before the command starts.
    ModalDriver options(BlackListToolsId::Done, [&](HWND dlg) {
        for (int i = 0; i < 4; ++i) shown.push_back(testing_support::TextOf(GetDlgItem(dlg, BlackListToolsId::ReportLine + i)));
        ModalDriver::Click(dlg, BlackListToolsId::Done);
    });
    BlacklistCommand();
    // If the window never came up, shown would be empty and the comparison below would mean
    // nothing.
    ASSERT_TRUE(options.Seen());
    EXPECT_EQ(shown, std::vector<std::string>(BlacklistReport.begin(), BlacklistReport.end()));

    std::string black;
    ASSERT_TRUE(testing_support::ReadBytes(AppPaths.BlackListPath, black));
    EXPECT_EQ(black, "old@x.test\r\n" + std::string("bob@new.test") + std::string(38, ' ') + "05 Mar 2007 09:14:37 Sender 1\r\n");
    // Rows 1 and 3 are marked for deletion and get the "#". Row 2 gets neither, although its
    // sender is now in the list, and row 5 keeps its "!".
    struct Want {
        int row;
        const char* del;
        const char* mark;
    } want[] = {{1, "Del", "#"}, {2, "", ""}, {3, "Del", "#"}, {4, "", ""}, {5, "", "!"}};
    for (const Want& w : want) {
        EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, w.row), w.del) << w.row;
        std::string mark = GridGetText(HeaderLists.MainHeaderGrid, 19, w.row);
        // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased as wanted.
        mark.erase(mark.find_last_not_of(' ') + 1);
        EXPECT_EQ(mark, w.mark) << w.row;
    }
    EXPECT_EQ(BlacklistReport[0], "1 address is added to the Black List file.");
    EXPECT_EQ(BlacklistReport[1], "1 address was already in the SPAMMING DOMAINS file.");
    EXPECT_EQ(BlacklistReport[2], "1 address was already in the Black List file.");
    EXPECT_EQ(BlacklistReport[3], "");
}

TEST_F(ServerMarks, BlacklistGoesOnThroughTheOptionsTheCheckAndTheMoveToTheFiles) {
    // One address of the domain to be moved, one line without an address and one address
    // elsewhere; the last two have to come through the move untouched.
    const std::string before = "old@spam.test      listed before\r\nno address on this line\r\nkeep@else.test\r\n";
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.BlackListPath, before));
    ASSERT_TRUE(testing_support::WriteBytes(AppPaths.BlockedDomainsPath, "blocked.test\r\n"));
    auto row = [](int number, const std::string& address) {
        HeaderRow r;
        r.number = number;
        r.address = address;
        r.listMark = "BL";
        r.sender = "Sender " + std::to_string(number);
        return r;
    };
    SetRows(HeaderLists.MainHeaderGrid, {row(1, "bob@spam.test"), row(2, "eve@Spam.test")});
    std::string reportLine, checkStatus, moveDomain;
    // The three windows follow one another inside the single BlacklistCommand call: Report leads
    // from the options to the check, and Ok from there to the move. All drivers must therefore be
    // waiting beforehand.
    ModalDriver options(BlackListToolsId::Done, [&](HWND dlg) {
        reportLine = testing_support::TextOf(GetDlgItem(dlg, BlackListToolsId::ReportLine));
        ModalDriver::Click(dlg, BlackListToolsId::Report);
    });
    ModalDriver check(BlackListToolsId::Start, [&](HWND dlg) {
        // Sent directly rather than clicked, so the check has been handled when the call returns
        // and the status can be read on the next line.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(BlackListToolsId::Start, BN_CLICKED), 0);
        checkStatus = testing_support::TextOf(GetDlgItem(dlg, BlackListToolsId::Status));
        ModalDriver::Click(dlg, BlackListToolsId::Ok);
    });
    ModalDriver move(BlackListToolsId::Move, [&](HWND dlg) {
        // Plays the notice the grid gives its window for a click on the first row. The record may
        // live on the stack because SendMessageA returns only after it has been handled.
        GridNotifyRecord click{};
        click.grid = GetDlgItem(dlg, BlackListToolsId::Grid);
        click.controlId = BlackListToolsId::Grid;
        click.code = GN_CLICK;
        click.column = 1;
        click.row = 1;
        SendMessageA(dlg, WM_NOTIFY, BlackListToolsId::Grid, reinterpret_cast<LPARAM>(&click));
        moveDomain = GridGetText(click.grid, 3, 1);
        ModalDriver::Click(dlg, BlackListToolsId::Move);
    });
    BlacklistCommand();
    EXPECT_TRUE(options.Seen() && check.Seen() && move.Seen());
    EXPECT_EQ(reportLine, "2 addresses are added to the Black List file.");
    EXPECT_EQ(checkStatus, "Done!");
    EXPECT_EQ(moveDomain, "spam.test");
    const std::string listed = before + "bob@spam.test" + std::string(37, ' ') + "05 Mar 2007 09:14:37 Sender 1\r\n" +
                               "eve@Spam.test" + std::string(37, ' ') + "05 Mar 2007 09:14:37 Sender 2\r\n";
    // The backup is the list as it stood after the two new addresses were added and before the
    // move took anything out. 13 characters and 37 blanks again make 50.
    EXPECT_EQ(testing_support::FileOrMissing(folder + "om-black.bak"), listed);
    // All three addresses at spam.test are gone, the old one included. The domain now stands for
    // them and is written once, in small letters, although one address had it as Spam.test.
    EXPECT_EQ(testing_support::FileOrMissing(AppPaths.BlackListPath), "no address on this line\r\nkeep@else.test\r\n");
    EXPECT_EQ(testing_support::FileOrMissing(AppPaths.BlockedDomainsPath), "blocked.test\r\nspam.test\r\n");
    EXPECT_EQ(answerer.DoneNotices(), 1);
}

TEST_F(ServerMarks, DeleteRemovesExactlyTheMarkedMessagesHighestFirst) {
    MaildropPop3Server server(Numbered(5));
    AddAccount(server.Port());
    WaitingCounts[1] = 5;
    GridSetText(AccountsList.AccountsGrid, 2, 1, "5");
    // The marks are spread over both grids, each with an unmarked row beside it. The deletion has
    // to join them: 4 from the known senders goes before 2 from the main grid.
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 2), RowFor(server, 3, "")});
    SetRows(HeaderLists.KnownHeaderGrid, {RowFor(server, 4), RowFor(server, 5, "")});
    // Yes to everything except the offer to check again, which would otherwise change what the
    // command returns.
    answer = [](const std::string& text) { return text.find("Check again") != std::string::npos ? IDNO : IDYES; };

    const int checkAgain = DeleteCommand();

    EXPECT_EQ(Deles(server), (std::vector<std::string>{"DELE 4", "DELE 2"}));
    EXPECT_EQ(Left(server), (std::vector<std::string>{"message 1", "message 3", "message 5"}));
    // Five were waiting and two have gone, so the accounts grid is brought up to date without
    // asking the server again.
    EXPECT_EQ(GridGetText(AccountsList.AccountsGrid, 2, 1), "3");
    EXPECT_EQ(ServerHeaderCount, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], DeleteQuestionText(2));
    EXPECT_EQ(boxes[1], "Done!\r\n\r\nCheck again..?");
    EXPECT_EQ(checkAgain, 0);
}

TEST_F(ServerMarks, TwoAccountsEachLoggedInOnceAndAnsweringNoDeletesNothing) {
    MaildropPop3Server first(Numbered(7)), second(Numbered(2));
    AddAccount(first.Port());
    AddAccount(second.Port());
    WaitingCounts[1] = 7;
    WaitingCounts[2] = 2;
    // The rows of account 1 stand on both sides of the one for account 2. Taken in grid order,
    // account 1 would need two logins; sorted by account, one is enough.
    SetRows(HeaderLists.MainHeaderGrid, {RowFor(first, 3), RowFor(second, 2, "Del", 2), RowFor(first, 7)});

    answer = [](const std::string&) { return IDNO; };
    DeleteCommand();
    // The question comes before any connection, so a No leaves both servers without a single
    // command.
    EXPECT_TRUE(first.Commands().empty());
    EXPECT_TRUE(second.Commands().empty());

    answer = [](const std::string& text) { return text.find("Check again") != std::string::npos ? IDNO : IDYES; };
    // The No left the rows and their marks in place, so the same command can run again without
    // setting them up anew.
    DeleteCommand();
    EXPECT_EQ(Deles(first), (std::vector<std::string>{"DELE 7", "DELE 3"}));
    EXPECT_EQ(Deles(second), (std::vector<std::string>{"DELE 2"}));
    auto users = [](MaildropPop3Server& s) {
        int n = 0;
        // The comparison adds 1 for each command that begins with USER, which gives the number of
        // logins.
        for (const std::string& c : s.Commands()) n += c.compare(0, 4, "USER") == 0;
        return n;
    };
    EXPECT_EQ(users(first), 1);
    EXPECT_EQ(users(second), 1);
    EXPECT_EQ(Left(first).size(), 5u);
    EXPECT_EQ(Left(second), (std::vector<std::string>{"message 1"}));
}

TEST_F(ServerMarks, RefusalsStopTheDeletionAndKeepTheRows) {
    // Both cases stop at message 2, after 3 has been deleted and before 1 is tried. In the first
    // the server turns the DELE down. In the second the row's size is 5 more than the message has,
    // so DELE 2 is never sent.
    struct Case {
        const char* name;
        int refuseDele;
        long long octetsDelta;  // for message 2's row
        std::vector<std::string> deles;
        std::vector<std::string> left;
        const char* told;
    } cases[] = {
        {"DELE refused", 2, 0, {"DELE 3", "DELE 2"}, {"message 1", "message 2"}, "Server error : -ERR cannot delete"},
        {"another message under the number", 0, 5, {"DELE 3"}, {"message 1", "message 2"},
         "is not the message that was listed"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        MaildropPop3Server server(Numbered(3));
        server.RefuseDele = c.refuseDele;
        // The cases share one fixture. Without this the second server would become account 2,
        // while the rows speak of account 1.
        DeleteFileA(AccountFilePath.c_str());
        AddAccount(server.Port());
        WaitingCounts[1] = 3;
        ServerHeaderCount = 0;
        HeaderRow second = RowFor(server, 2);
        second.octets += c.octetsDelta;
        SetRows(HeaderLists.MainHeaderGrid, {RowFor(server, 1), second, RowFor(server, 3)});
        answer = nullptr;
        DeleteCommand();
        EXPECT_EQ(Deles(server), c.deles) << c.name;
        EXPECT_EQ(Left(server), c.left) << c.name;
        // Nothing is cleared after a refusal. All three rows keep their "Del", even the one whose
        // message has already been deleted.
        EXPECT_EQ(ServerHeaderCount, 3) << c.name;
        for (int row = 1; row <= 3; ++row) EXPECT_EQ(GridGetText(HeaderLists.MainHeaderGrid, 4, row), "Del") << c.name << row;
        ASSERT_EQ(boxes.size(), 2u) << c.name;
        // The first box is the question, the second tells why the deletion stopped.
        EXPECT_NE(boxes[1].find(c.told), std::string::npos) << c.name << ": " << boxes[1];
        // The server goes away at the end of this pass, so no account may count as logged in when
        // the next one starts.
        Pop3.SessionAccount = -1;
    }
}

// ---- Against Dovecot ----------------------------------------------------------------------------


TEST_F(ServerMarks, DovecotLosesExactlyTheMarkedMessages) {
    ASSERT_TRUE(pop3peers::DovecotPeer::Available()) << "Dovecot is missing (make test installs it)";
    pop3peers::DovecotPeer dovecot;
    const std::vector<std::string> files = Numbered(6);
    // Added in order, so that Dovecot's numbers 1 to 6 match the rows below.
    for (const std::string& f : files) dovecot.AddMessage(f);
    ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
    AddAccount(dovecot.Port(), dovecot.User(), dovecot.Password());
    WaitingCounts[1] = 6;
    auto row = [&](int n, const std::string& del) {
        HeaderRow r;
        r.number = n;
        r.del = del;
        // The texts have CR LF line ends throughout, so their length is the size in octets a POP3
        // server counts.
        r.octets = static_cast<long long>(files[n - 1].size());
        return r;
    };
    SetRows(HeaderLists.MainHeaderGrid, {row(1, ""), row(2, "Del"), row(5, "Del")});
    // The rows are not in the order of their numbers here, so going by position instead of number
    // would delete the wrong message.
    SetRows(HeaderLists.KnownHeaderGrid, {row(3, ""), row(6, "Del"), row(4, "")});
    answer = [](const std::string& text) { return text.find("Check again") != std::string::npos ? IDNO : IDYES; };
    DeleteCommand();
    EXPECT_EQ(dovecot.RemainingMessages(), (std::vector<int>{1, 3, 4})) << dovecot.LogText();
    EXPECT_EQ(boxes.back(), "Done!\r\n\r\nCheck again..?");
}
