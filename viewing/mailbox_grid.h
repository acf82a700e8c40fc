#pragma once
// The mailbox window's message list: one row per message of the listed folder, filled from the
// folder's index. A message's read, replied and flag marks live in its file name; every change
// made here renames the file at once and patches the folder's omail.idx.
#include <windows.h>
#include <string>

#include "egrid32pro.h"

// The list (control MailboxWindowId::Grid of the mailbox window) and the row last clicked,
// right-clicked or chosen in it.
extern HWND MailboxGrid;
extern int MailboxGridRow;

// Formats the window's grid once (look, columns, headings) and fills it.
void BuildMailboxGrid(HWND window, int controlId);
// Lists the folder AppPaths.CurrentMailboxFolder names, newest first (the outbox oldest first).
// The address book is read at most once per fill; the sender of a "?" correspondent is looked
// up in its message file once per run.
void FillMailboxGrid();
// Every notification of the grid. Returns 0.
int MailboxGridClick(GridNotifyRecord* record);

// Gives a message file its new name and makes the rest follow: the index of its folder,
// CurrentFilePath when it named the file. The new path, or the old one when the file could not
// be renamed (a file of the new name is never replaced).
std::string RenameMessageFile(const std::string& oldPath, const std::string& newPath);

// Looks of a row from its file name: the open, replied and flag pictures and the bold addressee
// of a new message (all but the flag picture only outside the outbox and sent folders).
void DecorateMailboxRow(int row);

// Message files the list opened to look up "?" senders since the program started.
unsigned long MailboxGridFilesOpened();
// The open window's picture of that name (loaded at its first use).
HBITMAP MailboxPicture(const std::string& name);
// Frees the pictures of the window that closed.
void ReleaseMailboxPictures();
// How many pictures the open window has loaded from the resources.
int MailboxPictureLoads();
