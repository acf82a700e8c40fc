#pragma once
// The compose window as the rest of the program reaches it: its handle, its fixed control ids,
// the flags its openers set and the state its commands share. Plain data and two field
// helpers; the window itself is compose/compose_window.cpp.
#include <windows.h>
#include <string>

// The compose window while it is open, else null.
extern HWND ComposeWindow;

// The compose window's controls; other windows address them by these numbers.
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

// Set by the opener before OpenComposeWindow (all 0 unless set).
extern int ComposeIsNewMessage;   // 1 a new message or a forward as attachment; 0 a reply, a forward as original, a letter
extern int ComposeBlankForm;      // the greeting, signature block and text start empty
extern int ComposeIsForward;      // with ComposeIsNewMessage: forwarding as an attachment
extern std::string ForwardAttachmentPath;  // the forwarded message's file, shown in the attachments field
extern int ForwardMode;           // 0 none, 1 as attachment, 2 as original (loads ForwardOriginalFile)
extern std::string ForwardOriginalFile;
extern bool ForwardAsPage;        // the forwarded file is a complete page, built as one
// 1 while the browser view shows a preview of the message being written or of a theme: F3 beeps,
// F4 sends, F12 reads the editor.
extern int ComposePreviewMode;

// The open window's state, shared with its commands and dialogs.
extern int EditorEnlarged;        // the editor covers the address area
extern int ComposeClosed;         // set by the first close path, which saves the working theme
extern std::string ComposeGreeting;        // the greeting line at the top of the text
extern std::string ComposeSignatureBlock;  // closing words and signature below it
extern int FindFromStart;         // the find dialogs start at the top
extern int LineNumberedView;      // the script view shows the numbered copy
extern unsigned LineNumberedChecksum;
extern std::string ReplySecondAddress;  // the second address of the header row a reply came from
extern std::string MessageTagLine;      // the message's tag line, "+++ " + tag + " +++"

// Set by the send commands.
extern int SendNowBusy;     // a Send Now is under way
extern int SendLaterUsed;   // Send Later was used in the open window: blind-copy lists get numbered files
extern int AnsweredFlag;    // a message went or was stored; the mailbox window marks the answered one

// The text of a control of ComposeWindow (empty when there is none), and setting it.
std::string ComposeFieldText(int id);
void SetComposeFieldText(int id, const std::string& text);
