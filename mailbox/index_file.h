#pragma once
// A mailbox folder's index omail.idx and the names of message files: pure text work, no window
// or disk code, so that it also builds and runs natively.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Field widths of a MailboxIndexRecord; longer values are cut.
constexpr size_t IndexPathWidth = 255;
constexpr size_t IndexSizeWidth = 12;
constexpr size_t IndexCorrespondentWidth = 255;
constexpr size_t IndexSubjectWidth = 255;
constexpr size_t IndexDateWidth = 26;
constexpr size_t IndexSortKeyWidth = 26;

// One message of a folder. Every value is held cut to its width and free of control bytes;
// the index file and the grid use the values trimmed.
struct MailboxIndexRecord {
    std::string Path;           // folder (with its trailing "\") plus file name
    std::string SizeText;       // "12 K", "1,024 K"
    std::string Correspondent;  // the sender, or the addressee in sent folders and outbox pages
    std::string Subject;
    std::string DateText;       // "Jan 05, 2009. 14:22", "Unsent." for outbox pages
    std::string SortKey;        // "2009010514:22"; empty for outbox pages
};

// The records of a folder with their order (indices into Records, newest first). Count is the
// mailbox list's row count: it stays when the records are released.
struct MailboxIndex {
    std::vector<MailboxIndexRecord> Records;
    std::vector<size_t> Order;
    size_t Count = 0;
};

// Folder kinds, by text tests on the folder path.
bool IsOutboxIndexFolder(std::string_view folder);  // holds "\MAILBOX\OUTBOX\" (any case)
bool IsSentFolder(std::string_view folder);         // holds "\SENT\" (any case)
// Whether the index names a message file's addressee as its correspondent (messages of a sent
// folder and outbox pages) rather than its sender; the viewers then say "To: " for "From: ".
bool CorrespondentIsAddressee(std::string_view path);
// .eml, .nws and .mht everywhere, plus .htm in an outbox index folder.
bool IsMailboxMessageFile(std::string_view folder, std::string_view name);
// A file name without any folder part, device or stream, that the folder counts as a message.
bool IsPlainMessageFileName(std::string_view folder, std::string_view name);

// A message's size as every list shows it (the mailbox index and the main window's header
// rows): kilobytes rounded to the nearest (halves to even), at least 1, with "," between
// thousands, then " K".
std::string MessageSizeText(uint64_t octets);

// How much of a new message file the index reads: a first read of MessageHeadFirstRead bytes,
// and on to MessageHeadLimit only when the blank line after the head is not in them.
constexpr size_t MessageHeadLimit = 8192;
constexpr size_t MessageHeadFirstRead = 2048;
// The head of a message from its first bytes: cut just after the CR of its first blank line.
std::string MessageHeadOf(std::string_view firstBytes);

// Fills Correspondent, Subject, DateText and SortKey of a record whose Path is set, from the
// head of its file with the header functions; utcOffsetMinutes is the local time minus UTC.
void FillIndexRecord(MailboxIndexRecord& record, std::string_view folder, const std::string& head,
                     int utcOffsetMinutes);
// Cuts every field to its width and makes each control byte, and the grid's cell separator
// (character 255) in the text fields, a blank.
void CleanIndexRecord(MailboxIndexRecord& record);

// One line of omail.idx for a record, CR LF included. Double quotes in any field become "'".
std::string MailboxIndexLine(const MailboxIndexRecord& record);
// The whole of omail.idx: the records in the given order.
std::string SerializeMailboxIndex(const std::vector<MailboxIndexRecord>& records,
                                  const std::vector<size_t>& order);
// The records of an omail.idx text in file order. A line is taken only when it is exactly six
// double-quoted items separated by "," (blanks around them allowed) and its path is the folder
// plus a plain message file name; every other line is skipped and counted in `skipped`.
std::vector<MailboxIndexRecord> ParseMailboxIndex(std::string_view text, std::string_view folder,
                                                  size_t* skipped = nullptr);
// Record indices by SortKey, newest first; records without a key come last. Ties keep their
// record order.
std::vector<size_t> MailboxIndexOrder(const std::vector<MailboxIndexRecord>& records);
// The index text after a message file got a new name: every record path equal to oldPath
// (as a whole quoted item) becomes newPath.
std::string ReplaceIndexPath(std::string_view indexText, std::string_view oldPath,
                             std::string_view newPath);

// One file of a folder listing, with the file system's attribute bits.
constexpr uint32_t FolderEntryReadOnly = 0x1, FolderEntryHidden = 0x2, FolderEntrySystem = 0x4,
                   FolderEntryDirectory = 0x10;
struct MailboxFolderEntry {
    std::string Name;
    uint64_t Size = 0;
    uint32_t Attributes = 0;
};

// A folder's index brought up to date with a listing of the folder.
struct MailboxIndexMerge {
    // The indexed records whose files are still there, in index order, then one record per new
    // message file (Path and SizeText set), in listing order: .eml, .nws, .mht, then .htm.
    std::vector<MailboxIndexRecord> Records;
    // How many of Records came from the index (the rest are new files).
    size_t KnownCount = 0;
    // Records whose file must be read: the new ones, and known ones whose size text changed.
    std::vector<size_t> ToRead;
    // True when records were dropped or there was no index: the index must be written.
    bool Changed = false;
};
MailboxIndexMerge MergeMailboxListing(std::string_view folder,
                                      std::vector<MailboxIndexRecord> indexed, bool indexFound,
                                      const std::vector<MailboxFolderEntry>& listing);

// What opening a message file for the index gives: its length and the head of its first
// MessageHeadLimit bytes. Opened is false when the file could not be read.
struct MessageHeadRead {
    bool Opened = false;
    uint64_t Size = 0;
    std::string Head;
};
using MessageHeadReader = std::function<MessageHeadRead(const std::string& path)>;

// A folder's index brought up to date: the table to load, and what to do on disk.
struct MailboxIndexUpdate {
    MailboxIndex Table;
    bool WriteIndex = false;   // write IndexText as the new omail.idx
    bool DeleteIndex = false;  // no message left: omail.idx goes when it exists
    std::string IndexText;
    std::vector<std::string> DeleteFiles;  // empty message files, unless read-only, hidden or system
};
// The whole update of a folder's index from its listing. `indexText` is the content of the
// folder's omail.idx, null when there is none. Only the files that the index does not know
// yet, or whose size changed, are read through `readHead`. A new file that cannot be read is
// listed but left out of the file, so that the next listing tries it again.
MailboxIndexUpdate UpdateMailboxIndex(std::string_view folder, const std::string* indexText,
                                      const std::vector<MailboxFolderEntry>& listing,
                                      const MessageHeadReader& readHead, int utcOffsetMinutes);

// The new name of a sent copy that carries no read mark: "--", the old name without its last
// four characters, " ", the date as yyyymmdd, " " and the tenths of seconds since midnight,
// ".eml". Empty when the name needs no new one (not .eml, or it starts with "-" or "_").
std::string SentCopyFileName(std::string_view name, int year, int month, int day, long tenths);

// The name of a stored message file: "--09-01-05 1422333 Subject.eml" (flag "3" right after
// the time).
struct MessageFileName {
    char ReadMark = '-';     // "-" new, "_" read
    char RepliedMark = '-';  // "-" not replied, "_" replied
    int Year = 2000, Month = 1, Day = 1;  // the year is written with two digits
    int Hour = 0, Minute = 0, Second = 0;
    char FlagLetter = ' ';   // priority "1".."5", flag "A".."F", or " "
    std::string Subject;     // already made safe (MakeSafeSubjectName)
};
// Flag letters of the flag chooser.
constexpr char FlagRed = 'A', FlagGreen = 'B', FlagBlue = 'C', FlagYellow = 'D', FlagPink = 'E',
               FlagBlack = 'F', FlagNone = ' ';
// Whether the flag letter shows a picture in the list.
bool FlagLetterHasPicture(char flagLetter);

std::string FormatMessageFileName(const MessageFileName& name);
// A new message's name from its raw subject (made safe here) and the time of storing.
std::string NewMessageFileName(std::string subject, char flagLetter, int year, int month, int day,
                               int hour, int minute, int second, char repliedMark = '-');
// Reads the marks, date, time, flag and subject back; false when the name is not of that form.
bool ParseMessageFileName(std::string_view fileName, MessageFileName& name);
// The file name part of a path (after its last "\").
std::string_view FileNameOfPath(std::string_view path);
