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
#include "mailbox/compose_form.h"
#include "viewing/attachments.h"
#include "viewing/browser_view.h"
#include "viewing/view_page_file.h"
#include "viewing/forwarding.h"
#include "viewing/preview_commands.h"
#include "mailbox/viewer_state.h"

namespace {

constexpr UINT WM_PREVIEW_SHOWN = WM_APP + 41;
constexpr int kTextLimit = 2097151;

struct ButtonSlot {
    int slot;
    int id;
    const char* bitmap;
    const char* caption;  // shown when the bitmap is missing
    const char* tooltip;
};
const ButtonSlot kButtons[] = {
    {0, PreviewId::Done, "FLAG_BMP", "Done", "Done, back to Main Window"},
    {1, PreviewId::HtmlView, "BROWSER3_BMP", "F2", "F2 - HTML View"},
    {2, PreviewId::DefaultMailer, "OE_BMP", "Mailer", "View in default mailer"},
    {3, PreviewId::Source, "SOURCE3_BMP", "Source", "View message source"},
    {4, PreviewId::Up, "BACK2_BMP", "Up", "Go Up"},
    {5, PreviewId::Down, "FWARD2_BMP", "Down", "Go Down"},
    {6, PreviewId::MarkUp, "BACKDEL2_BMP", "x Up", "Mark - Go Up"},
    {7, PreviewId::MarkDown, "FWARDDEL2_BMP", "x Down", "Mark - Go Down"},
    {8, PreviewId::MarkDone, "BIN_BMP", "x Done", "Mark - Done"},
    {9, PreviewId::Reply, "REPLY3_BMP", "F3", "F3 - Reply"},
    {10, PreviewId::Forward, "ATTACH2_BMP", "F4", "F4 - Forward message"},
    {11, PreviewId::Save, "SAVEDISK2_BMP", "Save", nullptr},
    {12, PreviewId::Print, "PRINTER_BMP", "Print", "Print"},
    {14, PreviewId::Explore, "EXPLORER_BMP", "Explore", "Explore"},
    {15, PreviewId::Font, "FONT2_BMP", "Font", "Select font"},
    {16, PreviewId::Notes, "NOTEPAD_BMP", "Notes", "OM Note Pad"},
};

struct Layout {
    int W, H, C, BS;
};

Layout MeasureLayout() {
    Layout l;
    l.W = MainGeometry.Size.cx > 0 ? MainGeometry.Size.cx : 800;
    l.H = MainGeometry.Size.cy > 0 ? MainGeometry.Size.cy : 600;
    l.C = GetSystemMetrics(SM_CYCAPTION);
    l.BS = (l.H - l.C - 50) / 17;
    return l;
}

struct ControlPlace {
    int x, y, w, h;
};

// Where each control stands: the button column at the left, or at the right with ListAtLeft.
ControlPlace PlaceOf(int id, const Layout& l, bool listAtLeft) {
    using namespace PreviewId;
    switch (id) {
    case Header:
        return {listAtLeft ? 15 : l.BS + 25, 10, l.W - l.BS - 330, 24};
    case Attachments:
        return listAtLeft ? ControlPlace{l.W - l.BS - 305, 10, l.BS + 290, 600} : ControlPlace{l.W - 300, 10, 280, 600};
    case Text:
        return {listAtLeft ? 15 : l.BS + 25, 42, l.W - l.BS - 45, l.H - l.C - 62};
    default: {
        const int slot = id - FirstButton;
        return listAtLeft ? ControlPlace{l.W - 15 - l.BS, 40 + slot * l.BS, l.BS, l.BS}
                          : ControlPlace{15, 10 + slot * l.BS, l.BS, l.BS};
    }
    }
}

struct PreviewState {
    HFONT headerFont = nullptr;
    HFONT textFont = nullptr;
    std::string shownText;  // the text area's text as last set, without its padding
};
PreviewState g_state;

HWND TextArea() { return GetDlgItem(Viewing.PreviewWindow, PreviewId::Text); }

DWORD CALLBACK StreamTextIn(DWORD_PTR cookie, LPBYTE buffer, LONG want, LONG* got) {
    auto* source = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
    const size_t left = source->first->size() - source->second;
    const size_t n = left < static_cast<size_t>(want) ? left : static_cast<size_t>(want);
    memcpy(buffer, source->first->data() + source->second, n);
    source->second += n;
    *got = static_cast<LONG>(n);
    return 0;
}

// Plain text only: a message that begins "{\rtf" is shown as written, never read as rich text.
// The control holds at most kTextLimit characters: no more is handed to it.
void StreamPlainText(HWND area, const std::string& text) {
    const std::string* shown = &text;
    std::string cut;
    if (text.size() > static_cast<size_t>(kTextLimit)) {
        cut = text.substr(0, kTextLimit);
        shown = &cut;
    }
    std::pair<const std::string*, size_t> source{shown, 0};
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    es.pfnCallback = StreamTextIn;
    SendMessageA(area, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&es));
}

std::string HeaderLineText() {
    if (Viewing.ViewingSentMail == 1)
        return "To: " + CurrentMessage.Correspondent + ".  Subject: " + CurrentMessage.Subject;
    return Viewing.ViewedPriorityText + "From: " + CurrentMessage.Correspondent + ".  Subject: " +
           CurrentMessage.Subject;
}

// The four-digit references left in the text become their characters; the quote follows.
void ResolveTextEntities() {
    const std::string text = PreviewText();
    std::string resolved = ResolveFourDigitReferences(text);
    if (resolved == text) return;
    Viewing.ReplyQuoteText = resolved;
    SetPreviewText(resolved);
}

void FillAttachmentList(HWND dlg) {
    HWND list = GetDlgItem(dlg, PreviewId::Attachments);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& line : AttachmentListing.AttachmentList)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void BuildPreviewText(HWND dlg) {
    ListOptions listing;
    listing.AttachedFolder = ProgramFolder + "OM_Data\\Attached";
    listing.ui.risk = WindowRiskWarningUi(dlg);
    listing.ui.risk.clearUpDownRequests = [] {
        ViewerRequest.PreviewUp = ViewerRequest.PreviewDown = 0;
        ViewerRequest.BrowserUp = ViewerRequest.BrowserDown = 0;
    };
    listing.ui.notice = [](const std::string& text) { ShowMessage(text, 0x40, ProgramTitle, MainWindow); };
    auto askTracking = [dlg](const std::string& question) {
        return ShowMessage(question, MB_YESNO, ProgramTitle, dlg) == IDYES;
    };
    PlainTextPreview preview =
        BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, listing, askTracking);
    FillAttachmentList(dlg);
    if (!preview.ok) {
        ShowMessage(preview.text, PreviewErrorFlags, PreviewErrorCaption, nullptr);
        return;
    }
    SetPreviewText(preview.text);
}

void OpenReplyFromView() {
    Viewing.ViewingServerMessage = 0;
    FillReplyQuoteText();
    OpenComposeWindow(Viewing.PreviewWindow, {.MailboxWindowOpen = MailboxWindowOpen});
}

// The browser view, and what it asks for as it returns; true when the window is to close.
bool RunBrowserView() {
    CurrentMessage.WorkingCopy = CurrentMessage.RawText;
    if (!BuildHtmlViewPage()) return false;
    ShowBrowserView(Viewing.PreviewWindow);
    if (ViewerRequest.Delete || ViewerRequest.BrowserUp || ViewerRequest.BrowserDown) return true;
    if (ViewerRequest.Reply) OpenReplyFromView();
    return false;
}

void RunCommandSearch() {
    CommandSearchRequest request = PreviewCommandSearchList();
    RunPreviewSearchChoice(ShowCommandSearch(Viewing.PreviewWindow, request));
}

void OnCommand(HWND dlg, WORD id, WORD code, HWND from) {
    using namespace PreviewId;
    // Buttons act on a click only, the list on a choice, the text area's menu on code 0.
    if (id >= FirstButton && id <= Notes && code != BN_CLICKED) return;
    switch (id) {
    case Done: PreviewDone(); return;
    case HtmlView: case F2: case Enter: ShowPreviewInBrowser(); return;
    case DefaultMailer: OpenInDefaultMailer(); return;
    case Source: ShowMessageSource(); return;
    case Up: case CtrlUp: GoUp(); return;
    case Down: case CtrlDown: GoDown(); return;
    case MarkUp: case AltUp: MarkGoUp(); return;
    case PreviewId::MarkDown: case AltDown: MarkGoDown(); return;
    case PreviewId::MarkDone: ::MarkDone(); return;
    case Reply: case F3: QuickReply(); return;
    case Forward: case F4:
        if (!PreviewIsBusy()) ForwardFromPreview(dlg);
        return;
    case Save: SaveMessageToMailbox(); return;
    case Print: PrintFromPreview(); return;
    case Explore: ExploreSaveFolder(); return;
    case Font: ChoosePreviewFont(); return;
    case Notes: OpenNotesFromPreview(); return;
    case Help: OpenHelpPage(); return;
    case Capture: CaptureDialog(dlg); return;
    case Speak: SpeakPreviewText(); return;
    case Esc: case IDCANCEL: ClosePreviewOnEsc(); return;
    case Search: RunCommandSearch(); return;
    case Attachments:
        if (code == CBN_SELCHANGE) {
            const std::string name = ChosenAttachmentName(from);
            if (!name.empty()) OpenAttachment(dlg, name);
        }
        return;
    default: break;
    }
    if (code != 0) return;
    HWND area = GetDlgItem(dlg, Text);
    switch (id) {
    case 1030: SendMessageA(area, WM_UNDO, 0, 0); break;
    case 1032: SendMessageA(area, WM_CUT, 0, 0); break;
    case 1033: SendMessageA(area, WM_COPY, 0, 0); break;
    case 1034: SendMessageA(area, WM_PASTE, 0, 0); break;
    case 1035: SendMessageA(area, WM_CLEAR, 0, 0); break;
    case 1036: SendMessageA(area, EM_SETSEL, 0, -1); break;
    default: break;
    }
}

void CreateControls(HWND dlg) {
    const Layout l = MeasureLayout();
    const bool atLeft = Settings.Options.ListAtLeft != 0;
    auto add = [&](const char* cls, int id, DWORD style, DWORD ex) {
        const ControlPlace p = PlaceOf(id, l, false);
        HWND c = AddControl(dlg, cls, "", style, p.x, p.y, p.w, p.h, id, ex);
        if (atLeft) ShowWindow(c, SW_HIDE);  // moved to the other layout and shown once the window is up
        return c;
    };
    add("Edit", PreviewId::Header, ES_READONLY | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    add("COMBOBOX", PreviewId::Attachments, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0);
    for (const ButtonSlot& b : kButtons) {
        HWND button = add("XPBUTTON", b.id, WS_TABSTOP, 0);
        SetWindowTextA(button, b.caption);
        if (HANDLE bmp = LoadImageA(AppInstance, b.bitmap, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)) {
            SetXPButtonBitmap(button, static_cast<HBITMAP>(bmp), XPImageNormal, FALSE, FALSE);
            SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, FALSE);
        }
    }
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    HWND area = add("RICHEDIT", PreviewId::Text,
                    ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    SendMessageA(area, EM_EXLIMITTEXT, 0, kTextLimit);
    SendMessageA(area, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
    SetDlgItemTextA(dlg, PreviewId::Header, HeaderLineText().c_str());
    ApplyPreviewFonts();

    AddTooltip(dlg, PreviewId::Attachments);
    for (const ButtonSlot& b : kButtons) AddTooltip(dlg, b.id);
}

void MoveToListAtLeft(HWND dlg) {
    const Layout l = MeasureLayout();
    for (int id : {int(PreviewId::Header), int(PreviewId::Attachments), int(PreviewId::Text)}) {
        const ControlPlace p = PlaceOf(id, l, true);
        MoveWindow(GetDlgItem(dlg, id), p.x, p.y, p.w, p.h, FALSE);
    }
    for (const ButtonSlot& b : kButtons) {
        const ControlPlace p = PlaceOf(b.id, l, true);
        MoveWindow(GetDlgItem(dlg, b.id), p.x, p.y, p.w, p.h, FALSE);
    }
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) >= PreviewId::Header && GetDlgCtrlID(c) <= PreviewId::Notes) ShowWindow(c, SW_SHOW);
}

// What the window does once it is on screen: the other layout, the text area's colours, and a
// browser view, reply or forward that the opener asked for.
void OnShown(HWND dlg) {
    if (Settings.Options.ListAtLeft) MoveToListAtLeft(dlg);
    HWND area = TextArea();
    InstallRichEditOleCallback(area);
    SendMessageA(area, EM_SETBKGNDCOLOR, 0, ColorTable[29]);
    SetRichEditTextColor(area, ColorTable[28]);

    if (ViewerRequest.BrowserUp || ViewerRequest.BrowserDown) {
        ResolveTextEntities();
        if (RunBrowserView()) {
            ClosePreviewWindow();
            return;
        }
        if (PreviewOpenRequest.ForwardRequest) {
            PreviewOpenRequest.ForwardRequest = 0;
            ForwardFromPreview(dlg);
        }
    } else if (PreviewOpenRequest.ReplyOnOpen) {
        PreviewOpenRequest.ReplyOnOpen = 0;
        ResolveTextEntities();
        OpenReplyFromView();
    } else if (PreviewOpenRequest.ForwardRequest) {
        PreviewOpenRequest.ForwardRequest = 0;
        ResolveTextEntities();
        ForwardFromPreview(dlg);
    }
    ResolveTextEntities();
    FocusPreviewText();
    if (PreviewOpenRequest.ForwardOnOpen) ForwardFromPreview(dlg);
}

INT_PTR CALLBACK PreviewProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        Viewing.PreviewWindow = dlg;
        SetWindowIcon(dlg, 1024);
        CenterWindow(dlg, 0);
        Settings.Options.PreviewIconsOnly = 1;
        CreateControls(dlg);
        Viewing.PreviewShown = 0;
        BuildPreviewText(dlg);
        Viewing.PreviewShown = 1;
        SetDialogKeys(dlg, {{VK_F1, PreviewId::Help},
                            {VK_F2, PreviewId::F2},
                            {VK_RETURN, PreviewId::Enter},
                            {VK_F3, PreviewId::F3},
                            {VK_F4, PreviewId::F4},
                            {VK_F10, PreviewId::Capture},
                            {VK_F12, PreviewId::Speak},
                            {VK_ESCAPE, PreviewId::Esc},
                            {'L', PreviewId::Search, FCONTROL},
                            {VK_DOWN, PreviewId::CtrlDown, FCONTROL},
                            {VK_UP, PreviewId::CtrlUp, FCONTROL},
                            {VK_DOWN, PreviewId::AltDown, FALT},
                            {VK_UP, PreviewId::AltUp, FALT}});
        FocusPreviewText();
        PostMessageA(dlg, WM_PREVIEW_SHOWN, 0, 0);
        return FALSE;
    }
    case WM_PREVIEW_SHOWN:
        OnShown(dlg);
        return TRUE;
    case WM_COMMAND:
        OnCommand(dlg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY:
        if (AnswerTooltip(lParam, PreviewTooltipText)) return TRUE;
        return FALSE;
    case WM_CLOSE:
        ClosePreviewOnEsc();
        return TRUE;
    case WM_DESTROY:
        Speech.SpeechStopRequest = 1;
        return FALSE;
    default:
        if (IsControlColorMessage(msg))
            return AnswerControlColor(msg, wParam, lParam, {{PreviewId::Header - 1, PreviewId::Text + 1, 26, 27}}, 26, 25);
        return FALSE;
    }
}

}  // namespace

CommandSearchRequest PreviewCommandSearchList() {
    static const char* const kNames[] = {
        "01 - Attached files", "02 - Delete", "03 - Delete / Down 1 row", "04 - Delete / Up 1 row", "05 - Done",
        "06 - Explore", "07 - Font", "08 - Forward message", "09 - Go Down 1 row", "10 - Go Up 1 row",
        "11 - Message Source", "12 - Notes", "13 - Print", "14 - Reply", "15 - Save", "16 - Screenshot",
        "17 - Speak message", "19 - View in OM Browser", "20 - View in other Mailer"};
    static const char* const kKeys[] = {"", "", "Alt + Down", "Alt + Up", "", "", "", "F4", "Ctrl + Down",
                                        "Ctrl + Up", "", "", "", "F3", "", "F10", "F12", "F2", ""};
    CommandSearchRequest request;
    for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
        request.CommandNames.push_back(kNames[i]);
        request.CommandKeys.push_back(kKeys[i]);
    }
    return request;
}

void RunPreviewSearchChoice(int choice) {
    HWND dlg = Viewing.PreviewWindow;
    switch (choice) {
    case 1: {
        HWND list = GetDlgItem(dlg, PreviewId::Attachments);
        SetFocus(list);
        SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
        break;
    }
    case 2: MarkDone(); break;
    case 3: if (!PreviewIsBusy()) MarkGoDown(); break;
    case 4: if (!PreviewIsBusy()) MarkGoUp(); break;
    case 5: PreviewDone(); break;
    case 6: ExploreSaveFolder(); break;
    case 7: ChoosePreviewFont(); break;
    case 8: ForwardFromPreview(dlg); break;
    case 9: GoDown(); break;
    case 10: GoUp(); break;
    case 11: ShowMessageSource(); break;
    case 12: OpenNotesFromPreview(); break;
    case 13: PrintFromPreview(); break;
    case 14: QuickReply(); break;
    case 15: SaveMessageToMailbox(); break;
    case 16: CaptureDialog(dlg); break;
    case 17: SpeakPreviewText(); break;
    case 19: ShowPreviewInBrowser(); break;
    case 20: OpenInDefaultMailer(); break;
    default: break;
    }
}

std::string PreviewTooltipText(int controlId) {
    if (controlId == PreviewId::Attachments) return "Unpack and View/Save Attached files";
    if (controlId == PreviewId::Save)
        return Viewing.ViewingServerMessage == 1 ? "Save message to disk" : "Change Subject and/or Move to other Folder";
    for (const ButtonSlot& b : kButtons)
        if (b.id == controlId && b.tooltip) return b.tooltip;
    return "";
}

std::string PreviewText() {
    HWND area = TextArea();
    if (!area) return "";
    // Unless the user changed it, the text is the one last put there (a long text is slow to read back).
    if (!SendMessageA(area, EM_GETMODIFY, 0, 0)) return g_state.shownText;
    const int length = GetWindowTextLengthA(area);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(area, text.data(), length + 1)));
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

void SetPreviewText(const std::string& text) {
    HWND area = TextArea();
    if (!area) return;
    StreamPlainText(area, TextAreaText(text));
    SendMessageA(area, EM_SETMODIFY, FALSE, 0);
    g_state.shownText = text.substr(0, kTextLimit);
    const size_t end = g_state.shownText.find_last_not_of(' ');
    g_state.shownText.resize(end == std::string::npos ? 0 : end + 1);
}

void FocusPreviewText() {
    if (HWND area = TextArea()) SetFocus(area);
}

void PutViewerText(HWND area, const std::string& text) { StreamPlainText(area, TextAreaText(text)); }

void RebuildPreviewText() {
    if (Viewing.PreviewWindow) BuildPreviewText(Viewing.PreviewWindow);
}

void ClosePreviewWindow() {
    if (Viewing.PreviewWindow) EndDialog(Viewing.PreviewWindow, 0);
}

void FillReplyQuoteText() {
    std::string text = PreviewText();
    if (text.compare(0, 12, "*** OM Note:") == 0) {
        const size_t rule = text.find("____\r\n");
        if (rule != std::string::npos) text.erase(0, rule + 6);
    }
    Viewing.ReplyQuoteText = text;
}

void ApplyPreviewFonts() {
    HWND dlg = Viewing.PreviewWindow;
    if (!dlg) return;
    HFONT header = CreateHeaderFont(), text = CreateViewFont();
    SendDlgItemMessageA(dlg, PreviewId::Header, WM_SETFONT, reinterpret_cast<WPARAM>(header), TRUE);
    SendDlgItemMessageA(dlg, PreviewId::Text, WM_SETFONT, reinterpret_cast<WPARAM>(text), TRUE);
    if (g_state.headerFont) DeleteObject(g_state.headerFont);
    if (g_state.textFont) DeleteObject(g_state.textFont);
    g_state.headerFont = header;
    g_state.textFont = text;
}

void ShowPreviewInBrowser() {
    if (PreviewIsBusy() || AttachmentListing.SkipUnpack) {
        FocusPreviewText();
        return;
    }
    if (PreviewText().empty()) BuildPreviewText(Viewing.PreviewWindow);
    if (RunBrowserView()) {
        ClosePreviewWindow();
        return;
    }
    FocusPreviewText();
    if (PreviewOpenRequest.ForwardRequest) {
        ForwardFromPreview(Viewing.PreviewWindow);
        PreviewOpenRequest.ForwardRequest = 0;
    }
}

void OpenPreviewWindow(HWND owner) {
    AttachmentListing.SkipUnpack = 0;
    ViewerRequest.PreviewUp = ViewerRequest.PreviewDown = 0;
    CurrentMessage.ServerMessageLoaded = 0;

    RECT main{0, 0, 0, 0};
    if (MainWindow) GetWindowRect(MainWindow, &main);
    const Layout l = MeasureLayout();
    const int width = l.W - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = l.H - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME) - l.C;
    DialogFrame frame{ProgramTitle + " - Preview", static_cast<int>(main.left), static_cast<int>(main.top), width,
                      height,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN |
                          WS_CLIPSIBLINGS | WS_VISIBLE,
                      0};
    RunModalDialog(owner, frame, PreviewProc, 0);
    Viewing.PreviewWindow = nullptr;
    if (g_state.headerFont) DeleteObject(g_state.headerFont);
    if (g_state.textFont) DeleteObject(g_state.textFont);
    g_state = PreviewState{};
}
