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
#include "compose/compose_history.h"
#include "compose/compose_layout.h"
#include "compose/compose_texts.h"
#include "compose/forward_text.h"
#include "compose/reply_prepare.h"
#include "compose/reply_text.h"
#include "compose/send_commands.h"
#include "compose/subject_prompt.h"
#include "contacts/address_book.h"
#include "contacts/compose_contacts.h"
#include "decode/header_fields.h"
#include "mailbox/compose_form.h"
#include "mailbox/current_message.h"
#include "receive/accounts.h"
#include "receive/header_grids.h"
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
#include "toolkit/process.h"
#include "toolkit/rich_edit.h"
#include "toolkit/speech.h"
#include "toolkit/xpbutton.h"

int MailboxWindowOpen = 0;

const char* const ComposeBusyText = "You are busy writing another message...";
const char* const DiscardChangesText =
    "Your message has changes that were not sent or stored.\r\n\r\nClose the window and discard them ?";
const char* const TextRegionText = "\r\n<!-- OM TEXT START -->\r\nYOUR TEXT HERE\r\n<!-- OM TEXT END -->\r\n";

namespace {
using namespace ComposeId;

constexpr LPARAM kTextLimit = 2097151;
constexpr UINT kRefocusEditor = WM_APP + 1;
constexpr int kListHeight = 500;
// The sender address of a payment service's notices, emptied from the addressee fields; none.
constexpr const char* kPaymentNoticeSender = "";

// Command numbers of the window's own keys.
namespace Key {
enum : int { Escape = 1013, NumberedView = 1021, Search = 1022, Click = 1023 };
}

// What one window's clock thread shares with the window: the stop flag is the window's own, so
// a clock of a closed window never touches a later one.
struct ClockLink {
    HWND window = nullptr;
    std::atomic<int> stop{0};
};

struct ComposeState {
    HWND window = nullptr;
    int width = 0, height = 0;
    bool calendar = false;
    std::vector<ComposeBox> boxes;
    HFONT editorFont[2] = {nullptr, nullptr};
    HFONT clockFont = nullptr;
    std::shared_ptr<ClockLink> clock;
    bool focusLeft = false;        // a control had the focus when the window was deactivated
    std::string savedText;         // the editor's text at open or at the last send or store
};
ComposeState* g_state = nullptr;

HWND Item(int id) { return g_state ? GetDlgItem(g_state->window, id) : nullptr; }
HWND EditorControl() { return Item(ComposeId::Editor); }

std::string Text(HWND control) {
    if (!control) return "";
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

HINSTANCE Resources() { return AppInstance ? AppInstance : GetModuleHandleA(nullptr); }

// A picture of the program's resources; null when the resource is missing.
HANDLE ResourceImage(const char* name, UINT type) {
    return LoadImageA(Resources(), name, type, 0, 0, LR_DEFAULTCOLOR | LR_SHARED);
}
HANDLE ResourceIcon(int id) { return ResourceImage(MAKEINTRESOURCEA(id), IMAGE_ICON); }

void PutIcon(HWND button, int iconId) {
    if (HANDLE icon = ResourceIcon(iconId)) {
        SetXPButtonIcon(button, static_cast<HICON>(icon), XPImageNormal, FALSE);
        SetXPButtonImagePlacement(button, XPPlaceHCenter | XPPlaceVCenter, TRUE);
    }
}

// The calendar button shows today's day of the month.
void PutDayIcon(HWND button, int day) {
    if (!button) return;
    PutIcon(button, 300 + day);
    InvalidateRect(button, nullptr, TRUE);
}

// ---- the controls ----

enum class Kind { Label, Field, Shown, SortedList, List, Button, Check, Picture, Photo };

struct ControlSpec {
    int id;
    Kind kind;
    const char* text;
    int icon = 0;  // icon resource of a button
};

// In creation (and tab) order, row by row.
const ControlSpec kControls[] = {
    {DefaultPhoto, Kind::Picture, ""}, {Photo, Kind::Photo, ""},
    {FromLabel, Kind::Label, " From:  "}, {FromName, Kind::Field, ""}, {SigLabel, Kind::Label, " Sig.:  "},
    {Signature, Kind::Field, ""}, {FromAddressLabel, Kind::Label, " E-mail:  "},
    {FromAddress, Kind::SortedList, ""}, {Done, Kind::Button, "Done"},
    {ToLabel, Kind::Label, " To:  "}, {ToName, Kind::Field, ""}, {NickLabel, Kind::Label, " Nick:  "},
    {ToNick, Kind::Field, ""}, {ToAddressLabel, Kind::Label, " E-mail:  "}, {ToAddress, Kind::Field, ""},
    {AddressBook, Kind::Button, ""},
    {SubjectLabel, Kind::Label, " Subj.:"}, {Subject, Kind::Field, ""}, {ServerLabel, Kind::Label, " Server:   "},
    {Server, Kind::List, ""},
    {GroupLabel, Kind::Label, " Grp:"}, {Group, Kind::Field, ""}, {HelloLabel, Kind::Label, " Hello :   "},
    {Hello, Kind::Field, ""}, {ReLabel, Kind::Label, " Re :   "}, {Re, Kind::Field, ""},
    {ByeLabel, Kind::Label, " Bye :   "}, {Bye, Kind::Field, ""}, {LogCheck, Kind::Check, ""},
    {Log, Kind::Button, "Log"},
    {BccLabel, Kind::Label, " BCC:"}, {Bcc, Kind::Field, ""}, {BccButton, Kind::Button, "", 115},
    {AttachLabel, Kind::Label, " Att.:"}, {Attachments, Kind::Field, ""}, {Attach, Kind::Button, "Attach"},
    {FontLabel, Kind::Label, " Font:"}, {FontField, Kind::Shown, ""}, {FontButton, Kind::Button, "", 115},
    {StationeryField, Kind::Shown, ""}, {StationeryButton, Kind::Button, "..."},
    {MidiField, Kind::Shown, ""}, {MidiButton, Kind::Button, "..."},
    {WavField, Kind::Shown, ""}, {WavButton, Kind::Button, "..."},
    {MailMeField, Kind::Shown, ""}, {MailMeButton, Kind::Button, "..."},
    {Theme, Kind::Button, "Theme"}, {Picture, Kind::Button, "Picture"}, {Smiley, Kind::Button, "Smiley"},
    {Info, Kind::Button, "Info", 114},
    {Align, Kind::Button, "", 134}, {Bold, Kind::Button, "", 135}, {Italic, Kind::Button, "", 136},
    {Underline, Kind::Button, "", 137}, {NoBreak, Kind::Button, "", 138}, {Indent, Kind::Button, "", 139},
    {LineBreak, Kind::Button, "", 140}, {Ruler, Kind::Button, "", 141}, {List, Kind::Button, "", 142},
    {Conversion, Kind::Button, "", 143},
    {Clock, Kind::Shown, ""}, {Calendar, Kind::Button, ""},
    {SmallTheme, Kind::Button, "", 160}, {SmallPicture, Kind::Button, "", 161}, {SmallSmiley, Kind::Button, "", 162},
    {Find, Kind::Button, "Find"}, {Replace, Kind::Button, "Replace"}, {Import, Kind::Button, "Import"},
    {Microphone, Kind::Button, "", 127}, {TagLine, Kind::Field, ""}, {TagOptions, Kind::Button, "Options"},
    {Spelling, Kind::Button, "Spelling"},
    {Notes, Kind::Button, "Notes"}, {Run, Kind::Button, "RUN"}, {Script, Kind::Button, "Script"},
    {Wysiwyg, Kind::Button, ""}, {Enlarge, Kind::Button, "", 118}, {NormalSize, Kind::Button, "", 119},
    {ViewInBrowser, Kind::Button, "View in Browser"}, {ViewInMailer, Kind::Button, "", 126},
    {SendNow, Kind::Button, "Send Now"}, {SendLater, Kind::Button, "Send Later"},
    {Outbox, Kind::Button, "Outbox"}, {Inbox, Kind::Button, "Inbox"},
};

bool HiddenAtOpen(int id) {
    return id == SmallTheme || id == SmallPicture || id == SmallSmiley || id == NormalSize || id == Photo;
}

HWND CreateOne(HWND dlg, const ControlSpec& c, const ComposeBox& b) {
    HWND w = nullptr;
    switch (c.kind) {
    case Kind::Label:
        w = AddControl(dlg, "Static", c.text, SS_LEFT | SS_SUNKEN | SS_CENTERIMAGE, b.x, b.y, b.w, b.h, c.id);
        break;
    case Kind::Field:
        w = AddEdit(dlg, c.id, "", ES_AUTOHSCROLL | WS_TABSTOP, b.x, b.y, b.w, b.h);
        break;
    case Kind::Shown:
        w = AddEdit(dlg, c.id, "", ES_AUTOHSCROLL | ES_READONLY | (c.id == Clock ? ES_CENTER : 0), b.x, b.y, b.w,
                    b.h);
        break;
    case Kind::SortedList:
    case Kind::List:
        w = AddControl(dlg, "COMBOBOX", "",
                       CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | (c.kind == Kind::SortedList ? CBS_SORT : 0),
                       b.x, b.y, b.w, kListHeight, c.id);
        break;
    case Kind::Button:
        w = AddButton(dlg, c.id, c.text, b.x, b.y, b.w, b.h);
        if (c.icon) PutIcon(w, c.icon);
        break;
    case Kind::Check:
        w = AddCheckBox(dlg, c.id, "", b.x, b.y, b.w, b.h, OutgoingMessage.LogReplies != 0, WS_TABSTOP | BS_LEFTTEXT);
        break;
    case Kind::Picture:
        w = AddControl(dlg, "Static", "", SS_BITMAP | SS_CENTERIMAGE, b.x, b.y, b.w, b.h, c.id);
        if (HANDLE dog = ResourceImage("DOG-ICO_BMP", IMAGE_BITMAP))
            SendMessageA(w, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(dog));
        break;
    case Kind::Photo:
        w = AddControl(dlg, "SysListView32", "", 0, b.x, b.y, b.w, b.h, c.id, WS_EX_STATICEDGE);
        break;
    }
    if (w && HiddenAtOpen(c.id)) ShowWindow(w, SW_HIDE);
    return w;
}

void FillLists(HWND dlg) {
    std::string bytes;
    if (ReadWholeFile(AppPaths.AddressBookPath, bytes)) {
        const std::vector<std::string> senders = SenderAddressList(bytes);
        for (const std::string& a : senders)
            SendDlgItemMessageA(dlg, FromAddress, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
        if (senders.size() == 1) SetDlgItemTextA(dlg, FromAddress, senders[0].c_str());
    }
    bytes.clear();
    if (ReadWholeFile(AccountFilePath, bytes))
        for (const std::string& title : AccountTitleList(bytes))
            SendDlgItemMessageA(dlg, Server, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void FillTagLine(HWND dlg) {
    std::string picked;
    if (Settings.Name.YourTagOption == "1") {
        if (!FileExists(CurrentTheme.ThemeTagFile)) CurrentTheme.ThemeTagFile = Settings.Name.YourTagFile;
        CurrentTagFile = CurrentTheme.ThemeTagFile;
        picked = PickRandomTagLine();
    }
    const std::string text = ComposeTagLineText(Settings.Name.YourTagOption, Settings.Name.YourTagLine, picked);
    SetDlgItemTextA(dlg, TagLine, text.c_str());
}

void FillThemeFields(HWND dlg) {
    SetDlgItemTextA(dlg, FontField, MessageFontDescription().c_str());
    SetDlgItemTextA(dlg, StationeryField, FileNameFromPath(CurrentTheme.YourStationery).c_str());
    SetDlgItemTextA(dlg, MidiField, FileNameFromPath(CurrentTheme.YourMidi).c_str());
    SetDlgItemTextA(dlg, WavField, FileNameFromPath(CurrentTheme.YourWAV).c_str());
    SetDlgItemTextA(dlg, MailMeField, FileNameFromPath(CurrentTheme.MailToPicture).c_str());
}

HFONT MakeEditorFont() {
    const FontKeys& f = Settings.Font;
    if (f.EditorFace.empty()) return nullptr;
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(f.EditorSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, f.EditorBold ? 800 : FW_DONTCARE, f.EditorItalic ? TRUE : FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       f.EditorFace.c_str());
}

void CreateEditors(HWND dlg) {
    static HMODULE richEdit = LoadLibraryA("riched32.dll");
    (void)richEdit;
    const ComposeBox b = ComposeBoxOf(g_state->boxes, Editor);
    const DWORD styles[2] = {ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_TABSTOP,
                             ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER |
                                 ES_WANTRETURN | ES_NOHIDESEL | WS_TABSTOP};
    const int ids[2] = {Editor, ScriptView};
    for (int k = 0; k < 2; ++k) {
        HWND e = AddControl(dlg, "RICHEDIT", "", styles[k], b.x, b.y, b.w, b.h, ids[k], k == 0 ? WS_EX_CLIENTEDGE : 0);
        SendMessageA(e, EM_EXLIMITTEXT, 0, kTextLimit);
        g_state->editorFont[k] = MakeEditorFont();
        if (g_state->editorFont[k]) SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(g_state->editorFont[k]), FALSE);
        SendMessageA(e, EM_SETOPTIONS, ECOOP_OR, ECO_SELECTIONBAR);
        if (k == 1) ShowWindow(e, SW_HIDE);
    }
}

void SetUpControls(HWND dlg) {
    for (const ControlSpec& c : kControls) {
        const ComposeBox b = ComposeBoxOf(g_state->boxes, c.id);
        if (b.id == 0) continue;  // the Outbox, Inbox or calendar button this window goes without
        CreateOne(dlg, c, b);
    }
    if (HANDLE friends = ResourceImage("FRIENDS_BMP", IMAGE_BITMAP)) {
        SetXPButtonBitmap(GetDlgItem(dlg, AddressBook), static_cast<HBITMAP>(friends), XPImageNormal, FALSE, TRUE);
        SetXPButtonImagePlacement(GetDlgItem(dlg, AddressBook), XPPlaceHCenter | XPPlaceVCenter, FALSE);
    }
    if (HANDLE editor = ResourceImage(MAKEINTRESOURCEA(201), IMAGE_BITMAP)) {
        SetXPButtonBitmap(GetDlgItem(dlg, Wysiwyg), static_cast<HBITMAP>(editor), XPImageNormal, FALSE, TRUE);
        SetXPButtonImagePlacement(GetDlgItem(dlg, Wysiwyg), XPPlaceLeft | XPPlaceBottom, FALSE);
    }
    SetXPButtonTextFormat(GetDlgItem(dlg, Info), 2, FALSE);

    g_state->clockFont = CreateFontA(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    SendDlgItemMessageA(dlg, Clock, WM_SETFONT, reinterpret_cast<WPARAM>(g_state->clockFont), FALSE);

    SetDlgItemTextA(dlg, FromName, OutgoingMessage.YourName.c_str());
    SetDlgItemTextA(dlg, Signature, OutgoingMessage.YourNick.c_str());
    SetDlgItemTextA(dlg, Subject, OutgoingMessage.Subject.c_str());
    SetDlgItemTextA(dlg, Hello, OutgoingMessage.YourHello.c_str());
    SetDlgItemTextA(dlg, Re, OutgoingMessage.YourRe.c_str());
    SetDlgItemTextA(dlg, Bye, OutgoingMessage.YourBye.c_str());
    if (!ComposeIsNewMessage) SetDlgItemTextA(dlg, ToNick, OutgoingMessage.ToNick.c_str());
    FillLists(dlg);
    FillTagLine(dlg);
    FillThemeFields(dlg);
    CreateEditors(dlg);

    for (int id = DefaultPhoto; id <= SmallSmiley; ++id) AddTooltip(dlg, id);
    for (int id : {int(LogCheck), int(StationeryField), int(MidiField), int(WavField), int(MailMeField), int(FontField)})
        AddTooltip(dlg, id);
}

const char* TooltipText(int id) {
    switch (id) {
    case AddressBook: return "Your Friends Address Book";
    case Done: return "Done. Go back";
    case FontField: case FontButton: return "Select Message Font";
    case StationeryField: case StationeryButton: return "Select Stationery Background Image";
    case MidiField: case MidiButton: return "Select MIDI music";
    case WavField: case WavButton: return "Select WAV sound";
    case MailMeField: case MailMeButton: return "Select a Mail-Me! picture";
    case BccButton: return "Select Addressee(s) to send a blind carbon copy";
    case Info: return "F1: Installation and usage manual";
    case Outbox: return "Go to the OUTBox";
    case Inbox: return "Go to the INBox";
    case SendLater: return "Store message in the OUTBox to send later";
    case SendNow: return "F4: Send message now";
    case LogCheck: return "Checkmark to log outgoing messages (recommended)";
    case Log: return "View the Log file";
    case Attach: return "Attach one or more files to this message";
    case Theme: case SmallTheme: return "Create or Edit a Theme";
    case Picture: case SmallPicture: return "Insert a picture";
    case Smiley: case SmallSmiley: return "Insert a Smiley or type  :-)  ;-)  :-(  :'(  :-/  :-p  :-o  :-x";
    case ViewInBrowser: return "F2: Preview your message in the Browser";
    case ViewInMailer: return "View in Default Mailer";
    case Notes: return "Ostra Mail Note Pad";
    case Script: return "Load .OMF / .IMF / .HTM file";
    case Run: return "RUN any program";
    case Microphone: return "Speak your message!";
    case Align: return "Align text left / right / center / justified / reformat";
    case Bold: return "Ctrl + B  - Bold text";
    case Italic: return "Ctrl + I  - Italic text";
    case Underline: return "Ctrl + U  - Underlined text";
    case NoBreak: return "Insert No-Break space";
    case Indent: return "Indent text section";
    case LineBreak: return "Insert a line break";
    case Ruler: return "Insert a Horizontal Ruler";
    case List: return "Create a List";
    case Conversion: return "Convert";
    case Import: return "Insert plain text from file";
    case Calendar: return "Calendar/Agenda";
    case TagOptions: return "Edit Tag Line";
    case Find: return "F5: Find text";
    case Replace: return "F6: Find and replace text";
    case Enlarge: return "Large Editor window";
    case NormalSize: return "Normal Editor window";
    case Wysiwyg: return "F3: 'What You See Is What You Get' - Editor (Not for Vista)";
    }
    return "";
}

// ---- the clock ----

struct ClockStart {
    std::shared_ptr<ClockLink> link;
};

DWORD WINAPI RunClock(LPVOID param) {
    std::unique_ptr<ClockStart> start(static_cast<ClockStart*>(param));
    const std::shared_ptr<ClockLink> link = start->link;
    CoInitialize(nullptr);
    int lastMinute = -1;
    int lastDate = -1;
    while (!link->stop) {
        SYSTEMTIME now{};
        ReadLocalClock(now);
        const int minute = now.wHour * 60 + now.wMinute;
        if (minute != lastMinute) {
            lastMinute = minute;
            const std::string text =
                Settings.Options.TIME24 ? ClockText24(now.wHour, now.wMinute) : TimeAmPm(now.wHour, now.wMinute);
            if (!link->stop) SetDlgItemTextA(link->window, Clock, text.c_str());
        }
        const int date = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
        if (lastDate >= 0 && date != lastDate && !link->stop) PutDayIcon(GetDlgItem(link->window, Calendar), now.wDay);
        lastDate = date;
        for (int k = 0; k < 10 && !link->stop; ++k) Sleep(100);
    }
    CoUninitialize();
    return 0;
}

void StartClock(HWND dlg) {
    g_state->clock = std::make_shared<ClockLink>();
    g_state->clock->window = dlg;
    auto* start = new ClockStart{g_state->clock};
    if (HANDLE thread = CreateThread(nullptr, 0, RunClock, start, 0, nullptr)) CloseHandle(thread);
    else delete start;
}

void StopClock() {
    if (g_state && g_state->clock) g_state->clock->stop = 1;
}

// ---- the line-numbered view ----

void PlaceLike(HWND control, HWND model) {
    RECT r;
    GetWindowRect(model, &r);
    MapWindowPoints(nullptr, GetParent(model), reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void ShowNumberedView(HWND dlg) {
    SaveWorkingTheme();
    LineNumberedView = 1;
    const std::string text = Text(EditorControl());
    if (ansi::Strip(text, "\r\n ").empty()) {
        LineNumberedView = 0;
        SetFocus(EditorControl());
        return;
    }
    const std::string numbered = NumberedViewText(text);
    LineNumberedChecksum = TextChecksum(numbered);
    HWND view = Item(ScriptView);
    SetWindowTextA(view, numbered.c_str());
    PlaceLike(view, EditorControl());
    ShowWindow(EditorControl(), SW_HIDE);
    ShowWindow(view, SW_SHOW);
    SetForegroundWindow(dlg);
    SetFocus(view);
}

void LeaveNumberedView(HWND dlg, bool byEscape) {
    LineNumberedView = 0;
    HWND view = Item(ScriptView);
    CheckChangedScript(Text(view), LineNumberedChecksum);
    ShowWindow(view, SW_HIDE);
    if (byEscape) {
        RECT r;
        GetWindowRect(view, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(EditorControl(), r.left, 212, g_state->width - 14, g_state->height - 278, TRUE);
    } else {
        PlaceLike(EditorControl(), view);
        SetForegroundWindow(dlg);
    }
    ShowWindow(EditorControl(), SW_SHOW);
    SetFocus(EditorControl());
}

// ---- closing ----

// The last close step; asks first when the text has changes that did not go out.
void FinishClose(bool pause) {
    if (!g_state) return;
    HWND dlg = g_state->window;
    if (Text(EditorControl()) != g_state->savedText &&
        ShowMessage(DiscardChangesText, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, ProgramTitle, dlg) != IDYES) {
        SetFocus(EditorControl());
        return;
    }
    if (!ComposeClosed) SaveWorkingThemeAndSender();
    ComposeClosed = 1;
    StopClock();
    if (pause) Sleep(100);
    EndDialog(dlg, 0);
}

void EscapeStep(HWND dlg) {
    if (Speech.SpeechBusy) Speech.SpeechStopRequest = 1;
    else if (EditorEnlarged) RestoreEditorSize();
    else if (LineNumberedView) LeaveNumberedView(dlg, true);
    else FinishClose(true);
}

// ---- commands ----

void RunSearchEntry(HWND dlg, int number) {
    switch (number) {
    case 1: ComposeAddressBookCommand(); break;
    case 2: StartCalendar(); break;
    case 3: AlignSelection(1); break;
    case 5: AttachFiles(); break;
    case 6: PickBlindCopyAddresses(); break;
    case 7: MakeSelectionBold(); break;
    case 8: InsertLineBreak(); break;
    case 9: case 34: SwapSelectionCase(); break;
    case 13: InsertConversion(); break;
    case 15: CloseComposeWindow(); break;
    case 18: ShowFindDialog(); SetFocus(EditorControl()); break;
    case 19: PickMessageFont(); break;
    case 24: InsertHorizontalRule(); break;
    case 26: ImportTextFile(); break;
    case 27: IndentSelection(); break;
    case 28: OpenInboxFromCompose(); break;
    case 29: ShowComposeHelp(); break;
    case 30: MakeSelectionItalic(); break;
    case 32: MakeList(); break;
    case 33: OpenSendLog(); break;
    case 35: PickMailMePicture(); break;
    case 37: RecordVoiceMessage(); break;
    case 38: PickBackgroundMusic(); break;
    case 39: InsertNoBreakSpace(); break;
    case 40: OpenNotesFile(); break;
    case 41: OpenOutboxFromCompose(); break;
    case 42: InsertPicture(); break;
    case 44: AlignSelection(0); break;
    case 45: ShowFindReplaceDialog(); SetFocus(EditorControl()); break;
    case 47: RunProgramCommand(); break;
    case 48: LoadLetterFile(); break;
    case 49: CaptureDialog(dlg); break;
    case 50: ComposeSendNow(); break;
    case 51: ComposeSendLater(); break;
    case 53: EnlargeEditor(); break;
    case 54: RestoreEditorSize(); break;
    case 55: InsertSmiley(); break;
    case 56: ReadComposeTextAloud(); break;
    case 57: CheckSpelling(); break;
    case 58: PickStationery(); break;
    case 60: RunTagLineCommand(); break;
    case 61: case 62: EditComposeTheme(); break;
    case 63: MakeSelectionUnderlined(); break;
    case 64: PreviewInBrowser(); break;
    case 65: ViewInDefaultMailer(); break;
    case 66: PickBackgroundSound(); break;
    case 67: RunWysiwygEditor(); break;
    case 68: PasteTextIntoControl(EditorControl(), TextRegionText); break;
    default: break;  // the entries that run nothing
    }
}

void RunCommandSearch(HWND dlg) {
    CommandSearchRequest request;
    for (const ComposeSearchEntry& e : ComposeSearchEntries()) {
        request.CommandNames.push_back(e.name);
        request.CommandKeys.push_back(e.key);
    }
    const int choice = ShowCommandSearch(dlg, request);
    SetFocus(EditorControl());
    if (choice > 0 && !IsInactiveSearchEntry(choice)) RunSearchEntry(dlg, choice);
}

void OnCommand(HWND dlg, int id, int code) {
    if (id == IDCANCEL) {  // the close box
        FinishClose(false);
        return;
    }
    if (code == 1 || (id >= 1000 && id < 1030)) {  // the window's keys
        switch (id) {
        case Key::Escape: EscapeStep(dlg); return;
        case Key::NumberedView:
            if (LineNumberedView) LeaveNumberedView(dlg, false);
            else ShowNumberedView(dlg);
            return;
        case Key::Search: RunCommandSearch(dlg); return;
        case Key::Click: ClickAtCursor(); return;
        }
        if (const int entry = SearchEntryForKey(id)) RunSearchEntry(dlg, entry);
        return;
    }
    if (id >= RichEditMenu::Undo && id < RichEditMenu::FirstVerb + 100 && id < Editor) {
        if (code == 0) RunRichEditMenuCommand(EditorControl(), id);
        return;
    }
    switch (id) {
    case FontField: case StationeryField: case MidiField: case WavField: case MailMeField:
        if (code == EN_SETFOCUS) RunSearchEntry(dlg, SearchEntryForButton(id));
        return;
    case FromName:
        if (code == EN_KILLFOCUS) ConfirmSenderNameChange();
        return;
    case TagLine:
        if (code == EN_KILLFOCUS) NormalizeTagLineField();
        return;
    }
    if (code != BN_CLICKED) return;
    if (const int entry = SearchEntryForButton(id)) RunSearchEntry(dlg, entry);
}

// ---- the initial content ----

void PutBody(const std::string& body) {
    OutgoingMessage.Body = body;
    SetWindowTextA(EditorControl(), body.c_str());
}

void FillNewMessage(HWND dlg) {
    const AddressBookChoice choice = ShowAddressBook(dlg);
    if (!choice.AddressBookContactChosen) return;
    const AddressRecord& c = CurrentAddressRecord;
    const std::string address = AddressFieldText(c.ToAddress);
    SetDlgItemTextA(dlg, ToAddress, address.c_str());
    OutgoingMessage.ToAddress = address;
    FillComposeFromAddressRecord(choice.AddressBookChosenPhotoPath);
    ComposeGreeting = PickRandomAlternative(AddressFieldText(c.HelloLine)) + " " +
                      PickRandomAlternative(AddressFieldText(c.ToNickName));
    const std::string signature = ResolveSignatureText(PickRandomAlternative(AddressFieldText(c.SenderSignature)));
    ComposeSignatureBlock = PickRandomAlternative(AddressFieldText(c.ByeLine)) + "\r\n" + signature;
    const std::string theme = ansi::Trim(CurrentThemeName);
    if (!ComposeIsForward) {
        PutBody(ComposeGreeting + "\r\n\r\n\r\n\r\n" + ComposeSignatureBlock);
        SetWindowTextA(dlg, (ProgramTitle + " - QUICK Message - Theme: " + theme).c_str());
        return;
    }
    SetDlgItemTextA(dlg, Attachments, ForwardAttachmentPath.c_str());
    // The received sender and subject are shown as written, never taken as markup.
    PutBody(ComposeGreeting + "\r\n\r\nAttached is a message from " +
            ansi::EscapeHtml(ansi::Trim(GetReplyAddress(CurrentMessage.RawText).text), false) + ". Subject: " +
            ansi::EscapeHtml(ansi::Trim(GetMessageSubject(CurrentMessage.RawText)), false) + "\r\n\r\n" +
            ComposeSignatureBlock);
    SetWindowTextA(dlg, (ProgramTitle + " - QUICK Forward - Theme: " + theme).c_str());
    HWND editor = EditorControl();
    SetFocus(editor);
    // The caret two lines down, where the user writes.
    LRESULT at = SendMessageA(editor, EM_LINEINDEX, 2, 0);
    if (at < 0) at = GetWindowTextLengthA(editor);
    SendMessageA(editor, EM_SETSEL, static_cast<WPARAM>(at), at);
}

void FillForwardOriginal(HWND dlg) {
    SaveWorkingTheme();
    PickAddresseeFromAddressBook();
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    std::string original;
    if (FileExists(ForwardOriginalFile) && ReadWholeFile(ForwardOriginalFile, original))
        OutgoingMessage.Body = DecodeForwardedText(original);
}

void FillReply() {
    CurrentMessage.WorkingCopy = CurrentMessage.RawText;
    // The reply-to and second address of the header row the message came from.
    const bool known = HeaderLists.KnownGridCurrentRow > 0;
    HWND grid = known ? HeaderLists.KnownHeaderGrid : HeaderLists.MainHeaderGrid;
    const int row = known ? HeaderLists.KnownGridCurrentRow : HeaderLists.MainGridCurrentRow;
    const bool fromRow = grid && row > 0;
    OutgoingMessage.ReplyTo = fromRow ? GridGetText(grid, 15, row) : "";
    ReplySecondAddress = fromRow ? GridGetText(grid, 16, row) : "";
    PrepareReply();
    if (!Settings.Options.DoNotShowPhoto) {
        const std::string from = ansi::Lower(GetFromField(CurrentMessage.RawText));
        if (IsValidMailAddress(from) && FindAddressBookRecord(from) > 0)
            ShowContactPhoto(AddressFieldText(CurrentAddressRecord.PhotoFile));
        else
            ShowContactPhoto("");
    }
    OutgoingMessage.InReplyTo = GetMessageId(CurrentMessage.RawText);
    CleanComposeSubject();
}

void WarnAboutNoReply(HWND dlg) {
    const std::string address = ansi::Lower(Text(GetDlgItem(dlg, ToAddress)));
    if (!IsNoReplyAddress(address)) return;
    ShowMessage({.text = NoReplyWarningText(address), .flags = MB_OK | MB_ICONEXCLAMATION, .caption = "NO-REPLY",
                 .owner = dlg, .CenterNextMessage = 1});
}

void FillInitialContent(HWND dlg) {
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    OutgoingMessage.InReplyTo.clear();
    OutgoingMessage.Body.clear();
    if (ComposeBlankForm) {
        ComposeGreeting.clear();
        ComposeSignatureBlock.clear();
    } else if (ComposeIsNewMessage) {
        FillNewMessage(dlg);
    } else if (!CommandLine.empty()) {
        Sleep(100);
        LoadLetterFile();
        CommandLine.clear();
        Sleep(100);
    } else if (ForwardMode == 2) {
        FillForwardOriginal(dlg);
    } else {
        FillReply();
    }

    std::string body;
    if (ForwardMode > 1) {
        body = ExpandEncodedLineBreaks(OutgoingMessage.Body);
        ForwardMode = 0;
    } else {
        body = Text(EditorControl());
        std::string& script = CurrentTheme.YourThemeScriptFile;
        if (!script.empty() && FileExists(script)) body += "\r\n\r\n[[" + script + "]]\r\n";
        else script.clear();
    }
    Sleep(100);
    PutBody(body);
    Sleep(100);
    SetFocus(EditorControl());

    StartClock(dlg);
    HWND editor = EditorControl();
    InstallRichEditOleCallback(editor);
    SendMessageA(editor, EM_SETBKGNDCOLOR, 0, Settings.Font.EditorBackGroundColor);
    SetRichEditTextColor(editor, Settings.Font.EditorColor);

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

    const ComposeBox b = ComposeBoxOf(g_state->boxes, Editor);
    MoveWindow(editor, b.x, b.y, b.w - 100, b.h - 100, TRUE);
    MoveWindow(editor, b.x, b.y, b.w, b.h, TRUE);
    SetFocus(editor);
    SelectYourTextHere();
    SetCursor(previous ? LoadCursorA(nullptr, IDC_ARROW) : nullptr);
    g_state->savedText = Text(editor);
}

// ---- the window ----

INT_PTR AnswerColor(UINT msg, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    auto answer = [dc](int text, int back) {
        SetTextColor(dc, ColorTable[text]);
        SetBkColor(dc, ColorTable[back]);
        return reinterpret_cast<INT_PTR>(BrushTable[back]);
    };
    if (msg == WM_CTLCOLORDLG) return answer(26, 25);
    HWND control = reinterpret_cast<HWND>(lParam);
    // A list field's own edit box is painted as the list field.
    if (g_state && GetParent(control) != g_state->window) control = GetParent(control);
    const int id = GetDlgCtrlID(control);
    if (id >= 4902 && id <= 4924) return answer(28, 29);
    if (id >= 4925 && id <= 4927) return answer(30, 31);
    if (id >= 4928 && id <= 4944) return answer(23, 24);
    return 0;
}

INT_PTR CALLBACK ComposeWindowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        g_state->window = dlg;
        ComposeWindow = dlg;
        SetWindowIcon(dlg, 1024);
        SetUpControls(dlg);
        if (g_state->calendar) {
            SYSTEMTIME now{};
            ReadLocalClock(now);
            PutDayIcon(GetDlgItem(dlg, Calendar), now.wDay);
        }
        FindFromStart = 1;
        SetDialogKeys(dlg, {{VK_F1, 1001},
                            {VK_F2, 1002},
                            {VK_F3, 1004},
                            {VK_F4, 1005},
                            {VK_F5, 1006},
                            {'F', 1006, FCONTROL},
                            {VK_F6, 1007},
                            {'R', 1007, FCONTROL},
                            {VK_F7, 1008},
                            {VK_F8, 1009},
                            {VK_F9, 1011},
                            {VK_F10, 1012},
                            {VK_F12, 1016},
                            {VK_ESCAPE, Key::Escape},
                            {'B', 1017, FCONTROL},
                            {'I', 1018, FCONTROL},
                            {'U', 1019, FCONTROL},
                            {'N', Key::NumberedView, FCONTROL},
                            {'L', Key::Search, FCONTROL},
                            {VK_SPACE, Key::Click, FCONTROL}});
        FillInitialContent(dlg);
        return FALSE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            g_state->focusLeft = focus && IsChild(dlg, focus);
        } else if (g_state->focusLeft) {
            g_state->focusLeft = false;
            PostMessageA(dlg, kRefocusEditor, 0, 0);
        }
        return FALSE;
    case kRefocusEditor:
        if (IsWindowVisible(EditorControl())) SetFocus(EditorControl());
        return TRUE;
    case WM_COMMAND:
        OnCommand(dlg, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        if (AnswerTooltip(lParam, [](int id) { return std::string(TooltipText(id)); })) return TRUE;
        return FALSE;
    case WM_CLOSE:
        FinishClose(false);
        return TRUE;
    case WM_DESTROY:
        Speech.SpeechStopRequest = 1;
        StopClock();
        for (HFONT& f : g_state->editorFont)
            if (f) DeleteObject(f), f = nullptr;
        if (g_state->clockFont) DeleteObject(g_state->clockFont), g_state->clockFont = nullptr;
        ComposeWindow = nullptr;
        return FALSE;
    }
    if (IsControlColorMessage(msg)) return AnswerColor(msg, wParam, lParam);
    return FALSE;
}
}  // namespace

namespace {
ComposeOutcome (*g_standIn)(HWND owner, const ComposeOpening& opening) = nullptr;

// The open window's copy of its opening, read by the compose commands while it is open.
void PutOpening(const ComposeOpening& o) {
    ComposeIsNewMessage = o.ComposeIsNewMessage;
    ComposeBlankForm = o.ComposeBlankForm;
    ComposeIsForward = o.ComposeIsForward;
    ForwardMode = o.ForwardMode;
    ForwardOriginalFile = o.ForwardOriginalFile;
    ForwardAttachmentPath = o.ForwardAttachmentPath;
    ForwardAsPage = o.ForwardAsPage;
}
}  // namespace

void SetComposeWindowStandIn(ComposeOutcome (*standIn)(HWND owner, const ComposeOpening& opening)) {
    g_standIn = standIn;
}

ComposeOutcome OpenComposeWindow(HWND owner, const ComposeOpening& opening) {
    if (g_standIn) return g_standIn(owner, opening);
    if (g_state) {
        ShowMessage(ComposeBusyText, MB_OK | MB_ICONEXCLAMATION, ProgramTitle, owner);
        return {};
    }
    PutOpening(opening);
    EditorEnlarged = 0;
    ComposeClosed = 0;
    SendLaterUsed = 0;
    LineNumberedView = 0;
    RecordComposeHistory();
    if (ansi::Trim(CurrentThemeName).empty()) CurrentThemeName = "Default";
    LoadTheme();
    const std::string title = ProgramTitle + (ComposeIsNewMessage ? " - QUICK Message - Theme: " : " - QUICK Reply - Theme: ") +
                              ansi::Trim(CurrentThemeName);

    RECT main{0, 0, 800, 600};
    if (HWND over = MainWindow ? MainWindow : owner) GetWindowRect(over, &main);
    ComposeState state;
    state.width = (main.right - main.left) - 2 * GetSystemMetrics(SM_CXFRAME);
    state.height = (main.bottom - main.top) - GetSystemMetrics(SM_CYMENU) - 3 * GetSystemMetrics(SM_CYFRAME);
    state.calendar = FileExists(AppPaths.CalendarProgramPath);
    state.boxes = ComposeControlBoxes({state.width, state.height, opening.MailboxWindowOpen != 0, state.calendar});
    g_state = &state;

    DialogFrame frame{title, main.left, main.top, state.width, state.height,
                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN |
                          WS_CLIPSIBLINGS | WS_VISIBLE,
                      WS_EX_WINDOWEDGE};
    RunModalDialog(owner, frame, ComposeWindowProc, 0);
    StopClock();
    ComposeWindow = nullptr;
    g_state = nullptr;
    PutOpening(ComposeOpening{});
    ComposeOutcome outcome;
    outcome.Opened = 1;
    outcome.ComposeClosed = ComposeClosed;
    outcome.AnsweredFlag = AnsweredFlag;
    outcome.SendLaterUsed = SendLaterUsed;
    return outcome;
}

void CloseComposeWindow() {
    if (!g_state) return;
    if (EditorEnlarged) RestoreEditorSize();
    else FinishClose(false);
}

void NoteComposeTextSent() {
    if (g_state) g_state->savedText = Text(EditorControl());
}
