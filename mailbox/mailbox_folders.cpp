/*
 * Brings a mail folder's index file into step with what is on disk and holds the resulting table
 * in memory, one folder at a time. RebuildMailboxIndex drives the work: it lists the folder,
 * renames sent copies where needed, hands the old index text and the listing to
 * UpdateMailboxIndex, then carries out the deletions and the write that come back. Message heads
 * are read through a callback, so UpdateMailboxIndex decides which files get opened. The table,
 * LastIndexedFolder and the counters are plain globals without a lock, so calls must not overlap
 * between threads.
 */
#include "mailbox/mailbox_folders.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "base/files.h"
#include "base/paths.h"
#include "text/text_util.h"
#include "base/safe_write.h"

MailboxIndex MailboxIndexTable;
std::string LastIndexedFolder;

namespace {

// Running totals for the life of the process; a rebuild adds to them and does not reset them.
unsigned long filesOpened = 0;
unsigned long long bytesRead = 0;
// Why the last listing could not write its folder's index; 0 when it could or had nothing to write.
unsigned long LastIndexWriteError = 0;

// The sharing flags let other programs write, rename or delete the file while it is open here.
HANDLE OpenForReading(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Opens a message file for the index: its length (the listing's, when the folder listing gave
// one; else asked of the file) and its head, read with one small read and read on to
// MessageHeadLimit bytes only when the blank line after the head is not in it.
MessageHeadRead ReadMessageHead(const std::string& path, const uint64_t* listedSize) {
    MessageHeadRead result;
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return result;
    ++filesOpened;
    uint64_t size = 0;
    bool ok = true;
    if (listedSize) {
        size = *listedSize;
    } else {
        LARGE_INTEGER length{};
        ok = GetFileSizeEx(file, &length) != 0;
        size = static_cast<uint64_t>(length.QuadPart);
    }
    char buffer[MessageHeadLimit];
    size_t done = 0;
    // An empty file, or one whose length could not be asked, wants 0 bytes and skips the loop.
    size_t want = ok ? static_cast<size_t>(std::min<uint64_t>(size, MessageHeadFirstRead)) : 0;
    while (ok && done < want) {
        DWORD got = 0;
        ok = ReadFile(file, buffer + done, static_cast<DWORD>(want - done), &got, nullptr) != 0;
        // The file ended before its expected length, for example because it shrank after the
        // listing. That is no failure: the shorter head is used with the size known before.
        if (got == 0) break;
        done += got;
        // The first read is full and holds no blank line, so the target grows to the buffer or the
        // file size, whichever is smaller. This happens at most once, because after it either the
        // buffer is full or the file is used up.
        if (done == want && want < sizeof buffer && size > want &&
            std::string_view(buffer, done).find("\r\n\r\n") == std::string_view::npos)
            want = static_cast<size_t>(std::min<uint64_t>(size, sizeof buffer));
    }
    CloseHandle(file);
    bytesRead += done;
    if (ok) {
        result.Opened = true;
        result.Size = size;
        result.Head = MessageHeadOf(std::string_view(buffer, done));
    }
    return result;
}

// Sent copies that carry no read mark get one, in a name unique to a tenth of a second.
void MarkSentCopies(const std::string& folder, std::vector<MailboxFolderEntry>& listing) {
    for (MailboxFolderEntry& e : listing) {
        if (e.Attributes & FolderEntryDirectory) continue;
        SYSTEMTIME now;
        GetLocalTime(&now);
        // Tenths of a second since local midnight: 01:02:03.450 gives ((1*60+2)*60+3)*10+4 =
        // 37234.
        long tenths = ((now.wHour * 60L + now.wMinute) * 60L + now.wSecond) * 10L + now.wMilliseconds / 100;
        std::string name = SentCopyFileName(e.Name, now.wYear, now.wMonth, now.wDay, tenths);
        if (name.empty()) continue;
        // The entry takes the new name only after the move succeeded, so the listing still matches
        // the disk when a rename fails, as it does when the target name exists.
        if (MoveFileA((folder + e.Name).c_str(), (folder + name).c_str())) e.Name = name;
    }
}

}  // namespace

unsigned long MailboxIndexFilesOpened() { return filesOpened; }
unsigned long long MailboxIndexBytesRead() { return bytesRead; }

bool ListMailboxFolder(const std::string& folder, std::vector<MailboxFolderEntry>& entries) {
    entries.clear();
    std::string base = folder;
    if (base.empty() || base.back() != '\\') base += '\\';
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((base + "*").c_str(), &found);
    // "File not found" means the folder is there but has no entries, so it counts as a complete,
    // empty listing; another error is a failure.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        MailboxFolderEntry e;
        e.Name = name;
        e.Size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        e.Attributes = found.dwFileAttributes;
        entries.push_back(std::move(e));
    } while (FindNextFileA(find, &found));
    // FindNextFileA returns false both at the end and on an error. The error code tells them apart
    // and must be read before FindClose can change it.
    bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return complete;
}

void ReleaseMailboxIndexTable() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<MailboxIndexRecord>().swap(MailboxIndexTable.Records);
    std::vector<size_t>().swap(MailboxIndexTable.Order);
}

unsigned long MailboxIndexWriteError() { return LastIndexWriteError; }

std::string IndexNotWrittenText(const std::string& indexPath, unsigned long error) {
    return "The index file\r\n" + indexPath + "\r\ncould not be written...\r\n\r\n" + SystemErrorText(error) +
           "\r\n\r\nThe old index is kept as it was; the list shows the folder's messages.";
}

size_t RebuildMailboxIndex(const std::string& folder) {
    // Emptied first, so a folder that cannot be listed leaves an empty table and a count of 0.
    MailboxIndexTable = MailboxIndex();
    LastIndexWriteError = 0;
    std::string base = folder;
    if (base.empty() || base.back() != '\\') base += '\\';
    LastIndexedFolder = base;
    DeleteFileA((base + "omail.idb").c_str());

    // A folder that cannot be listed keeps its index as it is.
    std::vector<MailboxFolderEntry> listing;
    if (!ListMailboxFolder(base, listing)) return 0;
    // Must come before the sizes are gathered and the index is updated, since both take their
    // names from the listing.
    if (IsSentFolder(base)) MarkSentCopies(base, listing);

    const std::string indexPath = base + "omail.idx";
    std::string indexText;
    bool indexFound = ReadWholeFile(indexPath, indexText);
    // The listing already holds each file's size: no file is asked for it again.
    std::unordered_map<std::string, uint64_t> listedSizes;
    listedSizes.reserve(listing.size());
    // The keys are full paths because readHead is asked by path. A path not found here makes
    // ReadMessageHead ask the file for its length.
    for (const MailboxFolderEntry& e : listing) listedSizes.emplace(base + e.Name, e.Size);
    auto readHead = [&](const std::string& path) {
        auto listed = listedSizes.find(path);
        return ReadMessageHead(path, listed == listedSizes.end() ? nullptr : &listed->second);
    };
    // A null index text says that no index could be read, which differs from an index that is
    // empty.
    MailboxIndexUpdate update = UpdateMailboxIndex(base, indexFound ? &indexText : nullptr, listing,
                                                   readHead, UtcOffsetMinutes);
    for (const std::string& path : update.DeleteFiles) {
        // The wait comes before each deletion, so ten files add a second to the rebuild.
        Sleep(100);
        DeleteFileA(path.c_str());
    }
    if (update.DeleteIndex) DeleteFileA(indexPath.c_str());
    LastIndexWriteError = 0;
    if (update.WriteIndex && !WriteFileReplacing(indexPath, update.IndexText)) LastIndexWriteError = GetLastError();
    // The table is taken over whether or not the write succeeded, so the caller can show the
    // messages and report the error separately.
    MailboxIndexTable = std::move(update.Table);
    return MailboxIndexTable.Count;
}

void PatchMailboxIndex(const std::string& oldPath, const std::string& newPath) {
    size_t slash = oldPath.rfind('\\');
    if (slash == std::string::npos) return;
    // The index path keeps the slash: "C:\M\a.htm" leads to "C:\M\omail.idx". A path without a
    // slash names no folder and is left alone.
    const std::string indexPath = oldPath.substr(0, slash + 1) + "omail.idx";
    std::string text;
    if (!ReadWholeFile(indexPath, text)) return;
    std::string patched = ReplaceIndexPath(text, oldPath, newPath);
    // An index that does not mention the old path is not rewritten.
    if (patched != text) WriteFileReplacing(indexPath, patched);
}

bool LoadCurrentMessage(const std::string& path) {
    // The file is read into a local string first, so a failed read cannot leave half a message as
    // the current one.
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        ClearCurrentMessage();
        return false;
    }
    SetCurrentMessageText(std::move(bytes));
    return true;
}
