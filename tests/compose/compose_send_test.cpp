// The whole road of a new message: the real compose window in a program folder with the shipped
// themes, a text with a picture typed in, Send Now to a real SMTP server, the message read back
// part by part, and its HTML part shown in a real browser with its pictures resolved.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/file_pick.h"
#include "base/settings.h"
#include "egrid32pro.h"
#include "text/text_util.h"
#include "compose/compose_window.h"
#include "compose/picture_choice.h"
#include "compose/picture_insert.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "send/smtp_session.h"
#include "send/themed_html.h"
#include "support/address_book_answers.h"
#include "support/dialog_fixture.h"
#include "support/window_steps.h"
#include "support/sending_account.h"
#include "support/box_answers.h"
#include "support/chromium_page.h"
#include "support/modal_driver.h"
#include "support/picture_files.h"
#include "support/program_folder.h"
#include "support/smtp_peers.h"
#include "support/window_picture.h"
#include "support/text_checks.h"
#include "themes/theme_apply.h"
#include "themes/theme_editor_ids.h"
#include "themes/theme_state.h"
#include "themes/theme_upgrade.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/palette.h"
#include "toolkit/xpbutton.h"

using testing_support::AiosmtpdServer;
using testing_support::FileOrMissing;
using testing_support::WriteBytes;

namespace {

using testing_support::PostPress;

using testing_support::Contains;

// Every "cid:" reference of the page, without the scheme.
std::vector<std::string> CidReferences(const std::string& page) {
    std::vector<std::string> ids;
    for (size_t at = page.find("cid:"); at != std::string::npos; at = page.find("cid:", at + 4)) {
        const size_t end = page.find_first_of("\"' )>", at + 4);
        ids.push_back(page.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4));
    }
    return ids;
}

// The received page shown in Chromium with its cid: references turned into the parts saved
// beside it (files named after `prefix`), the screenshot copied as `buildCopy`: how many pixels
// show each of `colours`. Empty when the browser gave no screenshot.
std::vector<int> ReceivedPageColours(const std::string& folder, const std::string& html,
                                     const std::map<std::string, const AiosmtpdServer::Part*>& byId,
                                     const std::string& prefix, const std::string& buildCopy,
                                     const std::vector<COLORREF>& colours) {
    std::string page = html;
    int n = 0;
    for (const auto& [id, part] : byId) {
        const std::string name = prefix + std::to_string(++n) + (part->contentType == "image/bmp" ? ".bmp" : ".bin");
        WriteBytes(folder + name, part->bytes);
        page = ansi::ReplaceAll(page, "cid:" + id, name);
    }
    WriteBytes(folder + prefix + ".htm", page);
    const testing_support::ChromiumRun run =
        testing_support::ShowInChromium(folder, prefix + ".htm", prefix + "shot", buildCopy);
    EXPECT_TRUE(run.finished) << run.errors;
    const std::string shot = FileOrMissing(folder + prefix + "shot.bmp");
    EXPECT_GT(shot.size(), 54u) << run.errors;
    if (shot.size() <= 54) return {};
    // A 24-bit bottom-up bitmap: rows padded to four bytes.
    const uint32_t offset = *reinterpret_cast<const uint32_t*>(&shot[10]);
    const int32_t width = *reinterpret_cast<const int32_t*>(&shot[18]);
    const int32_t height = *reinterpret_cast<const int32_t*>(&shot[22]);
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || offset + stride * height > shot.size()) return {};
    std::vector<int> counts(colours.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(shot.data()) + offset + y * stride + x * 3;
            for (size_t c = 0; c < colours.size(); ++c) counts[c] += RGB(p[2], p[1], p[0]) == colours[c];
        }
    return counts;
}

class ComposeSendTest : public testing::Test {
protected:
    void SetUp() override {
        testdlg::InitToolkit();
        LoadLibraryA("riched32.dll");
        SetAutoCursorEnabled(false);
        folder = testing_support::NewTempFolderPath("composesend");
        for (const char* sub : {"", "OM_Data", "OM_Data\\OM_System", "OM_Data\\OM_System\\ThemePics",
                                "OM_Data\\OM_System\\om_temp", "OM_Data\\OM_Groups", "OM_Data\\OM_Stationery",
                                "OM_Data\\OM_Sounds", "OM_Data\\OM_MailMe", "OM_Data\\MAILBOX",
                                "OM_Data\\MAILBOX\\Sent"})
            ASSERT_TRUE(CreateDirectoryA((folder + sub).c_str(), nullptr)) << sub;
        ASSERT_TRUE(testing_support::CopyShippedThemes(folder));
        Settings = SettingsValues{};
        ProgramFolder = folder;
        ProgramTitle = "Ostra Mail VOVU";
        AppPaths = AppPathSet{};
        SetPathGroup1(AppPaths, folder);
        SetPathGroup3(AppPaths, folder);
        AppPaths.LogFilePath = folder + "om-log.txt";
        AppPaths.AddressBookPath = folder + "om-abook.dat";
        AccountFilePath = folder + "om-srv50.dat";
        ThemeEditor.ThemeEditorUsed = 0;
        ThemeScrollbarColors = ScrollbarColorSet{};
        UpgradeThemeFile();
        Settings.Name.YourTagOption = "3";
        Settings.Font.SendDontAsk = 1;
        Settings.Font.SaveToSentFolder = 0;
        CommandLine.clear();
        OutgoingMessage.Subject.clear();
        MainWindow = CreateWindowExA(0, "Static", "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 740, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override {
        SetPicturePicker(nullptr);
        SetFilePicker(nullptr);
        SetThemeAppliedFollower(nullptr);
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        testing_support::DeleteTree(folder);
    }
    void AddAccount(const std::string& title, int port) { testing_support::AddSendingAccount(title, port); }
    // Opens the compose window and runs the steps in it; returns when it has closed.
    void Compose(std::vector<std::function<bool(HWND)>> steps, ComposeOpening opening = {.ComposeIsNewMessage = 1}) {
        testing_support::WindowSteps run([] { return ComposeShown.window; }, 60000);
        run.Run(std::move(steps), [&] { outcome = OpenComposeWindow(MainWindow, opening); });
        EXPECT_TRUE(run.AllRan()) << "steps left when the window closed";
        EXPECT_FALSE(run.Forced()) << "the window did not close";
    }
    // The last step of a send: Done once the server has the message and the send is over.
    static std::function<bool(HWND)> DoneOnceSent(const AiosmtpdServer& server) {
        return [&server](HWND d) {
            if (server.MessageCount() < 1 || ComposeOf(d).SendNowBusy) return false;
            PostPress(d, ComposeId::Done);
            return true;
        };
    }
    std::string folder;
    ComposeOutcome outcome;
    // The address book a new message opens: cancelled unless a test chooses a contact.
    testing_support::AddressBookAnswers addressBook;
};

TEST_F(ComposeSendTest, ANewMessageInAShippedThemeReachesTheServerWholeAndShowsInABrowser) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    CurrentThemeName = "Sea Breeze";

    const std::string picture = folder + "OM_Data\\OM_Stationery\\autumn paper.bmp";
    const std::string typed = "Dear Bob,\r\n\r\nthe sea was calm today & the sand was warm.\r\n<img src=\"" + picture +
                              "\" alt=\"paper\">\r\n\r\nAnn";
    const std::string subject = "A day at the sea";
    std::string title, subjectAfter, textAfter;
    BoxAnswers boxes({"OK", "OK", "OK"});
    Compose({[&](HWND d) {
                 char caption[256] = {};
                 GetWindowTextA(d, caption, sizeof caption);
                 title = caption;
                 SetDlgItemTextA(d, ComposeId::FromName, "Ann Sender");
                 SetDlgItemTextA(d, ComposeId::FromAddress, "ann@example.org");
                 SetDlgItemTextA(d, ComposeId::ToName, "Bob Brown");
                 SetDlgItemTextA(d, ComposeId::ToAddress, "bob@example.org");
                 SetDlgItemTextA(d, ComposeId::Subject, subject.c_str());
                 SetDlgItemTextA(d, ComposeId::Server, "Test Account");
                 SetDlgItemTextA(d, ComposeId::Editor, typed.c_str());
                 return true;
             },
             [](HWND d) {
                 PostPress(d, ComposeId::SendNow);
                 return true;
             },
             [&](HWND d) {
                 if (server.MessageCount() < 1 || ComposeOf(d).SendNowBusy) return false;
                 subjectAfter = ControlText(d, ComposeId::Subject);
                 textAfter = ControlText(d, ComposeId::Editor);
                 PostPress(d, ComposeId::Done);
                 return true;
             }});

    EXPECT_EQ(title, ProgramTitle + " - QUICK Message - Theme: Sea Breeze");
    ASSERT_TRUE(server.WaitForMessage(1));
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_TRUE(Contains(boxes.Texts()[0], "Test Account")) << boxes.Texts()[0];
    // The window shows the subject and text as typed, and the message went as an answer would.
    EXPECT_EQ(subjectAfter, subject);
    EXPECT_EQ(ansi::ReplaceAll(textAfter, "\r\n", "\r"), ansi::ReplaceAll(typed, "\r\n", "\r"));
    EXPECT_EQ(outcome.AnsweredFlag, 1);

    const std::string raw = server.Message(1);
    EXPECT_TRUE(Contains(raw, "Subject: " + subject + "\r\n")) << raw.substr(0, 2000);
    EXPECT_TRUE(Contains(raw, "bob@example.org")) << raw.substr(0, 2000);

    // Every part Python's email package finds, by kind; every cid: of the page names one of them.
    const std::vector<AiosmtpdServer::Part> parts = server.Parts(1);
    std::string html, plain;
    std::map<std::string, const AiosmtpdServer::Part*> byId;
    for (const AiosmtpdServer::Part& p : parts) {
        if (p.contentType == "text/html") html = p.bytes;
        if (p.contentType == "text/plain") plain = p.bytes;
        if (!p.contentId.empty()) byId[ansi::Trim(ansi::RemoveChars(p.contentId, "<>"))] = &p;
    }
    ASSERT_FALSE(html.empty());
    EXPECT_TRUE(Contains(plain, "the sea was calm today & the sand was warm.")) << plain;
    EXPECT_TRUE(Contains(html, "the sea was calm today &amp; the sand was warm.") ||
                Contains(html, "the sea was calm today & the sand was warm."))
        << html;
    const std::vector<std::string> ids = CidReferences(html);
    ASSERT_GE(ids.size(), 3u) << html;  // the stationery, the picture and the sound
    for (const std::string& id : ids) EXPECT_TRUE(byId.count(id)) << "cid:" << id << " has no part";
    // The theme's page: its background and sound from the parts, its body style intact.
    EXPECT_TRUE(Contains(ansi::Lower(html), "<body")) << html;
    EXPECT_TRUE(Contains(ansi::Lower(html), "background=\"cid:")) << html;
    EXPECT_TRUE(Contains(ansi::Lower(html), "bgsound")) << html;
    EXPECT_FALSE(Contains(html, folder)) << "a local path left in the page";

    // The page in a real browser, its cid: references turned into the saved parts; the sea
    // stationery's wave crests show behind the text.
    const std::vector<int> counts =
        ReceivedPageColours(folder, html, byId, "part", "composed-message.png", {RGB(120, 180, 225)});
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_GT(counts[0], 800);
}

// The whole road of a contact: the address button opens the real address book, the contact is
// chosen there with SELECT, and the message reaches the server addressed to it, greeting it.
TEST_F(ComposeSendTest, AContactChosenInTheAddressBookGetsTheMessageAndItsGreeting) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    AddressRecord bob = testing_support::CompleteContact("bob@example.org", "Bob Brown", "Bobby");
    SetAddressField(bob.HelloLine, "Howdy");
    SetAddressField(bob.SendServer, "Test Account");
    SetAddressField(bob.SenderName, "Ann Sender");
    SetAddressField(bob.SenderAddress, "ann@example.org");
    ASSERT_TRUE(WriteBytes(AppPaths.AddressBookPath,
                           AddressRecordBytes(testing_support::CompleteContact("al@example.org", "Al", "Al")) +
                               AddressRecordBytes(bob)));

    std::string toAddress, toName;
    BoxAnswers boxes({"OK", "OK", "OK"});
    Compose({[&](HWND d) {
                 if (addressBook.Openings() < 1) return false;  // the new message's, cancelled
                 addressBook.Choose("bob@example.org");
                 PostPress(d, ComposeId::AddressBook);
                 return true;
             },
             [&](HWND d) {
                 if (addressBook.Openings() < 2 || ControlText(d, ComposeId::ToAddress).empty()) return false;
                 toAddress = ControlText(d, ComposeId::ToAddress);
                 toName = ControlText(d, ComposeId::ToName);
                 SetDlgItemTextA(d, ComposeId::Subject, "Plans");
                 PostPress(d, ComposeId::SendNow);
                 return true;
             },
             DoneOnceSent(server)});

    EXPECT_EQ(addressBook.Openings(), 2) << "the new message's and the button's";
    EXPECT_EQ(toAddress, "bob@example.org");
    EXPECT_EQ(toName, "Bob Brown");
    ASSERT_TRUE(server.WaitForMessage(1));
    const std::string raw = server.Message(1);
    const size_t to = raw.find("\r\nTo: ");
    ASSERT_NE(to, std::string::npos) << raw.substr(0, 2000);
    const std::string toLine = raw.substr(to + 2, raw.find("\r\n", to + 2) - to - 2);
    EXPECT_TRUE(Contains(toLine, "Bob Brown")) << toLine;
    EXPECT_TRUE(Contains(toLine, "<bob@example.org>")) << toLine;
    std::string plain;
    for (const AiosmtpdServer::Part& p : server.Parts(1))
        if (p.contentType == "text/plain") plain = p.bytes;
    EXPECT_TRUE(Contains(plain, "Howdy Bobby")) << plain;
}

// A reply to a correspondent whose name and subject are not ASCII, as the user has it: the
// Server field already names the one account, so Send Now asks only for the confirmation, and
// the email package reads the subject and the addressee's name back as the window showed them.
TEST_F(ComposeSendTest, AReplyOutsideAsciiGoesThroughTheChosenAccountWithItsNameAndSubjectIntact) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    OutgoingMessage.YourSMTPServer.clear();
    SetCurrentMessageText(
        "From: =?ISO-8859-1?Q?J=FCrgen_M=FCller?= <juergen@example.de>\r\nTo: ann@example.org\r\n"
        "Subject: =?ISO-8859-1?Q?Gr=FC=DFe_aus_M=FCnchen?=\r\nMessage-ID: <m1@example.de>\r\n\r\n"
        "Servus Ann,\r\nbis bald.\r\n");
    std::string toName, subject, serverShown;
    BoxAnswers boxes({"OK", "OK", "OK"});
    Compose({[&](HWND d) {
                 toName = ControlText(d, ComposeId::ToName);
                 subject = ControlText(d, ComposeId::Subject);
                 serverShown = ControlText(d, ComposeId::Server);
                 SetDlgItemTextA(d, ComposeId::FromName, "Ann Sender");
                 SetDlgItemTextA(d, ComposeId::FromAddress, "ann@example.org");
                 PostPress(d, ComposeId::SendNow);
                 return true;
             },
             DoneOnceSent(server)},
            {.ComposeIsNewMessage = 0});

    EXPECT_EQ(toName, "J\xFCrgen M\xFCller");
    EXPECT_EQ(subject, "Re: Gr\xFC\xDF" "e aus M\xFCnchen");
    EXPECT_EQ(serverShown, "Test Account");
    for (const std::string& text : boxes.Texts()) EXPECT_FALSE(Contains(text, "Select the Server")) << text;
    ASSERT_TRUE(server.WaitForMessage(1));

    const std::map<std::string, std::string> read = server.HeaderTexts(1);
    const auto at = [&](const std::string& field) { return read.count(field) ? read.at(field) : "<none>"; };
    EXPECT_EQ(at("Subject"), "Re: Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen");
    EXPECT_EQ(at("To-name"), "J\xC3\xBCrgen M\xC3\xBCller");
    EXPECT_EQ(at("From-name"), "Ann Sender");
    const std::string raw = server.Message(1);
    const std::string header = raw.substr(0, raw.find("\r\n\r\n"));
    EXPECT_TRUE(std::all_of(header.begin(), header.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << header;
}

// A reply as the user sends it: the received text arrives quoted in its box, its lines and
// paragraphs kept, and no quotation marker is left in either part.
TEST_F(ComposeSendTest, AReplyArrivesWithItsQuotationInItsBox) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    SetCurrentMessageText(
        "From: Bob Brown <bob@example.org>\r\nTo: ann@example.org\r\nSubject: Plans\r\n"
        "Message-ID: <m2@example.org>\r\n\r\n"
        "Shall we meet on Friday?\r\n\r\nThe station at ten.\r\n  Platform 2\r\n");
    // The text the message viewer hands to the reply.
    Viewing.ReplyQuoteText = "Shall we meet on Friday?\r\n\r\nThe station at ten.\r\n  Platform 2\r\n";
    BoxAnswers boxes({"OK", "OK", "OK"});
    Compose({[&](HWND d) {
                 SetDlgItemTextA(d, ComposeId::FromName, "Ann Sender");
                 SetDlgItemTextA(d, ComposeId::FromAddress, "ann@example.org");
                 PostPress(d, ComposeId::SendNow);
                 return true;
             },
             DoneOnceSent(server)},
            {.ComposeIsNewMessage = 0});
    ASSERT_TRUE(server.WaitForMessage(1));

    std::string html, plain;
    for (const AiosmtpdServer::Part& p : server.Parts(1)) {
        if (p.contentType == "text/html") html = p.bytes;
        if (p.contentType == "text/plain") plain = p.bytes;
    }
    const size_t start = html.find("<!-- *** START Ostra Mail QUOTE *** -->"),
                 end = html.find("<!-- *** END Ostra Mail QUOTE *** -->");
    ASSERT_NE(start, std::string::npos) << html;
    ASSERT_NE(end, std::string::npos) << html;
    const std::string box = html.substr(start, end - start);
    EXPECT_TRUE(Contains(box, "<table id=FIT_QUOTES_NN1")) << box;
    EXPECT_TRUE(Contains(box, "Shall we meet on Friday?<br />\r\n<br />\r\nThe station at ten.<br />\r\n"
                              "&nbsp;&nbsp;Platform 2")) << box;
    EXPECT_TRUE(Contains(html, "sub ShowFIQuote1()")) << html;
    for (const std::string& part : {html, plain})
        for (const char* marker : {"[QUOTE]", "[UNQUOTE]", "[quote]", "[unquote]"})
            EXPECT_FALSE(Contains(part, marker)) << marker << "\n" << part;
    EXPECT_TRUE(Contains(plain, "Shall we meet on Friday?\r\n\r\nThe station at ten.")) << plain;
    EXPECT_FALSE(Contains(plain, "Switch1")) << plain;
}

// The whole road of composing: the theme picked in the real theme editor, a picture put in with
// the Picture command and a sound with the WAV chooser, Send Now to a real SMTP server; the
// message read back by Python's email package and its page shown in a real browser.
FilePickerOutcome PictureAnswer(HWND, const FilePickerRequest&) {
    FilePickerOutcome out;
    out.Selected = 1;
    out.Path = ProgramFolder + "OM_Data\\OM_Stationery\\dot.bmp";
    return out;
}
FilePicked SoundAnswer(HWND, const FilePick&) { return {1, ProgramFolder + "OM_Data\\OM_Sounds\\chime.wav"}; }

// A short sound of the test's own making: 8-bit mono PCM at 8000 samples a second.
std::string ChimeWave() {
    std::string samples;
    for (int i = 0; i < 800; ++i) samples += static_cast<char>(i % 16 < 8 ? 0x30 : 0xD0);
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    return "RIFF" + u32(36 + static_cast<uint32_t>(samples.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(8000) + u32(8000) + u16(1) + u16(8) + "data" + u32(static_cast<uint32_t>(samples.size())) + samples;
}

TEST_F(ComposeSendTest, AThemePictureAndSoundChosenInTheWindowsReachTheServerAndShowInABrowser) {
    AiosmtpdServer::Options options;
    options.fourDigitPort = true;
    AiosmtpdServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    AddAccount("Test Account", server.Port());
    CurrentThemeName = "Default";
    const std::string picture = folder + "OM_Data\\OM_Stationery\\dot.bmp";
    const COLORREF dotColor = RGB(200, 30, 160);
    ASSERT_TRUE(WriteBytes(picture, testing_support::BitmapFileBytes(120, 90, dotColor, dotColor)));
    const std::string chime = ChimeWave();
    ASSERT_TRUE(WriteBytes(folder + "OM_Data\\OM_Sounds\\chime.wav", chime));
    SetPicturePicker(PictureAnswer);
    SetFilePicker(SoundAnswer);
    // As start-up has it: the compose window follows the theme the editor applies.
    SetThemeAppliedFollower(RefreshComposeThemeFields);
    Settings.Colors.MainColor = RGB(0, 0, 0);
    Settings.Colors.MainBkgColor = RGB(255, 255, 255);

    std::string themeTitle, composeTitle, stationeryShown, textWithPicture, soundShown;
    bool themeListed = false;
    BoxAnswers boxes({"OK", "OK", "OK", "OK"});
    Compose({[&](HWND d) {
                 SetDlgItemTextA(d, ComposeId::FromName, "Ann Sender");
                 SetDlgItemTextA(d, ComposeId::FromAddress, "ann@example.org");
                 SetDlgItemTextA(d, ComposeId::ToName, "Bob Brown");
                 SetDlgItemTextA(d, ComposeId::ToAddress, "bob@example.org");
                 SetDlgItemTextA(d, ComposeId::Subject, "From the seaside");
                 SetDlgItemTextA(d, ComposeId::Server, "Test Account");
                 HWND editor = GetDlgItem(d, ComposeId::Editor);
                 SetWindowTextA(editor, "Dear Bob,\r\n\r\nthe waves were high.\r\n");
                 SendMessageA(editor, EM_SETSEL, 40, 40);
                 return true;
             },
             [&](HWND d) {
                 // The theme editor: the "Sea Breeze" cell of its theme list clicked, then OK.
                 ModalDriver driver(ThemeEditorId::ThemeGrid, [&](HWND editor) {
                     HWND grid = GetDlgItem(editor, ThemeEditorId::ThemeGrid);
                     for (int row = 1; row <= GridRowCount(grid); ++row) {
                         if (ansi::Trim(GridGetText(grid, 1, row)) != "Sea Breeze") continue;
                         themeListed = true;
                         GridNotifyRecord click{};
                         click.grid = grid;
                         click.controlId = ThemeEditorId::ThemeGrid;
                         click.code = GN_CLICK;
                         click.column = 1;
                         click.row = row;
                         SendMessageA(editor, WM_NOTIFY, ThemeEditorId::ThemeGrid, reinterpret_cast<LPARAM>(&click));
                     }
                     char caption[256] = {};
                     GetWindowTextA(editor, caption, sizeof caption);
                     themeTitle = caption;
                     testing_support::SaveWindowPicture(editor, testing_support::TestProgramFolder() + "road-theme-editor.bmp");
                     ModalDriver::Click(editor, ThemeEditorId::OkButton);
                 });
                 SendMessageA(d, WM_COMMAND, MAKEWPARAM(ComposeId::Theme, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(d, ComposeId::Theme)));
                 return true;
             },
             [&](HWND d) {
                 ModalDriver driver(PictureId::Ok, [](HWND w) { ModalDriver::Click(w, PictureId::Ok); });
                 SendMessageA(d, WM_COMMAND, MAKEWPARAM(ComposeId::Picture, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(d, ComposeId::Picture)));
                 textWithPicture = ControlText(d, ComposeId::Editor);
                 SendMessageA(d, WM_COMMAND, MAKEWPARAM(ComposeId::WavButton, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(d, ComposeId::WavButton)));
                 soundShown = ControlText(d, ComposeId::WavField);
                 stationeryShown = ControlText(d, ComposeId::StationeryField);
                 char caption[256] = {};
                 GetWindowTextA(d, caption, sizeof caption);
                 composeTitle = caption;
                 RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
                 return true;
             },
             [&](HWND d) {
                 testing_support::SaveWindowPicture(d, testing_support::TestProgramFolder() + "road-compose.bmp");
                 PostPress(d, ComposeId::SendNow);
                 return true;
             },
             DoneOnceSent(server)});

    EXPECT_TRUE(themeListed) << "the theme list shows the shipped theme";
    EXPECT_EQ(themeTitle, "Category: Show all - Theme: Sea Breeze");
    // The clicked cell's name reaches the name box, and OK the theme, in lower case.
    EXPECT_EQ(CurrentThemeName, "sea breeze");
    EXPECT_TRUE(Contains(textWithPicture, "<img src=\"" + picture + "\"")) << textWithPicture;
    EXPECT_EQ(soundShown, "chime.wav");
    EXPECT_EQ(stationeryShown, "sea breeze.bmp");
    EXPECT_EQ(composeTitle, ProgramTitle + " - QUICK Message - Theme: Sea Breeze");
    ASSERT_TRUE(server.WaitForMessage(1));

    // Every part the email package finds; each cid: of the page names one, the sound and the
    // picture byte for byte.
    std::string html;
    std::map<std::string, const AiosmtpdServer::Part*> byId;
    const std::vector<AiosmtpdServer::Part> parts = server.Parts(1);
    for (const AiosmtpdServer::Part& p : parts) {
        if (p.contentType == "text/html") html = p.bytes;
        if (!p.contentId.empty()) byId[ansi::Trim(ansi::RemoveChars(p.contentId, "<>"))] = &p;
    }
    ASSERT_FALSE(html.empty());
    EXPECT_TRUE(Contains(html, "the waves were high.")) << html;
    const std::vector<std::string> ids = CidReferences(html);
    ASSERT_GE(ids.size(), 3u) << html;
    bool soundSent = false, pictureSent = false;
    for (const std::string& id : ids) {
        ASSERT_TRUE(byId.count(id)) << "cid:" << id << " has no part";
        soundSent = soundSent || byId[id]->bytes == chime;
        pictureSent = pictureSent || byId[id]->bytes == FileOrMissing(picture);
    }
    EXPECT_TRUE(soundSent) << "the chosen sound is the page's sound";
    EXPECT_TRUE(pictureSent) << "the inserted picture is one of the page's parts";
    EXPECT_TRUE(Contains(ansi::Lower(html), "background=\"cid:")) << html;
    EXPECT_FALSE(Contains(html, folder)) << "a local path left in the page";

    // The page in Chromium: the theme's wave crests behind the text and the inserted picture.
    const std::vector<int> counts =
        ReceivedPageColours(folder, html, byId, "road", "composed-road.png", {RGB(120, 180, 225), dotColor});
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[0], 800) << "the theme's stationery";
    EXPECT_GT(counts[1], 120 * 90 / 2) << "the inserted picture";
}

}  // namespace
