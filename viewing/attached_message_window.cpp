/*
 * Runs a modal window that shows the message held in CurrentMessage.WorkingCopy as plain text,
 * with a drop-down list of its parts. OpenAttachedMessageWindow keeps the window's state on its
 * own stack; the window procedure creates the controls and fills them through
 * BuildAttachedMessageText. Later commands read WorkingCopy again, so the text clean-up and the
 * unpacking get duplicates of it, and the browser command puts the old value back.
 * Viewing.AttachedMessageWindow must hold the handle while the window is open, because the helpers
 * reach the controls and the state through it. The global PreviewBusy keeps guarded commands from
 * starting inside one another.
 */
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
#include "viewing/attached_folder.h"
#include "viewing/browser_view.h"
#include "viewing/preview_commands.h"
#include "viewing/preview_text_area.h"
#include "viewing/printing.h"
#include "viewing/view_page_file.h"

namespace {

// One instance lives on the stack of OpenAttachedMessageWindow for as long as the modal loop runs.
// The window reaches it through WindowState, so nothing may keep a pointer to it after that
// function returns.
struct AttachedWindowState {
    // Borrowed from the opener, which stays blocked in the modal call while the window uses it.
    const AttachedMessageRequest* request = nullptr;
    HFONT headerFont = nullptr;
    HFONT textFont = nullptr;
    int closeGuard = 0;  // AttachedCloseGuard: from a close request until the next background erase
    // The text last set by the program. AttachedMessageText returns it until the user edits the
    // control, so an unedited text is never read back from the rich edit.
    std::string shownText;
    int lastWidth = 0;  // the last width the size handler saw: it picks the order of two moves
};
AttachedWindowState* State() { return WindowState<AttachedWindowState>(Viewing.AttachedMessageWindow); }

// An unset main window size (zero or less) counts as 800 by 600, so that widths derived from it
// remain usable: the header line then gets 800 - 305 = 495.
int MainWidth() { return MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800; }
int MainHeight() { return MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600; }

HWND Window() { return Viewing.AttachedMessageWindow; }
HWND TextArea() { return GetDlgItem(Window(), AttachedId::Text); }
void FocusText() {
    if (HWND area = TextArea()) SetFocus(area);
}
bool Busy() { return PreviewBusy != 0; }

// Replaces the text and marks it unmodified. The cleared flag is what makes AttachedMessageText
// trust shownText, so the flag and the stored copy must be set together.
void SetText(const std::string& text) {
    HWND area = TextArea();
    if (!area) return;
    PutViewerText(area, text);
    SendMessageA(area, EM_SETMODIFY, FALSE, 0);
    if (AttachedWindowState* state = State()) state->shownText = text.substr(0, kViewerTextLimit);
}

// Serves listing and unpacking alike: UnpackAttachedMessage takes just the ui part. Risk warnings
// belong to this window, notices to the main window.
ListOptions AttachedListing() {
    ListOptions listing;
    listing.AttachedFolder = AttachedFolder();
    listing.ui.risk = WindowRiskWarningUi(Window());
    listing.ui.notice = [](const std::string& text) { ShowMessage(text, 0x40, ProgramTitle, MainWindow); };
    return listing;
}

// Rebuilds the drop-down from the global list, so BuildAttachedMessageText lists the parts first.
void FillAttachmentList() {
    HWND list = GetDlgItem(Window(), AttachedId::Attachments);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& line : AttachmentListing.AttachedMessageAttachmentList)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The box is created with CBS_SORT, so index 0 is the first name in sorted order, not the
    // first one added. Selecting by message sends no CBN_SELCHANGE, so filling the list opens no
    // part; on an empty list the call merely fails.
    SendMessageA(list, CB_SETCURSEL, 0, 0);
}

// The Plain command: the list and the text of the attached message.
void BuildAttachedMessageText() {
    RiskWarningShown = 0;
    std::string names;
    // The listing runs on the working copy itself, while the clean-up below gets a duplicate. The
    // names it returns are not used here.
    ListAttachedMessageParts(names, CurrentMessage.WorkingCopy, AttachedListing());
    FillAttachmentList();
    // The clean-up may change what it is given: the working copy stays the attached message.
    std::string work = CurrentMessage.WorkingCopy;
    CleanedBody body = CleanMessageBody(work, WholeMessage);
    // Finished as the preview's text is: what is left of part headers and the closing boundary goes.
    SetText(FinishPreviewText(body.text, body.TickerNote));
    FocusText();
    // Clears the flag although this function never sets it. As WM_INITDIALOG runs this function,
    // NotBusy answers true once the window has opened, whatever the flag was before.
    PreviewBusy = 0;
}

// The page is built from AttachedMessageText, so the user's edits in the text area show up in the
// browser view. The view opens only if the page could be built.
void ShowAttachedInBrowser() {
    if (Busy()) return;
    // Kept over both calls and put back whether or not the view opened, so that Plain, Source and
    // Unpack go on working with the attached message.
    const std::string kept = CurrentMessage.WorkingCopy;
    if (BuildHtmlViewPage(AttachedMessageText(), true)) ShowBrowserView(Window(), {OpenPreviewRequest()});
    CurrentMessage.WorkingCopy = kept;
}

void UnpackAttachedMessage() {
    // Checked here because this command's row in kCommands carries no NotBusy; the browser command
    // does the same, which also covers its F2 key.
    if (Busy()) return;
    PreviewBusy = 1;
    const std::string fallback = ProgramFolder + "om_data\\om_unpacked";
    std::string start = UserUnpackFolder();
    // An empty setting becomes the fallback, and so does a folder that no longer exists. The
    // fallback is created when it is used in the second way, so the chooser starts from an
    // existing folder if the creation succeeds.
    if (start.empty()) start = fallback;
    if (!FolderExists(start)) {
        start = fallback;
        MakeFolder(fallback);
    }
    const std::string folder = ChooseFolder(Window(), "Select folder to store the unpacked files.", start);
    if (folder.empty()) {
        // Cancelling must release the flag too, or the guarded commands would stay blocked. No
        // setting has been changed at this point.
        PreviewBusy = 0;
        return;
    }
    SetUserUnpackFolder(folder);
    // The Explore button opens this folder, so after an unpacking it leads to the files just
    // written.
    Settings.Save.ExploreFolder = folder;
    UnpackOptions options;
    options.UnpackTargetFolder = folder;
    options.ui = AttachedListing().ui;
    // UnpackMessage gets a duplicate, so the working copy stays as it was for the other commands.
    std::string message = CurrentMessage.WorkingCopy;
    UnpackMessage(message, options);
    FocusText();
    // Released before Explorer is started, so the window's commands are available again while the
    // folder is being looked at.
    PreviewBusy = 0;
    RunCommandLine("EXPLORER " + Quoted(folder), true);
}

// The raw text of the attached message in the note pad.
void ShowAttachedMessageSource() {
    PreviewBusy = 1;
    std::string names;
    ListAttachedMessageParts(names, CurrentMessage.WorkingCopy, AttachedListing());
    const std::string path = SourceCopyPath();
    // Writes the working copy, not the text area: edits made in the window do not appear in the
    // source. The note pad opens only after a successful write, so it never shows a file left from
    // an earlier message.
    if (WriteFileReplacing(path, CurrentMessage.WorkingCopy)) OpenInNotePad(Window(), path, "", 0);
    else ShowMessage("The source could not be written to " + path + ".", MB_ICONEXCLAMATION, ProgramTitle, Window());
    PreviewBusy = 0;
    FocusText();
}

std::string NotesPath() {
    return AppPaths.NotesFilePath.empty() ? ProgramFolder + "om-notes.txt" : AppPaths.NotesFilePath;
}

// Fits the three resizable controls to a client area of w by h. The button row keeps the places
// CreateControls gave it.
void OnSize(HWND dlg, int w, int h) {
    HWND header = GetDlgItem(dlg, AttachedId::Header), list = GetDlgItem(dlg, AttachedId::Attachments);
    HWND area = GetDlgItem(dlg, AttachedId::Text);
    // WM_SIZE can arrive before WM_INITDIALOG has created the controls; there is nothing to
    // arrange then.
    if (!header || !list || !area) return;
    RECT listRect;
    GetWindowRect(list, &listRect);
    const int listWidth = listRect.right - listRect.left, listHeight = listRect.bottom - listRect.top;
    // Narrower: the header line gives way first; wider: the list moves out first.
    auto sizeHeader = [&] { SetWindowPos(header, nullptr, 0, 0, w - 305, 24, SWP_NOMOVE | SWP_NOZORDER); };
    // The list keeps its size and follows the right edge. With w = 800 the header spans 10 to 505
    // and the list starts at 510, which leaves a gap of 5. CreateControls uses the same offsets,
    // so change both together.
    auto moveList = [&] { SetWindowPos(list, nullptr, w - 290, 35, listWidth, listHeight, SWP_NOZORDER); };
    AttachedWindowState& state = *WindowState<AttachedWindowState>(dlg);
    // The order keeps the two from overlapping in between. Going from 800 to 700, moving the list
    // first would put it at 410 while the header still reached 505. lastWidth starts at 0, so the
    // first call takes the other branch.
    if (w < state.lastWidth) {
        sizeHeader();
        moveList();
    } else {
        moveList();
        sizeHeader();
    }
    // Text and modified flag are both read before the control is resized and filled again.
    // AttachedMessageText picks its source by that flag, so it has to be read ahead of
    // PutViewerText.
    const std::string text = AttachedMessageText();
    const BOOL modified = static_cast<BOOL>(SendMessageA(area, EM_GETMODIFY, 0, 0));
    // The area stays at 10, 60. For a client area of 800 by 600 it becomes 780 by 470 and ends at
    // 530, leaving 70 below it.
    SetWindowPos(area, nullptr, 0, 0, w - 20, h - 130, SWP_NOMOVE | SWP_NOZORDER);
    PutViewerText(area, text);
    // An edited text must stay marked as modified: shownText still holds the version before the
    // edit, and clearing the flag would bring that one back.
    SendMessageA(area, EM_SETMODIFY, modified, 0);
    state.lastWidth = w;
}

// Lays the controls out for the main window's width, which is larger than the client area of this
// window; OnSize then fits the header, list and text area to the real size.
void CreateControls(HWND dlg) {
    using namespace AttachedId;
    const int W = MainWidth(), H = MainHeight();
    // A reference into the request. The header's row below takes its c_str(), so the string must
    // live until AddControls has run.
    const std::string& subject = WindowState<AttachedWindowState>(dlg)->request->AttachedMessageSubject;
    // Loading this library registers the RICHEDIT window class, so it must come before AddControls
    // creates the text area. Being static, the load happens once per process and the library stays
    // loaded.
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    // The buttons in their order of creation: five from the left, five counted from the right edge.
    const ControlRow controls[] = {
        {Font, ControlKind::Button, "", 10, 7, 60, 24},
        {Print, ControlKind::Button, "Print", 70, 7, 60, 24},
        {Unpack, ControlKind::Button, "Unpack", 130, 7, 60, 24},
        {Explore, ControlKind::Button, "Explore", 190, 7, 60, 24},
        {Notes, ControlKind::Button, "Notes", 250, 7, 60, 24},
        {Source, ControlKind::Button, "Source", W - 310, 7, 60, 24},
        {Plain, ControlKind::Button, "Plain", W - 250, 7, 60, 24},
        {Default, ControlKind::Button, "Default", W - 190, 7, 60, 24},
        {Browser, ControlKind::Button, "Browser", W - 130, 7, 60, 24},
        {Done, ControlKind::Button, "Done", W - 70, 7, 60, 24},
        {Header, ControlKind::Other, subject.c_str(), 10, 35, W - 305, 24, ES_READONLY | ES_AUTOHSCROLL, 0, false, "Edit",
         WS_EX_CLIENTEDGE},
        {Attachments, ControlKind::Other, "", W - 290, 35, 280, 600, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
         0, false, "COMBOBOX"},
        {Text, ControlKind::Other, "", 10, 60, W - 20, H - 130,
         ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL | WS_TABSTOP, 0, false, "RICHEDIT", WS_EX_CLIENTEDGE},
    };
    AddControls(dlg, controls);
    // The Font button shows the full-size picture; without it, it says what it does.
    HWND font = GetDlgItem(dlg, Font);
    if (HICON icon = LoadIconA(AppInstance, MAKEINTRESOURCEA(104))) {
        SetXPButtonIcon(font, icon, XPImageNormal, FALSE);
        SetXPButtonImagePlacement(font, XPPlaceHCenter | XPPlaceVCenter, FALSE);
    } else {
        SetWindowTextA(font, "Font");
    }
    HWND area = GetDlgItem(dlg, Text);
    // The same limit SetText applies to shownText, so the stored copy and the control agree on
    // where a long text ends.
    SendMessageA(area, EM_EXLIMITTEXT, 0, kViewerTextLimit);
    // ECOOP_OR adds the selection margin at the left and leaves the control's other options as
    // they are.
    SendMessageA(area, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
    AttachedWindowState& state = *WindowState<AttachedWindowState>(dlg);
    // WM_SETFONT does not hand over ownership. The fonts stay in the state and are deleted by
    // OpenAttachedMessageWindow after the window is gone.
    state.headerFont = CreateHeaderFont();
    state.textFont = CreateViewFont();
    SendDlgItemMessageA(dlg, AttachedId::Header, WM_SETFONT, reinterpret_cast<WPARAM>(state.headerFont), TRUE);
    SendMessageA(area, WM_SETFONT, reinterpret_cast<WPARAM>(state.textFont), TRUE);
}

bool NotBusy(HWND) { return !Busy(); }

// Serves two readers: the window's command dispatch and AttachedTooltipText. Unpack, Browser and
// F2 have no NotBusy because their handlers test Busy themselves; Font, Notes and Done run without
// that test. The Attachments row has no handler, since a selection there is dealt with under
// WM_COMMAND.
constexpr CommandRow kCommands[] = {
    {AttachedId::Font, nullptr, 0, 0, nullptr, "Select Font for this window",
     [](HWND d) { ShowMessage("Select font in normal Preview window, please.", MB_ICONINFORMATION, ProgramTitle, d); }},
    {AttachedId::Print, nullptr, 0, 0, nullptr, "Print the Plain Text", [](HWND d) { ChoosePrinter(d, {GetDlgItem(d, AttachedId::Text)}); }, NotBusy},
    {AttachedId::Unpack, nullptr, 0, 0, nullptr, "Extract all files from this message",
     [](HWND) { UnpackAttachedMessage(); }},
    {AttachedId::Explore, nullptr, 0, 0, nullptr, "Run Explorer to Move, Copy or Delete files",
     [](HWND) { RunCommandLine("EXPLORER " + Quoted(Settings.Save.ExploreFolder), true); }, NotBusy},
    {AttachedId::Notes, nullptr, 0, 0, nullptr, "OM Note Pad", [](HWND d) { OpenInNotePad(d, NotesPath(), "", 0); }},
    {AttachedId::Source, nullptr, 0, 0, nullptr, "View the Message Raw Data", [](HWND) { ShowAttachedMessageSource(); },
     NotBusy},
    {AttachedId::Plain, nullptr, 0, 0, nullptr, "View the Message as Plain Text",
     [](HWND) {
         BuildAttachedMessageText();
         FocusText();
     },
     NotBusy},
    {AttachedId::Default, nullptr, 0, 0, nullptr, "View the Message in your Mailer",
     [](HWND d) {
         OpenWorkingCopyInMailer(d);
         FocusText();
     },
     NotBusy},
    {AttachedId::Browser, nullptr, 0, 0, nullptr, "View the Message in the OM Browser",
     [](HWND) { ShowAttachedInBrowser(); }},
    {AttachedId::Done, nullptr, 0, 0, nullptr, "Done. Go back to Main Window", [](HWND d) { CloseWindowFromTable(d); }},
    {AttachedId::Attachments, nullptr, 0, 0, nullptr, "Unpack and View/Save Attached files"},
    {AttachedId::F2, nullptr, VK_F2, 0, nullptr, nullptr, [](HWND) { ShowAttachedInBrowser(); }},
};

INT_PTR CALLBACK AttachedMessageWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Set before anything else, since the text built below finds the text area and the state
        // through this handle and RunModalWindow has not returned yet.
        Viewing.AttachedMessageWindow = dlg;
        SetWindowIcon(dlg, 1024);
        CreateControls(dlg);
        HWND area = GetDlgItem(dlg, AttachedId::Text);
        InstallRichEditOleCallback(area);
        SendMessageA(area, EM_SETBKGNDCOLOR, 0, ColorTable[29]);
        SetRichEditTextColor(area, ColorTable[28]);
        // Stays 0 while the text is being built and becomes 1 once it is in place; WM_CLOSE sets
        // it back to 0.
        Viewing.PreviewShown = 0;
        BuildAttachedMessageText();
        Viewing.PreviewShown = 1;
        FocusText();
        // FALSE tells the dialog manager to leave the focus where FocusText put it, instead of
        // giving it to a control of its own choice.
        return FALSE;
    }
    case WM_SIZE:
        OnSize(dlg, LOWORD(lParam), HIWORD(lParam));
        return FALSE;
    case WM_ERASEBKGND:
        // A repaint ends the guard set by WM_CLOSE. Returning FALSE leaves the erasing itself to
        // the default handling.
        WindowState<AttachedWindowState>(dlg)->closeGuard = 0;
        return FALSE;
    case WM_CLOSE: {
        // A second close before the window has repainted is ignored.
        int& closeGuard = WindowState<AttachedWindowState>(dlg)->closeGuard;
        if (closeGuard == 1) {
            // A dialog procedure's return value only says that the message was handled; the
            // message's own result has to be stored here.
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        closeGuard = 1;
        Viewing.PreviewShown = 0;
        // EndDialog only marks the dialog for closing, so another WM_CLOSE may still arrive before
        // the window is destroyed.
        EndDialog(dlg, 0);
        return TRUE;
    }
    case WM_DESTROY:
        PumpMessages(5);
        return FALSE;
    // A list notification carries the control's handle in lParam and a non-zero code in the high
    // word, while a menu command has zero in both, so the two tests below never hold for the same
    // message.
    case WM_COMMAND:
        // The attachment list opens the part chosen.
        if (LOWORD(wParam) == AttachedId::Attachments && HIWORD(wParam) == CBN_SELCHANGE) {
            const std::string name = ChosenAttachmentName(reinterpret_cast<HWND>(lParam));
            const AttachedMessageRequest& request = *WindowState<AttachedWindowState>(dlg)->request;
            // The opener supplies what happens to a chosen part. Without a name or a handler the
            // choice has no effect.
            if (!name.empty() && request.OpenPart) request.OpenPart(dlg, name);
        }
        // The text area's context menu.
        if (HIWORD(wParam) == 0 && !lParam) RunRichEditMenuCommand(GetDlgItem(dlg, AttachedId::Text), LOWORD(wParam));
        return FALSE;
    default:
        if (IsControlColorMessage(msg))
            return AnswerControlColor(msg, wParam, lParam, {{2950, 2954, 26, 27}}, 26, 25);
        return FALSE;
    }
}

}  // namespace

// Searches the command rows in order. A row without a tooltip, such as F2, gives "" just as an
// unknown id does.
std::string AttachedTooltipText(int controlId) {
    for (const CommandRow& row : kCommands)
        if (row.id == controlId && row.tooltip) return row.tooltip;
    return "";
}

std::string AttachedMessageText() {
    HWND area = TextArea();
    if (!area) return "";
    AttachedWindowState* state = State();
    std::string text = state ? state->shownText : std::string();
    // Only a text the user has changed is read from the control; otherwise the stored copy is the
    // answer.
    if (SendMessageA(area, EM_GETMODIFY, 0, 0)) {
        const int length = GetWindowTextLengthA(area);
        // The extra byte takes the terminating null that GetWindowTextA writes. The reported
        // length may exceed the real one, so the string is then cut to the count actually copied.
        text.assign(static_cast<size_t>(length) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(area, text.data(), length + 1)));
    }
    // Trims spaces only: "abc  " becomes "abc", line breaks at the end remain, and a text of
    // nothing but spaces becomes "".
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

void OpenAttachedMessageWindow(HWND owner, const AttachedMessageRequest& request) {
    CurrentMessage.ServerMessageLoaded = 0;
    // Without a main window the rectangle stays zero and the window opens at the top left of the
    // screen.
    RECT main{0, 0, 0, 0};
    if (MainWindow) GetWindowRect(MainWindow, &main);
    const int C = GetSystemMetrics(SM_CYCAPTION);
    // Slightly smaller than the main window, by its frame, menu and caption, so that it fits
    // inside when placed at the same corner.
    const int width = MainWidth() - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = MainHeight() - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME) - C;
    const WindowShape shape{{ProgramTitle + " - Preview Attachment", static_cast<int>(main.left),
                           static_cast<int>(main.top), width, height,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN |
                               WS_CLIPSIBLINGS | WS_VISIBLE,
                           0},
                          AttachedMessageWindowProc,
                          kCommands};
    AttachedWindowState state;
    state.request = &request;
    RunModalWindow(owner, shape, state);
    // From here on TextArea finds nothing, so AttachedMessageText returns "" instead of asking a
    // destroyed window.
    Viewing.AttachedMessageWindow = nullptr;
    // Deleted only after the modal call, when no control uses them any more. They are null if the
    // controls were never created.
    if (state.headerFont) DeleteObject(state.headerFont);
    if (state.textFont) DeleteObject(state.textFont);
}
