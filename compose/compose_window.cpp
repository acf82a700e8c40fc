/*
 * Builds and runs the modal compose window, from opening checks to the outcome handed back to the
 * caller. OpenComposeWindow loads the theme, works out the layout and starts the modal loop; the
 * start message then makes the controls, fills them for a new message, forward, letter file or
 * reply, and remembers the resulting text. Commands run from one table that also feeds the Ctrl+L
 * search. Per-window data lives in a ComposeState on the opener's stack, while the message, theme
 * and settings are shared globals. A small thread keeps the clock current, and closing stops it
 * and asks about unsent changes.
 */
#include "compose/compose_window.h"

#include <richedit.h>
#include <atomic>
#include <memory>
#include <vector>

#include "accessories/text_checksum.h"
#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "base/tag_lines.h"
#include "base/text_search.h"
#include "text/text_util.h"
#include "compose/compose_commands.h"
#include "compose/compose_form.h"
#include "compose/compose_history.h"
#include "compose/compose_layout.h"
#include "compose/editor_font.h"
#include "compose/compose_texts.h"
#include "compose/forward_text.h"
#include "compose/reply_prepare.h"
#include "compose/reply_text.h"
#include "compose/send_commands.h"
#include "compose/subject_prompt.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "contacts/contact_photos.h"
#include "decode/header_fields.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
#include "receive/server_reading.h"
#include "send/outgoing_message.h"
#include "send/themed_html.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"
#include "themes/working_theme.h"
#include "toolkit/calendar.h"
#include "toolkit/clock_text.h"
#include "toolkit/command_search.h"
#include "toolkit/dialog.h"
#include "toolkit/grid.h"
#include "toolkit/message_box.h"
#include "toolkit/palette.h"
#include "toolkit/path_parts.h"
#include "toolkit/picture_box.h"
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "toolkit/speech.h"
#include "toolkit/xpbutton.h"

// Shared with the other compose code; its window handle is null while no compose window is open,
// and that is how a second opening is refused.
ComposeWindowShown ComposeShown;

const char* const ComposeBusyText = "You are busy writing another message...";
const char* const DiscardChangesText =
    "Your message has changes that were not sent or stored.\r\n\r\nClose the window and discard them ?";
const char* const TextRegionText = "\r\n<!-- OM TEXT START -->\r\nYOUR TEXT HERE\r\n<!-- OM TEXT END -->\r\n";

// What one window's clock thread shares with the window: the stop flag is the window's own, so
// a clock of a closed window never touches a later one.
struct ComposeClockLink {
    HWND window = nullptr;
    // Written by the window's thread and read by the clock thread, hence atomic.
    std::atomic<int> stop{0};
};

namespace {
using namespace ComposeId;

constexpr LPARAM kTextLimit = 2097151;
// Posted rather than done at once, so the focus moves after the system has finished its own
// activation work.
constexpr UINT kRefocusEditor = WM_APP + 1;
constexpr UINT kWindowReady = WM_APP + 2;  // posted once the controls stand at their places
// For a combo box the height covers the dropped-down list as well, so the one-line height from the
// layout would leave no room for the entries.
constexpr int kListHeight = 500;
// The sender address of a payment service's notices, emptied from the addressee fields; none.
constexpr const char* kPaymentNoticeSender = "";

// Command numbers of the window's keys that have no button: kept as the keys have always sent them.
namespace Key {
enum : int { Find = 1006, Replace = 1007, Reformat = 1008, SwapCase = 1009, YourTextHere = 1011, NumberedView = 1021,
             Search = 1022, Click = 1023 };
}
// The Ctrl+L entries that have neither a button nor a key: their number above this.
constexpr int kSearchOnly = 5100;

HWND EditorOf(HWND dlg) { return GetDlgItem(dlg, Editor); }

std::string Text(HWND control) {
    if (!control) return "";
    // One byte more than the reported length, because GetWindowTextA also writes a terminating
    // zero. The string is then cut to the count really copied, which can be less than the length
    // reported.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Falls back to the running executable's module when no instance handle has been stored.
HINSTANCE Resources() { return AppInstance ? AppInstance : GetModuleHandleA(nullptr); }

// A picture of the program's resources; null when the resource is missing.
HANDLE ResourceImage(const char* name, UINT type) {
    // LR_SHARED lets the system own and reuse the image, so callers must not destroy the handle.
    // Width and height 0 keep the resource's own size.
    return LoadImageA(Resources(), name, type, 0, 0, LR_DEFAULTCOLOR | LR_SHARED);
}
HANDLE ResourceIcon(int id) { return ResourceImage(MAKEINTRESOURCEA(id), IMAGE_ICON); }

// The window's buttons show their icons at the resource's own size, centred.
void PutIcon(HWND button, int iconId) {
    if (HANDLE icon = ResourceIcon(iconId)) {
        SetXPButtonIcon(button, static_cast<HICON>(icon), XPImageNormal, FALSE);
        SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, TRUE);
    }
}

// The calendar button shows today's day of the month.
void PutDayIcon(HWND button, int day) {
    if (!button) return;
    // The day icons are numbered from 301 to 331: the 7th uses 307.
    PutIcon(button, 300 + day);
    InvalidateRect(button, nullptr, TRUE);
}

// ---- the controls ----

constexpr DWORD kLabel = SS_LEFT | SS_SUNKEN | SS_CENTERIMAGE;
constexpr DWORD kField = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kShown = ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kList = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// ES_NOHIDESEL keeps the selection visible when a format button takes the focus, and ES_WANTRETURN
// lets Enter start a new line instead of pressing a default button.
constexpr DWORD kEditor = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_TABSTOP;

// These helpers leave position and size at 0; SetUpControls copies them from the layout box with
// the same id.
ControlRow Label(int id, const char* text) { return {id, ControlKind::Label, text, 0, 0, 0, 0, kLabel}; }
ControlRow Field(int id) { return {id, ControlKind::Edit, "", 0, 0, 0, 0, kField}; }
ControlRow Shown(int id, DWORD extra = 0) { return {id, ControlKind::Edit, "", 0, 0, 0, 0, kShown | extra}; }
ControlRow ListField(int id, DWORD extra = 0) {
    // CBS_DROPDOWN keeps an edit part in the field, so an entry can also be typed. The extra
    // styles let one list be sorted and the other keep its order.
    return {id, ControlKind::Other, "", 0, 0, 0, 0, kList | extra, 0, false, "COMBOBOX"};
}
ControlRow Button(int id, const char* caption, int icon = 0, bool hidden = false) {
    return {id, ControlKind::Button, caption, 0, 0, 0, 0, 0, icon, hidden};
}

// In creation (and tab) order, row by row; the places come from the layout.
const ControlRow kControls[] = {
    {DefaultPhoto, ControlKind::Other, "", 0, 0, 0, 0, SS_BITMAP | SS_CENTERIMAGE, 0, false, "Static"},
    {Photo, ControlKind::Other, "", 0, 0, 0, 0, 0, 0, true, PictureBoxClass()},  // no edge: 90 x 90 of picture
    Label(FromLabel, " From:  "), Field(FromName), Label(SigLabel, " Sig.:  "), Field(Signature),
    Label(FromAddressLabel, " E-mail:  "), ListField(FromAddress, CBS_SORT), Button(Done, "Done"),
    Label(ToLabel, " To:  "), Field(ToName), Label(NickLabel, " Nick:  "), Field(ToNick),
    Label(ToAddressLabel, " E-mail:  "), Field(ToAddress), Button(AddressBook, ""),
    Label(SubjectLabel, " Subj.:"), Field(Subject), Label(ServerLabel, " Server:   "), ListField(Server),
    Label(GroupLabel, " Grp:"), Field(Group), Label(HelloLabel, " Hello :   "), Field(Hello),
    Label(ReLabel, " Re :   "), Field(Re), Label(ByeLabel, " Bye :   "), Field(Bye),
    {LogCheck, ControlKind::CheckBox, "", 0, 0, 0, 0, BS_LEFTTEXT},
    Button(Log, "Log"),
    Label(BccLabel, " BCC:"), Field(Bcc), Button(BccButton, "", 115),
    Label(AttachLabel, " Att.:"), Field(Attachments), Button(Attach, "Attach"),
    Label(FontLabel, " Font:"), Shown(FontField), Button(FontButton, "", 115),
    Shown(StationeryField), Button(StationeryButton, "..."),
    Shown(MidiField), Button(MidiButton, "..."),
    Shown(WavField), Button(WavButton, "..."),
    Shown(MailMeField), Button(MailMeButton, "..."),
    Button(Theme, "Theme"), Button(Picture, "Picture"), Button(Smiley, "Smiley"), Button(Info, "Info", 114),
    Button(Align, "", 134), Button(Bold, "", 135), Button(Italic, "", 136), Button(Underline, "", 137),
    Button(NoBreak, "", 138), Button(Indent, "", 139), Button(LineBreak, "", 140), Button(Ruler, "", 141),
    Button(List, "", 142), Button(Conversion, "", 143),
    Shown(Clock, ES_CENTER), Button(Calendar, ""),
    Button(SmallTheme, "", 160, true), Button(SmallPicture, "", 161, true), Button(SmallSmiley, "", 162, true),
    Button(Find, "Find"), Button(Replace, "Replace"), Button(Import, "Import"),
    Button(Microphone, "", 127), Field(TagLine), Button(TagOptions, "Options"),
    Button(Spelling, "Spelling"),
    Button(Notes, "Notes"), Button(Run, "RUN"), Button(Script, "Script"),
    Button(Wysiwyg, ""), Button(Enlarge, "", 118), Button(NormalSize, "", 119, true),
    Button(ViewInBrowser, "View in Browser"), Button(ViewInMailer, "", 126),
    Button(SendNow, "Send Now"), Button(SendLater, "Send Later"),
    Button(Outbox, "Outbox"), Button(Inbox, "Inbox"),
    // The editor and, hidden, the line-numbered view over it.
    {Editor, ControlKind::Other, "", 0, 0, 0, 0, kEditor, 0, false, "RICHEDIT", WS_EX_CLIENTEDGE},
    {ScriptView, ControlKind::Other, "", 0, 0, 0, 0, kEditor | ES_AUTOHSCROLL | WS_HSCROLL | WS_BORDER, 0, true,
     "RICHEDIT"},
};

void FillLists(HWND dlg) {
    std::string bytes;
    if (ReadWholeFile(AppPaths.AddressBookPath, bytes)) {
        const std::vector<std::string> senders = SenderAddressList(bytes);
        for (const std::string& a : senders)
            SendDlgItemMessageA(dlg, FromAddress, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
        // A sole sender address is filled in for the user; with several, the field is left for a
        // choice.
        if (senders.size() == 1) SetDlgItemTextA(dlg, FromAddress, senders[0].c_str());
    }
    bytes.clear();
    ComposeState& s = ComposeOf(dlg);
    // Emptied first, so an account file that cannot be read leaves no accounts behind. The list is
    // kept in the window's state because ChooseServer matches it against the combo box by
    // position.
    s.sendingAccounts.clear();
    if (ReadWholeFile(AccountFilePath, bytes)) s.sendingAccounts = SendingAccountList(bytes);
    for (const SendingAccount& a : s.sendingAccounts)
        SendDlgItemMessageA(dlg, Server, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.title.c_str()));
}

// The Server field starts with the account of the message answered (read on its server, or
// delivered to its log-in address), else the one used last, else the first; a server the
// chosen contact brought stays.
void ChooseServer(HWND dlg) {
    const ComposeState& s = ComposeOf(dlg);
    if (!ansi::Trim(Text(GetDlgItem(dlg, Server))).empty()) return;
    std::vector<int> preferred;
    // A new message answers nothing, so it has no preferred accounts. Otherwise the account the
    // message was read on is put ahead of the one found from its recipients.
    if (!s.opening.ComposeIsNewMessage) {
        if (CurrentMessage.ServerMessageLoaded) preferred.push_back(LoadedServerMessage.Account);
        preferred.push_back(AccountOfRecipients(s.sendingAccounts, CurrentMessage.RawText));
    }
    const std::string title = ChosenSendingAccount(s.sendingAccounts, preferred, OutgoingMessage.YourSMTPServer);
    // The list holds the accounts in their order (it is not sorted).
    for (size_t k = 0; k < s.sendingAccounts.size(); ++k)
        if (!title.empty() && s.sendingAccounts[k].title == title) {
            // The position in sendingAccounts serves as the combo box index. This holds because
            // FillLists added the titles in that order and the Server list has no CBS_SORT style.
            SendDlgItemMessageA(dlg, Server, CB_SETCURSEL, k, 0);
            return;
        }
}

void FillTagLine(HWND dlg) {
    std::string picked;
    // A random line is drawn for option "1" alone; for the others picked stays empty and is not
    // used.
    if (Settings.Name.YourTagOption == "1") {
        // A theme whose tag file is missing takes over the file from the settings, and the change
        // is kept in the current theme.
        if (!FileExists(CurrentTheme.ThemeTagFile)) CurrentTheme.ThemeTagFile = Settings.Name.YourTagFile;
        CurrentTagFile = CurrentTheme.ThemeTagFile;
        picked = PickRandomTagLine();
    }
    // Option and tag line are passed by reference: an unknown option is reset to "2" in the
    // settings themselves, with the built-in tag line.
    const std::string text = ComposeTagLineText(Settings.Name.YourTagOption, Settings.Name.YourTagLine, picked);
    SetDlgItemTextA(dlg, TagLine, text.c_str());
}

// The media fields show file names without folders. The full paths stay in CurrentTheme, so these
// fields must not be read back as paths.
void FillThemeFields(HWND dlg) {
    SetDlgItemTextA(dlg, FontField, MessageFontDescription().c_str());
    SetDlgItemTextA(dlg, StationeryField, FileNameFromPath(CurrentTheme.YourStationery).c_str());
    SetDlgItemTextA(dlg, MidiField, FileNameFromPath(CurrentTheme.YourMidi).c_str());
    SetDlgItemTextA(dlg, WavField, FileNameFromPath(CurrentTheme.YourWAV).c_str());
    SetDlgItemTextA(dlg, MailMeField, FileNameFromPath(CurrentTheme.MailToPicture).c_str());
}

// Null means no face is configured, and the control then keeps its default font.
HFONT MakeEditorFont() { return Settings.Font.EditorFace.empty() ? nullptr : CreateEditorFont(); }

// The controls at their places in this window; those the layout leaves out are not made.
void SetUpControls(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    // Loading this library registers the "RICHEDIT" window class, so it must happen before
    // AddControls creates the editor. Being static, it is loaded once and stays loaded.
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    std::vector<ControlRow> rows;
    // Each row is copied, because the table is constant and shared while the places belong to this
    // window.
    for (ControlRow row : kControls) {
        const ComposeBox b = ComposeBoxOf(s.boxes, row.id);
        if (b.id == 0) continue;  // the Outbox, Inbox or calendar button this window goes without
        row.x = b.x, row.y = b.y, row.w = b.w, row.h = b.h;
        if (row.className && std::string(row.className) == "COMBOBOX") row.h = kListHeight;
        rows.push_back(row);
    }
    AddControls(dlg, rows);
    // Icons are set in a second pass, since PutIcon needs the handles that AddControls has just
    // created.
    for (const ControlRow& row : rows)
        if (row.icon) PutIcon(GetDlgItem(dlg, row.id), row.icon);

    if (HANDLE dog = ResourceImage("DOG-ICO_BMP", IMAGE_BITMAP))
        SendDlgItemMessageA(dlg, DefaultPhoto, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(dog));
    CheckDlgButton(dlg, LogCheck, OutgoingMessage.LogReplies != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (HANDLE friends = ResourceImage("FRIENDS_BMP", IMAGE_BITMAP)) {
        SetXPButtonBitmap(GetDlgItem(dlg, AddressBook), static_cast<HBITMAP>(friends), XPImageNormal, FALSE, TRUE);
        SetXPButtonImagePlacement(GetDlgItem(dlg, AddressBook), XPPlaceHCenter | XPPlaceVCenter, FALSE);
    }
    if (HANDLE editor = ResourceImage(MAKEINTRESOURCEA(201), IMAGE_BITMAP)) {
        SetXPButtonBitmap(GetDlgItem(dlg, Wysiwyg), static_cast<HBITMAP>(editor), XPImageNormal, FALSE, TRUE);
        SetXPButtonImagePlacement(GetDlgItem(dlg, Wysiwyg), XPPlaceLeft | XPPlaceBottom, FALSE);
    }
    SetXPButtonTextFormat(GetDlgItem(dlg, Info), 2, FALSE);

    // The state owns this font. WM_SETFONT does not hand ownership to the control, so the font has
    // to live as long as the window and is deleted in WM_DESTROY.
    s.clockFont = CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    SendDlgItemMessageA(dlg, Clock, WM_SETFONT, reinterpret_cast<WPARAM>(s.clockFont), FALSE);

    SetDlgItemTextA(dlg, FromName, OutgoingMessage.YourName.c_str());
    SetDlgItemTextA(dlg, Signature, OutgoingMessage.YourNick.c_str());
    SetDlgItemTextA(dlg, Subject, OutgoingMessage.Subject.c_str());
    SetDlgItemTextA(dlg, Hello, OutgoingMessage.YourHello.c_str());
    SetDlgItemTextA(dlg, Re, OutgoingMessage.YourRe.c_str());
    SetDlgItemTextA(dlg, Bye, OutgoingMessage.YourBye.c_str());
    // Only a reply starts from the last addressee's nick name.
    if (IsReplyOpening(s.opening, !CommandLine.empty())) SetDlgItemTextA(dlg, ToNick, OutgoingMessage.ToNick.c_str());
    FillLists(dlg);
    FillTagLine(dlg);
    // Lists, tag line and theme fields come before FillInitialContent, whose ChooseServer step
    // needs the Server list filled.
    FillThemeFields(dlg);

    const int editors[2] = {Editor, ScriptView};
    for (int k = 0; k < 2; ++k) {
        HWND e = GetDlgItem(dlg, editors[k]);
        // A rich edit control otherwise limits typed text to a much smaller default. Both controls
        // get the same limit, as the numbered view holds a copy of the text with a prefix on each
        // line.
        SendMessageA(e, EM_EXLIMITTEXT, 0, kTextLimit);
        // Each control gets a font of its own, so WM_DESTROY can delete the two array entries
        // separately without freeing one twice.
        s.editorFont[k] = MakeEditorFont();
        if (s.editorFont[k]) SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(s.editorFont[k]), FALSE);
        // The selection bar is the left margin where a click selects a whole line. ECOOP_OR adds
        // it without clearing options already set.
        SendMessageA(e, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
    }
}

// ---- the clock ----

struct ClockStart {
    std::shared_ptr<ComposeClockLink> link;
};

// Polls the local time and updates the clock text when the minute changes and the calendar icon
// when the date changes. The unique_ptr frees the start parcel on exit, and the thread's own
// shared_ptr keeps the stop flag alive even after the window's state is gone.
DWORD WINAPI RunClock(LPVOID param) {
    std::unique_ptr<ClockStart> start(static_cast<ClockStart*>(param));
    const std::shared_ptr<ComposeClockLink> link = start->link;
    CoInitialize(nullptr);
    int lastMinute = -1;
    int lastDate = -1;
    while (!link->stop) {
        SYSTEMTIME now{};
        ReadLocalClock(now);
        // Minutes since midnight: 14:05 gives 14 * 60 + 5 = 845. The starting value -1 cannot
        // occur, so the first round writes the text.
        const int minute = now.wHour * 60 + now.wMinute;
        if (minute != lastMinute) {
            lastMinute = minute;
            const std::string text =
                Settings.Options.TIME24 ? ClockText24(now.wHour, now.wMinute) : TimeAmPm(now.wHour, now.wMinute);
            if (!link->stop) SetDlgItemTextA(link->window, Clock, text.c_str());
        }
        const int date = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
        // While lastDate is -1 the icon is left alone, because the start message has already set
        // today's. Later it changes when the date does, after midnight or a clock adjustment.
        if (lastDate >= 0 && date != lastDate && !link->stop) PutDayIcon(GetDlgItem(link->window, Calendar), now.wDay);
        lastDate = date;
        // The one-second wait is split into ten short sleeps, so a stop request is noticed after
        // about a tenth of a second.
        for (int k = 0; k < 10 && !link->stop; ++k) Sleep(100);
    }
    CoUninitialize();
    return 0;
}

void StartClock(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    // A fresh link for each window: the old thread keeps its own flag and cannot be started again
    // by a new window.
    s.clock = std::make_shared<ComposeClockLink>();
    s.clock->window = dlg;
    auto* start = new ClockStart{s.clock};
    // Closing the handle does not end the thread; it just gives up a reference nobody needs. If no
    // thread could be made, the parcel is still ours and must be deleted here.
    if (HANDLE thread = CreateThread(nullptr, 0, RunClock, start, 0, nullptr)) CloseHandle(thread);
    else delete start;
}

void StopClock(ComposeState& s) {
    // Raises the flag without waiting for the thread. Waiting could lock up, because the clock
    // sets its text by a message that this window's thread has to answer. Calling it twice, or
    // before the clock was started, does no harm.
    if (s.clock) s.clock->stop = 1;
}

// ---- the line-numbered view ----

void PlaceLike(HWND control, HWND model) {
    RECT r;
    GetWindowRect(model, &r);
    MapWindowPoints(nullptr, GetParent(model), reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Fills the second rich edit with a numbered copy and swaps it for the editor at the same place.
// The editor keeps the real text while hidden.
void ShowNumberedView(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    SaveComposeWorkingTheme(dlg);
    s.LineNumberedView = 1;
    const std::string text = Text(EditorOf(dlg));
    // A text of blanks and line breaks has nothing to number, so the flag is taken back and the
    // editor stays in view.
    if (ansi::Strip(text, "\r\n ").empty()) {
        s.LineNumberedView = 0;
        SetFocus(EditorOf(dlg));
        return;
    }
    const std::string numbered = NumberedViewText(text);
    // Taken of the numbered text, since that is what the view holds and what is compared later to
    // detect edits.
    s.LineNumberedChecksum = TextChecksum(numbered);
    HWND view = GetDlgItem(dlg, ScriptView);
    SetWindowTextA(view, numbered.c_str());
    PlaceLike(view, EditorOf(dlg));
    ShowWindow(EditorOf(dlg), SW_HIDE);
    ShowWindow(view, SW_SHOW);
    SetForegroundWindow(dlg);
    SetFocus(view);
}

// Hands the view's text and the opening checksum to CheckChangedScript, then brings the editor
// back. The two ways out differ in where the editor is put.
void LeaveNumberedView(HWND dlg, bool byEscape) {
    ComposeState& s = ComposeOf(dlg);
    s.LineNumberedView = 0;
    HWND view = GetDlgItem(dlg, ScriptView);
    CheckChangedScript(dlg, Text(view), s.LineNumberedChecksum);
    ShowWindow(view, SW_HIDE);
    if (byEscape) {
        // After Esc the editor keeps the view's left edge, but its top and size are worked out
        // from the window's size. The switch command instead gives it exactly the view's
        // rectangle.
        RECT r;
        GetWindowRect(view, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(EditorOf(dlg), r.left, 212, s.width - 14, s.height - 278, TRUE);
    } else {
        PlaceLike(EditorOf(dlg), view);
        SetForegroundWindow(dlg);
    }
    ShowWindow(EditorOf(dlg), SW_SHOW);
    SetFocus(EditorOf(dlg));
}

// ---- the window's own steps ----

void StopClock(ComposeState& s);
void ShowNumberedView(HWND dlg);
void LeaveNumberedView(HWND dlg, bool byEscape);

// The last close step; asks first when the text has changes that did not go out.
void FinishClose(HWND dlg, bool pause) {
    ComposeState& s = ComposeOf(dlg);
    // savedText is the text after the initial filling, or after NoteComposeTextSent. An editor
    // that equals it closes without a question.
    if (Text(EditorOf(dlg)) != s.savedText &&
        ShowMessage(DiscardChangesText, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, ProgramTitle, dlg) != IDYES) {
        SetFocus(EditorOf(dlg));
        return;
    }
    // The flag keeps the theme and sender from being saved when the window was already marked
    // closed; it also goes into the outcome.
    if (!s.ComposeClosed) SaveComposeWorkingThemeAndSender(dlg);
    s.ComposeClosed = 1;
    StopClock(s);
    if (pause) Sleep(100);
    CloseWindowFromTable(dlg, 0);
}

// The close box and Cancel close straight away (asking about unsent changes).
void CloseNow(HWND dlg) { FinishClose(dlg, false); }

// Esc: stops the speech, else shrinks the enlarged editor, else leaves the numbered view, else closes.
void EscapeStep(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    if (Speech.SpeechBusy) Speech.SpeechStopRequest = 1;
    else if (s.EditorEnlarged) RestoreEditorSize(dlg);
    else if (s.LineNumberedView) LeaveNumberedView(dlg, true);
    else FinishClose(dlg, true);
}

void SwitchNumberedView(HWND dlg) {
    if (ComposeOf(dlg).LineNumberedView) LeaveNumberedView(dlg, false);
    else ShowNumberedView(dlg);
}

void FindText(HWND dlg) {
    ShowFindDialog(dlg);
    SetFocus(EditorOf(dlg));
}

void ReplaceText(HWND dlg) {
    ShowFindReplaceDialog(dlg);
    SetFocus(EditorOf(dlg));
}

void AlignWithDialog(HWND dlg) { AlignSelection(dlg, 1); }
void ReformatSelection(HWND dlg) { AlignSelection(dlg, 0); }
void PutTextRegion(HWND dlg) { PasteTextIntoControl(EditorOf(dlg), TextRegionText); }
void ClickHere(HWND) { ClickAtCursor(); }
// Declared ahead because it searches kCommands, while kCommands itself holds a pointer to it.
void SearchCommands(HWND dlg);

// ---- the commands ----

// A click or key for Send Now or Send Later counts only once the window stands ready, and only
// when it was made after that: input from while the window was still being made went to places
// that were not yet the buttons'.
bool SendClickAccepted(HWND dlg) {
    const ComposeState* s = WindowState<ComposeState>(dlg);
    // GetMessageTime and GetTickCount share one time base, and the signed difference stays right
    // across a wrap. With readyTime 5000, a click at 4990 gives -10 and is refused; one at 5016
    // gives 16 and counts. A window without its state is refused too.
    return s && s->windowReady && static_cast<LONG>(static_cast<DWORD>(GetMessageTime()) - s->readyTime) > 0;
}

// The Ctrl+L entry `number`: its text and the key shown beside it.
const char* EntryName(int number) { return ComposeSearchEntries()[static_cast<size_t>(number) - 1].name; }
const char* EntryKey(int number) { return ComposeSearchEntries()[static_cast<size_t>(number) - 1].key; }

// A listed command (Ctrl+L entry `number`) on its button or key.
CommandRow Entry(int number, int id, CommandWorker run, const char* tooltip = nullptr, WORD key = 0,
                 BYTE modifiers = 0) {
    return {id, EntryName(number), key, modifiers, EntryKey(number), tooltip, run};
}
// A Ctrl+L entry that runs nothing yet.
CommandRow Inactive(int number) { return Entry(number, kSearchOnly + number, nullptr); }
// A second button, chooser field or key of a command listed elsewhere.
CommandRow Also(int id, CommandWorker run, const char* tooltip = nullptr, WORD key = 0, BYTE modifiers = 0) {
    return {id, nullptr, key, modifiers, nullptr, tooltip, run};
}

// Named because a chooser's button and its field, or the large and small form of a button, show
// the same tip.
const char* const kFontTip = "Select Message Font";
const char* const kStationeryTip = "Select Stationery Background Image";
const char* const kMidiTip = "Select MIDI music";
const char* const kWavTip = "Select WAV sound";
const char* const kMailMeTip = "Select a Mail-Me! picture";
const char* const kThemeTip = "Create or Edit a Theme";
const char* const kPictureTip = "Insert a picture";
const char* const kSmileyTip = "Insert a Smiley or type  :-)  ;-)  :-(  :'(  :-/  :-p  :-o  :-x";

// Every command of the window, in the order of the Ctrl+L list; the chooser fields run theirs when
// they get the focus.
const CommandRow kCommands[] = {
    Entry(1, AddressBook, ComposeAddressBookCommand, "Your Friends Address Book"),
    Entry(2, Calendar, StartCalendar, "Calendar/Agenda"),
    Entry(3, Align, AlignWithDialog, "Align text left / right / center / justified / reformat"),
    Inactive(4),
    Entry(5, Attach, AttachFiles, "Attach one or more files to this message"),
    Entry(6, BccButton, PickBlindCopyAddresses, "Select Addressee(s) to send a blind carbon copy"),
    Entry(7, Bold, MakeSelectionBold, "Ctrl + B  - Bold text", 'B', FCONTROL),
    Entry(8, LineBreak, InsertLineBreak, "Insert a line break"),
    Entry(9, Key::SwapCase, SwapSelectionCase, nullptr, VK_F8),
    Inactive(10), Inactive(11), Inactive(12),
    Entry(13, Conversion, InsertConversion, "Convert"),
    Inactive(14),
    Entry(15, Done, CloseComposeWindow, "Done. Go back"),
    Inactive(16), Inactive(17),
    Entry(18, Find, FindText, "F5: Find text", VK_F5),
    Also(Key::Find, FindText, nullptr, 'F', FCONTROL),
    Entry(19, FontButton, PickMessageFont, kFontTip),
    Also(FontField, PickMessageFont, kFontTip),
    Inactive(20), Inactive(21), Inactive(22), Inactive(23),
    Entry(24, Ruler, InsertHorizontalRule, "Insert a Horizontal Ruler"),
    Inactive(25),
    Entry(26, Import, ImportTextFile, "Insert plain text from file"),
    Entry(27, Indent, IndentSelection, "Indent text section"),
    Entry(28, Inbox, OpenInboxFromCompose, "Go to the INBox"),
    Entry(29, Info, ShowComposeHelp, "F1: Installation and usage manual", VK_F1),
    Entry(30, Italic, MakeSelectionItalic, "Ctrl + I  - Italic text", 'I', FCONTROL),
    Inactive(31),
    Entry(32, List, MakeList, "Create a List"),
    Entry(33, Log, OpenSendLog, "View the Log file"),
    Entry(34, kSearchOnly + 34, SwapSelectionCase),
    Entry(35, MailMeButton, PickMailMePicture, kMailMeTip),
    Also(MailMeField, PickMailMePicture, kMailMeTip),
    Inactive(36),
    Entry(37, Microphone, RecordVoiceMessage, "Speak your message!"),
    Entry(38, MidiButton, PickBackgroundMusic, kMidiTip),
    Also(MidiField, PickBackgroundMusic, kMidiTip),
    Entry(39, NoBreak, InsertNoBreakSpace, "Insert No-Break space"),
    Entry(40, Notes, OpenNotesFile, "Ostra Mail Note Pad"),
    Entry(41, Outbox, OpenOutboxFromCompose, "Go to the OUTBox"),
    Entry(42, Picture, InsertPicture, kPictureTip),
    Also(SmallPicture, InsertPicture, kPictureTip),
    Inactive(43),
    Entry(44, Key::Reformat, ReformatSelection, nullptr, VK_F7),
    Entry(45, Replace, ReplaceText, "F6: Find and replace text", VK_F6),
    Also(Key::Replace, ReplaceText, nullptr, 'R', FCONTROL),
    Inactive(46),
    Entry(47, Run, RunProgramCommand, "RUN any program"),
    Entry(48, Script, LoadLetterFile, "Load .OMF / .IMF / .HTM file"),
    Entry(49, CmdScreenCapture, CaptureDialog, nullptr, VK_F10),
    {SendNow, EntryName(50), VK_F4, 0, EntryKey(50), "F4: Send message now", ComposeSendNow, SendClickAccepted},
    {SendLater, EntryName(51), 0, 0, EntryKey(51), "Store message in the OUTBox to send later", ComposeSendLater,
     SendClickAccepted},
    Inactive(52),
    Entry(53, Enlarge, EnlargeEditor, "Large Editor window"),
    Entry(54, NormalSize, RestoreEditorSize, "Normal Editor window"),
    Entry(55, Smiley, InsertSmiley, kSmileyTip),
    Also(SmallSmiley, InsertSmiley, kSmileyTip),
    Entry(56, CmdReadAloud, ReadComposeTextAloud, nullptr, VK_F12),
    Entry(57, Spelling, CheckSpelling),
    Entry(58, StationeryButton, PickStationery, kStationeryTip),
    Also(StationeryField, PickStationery, kStationeryTip),
    Inactive(59),
    Entry(60, TagOptions, RunTagLineCommand, "Edit Tag Line"),
    Entry(61, Theme, EditComposeTheme, kThemeTip),
    Also(SmallTheme, EditComposeTheme, kThemeTip),
    Entry(62, kSearchOnly + 62, EditComposeTheme),
    Entry(63, Underline, MakeSelectionUnderlined, "Ctrl + U  - Underlined text", 'U', FCONTROL),
    Entry(64, ViewInBrowser, PreviewInBrowser, "F2: Preview your message in the Browser", VK_F2),
    Entry(65, ViewInMailer, ViewInDefaultMailer, "View in Default Mailer"),
    Entry(66, WavButton, PickBackgroundSound, kWavTip),
    Also(WavField, PickBackgroundSound, kWavTip),
    Entry(67, Wysiwyg, RunWysiwygEditor, "F3: 'What You See Is What You Get' - Editor (Not for Vista)", VK_F3),
    Entry(68, Key::YourTextHere, PutTextRegion, nullptr, VK_F9),
    // The window's own keys, not listed.
    Also(CmdClose, EscapeStep, nullptr, VK_ESCAPE),
    Also(IDCANCEL, CloseNow),
    Also(Key::NumberedView, SwitchNumberedView, nullptr, 'N', FCONTROL),
    Also(Key::Search, SearchCommands, nullptr, 'L', FCONTROL),
    Also(Key::Click, ClickHere, nullptr, VK_SPACE, FCONTROL),
    Also(LogCheck, nullptr, "Checkmark to log outgoing messages (recommended)"),
};

// The same table serves buttons, keys and search, so a command added to it needs no second
// registration.
void SearchCommands(HWND dlg) { RunCommandSearch(dlg, kCommands); }

// ---- the initial content ----

void PutBody(HWND dlg, const std::string& body) {
    // Body and editor are set together, so the code that builds the message and the user start
    // from the same text.
    OutgoingMessage.Body = body;
    SetWindowTextA(EditorOf(dlg), body.c_str());
}

// The caret at the start of the editor's line `line`.
void CaretToLine(HWND editor, int line) {
    LRESULT at = SendMessageA(editor, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    // EM_LINEINDEX answers -1 for a line past the end; the caret then goes behind the last
    // character.
    if (at < 0) at = GetWindowTextLengthA(editor);
    SendMessageA(editor, EM_SETSEL, static_cast<WPARAM>(at), at);
}

// Asks the address book for an addressee and builds greeting and signature from that record. A
// plain new message without a choice is left empty, while a forward goes on to attach its file.
void FillNewMessage(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    const AddressBookOutcome choice = ChooseAddresseeInAddressBook(dlg);
    if (choice.AddressSelected) {
        const AddressRecord& c = choice.Record;
        const std::string address = AddressFieldText(c.ToAddress);
        OutgoingMessage.ToAddress = address;
        // PickRandomAlternative is called separately for each part, so the hello line and the nick
        // name are chosen independently.
        s.ComposeGreeting = PickRandomAlternative(AddressFieldText(c.HelloLine)) + " " +
                          PickRandomAlternative(AddressFieldText(c.ToNickName));
        const std::string signature = ResolveSignatureText(PickRandomAlternative(AddressFieldText(c.SenderSignature)));
        s.ComposeSignatureBlock = PickRandomAlternative(AddressFieldText(c.ByeLine)) + "\r\n" + signature;
    } else if (!s.opening.ComposeIsForward) {
        return;
    }
    const std::string theme = ansi::Trim(CurrentThemeName);
    if (!s.opening.ComposeIsForward) {
        // Four line breaks leave three empty lines between greeting and signature for the user's
        // text.
        PutBody(dlg, s.ComposeGreeting + "\r\n\r\n\r\n\r\n" + s.ComposeSignatureBlock);
        SetWindowTextA(dlg, (ProgramTitle + ComposeTitleKind(s.opening) + theme).c_str());
        return;
    }
    // A forward keeps its file and its line about it whether or not an addressee was chosen: the
    // user may type the addressee.
    SetDlgItemTextA(dlg, Attachments, s.opening.ForwardAttachmentPath.c_str());
    // The received sender and subject are shown as written, never taken as markup.
    PutBody(dlg, s.ComposeGreeting + "\r\n\r\nAttached is a message from " +
            ansi::EscapeHtml(ansi::Trim(GetReplyAddress(CurrentMessage.RawText).text), false) + ". Subject: " +
            ansi::EscapeHtml(ansi::Trim(GetMessageSubject(CurrentMessage.RawText)), false) + "\r\n\r\n" +
            s.ComposeSignatureBlock);
    SetWindowTextA(dlg, (ProgramTitle + ComposeTitleKind(s.opening) + theme).c_str());
    HWND editor = EditorOf(dlg);
    SetFocus(editor);
    // The caret two lines down, under the greeting; on the empty first line when there is none.
    CaretToLine(editor, s.ComposeGreeting.empty() ? 0 : 2);
}

// Prepares a forward whose original page is edited in place. It leaves the result in
// OutgoingMessage.Body and does not touch the editor; FillInitialContent puts it there afterwards.
void FillForwardOriginal(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    const ComposeOpening& o = s.opening;
    SaveComposeWorkingTheme(dlg);
    PickAddresseeFromAddressBook(dlg);
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    SetDlgItemTextA(dlg, Attachments, o.ForwardAttachmentPath.c_str());
    std::string original;
    if (!FileExists(o.ForwardOriginalFile) || !ReadWholeFile(o.ForwardOriginalFile, original)) return;
    // The editor shows the page's body with a place for the user's own lines at its top; the
    // page's head and closing tags stay aside and go out around the text.
    ForwardedPage page = SplitForwardedPage(ExpandEncodedLineBreaks(DecodeForwardedText(original)));
    s.pageHead = std::move(page.head);
    s.pageTail = std::move(page.tail);
    // The region is added only when the page has none, so forwarding a page that already carries
    // the marker does not give it two.
    if (ansi::FindNoCase(page.body, "<!-- OM TEXT START -->") == std::string::npos)
        page.body = ForwardNoteRegion + page.body;
    OutgoingMessage.Body = std::move(page.body);
}

void FillReply(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    CurrentMessage.WorkingCopy = CurrentMessage.RawText;
    // The reply-to and second address of the header row the message came from.
    const bool known = HeaderLists.KnownGridCurrentRow > 0;
    HWND grid = known ? HeaderLists.KnownHeaderGrid : HeaderLists.MainHeaderGrid;
    const int row = known ? HeaderLists.KnownGridCurrentRow : HeaderLists.MainGridCurrentRow;
    // Without a grid or a current row above 0 both addresses become empty, which also wipes what
    // an earlier message left in ReplyTo. This is done before PrepareReply is called.
    const bool fromRow = grid && row > 0;
    OutgoingMessage.ReplyTo = fromRow ? GridGetText(grid, 15, row) : "";
    s.ReplySecondAddress = fromRow ? GridGetText(grid, 16, row) : "";
    PrepareReply(dlg);
    if (!Settings.Options.DoNotShowPhoto) {
        // The lookup stands inside the condition because the photo name is read from
        // CurrentAddressRecord straight after it. An invalid or unknown sender gets an empty photo
        // name instead.
        const std::string from = ansi::Lower(GetFromField(CurrentMessage.RawText));
        if (IsValidMailAddress(from) && FindAddressBookRecord(from) > 0)
            ShowContactPhoto(dlg, AddressFieldText(CurrentAddressRecord.PhotoFile));
        else
            ShowContactPhoto(dlg, "");
    }
    OutgoingMessage.InReplyTo = GetMessageId(CurrentMessage.RawText);
    CleanComposeSubject(dlg);
}

void WarnAboutNoReply(HWND dlg) {
    const std::string address = ansi::Lower(Text(GetDlgItem(dlg, ToAddress)));
    // A notice with just an OK button: sending is not prevented, and an empty address passes
    // silently.
    if (!IsNoReplyAddress(address)) return;
    ShowMessage({.text = NoReplyWarningText(address), .flags = MB_OK | MB_ICONEXCLAMATION, .caption = "NO-REPLY",
                 .owner = dlg, .CenterNextMessage = 1});
}

// Chooses the filling by how the window was opened, then applies the steps shared by all openings.
// The order of the tests decides: a blank form wins over a new message, that over a command-line
// file, and what is left over is a reply.
void FillInitialContent(HWND dlg) {
    ComposeState& s = ComposeOf(dlg);
    ComposeOpening& o = s.opening;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // OutgoingMessage outlives the window, so values of the previous message have to be cleared
    // before the new content is made.
    OutgoingMessage.InReplyTo.clear();
    OutgoingMessage.Body.clear();
    // The reply address of an earlier reply is not this message's.
    if (!IsReplyOpening(o, !CommandLine.empty())) OutgoingMessage.ReplyTo.clear();
    if (o.ComposeBlankForm) {
        s.ComposeGreeting.clear();
        s.ComposeSignatureBlock.clear();
    } else if (o.ComposeIsNewMessage) {
        FillNewMessage(dlg);
    } else if (!CommandLine.empty()) {
        Sleep(100);
        LoadLetterFile(dlg);
        // Emptied once used, so the next compose window does not load the same letter again.
        CommandLine.clear();
        Sleep(100);
    } else if (o.ForwardMode == 2) {
        FillForwardOriginal(dlg);
    } else {
        FillReply(dlg);
    }
    // Runs after the filling, because an addressee chosen there may have brought a server, which
    // ChooseServer then respects.
    ChooseServer(dlg);

    std::string body;
    // The forward's text exists so far only in OutgoingMessage.Body, whereas the other openings
    // have put theirs in the editor. Resetting the mode changes this window's copy of the opening,
    // not the caller's.
    if (o.ForwardMode > 1) {
        body = ExpandEncodedLineBreaks(OutgoingMessage.Body);
        o.ForwardMode = 0;
    } else {
        body = Text(EditorOf(dlg));
        std::string& script = CurrentTheme.YourThemeScriptFile;
        // A script that exists is added as a "[[path]]" line at the end; a missing one is dropped
        // from the current theme, so later steps do not refer to it.
        if (!script.empty() && FileExists(script)) body += "\r\n\r\n[[" + script + "]]\r\n";
        else script.clear();
    }
    Sleep(100);
    PutBody(dlg, body);
    Sleep(100);
    SetFocus(EditorOf(dlg));

    StartClock(dlg);
    HWND editor = EditorOf(dlg);
    InstallRichEditOleCallback(editor);
    SendMessageA(editor, EM_SETBKGNDCOLOR, 0, Settings.Font.EditorBackGroundColor);
    SetRichEditTextColor(editor, Settings.Font.EditorColor);

    // A sender name of "!" is replaced by the correspondent of the current message, and the user
    // is then asked about it. The field is filled afterwards, so it shows the final, capitalised
    // name.
    if (OutgoingMessage.YourName == "!") {
        OutgoingMessage.YourName = CurrentMessage.Correspondent;
        AskOriginalSenderName(dlg);
    }
    CapitalizeWords(OutgoingMessage.YourName);
    SetDlgItemTextA(dlg, FromName, OutgoingMessage.YourName.c_str());

    const std::string payment = kPaymentNoticeSender;
    if (!payment.empty())
        for (int id : {int(ToName), int(ToNick)})
            if (ansi::Lower(Text(GetDlgItem(dlg, id))) == payment) SetDlgItemTextA(dlg, id, "");

    WarnAboutNoReply(dlg);

    const ComposeBox b = ComposeBoxOf(s.boxes, Editor);
    // Moving a window to the size it already has sends no size message. Making it 100 smaller
    // first forces the rich edit to lay out its text again at full size.
    MoveWindow(editor, b.x, b.y, b.w - 100, b.h - 100, TRUE);
    MoveWindow(editor, b.x, b.y, b.w, b.h, TRUE);
    SetFocus(editor);
    SelectYourTextHere(dlg);
    // Comes after SelectYourTextHere, so for a page forward the caret ends on the note line.
    if (o.ForwardAsPage) CaretToLine(editor, ForwardNoteLine);
    SetCursor(previous ? LoadCursorA(nullptr, IDC_ARROW) : nullptr);
    // Must stay last: what the window filled in by itself up to here does not count as a change
    // when closing. It is read back from the control, so it can be compared with later readings.
    s.savedText = Text(editor);
}

// ---- the window ----

INT_PTR AnswerColor(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    auto answer = [dc](int text, int back) {
        SetTextColor(dc, ColorTable[text]);
        SetBkColor(dc, ColorTable[back]);
        return reinterpret_cast<INT_PTR>(BrushTable[back]);
    };
    if (msg == WM_CTLCOLORDLG) return answer(26, 25);
    HWND control = reinterpret_cast<HWND>(lParam);
    // A list field's own edit box is painted as the list field.
    if (GetParent(control) != dlg) control = GetParent(control);
    const int id = GetDlgCtrlID(control);
    // The groups are told apart by id range, so a control whose id falls outside the three ranges
    // is not coloured here.
    if (id >= 4902 && id <= 4924) return answer(28, 29);
    if (id >= 4925 && id <= 4927) return answer(30, 31);
    if (id >= 4928 && id <= 4944) return answer(23, 24);
    return 0;
}

// The notifications of the fields (the commands come from the table): a chooser field runs its
// command when it gets the focus, the sender name and the tag line are checked when they lose it,
// and the editor's context menu acts on the editor.
void OnNotification(HWND dlg, int id, int code) {
    // Ids in the menu range run against the editor, and the return keeps them from being taken for
    // a field's notification. Code 0 is what a menu sends; other codes with such an id are
    // dropped.
    if (id >= RichEditMenu::Undo && id < RichEditMenu::FirstVerb + 100 && id < Editor) {
        if (code == 0) RunRichEditMenuCommand(EditorOf(dlg), id);
        return;
    }
    const bool chooser = id == FontField || id == StationeryField || id == MidiField || id == WavField ||
                         id == MailMeField;
    // Goes through RunCommand with the field's own id, which is why each chooser field has a row
    // in kCommands.
    if (chooser && code == EN_SETFOCUS) RunCommand(dlg, id);
    else if (id == FromName && code == EN_KILLFOCUS) ConfirmSenderNameChange(dlg);
    else if (id == TagLine && code == EN_KILLFOCUS) NormalizeTagLineField(dlg);
}

INT_PTR CALLBACK ComposeWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        ComposeState& s = *reinterpret_cast<ComposeState*>(lParam);
        s.window = dlg;
        // Set before the controls are filled, because the steps that follow can show messages
        // owned by this window.
        ComposeShown.window = dlg;
        SetWindowIcon(dlg, 1024);
        // The controls go where the client area the window really got puts them (the system may
        // give less than asked for), once, before the window is shown.
        RECT client{};
        GetClientRect(dlg, &client);
        // The boxes were first worked out from the size asked for. They are made again only if the
        // real client area differs and is not empty.
        if (client.right > 0 && client.bottom > 0 && (client.right != s.width || client.bottom != s.height)) {
            s.width = client.right;
            s.height = client.bottom;
            s.boxes = ComposeControlBoxes({s.width, s.height, s.opening.MailboxWindowOpen != 0, s.calendar});
        }
        SetUpControls(dlg);
        if (s.calendar) {
            SYSTEMTIME now{};
            ReadLocalClock(now);
            PutDayIcon(GetDlgItem(dlg, Calendar), now.wDay);
        }
        s.FindFromStart = 1;
        FillInitialContent(dlg);
        // Posted, so it is handled after this start message has returned and the loop runs again.
        // Input queued in the meantime can still arrive later, which is why SendClickAccepted also
        // compares times.
        PostMessageA(dlg, kWindowReady, 0, 0);
        // FALSE tells the system that the focus has been set here and must not move to the first
        // control.
        return FALSE;
    }
    case kWindowReady: {
        ComposeState& s = ComposeOf(dlg);
        s.readyTime = GetTickCount();
        s.windowReady = true;
        return TRUE;
    }
    case WM_ACTIVATE: {
        ComposeState& s = ComposeOf(dlg);
        // Remembers whether one of the window's own controls had the focus when the window went
        // inactive; on return the editor gets it, whichever control it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            s.focusLeft = focus && IsChild(dlg, focus);
        } else if (s.focusLeft) {
            s.focusLeft = false;
            PostMessageA(dlg, kRefocusEditor, 0, 0);
        }
        return FALSE;
    }
    case kRefocusEditor:
        // The editor is hidden while the numbered view is up, and a hidden control must not take
        // the focus.
        if (IsWindowVisible(EditorOf(dlg))) SetFocus(EditorOf(dlg));
        return TRUE;
    case WM_COMMAND:
        OnNotification(dlg, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:  // the close box closes straight away, whatever Esc would do first
        CloseNow(dlg);
        return TRUE;
    // Releases what the state owns. The state itself is still alive, as it belongs to
    // OpenComposeWindow, which is waiting in the modal loop. Handles are set to null once deleted,
    // so they cannot be deleted again.
    case WM_DESTROY: {
        ComposeState& s = ComposeOf(dlg);
        Speech.SpeechStopRequest = 1;
        StopClock(s);
        for (HFONT& f : s.editorFont)
            if (f) DeleteObject(f), f = nullptr;
        if (s.clockFont) DeleteObject(s.clockFont), s.clockFont = nullptr;
        ComposeShown.window = nullptr;
        return FALSE;
    }
    }
    if (IsControlColorMessage(msg)) return AnswerColor(dlg, msg, wParam, lParam);
    return FALSE;
}

// When set, OpenComposeWindow passes the call to this function and returns its outcome, before any
// check or window of its own.
ComposeOutcome (*g_standIn)(HWND owner, const ComposeOpening& opening) = nullptr;
}  // namespace

void SetComposeWindowStandIn(ComposeOutcome (*standIn)(HWND owner, const ComposeOpening& opening)) {
    g_standIn = standIn;
}

ComposeOutcome OpenComposeWindow(HWND owner, const ComposeOpening& opening) {
    if (g_standIn) return g_standIn(owner, opening);
    // One compose window at a time: message, theme and ComposeShown are shared, so two would
    // overwrite each other. The caller gets an outcome in which Opened was not set.
    if (ComposeShown.window) {
        ShowMessage(ComposeBusyText, MB_OK | MB_ICONEXCLAMATION, ProgramTitle, owner);
        return {};
    }
    RecordComposeHistory();
    // A blank name is replaced before LoadTheme, so the theme loaded and the name in the title are
    // the same.
    if (ansi::Trim(CurrentThemeName).empty()) CurrentThemeName = "Default";
    LoadTheme();
    const std::string title = ProgramTitle + ComposeTitleKind(opening) + ansi::Trim(CurrentThemeName);

    RECT main{0, 0, 800, 600};
    // The main window sets position and size, else the owner; without either, the 800 by 600
    // rectangle stands.
    if (HWND over = MainWindow ? MainWindow : owner) GetWindowRect(over, &main);
    ComposeState state;
    state.opening = opening;
    state.width = (main.right - main.left) - 2 * GetSystemMetrics(SM_CXFRAME);
    state.height = (main.bottom - main.top) - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME);
    // The calendar button depends on this program file existing. The answer is kept in the state,
    // so the second layout in the start message makes the same choice.
    state.calendar = FileExists(AppPaths.CalendarProgramPath);
    state.boxes = ComposeControlBoxes({state.width, state.height, opening.MailboxWindowOpen != 0, state.calendar});

    WindowShape shape;
    shape.frame = {title, main.left, main.top, state.width, state.height,
                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN |
                      WS_CLIPSIBLINGS | WS_VISIBLE,
                  WS_EX_WINDOWEDGE};
    shape.proc = ComposeWindowProc;
    shape.commands = kCommands;
    // Returns once the window is closed. The state is passed in and lives on this stack, so the
    // window's messages can use it until then.
    RunModalWindow(owner, shape, state);
    // Repeats what closing does, for a window that ended without passing through FinishClose; a
    // second stop changes nothing.
    StopClock(state);
    ComposeShown.window = nullptr;
    ComposeOutcome outcome;
    outcome.Opened = 1;
    // The results are copied out of the state, which ends with this function.
    outcome.ComposeClosed = state.ComposeClosed;
    outcome.AnsweredFlag = state.AnsweredFlag;
    outcome.SendLaterUsed = state.SendLaterUsed;
    return outcome;
}

void CloseComposeWindow(HWND dlg) {
    // In an enlarged editor the first Done only restores the normal size; the window closes on the
    // next.
    if (ComposeOf(dlg).EditorEnlarged) RestoreEditorSize(dlg);
    else FinishClose(dlg, false);
}

std::span<const CommandRow> ComposeCommandRows() { return kCommands; }

// Makes the present text the new baseline, so FinishClose does not ask about a message that has
// gone out or been stored.
void NoteComposeTextSent(HWND dlg) { ComposeOf(dlg).savedText = Text(EditorOf(dlg)); }

void RefreshComposeThemeFields() {
    HWND dlg = ComposeShown.window;
    // Does nothing when no compose window is open, so it can be called after any theme change.
    if (!dlg) return;
    FillThemeFields(dlg);
    const ComposeState* s = WindowState<ComposeState>(dlg);
    const char* kind = s ? ComposeTitleKind(s->opening) : " - QUICK Reply - Theme: ";
    SetWindowTextA(dlg, (ProgramTitle + kind + CurrentThemeName).c_str());
}
