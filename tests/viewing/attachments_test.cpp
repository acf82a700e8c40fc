#include "viewing/attachments.h"

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "accessories/file_picker.h"
#include "base/files.h"
#include "base/safe_write.h"
#include "decode/codecs.h"
#include "decode/mime.h"
#include "decode/view_page.h"
#include "support/browser_pane.h"
#include "support/host_commands.h"
#include "support/modal_driver.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "viewing/attached_folder.h"
#include "viewing/attached_message_window.h"
#include "viewing/attachment_kinds.h"
#include "viewing/letter_package.h"
#include "viewing/preview_commands.h"
#include "preview_fixture.h"

namespace {

using namespace previewtest;

// A button's click, handled before this returns.
void Press(HWND dlg, int id) {
    // The notification carries the button's handle beside its id, as a real click does.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

struct Recorded {
    std::vector<ProgramStart> starts;
    struct View {
        HWND owner;
        std::string path;
        std::string bytes;
    };
    std::vector<View> views;
    std::vector<std::pair<std::string, std::string>> chooser;  // title, start folder
    std::string chooserAnswer;
};
Recorded g_rec;

void RecordStart(const ProgramStart& start) { g_rec.starts.push_back(start); }
// The file to show arrives through CurrentFilePath, not as an argument. It has to be read here,
// during the call, because the handler puts the user's path back before it returns.
ViewerOutcome RecordView(HWND owner) {
    std::string bytes;
    ReadWholeFile(CurrentFilePath, bytes);
    g_rec.views.push_back({owner, CurrentFilePath, bytes});
    return {};
}
// The answer is whatever the test put in chooserAnswer. Left empty, it acts as Cancel, so
// resetting the record also turns the next question into a cancelled one.
std::string AnswerChooser(HWND, const std::string& title, const std::string& start) {
    g_rec.chooser.push_back({title, start});
    return g_rec.chooserAnswer;
}

struct Attachment {
    std::string name, bytes;
};

// A message with a plain text body and base64 attachments, as mail programs send them.
std::string MessageWith(const std::string& subject, const std::string& body, const std::vector<Attachment>& parts) {
    // The boundary is the same for every message built here, yet one message can still carry
    // another: attachments go in as base64, which has no hyphens, so an inner "--XYZ" line cannot
    // end an outer part. The plain body has no such cover and must not contain a line starting
    // with "--XYZ". With no parts the result is still multipart, with the text as its single part.
    std::string m = "From: Ann <ann@example.com>\r\nTo: me@example.com\r\nSubject: " + subject +
                    "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XYZ\"\r\n\r\n"
                    "--XYZ\r\nContent-Type: text/plain\r\n\r\n" + body + "\r\n";
    for (const Attachment& a : parts) {
        m += "--XYZ\r\nContent-Type: application/octet-stream; name=\"" + a.name +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + a.name +
             "\"\r\n\r\n" + Base64Encode(a.bytes) + "\r\n";
    }
    return m + "--XYZ--\r\n";
}

// The read's own result is dropped. Where it matters that a file is absent, the tests ask Exists
// instead.
std::string Bytes(const std::string& path) {
    std::string b;
    ReadWholeFile(path, b);
    return b;
}
// True for folders as well as files.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A cabinet written byte by byte: one folder, no compression, one data block.
std::string HandMadeCabinet(const std::vector<Attachment>& members) {
    // Numbers in a cabinet are stored low byte first, so 0x5821 goes in as 21 58.
    auto u16 = [](std::string& s, unsigned v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); };
    auto u32 = [&](std::string& s, unsigned v) { u16(s, v & 0xFFFF); u16(s, v >> 16); };
    std::string files, data;
    // Each entry holds the member's size and the offset of its first byte in the joined data, so
    // the offset is taken before the bytes are appended. Members "1" and "2" get offsets 0 and 1.
    // Names go in unchanged, which is how a test can store "..\evil1.htm" or "CON".
    for (const Attachment& m : members) {
        u32(files, static_cast<unsigned>(m.bytes.size()));
        u32(files, static_cast<unsigned>(data.size()));
        u16(files, 0);       // folder
        u16(files, 0x5821);  // date
        u16(files, 0);       // time
        u16(files, 0x20);    // archive
        files += m.name;
        files += '\0';
        data += m.bytes;
    }
    const unsigned headerSize = 36, folderSize = 8;
    // The offsets follow from the sizes of what comes before. For one member "page.htm" of 8 bytes
    // the entry takes 16 + 8 + 1 = 25 bytes, so entries start at 44, data at 69, and the total is
    // 69 + 8 + 8 = 85.
    const unsigned filesAt = headerSize + folderSize, dataAt = filesAt + static_cast<unsigned>(files.size());
    const unsigned total = dataAt + 8 + static_cast<unsigned>(data.size());
    std::string cab = "MSCF";
    u32(cab, 0);
    u32(cab, total);
    u32(cab, 0);
    u32(cab, filesAt);
    u32(cab, 0);
    // Format version 1.3, with the minor number first.
    cab += char(3);
    cab += char(1);
    u16(cab, 1);  // folders
    u16(cab, static_cast<unsigned>(members.size()));
    u16(cab, 0);  // flags
    u16(cab, 0);  // set id
    u16(cab, 0);  // number in set
    u32(cab, dataAt);
    u16(cab, 1);  // data blocks
    u16(cab, 0);  // no compression
    cab += files;
    u32(cab, 0);  // no checksum
    // Stored length and unpacked length, equal because nothing is compressed. There is one block,
    // and a cabinet block holds at most 32768 unpacked bytes, so the members together must stay
    // within that.
    u16(cab, static_cast<unsigned>(data.size()));
    u16(cab, static_cast<unsigned>(data.size()));
    return cab + data;
}

// What the picker showed when an attachment opened it: the file its first fill highlighted, its
// filter and whether it is the manager (Done, no Select).
struct PickerSeen {
    std::string highlighted, filter, done;
    bool select = true;
};
PickerSeen ReadPicker(HWND w) {
    // Everything is read before the click, since the click closes the window and its state and
    // controls go with it. Closing it is also what lets the waiting handler return to the test.
    PickerSeen seen;
    const FilePickerWindowState* st = WindowState<FilePickerWindowState>(w);
    seen.highlighted = st->outcome.Path;
    seen.filter = st->outcome.Filter;
    seen.done = testing_support::TextOf(GetDlgItem(w, FilePickerId::Cancel));
    seen.select = GetDlgItem(w, FilePickerId::Select) != nullptr;
    ModalDriver::Click(w, FilePickerId::Cancel);
    return seen;
}

class AttachmentsTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        // The file picker's grid, for the attachments that open the picker.
        ASSERT_NE(0, REGISTEREGPCLASS("EGRID32"));
        g_rec = Recorded{};
        SetProgramStartStandIn(RecordStart);
        SetBrowserViewStandIn(RecordView);
        SetFolderChooser(AnswerChooser);
        // A SkipUnpack left over from one test would keep the next one from unpacking its message.
        AttachmentListing = AttachmentListState{};
        Settings.Save.UnpackFolder = userUnpack;
        Settings.Graphics.ImageViewerPath = program.Write("viewer.exe", "MZ");
    }
    void TearDown() override {
        SetProgramStartStandIn(nullptr);
        PreviewTest::TearDown();
    }
    // Ends in a backslash so that names can be appended. Tests that compare with a folder argument
    // cut that last character off.
    std::string Attached() const { return ProgramFolder + "om_data\\Attached\\"; }
    // The user's values are back after a handler, whatever its road.
    void ExpectValuesBack(const std::string& what) {
        // These are the values a handler may point elsewhere while it works; CurrentFilePath, for
        // one, names the shown page during a view. A test whose handler is meant to change the
        // unpack folder compares by hand instead, as the window test does with the folder chosen
        // there.
        EXPECT_EQ(Settings.Save.UnpackFolder, userUnpack) << what;
        EXPECT_EQ(MailerMessagePath(), ProgramFolder + "om.eml") << what;
        EXPECT_EQ(CurrentFilePath, messagePath) << what;
    }
    void Load(const std::string& message) {
        SetMessage(message, messagePath);
        // Raw text and working copy start out equal, as when no attached message is open. Tests of
        // the attached list make them differ: the working copy is then the attached message and
        // the raw text its carrier.
        CurrentMessage.RawText = CurrentMessage.WorkingCopy = message;
    }

    std::string userUnpack = "C:\\my unpacked";
    std::string messagePath = "C:\\mail\\message.eml";
};

// One table serves both entry points. Each row loads a fresh message with three attachments, runs
// one handler and checks one of four outcomes, then the shared rule that the user's values are
// back and the attachment is on disk.
TEST_F(AttachmentsTest, EachNameOpensByItsKindAndTheValuesComeBack) {
    const std::string mht =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/html\r\n"
        "Content-Location: file:///page.htm\r\n\r\n<html><body><b>Archive</b></body></html>\r\n--B--\r\n";
    struct Case {
        const char* name;
        bool viewer;
        bool attachedWindow;
        enum { Picker, Verb, Command, View } expect;
        std::string target;  // the verb's file, the command line or the view's file name
        bool wait = false;
    };
    const std::string A = Attached();
    // Taken before the loop, because rows without a viewer empty the setting.
    const std::string viewer = Quoted(ShortPathName(Settings.Graphics.ImageViewerPath));
    // Without its final backslash, which under the usual command line rules would escape the
    // closing quote and run the argument on.
    const std::string folderArg = Quoted(A.substr(0, A.size() - 1));
    std::vector<Case> cases = {
        {"photo.jpg", true, false, Case::Picker, A + "photo.jpg"},
        {"notes.htm", true, false, Case::Picker, A + "notes.htm"},
        {"photo.jpg", false, false, Case::Verb, A.substr(0, A.size() - 1)},
        {"page.html", true, false, Case::Verb, A.substr(0, A.size() - 1)},
        {"report.pdf", true, false, Case::Verb, A.substr(0, A.size() - 1)},
        {"page.mht", true, false, Case::View, "page.mht"},
        {"photo.jpg", true, true, Case::Command, "", false},
        {"photo.jpg", false, true, Case::Command, "EXPLORER " + folderArg, true},
        {"inner.eml", true, true, Case::Command, "EXPLORER " + folderArg, true},
        {"letter.omf", true, true, Case::Command, "EXPLORER " + folderArg, true},
        {"report.pdf", true, true, Case::Command, "EXPLORER " + folderArg, true},
        {"page.mht", true, true, Case::View, "page.mht"},
    };
    for (Case& c : cases) {
        const std::string what = std::string(c.name) + (c.viewer ? " viewer" : "") + (c.attachedWindow ? " attached" : "");
        // An empty subject: the page the unpacking writes is ".htm"-named like the attachment notes.htm.
        Load(MessageWith("", "Body.", {{c.name, c.name == std::string("page.mht") ? mht : "bytes of " + std::string(c.name)},
                                     {"om.htm", "<p>old page</p>"},
                                     {"keep.htm", "<p>keep</p>"}}));
        // Set again for each row, since an earlier row may have emptied it.
        if (!c.viewer) Settings.Graphics.ImageViewerPath.clear();
        else Settings.Graphics.ImageViewerPath = program.Path() + "viewer.exe";
        g_rec = Recorded{};
        // The picker, when it opens, is read and left with Done.
        PickerSeen seen;
        // What the picker shows is collected from inside the callback, as the window is gone once
        // the handler returns. Rows that expect no picker leave `seen` at its defaults and do not
        // look at it.
        ModalDriver picker(FilePickerId::Grid, [&](HWND w) { seen = ReadPicker(w); }, c.expect == Case::Picker ? 20000 : 1);
        if (c.attachedWindow) {
            // The attached message is the working copy; its parts are unpacked since none is there.
            CurrentMessage.RawText = "From: x\r\nSubject: carrier\r\n\r\nno parts\r\n";
            // A handler that took its parts from the raw text would find none there, and the check
            // that the file exists would fail.
            OpenAttachedPart(nullptr, c.name);
        } else {
            OpenAttachment(nullptr, c.name);
        }
        ExpectValuesBack(what);
        EXPECT_TRUE(Exists(A + c.name)) << what;
        // The expected command can be built only now: a short path is looked up on disk, so the
        // attachment must already be unpacked. An empty target in the table marks the row that
        // needs this.
        if (c.expect == Case::Command && c.target.empty())
            c.target = viewer + " " + Quoted(ShortPathName(A + c.name));
        switch (c.expect) {
        case Case::Picker:
            EXPECT_TRUE(picker.Seen()) << what;
            EXPECT_EQ(seen.highlighted, c.target) << what;
            EXPECT_EQ(seen.filter, ".***.zip") << what;
            EXPECT_EQ(seen.done, "Done") << what;
            EXPECT_FALSE(seen.select) << what;
            EXPECT_TRUE(g_rec.starts.empty()) << what;
            // Only the page the unpacking wrote is gone, not every page of the folder.
            EXPECT_EQ(FilesEndingWith(A, ".htm").size(), c.name == std::string("notes.htm") ? 3u : 2u) << what;
            EXPECT_TRUE(Exists(A + "keep.htm")) << what;
            EXPECT_TRUE(Exists(A + "om.htm")) << what;
            break;
        case Case::Verb:
            ASSERT_EQ(g_rec.starts.size(), 1u) << what;
            EXPECT_EQ(g_rec.starts[0].verb, "explore") << what;
            EXPECT_EQ(g_rec.starts[0].file, c.target) << what;
            // On this road "om.htm" does not stay in the folder, although the message carries a
            // part of that name; the picker road above keeps it.
            EXPECT_FALSE(Exists(A + "om.htm")) << what;
            break;
        case Case::Command:
            ASSERT_EQ(g_rec.starts.size(), 1u) << what;
            EXPECT_EQ(g_rec.starts[0].verb, "") << what;
            EXPECT_EQ(g_rec.starts[0].commandLine, c.target) << what;
            EXPECT_EQ(g_rec.starts[0].wait, c.wait) << what;
            break;
        case Case::View:
            ASSERT_EQ(g_rec.views.size(), 1u) << what;
            EXPECT_EQ(g_rec.views[0].owner, nullptr) << what;
            EXPECT_EQ(g_rec.views[0].path.substr(g_rec.views[0].path.size() - 9), "\\page.mht") << what;
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means "begins with". The view gets a cleaned copy in a folder of its own, which is
            // how the attachment can keep its original bytes.
            EXPECT_EQ(g_rec.views[0].path.rfind(A + "~om_view", 0), 0u) << g_rec.views[0].path;
            EXPECT_EQ(g_rec.views[0].bytes, SanitiseMimeHtmlParts(mht)) << what;
            EXPECT_EQ(Bytes(A + c.name), mht) << "the attachment itself stays as it came";
            break;
        }
    }
}

TEST_F(AttachmentsTest, TheSummaryLineAndAMissingMessageOpenNothing) {
    Load(MessageWith("S", "Body.", {{"a.pdf", "x"}}));
    // Unpacking empties the folder first. The marker still being there, together with the missing
    // "a.pdf", shows that the summary line did not start an unpacking.
    program.Write("om_data\\Attached\\marker.txt", "m");
    OpenAttachment(nullptr, " 1 file attached");
    EXPECT_TRUE(Exists(Attached() + "marker.txt"));
    EXPECT_FALSE(Exists(Attached() + "a.pdf"));
    // A listed ".eml" name that unpacking did not write opens no window.
    OpenAttachment(nullptr, "gone[2].eml");
    EXPECT_TRUE(g_rec.starts.empty());
    EXPECT_EQ(Viewing.AttachedMessageWindow, nullptr);
    ExpectValuesBack("missing eml");
}

// The folder's contents tell whether an unpacking ran: it removes what was there and writes the
// message's parts. Each step therefore checks the file that was opened and also the one that
// should have stayed or gone.
TEST_F(AttachmentsTest, TheAttachedListUnpacksOnlyWhenTheFileIsNotThereYet) {
    Load(MessageWith("S", "Body.", {{"a.pdf", "new a"}}));
    program.Write("om_data\\Attached\\b.pdf", "old b");
    OpenAttachedPart(nullptr, "b.pdf");
    // The file on disk wins even though the loaded message has no part of this name.
    EXPECT_EQ(Bytes(Attached() + "b.pdf"), "old b");
    EXPECT_FALSE(Exists(Attached() + "a.pdf"));
    OpenAttachedPart(nullptr, "a.pdf");
    // "a.pdf" was not there, so the message was unpacked, and that swept away the older file.
    EXPECT_FALSE(Exists(Attached() + "b.pdf"));
    EXPECT_EQ(Bytes(Attached() + "a.pdf"), "new a");
    // With SkipUnpack the listing's own file stays and is opened as it is.
    AttachmentListing.SkipUnpack = 1;
    program.Write("om_data\\Attached\\uu.pdf", "uu");
    OpenAttachment(nullptr, "uu.pdf");
    EXPECT_EQ(Bytes(Attached() + "uu.pdf"), "uu");
    // Left from the step before, which shows that the folder was not emptied for "uu.pdf".
    EXPECT_TRUE(Exists(Attached() + "a.pdf"));
    ExpectValuesBack("skip unpack");
}

// Runs a shell script on the host in `folder` (a Windows path ending in "\").
bool RunHostScript(const std::string& folder, const std::string& script) {
    // Binary mode keeps the line ends as a bare LF; with a CR before it the shell would take the
    // CR as part of the last word. The folder name stands in single quotes, so it must not contain
    // one. The stream is a temporary and closes at the end of this statement, so the script is
    // complete on disk before the shell starts.
    std::ofstream(folder + "run.sh", std::ios::binary) << "cd '" << testing_support::HostPathOf(folder) << "'\n"
                                                        << script << "\ntouch run.done\n";
    // "run.done" is touched whether or not the script's commands worked. It tells that the script
    // ended, not that it succeeded, so callers still have to check the files it should have made.
    return testing_support::RunHostCommand("Z:\\bin\\sh " + testing_support::HostPathOf(folder) + "run.sh",
                                           folder + "run.done", 60000);
}

// The full road of a letter package: shown as a cleaned page, offered for keeping, cancelled, and
// finally opened under a name of another kind.
TEST_F(AttachmentsTest, ALetterPackageIsShownCleanThenKeptUnderAFreeName) {
    TempFolder make;
    make.Write("page.htm", "<html><head><script>document.title='x'</script></head><body onload=\"go()\"><b>Hello</b>"
                           "<img src=\"pic.gif\"></body></html>");
    make.Write("pic.gif", "GIF89a....");
    // The cabinet from this tool is compressed, unlike the hand-made ones, so this test also
    // covers real decompression. If packing fails, the listing stays empty and the two searches
    // below report it.
    ASSERT_TRUE(RunHostScript(make.Path(), "gcab -c -z letter.omf page.htm pic.gif && cabextract -l letter.omf > list.txt"));
    const std::string list = Bytes(make.Path() + "list.txt");
    EXPECT_NE(list.find("page.htm"), std::string::npos) << list;
    EXPECT_NE(list.find("pic.gif"), std::string::npos) << list;
    const std::string package = Bytes(make.Path() + "letter.omf");
    ASSERT_FALSE(package.empty());

    TempFolder keep;
    // The name is already in use in the folder to be chosen, which forces the copy to become
    // "letter[2].omf".
    keep.Write("letter.omf", "another letter");
    Settings.Save.LastOMFfolder = keep.Path();
    // The answer lacks the final backslash that the stored folder has, so the later comparison can
    // tell that the setting was replaced and did not merely keep its old value.
    g_rec.chooserAnswer = keep.Path().substr(0, keep.Path().size() - 1);
    Load(MessageWith("Letter", "See the letter.", {{"letter.omf", package}}));
    OpenAttachment(nullptr, "letter.omf");

    ASSERT_EQ(g_rec.views.size(), 1u);
    const Recorded::View& shown = g_rec.views[0];
    EXPECT_EQ(shown.path.rfind(Attached() + "~om_package", 0), 0u) << shown.path;
    EXPECT_EQ(shown.path.substr(shown.path.size() - 9), "\\page.htm");
    EXPECT_NE(shown.bytes.find("<b>Hello</b>"), std::string::npos) << shown.bytes;
    EXPECT_EQ(shown.bytes.find("<script"), std::string::npos) << shown.bytes;
    EXPECT_EQ(shown.bytes.find("onload"), std::string::npos) << shown.bytes;
    // Cutting the 8 characters of "page.htm" leaves the folder. The picture has to lie beside the
    // page, as the page names it by a relative path.
    EXPECT_TRUE(Exists(shown.path.substr(0, shown.path.size() - 8) + "pic.gif"));

    ASSERT_EQ(g_rec.chooser.size(), 1u);
    EXPECT_EQ(g_rec.chooser[0].first, "Select folder to store the .OMF file.");
    EXPECT_EQ(g_rec.chooser[0].second, keep.Path());
    EXPECT_EQ(Bytes(keep.Path() + "letter.omf"), "another letter");
    EXPECT_EQ(Bytes(keep.Path() + "letter[2].omf"), package);
    EXPECT_EQ(fixtureBoxes.DoneNotices(), 1);
    EXPECT_EQ(Settings.Save.LastOMFfolder, g_rec.chooserAnswer);
    EXPECT_TRUE(fixtureBoxes.Texts().empty());  // no "CABARC.EXE program not found.." box
    ExpectValuesBack("omf");

    // Cancelling the chooser keeps nothing.
    g_rec = Recorded{};
    OpenAttachment(nullptr, "letter.omf");
    // The page is still shown although the fresh record's empty answer cancels the chooser:
    // cancelling affects only the copy that would be kept.
    EXPECT_EQ(g_rec.views.size(), 1u);
    EXPECT_FALSE(Exists(keep.Path() + "letter[3].omf"));
    // The folder of the first showing went with the rest of the Attached folder.
    size_t packageFolders = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((Attached() + "~om_package*").c_str(), &found);
    // If the first search finds nothing the loop does not run, and the count of 0 then fails the
    // comparison below.
    for (bool more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &found)) ++packageFolders;
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    EXPECT_EQ(packageFolders, 1u);

    // The same package as ".cab" is explored in its own folder.
    g_rec = Recorded{};
    // The bytes are those of the letter, so the different outcome comes from the extension alone.
    Load(MessageWith("Cab", "A cabinet.", {{"files.cab", package}}));
    OpenAttachment(nullptr, "files.cab");
    ASSERT_EQ(g_rec.starts.size(), 1u);
    EXPECT_EQ(g_rec.starts[0].verb, "explore");
    // The started folder ends in a backslash, since the file name is appended to it directly.
    EXPECT_TRUE(Exists(g_rec.starts[0].file + "pic.gif")) << g_rec.starts[0].file;
    ExpectValuesBack("cab");
}

TEST_F(AttachmentsTest, HostileMemberNamesStayInThePackagesOwnFolder) {
    const std::vector<Attachment> members = {
        {"..\\evil1.htm", "1"}, {"C:\\evil2.htm", "2"}, {"..\\..\\..\\evil3.htm", "3"}, {"CON", "4"},
        {"aux.txt", "5"},       {"NUL", "6"},           {"sub\\dir\\ok.htm", "7"},      {"page.htm", "8"},
        {"dir\\page.htm", "9"}, {"..", "10"},
    };
    const std::string cab = HandMadeCabinet(members);
    // The machine may already have such a file, so the test compares before and after instead of
    // requiring that there is none.
    const bool c2Before = Exists("C:\\evil2.htm");
    program.Write("om_data\\Attached\\hostile.cab", cab);
    const LetterPackageContents got = UnpackLetterPackage(Attached() + "hostile.cab", Attached());
    ASSERT_TRUE(got.ok) << got.error;
    // Paths are cut down to base names, in the order of the members. "page.htm" and "dir\page.htm"
    // then collide, and the second takes the next free name instead of overwriting the first.
    EXPECT_EQ(got.files, (std::vector<std::string>{"evil1.htm", "evil2.htm", "evil3.htm", "ok.htm", "page.htm",
                                                   "page[2].htm"}));
    // Refused members are listed under the names they had in the package. They do not make the
    // unpacking fail: the rest is still written and ok stays true.
    EXPECT_EQ(got.refused, (std::vector<std::string>{"CON", "aux.txt", "NUL", ".."}));
    EXPECT_EQ(Bytes(got.folder + "evil1.htm"), "1");
    EXPECT_EQ(Bytes(got.folder + "page.htm"), "8");
    EXPECT_EQ(Bytes(got.folder + "page[2].htm"), "9");
    EXPECT_FALSE(Exists(ProgramFolder + "om_data\\evil1.htm"));
    // From the package's own folder three steps up lead through Attached and om_data to the
    // program folder, where "..\..\..\evil3.htm" would land if its path were followed.
    EXPECT_FALSE(Exists(ProgramFolder + "evil3.htm"));
    EXPECT_EQ(Exists("C:\\evil2.htm"), c2Before);
    // Each package gets a fresh folder: a second run does not mix with the first.
    const LetterPackageContents again = UnpackLetterPackage(Attached() + "hostile.cab", Attached());
    ASSERT_TRUE(again.ok);
    EXPECT_NE(again.folder, got.folder);
}

TEST_F(AttachmentsTest, ADamagedPackageIsToldAndNothingIsLost) {
    const std::string good = HandMadeCabinet({{"page.htm", "<b>x</b>"}});
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 4)},
        {"not a cabinet", "This is no cabinet at all, only text."},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The "empty" row travels as a single zero byte, not as an attachment without any bytes.
        Load(MessageWith("Bad", "Body.", {{"bad.omf", c.bytes.empty() ? std::string("\0", 1) : c.bytes}}));
        g_rec = Recorded{};
        const size_t before = fixtureBoxes.Texts().size();
        OpenAttachment(nullptr, "bad.omf");
        EXPECT_TRUE(g_rec.views.empty()) << c.what;
        EXPECT_TRUE(g_rec.chooser.empty()) << c.what;
        // Box texts pile up over the rows, so the count is compared with the one taken before the
        // call. This has to stop the test on failure, because the next line takes the last text.
        ASSERT_EQ(fixtureBoxes.Texts().size(), before + 1) << c.what;
        const std::string told = fixtureBoxes.Texts().back();
        EXPECT_NE(told.find("bad.omf is damaged"), std::string::npos) << told;
        // The damaged attachment stays in the folder, where the user can still get at it.
        EXPECT_TRUE(Exists(Attached() + "bad.omf")) << c.what;
        ExpectValuesBack(c.what);
    }
}

// The wave is the second member, after a MIDI file, so taking simply the first member would fail.
// Without a viewer nothing is started and nothing is shown, and the user's values must be back all
// the same.
TEST_F(AttachmentsTest, ASoundPackagePlaysItsFirstWaveWithTheViewerProgram) {
    const std::string package = HandMadeCabinet({{"tune.mid", "MThd"}, {"song.wav", "RIFF"}, {"page.htm", "<p>x</p>"}});
    for (bool viewerSet : {true, false}) {
        if (!viewerSet) Settings.Graphics.ImageViewerPath.clear();
        g_rec = Recorded{};
        Load(MessageWith("Song", "A song.", {{"song.imw", package}}));
        OpenAttachment(nullptr, "song.imw");
        ExpectValuesBack("imw");
        EXPECT_TRUE(g_rec.views.empty());
        if (!viewerSet) {
            EXPECT_TRUE(g_rec.starts.empty());
            continue;
        }
        ASSERT_EQ(g_rec.starts.size(), 1u);
        EXPECT_EQ(g_rec.starts[0].verb, "open");
        EXPECT_EQ(g_rec.starts[0].file, ShortPathName(program.Path() + "viewer.exe"));
        const std::string& p = g_rec.starts[0].parameters;
        // Guards the cuts below, which count characters from the end of the text.
        ASSERT_GT(p.size(), 12u);
        EXPECT_EQ(p.front(), '"');
        EXPECT_EQ(p.substr(p.size() - 9), "song.wav\"") << p;
        // The quotes are stripped and the path is turned into its long form before reading, as the
        // parameter may hold short folder names. "song.wav" already fits the short form, so the
        // check of the ending holds either way.
        EXPECT_EQ(Bytes(LongPathName(p.substr(1, p.size() - 2))), "RIFF") << p;
    }
}

// The attached-message window over the real preview window: its controls, the layout when the
// window is resized, Browser then Plain, Unpack, and the preview's own text after it closes.
TEST_F(AttachmentsTest, AnAttachedMessageOpensInItsWindowAndThePreviewTextComesBack) {
    const std::string inner = MessageWith("Inner subject", "Inner text here.", {{"pic.gif", "GIF89a"}});
    Load(MessageWith("Outer", "Outer body text.", {{"inner.eml", inner}}));
    TempFolder target;
    g_rec.chooserAnswer = target.Path().substr(0, target.Path().size() - 1);
    Settings.Save.UnpackFolder = userUnpack = target.Path();  // an existing folder: Unpack proposes it

    // Set at the end of the callback's checks. Without it a window that never opened would leave
    // the locals at their defaults, and the comparisons below would report misleading differences.
    std::atomic<bool> checked{false};
    std::string textInside, headerInside, captionInside, workingInside;
    std::vector<std::string> listInside;
    RECT done{}, header{}, list{}, text{}, header2{}, list2{}, text2{}, done2{};
    RECT client{}, client2{};
    std::string textAfterBrowserPlain;
    std::vector<ProgramStart> startsAfterUnpack;
    const int W = 800;

    // Two windows are nested here: the preview runs this function, and the attached window opens
    // and closes inside the OpenAttachment call in it. Hence the preview's own text can be checked
    // right after that call.
    Preview([&](HWND preview) {
        EXPECT_NE(PreviewText().find("Outer body text."), std::string::npos);
        ModalDriver driver(AttachedId::Attachments, [&](HWND w) {
            auto place = [&](int id) {
                RECT r;
                // GetWindowRect gives screen coordinates. Both corners are mapped into the
                // window's client area, so the results do not depend on where the window stands.
                GetWindowRect(GetDlgItem(w, id), &r);
                MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
                return r;
            };
            captionInside = testing_support::TextOf(w);
            headerInside = testing_support::TextOf(GetDlgItem(w, AttachedId::Header));
            HWND combo = GetDlgItem(w, AttachedId::Attachments);
            const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i) {
                // CB_GETLBTEXT is not told the size of the buffer, so 300 must be enough for the
                // longest line plus its final zero.
                char line[300] = {};
                SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(line));
                listInside.push_back(line);
            }
            textInside = testing_support::TextOf(GetDlgItem(w, AttachedId::Text));
            done = place(AttachedId::Done), header = place(AttachedId::Header), list = place(AttachedId::Attachments);
            text = place(AttachedId::Text);
            GetClientRect(w, &client);
            testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "attached_message_window.bmp");

            // Narrower by 120 pixels.
            RECT outer;
            GetWindowRect(w, &outer);
            // The window handles its new size before this call returns, so the controls can be
            // measured straight away.
            SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left - 120, outer.bottom - outer.top - 40,
                         SWP_NOMOVE | SWP_NOZORDER);
            GetClientRect(w, &client2);
            header2 = place(AttachedId::Header), list2 = place(AttachedId::Attachments), text2 = place(AttachedId::Text);
            done2 = place(AttachedId::Done);

            // Browser, then Plain: the attached message again.
            Press(w, AttachedId::Browser);
            Press(w, AttachedId::Plain);
            textAfterBrowserPlain = testing_support::TextOf(GetDlgItem(w, AttachedId::Text));

            Press(w, AttachedId::Unpack);
            // Copied at once, so that only what was started up to this click is compared later.
            startsAfterUnpack = g_rec.starts;
            checked = true;
            ModalDriver::Click(w, AttachedId::Done);
        });
        OpenAttachment(preview, "inner.eml");
        EXPECT_TRUE(driver.Seen());
        // Back in the preview: its own message again.
        EXPECT_NE(PreviewText().find("Outer body text."), std::string::npos) << PreviewText();
        EXPECT_EQ(PreviewText().find("Inner text here."), std::string::npos);
        // The attached message was the working copy while its window was open; afterwards the
        // preview must have its own back.
        EXPECT_EQ(CurrentMessage.WorkingCopy.find("Inner subject"), std::string::npos);
        Command(preview, PreviewId::Done);
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(captionInside, "Ostra Mail VOVU - Preview Attachment");
    EXPECT_EQ(headerInside, "Inner subject");
    EXPECT_EQ(listInside, (std::vector<std::string>{" 1 file attached", "pic.gif"}));
    EXPECT_NE(textInside.find("Inner text here."), std::string::npos) << textInside;
    EXPECT_EQ(textInside.find("Outer body"), std::string::npos);
    EXPECT_EQ(done.left, W - 70);
    EXPECT_EQ(done.top, 7);
    EXPECT_EQ(done.right - done.left, 60);
    EXPECT_EQ(header.left, 10);
    EXPECT_EQ(header.top, 35);
    // Laid out from the main window's size at first, from the window's own once it is resized.
    EXPECT_EQ(header.right - header.left, W - 305);
    EXPECT_EQ(list.left, W - 290);
    EXPECT_EQ(text.left, 10);
    EXPECT_EQ(text.top, 60);
    EXPECT_EQ(text.right - text.left, W - 20);
    EXPECT_EQ(text.bottom - text.top, 600 - 130);
    EXPECT_LT(client2.right, client.right);
    // The same formulas again, now fed with the resized client area instead of 800 x 600.
    EXPECT_EQ(header2.right - header2.left, client2.right - 305);
    EXPECT_EQ(list2.left, client2.right - 290);
    EXPECT_EQ(list2.top, 35);
    EXPECT_EQ(text2.right - text2.left, client2.right - 20);
    EXPECT_EQ(text2.bottom - text2.top, client2.bottom - 130);
    EXPECT_EQ(done2.left, done.left);  // the buttons keep their places
    EXPECT_NE(textAfterBrowserPlain.find("Inner text here."), std::string::npos) << textAfterBrowserPlain;

    // Unpack: the user's folder proposed, the parts saved there, Explorer on it.
    ASSERT_EQ(g_rec.chooser.size(), 1u);
    EXPECT_EQ(g_rec.chooser[0].first, "Select folder to store the unpacked files.");
    EXPECT_EQ(g_rec.chooser[0].second, target.Path());
    EXPECT_EQ(Bytes(target.Path() + "pic.gif"), "GIF89a");
    ASSERT_EQ(startsAfterUnpack.size(), 1u);
    EXPECT_EQ(startsAfterUnpack[0].commandLine, "EXPLORER " + Quoted(g_rec.chooserAnswer));
    EXPECT_TRUE(startsAfterUnpack[0].wait);
    // The choice is remembered in two settings, so Explore also starts from the folder just used.
    EXPECT_EQ(Settings.Save.ExploreFolder, g_rec.chooserAnswer);
    // The folder chosen in the window is the user's unpack folder afterwards; the mail path is back.
    EXPECT_EQ(Settings.Save.UnpackFolder, g_rec.chooserAnswer);
    EXPECT_EQ(MailerMessagePath(), ProgramFolder + "om.eml");
    EXPECT_EQ(CurrentFilePath, messagePath);
}

TEST_F(AttachmentsTest, TheAttachedWindowsTooltipsAndCloseGuard) {
    struct Case {
        int id;
        const char* tip;
    } cases[] = {
        {AttachedId::Font, "Select Font for this window"},
        {AttachedId::Print, "Print the Plain Text"},
        {AttachedId::Unpack, "Extract all files from this message"},
        {AttachedId::Explore, "Run Explorer to Move, Copy or Delete files"},
        {AttachedId::Notes, "OM Note Pad"},
        {AttachedId::Source, "View the Message Raw Data"},
        {AttachedId::Plain, "View the Message as Plain Text"},
        {AttachedId::Default, "View the Message in your Mailer"},
        {AttachedId::Browser, "View the Message in the OM Browser"},
        {AttachedId::Done, "Done. Go back to Main Window"},
        {AttachedId::Attachments, "Unpack and View/Save Attached files"},
        {AttachedId::Text, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AttachedTooltipText(c.id), c.tip) << c.id;

    // The close box clears PreviewShown; Explore runs Explorer on the Explore folder and waits.
    CurrentMessage.WorkingCopy = MessageWith("Guard", "Guarded.", {});
    Settings.Save.ExploreFolder = "C:\\explore here";
    std::vector<ProgramStart> starts;
    std::vector<int> positions;
    ModalDriver driver(AttachedId::Attachments, [&](HWND w) {
        RECT r;
        for (int id : {int(AttachedId::Font), int(AttachedId::Print), int(AttachedId::Unpack), int(AttachedId::Explore),
                       int(AttachedId::Notes), int(AttachedId::Source), int(AttachedId::Plain),
                       int(AttachedId::Default), int(AttachedId::Browser)}) {
            GetWindowRect(GetDlgItem(w, id), &r);
            MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
            positions.push_back(r.left);
        }
        Press(w, AttachedId::Explore);
        starts = g_rec.starts;
        // Posted, not sent, so the window closes after this callback has finished with it.
        PostMessageA(w, WM_CLOSE, 0, 0);
    });
    Viewing.PreviewShown = 1;
    // The window gets the function that opens a part as a callback, beside the subject for its
    // header.
    OpenAttachedMessageWindow(nullptr, {"Guard", OpenAttachedPart});
    EXPECT_TRUE(driver.Seen());
    // The first five buttons stand 60 apart from the left edge. The other four are counted from
    // the right: 490, 550, 610 and 670 for a width of 800, which leaves 730 for Done.
    EXPECT_EQ(positions, (std::vector<int>{10, 70, 130, 190, 250, 800 - 310, 800 - 250, 800 - 190, 800 - 130}));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].commandLine, "EXPLORER \"C:\\explore here\"");
    EXPECT_TRUE(starts[0].wait);
    EXPECT_EQ(Viewing.PreviewShown, 0);
    EXPECT_EQ(Viewing.AttachedMessageWindow, nullptr);
}

// An archive with three things that cleaning must remove, a script, an event handler and a frame,
// next to a bold word that must survive it.
std::string HostileArchive() {
    return "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"B\"\r\n\r\n--B\r\n"
           "Content-Type: text/html\r\nContent-Location: file:///page.htm\r\n\r\n"
           "<html><head><script>document.title='changed'</script></head>"
           "<body onload=\"alert(1)\"><b>Archive</b><iframe src=\"http://127.0.0.1/x\"></iframe></body></html>\r\n"
           "--B--\r\n";
}

// Picks a line of the attached window's list as the user does.
void Choose(HWND w, const std::string& line) {
    HWND combo = GetDlgItem(w, AttachedId::Attachments);
    // The start index of -1 searches the whole list. If the line is missing the result is CB_ERR,
    // which is also -1, and selecting it clears the selection.
    const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(combo, CB_SETCURSEL, at, 0);
    // CB_SETCURSEL does not notify the parent window, so the message that a user's choice would
    // cause is sent by hand.
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(AttachedId::Attachments, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

TEST_F(AttachmentsTest, AWebArchiveOfTheAttachedMessageOpensOverItsWindow) {
    CurrentMessage.RawText = "From: x\r\nSubject: carrier\r\n\r\nno parts\r\n";
    CurrentMessage.WorkingCopy = MessageWith("Inner", "Inner.", {{"page.mht", HostileArchive()}});
    CurrentFilePath = messagePath;
    HWND window = nullptr;
    ModalDriver driver(AttachedId::Attachments, [&](HWND w) {
        window = w;
        Choose(w, "page.mht");
        PostMessageA(w, WM_COMMAND, MAKEWPARAM(AttachedId::Done, BN_CLICKED), 0);
    });
    OpenAttachedMessageWindow(nullptr, {"Inner", OpenAttachedPart});
    ASSERT_TRUE(driver.Seen());
    ASSERT_EQ(g_rec.views.size(), 1u);
    // The view must belong to the attached window so that it opens over it. The handle is only
    // compared here, as the window itself is already closed.
    EXPECT_EQ(g_rec.views[0].owner, window);
    EXPECT_EQ(g_rec.views[0].path.rfind(Attached() + "~om_view", 0), 0u) << g_rec.views[0].path;
    EXPECT_EQ(g_rec.views[0].bytes, SanitiseMimeHtmlParts(HostileArchive()));
    // Both paths are given back on this road too.
    ExpectValuesBack("attached mht");
}

// Needs the archive cleaner (SanitiseMimeHtmlParts) of the view page: a pass-through until it lands.
TEST_F(AttachmentsTest, AWebArchiveIsShownWithoutItsScriptAndFrames) {
    Load(MessageWith("Archive", "Body.", {{"page.mht", HostileArchive()}}));
    OpenAttachment(nullptr, "page.mht");
    ASSERT_EQ(g_rec.views.size(), 1u);
    // Looks for the tags themselves. The other archive tests compare with the cleaner's own
    // output, so they would also pass if the cleaner changed nothing.
    const std::string& shown = g_rec.views[0].bytes;
    EXPECT_NE(shown.find("<b>Archive</b>"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<script"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("onload"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<iframe"), std::string::npos) << shown;
}

// Needs the page builder on disk (BuildHtmlViewPage): it returns false until it lands, and the
// window then shows no browser view.
TEST_F(AttachmentsTest, TheBrowserButtonShowsTheAttachedMessageOverItsWindowAndKeepsIt) {
    const std::string inner = MessageWith("Inner", "Inner words.", {});
    // The outer words are in the raw text and the inner ones in the working copy, so finding
    // "Inner words." in the view shows which of the two the page was built from.
    CurrentMessage.RawText = MessageWith("Outer", "Outer words.", {{"inner.eml", inner}});
    CurrentMessage.WorkingCopy = inner;
    HWND window = nullptr;
    std::string after;
    ModalDriver driver(AttachedId::Attachments, [&](HWND w) {
        window = w;
        Press(w, AttachedId::Browser);
        Press(w, AttachedId::Plain);
        after = testing_support::TextOf(GetDlgItem(w, AttachedId::Text));
        PostMessageA(w, WM_COMMAND, MAKEWPARAM(AttachedId::Done, BN_CLICKED), 0);
    });
    OpenAttachedMessageWindow(nullptr, {"Inner", OpenAttachedPart});
    ASSERT_TRUE(driver.Seen());
    ASSERT_EQ(g_rec.views.size(), 1u);
    EXPECT_EQ(g_rec.views[0].owner, window);
    EXPECT_NE(g_rec.views[0].bytes.find("Inner words."), std::string::npos);
    // Building the page must not alter the working copy, because Plain takes its text from there
    // afterwards.
    EXPECT_EQ(CurrentMessage.WorkingCopy, inner);
    EXPECT_NE(after.find("Inner words."), std::string::npos) << after;
}

TEST_F(AttachmentsTest, EscAndDoneCloseTheWindowAndLeaveThePreviewShown) {
    CurrentMessage.WorkingCopy = MessageWith("Keys", "Keys.", {});
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the two ways of closing capture nothing.
        void (*close)(HWND w);
    } cases[] = {
        {"Esc in the text area", [](HWND w) { testing_support::PressKey(GetDlgItem(w, AttachedId::Text), VK_ESCAPE); }},
        {"Done", [](HWND w) { ModalDriver::Click(w, AttachedId::Done); }},
    };
    for (const Case& c : cases) {
        // Set before each row, as the close box is the way out that clears it. Esc and Done must
        // leave it at 1.
        Viewing.PreviewShown = 1;
        ModalDriver driver(AttachedId::Attachments, [&](HWND w) { c.close(w); });
        OpenAttachedMessageWindow(nullptr, {"", OpenAttachedPart});
        EXPECT_TRUE(driver.Seen()) << c.what;
        EXPECT_EQ(Viewing.PreviewShown, 1) << c.what;
        EXPECT_EQ(Viewing.AttachedMessageWindow, nullptr) << c.what;
    }
}

}  // namespace

// The whole road of a picture attachment: the preview's list opens the picker as the manager on
// the Attached folder, its first fill highlights the picture's row and shows it in the pane.
TEST_F(AttachmentsTest, APictureOpensThePickerOnItsRowWithItsPreview) {
    testing_support::InitBrowserHost();
    BrowserProgId = "Shell.Explorer";
    AppPaths.WorkHtmlPath = ProgramFolder + "om.htm";
    AppPaths.LogoPicturePath = ProgramFolder + "om_data\\om_system\\omlogo.jpg";
    AppPaths.RecPicturePath = ProgramFolder + "om_data\\om_system\\om-rec.jpg";
    // Static, so that the recorder below can use it without a capture. It outlives the test, which
    // is why it is cleared first.
    static std::vector<std::string> calls;
    calls.clear();
    SetPickerBrowserRecorder([](const std::string& method, const std::string& argument) {
        calls.push_back(method + " " + argument);
    });
    // A GIF of 420 x 100: the pane of 210 x 157 shows it halved, 53 pixels from the top.
    std::string gif = "GIF89a";
    // Low byte first: A4 01 is 0x01A4 = 420 and 64 00 is 100. The length is given because the text
    // ends in a zero byte, which would otherwise be dropped.
    gif += std::string("\xA4\x01\x64\x00", 4) + std::string(7, '\0');
    Load(MessageWith("", "Body.", {{"other.txt", "text"}, {"wide.gif", gif}}));
    int row = 0;
    std::string name, pixels, page;
    ModalDriver picker(FilePickerId::Grid, [&](HWND w) {
        const FilePickerWindowState* st = WindowState<FilePickerWindowState>(w);
        // Rows count from 1, so a row still at 0 means that the picture was not listed.
        for (int r = 1; r <= st->rowCount; ++r)
            if (GridGetText(st->grid, PickerCol::Name, r) == "wide.gif") row = r;
        name = GridGetText(st->grid, PickerCol::Name, row);
        pixels = GridGetText(st->grid, PickerCol::Pixels, row);
        page = Bytes(AppPaths.WorkHtmlPath);
        testing_support::SaveWindowPicture(w, testing_support::TestProgramFolder() + "picker-attachment.bmp");
        ModalDriver::Click(w, FilePickerId::Cancel);
    });
    OpenAttachment(nullptr, "wide.gif");
    // Removed before the first check that can end the test, so a failure does not leave the
    // recorder installed.
    SetPickerBrowserRecorder(nullptr);
    ASSERT_TRUE(picker.Seen());
    EXPECT_GT(row, 0);
    EXPECT_EQ(pixels, "420 x 100");
    const std::string shown = Attached() + "wide.gif";
    // The width decides the scale: 210 / 420 is a half, less than 157 / 100. The picture becomes
    // 210 x 50, and (157 - 50) / 2 = 53.5 gives the top margin of 53.
    EXPECT_NE(page.find("<img src=\"" + shown + "\" width=210 height=50 border=0 style=\"margin-left:0px; margin-top:53px\">"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("> 50%</span>"), std::string::npos) << page;
    // Only the last two calls are compared, as earlier ones may come from other rows. The size
    // check must come first, or the index below could go under zero.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "NAVIGATE " + AppPaths.WorkHtmlPath);
    EXPECT_EQ(calls.back(), "REFRESH ");
    ExpectValuesBack("picker");
}

// The picker's letter packages go through the lists' own unpacking: a fresh folder under the
// Attached folder, nothing else of that folder touched, the first page made safe.
TEST_F(AttachmentsTest, ALetterPackageFromElsewhereGivesItsSafePage) {
    // This road must not empty the Attached folder as opening an attachment from a message does,
    // so a file already there has to survive.
    const std::string saved = program.Write("om_data\\Attached\\saved.jpg", "the user's picture");
    const std::string package =
        program.Write("elsewhere.omf", HandMadeCabinet({{"..\\page.htm", "<p onclick=\"x()\">hi</p><script>x</script>"}}));
    const std::string page = UnpackLetterPackagePage(nullptr, package);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind(Attached(), 0), 0u) << page;
    // The member was stored as "..\page.htm" and still ends up under the Attached folder by its
    // base name.
    EXPECT_EQ(page.substr(page.size() - 9), "\\page.htm");
    EXPECT_EQ(Bytes(saved), "the user's picture");
    EXPECT_EQ(Bytes(page).find("<script"), std::string::npos) << Bytes(page);
    // A package that is not there gives an empty path, which a caller can tell from a real page.
    EXPECT_EQ(UnpackLetterPackagePage(nullptr, program.Path() + "missing.omf"), "");
}
