#pragma once
// Mailbox folders on disk: listing a folder into its index omail.idx, loading a message file.
#include <string>
#include <vector>

#include "mailbox/current_message.h"
#include "mailbox/index_file.h"

// The records of the folder last indexed, newest first (one folder at a time).
extern MailboxIndex MailboxIndexTable;
// The folder of the last RebuildMailboxIndex, with its trailing "\".
extern std::string LastIndexedFolder;

// Brings the folder's omail.idx up to date with the folder's message files, loads it into
// MailboxIndexTable and returns the record count. Opens only the files the index does not know
// yet (or whose size changed), reading no more than their first 8192 bytes (the head, never the
// whole file); deletes empty message files and omail.idb; gives sent copies without a read mark a
// marked, unique name.
size_t RebuildMailboxIndex(const std::string& folder);
// Why the last RebuildMailboxIndex could not write omail.idx (the old index then stays whole
// and the table still lists every message file); 0 when it wrote it or had nothing to write.
unsigned long MailboxIndexWriteError();
// The notice for an index that could not be written, with the system's reason.
std::string IndexNotWrittenText(const std::string& indexPath, unsigned long error);
// Frees the records and the order; the count stays as the list's row count.
void ReleaseMailboxIndexTable();
// How many message files the index code has opened, and how many of their bytes it has read,
// since the program started.
unsigned long MailboxIndexFilesOpened();
unsigned long long MailboxIndexBytesRead();

// Every file of a folder (read-only, hidden and system ones too), folders marked as such.
// False when the folder cannot be listed.
bool ListMailboxFolder(const std::string& folder, std::vector<MailboxFolderEntry>& entries);

// After a message file got a new name: the paths in its folder's omail.idx follow it.
void PatchMailboxIndex(const std::string& oldPath, const std::string& newPath);

// Reads a stored message file whole, byte for byte, into CurrentMessage (working copy, then raw
// text). False, with CurrentMessage emptied, when the file cannot be read.
bool LoadCurrentMessage(const std::string& path);
