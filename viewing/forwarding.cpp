#include "viewing/forwarding.h"

#include <cstdint>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "compose/outside_programs.h"
#include "compose/compose_window.h"
#include "decode/codecs.h"
#include "decode/header_fields.h"
#include "decode/html_sanitiser.h"
#include "decode/mime.h"
#include "decode/preview_text.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "viewing/forward_names.h"
#include "viewing/preview_text_area.h"

namespace {

void (*g_forwardingStandIn)(HWND owner) = nullptr;

constexpr const char* BusyWritingText = "You are busy writing another message...";

// The forward chooser's state: the way chosen, 0 until one is.
struct ForwardModeChoice {
    int mode = 0;
};

void Choose(HWND dlg, int mode) {
    WindowState<ForwardModeChoice>(dlg)->mode = mode;
    if (mode != 0) Settings.Options.ForwardSelection = mode;
    CloseWindowFromTable(dlg, mode);
}

constexpr CommandRow kForwardModeCommands[] = {
    {.id = IdForwardAsAttachment, .run = [](HWND dlg) { Choose(dlg, 1); }},
    {.id = IdForwardAsOriginal, .run = [](HWND dlg) { Choose(dlg, 2); }},
    {.id = IdForwardCancel, .run = [](HWND dlg) { Choose(dlg, 0); }},
    {.id = CmdClose, .run = [](HWND dlg) { Choose(dlg, 0); }},
};

INT_PTR CALLBACK ForwardModeProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (IsControlColorMessage(msg)) return AnswerControlColor(msg, wParam, 0, {});
    if (msg != WM_INITDIALOG) return FALSE;
    static constexpr ControlRow kControls[] = {
        {IdForwardAsAttachment, ControlKind::Button, "Forward as Attachment", 10, 8, 100, 14},
        {IdForwardAsOriginal, ControlKind::Button, "Forward as Original", 10, 26, 100, 14},
        {IdForwardCancel, ControlKind::Button, "Cancel", 50, 46, 50, 14},
    };
    AddControls(dlg, kControls);
    CenterWindow(dlg, 1);
    MoveCursorToButton(dlg, 75, 51, 1);
    // The way chosen last time has the keyboard.
    const int last = Settings.Options.ForwardSelection == 2 ? IdForwardAsOriginal : IdForwardAsAttachment;
    SetFocus(GetDlgItem(dlg, last));
    return FALSE;
}

// The wait cursor while files are prepared; the arrow again when it goes.
struct WaitCursor {
    WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
    ~WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
};

std::string ForwardFolder() { return ProgramFolder + "OM_Data\\MAILBOX\\Outbox\\Forward"; }

std::string TempFolderPath() {
    // Never the current drive's root when the paths are not set yet.
    return AppPaths.TempFolder.empty() ? ProgramFolder + "om_data\\om_system\\om_temp" : AppPaths.TempFolder;
}

std::string SafeSubjectOf(const std::string& message) {
    std::string subject = GetMessageSubject(message);
    return MakeSafeSubjectName(subject);
}

forward_names::Stamp Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool WriteOrTell(const std::string& path, const std::string& bytes, HWND owner) {
    if (WriteFileReplacing(path, bytes)) return true;
    ShowMessage("The message could not be written to\r\n" + path, 48, ProgramTitle, owner);
    return false;
}

// The text the preview shows, built again from the message unless a server message is loaded
// (its text is the one the preview built when it opened). Nothing is shown or saved meanwhile:
// the preview told its warnings when it opened.
std::string CurrentPreviewText() {
    if (!CurrentMessage.ServerMessageLoaded) {
        struct NoFiles : FileCreator {
            CreateResult CreateNew(const std::string&, std::string_view) override { return CreateResult::Created; }
        } noFiles;
        ListOptions listing;
        listing.AttachedFolder = ProgramFolder + "OM_Data\\Attached";
        listing.files = &noFiles;
        PlainTextPreview preview = BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, listing,
                                                         [](const std::string&) { return false; });
        if (preview.ok) {
            SetPreviewText(preview.text);
            return preview.text;
        }
    }
    return PreviewText();
}

void ForwardAsAttachment(HWND owner) {
    std::string path;
    {
        WaitCursor wait;
        const std::string folder = ForwardFolder();
        MakeFolder(folder);
        const std::string name = forward_names::FreeName(Now(), SafeSubjectOf(CurrentMessage.RawText),
                                                         [&](const std::string& n) { return FileExists(folder + "\\" + n); });
        path = folder + "\\" + name;
        if (!WriteOrTell(path, CurrentMessage.RawText, owner)) return;
    }
    ComposeOpening opening;
    opening.ComposeIsNewMessage = 1;
    opening.ComposeIsForward = 1;
    opening.ForwardMode = 1;
    opening.ForwardAttachmentPath = path;
    PreviewRequest none;
    PreviewRequest& viewing = OpenPreviewRequest() ? *OpenPreviewRequest() : none;
    opening.MailboxWindowOpen = viewing.MailboxWindowOpen;
    const int serverMessage = viewing.ViewingServerMessage;
    viewing.ViewingServerMessage = 1;
    // The forward's subject is the message's, not what an earlier window left.
    OutgoingMessage.Subject = CurrentMessage.Subject;
    NoteComposeAnswered(owner, OpenComposeWindow(owner, opening).AnsweredFlag);
    OutgoingMessage.Subject.clear();
    viewing.ViewingServerMessage = serverMessage;
    FocusPreviewText();
}

// The files unpacked from the original that go with a forward as original: every saved part the
// page does not show (the pictures it shows go out embedded in it), in the message's order.
std::string OriginalAttachments(const std::string& folder, const std::vector<std::string>& listed,
                                const std::string& html) {
    std::string list;
    for (size_t i = 1; i < listed.size(); ++i) {
        std::string path = folder + "\\" + listed[i];
        if (ansi::FindNoCase(html, path) != std::string::npos || !FileExists(path)) continue;
        // ";" separates the attachments field's files: a name holding one is saved without it.
        if (listed[i].find(';') != std::string::npos) {
            std::string name = listed[i];
            for (char& c : name)
                if (c == ';') c = '_';
            const std::string renamed = folder + "\\" + name;
            if (FileExists(renamed) || !MoveFileA(path.c_str(), renamed.c_str())) continue;
            path = renamed;
        }
        if (!list.empty()) list += ";";
        list += path;
    }
    return list;
}

void ForwardAsOriginal(HWND owner, const std::string& previewText) {
    std::string page, attachments;
    {
        WaitCursor wait;
        const std::string temp = TempFolderPath();
        MakeFolder(temp);
        EmptyFolder(temp);
        CurrentMessage.WorkingCopy = CurrentMessage.RawText;
        UnpackOptions options;
        options.UnpackTargetFolder = temp;
        // The preview's own list of attachments stays as it is.
        options.keepAttachmentList = true;
        const UnpackResult unpacked = UnpackMessage(CurrentMessage.WorkingCopy, options);
        std::string html;
        if (!unpacked.pagePath.empty() && ReadWholeFile(unpacked.pagePath, html)) {
            // The compose window's preview runs scripts: the received page is cleaned first.
            page = unpacked.pagePath;
            html = SanitiseHtml(html);
        } else {
            std::string name = ansi::Trim(SafeSubjectOf(CurrentMessage.RawText));
            if (name.empty()) name = "index";
            page = temp + "\\" + name + ".htm";
            html = ForwardTextPage(previewText);
        }
        if (!WriteOrTell(page, html, owner)) return;
        attachments = OriginalAttachments(temp, unpacked.listed, html);
    }
    ComposeOpening opening;
    opening.ForwardMode = 2;
    opening.ForwardOriginalFile = page;
    opening.ForwardAttachmentPath = attachments;
    opening.ForwardAsPage = true;
    PreviewRequest none;
    PreviewRequest& viewing = OpenPreviewRequest() ? *OpenPreviewRequest() : none;
    opening.MailboxWindowOpen = viewing.MailboxWindowOpen;
    const int serverMessage = viewing.ViewingServerMessage;
    viewing.ViewingServerMessage = 0;
    OutgoingMessage.Subject = CurrentMessage.Subject;
    NoteComposeAnswered(owner, OpenComposeWindow(owner, opening).AnsweredFlag);
    OutgoingMessage.Subject.clear();
    viewing.ViewingServerMessage = serverMessage;
    FocusPreviewText();
}

// "&#N;" and "&#xH;" as one Windows-1252 byte; control codes other than tab and line breaks, and
// characters the code page lacks, as "?". Anything else stays as written.
std::string ReferencesAsBytes(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] != '&' || i + 1 >= t.size() || t[i + 1] != '#') {
            out += t[i++];
            continue;
        }
        size_t p = i + 2;
        const bool hex = p < t.size() && (t[p] == 'x' || t[p] == 'X');
        if (hex) ++p;
        const size_t digitsStart = p;
        uint32_t value = 0;
        bool tooBig = false;
        while (p < t.size() && p - digitsStart < 8) {
            const char c = t[p];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) break;
            value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            if (value > 0x10FFFF) tooBig = true;
            ++p;
        }
        if (p == digitsStart || p >= t.size() || t[p] != ';') {
            out += t[i++];
            continue;
        }
        const bool control = value == 0 || (value < 32 && value != 9 && value != 10 && value != 13) || value == 127;
        if (control || tooBig) out += '?';
        else if (value <= 255) out += static_cast<char>(value);
        else out += static_cast<char>(CodePointToAnsi(value));
        i = p + 1;
    }
    return out;
}

}  // namespace

std::string ForwardTextPage(std::string_view previewText) {
    const std::string text = ReferencesAsBytes(previewText);
    std::string body;
    body.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': body += "&amp;"; break;
        case '<': body += "&lt;"; break;
        case '>': body += "&gt;"; break;
        case '"': body += "&quot;"; break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            body += "\r\n";
            break;
        case '\n': body += "\r\n"; break;
        default: body += c;
        }
    }
    // The lines stand as lines in a text region, with an empty first line for the forwarder's own:
    // the compose editor shows them as text, and the builder gives every line its break.
    std::string page = SanitiseHtml("<html>\r\n<head>\r\n</head>\r\n<body>\r\n" + body + "\r\n</body>");
    const size_t begin = ansi::FindNoCase(page, "<body>\r\n");
    const size_t end = ansi::RFindNoCase(page, "\r\n</body>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return page;
    page.insert(end, "\r\n<!-- OM TEXT END -->");
    page.insert(begin + 8, "<!-- OM TEXT START -->\r\n\r\n");
    return page;
}

int ChooseForwardMode(HWND owner) {
    const WindowShape shape{
        {"", 0, 0, 120, 70, WS_POPUP | WS_BORDER | DS_MODALFRAME, WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, true},
        ForwardModeProc, kForwardModeCommands};
    ForwardModeChoice choice;
    RunModalWindow(owner, shape, choice);
    Sleep(200);
    return choice.mode;
}

void SetForwardingStandIn(void (*standIn)(HWND owner)) { g_forwardingStandIn = standIn; }

int ForwardFromPreview(HWND owner) {
    // Opened from a compose window's Inbox command: that message is still being written.
    if (MailboxOpenedFromCompose) {
        ShowMessage(BusyWritingText, 48, ProgramTitle, owner);
        return 1;
    }
    if (g_forwardingStandIn) {
        g_forwardingStandIn(owner);
        return 1;
    }
    if (ComposeShown.window && IsWindow(ComposeShown.window)) {
        ShowMessage(BusyWritingText, 48, ProgramTitle, owner);
        return 1;
    }
    if (PreviewBusy) return 0;
    const int mode = ChooseForwardMode(owner);
    if (owner) RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(5);
    if (mode == 1) ForwardAsAttachment(owner);
    else if (mode == 2) ForwardAsOriginal(owner, CurrentPreviewText());
    return 1;
}
