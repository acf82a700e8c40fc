#pragma once
// The compose window's form: how it is opened, its controls' ids and the state of one open
// window, found from the window (or any of its controls) with WindowState<ComposeState>. The
// window (compose_window.cpp), its send, reply and store commands all read this one struct.
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "compose/compose_layout.h"
#include "toolkit/dialog.h"

// How the compose window is opened (all 0 or empty unless set).
struct ComposeOpening {
    int ComposeIsNewMessage = 0;  // 1 a new message or a forward as attachment; 0 a reply, a forward as original, a letter
    int ComposeBlankForm = 0;     // the greeting, signature block and text start empty
    int ComposeIsForward = 0;     // with ComposeIsNewMessage: forwarding as an attachment
    int ForwardMode = 0;          // 0 none, 1 as attachment, 2 as original (loads ForwardOriginalFile)
    std::string ForwardOriginalFile;
    // The attachments field of a forward: the forwarded message's file, or for a forward as
    // original the files attached to the original (";"-separated).
    std::string ForwardAttachmentPath;
    bool ForwardAsPage = false;   // the forwarded file is a complete page, built as one
    int StationeryMode = 0;       // opened for new stationery (F6)
    int MailboxWindowOpen = 0;    // opened over the mailbox window: no Outbox and Inbox buttons
};

// Whether the window writes a reply to CurrentMessage (not a new message, a forward or a letter).
inline bool IsReplyOpening(const ComposeOpening& o, bool letterFile) {
    return !o.ComposeIsNewMessage && !o.ComposeBlankForm && o.ForwardMode != 2 && !o.ForwardAsPage && !letterFile;
}

// The caption's middle part: " - QUICK Forward - Theme: " for either forward, " - QUICK Message -
// Theme: " for a new message, else " - QUICK Reply - Theme: ".
inline const char* ComposeTitleKind(const ComposeOpening& o) {
    if (o.ComposeIsForward || o.ForwardAsPage) return " - QUICK Forward - Theme: ";
    return o.ComposeIsNewMessage ? " - QUICK Message - Theme: " : " - QUICK Reply - Theme: ";
}

// The compose window's controls.
namespace ComposeId {
enum : int {
    Editor = 4900,        // rich edit: the message text
    ScriptView = 4901,    // rich edit, hidden: the line-numbered copy
    FromLabel = 4903, SigLabel = 4904, FromAddressLabel = 4905, ToLabel = 4906, NickLabel = 4907,
    ToAddressLabel = 4908, SubjectLabel = 4909, ServerLabel = 4910, GroupLabel = 4911, HelloLabel = 4912,
    ReLabel = 4913, ByeLabel = 4914, BccLabel = 4915, AttachLabel = 4916, FontLabel = 4917,
    LogCheck = 4918,
    FontField = 4919, StationeryField = 4920, MidiField = 4921, MailMeField = 4922, WavField = 4923,
    TagLine = 4926,
    Clock = 4929,
    FromName = 4930, Signature = 4931, FromAddress = 4932,
    ToName = 4933, ToNick = 4934, ToAddress = 4935,
    Subject = 4936, Bcc = 4937, Attachments = 4938, Server = 4939,
    Hello = 4940, Re = 4941, Bye = 4942, Group = 4943,
    DefaultPhoto = 4946, AddressBook = 4947, TagOptions = 4948, Spelling = 4949, Done = 4950,
    SendNow = 4951, SendLater = 4952, Outbox = 4955, Inbox = 4956, BccButton = 4957, Attach = 4958,
    Log = 4959, Theme = 4960,
    FontButton = 4961, StationeryButton = 4962, MidiButton = 4963, WavButton = 4964, MailMeButton = 4965,
    Picture = 4966, Smiley = 4967, Info = 4968,
    ViewInBrowser = 4970, ViewInMailer = 4971, Notes = 4972, Script = 4973, Microphone = 4974, Run = 4975,
    Align = 4976, Bold = 4977, Italic = 4978, Underline = 4979, NoBreak = 4980, Indent = 4981,
    LineBreak = 4982, Ruler = 4983, List = 4984, Conversion = 4988,
    Calendar = 4990, Import = 4991, Find = 4992, Replace = 4993,
    Enlarge = 4995, NormalSize = 4996, Wysiwyg = 4997,
    SmallTheme = 4998, SmallPicture = 4999, SmallSmiley = 5000,
    Photo = 5002,
};
}

struct ComposeClockLink;

// One open compose window.
struct ComposeState {
    ComposeOpening opening;       // as opened; ForwardMode drops to 0 once the text is in and
                                  // ForwardAttachmentPath follows a rename to .mht
    HWND window = nullptr;

    int EditorEnlarged = 0;       // the editor covers the address area
    std::vector<int> hiddenWhileEnlarged;  // the controls it hid, shown again at normal size
    int ComposeClosed = 0;        // set by the first close path, which saves the working theme
    std::string ComposeGreeting;        // the greeting line at the top of the text
    std::string ComposeSignatureBlock;  // closing words and signature below it
    int FindFromStart = 0;        // the find dialogs start at the top
    int LineNumberedView = 0;     // the script view shows the numbered copy
    unsigned LineNumberedChecksum = 0;
    std::string ReplySecondAddress;  // the second address of the header row a reply came from
    std::string MessageTagLine;      // the message's tag line, "+++ " + tag + " +++"
    std::string ComposePhotoShown;   // the photo box's photo since it was last set, empty for the default one
    int SendNowBusy = 0;          // a Send Now is under way
    int SendLaterUsed = 0;        // Send Later was used: blind-copy lists get numbered files
    int AnsweredFlag = 0;         // a message went or was stored (the outcome says so as the window closes)
    bool SubjectFocused = false;  // the last failed field check put the focus into the Subject field
    bool ToAddressRefused = false;  // the address book refused the typed To address behind a blind-copy list

    // The window's own: its layout, fonts, clock and the text last sent or stored.
    int width = 0, height = 0;
    bool calendar = false;
    std::vector<ComposeBox> boxes;
    std::vector<SendingAccount> sendingAccounts;  // the Server list's accounts
    HFONT editorFont[2] = {nullptr, nullptr};
    HFONT clockFont = nullptr;
    std::shared_ptr<ComposeClockLink> clock;
    bool focusLeft = false;       // a control had the focus when the window was deactivated
    bool windowReady = false;     // shown with its controls in place; the send buttons take clicks
    DWORD readyTime = 0;          // when it became ready (GetTickCount)
    std::string savedText;        // the editor's text at open or at the last send or store
    // A page forwarded as the original: the editor shows its body; these go around it when built.
    std::string pageHead, pageTail;
};

// The text the builder gets for the editor's `text`: the forwarded page around it, if any.
inline std::string ComposePageText(const ComposeState& s, const std::string& text) {
    return s.pageHead + text + s.pageTail;
}

// The state of the compose window `dlg` (or the window a control of it belongs to).
inline ComposeState& ComposeOf(HWND dlg) { return *WindowState<ComposeState>(dlg); }

// The text of a control of the compose window, and setting it.
inline std::string ComposeFieldText(HWND dlg, int id) { return ControlText(dlg, id); }
inline void SetComposeFieldText(HWND dlg, int id, const std::string& text) { SetDlgItemTextA(dlg, id, text.c_str()); }

// The working theme saved from the form: its subject, text and held tag line; on closing also
// the sender fields into the settings (themes/working_theme.h).
void SaveComposeWorkingTheme(HWND dlg);
void SaveComposeWorkingThemeAndSender(HWND dlg);
