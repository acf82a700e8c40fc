#include "viewing/preview_commands.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "base/files.h"
#include "mailbox/index_file.h"
#include "send/outgoing_message.h"
#include "compose/outside_programs.h"
#include "support/box_answers.h"
#include "viewing/attached_folder.h"
#include "viewing/message_saving.h"
#include "preview_fixture.h"

namespace {

using namespace previewtest;

// Binary mode keeps CR LF pairs as they are, so comparisons see the exact bytes on disk. A file
// that cannot be opened reads as "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder must end in a backslash, because the pattern is made by appending "*". Directories
// are skipped, so a subfolder such as Kept does not count among the Inbox's files. A missing
// folder gives an empty list.
std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

// The folder chooser answers from a script and records what it was offered.
std::vector<std::string> g_answers;
// One entry per opening of the chooser, so its size also tells how often the user was asked.
std::vector<std::string> g_offered;
// Replies are used up from the front. An exhausted script answers "", the same as a chooser closed
// without a choice, so an unexpected extra question ends the save and shows up in the size of
// g_offered.
std::string ChooseFromScript(HWND, const std::string& title, const std::string& start) {
    EXPECT_EQ(title, SaveFolderTitle);
    g_offered.push_back(start);
    if (g_answers.empty()) return "";
    std::string next = g_answers.front();
    g_answers.erase(g_answers.begin());
    return next;
}
// The subject the user types; "" cancels, "<unchanged>" leaves the prompt with Esc.
std::string g_newSubject;
int g_relisted = 0;

// Puts the scripted chooser and the relist counter in place for tests that save a message.
class SaveTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        g_answers.clear();
        g_offered.clear();
        g_relisted = 0;
        // A test that sets no subject of its own leaves the prompt with Esc.
        g_newSubject = "<unchanged>";
        SetFolderChooser(ChooseFromScript);
        request.RelistMailbox = [] { ++g_relisted; };
    }
    // Saves the message, answering the change-subject prompt as a user would: Esc for
    // "<unchanged>" (after typing something else), Cancel for "", else the new subject and OK.
    void Save() {
        // The driver has to be in place before the preview runs, because the prompt opens inside
        // the Save command and blocks it until answered.
        ModalDriver subject(PromptId::ChangeSubjectField, [](HWND dlg) {
            HWND field = GetDlgItem(dlg, PromptId::ChangeSubjectField);
            if (g_newSubject == "<unchanged>") {
                // Typing before Esc proves that the edited text is dropped; an untouched field
                // would pass even if Esc accepted it.
                SetWindowTextA(field, "typed, then dropped");
                testing_support::PressKey(field, VK_ESCAPE);
            } else if (g_newSubject.empty()) {
                ModalDriver::Click(dlg, PromptId::ChangeSubjectCancel);
            } else {
                SetWindowTextA(field, g_newSubject.c_str());
                ModalDriver::Click(dlg, PromptId::ChangeSubjectOk);
            }
        });
        Preview([](HWND d) {
            Command(d, PreviewId::Save);
            Command(d, PreviewId::Done);
        });
    }
};

const char* kServerMessage = "From: Bob <bob@example.com>\nTo: me@example.com\nSubject: %s\n\nHello.\n";

// The result has bare LF line ends, so a stored copy is compared with its Crlf form.
std::string ServerMessage(const std::string& subject) {
    std::string text = kServerMessage;
    return text.replace(text.find("%s"), 2, subject);
}

// Each case differs in what the chooser is offered as its starting folder, while the user always
// picks the Inbox. The suggestion is therefore checked apart from the place where the file lands.
TEST_F(SaveTest, AServerMessageGoesToItsRulesFolderOrTheInboxFolderItsTagNames) {
    struct Case {
        const char* what;
        const char* rules;  // om_rules.txt; the folder is under the program folder
        const char* subject;
        std::vector<std::string> answers;  // to the create-folder question
        const char* suggested;              // under the program folder
    } cases[] = {
        {"address and words", "\"bob@example.com\",\"lunch\",\"%Rules1\"\r\n", "Lunch on Friday", {}, "Rules1"},
        {"address, other words", "\"bob@example.com\",\"dinner\",\"%Rules1\"\r\n", "Lunch on Friday", {},
         "om_Data\\mailbox\\INBOX"},
        {"words only", "\" \",\"friday\",\"%Rules2\"\r\n", "Lunch on Friday", {}, "Rules2"},
        {"another sender", "\"eve@example.com\",\"\",\"%Rules1\"\r\n", "Lunch", {}, "om_Data\\mailbox\\INBOX"},
        {"tag, folder made", "", "[OstraCafe] Lunch", {"Yes"}, "om_Data\\mailbox\\INBOX\\[OstraCafe]"},
        {"tag, folder declined", "", "[OstraCafe] Lunch", {"No"}, "om_data\\mailbox\\inbox"},
        {"tag cleaned", "", "[Caf:e*] Lunch", {"Yes"}, "om_Data\\mailbox\\INBOX\\[Cafe]"},
    };
    for (const Case& c : cases) {
        std::string rules = c.rules;
        // A '%' in the table stands for the program folder, known only at run time: "%Rules1"
        // becomes that folder followed by Rules1.
        if (const size_t at = rules.find('%'); at != std::string::npos) rules.replace(at, 1, ProgramFolder);
        // The previous case's rules must go, or the tag cases, which write none, would still be
        // matched against them.
        DeleteFileA(AppPaths.RulesPath.c_str());
        if (!rules.empty()) program.Write("om_rules.txt", rules);
        // The "folder made" case leaves this folder behind. Without its removal the "declined"
        // case would find it and ask nothing. It can be removed because the messages themselves
        // were stored in the Inbox.
        RemoveDirectoryA((Inbox() + "[OstraCafe]").c_str());
        SetMessage(ServerMessage(c.subject));
        request.ViewingServerMessage = 1;
        request.ViewedFlagLetter = 'C';
        g_offered.clear();
        g_answers = {Inbox()};
        std::vector<std::string> questions;
        {
            BoxAnswers boxes(c.answers);
            Save();
            questions = boxes.Texts();
        }
        ASSERT_EQ(g_offered.size(), 1u) << c.what;
        // The comparison is exact in letter case, so the declined case's "om_data\\mailbox\\inbox"
        // is told apart from the usual "om_Data\\mailbox\\INBOX", though Windows treats both as
        // one folder.
        EXPECT_EQ(g_offered[0], ProgramFolder + c.suggested) << c.what;
        EXPECT_TRUE(FolderExists(ProgramFolder + c.suggested)) << c.what;
        // A case without answers also asserts that no question was asked.
        ASSERT_EQ(questions.size(), c.answers.size()) << c.what;
        if (!questions.empty()) {
            // The question already carries the cleaned name: "[Caf:e*]" loses ':' and '*', which
            // Windows forbids in file names, and becomes "[Cafe]".
            EXPECT_EQ(questions[0], CreateFolderQuestion(ProgramFolder + "om_Data\\mailbox\\INBOX\\" +
                                                         (std::string(c.subject).find("Caf:") == std::string::npos ? "[OstraCafe]" : "[Cafe]")))
                << c.what;
        }

        // Stored in the chosen folder under a new name with the row's flag, bytes as received.
        ASSERT_EQ(CurrentFilePath.rfind(Inbox(), 0), 0u) << c.what;
        const std::string name(FileNameOfPath(CurrentFilePath));
        // Guards the index 17 read below.
        ASSERT_GT(name.size(), 18u);
        EXPECT_EQ(name.substr(0, 2), "--") << c.what;
        EXPECT_EQ(name[17], 'C') << c.what;  // position 18
        EXPECT_EQ(ReadFile(CurrentFilePath), Crlf(ServerMessage(c.subject))) << c.what;
        EXPECT_EQ(outcome.SaveFolderChosen, 1);
        // Once stored, the message no longer counts as a server message, which is why each case
        // sets this to 1 again.
        EXPECT_EQ(request.ViewingServerMessage, 0);
        EXPECT_EQ(Settings.Save.LastSaveDir, ShortPathName(Inbox()));
        EXPECT_EQ(Settings.Save.ExploreFolder, Settings.Save.LastSaveDir);
        DeleteFileA(CurrentFilePath.c_str());
    }
}

// The second case shows that a folder below the outbox is refused like the outbox itself: two
// refusals, then the Inbox is accepted on the third asking.
TEST_F(SaveTest, TheOutboxIsRefusedAndTheFolderAskedForAgain) {
    const std::string outbox = ProgramFolder + "OM_Data\\MAILBOX\\Outbox";
    struct Case {
        std::vector<std::string> answers;
        int refusals;
        bool stored;
    } cases[] = {
        {{outbox, ""}, 1, false},
        {{outbox + "\\ZAD", outbox, Inbox()}, 2, true},
    };
    for (const Case& c : cases) {
        SetMessage(ServerMessage("Lunch"));
        request.ViewingServerMessage = 1;
        g_answers = c.answers;
        g_offered.clear();
        std::vector<std::string> told;
        {
            BoxAnswers boxes(std::vector<std::string>(c.refusals, "OK"));
            Save();
            told = boxes.Texts();
        }
        EXPECT_EQ(told, std::vector<std::string>(c.refusals, OutboxRefusedText));
        // As many openings as answers means that each refusal brought the chooser back and that it
        // stopped after the last reply.
        EXPECT_EQ(g_offered.size(), c.answers.size());
        EXPECT_EQ(outcome.SaveFolderChosen, c.stored ? 1 : 0);
        EXPECT_TRUE(FileNamesIn(outbox + "\\").empty());
        EXPECT_EQ(FileNamesIn(Inbox()).size(), c.stored ? 1u : 0u);
        for (const std::string& f : FileNamesIn(Inbox())) DeleteFileA((Inbox() + f).c_str());
    }
}

TEST_F(SaveTest, AStoredMessageGetsItsNewSubjectInPlaceOrMovesWithIt) {
    const std::string name = "_-09-01-05 1422333 Old news.eml";
    // The subject is folded over two lines and the same text is repeated in the body, so a
    // replacement that missed the continuation line or reached past the headers would show.
    const std::string message =
        "From: Ann <ann@example.com>\r\nSubject: Old\r\n news\r\nTo: me@example.com\r\n\r\nSubject: Old\r\n news\r\n";
    const std::string renamed =
        "From: Ann <ann@example.com>\r\nSubject: Fresh\r\nTo: me@example.com\r\n\r\nSubject: Old\r\n news\r\n";
    const std::string other = program.Folder("OM_Data\\MAILBOX\\Inbox\\Kept") + "\\";
    struct Case {
        const char* what;
        std::string folder;
        // "old NEWS" equals the unfolded "Old news" apart from case, so that case expects the
        // bytes unchanged.
        const char* newSubject;
        bool otherFileThere;  // a different message already has the name in the target
        // For a taken name, 1422333 becomes 1422343: the sixth digit goes up by one, while the
        // last one, at the flag's position 18, stays.
        std::string expectedPath;
        const char* expectedBytes;
    } cases[] = {
        {"same folder, new subject", Inbox(), "Fresh", false, Inbox() + name, renamed.c_str()},
        {"same folder, same subject", Inbox(), "old NEWS", false, Inbox() + name, message.c_str()},
        {"other folder", other, "Fresh", false, other + name, renamed.c_str()},
        {"other folder, name taken", other, "Fresh", true, other + "_-09-01-05 1422343 Old news.eml", renamed.c_str()},
        {"subject cancelled", other, "", false, "", nullptr},
    };
    for (const Case& c : cases) {
        for (const std::string& f : FileNamesIn(other)) DeleteFileA((other + f).c_str());
        const std::string path = program.Write("OM_Data\\MAILBOX\\Inbox\\" + name, message);
        // A planted index file, so that its disappearance after the save can be seen.
        program.Write("OM_Data\\MAILBOX\\Inbox\\omail.idx", "\"x\"\r\n");
        if (c.otherFileThere) program.Write("OM_Data\\MAILBOX\\Inbox\\Kept\\" + name, "another message");
        SetMessage(message, path);
        request.ViewingServerMessage = 0;
        g_answers = {c.folder};
        g_offered.clear();
        g_relisted = 0;
        g_newSubject = c.newSubject;
        Save();
        ASSERT_EQ(g_offered.size(), 1u);
        EXPECT_EQ(g_offered[0] + "\\", Inbox()) << c.what;  // a stored message starts at its own folder
        // Null bytes mark the cancelled case. The folder had been chosen by then, yet the outcome
        // must say it was not, and the file must stay as it was.
        if (!c.expectedBytes) {
            EXPECT_EQ(outcome.SaveFolderChosen, 0) << c.what;
            EXPECT_EQ(ReadFile(path), message) << c.what;
            EXPECT_EQ(CurrentFilePath, path) << c.what;
            EXPECT_TRUE(FileNamesIn(other).empty()) << c.what;
            continue;
        }
        EXPECT_EQ(outcome.SaveFolderChosen, 1) << c.what;
        EXPECT_EQ(CurrentFilePath, c.expectedPath) << c.what;
        EXPECT_EQ(ReadFile(c.expectedPath), c.expectedBytes) << c.what;
        const bool moved = c.folder != Inbox();
        // A move leaves nothing at the old path, while a save into the same folder rewrites the
        // file there.
        EXPECT_EQ(FileExists(path), !moved) << c.what;
        if (c.otherFileThere) {
            EXPECT_EQ(ReadFile(other + name), "another message") << c.what;
        }
        EXPECT_EQ(FileNamesIn(other).size(), moved ? (c.otherFileThere ? 2u : 1u) : 0u) << c.what;
        // the old folder is listed afresh
        EXPECT_FALSE(FileExists(Inbox() + "omail.idx")) << c.what;
        // Relisting is expected even when neither folder nor subject changed.
        EXPECT_EQ(g_relisted, 1) << c.what;
        // no temporary file is left behind
        for (const std::string& f : FileNamesIn(c.folder)) EXPECT_NE(f.substr(f.size() - 4), ".tmp") << c.what;
        DeleteFileA(path.c_str());
    }
}

TEST_F(SaveTest, AStoredMessageWithoutASubjectLineGetsOneBeforeItsToLine) {
    const std::string path =
        program.Write("OM_Data\\MAILBOX\\Inbox\\--09-01-05 1422333 x.eml", "From: a@b.c\r\nTo: me@d.e\r\n\r\nHi\r\n");
    SetMessage(ReadFile(path), path);
    g_answers = {Inbox()};
    g_newSubject = "Named";
    Save();
    // Just the one header line is added, and the file keeps its name because the folder chosen is
    // its own.
    EXPECT_EQ(ReadFile(path), "From: a@b.c\r\nSubject: Named\r\nTo: me@d.e\r\n\r\nHi\r\n");
}

TEST_F(PreviewTest, TheDefaultMailerPathWritesTheMessageAndSaysWhenNoProgramOpensIt) {
    // No program opens .eml files here: the shell's failure is told.
    std::vector<std::string> told;
    {
        BoxAnswers boxes({"OK"});
        Preview([](HWND d) {
            Command(d, PreviewId::DefaultMailer);
            Command(d, PreviewId::Done);
        });
        told = boxes.Texts();
    }
    EXPECT_EQ(told, std::vector<std::string>{MailerFailedText});
    // The message file is written although opening it failed.
    EXPECT_EQ(ReadFile(MailerMessagePath()), CurrentMessage.RawText);
    EXPECT_EQ(PreviewBusy, 0);
}

TEST_F(PreviewTest, QuickReplyQuotesTheTextWithoutTheNoteAndLeavesTheReplyMarkToTheOpener) {
    static int sessionsEnded;
    // The static outlives the test body, so it is cleared by hand for repeated runs.
    sessionsEnded = 0;
    request.ViewingServerMessage = 1;
    request.EndServerSession = [] { ++sessionsEnded; };
    Preview([](HWND d) {
        // The note runs to the line of underscores; the quote must start right after it, with "The
        // text."
        SetPreviewText("*** OM Note: pictures\r\n____\r\nThe text.\r\n");
        testing_support::PressKey(GetDlgItem(d, PreviewId::Text), VK_F3);
        Command(d, PreviewId::Done);
    });
    EXPECT_EQ(Viewing.ReplyQuoteText, "The text.\r\n");
    EXPECT_EQ(request.ViewingServerMessage, 0);
    EXPECT_EQ(outcome.AnsweredFlag, 0);  // the reply did not go out
    EXPECT_EQ(sessionsEnded, 1);

    // A reply that went out: the viewer tells its opener, which marks the message answered.
    SetComposeWindowStandIn([](HWND, const ComposeOpening&) { return ComposeOutcome{.Opened = 1, .AnsweredFlag = 1}; });
    Preview([](HWND d) {
        testing_support::PressKey(GetDlgItem(d, PreviewId::Text), VK_F3);
        Command(d, PreviewId::Done);
    });
    EXPECT_EQ(outcome.AnsweredFlag, 1);

    // From a compose window's Inbox command: refused over the preview window, nothing opened.
    static int openings;
    openings = 0;
    SetComposeWindowStandIn([](HWND, const ComposeOpening&) {
        ++openings;
        return ComposeOutcome{};
    });
    std::vector<std::string> told;
    {
        BoxAnswers boxes({"OK"});
        // A global that would make later replies be refused too, so it is set back right after the
        // preview.
        MailboxOpenedFromCompose = 1;
        Preview([](HWND d) {
            testing_support::PressKey(GetDlgItem(d, PreviewId::Text), VK_F3);
            Command(d, PreviewId::Done);
        });
        MailboxOpenedFromCompose = 0;
        told = boxes.Texts();
    }
    EXPECT_EQ(told, std::vector<std::string>{"You are busy writing another message..."});
    EXPECT_EQ(openings, 0);
}

TEST_F(PreviewTest, PrintGoesToThePrinterChoiceUnlessBusy) {
    static int printed;
    printed = 0;
    SetPrintingStandIn([](HWND owner) {
        EXPECT_EQ(owner, Viewing.PreviewWindow);
        ++printed;
    });
    Preview([](HWND d) {
        PreviewBusy = 1;
        PrintFromPreview();
        PreviewBusy = 0;
        Command(d, PreviewId::Print);
        Command(d, PreviewId::Done);
    });
    EXPECT_EQ(printed, 1);
}

// The height is minus points times dpi over 72, rounded to nearest: 10 points at 96 dpi give
// 13.33, so -13. Going back, 13 * 72 / 96 is 9.75, which must round to 10; cutting off the
// fraction would lose a point on each round trip.
TEST(PreviewFontTest, SizeAndHeightConvertBothWays) {
    struct Case {
        int points, dpi, height;
    } cases[] = {{12, 96, -16}, {10, 96, -13}, {8, 120, -13}, {9, 72, -9}};
    for (const Case& c : cases) {
        EXPECT_EQ(FontHeightForPoints(c.points, c.dpi), c.height);
        EXPECT_EQ(PointsForFontHeight(c.height, c.dpi), c.points);
    }
}

}  // namespace
