#pragma once
// The mailbox list's pure side: folder kinds, list rows from index records, the marks of a
// message file name, the viewed-folders file, the command lists and the questions the window
// asks. Text in, text out; no window or disk code, so that it also builds and runs natively.
#include <string>
#include <string_view>
#include <vector>

#include "mailbox/index_file.h"

// The window's folder kinds, tested on the folder path in lower case: "\outbox\" first, then
// "\sent\".
enum class MailboxKind { Outbox, Sent, Other };
MailboxKind MailboxKindOf(std::string_view folder);
// The outbox or the sent folder: the list hides the extract and replied columns there.
bool IsSpecialMailboxFolder(std::string_view path);
// "\" plus the folder's own name in lower case, for the window's folder box.
std::string MailboxFolderLabel(std::string_view folder);
// The folder with one trailing "\".
std::string WithTrailingBackslash(std::string_view folder);

// The list's columns.
namespace MailboxColumn {
enum : int {
    Del = 1, Copy = 2, Move = 3, Extract = 4, Replied = 5, Open = 6, Flag = 7, Addressee = 8,
    Subject = 9, Size = 10, Date = 11, SortKey = 12, Path = 13, SizeKey = 14, FlagSort = 15,
};
}
constexpr int MailboxGridColumns = 15;
// The mark a mark column takes ("Del", "Copy", "Move", "Extr"); "" for other columns.
const char* MailboxMarkText(int column);

// The date as the list shows it: without its seconds when it holds more than one ":".
std::string ShownDateText(std::string_view dateText);
// The size text trimmed, put behind "000000000000" and cut to its last 12 characters.
std::string SizeSortKey(std::string_view sizeText);
// The text of one list row, columns 1 to 14 separated by the character 255: seven blank cells,
// then correspondent, subject, size, date, sort key, path and the size key.
std::string MailboxRowText(const MailboxIndexRecord& record);

// The file name of a path with the marks it lacks: one "-" in front for each of its first two
// characters that is neither "-" nor "_". The same path when nothing lacks.
std::string PathWithBothMarks(std::string_view path);
// The path with the character at `position` (from 1) of its file name replaced; the same path
// when the name is shorter.
std::string PathWithNameChar(std::string_view path, size_t position, char c);
// The character at `position` (from 1) of the path's file name; 0 when the name is shorter.
char NameCharOfPath(std::string_view path, size_t position);
// Positions in a message file name.
constexpr size_t ReadMarkPosition = 1, RepliedMarkPosition = 2, FlagLetterPosition = 18;

// The flag chooser's answer as a flag letter: 1 no flag (" "), 2 to 7 "A" to "F"; 0 for 0 (no
// change) and anything else.
char FlagLetterForChoice(int chosenFlag);
// The picture of a flag letter or priority digit in the list; "" when it has none.
const char* FlagPictureName(char flagLetter);
// The sort text of the flag column: the letter (or "Z" when it has no picture) and the row as
// five digits: a red flag in row 7 gives "A00007".
std::string FlagSortText(char flagLetter, int row);

// om_ifolders.dat, the folders messages were viewed from with their counts.
struct FolderUse {
    std::string Folder;  // lower case, no trailing "\" (a drive root keeps it)
    std::string Count;   // decimal text
};
// The folder of a message path: before the last "\", lower case, "c:" made "c:\".
std::string ViewedFolderOf(std::string_view path);
std::vector<FolderUse> ParseFolderUses(std::string_view text);
std::string FolderUsesText(const std::vector<FolderUse>& uses);
// The file after one more viewing from `folder`: its count goes up, or it joins with "1"; past
// ten folders the least-used of the first ten (the first of equals) is dropped.
std::string CountFolderUse(std::string_view text, const std::string& folder);

// The command list of a folder kind (names "01 - Copy", keys "Esc", "F10", "F2" or "") and what
// its numbers run.
enum class MailboxCommand { None, Copy, Delete, Done, Explore, Extract, Jump, Move, Notes, Refresh, Rules,
                            Send, ScreenShot, View };
struct MailboxCommandList {
    std::vector<std::string> Names;
    std::vector<std::string> Keys;
};
MailboxCommandList MailboxCommandsFor(MailboxKind kind);
MailboxCommand MailboxCommandForNumber(MailboxKind kind, int number);

// The questions and messages of the window and its commands.
std::string QuitAnywayQuestion(int marked);
std::string DeleteQuestion(int count);
std::string MissingFileMessage(std::string_view path);
// The destination of a copy or move: the folder (trimmed) plus the source from its last "\" on.
std::string CopyDestination(std::string_view folder, std::string_view source);
