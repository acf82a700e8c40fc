#include "viewing/browser_view.h"

#include <ole2.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "accessories/browser_host.h"
#include "accessories/file_picker.h"
#include "accessories/notepad.h"
#include "base/files.h"
#include "base/main_window_state.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/text_util.h"
#include "compose/compose_window.h"
#include "decode/mime.h"
#include "egrid32pro.h"
#include "mailbox/compose_form.h"
#include "mailbox/current_message.h"
#include "mailbox/viewer_state.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/header_marks.h"
#include "receive/server_reading.h"
#include "themes/theme_state.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "toolkit/speech.h"
#include "toolkit/xpbutton.h"
#include "viewing/preview_commands.h"
#include "viewing/preview_window.h"

void (*BrowserViewStandIn)(HWND owner) = nullptr;
void (*BrowserCallRecorder)(const std::string& method, const std::string& argument) = nullptr;
BrowserViewValues BrowserView;

namespace {

using namespace BrowserViewId;

// Waits that only give the screen time to follow.
constexpr DWORD kShortWait = 10;

IDispatch* BrowserObject = nullptr;
WNDPROC UrlBoxClassProc = nullptr;
bool ControlMissing = false;  // set when the pane held no control

struct ButtonEntry {
    int id;
    const char* text;   // caption, or nullptr for an icon button
    int icon;           // icon resource of an icon button
    int fromRight;      // x = w - fromRight, or 0 for a fixed x
    int fixedX;
    int width;
    const char* tooltip;
};

// Every button, in the order of creation; x is counted from the right edge of the client area
// for those with fromRight.
const ButtonEntry kButtons[] = {
    {Notes, "Notes", 0, 0, 10, 60, "Ostra Mail Note Pad"},
    {Back, nullptr, 120, 0, 70, 32, "Previous WEB Page. (Right-click for Menu)"},
    {Forward, nullptr, 121, 0, 102, 32, "Next WEB Page. (Right-click for Menu)"},
    {Go, "GO!", 0, 645, 0, 60, "Surf!"},
    {FullNormal, "Full / Normal", 0, 585, 0, 100, "F2 Full / Normal Screen"},
    {Size1024, "1024x768", 0, 470, 0, 100, nullptr},
    {YourSetting, "Your Setting", 0, 470, 0, 100, nullptr},
    {Save, "Save", 0, 430, 0, 60, "Save this message to disk"},
    {Source, "Source", 0, 370, 0, 60, "View the Source."},
    {Reply, "Reply", 0, 310, 0, 60, "Reply to this Message"},
    {Up, nullptr, 118, 250, 0, 30, "Go one row UP"},
    {Down, nullptr, 119, 220, 0, 30, "Go one row DOWN"},
    {SendNow, "Send Now", 0, 170, 0, 90, "Send now"},
    {DeleteUp, nullptr, 116, 170, 0, 30, "Delete and go one row UP"},
    {Delete, nullptr, 124, 140, 0, 30, "Delete Message"},
    {DeleteDown, nullptr, 117, 110, 0, 30, "Delete and go one row DOWN"},
    {Done, "Done", 0, 80, 0, 60, "Done."},
};

const ButtonEntry* EntryOf(int id) {
    for (const ButtonEntry& s : kButtons)
        if (s.id == id) return &s;
    return nullptr;
}

HWND Window() { return BrowserView.BrowserViewWindow; }
HWND Item(int id) { return GetDlgItem(Window(), id); }

// ---- The owner decides --------------------------------------------------------------------------

bool OwnerIs(HWND window) { return window && BrowserView.BrowserViewOwner == window; }
bool OwnedByPreview() { return OwnerIs(Viewing.PreviewWindow); }
bool OwnedByCompose() { return OwnerIs(ComposeShown.window); }
bool OwnedByThemeEditor() { return OwnerIs(ThemeEditorWindow); }
// The owners that show pages, not messages.
bool OwnedByPageWindow() {
    return OwnedByThemeEditor() || OwnerIs(FilePickerWindow) || OwnerIs(Viewing.AttachedMessageWindow);
}
// Received mail: the preview and the attached-message window.
bool ShowsReceivedMail() { return OwnedByPreview() || OwnerIs(Viewing.AttachedMessageWindow); }

int ScreenWidth() { return ScreenMetrics.ScreenWidth > 0 ? ScreenMetrics.ScreenWidth : GetSystemMetrics(SM_CXSCREEN); }
bool HasSizePair() { return (OwnedByCompose() || OwnedByThemeEditor()) && ScreenWidth() > 1024; }

// ---- The browser control ------------------------------------------------------------------------

void CallBrowser(const wchar_t* method, const std::string& argument, bool withArgument) {
    if (BrowserCallRecorder) {
        std::string name;
        for (const wchar_t* c = method; *c; ++c) name += static_cast<char>(*c);
        BrowserCallRecorder(name, argument);
    }
    if (!BrowserObject) return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    if (FAILED(BrowserObject->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return;
    VARIANT arg;
    VariantInit(&arg);
    DISPPARAMS params{};
    if (withArgument) {
        const int n = MultiByteToWideChar(CP_ACP, 0, argument.c_str(), -1, nullptr, 0);
        std::wstring wide(n > 0 ? n : 1, L'\0');
        MultiByteToWideChar(CP_ACP, 0, argument.c_str(), -1, wide.data(), n);
        arg.vt = VT_BSTR;
        arg.bstrVal = SysAllocString(wide.c_str());
        params.rgvarg = &arg;
        params.cArgs = 1;
    }
    BrowserObject->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&arg);
}

void Navigate(const std::string& address) { CallBrowser(L"NAVIGATE", address, true); }

// The pane's control as a dispatch object; false when there is none.
bool CreateBrowser(HWND dlg) {
    HWND pane = GetDlgItem(dlg, Pane);
    IUnknown* control = HostedControl(pane);
    if (!control) return false;
    if (ShowsReceivedMail()) SetHostedDownloadControl(pane, ReceivedMailDownloadControl);
    VARIANT wrapped;
    VariantInit(&wrapped);
    ATLMAKEDISPATCH(control, &wrapped);
    control->Release();
    if (wrapped.pdispVal)
        wrapped.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&BrowserObject));
    VariantClear(&wrapped);
    if (!BrowserObject) return false;
    Navigate(CurrentFilePath);
    if (!OwnedByCompose() && !OwnedByPageWindow()) Navigate(CurrentFilePath);
    return true;
}

void ReleaseBrowser() {
    if (BrowserObject) BrowserObject->Release();
    BrowserObject = nullptr;
}

// ---- Closing ------------------------------------------------------------------------------------

void CloseView() {
    ReleaseBrowser();
    HostedBrowserActive = 0;
    EndDialog(Window(), 0);
}

POINT CursorNow() {
    POINT p{0, 0};
    GetCursorPos(&p);
    return p;
}

// The window covers the desktop's work area (it is maximized, or as large).
int ViewFillsWorkArea() {
    RECT work{}, window{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(Window(), &window);
    return window.right - window.left >= work.right - work.left && window.bottom - window.top >= work.bottom - work.top
               ? 1
               : 0;
}

void CloseWithRow(int del, int up, int down) {
    BrowserView.OpenViewMaximized = ViewFillsWorkArea();
    if (del) ViewerRequest.Delete = 1;
    if (up) ViewerRequest.BrowserUp = 1;
    if (down) ViewerRequest.BrowserDown = 1;
    BrowserView.RememberedCursorPos = CursorNow();
    CloseView();
}

void DoneCommand() {
    BrowserView.OpenViewMaximized = 0;
    BrowserView.RememberedCursorPos = {0, 0};
    CloseView();
}

void EscapeCommand() {
    if (Speech.SpeechBusy) {
        Speech.SpeechStopRequest = 1;
        return;
    }
    BrowserView.OpenViewMaximized = 0;
    if (HostedBrowserActive) BrowserView.RememberedCursorPos = {0, 0};
    CloseView();
}

void CloseBoxCommand() {
    if (!HostedBrowserActive) return;
    BrowserView.OpenViewMaximized = 0;
    CloseView();
}

void ReplyCommand(bool fromKey) {
    if (fromKey && ComposeShown.ComposePreviewMode) {
        MessageBeep(0);
        return;
    }
    BrowserView.OpenViewMaximized = 0;
    ViewerRequest.Reply = 1;
    CloseView();
}

// The sending and the forward mark the message answered only when the message really goes: the
// compose window sets AnsweredFlag itself.
void SendNowCommand() {
    BrowserView.OpenViewMaximized = 0;
    ViewerRequest.Delete = 1;
    CloseView();
}

void ForwardCommand() {
    PreviewOpenRequest.ForwardRequest = 1;
    CloseView();
}

void DeleteCommand() {
    BrowserView.OpenViewMaximized = 0;
    ViewerRequest.Delete = 1;
    BrowserView.RememberedCursorPos = CursorNow();
    CloseView();
}

// ---- Sizes --------------------------------------------------------------------------------------

struct MainPlace {
    int x, y, width, height;
};
// The main window's position and client size, read each time.
MainPlace MainWindowPlace() {
    MainPlace p{0, 0, MainGeometry.Size.cx > 0 ? static_cast<int>(MainGeometry.Size.cx) : 800,
                MainGeometry.Size.cy > 0 ? static_cast<int>(MainGeometry.Size.cy) : 600};
    if (MainWindow && IsWindow(MainWindow)) {
        RECT w, c;
        GetWindowRect(MainWindow, &w);
        GetClientRect(MainWindow, &c);
        p = {static_cast<int>(w.left), static_cast<int>(w.top), static_cast<int>(c.right), static_cast<int>(c.bottom)};
    }
    return p;
}

void ShowSizeButton(bool size1024) {
    if (HWND b = Item(Size1024)) ShowWindow(b, size1024 ? SW_SHOW : SW_HIDE);
    if (HWND b = Item(YourSetting)) ShowWindow(b, size1024 ? SW_HIDE : SW_SHOW);
}

void PlaceAtMainWindow(int width, int height) {
    const MainPlace main = MainWindowPlace();
    ShowWindow(Window(), SW_RESTORE);
    MoveWindow(Window(), main.x, main.y, width, height, TRUE);
}

void ToggleViewMaximized() {
    ShowSizeButton(true);
    if (BrowserView.ViewMaximized == 0) {
        ShowWindow(Window(), SW_MAXIMIZE);
        BrowserView.ViewMaximized = BrowserView.OpenViewMaximized = 1;
    } else {
        const MainPlace main = MainWindowPlace();
        PlaceAtMainWindow(main.width, main.height);
        BrowserView.ViewMaximized = BrowserView.OpenViewMaximized = 0;
    }
    Sleep(kShortWait);
}

void SetViewSize1024() {
    ShowSizeButton(false);
    PlaceAtMainWindow(1024, 768);
    BrowserView.ViewMaximized = BrowserView.OpenViewMaximized = 0;
}

void RestoreViewSize() {
    ShowSizeButton(true);
    const MainPlace main = MainWindowPlace();
    PlaceAtMainWindow(main.width, main.height);
    BrowserView.ViewMaximized = BrowserView.OpenViewMaximized = 0;
}

// ---- Layout -------------------------------------------------------------------------------------

void MoveButton(int id, int w) {
    HWND b = Item(id);
    const ButtonEntry* s = EntryOf(id);
    if (!b || !s) return;
    MoveWindow(b, s->fromRight ? w - s->fromRight : s->fixedX, 7, s->width, 24, TRUE);
}

void Layout(HWND dlg) {
    RECT client;
    GetClientRect(dlg, &client);
    const int w = client.right, h = client.bottom;
    // Left to right when the window narrows, right to left when it widens, so that buttons
    // never pass over each other on the way.
    static const int kLeftToRight[] = {Go,    FullNormal, Save,   Size1024, YourSetting, Source, Reply,
                                       Up,    Down,       DeleteUp, Delete,  DeleteDown,  Done,   SendNow};
    static const int kRightToLeft[] = {Done,  DeleteDown, Delete, DeleteUp, SendNow,     Down,   Up,
                                       Reply, Size1024,   YourSetting, Source, Save,      Go,     FullNormal};
    HWND url = GetDlgItem(dlg, UrlBox);
    if (w < BrowserView.LastViewWidth) {
        MoveWindow(url, 134, 7, w - 780, 24, TRUE);
        for (int id : kLeftToRight) MoveButton(id, w);
    } else {
        for (int id : kRightToLeft) MoveButton(id, w);
        MoveWindow(url, 134, 7, w - 780, 24, TRUE);
    }
    MoveWindow(GetDlgItem(dlg, Pane), 10, 40, w - 30, h - 90, TRUE);
    BrowserView.LastViewWidth = w;
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(dlg, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(GetDlgItem(dlg, Pane));
}

// ---- Commands of their own ----------------------------------------------------------------------

std::string TempFolder() { return ProgramFolder + "om_data\\om_system\\om_temp"; }

void ShowPageSource() {
    const std::string temp = TempFolder();
    MakeFolder(temp);
    EmptyFolder(temp);
    std::string text;
    if (!ReadWholeFile(CurrentFilePath, text)) text.clear();
    UnpackOptions options;
    options.UnpackTargetFolder = temp;
    options.keepAttachmentList = true;  // the preview's list stays the preview's
    UnpackMessage(text, options);
    const std::vector<std::string> pages = FilesEndingWith(temp, ".htm");
    if (pages.empty()) return;
    OpenInNotePad(Window(), temp + "\\" + pages.front(), "", 0);
    Sleep(kShortWait);
}

// The server row of the message saved: "Del" (not at Google Mail, which deletes on download)
// and "OK" for downloaded.
void MarkSavedServerRow(int account, int number) {
    HWND grid = MainHeaderGrid;
    int row = FindHeaderRow(grid, account, number);
    if (!row) {
        grid = KnownHeaderGrid;
        row = FindHeaderRow(grid, account, number);
    }
    if (!row) return;
    if (ansi::Lower(AccountFieldText(CurrentAccountRecord.Pop3Server)).find(".gmail.com") == std::string::npos)
        GridSetText(grid, 4, row, "Del");
    GridSetText(grid, 10, row, "OK");
    SendMessageA(grid, GM_REDRAW, 0, 0);
}

void SaveViewedMessage() {
    // Only a message read from the server has a row; the save clears the flag.
    const bool fromServer = Viewing.ViewingServerMessage == 1 && LoadedServerMessage.Number != 0;
    const int account = LoadedServerMessage.Account, number = LoadedServerMessage.Number;
    SaveMessageToMailbox();
    if (Viewing.SaveFolderChosen && fromServer) MarkSavedServerRow(account, number);
}

void ShowColorUnderCursor() {
    const POINT at = CursorNow();
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    const std::string code = ColorCode(color);
    if (ShowMessage("Color: " + code + "\r\n\r\nCopy to Clipboard?", 36, ProgramTitle, Window()) == IDYES)
        SetClipboardText(code);
}

void ReadViewAloud() {
    if (Speech.SpeechBusy) return;
    std::string text = ComposeShown.ComposePreviewMode
                           ? ComposeReadAloudText(ComposeFieldText(ComposeShown.window, ComposeId::Editor))
                           : PreviewText();
    ReadAloud(text);
}

void OpenNotes() {
    const std::string notes = AppPaths.NotesFilePath.empty() ? ProgramFolder + "om-notes.txt" : AppPaths.NotesFilePath;
    OpenInNotePad(Window(), notes, "", 0);
    Sleep(kShortWait);
}

void OpenHelp() {
    ShellExecuteA(nullptr, nullptr, AppPaths.HelpIndexPath.c_str(), nullptr, nullptr, 5);
    Sleep(kShortWait);
}

void FocusUrlBox() {
    SetForegroundWindow(Window());
    SetFocus(Item(UrlBox));
    PressKey(VK_END);
}

void NavigateToUrlBox() { Navigate(ControlText(Window(), UrlBox)); }

// ---- Command search -----------------------------------------------------------------------------

enum class Cmd {
    None, Delete, DeleteDown, DeleteUp, Done, Forward, Down, Up, Go, Next, Notes, Previous, Reply, Save,
    ScreenShot, Source, UrlBox, SendNow
};

struct SearchEntry {
    const char* name;
    const char* key;
    Cmd command;
};

const std::vector<SearchEntry>& SearchEntries(int buttonSet) {
    static const std::vector<SearchEntry> kMessage = {
        {"01 - Delete", "", Cmd::Delete},
        {"02 - Delete / Down 1 row", "Alt + Down", Cmd::DeleteDown},
        {"03 - Delete / Up 1 row", "Alt + Up", Cmd::DeleteUp},
        {"04 - Done", "", Cmd::Done},
        {"06 - Forward", "F4", Cmd::Forward},
        {"07 - Go Down 1 row", "Ctrl + Down", Cmd::Down},
        {"08 - Go Up 1 row", "Ctrl + Up", Cmd::Up},
        {"09 - Go!", "", Cmd::Go},
        {"10 - Next WEB Page", "", Cmd::Next},
        {"11 - Notes", "", Cmd::Notes},
        {"12 - Previous WEB Page", "", Cmd::Previous},
        {"13 - Reply", "F3", Cmd::Reply},
        {"14 - Save", "", Cmd::Save},
        {"15 - Screen shot", "F10", Cmd::ScreenShot},
        {"16 - Source", "", Cmd::Source},
        {"17 - URL text box", "", Cmd::UrlBox},
    };
    static const std::vector<SearchEntry> kCompose = {
        {"01 - Done", "", Cmd::Done},
        {"02 - Go!", "", Cmd::Go},
        {"03 - Next WEB Page", "", Cmd::Next},
        {"04 - Notes", "", Cmd::Notes},
        {"05 - Previous WEB Page", "", Cmd::Previous},
        {"06 - Send Now", "", Cmd::SendNow},
        {"07 - Screen shot", "F10", Cmd::ScreenShot},
        {"08 - Source", "", Cmd::Source},
        {"09 - URL text box", "", Cmd::UrlBox},
    };
    static const std::vector<SearchEntry> kMessageNoSave = {
        {"01 - Delete", "", Cmd::Delete},
        {"02 - Delete / Down 1 row", "Alt + Down", Cmd::DeleteDown},
        {"03 - Delete / Up 1 row", "Alt + Up", Cmd::DeleteUp},
        {"04 - Done", "", Cmd::Done},
        {"06 - Go Down 1 row", "Ctrl + Down", Cmd::Down},
        {"07 - Go Up 1 row", "Ctrl + Up", Cmd::Up},
        {"08 - Go!", "", Cmd::Go},
        {"09 - Next WEB Page", "", Cmd::Next},
        {"10 - Notes", "", Cmd::Notes},
        {"11 - Previous WEB Page", "", Cmd::Previous},
        {"12 - Reply", "", Cmd::Reply},
        {"13 - Screen shot", "F10", Cmd::ScreenShot},
        {"14 - Source", "", Cmd::Source},
        {"15 - URL text box", "", Cmd::UrlBox},
    };
    static const std::vector<SearchEntry> kPage = {
        {"01 - Done", "", Cmd::Done},
        {"02 - Go!", "", Cmd::Go},
        {"03 - Next WEB Page", "", Cmd::Next},
        {"04 - Notes", "", Cmd::Notes},
        {"05 - Previous WEB Page", "", Cmd::Previous},
        {"06 - Screen shot", "F10", Cmd::ScreenShot},
        {"07 - Source", "", Cmd::Source},
        {"08 - URL text box", "", Cmd::UrlBox},
    };
    switch (buttonSet) {
    case MessageButtons: return kMessage;
    case ComposeButtons: return kCompose;
    case MessageButtonsNoSave: return kMessageNoSave;
    default: return kPage;
    }
}

void RunCommand(Cmd command) {
    switch (command) {
    case Cmd::Delete: DeleteCommand(); break;
    case Cmd::DeleteDown: CloseWithRow(1, 0, 1); break;
    case Cmd::DeleteUp: CloseWithRow(1, 1, 0); break;
    case Cmd::Done: DoneCommand(); break;
    case Cmd::Forward: ForwardCommand(); break;
    case Cmd::Down: CloseWithRow(0, 0, 1); break;
    case Cmd::Up: CloseWithRow(0, 1, 0); break;
    case Cmd::Go: NavigateToUrlBox(); break;
    case Cmd::Next: CallBrowser(L"GOFORWARD", "", false); break;
    case Cmd::Notes: OpenNotes(); break;
    case Cmd::Previous: CallBrowser(L"GOBACK", "", false); break;
    case Cmd::Reply: ReplyCommand(false); break;
    case Cmd::Save: SaveViewedMessage(); break;
    case Cmd::ScreenShot: CaptureDialog(Window()); break;
    case Cmd::Source: ShowPageSource(); break;
    case Cmd::UrlBox: FocusUrlBox(); break;
    case Cmd::SendNow: SendNowCommand(); break;
    case Cmd::None: break;
    }
}

void RunCommandSearch() {
    CommandSearchRequest request = BrowserCommandSearchList(BrowserView.BrowserButtonSet);
    const int choice = ShowCommandSearch(Window(), request);
    if (choice <= 0) return;
    for (const SearchEntry& e : SearchEntries(BrowserView.BrowserButtonSet))
        if (std::atoi(e.name) == choice) {
            RunCommand(e.command);
            return;
        }
}

// ---- The window ---------------------------------------------------------------------------------

std::string ViewTitle() {
    if (CurrentMessage.Correspondent.empty()) return ProgramTitle;
    std::string title = Viewing.ViewingSentMail
                            ? ProgramTitle + " - To: " + CurrentMessage.Correspondent + "."
                            : ProgramTitle + " - " + Viewing.ViewedPriorityText + "From: " + CurrentMessage.Correspondent + ".";
    if (!CurrentMessage.Subject.empty()) title += "  Subject: " + CurrentMessage.Subject;
    return title;
}

void AddViewButton(HWND dlg, int id, int w) {
    const ButtonEntry* s = EntryOf(id);
    const int x = s->fromRight ? w - s->fromRight : s->fixedX;
    HWND b = AddButton(dlg, id, s->text ? s->text : "", x, 7, s->width, 24);
    if (!s->text && b) {
        SetXPButtonIcon(b, static_cast<HICON>(LoadImageA(AppInstance ? AppInstance : GetModuleHandleA(nullptr),
                                                         MAKEINTRESOURCEA(s->icon), IMAGE_ICON, 16, 16, 0)),
                        XPImageNormal, TRUE);
        SetXPButtonImagePlacement(b, XPPlaceHCenter | XPPlaceVCenter, TRUE);
    }
}

LRESULT CALLBACK UrlBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYUP && wParam == VK_RETURN) {
        NavigateToUrlBox();
        Sleep(kShortWait);
    }
    return CallWindowProcA(UrlBoxClassProc, box, msg, wParam, lParam);
}

void BuildControls(HWND dlg) {
    RECT client;
    GetClientRect(dlg, &client);
    const int w = client.right, h = client.bottom;
    AddViewButton(dlg, Notes, w);
    AddViewButton(dlg, Back, w);
    AddViewButton(dlg, Forward, w);
    HWND url = AddEdit(dlg, UrlBox, CurrentFilePath, ES_AUTOHSCROLL | WS_TABSTOP, 134, 7, w - 780, 24);
    UrlBoxClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(url, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UrlBoxProc)));
    AddViewButton(dlg, Go, w);
    AddViewButton(dlg, FullNormal, w);
    if (HasSizePair()) {
        AddViewButton(dlg, Size1024, w);
        AddViewButton(dlg, YourSetting, w);
        ShowWindow(GetDlgItem(dlg, YourSetting), SW_HIDE);
    }
    AddViewButton(dlg, Source, w);
    if (OwnedByPreview()) {
        AddViewButton(dlg, Reply, w);
        AddViewButton(dlg, Up, w);
        AddViewButton(dlg, Down, w);
    }
    if (OwnedByPageWindow()) {
        BrowserView.BrowserButtonSet = PageButtons;
    } else if (OwnedByCompose()) {
        BrowserView.BrowserButtonSet = ComposeButtons;
        AddViewButton(dlg, SendNow, w);
    } else {
        if (!MailboxWindowOpen) {
            BrowserView.BrowserButtonSet = MessageButtons;
            AddViewButton(dlg, Save, w);
        } else {
            BrowserView.BrowserButtonSet = MessageButtonsNoSave;
        }
        AddViewButton(dlg, DeleteUp, w);
        AddViewButton(dlg, Delete, w);
        AddViewButton(dlg, DeleteDown, w);
    }
    AddViewButton(dlg, Done, w);
    AddControl(dlg, "AtlAxWin", BrowserProgId, WS_TABSTOP, 10, 40, w - 30, h - 90, Pane);
    for (int id = Notes; id <= Reply; ++id)
        if (GetDlgItem(dlg, id)) AddTooltip(dlg, id);
}

std::string TooltipOf(int id) {
    const ButtonEntry* s = EntryOf(id);
    return s && s->tooltip ? s->tooltip : "";
}

bool RowKeysAct() {
    return BrowserView.BrowserButtonSet == MessageButtons || BrowserView.BrowserButtonSet == MessageButtonsNoSave;
}

void OnCommand(HWND dlg, WORD id, WORD code) {
    const bool click = code == BN_CLICKED;
    switch (id) {
    case Back: if (code <= 1) { CallBrowser(L"GOBACK", "", false); Sleep(kShortWait); } return;
    case Forward: if (code <= 1) { CallBrowser(L"GOFORWARD", "", false); Sleep(kShortWait); } return;
    case Go: if (code <= 1) { NavigateToUrlBox(); Sleep(kShortWait); } return;
    case IDCANCEL: CloseBoxCommand(); return;
    case KeyF2: ToggleViewMaximized(); return;
    case KeyF3: ReplyCommand(true); return;
    case KeyF4: if (ComposeShown.ComposePreviewMode) SendNowCommand(); else ForwardCommand(); return;
    case KeyF10: CaptureDialog(dlg); return;
    case KeyEsc: EscapeCommand(); return;
    case KeyF11: ShowColorUnderCursor(); return;
    case KeyF12: ReadViewAloud(); return;
    case KeySearch: RunCommandSearch(); return;
    case KeyCtrlDown: if (RowKeysAct()) CloseWithRow(0, 0, 1); return;
    case KeyCtrlUp: if (RowKeysAct()) CloseWithRow(0, 1, 0); return;
    case KeyAltDown: if (RowKeysAct()) CloseWithRow(1, 0, 1); return;
    case KeyAltUp: if (RowKeysAct()) CloseWithRow(1, 1, 0); return;
    case KeyF1: OpenHelp(); return;
    default: break;
    }
    if (!click) return;
    switch (id) {
    case Notes: OpenNotes(); break;
    case FullNormal: ToggleViewMaximized(); break;
    case Size1024: SetViewSize1024(); break;
    case YourSetting: RestoreViewSize(); break;
    case Source: ShowPageSource(); break;
    case Save: SaveViewedMessage(); break;
    case Done: DoneCommand(); break;
    case Reply: ReplyCommand(false); break;
    case SendNow: SendNowCommand(); break;
    case Delete: DeleteCommand(); break;
    case DeleteUp: CloseWithRow(1, 1, 0); break;
    case DeleteDown: CloseWithRow(1, 0, 1); break;
    case Up: CloseWithRow(0, 1, 0); break;
    case Down: CloseWithRow(0, 0, 1); break;
    default: break;
    }
}

void OnDestroy(HWND dlg) {
    Speech.SpeechStopRequest = 1;
    ReleaseBrowser();
    if (HWND url = GetDlgItem(dlg, UrlBox); url && UrlBoxClassProc)
        SetWindowLongPtrA(url, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UrlBoxClassProc));
    UrlBoxClassProc = nullptr;
    const std::string archive = ProgramFolder + "om.mht";
    if (FileExists(archive)) DeleteFileA(archive.c_str());
    BrowserView.ViewMaximized = 0;
}

INT_PTR CALLBACK BrowserViewProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        BrowserView.BrowserViewWindow = dlg;
        SetWindowIcon(dlg, 1024);
        if (BrowserView.RememberedCursorPos.x == 0) BrowserView.RememberedCursorPos = CursorNow();
        else if (AutoCursorEnabled()) SetCursorPos(BrowserView.RememberedCursorPos.x, BrowserView.RememberedCursorPos.y);
        BuildControls(dlg);
        SetDialogKeys(dlg, {{VK_F2, KeyF2},
                            {VK_F3, KeyF3},
                            {VK_F4, KeyF4},
                            {VK_F10, KeyF10},
                            {VK_ESCAPE, KeyEsc},
                            {VK_F11, KeyF11},
                            {VK_F12, KeyF12},
                            {'L', KeySearch, FCONTROL},
                            {VK_DOWN, KeyCtrlDown, FCONTROL},
                            {VK_UP, KeyCtrlUp, FCONTROL},
                            {VK_DOWN, KeyAltDown, FALT},
                            {VK_UP, KeyAltUp, FALT},
                            {VK_F1, KeyF1}});
        if (!CreateBrowser(dlg)) {
            ControlMissing = true;
            EndDialog(dlg, 0);
            return FALSE;
        }
        if (BrowserView.OpenViewMaximized) ShowWindow(dlg, SW_SHOWMAXIMIZED);
        Layout(dlg);
        HostedBrowserActive = 1;
        return FALSE;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && GetDlgItem(dlg, Pane)) Layout(dlg);
        return TRUE;
    case WM_COMMAND:
        OnCommand(dlg, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        return AnswerTooltip(lParam, TooltipOf) ? TRUE : FALSE;
    case WM_DESTROY:
        OnDestroy(dlg);
        return FALSE;
    default:
        if (IsControlColorMessage(msg))
            return AnswerControlColor(msg, wParam, lParam, {{8400, 8402, 26, 27}}, 26, 25);
        return FALSE;
    }
}

}  // namespace

CommandSearchRequest BrowserCommandSearchList(int buttonSet) {
    CommandSearchRequest request;
    for (const SearchEntry& e : SearchEntries(buttonSet)) {
        request.CommandNames.push_back(e.name);
        request.CommandKeys.push_back(e.key);
    }
    return request;
}

std::string ComposeReadAloudText(std::string text) {
    for (const char* br : {"<br>", "<BR>"})
        for (size_t at = text.find(br); at != std::string::npos; at = text.find(br, at + 1)) text.replace(at, 4, " ");
    const size_t quote = text.find("[quote]");
    if (quote != std::string::npos) {
        const size_t unquote = text.find("[unquote]", quote);
        if (unquote != std::string::npos) text.erase(quote, unquote + 9 - quote);
    }
    return text;
}

std::string ColorCode(COLORREF color) {
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return code;
}

std::string BrowserFailedText(const std::string& page) {
    return "The web browser control could not be started to show" + std::string("\r\n") + page;
}

void ShowBrowserView(HWND owner) {
    ViewerRequest.Delete = ViewerRequest.Reply = ViewerRequest.BrowserUp = ViewerRequest.BrowserDown = 0;
    if (BrowserViewStandIn) {
        BrowserViewStandIn(owner);
        return;
    }
    BrowserView.BrowserButtonSet = PageButtons;
    BrowserView.ViewMaximized = 0;
    BrowserView.BrowserViewOwner = owner;
    ControlMissing = false;

    const RECT main = [] {
        RECT r{0, 0, 0, 0};
        if (MainWindow && IsWindow(MainWindow)) GetWindowRect(MainWindow, &r);
        return r;
    }();
    const MainPlace place = MainWindowPlace();
    const int width = place.width - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = place.height - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME);
    DialogFrame frame{ViewTitle(), static_cast<int>(main.left), static_cast<int>(main.top), width, height,
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE, WS_EX_WINDOWEDGE};
    RunModalDialog(owner, frame, BrowserViewProc, 0);
    HostedBrowserActive = 0;
    ReleaseBrowser();
    BrowserView.BrowserViewWindow = nullptr;
    const bool missing = ControlMissing;
    ControlMissing = false;
    // Only the preview acts on a forward request.
    if (!OwnedByPreview()) PreviewOpenRequest.ForwardRequest = 0;
    BrowserView.BrowserViewOwner = nullptr;
    if (missing) ShowMessage(BrowserFailedText(CurrentFilePath), MB_ICONERROR, "ERROR", owner);
}
