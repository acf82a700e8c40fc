#include "viewing/attached_message_window.h"

#include <richedit.h>

#include "accessories/notepad.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "decode/attachment_risk.h"
#include "decode/body_cleanup.h"
#include "decode/mime.h"
#include "decode/preview_text.h"
#include "mailbox/attachment_warning.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "send/outgoing_message.h"
#include "toolkit/choosers.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "toolkit/xpbutton.h"
#include "viewing/attachment_kinds.h"
#include "viewing/attachments.h"
#include "viewing/browser_view.h"
#include "viewing/preview_commands.h"
#include "viewing/preview_window.h"
#include "viewing/printing.h"
#include "viewing/view_page_file.h"

namespace {

constexpr int kTextLimit = 2097151;

struct ButtonPlace {
    int id;
    const char* caption;
    int x;          // from the left, or from the right edge when fromRight
    bool fromRight;
    const char* tooltip;
};
// In their order of creation.
const ButtonPlace kButtons[] = {
    {AttachedId::Font, "", 10, false, "Select Font for this window"},
    {AttachedId::Print, "Print", 70, false, "Print the Plain Text"},
    {AttachedId::Unpack, "Unpack", 130, false, "Extract all files from this message"},
    {AttachedId::Explore, "Explore", 190, false, "Run Explorer to Move, Copy or Delete files"},
    {AttachedId::Notes, "Notes", 250, false, "OM Note Pad"},
    {AttachedId::Source, "Source", 310, true, "View the Message Raw Data"},
    {AttachedId::Plain, "Plain", 250, true, "View the Message as Plain Text"},
    {AttachedId::Default, "Default", 190, true, "View the Message in your Mailer"},
    {AttachedId::Browser, "Browser", 130, true, "View the Message in the OM Browser"},
    {AttachedId::Done, "Done", 70, true, "Done. Go back to Main Window"},
};
constexpr const char* kListTip = "Unpack and View/Save Attached files";

struct AttachedWindowState {
    HFONT headerFont = nullptr;
    HFONT textFont = nullptr;
    int closeGuard = 0;  // AttachedCloseGuard: from a close request until the next background erase
    std::string shownText;
};
AttachedWindowState g_state;

// The last size the size handler saw, kept between windows: it only picks the order of two moves.
int g_lastWidth = 0, g_lastHeight = 0;

int MainWidth() { return MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800; }
int MainHeight() { return MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600; }

HWND Window() { return Viewing.AttachedMessageWindow; }
HWND TextArea() { return GetDlgItem(Window(), AttachedId::Text); }
void FocusText() {
    if (HWND area = TextArea()) SetFocus(area);
}
bool Busy() { return PreviewBusy != 0; }

void SetText(const std::string& text) {
    HWND area = TextArea();
    if (!area) return;
    PutViewerText(area, text);
    SendMessageA(area, EM_SETMODIFY, FALSE, 0);
    g_state.shownText = text.substr(0, kTextLimit);
}

ListOptions AttachedListing() {
    ListOptions listing;
    listing.AttachedFolder = AttachedFolder();
    listing.ui.risk = WindowRiskWarningUi(Window());
    listing.ui.notice = [](const std::string& text) { ShowMessage(text, 0x40, ProgramTitle, MainWindow); };
    return listing;
}

void FillAttachmentList() {
    HWND list = GetDlgItem(Window(), AttachedId::Attachments);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& line : AttachmentListing.AttachedMessageAttachmentList)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(list, CB_SETCURSEL, 0, 0);
}

// The Plain command: the list and the text of the attached message.
void BuildAttachedMessageText() {
    RiskWarningShown = 0;
    std::string names;
    ListAttachedMessageParts(names, CurrentMessage.WorkingCopy, AttachedListing());
    FillAttachmentList();
    // The clean-up may change what it is given: the working copy stays the attached message.
    std::string work = CurrentMessage.WorkingCopy;
    CleanedBody body = CleanMessageBody(work, WholeMessage);
    // Finished as the preview's text is: what is left of part headers and the closing boundary goes.
    SetText(FinishPreviewText(body.text, body.TickerNote));
    FocusText();
    PreviewBusy = 0;
}

void ShowAttachedInBrowser() {
    if (Busy()) return;
    const std::string kept = CurrentMessage.WorkingCopy;
    if (BuildHtmlViewPage()) ShowBrowserView(Window());
    CurrentMessage.WorkingCopy = kept;
}

void UnpackAttachedMessage() {
    if (Busy()) return;
    PreviewBusy = 1;
    const std::string fallback = ProgramFolder + "om_data\\om_unpacked";
    std::string start = UserUnpackFolder();
    if (start.empty()) start = fallback;
    if (!FolderExists(start)) {
        start = fallback;
        MakeFolder(fallback);
    }
    const std::string folder = ChooseFolder(Window(), "Select folder to store the unpacked files.", start);
    if (folder.empty()) {
        PreviewBusy = 0;
        return;
    }
    SetUserUnpackFolder(folder);
    Settings.Save.ExploreFolder = folder;
    UnpackOptions options;
    options.UnpackTargetFolder = folder;
    options.ui = AttachedListing().ui;
    std::string message = CurrentMessage.WorkingCopy;
    UnpackMessage(message, options);
    FocusText();
    PreviewBusy = 0;
    RunCommandLine("EXPLORER " + Quoted(folder), true);
}

// The raw text of the attached message in the note pad.
void ShowAttachedMessageSource() {
    PreviewBusy = 1;
    std::string names;
    ListAttachedMessageParts(names, CurrentMessage.WorkingCopy, AttachedListing());
    const std::string path = SourceCopyPath();
    if (WriteFileReplacing(path, CurrentMessage.WorkingCopy)) OpenInNotePad(Window(), path, "", 0);
    else ShowMessage("The source could not be written to " + path + ".", MB_ICONEXCLAMATION, ProgramTitle, Window());
    PreviewBusy = 0;
    FocusText();
}

std::string NotesPath() {
    return AppPaths.NotesFilePath.empty() ? ProgramFolder + "om-notes.txt" : AppPaths.NotesFilePath;
}

void OnSize(HWND dlg, int w, int h) {
    HWND header = GetDlgItem(dlg, AttachedId::Header), list = GetDlgItem(dlg, AttachedId::Attachments);
    HWND area = GetDlgItem(dlg, AttachedId::Text);
    if (!header || !list || !area) return;
    RECT listRect;
    GetWindowRect(list, &listRect);
    const int listWidth = listRect.right - listRect.left, listHeight = listRect.bottom - listRect.top;
    // Narrower: the header line gives way first; wider: the list moves out first.
    auto sizeHeader = [&] { SetWindowPos(header, nullptr, 0, 0, w - 305, 24, SWP_NOMOVE | SWP_NOZORDER); };
    auto moveList = [&] { SetWindowPos(list, nullptr, w - 290, 35, listWidth, listHeight, SWP_NOZORDER); };
    if (w < g_lastWidth) {
        sizeHeader();
        moveList();
    } else {
        moveList();
        sizeHeader();
    }
    const std::string text = AttachedMessageText();
    const BOOL modified = static_cast<BOOL>(SendMessageA(area, EM_GETMODIFY, 0, 0));
    SetWindowPos(area, nullptr, 0, 0, w - 20, h - 130, SWP_NOMOVE | SWP_NOZORDER);
    PutViewerText(area, text);
    SendMessageA(area, EM_SETMODIFY, modified, 0);
    g_lastWidth = w;
    g_lastHeight = h;
}

void CreateControls(HWND dlg) {
    const int W = MainWidth(), H = MainHeight();
    for (const ButtonPlace& b : kButtons) {
        HWND button = AddButton(dlg, b.id, b.caption, b.fromRight ? W - b.x : b.x, 7, 60, 24);
        if (b.id == AttachedId::Font) {
            if (HICON icon = LoadIconA(AppInstance, MAKEINTRESOURCEA(104))) {
                SetXPButtonIcon(button, icon, XPImageNormal, FALSE);
                SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
            } else {
                SetWindowTextA(button, "Font");  // the picture is missing: say what it does
            }
        }
    }
    AddControl(dlg, "Edit", Viewing.AttachedMessageSubject, ES_READONLY | ES_AUTOHSCROLL, 10, 35, W - 305, 24,
               AttachedId::Header, WS_EX_CLIENTEDGE);
    AddControl(dlg, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, W - 290, 35, 280, 600,
               AttachedId::Attachments);
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    HWND area = AddControl(dlg, "RICHEDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL | WS_TABSTOP,
                           10, 60, W - 20, H - 130, AttachedId::Text, WS_EX_CLIENTEDGE);
    SendMessageA(area, EM_EXLIMITTEXT, 0, kTextLimit);
    SendMessageA(area, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
    g_state.headerFont = CreateHeaderFont();
    g_state.textFont = CreateViewFont();
    SendDlgItemMessageA(dlg, AttachedId::Header, WM_SETFONT, reinterpret_cast<WPARAM>(g_state.headerFont), TRUE);
    SendMessageA(area, WM_SETFONT, reinterpret_cast<WPARAM>(g_state.textFont), TRUE);

    for (const ButtonPlace& b : kButtons) AddTooltip(dlg, b.id);
    AddTooltip(dlg, AttachedId::Attachments);
}

void OnCommand(HWND dlg, WORD id, WORD code, HWND from) {
    using namespace AttachedId;
    if (id >= Font - 5 && id <= Notes && id != Header && id != Attachments && id != Text && code != BN_CLICKED) return;
    switch (id) {
    case Font:
        ShowMessage("Select font in normal Preview window, please.", MB_ICONINFORMATION, ProgramTitle, dlg);
        return;
    case Print:
        if (!Busy()) ChoosePrinter(dlg, {GetDlgItem(dlg, Text)});
        return;
    case Unpack: UnpackAttachedMessage(); return;
    case Explore:
        if (!Busy()) RunCommandLine("EXPLORER " + Quoted(Settings.Save.ExploreFolder), true);
        return;
    case Notes: OpenInNotePad(dlg, NotesPath(), "", 0); return;
    case Source:
        if (!Busy()) ShowAttachedMessageSource();
        return;
    case Plain:
        if (!Busy()) {
            BuildAttachedMessageText();
            FocusText();
        }
        return;
    case Default:
        if (!Busy()) {
            OpenWorkingCopyInMailer(dlg);
            FocusText();
        }
        return;
    case Browser: case F2: ShowAttachedInBrowser(); return;
    case Done: case IDCANCEL: EndDialog(dlg, 0); return;
    case Capture: CaptureDialog(dlg); return;
    case Attachments:
        if (code == CBN_SELCHANGE) {
            const std::string name = ChosenAttachmentName(from);
            if (!name.empty()) OpenAttachedPart(dlg, name);
        }
        return;
    default: break;
    }
    if (code != 0) return;
    HWND area = GetDlgItem(dlg, Text);
    switch (id) {
    case RichEditMenu::Undo: SendMessageA(area, WM_UNDO, 0, 0); break;
    case RichEditMenu::Cut: SendMessageA(area, WM_CUT, 0, 0); break;
    case RichEditMenu::Copy: SendMessageA(area, WM_COPY, 0, 0); break;
    case RichEditMenu::Paste: SendMessageA(area, WM_PASTE, 0, 0); break;
    case RichEditMenu::Delete: SendMessageA(area, WM_CLEAR, 0, 0); break;
    case RichEditMenu::SelectAll: SendMessageA(area, EM_SETSEL, 0, -1); break;
    default: break;
    }
}

INT_PTR CALLBACK AttachedMessageWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        Viewing.AttachedMessageWindow = dlg;
        SetWindowIcon(dlg, 1024);
        CreateControls(dlg);
        HWND area = GetDlgItem(dlg, AttachedId::Text);
        InstallRichEditOleCallback(area);
        SendMessageA(area, EM_SETBKGNDCOLOR, 0, ColorTable[29]);
        SetRichEditTextColor(area, ColorTable[28]);
        Viewing.PreviewShown = 0;
        BuildAttachedMessageText();
        Viewing.PreviewShown = 1;
        // Esc is the dialog's cancel, from the text area too.
        SetDialogKeys(dlg, {{VK_F2, AttachedId::F2}, {VK_F10, AttachedId::Capture}, {VK_ESCAPE, IDCANCEL}});
        FocusText();
        return FALSE;
    }
    case WM_SIZE:
        OnSize(dlg, LOWORD(lParam), HIWORD(lParam));
        return FALSE;
    case WM_ERASEBKGND:
        g_state.closeGuard = 0;
        return FALSE;
    case WM_CLOSE:
        // A second close before the window has repainted is ignored.
        if (g_state.closeGuard == 1) {
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        g_state.closeGuard = 1;
        Viewing.PreviewShown = 0;
        EndDialog(dlg, 0);
        return TRUE;
    case WM_DESTROY:
        PumpMessages(5);
        return FALSE;
    case WM_COMMAND:
        OnCommand(dlg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY:
        return AnswerTooltip(lParam, AttachedTooltipText) ? TRUE : FALSE;
    default:
        if (IsControlColorMessage(msg))
            return AnswerControlColor(msg, wParam, lParam, {{2950, 2954, 26, 27}}, 26, 25);
        return FALSE;
    }
}

}  // namespace

std::string AttachedTooltipText(int controlId) {
    if (controlId == AttachedId::Attachments) return kListTip;
    for (const ButtonPlace& b : kButtons)
        if (b.id == controlId) return b.tooltip;
    return "";
}

std::string AttachedMessageText() {
    HWND area = TextArea();
    if (!area) return "";
    std::string text = g_state.shownText;
    if (SendMessageA(area, EM_GETMODIFY, 0, 0)) {
        const int length = GetWindowTextLengthA(area);
        text.assign(static_cast<size_t>(length) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(area, text.data(), length + 1)));
    }
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

void OpenAttachedMessageWindow(HWND owner) {
    CurrentMessage.ServerMessageLoaded = 0;
    g_state = AttachedWindowState{};
    RECT main{0, 0, 0, 0};
    if (MainWindow) GetWindowRect(MainWindow, &main);
    const int C = GetSystemMetrics(SM_CYCAPTION);
    const int width = MainWidth() - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = MainHeight() - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME) - C;
    DialogFrame frame{ProgramTitle + " - Preview Attachment", static_cast<int>(main.left), static_cast<int>(main.top),
                      width, height,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN |
                          WS_CLIPSIBLINGS | WS_VISIBLE,
                      0};
    RunModalDialog(owner, frame, AttachedMessageWindowProc, 0);
    Viewing.AttachedMessageWindow = nullptr;
    if (g_state.headerFont) DeleteObject(g_state.headerFont);
    if (g_state.textFont) DeleteObject(g_state.textFont);
    g_state = AttachedWindowState{};
}
