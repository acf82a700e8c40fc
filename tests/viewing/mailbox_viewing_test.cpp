// Viewing from the mailbox list with a viewer that stands for the preview window: what each
// closing leaves on the viewed file (read, replied, "Del"), stepping up and down, the 6-second
// rule on a clock the test moves, the outbox untouched, and the viewed-folders file.
#include "mailbox_fixture.h"

#include "mailbox/viewer_state.h"

using namespace mailbox_test;
namespace Col = MailboxColumn;

namespace {

// What the stand-in viewer does at each opening: how long the user looks, what is asked for.
struct Closing {
    double seconds = 1;
    int del = 0, up = 0, down = 0, browserUp = 0, browserDown = 0, reply = 0;
};

double g_now = 1000;
std::vector<Closing> g_script;
std::vector<std::string> g_opened;  // CurrentFilePath at each opening
std::vector<std::string> g_texts;   // the loaded raw text

// What each opening was given.
struct Given {
    int sent, mailboxWindow, server;
    std::string priority;
    char flag;
    bool relists;
    bool operator==(const Given&) const = default;
};
std::vector<Given> g_given;
std::vector<std::pair<int, int>> g_browserGiven;  // the browser Up and Down each opening was given

double TestClock() { return g_now; }

ViewerOutcome ScriptedViewer(HWND, PreviewRequest& request) {
    g_given.push_back({request.ViewingSentMail, request.MailboxWindowOpen, request.ViewingServerMessage,
                       request.ViewedPriorityText, request.ViewedFlagLetter, static_cast<bool>(request.RelistMailbox)});
    g_browserGiven.push_back({request.BrowserUp, request.BrowserDown});
    g_opened.push_back(CurrentFilePath);
    g_texts.push_back(CurrentMessage.RawText);
    if (g_script.empty()) return {};
    const Closing c = g_script.front();
    g_script.erase(g_script.begin());
    g_now += c.seconds;
    ViewerOutcome outcome;
    outcome.Delete = c.del;
    outcome.PreviewUp = c.up;
    outcome.PreviewDown = c.down;
    outcome.BrowserUp = c.browserUp;
    outcome.BrowserDown = c.browserDown;
    outcome.AnsweredFlag = c.reply;
    return outcome;
}

class MailboxViewing : public MailboxFixture {
protected:
    void SetUp() override {
        MailboxFixture::SetUp();
        SetMailboxViewer(ScriptedViewer);
        SetMailboxViewingClock(TestClock);
    }
    void TearDown() override {
        SetMailboxViewer(nullptr);
        SetMailboxViewingClock(nullptr);
        MailboxFixture::TearDown();
    }
    // Five new messages, the newest (row 1) "M5".
    void FiveMessages(const std::string& in, const char* extension = ".eml") {
        for (int day = 1; day <= 5; ++day) {
            std::string name = StoredName("--", day, 10, '3', "M" + std::to_string(day));
            name = name.substr(0, name.size() - 4) + extension;
            Write(in, name, MessageText("a@x.test", "M" + std::to_string(day),
                                        "Thu, 0" + std::to_string(day) + " Jan 2009 10:00:00 +0000"));
        }
    }
};

}  // namespace

TEST_F(MailboxViewing, EachClosingLeavesItsMarksOnTheFileTheRowAndTheIndex) {
    struct Case {
        const char* what;
        int row;
        std::vector<Closing> script;
        std::vector<int> openedRows;
        // Marks of rows 1 to 5 afterwards ("--" new, "_-" read, "__" replied) and Del marks.
        std::vector<std::string> marks;
        std::vector<std::string> dels;
    } cases[] = {
        {"closed within 6 seconds", 2, {{6.0}}, {2}, {"--", "--", "--", "--", "--"}, {"", "", "", "", ""}},
        {"closed after 7 seconds", 2, {{7.0}}, {2}, {"--", "_-", "--", "--", "--"}, {"", "", "", "", ""}},
        {"a reply went out", 1, {{Closing{1, 0, 0, 0, 0, 0, 1}}}, {1}, {"__", "--", "--", "--", "--"}, {"", "", "", "", ""}},
        {"mark and go down on row 3", 3, {{Closing{1, 1, 0, 1}}, {1}}, {3, 4},
         {"--", "--", "_-", "--", "--"}, {"", "", "Del", "", ""}},
        {"down on the last row", 5, {{Closing{1, 1, 0, 1}}}, {5}, {"--", "--", "--", "--", "_-"}, {"", "", "", "", "Del"}},
        {"up on the first row", 1, {{Closing{1, 0, 1}}}, {1}, {"_-", "--", "--", "--", "--"}, {"", "", "", "", ""}},
        {"browser up, then down twice", 3, {{Closing{1, 0, 0, 0, 1}}, {Closing{1, 0, 0, 0, 0, 1}}, {Closing{8, 0, 0, 0, 0, 1}}, {1}},
         {3, 2, 3, 4}, {"--", "_-", "_-", "--", "--"}, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::DeleteTree(inbox);
        CreateDirectoryA(inbox.c_str(), nullptr);
        FiveMessages(inbox);
        OpenList(inbox);
        g_script = c.script;
        g_opened.clear();
        g_texts.clear();
        std::vector<std::string> before;
        for (int row = 1; row <= 5; ++row) before.push_back(Cell(Col::Path, row));
        ViewSelectedMessages(list, c.row);
        // The files opened, by their names after the marks (a viewed file may have been renamed).
        std::vector<std::string> opened, expectedOpened;
        for (int row : c.openedRows) expectedOpened.push_back(NameOf(before[static_cast<size_t>(row - 1)]).substr(2));
        for (const std::string& path : g_opened) opened.push_back(NameOf(path).substr(2));
        EXPECT_EQ(opened, expectedOpened);
        ASSERT_FALSE(g_texts.empty());
        EXPECT_NE(g_texts[0].find("Subject: M"), std::string::npos);
        EXPECT_TRUE(CurrentMessage.RawText.empty());
        const std::string index = Index(inbox);
        for (int row = 1; row <= 5; ++row) {
            SCOPED_TRACE(row);
            const std::string path = Cell(Col::Path, row);
            const std::string name = NameOf(path);
            EXPECT_EQ(name.substr(0, 2), c.marks[static_cast<size_t>(row - 1)]);
            EXPECT_EQ(name.substr(2), NameOf(before[static_cast<size_t>(row - 1)]).substr(2));
            EXPECT_TRUE(Exists(path));
            EXPECT_NE(index.find("\"" + path + "\""), std::string::npos);
            EXPECT_EQ(PictureAt(Col::Open, row), list.pictures.Get(name[0] == '_' ? "OPEN_BMP" : "OPENNOW_BMP"));
            EXPECT_EQ(PictureAt(Col::Replied, row), name[1] == '_' ? list.pictures.Get("TICK_BMP") : nullptr);
            const std::string del = Cell(Col::Del, row);
            EXPECT_EQ(del == " " ? "" : del, c.dels[static_cast<size_t>(row - 1)]);
        }
    }
}

TEST_F(MailboxViewing, OutboxFilesKeepTheirNamesAndViewedFoldersAreCounted) {
    FiveMessages(outbox, ".htm");
    OpenList(outbox);
    std::vector<std::string> before = Column(Col::Path);
    g_script = {Closing{9, 1, 0, 1}, Closing{1, 0, 0, 0, 0, 0, 1}};
    g_opened.clear();
    ViewSelectedMessages(list, 1);
    EXPECT_EQ(g_opened.size(), 2u);
    EXPECT_EQ(Column(Col::Path), before);
    for (const std::string& path : before) EXPECT_TRUE(Exists(path));
    EXPECT_EQ(Cell(Col::Del, 1), "Del");

    FiveMessages(inbox);
    OpenList(inbox);
    g_script = {{1}};
    ViewSelectedMessages(list, 2);
    std::string outboxFolder = outbox.substr(0, outbox.size() - 1), inboxFolder = inbox.substr(0, inbox.size() - 1);
    for (char& ch : outboxFolder) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    for (char& ch : inboxFolder) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(testing_support::FileOrMissing(AppPaths.MostUsedMailboxesPath),
              "\"" + outboxFolder + "\",\"2\"\r\n\"" + inboxFolder + "\",\"1\"\r\n");

    // A row whose file has gone: the message names the file, nothing is viewed.
    DeleteFileA(Cell(Col::Path, 3).c_str());
    g_opened.clear();
    BoxAnswers answers({"OK"});
    ViewSelectedMessages(list, 3);
    EXPECT_TRUE(g_opened.empty());
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_EQ(answers.Texts()[0], "Can't find file:\r\n\r\n\\" + NameOf(Cell(Col::Path, 3)));
}

TEST_F(MailboxViewing, EachViewingIsOpenedWithItsMessagesKindAndPriority) {
    // Received mail, newest first: row 1 low priority, row 2 high, row 3 normal; the row's
    // sender is named "From: ". Sent copies and outbox pages name their addressee ("To: ") and
    // no priority, whatever their names hold at the flag letter's place (a sent copy's name has
    // a date digit there: "1" in October to December).
    const std::pair<char, const char*> priorities[] = {{'3', "Normal"}, {'1', "High"}, {'5', "Low"}};
    for (const std::string& in : {inbox, sent})
        for (int day = 1; day <= 3; ++day)
            Write(in, StoredName("--", day, 10, priorities[day - 1].first, priorities[day - 1].second),
                  MessageText("a@x.test", priorities[day - 1].second,
                              "Thu, 0" + std::to_string(day) + " Jan 2009 10:00:00 +0000"));
    for (int day = 1; day <= 3; ++day)
        Write(outbox, "09-01-0" + std::to_string(day) + " 100000.htm", "<! TO-NAME: Carol >\r\n<html></html>");
    struct Case {
        const char* what;
        std::string folder;
        int mailboxWindow;
        std::vector<Given> given;
    } cases[] = {
        {"received mail", inbox, 0,
         {{0, 0, 0, "PRIORITY:LOW - ", ' ', true}, {0, 0, 0, "PRIORITY:HIGH - ", ' ', true}, {0, 0, 0, "", ' ', true}}},
        {"the mailbox window's sent mail", sent, 1,
         {{1, 1, 0, "", ' ', true}, {1, 1, 0, "", ' ', true}, {1, 1, 0, "", ' ', true}}},
        {"the outbox", outbox, 1, {{1, 1, 0, "", ' ', true}, {1, 1, 0, "", ' ', true}, {1, 1, 0, "", ' ', true}}},
        // After sent mail, received mail is the sender's again.
        {"received mail again", inbox, 1,
         {{0, 1, 0, "PRIORITY:LOW - ", ' ', true}, {0, 1, 0, "PRIORITY:HIGH - ", ' ', true}, {0, 1, 0, "", ' ', true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenList(c.folder);
        list.MailboxWindowOpen = c.mailboxWindow;
        g_given.clear();
        g_script = {Closing{1, 0, 0, 1}, Closing{1, 0, 0, 1}, {1}};
        ViewSelectedMessages(list, 1);
        EXPECT_EQ(g_given, c.given);
    }
}

TEST_F(MailboxViewing, AfterTheBrowserViewsUpOrDownTheNextRowOpensStraightIntoIt) {
    FiveMessages(inbox);
    OpenList(inbox);
    // Down in the browser view, Up in the next one, then the preview's own Down, then Done.
    g_script = {Closing{1, 0, 0, 0, 0, 1}, Closing{1, 0, 0, 0, 1}, Closing{1, 0, 0, 1}, {1}};
    g_browserGiven.clear();
    ViewSelectedMessages(list, 2);
    EXPECT_EQ(g_browserGiven, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {0, 0}}));
}
