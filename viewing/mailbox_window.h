#pragma once
// The mailbox window: one mailbox folder at a time in the message list, a folder tree to change
// it, the commands on marked messages and viewing with the preview window.
#include <windows.h>

#include "viewing/mailbox_grid.h"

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

// What other windows see of the mailbox window.
struct MailboxWindowShown {
    HWND window = nullptr;      // while it is open
    int MailboxWindowOpen = 0;  // 1 while it is open
};
extern MailboxWindowShown OpenMailbox;

// Opens the window modally over the owner on AppPaths.CurrentMailboxFolder; returns when it has
// closed.
void OpenMailboxWindow(HWND owner);

// The message list of an open mailbox window; null for another window.
MailboxList* MailboxListOf(HWND window);
