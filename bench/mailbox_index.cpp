// Listing a mailbox folder of 10,000 messages: the first listing (every file read), a relisting
// of the unchanged folder, one after a file was deleted, and a rebuild without omail.idx.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "mailbox/mailbox_folders.h"

namespace {

// Fills a temporary folder with generated messages and times RebuildMailboxIndex on it in four
// states: new, unchanged, one file short, and with its index file deleted. Each run starts from
// the folder and index the previous one left, so the order of the steps matters. A bare loop of
// file reads gives a floor to compare the first listing with. At the end UpdateMailboxIndex runs
// on listings and heads held in memory, which shows the cost without the disk.
const int MessageCount = 10000;

void PutFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

std::string Message(int n) {
    char date[64];
    // Dates advance one minute per message: n = 1500 gives 2 Jan 01:00:17, since 1500 / 1440 = 1
    // and 1500 / 60 = 25, which wraps to hour 1. The last, 9999, falls on 7 Jan at 22:39:17.
    std::snprintf(date, sizeof date, "Thu, %d Jan 2009 %02d:%02d:17 +0100", 1 + n / 1440, (n / 60) % 24, n % 60);
    std::string text = "Return-Path: <s" + std::to_string(n) + "@example.com>\r\n"
                       "Received: from mx.example.com by pop.example.net; " + date + "\r\n"
                       "From: \"Sender " + std::to_string(n) + "\" <s" + std::to_string(n) + "@example.com>\r\n"
                       "To: reader@example.net\r\nSubject: =?iso-8859-1?Q?Message_n=B0_" + std::to_string(n) + "?=\r\n"
                       "Date: " + date + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n";
    // Bodies run from 4000 to 6999 bytes, and the lengths repeat every 3000 messages.
    return text + std::string(4000 + n % 3000, 'b');
}

template <class F>
double Millis(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The folder must end in a backslash, because the pattern and file names are appended directly.
// Subfolders are passed over, and RemoveDirectoryA succeeds only on an empty folder, so the files
// go first.
void RemoveFolder(const std::string& folder) {
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &f);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + f.cFileName).c_str());
        } while (FindNextFileA(h, &f));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "oml_bench_mailbox_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int n = 0; n < MessageCount; ++n) {
        char name[64];
        // The number is padded to six digits and followed by a literal 3: message 5000 becomes
        // "--09-01-05 0050003 Message 5000.eml". The floor loop and the deletion below rely on
        // this exact form.
        std::snprintf(name, sizeof name, "--09-01-05 %06d3 Message %d.eml", n, n);
        PutFile(folder + name, Message(n));
    }

    size_t count = 0;
    // The counters are running totals, so each step notes the value before it and prints the
    // difference.
    unsigned long opened = MailboxIndexFilesOpened();
    unsigned long long read = MailboxIndexBytesRead();
    double first = Millis([&] { count = RebuildMailboxIndex(folder); });
    std::printf("first listing of %d messages: %.1f ms (%lu files opened, %.0f bytes read per file, %zu records)\n",
                MessageCount, first, MailboxIndexFilesOpened() - opened,
                double(MailboxIndexBytesRead() - read) / MessageCount, count);

    // The floor under it: only opening, reading the first 2048 bytes of and closing each file, as a
    // bare loop over the same names (most of it is the platform's cost of opening a file).
    std::vector<std::string> names;
    // The paths are built outside the timed part, so the floor holds file calls only.
    for (int n = 0; n < MessageCount; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "--09-01-05 %06d3 Message %d.eml", n, n);
        names.push_back(folder + name);
    }
    double floor = Millis([&] {
        char buffer[2048];
        for (const std::string& path : names) {
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            DWORD got = 0;
            if (file != INVALID_HANDLE_VALUE) {
                ReadFile(file, buffer, sizeof buffer, &got, nullptr);
                CloseHandle(file);
            }
        }
    });
    std::printf("floor: open, read 2048 bytes and close each file: %.1f ms (first listing / floor %.2f)\n", floor,
                first / floor);

    opened = MailboxIndexFilesOpened();
    double again = Millis([&] { count = RebuildMailboxIndex(folder); });
    std::printf("relisting the unchanged folder: %.1f ms (%lu files opened)\n", again, MailboxIndexFilesOpened() - opened);

    // This is the name the format above gives for n = 5000; if the format changes, this literal
    // must change with it.
    DeleteFileA((folder + "--09-01-05 0050003 Message 5000.eml").c_str());
    opened = MailboxIndexFilesOpened();
    double dropped = Millis([&] { count = RebuildMailboxIndex(folder); });
    std::printf("relisting after one file was deleted: %.1f ms (%lu files opened, %zu records)\n", dropped,
                MailboxIndexFilesOpened() - opened, count);

    DeleteFileA((folder + "omail.idx").c_str());
    opened = MailboxIndexFilesOpened();
    double rebuilt = Millis([&] { count = RebuildMailboxIndex(folder); });
    std::printf("rebuild without omail.idx: %.1f ms (%lu files opened)\n", rebuilt, MailboxIndexFilesOpened() - opened);

    // The same work without the disk: parsing, merging, header fields, ordering and writing.
    std::vector<MailboxFolderEntry> listing;
    std::vector<std::string> heads;
    for (int n = 0; n < MessageCount; ++n) {
        listing.push_back({"m" + std::to_string(n) + ".eml", 5000, 0});
        // Heads are cut out beforehand, so the in-memory timing does not include MessageHeadOf.
        heads.push_back(MessageHeadOf(Message(n)));
    }
    MessageHeadReader reader = [&](const std::string& path) {
        MessageHeadRead r;
        r.Opened = true;
        r.Size = 5000;
        // Turns a listed name back into its index: "m123.eml" loses its first letter and stoi
        // stops at the dot, giving 123. The names in listing must therefore keep one letter before
        // the number.
        r.Head = heads[std::stoi(std::string(FileNameOfPath(path)).substr(1))];
        return r;
    };
    MailboxIndexUpdate update;
    // The null pointer stands for no earlier index, so this run builds one from nothing; the next
    // is handed the text this one produced.
    double pure = Millis([&] { update = UpdateMailboxIndex(folder, nullptr, listing, reader, 0); });
    // A copy, because the second run assigns over update while its input text is still needed for
    // the size printed below.
    std::string text = update.IndexText;
    double pureAgain = Millis([&] { update = UpdateMailboxIndex(folder, &text, listing, reader, 0); });
    std::printf("in memory: new index of %d messages %.1f ms, relisting %.1f ms (%zu bytes of omail.idx)\n",
                MessageCount, pure, pureAgain, text.size());

    RemoveFolder(folder);
    return 0;
}
