#pragma once
// The mailbox window's commands on marked rows of its list: Del, Copy, Move and Extract.
#include "viewing/mailbox_grid.h"

// Deletes the rows marked "Del" to the Recycle Bin after one question. 0 when it stopped before
// the question (a marked file is missing, or a row is also marked to be copied or moved), else 1.
int DeleteMarkedMessages(MailboxList& list);
// Copies the rows marked "Copy" into a chosen folder; each row's mark becomes "O.K." or "Failed".
void CopyMarkedMessages(MailboxList& list);
// Moves the rows marked "Move" into a chosen folder, from the bottom row up; stops at the first
// failure with "Failed" in its row.
void MoveMarkedMessages(MailboxList& list);
// Saves the parts of the rows marked "Extr" into a chosen folder and shows that folder in the
// file picker; each row's mark becomes "OK" or "Failed".
void ExtractMarkedMessages(MailboxList& list);
