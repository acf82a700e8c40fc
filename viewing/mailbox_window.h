#pragma once
// The mailbox window: one mailbox folder at a time in the message list, a folder tree to change
// it, the commands on marked messages and viewing with the preview window.
#include <windows.h>
#include <string>

#include "compose/compose_window.h"  // MailboxWindowOpen
#include "mailbox/viewer_state.h"

namespace MailboxWindowId {
enum : int {
    FolderTree = 7801,
    Grid = 7802,
    FlagDescription = 7805,
    FolderLabel = 7806,
    Edit = 7808,
    Send = 7809,
    Notes = 7810,
    Jump = 7811,
    View = 7812,
    Delete = 7813,
    Copy = 7814,
    Move = 7815,
    Extract = 7816,
    Rules = 7817,
    Reply = 7818,
    Forward = 7819,
    Refresh = 7820,
    Explore = 7821,
    Done = 7822,
    // Keys.
    Help = 7830,
    CommandList = 7831,
};
}

extern HWND MailboxWindow;
// MailboxWindowOpen (compose/compose_window.h) is 1 while the window is open.
// The folder last accepted in the folder tree; the tree goes back to it when the user stays.
extern std::string MailboxFolderPath;

// Opens the window modally over the owner on AppPaths.CurrentMailboxFolder; returns when it has
// closed.
void OpenMailboxWindow(HWND owner);

// Views the message of the row, then the rows the viewer asks for; marks each viewed message
// read (after more than 6 seconds or on any request) or replied, and its row "Del" on request.
void ViewSelectedMessages(int row, PreviewRequest request = {});
// Shows the buttons of the folder's kind and returns the number of its message files.
int CountMailboxFiles(const std::string& folder);
// 1 when the window may close or change folder: no marks, or the user agrees (the Delete
// command runs first when only "Del" marks are set).
int QuitCheckMarks();

// What views a message: the preview window unless a test puts its own viewer in.
void SetMailboxViewer(MessageViewer viewer);
// The clock of the 6-second read rule, in seconds; null puts the system clock back.
void SetMailboxViewingClock(double (*secondsNow)());
