#pragma once
// The mailbox window's message list: one row per message of the listed folder, filled from the
// folder's index. A message's read, replied and flag marks live in its file name; every change
// made here renames the file at once and patches the folder's omail.idx. Viewing a row's message
// starts here too.
#include <windows.h>
#include <string>

#include "egrid32pro.h"
#include "toolkit/mark_all_chooser.h"
#include "mailbox/viewer_state.h"
#include "viewing/pictures.h"

// The list and what it keeps between notifications and fills; the window that holds it owns it.
struct MailboxList {
    HWND window = nullptr;           // the window holding the list, owner of its questions
    HWND MailboxGrid = nullptr;      // the grid
    HWND flagDescription = nullptr;  // the field that shows a flag's description; may be null
    int MailboxGridRow = 0;          // the row last clicked, right-clicked or chosen
    PictureSet pictures;             // the window's pictures, loaded at their first use
    int dragColumn = 0, dragRow = 0;
    int hoveredRow = 0;
    bool descriptionShown = false;
    MarkAllAnswer markAll;
    int MailboxWindowOpen = 0;  // the list is the mailbox window's: each viewing is told so
};

// Formats the window's grid control once (look, columns, headings) and fills it; the flag
// description field may be 0.
void BuildMailboxGrid(MailboxList& list, HWND window, int gridId, int flagDescriptionId);
// Lists the folder AppPaths.CurrentMailboxFolder names, newest first (the outbox oldest first).
// The address book is read at most once per fill; the sender of a "?" correspondent is looked
// up in its message file once per run.
void FillMailboxGrid(MailboxList& list);
// Every notification of the grid. Returns 0.
int MailboxGridClick(MailboxList& list, GridNotifyRecord* record);
// The number of message files of the folder: "*.htm" in the outbox, else "*.eml", "*.nws" and
// "*.mht".
int CountMailboxFiles(const std::string& folder);

// Views the message of the row, then the rows the viewer asks for; marks each viewed message
// read (after more than 6 seconds or on any request) or replied, and its row "Del" on request.
void ViewSelectedMessages(MailboxList& list, int row, PreviewRequest request = {});
// What views a message: the preview window unless a test puts its own viewer in.
void SetMailboxViewer(MessageViewer viewer);
// The clock of the 6-second read rule, in seconds; null puts the system clock back.
void SetMailboxViewingClock(double (*secondsNow)());

// Gives a message file its new name and makes the rest follow: the index of its folder,
// CurrentFilePath when it named the file. The new path, or the old one when the file could not
// be renamed (a file of the new name is never replaced).
std::string RenameMessageFile(const std::string& oldPath, const std::string& newPath);

// Looks of a row from its file name: the open, replied and flag pictures and the bold addressee
// of a new message (all but the flag picture only outside the outbox and sent folders).
void DecorateMailboxRow(MailboxList& list, int row);

// Message files the list opened to look up "?" senders since the program started.
unsigned long MailboxGridFilesOpened();
