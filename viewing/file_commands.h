#pragma once
// The mailbox window's commands on marked rows: Del, Copy, Move and Extract, and the shell's
// file operations they use.
#include <string>

// Moves the file to the Recycle Bin without asking.
void DeleteToRecycleBin(const std::string& path);
// Copies with the shell, which asks before it replaces a file and shows its own boxes. 1 when
// the shell reports success and nothing was cancelled, else 0.
int CopyFilesWithShell(const std::string& source, const std::string& destination);

// Deletes the rows marked "Del" to the Recycle Bin after one question. 0 when it stopped before
// the question (a marked file is missing, or a row is also marked to be copied or moved), else 1.
int DeleteMarkedMessages();
// Copies the rows marked "Copy" into a chosen folder; each row's mark becomes "O.K." or "Failed".
void CopyMarkedMessages();
// Moves the rows marked "Move" into a chosen folder, from the bottom row up; stops at the first
// failure with "Failed" in its row.
void MoveMarkedMessages();
// Saves the parts of the rows marked "Extr" into a chosen folder and shows that folder in the
// file picker; each row's mark becomes "OK" or "Failed".
void ExtractMarkedMessages();
