#pragma once
// The road of a message sent from the viewers: the real preview window (and its browser view), the
// real compose window filled and sent with Send Now to a real SMTP server, as the sending tests of
// the viewers drive it. The program folder is made ready for sending by PrepareSendingProgram.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "accessories/browser_host.h"
#include "base/paths.h"
#include "base/settings.h"
#include "compose/compose_window.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "preview_fixture.h"
#include "receive/accounts.h"
#include "send/outgoing_message.h"
#include "support/address_book_answers.h"
#include "support/browser_pane.h"
#include "support/program_folder.h"
#include "support/sending_account.h"
#include "support/smtp_peers.h"
#include "support/window_helpers.h"
#include "support/window_picture.h"
#include "support/window_steps.h"
#include "support/text_checks.h"
#include "themes/theme_state.h"
#include "themes/theme_upgrade.h"
#include "viewing/forwarding.h"

namespace sendroad {

using Step = testing_support::WindowSteps::Step;
using testing_support::AiosmtpdServer;
using previewtest::Command;

using testing_support::Contains;

// The program in `folder` (ending in a backslash) made ready to compose and send: its folders, the
// shipped themes, the paths, settings that ask nothing while sending, and the sending account
// "Test Account" on the SMTP server at `smtpPort`.
inline void PrepareSendingProgram(const std::string& folder, int smtpPort) {
    ASSERT_TRUE(testing_support::InitBrowserHost());
    BrowserProgId = "Shell.Explorer";
    LoadLibraryA("riched32.dll");
    for (const char* sub : {"OM_Data", "OM_Data\\OM_System", "OM_Data\\OM_System\\ThemePics",
                            "OM_Data\\OM_System\\om_temp", "OM_Data\\OM_Groups", "OM_Data\\OM_Stationery",
                            "OM_Data\\OM_Sounds", "OM_Data\\OM_MailMe", "OM_Data\\MAILBOX",
                            "OM_Data\\MAILBOX\\Outbox", "OM_Data\\MAILBOX\\Outbox\\Forward"})
        CreateDirectoryA((folder + sub).c_str(), nullptr);
    ASSERT_TRUE(testing_support::CopyShippedThemes(folder));
    ProgramTitle = "Ostra Mail VOVU";
    SetPathGroup1(AppPaths, folder);
    AppPaths.LogFilePath = folder + "om-log.txt";
    AppPaths.AddressBookPath = folder + "om-abook.dat";
    AppPaths.RulesPath = folder + "om_rules.txt";
    AccountFilePath = folder + "om-srv50.dat";
    ThemeEditor.ThemeEditorUsed = 0;
    ThemeScrollbarColors = ScrollbarColorSet{};
    UpgradeThemeFile();
    CurrentThemeName = "Default";
    Settings.Name.YourTagOption = "3";
    Settings.Font.SendDontAsk = 1;
    Settings.Font.SaveToSentFolder = 0;
    Settings.Font.YourVCard = 0;
    testing_support::CancelAddressBookOpenings();
    SetComposeWindowStandIn(nullptr);
    CommandLine.clear();
    OutgoingMessage.Subject.clear();
    OutgoingMessage.ReplyTo.clear();
    Settings.Name.ToNick.clear();
    testing_support::AddSendingAccount("Test Account", smtpPort);
}

// The browser view shown on this thread, null when none is.
inline HWND VisibleBrowserView() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) {
            if (!IsWindowVisible(window) || !WindowState<BrowserViewState>(window)) return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline HWND VisibleCompose() {
    HWND d = ComposeShown.window;
    return d && IsWindowVisible(d) ? d : nullptr;
}

// OK to the sender's summary and every notice; Yes to closing a window whose message did not go.
inline std::string Answer(const std::string& text) { return Contains(text, "discard") ? "Yes" : "OK"; }

// What the compose window showed as it opened.
struct Shown {
    std::string title, toName, nick, toAddress, attachments, subject, editor;
};

// The compose window's steps: reads what it shows, types `note` at the caret, fills the sender,
// the addressee (unless `keepAddressee`: a reply's own) and `nick` when given, and the server,
// sends now and closes once message `count` is in (or, when it never comes, after half a minute:
// the checks after the run tell).
inline std::vector<Step> SendSteps(const AiosmtpdServer& server, int count, Shown& shown, const std::string& note,
                                   const std::string& nick = "", bool keepAddressee = false) {
    return {[&shown, note, nick, count, keepAddressee](HWND) {
                HWND d = VisibleCompose();
                if (!d) return false;
                shown.title = testing_support::TextOf(d);
                shown.toName = ControlText(d, ComposeId::ToName);
                shown.nick = ControlText(d, ComposeId::ToNick);
                shown.toAddress = ControlText(d, ComposeId::ToAddress);
                shown.attachments = ControlText(d, ComposeId::Attachments);
                shown.subject = ControlText(d, ComposeId::Subject);
                shown.editor = ControlText(d, ComposeId::Editor);
                testing_support::SaveWindowPicture(d, testing_support::TestProgramFolder() + "forward_compose_" +
                                                       std::to_string(count) + ".bmp");
                // Typed where the caret was left.
                SendDlgItemMessageA(d, ComposeId::Editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(note.c_str()));
                SetDlgItemTextA(d, ComposeId::FromName, "Ann Sender");
                SetDlgItemTextA(d, ComposeId::FromAddress, "ann@example.org");
                if (!keepAddressee) {
                    SetDlgItemTextA(d, ComposeId::ToName, "Bob Brown");
                    SetDlgItemTextA(d, ComposeId::ToAddress, "bob@example.org");
                }
                if (!nick.empty()) SetDlgItemTextA(d, ComposeId::ToNick, nick.c_str());
                SetDlgItemTextA(d, ComposeId::Server, "Test Account");
                ModalDriver::Click(d, ComposeId::SendNow);
                return true;
            },
            [&server, count, started = DWORD(0)](HWND) mutable {
                HWND d = VisibleCompose();
                if (!d) return false;
                if (!started) started = GetTickCount();
                const bool in = server.MessageCount() >= count && !ComposeOf(d).SendNowBusy;
                if (!in && GetTickCount() - started < 30000) return false;
                ModalDriver::Click(d, ComposeId::Done);
                return true;
            },
            [](HWND) { return VisibleCompose() == nullptr; }};
}

// The forward chooser answered with `button` once it shows.
inline Step ChooseStep(int button) {
    return [button](HWND) {
        HWND chooser = ModalDriver::Find(IdForwardCancel);
        if (!chooser) return false;
        ModalDriver::Click(chooser, button);
        return true;
    };
}

// Runs `open`, which shows the preview and returns once it has closed, with the steps ticking in
// it; the preview's Done ends them.
inline void RunInPreview(std::vector<Step> steps, const std::function<void()>& open) {
    steps.push_back([](HWND preview) {
        if (VisibleCompose() || VisibleBrowserView()) return false;
        Command(preview, PreviewId::Done);
        return true;
    });
    testing_support::WindowSteps run(
        [] { return Viewing.PreviewWindow && IsWindowVisible(Viewing.PreviewWindow) ? Viewing.PreviewWindow : nullptr; },
        60000);
    run.Run(std::move(steps), open);
    EXPECT_TRUE(run.AllRan()) << "steps left when the preview closed";
    EXPECT_FALSE(run.Forced()) << "the steps did not finish";
}

// The attached files of message n (the parts with a name and no content id), in order.
inline std::vector<AiosmtpdServer::Part> AttachedFiles(const AiosmtpdServer& server, int n) {
    std::vector<AiosmtpdServer::Part> files;
    for (const AiosmtpdServer::Part& p : server.Parts(n))
        if (!p.fileName.empty() && p.contentId.empty()) files.push_back(p);
    return files;
}


}  // namespace sendroad
