/*
 * Runs the modal preview window from the opener's request to the outcome it gets back.
 * OpenPreviewWindow keeps the state on its stack; WM_INITDIALOG creates the controls and builds
 * the text, then posts a message on which OnShown starts the browser view, reply or forward that
 * the request asks for. Commands come from one table, kCommands, which also supplies the command
 * search and the tooltips. What the browser view answers is gathered in the state's outcome, and
 * closing the window returns that to the opener.
 */
#include "viewing/preview_window.h"

#include <richedit.h>

#include <vector>

#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/settings.h"
#include "decode/mime.h"
#include "decode/preview_text.h"
#include "mailbox/attachment_warning.h"
#include "mailbox/current_message.h"
#include "send/outgoing_message.h"
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "toolkit/speech.h"
#include "toolkit/xpbutton.h"
#include "compose/compose_window.h"
#include "viewing/attached_folder.h"
#include "viewing/attachments.h"
#include "viewing/browser_view.h"
#include "viewing/view_page_file.h"
#include "viewing/forwarding.h"
#include "viewing/message_saving.h"
#include "viewing/preview_commands.h"
#include "viewing/preview_state.h"
#include "viewing/preview_text_area.h"
#include "mailbox/viewer_state.h"
#include "toolkit/command_filter.h"

namespace {

// Private to this window: WM_INITDIALOG posts it to itself to start OnShown.
constexpr UINT WM_PREVIEW_SHOWN = WM_APP + 41;

// The button column: each button's picture, and the caption shown when the picture is missing;
// slot n of the column holds PreviewId::FirstButton + n (slot 13 holds none).
struct ButtonSlot {
    int id;
    const char* bitmap;
    const char* caption;
};
// The order here is the order of creation and so the Tab order; the place in the column comes from
// the id instead. A new button needs an id whose slot is free, and a row in kCommands.
const ButtonSlot kButtons[] = {
    {PreviewId::Done, "FLAG_BMP", "Done"},
    {PreviewId::HtmlView, "BROWSER3_BMP", "F2"},
    {PreviewId::DefaultMailer, "OE_BMP", "Mailer"},
    {PreviewId::Source, "SOURCE3_BMP", "Source"},
    {PreviewId::Up, "BACK2_BMP", "Up"},
    {PreviewId::Down, "FWARD2_BMP", "Down"},
    {PreviewId::MarkUp, "BACKDEL2_BMP", "x Up"},
    {PreviewId::MarkDown, "FWARDDEL2_BMP", "x Down"},
    {PreviewId::MarkDone, "BIN_BMP", "x Done"},
    {PreviewId::Reply, "REPLY3_BMP", "F3"},
    {PreviewId::Forward, "ATTACH2_BMP", "F4"},
    {PreviewId::Save, "SAVEDISK2_BMP", "Save"},
    {PreviewId::Print, "PRINTER_BMP", "Print"},
    {PreviewId::Explore, "EXPLORER_BMP", "Explore"},
    {PreviewId::Font, "FONT2_BMP", "Font"},
    {PreviewId::Notes, "NOTEPAD_BMP", "Notes"},
};

// W and H are the main window's size, C the height of a caption and BS the side of a square
// button.
struct Layout {
    int W, H, C, BS;
};

Layout MeasureLayout() {
    Layout l;
    l.W = MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800;
    l.H = MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600;
    l.C = GetSystemMetrics(SM_CYCAPTION);
    // The column has 17 slots, 0 to 16, the empty one included. With H 600 and C 23, BS is 527 /
    // 17 = 31, and the last button runs from 506 to 537.
    l.BS = (l.H - l.C - 50) / 17;
    return l;
}

// The window's controls in their order of creation: the button column at the left, or at the
// right with ListAtLeft.
std::vector<ControlRow> PreviewControls(const Layout& l, bool listAtLeft, const char* header) {
    using namespace PreviewId;
    using K = ControlKind;
    // The text area starts 10 pixels right of the button column, or at the margin when the column
    // is on the right. With W 800 and BS 31 it covers 56 to 780, or 15 to 739 with the buttons
    // from 754.
    const int x = listAtLeft ? 15 : l.BS + 25;
    std::vector<ControlRow> rows = {
        {Header, K::Other, header, x, 10, l.W - l.BS - 330, 24, ES_READONLY | ES_AUTOHSCROLL, 0, false, "Edit",
         WS_EX_CLIENTEDGE},
        listAtLeft ? ControlRow{Attachments, K::Other, "", l.W - l.BS - 305, 10, l.BS + 290, 600}
                   : ControlRow{Attachments, K::Other, "", l.W - 300, 10, 280, 600},
    };
    // Completes the Attachments row just added, so no row may be put in between. Its height of 600
    // is that of the combo box with its list dropped down.
    rows.back().style = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
    rows.back().className = "COMBOBOX";
    for (const ButtonSlot& b : kButtons) {
        // Taken from the id, which leaves the gap at slot 13: Explore is 2920 - 2906 = 14. With
        // the column on the right it starts at 40 instead of 10, below the attachment list that
        // then reaches over it.
        const int slot = b.id - FirstButton;
        rows.push_back({b.id, K::Other, b.caption, listAtLeft ? l.W - 15 - l.BS : 15,
                        listAtLeft ? 40 + slot * l.BS : 10 + slot * l.BS, l.BS, l.BS, WS_TABSTOP, 0, false, "XPBUTTON"});
    }
    rows.push_back({Text, K::Other, "", x, 42, l.W - l.BS - 45, l.H - l.C - 62,
                    ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL | WS_TABSTOP, 0, false, "RICHEDIT",
                    WS_EX_CLIENTEDGE});
    return rows;
}

// Needs an open window whose state is attached and whose request is set; nothing is checked here.
PreviewRequest& RequestOf(HWND dlg) { return *WindowState<PreviewWindowState>(dlg)->request; }

std::string HeaderLineText(const PreviewRequest& request) {
    if (request.ViewingSentMail == 1)
        return "To: " + CurrentMessage.Correspondent + ".  Subject: " + CurrentMessage.Subject;
    return request.ViewedPriorityText + "From: " + CurrentMessage.Correspondent + ".  Subject: " +
           CurrentMessage.Subject;
}

// The four-digit references left in the text become their characters; the quote follows.
void ResolveTextEntities() {
    const std::string text = PreviewText();
    std::string resolved = ResolveFourDigitReferences(text);
    // Without a change nothing is set, so the text area isn't streamed again and the reply quote
    // keeps its value.
    if (resolved == text) return;
    Viewing.ReplyQuoteText = resolved;
    SetPreviewText(resolved);
}

void OpenReplyFromView(HWND dlg) {
    PreviewRequest& request = RequestOf(dlg);
    // Cleared before the compose window opens. The Save button's tooltip follows this flag, so it
    // reads differently afterwards.
    request.ViewingServerMessage = 0;
    // The quote is taken from the text area as it is now, edits by the user included, and has to
    // be ready before the compose window opens.
    FillReplyQuoteText();
    NoteComposeAnswered(dlg, OpenComposeWindow(dlg, {.MailboxWindowOpen = request.MailboxWindowOpen}).AnsweredFlag);
}

// The browser view, and what it asks for as it returns; true when the window is to close.
// The view's answer becomes the window's outcome; a forward it asks for, the request's.
bool RunBrowserView(HWND dlg) {
    // The page is built from a fresh working copy, so changes made to the last one don't carry
    // over.
    CurrentMessage.WorkingCopy = CurrentMessage.RawText;
    // No page, no view: the preview stays open and its outcome is untouched.
    if (!BuildHtmlViewPage(PreviewText())) return false;
    const ViewerOutcome view = ShowBrowserView(dlg, {&RequestOf(dlg)});
    TakeBrowserViewOutcome(dlg, view);
    // Closing comes before a reply: if the view returns both Delete and Reply, no compose window
    // opens here and both flags are left in the outcome. A forward isn't run here either; the
    // callers look for it in the request.
    if (view.Delete || view.BrowserUp || view.BrowserDown) return true;
    if (view.Reply) OpenReplyFromView(dlg);
    return false;
}

// Guard for the table's forward rows. The window is ignored, as being busy is one state for the
// program.
bool NotBusy(HWND) { return !PreviewIsBusy(); }

void ShowAttachmentList(HWND dlg) {
    HWND list = GetDlgItem(dlg, PreviewId::Attachments);
    SetFocus(list);
    SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
}

// Declared ahead because the table names it and its body names the table.
void RunSearch(HWND dlg);

// The window's commands, the Ctrl+L entries first in their order.
constexpr CommandRow kCommands[] = {
    {PreviewId::Attachments, "01 - Attached files", 0, 0, "", "Unpack and View/Save Attached files", ShowAttachmentList},
    {PreviewId::MarkDone, "02 - Delete", 0, 0, "", "Mark - Done", [](HWND) { MarkDone(); }},
    {PreviewId::MarkDown, "03 - Delete / Down 1 row", 0, 0, "Alt + Down", "Mark - Go Down", [](HWND) { MarkGoDown(); }},
    {PreviewId::MarkUp, "04 - Delete / Up 1 row", 0, 0, "Alt + Up", "Mark - Go Up", [](HWND) { MarkGoUp(); }},
    {PreviewId::Done, "05 - Done", 0, 0, "", "Done, back to Main Window", [](HWND) { PreviewDone(); }},
    {PreviewId::Explore, "06 - Explore", 0, 0, "", "Explore", [](HWND) { ExploreSaveFolder(); }},
    {PreviewId::Font, "07 - Font", 0, 0, "", "Select font", [](HWND) { ChoosePreviewFont(); }},
    {PreviewId::Forward, "08 - Forward message", 0, 0, "F4", "F4 - Forward message", [](HWND d) { ForwardFromPreview(d); }, NotBusy},
    {PreviewId::Down, "09 - Go Down 1 row", 0, 0, "Ctrl + Down", "Go Down", [](HWND) { GoDown(); }},
    {PreviewId::Up, "10 - Go Up 1 row", 0, 0, "Ctrl + Up", "Go Up", [](HWND) { GoUp(); }},
    {PreviewId::Source, "11 - Message Source", 0, 0, "", "View message source", [](HWND) { ShowMessageSource(); }},
    {PreviewId::Notes, "12 - Notes", 0, 0, "", "OM Note Pad", [](HWND) { OpenNotesFromPreview(); }},
    {PreviewId::Print, "13 - Print", 0, 0, "", "Print", [](HWND) { PrintFromPreview(); }},
    {PreviewId::Reply, "14 - Reply", 0, 0, "F3", "F3 - Reply", [](HWND) { QuickReply(); }},
    {PreviewId::Save, "15 - Save", 0, 0, "", nullptr, [](HWND d) {
         PreviewWindowState& state = *WindowState<PreviewWindowState>(d);
         // The result replaces the flag, whatever an earlier save had left there.
         state.outcome.SaveFolderChosen = SaveMessageToMailbox(d, *state.request);
     }},
    {CmdScreenCapture, "16 - Screenshot", VK_F10, 0, "F10", nullptr, [](HWND d) { CaptureDialog(d); }},
    {PreviewId::Speak, "17 - Speak message", VK_F12, 0, "F12", nullptr, [](HWND) { SpeakPreviewText(); }},
    {PreviewId::HtmlView, "19 - View in OM Browser", 0, 0, "F2", "F2 - HTML View", [](HWND) { ShowPreviewInBrowser(); }},
    {PreviewId::DefaultMailer, "20 - View in other Mailer", 0, 0, "", "View in default mailer",
     [](HWND) { OpenInDefaultMailer(); }},
    {PreviewId::F2, nullptr, VK_F2, 0, nullptr, nullptr, [](HWND) { ShowPreviewInBrowser(); }},
    {PreviewId::Enter, nullptr, VK_RETURN, 0, nullptr, nullptr, [](HWND) { ShowPreviewInBrowser(); }},
    {PreviewId::F3, nullptr, VK_F3, 0, nullptr, nullptr, [](HWND) { QuickReply(); }},
    {PreviewId::F4, nullptr, VK_F4, 0, nullptr, nullptr, [](HWND d) { ForwardFromPreview(d); }, NotBusy},
    {PreviewId::CtrlUp, nullptr, VK_UP, FCONTROL, nullptr, nullptr, [](HWND) { GoUp(); }},
    {PreviewId::CtrlDown, nullptr, VK_DOWN, FCONTROL, nullptr, nullptr, [](HWND) { GoDown(); }},
    {PreviewId::AltUp, nullptr, VK_UP, FALT, nullptr, nullptr, [](HWND) { MarkGoUp(); }},
    {PreviewId::AltDown, nullptr, VK_DOWN, FALT, nullptr, nullptr, [](HWND) { MarkGoDown(); }},
    {PreviewId::Help, nullptr, VK_F1, 0, nullptr, nullptr, [](HWND) { OpenHelpPage(); }},
    {PreviewId::Search, nullptr, 'L', FCONTROL, nullptr, nullptr, RunSearch},
    {CmdClose, nullptr, 0, 0, nullptr, nullptr, [](HWND) { ClosePreviewOnEsc(); }},
};

void RunSearch(HWND dlg) { RunCommandSearch(dlg, kCommands); }

// The attachment list opens the attachment chosen.
void OnListChoice(HWND dlg, HWND list) {
    const std::string name = ChosenAttachmentName(list);
    // An empty name means there is nothing to open.
    if (!name.empty()) OpenAttachment(dlg, name);
}

void CreateControls(HWND dlg) {
    const bool atLeft = Settings.Options.ListAtLeft != 0;
    const std::string header = HeaderLineText(RequestOf(dlg));
    // Loading this library registers the RICHEDIT class, so it has to come before AddControls. The
    // static makes it happen once, and the library stays loaded for later previews.
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    // With ListAtLeft the controls are moved to the other layout and shown once the window is up.
    std::vector<ControlRow> rows = PreviewControls(MeasureLayout(), false, header.c_str());
    for (ControlRow& row : rows) row.hidden = atLeft;
    AddControls(dlg, rows);
    for (const ButtonSlot& b : kButtons) {
        // A picture that can't be loaded leaves the button with its caption.
        if (HANDLE bmp = LoadImageA(AppInstance, b.bitmap, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)) {
            HWND button = GetDlgItem(dlg, b.id);
            SetXPButtonBitmap(button, static_cast<HBITMAP>(bmp), XPImageNormal, FALSE, FALSE);
            SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
        }
    }
    HWND area = GetDlgItem(dlg, PreviewId::Text);
    // The same limit at which StreamPlainText cuts, so the control has room for whatever is
    // streamed in.
    SendMessageA(area, EM_EXLIMITTEXT, 0, kViewerTextLimit);
    SendMessageA(area, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
    // Finds the window through Viewing.PreviewWindow and the controls by id, so both must exist by
    // now.
    ApplyPreviewFonts();

    AddTooltip(dlg, PreviewId::Save);  // its text follows the kind of message
}

void MoveToListAtLeft(HWND dlg) {
    // Only the ids and rectangles of the rows are used, hence the empty header text. Nothing is
    // repainted while moving because the controls are still hidden.
    for (const ControlRow& r : PreviewControls(MeasureLayout(), true, ""))
        MoveWindow(GetDlgItem(dlg, r.id), r.x, r.y, r.w, r.h, FALSE);
    // Shows the children whose ids lie between Header and Notes, 2901 to 2922. A control with an
    // id outside that range would stay hidden in this layout.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) >= PreviewId::Header && GetDlgCtrlID(c) <= PreviewId::Notes) ShowWindow(c, SW_SHOW);
}

// What the window does once it is on screen: the other layout, the text area's colours, and a
// browser view, reply or forward that the opener asked for.
void OnShown(HWND dlg) {
    if (Settings.Options.ListAtLeft) MoveToListAtLeft(dlg);
    HWND area = GetDlgItem(dlg, PreviewId::Text);
    InstallRichEditOleCallback(area);
    SendMessageA(area, EM_SETBKGNDCOLOR, 0, ColorTable[29]);
    SetRichEditTextColor(area, ColorTable[28]);

    PreviewWindowState& state = *WindowState<PreviewWindowState>(dlg);
    PreviewRequest& request = *state.request;
    // At most one of the three branches runs: a browser view goes before a reply, and a reply
    // before a forward. The two flags were copied from the request when the window was opened.
    if (state.outcome.BrowserUp || state.outcome.BrowserDown) {
        // Before the view, since its page is built from the text area.
        ResolveTextEntities();
        if (RunBrowserView(dlg)) {
            ClosePreviewWindow();
            return;
        }
        if (request.ForwardRequest) {
            // Cleared before forwarding, so the request is spent when the forward window returns.
            request.ForwardRequest = 0;
            ForwardFromPreview(dlg);
        }
    } else if (request.ReplyOnOpen) {
        request.ReplyOnOpen = 0;
        ResolveTextEntities();
        OpenReplyFromView(dlg);
    } else if (request.ForwardRequest) {
        request.ForwardRequest = 0;
        ResolveTextEntities();
        ForwardFromPreview(dlg);
    }
    // For a plain opening this is the first pass. After one of the branches it usually finds
    // nothing left to replace and returns early.
    ResolveTextEntities();
    FocusPreviewText();
    // Once: the list keeps the request for the rows an Up or Down goes on to.
    if (request.ForwardOnOpen) {
        request.ForwardOnOpen = 0;
        ForwardFromPreview(dlg);
    }
}

INT_PTR CALLBACK PreviewProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Must come first: ApplyPreviewFonts, SetPreviewText and the other helpers find the window
        // through this, and do nothing while it is null.
        Viewing.PreviewWindow = dlg;
        SetWindowIcon(dlg, 1024);
        CenterWindow(dlg, 0);
        Settings.Options.PreviewIconsOnly = 1;
        CreateControls(dlg);
        // PreviewShown is 0 only while the text is being built for the first time.
        Viewing.PreviewShown = 0;
        BuildPreviewText(dlg);
        Viewing.PreviewShown = 1;
        FocusPreviewText();
        // Posted rather than called, so that OnShown, which may open further windows, runs after
        // WM_INITDIALOG has returned.
        PostMessageA(dlg, WM_PREVIEW_SHOWN, 0, 0);
        // FALSE keeps the focus just given to the text area; TRUE would let the dialog manager
        // move it to the first control.
        return FALSE;
    }
    case WM_PREVIEW_SHOWN:
        OnShown(dlg);
        return TRUE;
    case WM_COMMAND:
        // A list choice arrives as a notification with the list's handle in lParam. Menu commands
        // have neither a code nor a handle, which keeps the two tests apart.
        if (LOWORD(wParam) == PreviewId::Attachments && HIWORD(wParam) == CBN_SELCHANGE)
            OnListChoice(dlg, reinterpret_cast<HWND>(lParam));
        // The text area's context menu.
        if (HIWORD(wParam) == 0 && !lParam) RunRichEditMenuCommand(GetDlgItem(dlg, PreviewId::Text), LOWORD(wParam));
        return FALSE;
    case WM_NOTIFY:
        return AnswerTooltip(lParam, [dlg](int id) { return PreviewTooltipText(id, RequestOf(dlg)); }) ? TRUE : FALSE;
    case WM_DESTROY:
        // A reading aloud is asked to stop when its window goes.
        Speech.SpeechStopRequest = 1;
        return FALSE;
    default:
        if (IsControlColorMessage(msg))
            return AnswerControlColor(msg, wParam, lParam, {{PreviewId::Header - 1, PreviewId::Text + 1, 26, 27}}, 26, 25);
        return FALSE;
    }
}

}  // namespace

CommandSearchRequest PreviewCommandSearchList() { return CommandSearchListOf(kCommands); }

std::span<const CommandRow> PreviewCommands() { return kCommands; }

std::string PreviewTooltipText(int controlId, const PreviewRequest& request) {
    // Save is answered here because its text depends on the request; its row in the table has
    // none. Other controls get the first row with their id and a tooltip.
    if (controlId == PreviewId::Save)
        return request.ViewingServerMessage == 1 ? "Save message to disk" : "Change Subject and/or Move to other Folder";
    for (const CommandRow& row : kCommands)
        if (row.id == controlId && row.tooltip) return row.tooltip;
    return "";
}

void ShowPreviewInBrowser() {
    // While busy, or when unpacking was skipped for this message, F2 only returns the focus to the
    // text.
    if (PreviewIsBusy() || AttachmentListing.SkipUnpack) {
        FocusPreviewText();
        return;
    }
    HWND dlg = Viewing.PreviewWindow;
    // The page is made from the text area, so an empty one is built again first.
    if (PreviewText().empty()) BuildPreviewText(dlg);
    if (RunBrowserView(dlg)) {
        ClosePreviewWindow();
        return;
    }
    FocusPreviewText();
    PreviewRequest& request = *WindowState<PreviewWindowState>(dlg)->request;
    // Set by TakeBrowserViewOutcome when the user chose to forward in the view; the view has
    // closed by now.
    if (request.ForwardRequest) {
        ForwardFromPreview(dlg);
        request.ForwardRequest = 0;
    }
}

ViewerOutcome OpenPreviewWindow(HWND owner, PreviewRequest& request) {
    // Left over from the last message, these two would otherwise apply to this one.
    AttachmentListing.SkipUnpack = 0;
    CurrentMessage.ServerMessageLoaded = 0;

    RECT main{0, 0, 0, 0};
    // Without a main window the rectangle stays zero and the preview is created at the screen's
    // corner; WM_INITDIALOG centres it.
    if (MainWindow) GetWindowRect(MainWindow, &main);
    const Layout l = MeasureLayout();
    const int width = l.W - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = l.H - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME) - l.C;
    const WindowShape shape{{ProgramTitle + " - Preview", static_cast<int>(main.left), static_cast<int>(main.top),
                           width, height,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN |
                               WS_CLIPSIBLINGS | WS_VISIBLE,
                           0},
                          PreviewProc,
                          kCommands};
    // Lives on this stack frame, which is enough because RunModalWindow returns only after the
    // window has closed.
    PreviewWindowState state;
    state.request = &request;
    // A browser view's Up or Down that ended the last viewing opens this one straight into it.
    state.outcome.BrowserUp = request.BrowserUp;
    state.outcome.BrowserDown = request.BrowserDown;
    RunModalWindow(owner, shape, state);
    // From here the helpers that look for an open preview find none.
    Viewing.PreviewWindow = nullptr;
    // Deleted after the window is gone, as its controls drew with them. Either is null if the
    // window never got as far as making it.
    if (state.headerFont) DeleteObject(state.headerFont);
    if (state.textFont) DeleteObject(state.textFont);
    return state.outcome;
}
