// One header check's worth of sender lookups: 2,000 senders against a 50,000-line black list,
// a 10,000-line white list and a blocked-domain list, the lists read once for the whole check.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "base/paths.h"
#include "contacts/address_book.h"
#include "contacts/sender_lists.h"
#include "base/safe_write.h"

namespace {

// Milliseconds from counter reading a to b, with f the ticks per second. At 10,000,000 ticks per
// second, 25,000 ticks give 2.5 ms; working in double keeps the fraction.
double Ms(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& f) {
    return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

}  // namespace

int main() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA's result ends in a backslash, so the name can follow directly. The process id
    // keeps two runs at the same time out of each other's files.
    std::string folder = std::string(temp) + "oml_bench_lists_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string blackPath = folder + "om-black.dat", whitePath = folder + "om-white.dat", domainPath = folder + "om-dom.dat";

    std::string black, white, domains;
    for (int i = 0; i < 50000; ++i)
        black += BlackListLine("Spammer" + std::to_string(i) + "@Domain" + std::to_string(i % 900) + ".com",
                               "Mon, 1 Jan 2024 10:00:00 +0100", "reply" + std::to_string(i) + "@example.com");
    for (int i = 0; i < 10000; ++i)
        white += WhiteListLine("friend" + std::to_string(i) + "@example.org", "Friend " + std::to_string(i));
    for (int i = 0; i < 500; ++i) domains += BlockedDomainLine("blocked" + std::to_string(i) + ".net");
    // All three files are written before the clock starts, so only reading them is timed.
    WriteFileReplacing(blackPath, black);
    WriteFileReplacing(whitePath, white);
    WriteFileReplacing(domainPath, domains);

    std::vector<std::string> senders;
    for (int i = 0; i < 2000; ++i) {
        // Four kinds of sender in turn, 500 of each: black-listed, white-listed, from a blocked
        // domain and unknown. The first three differ from the stored lines in case, and the
        // white-listed ones also have spaces around them, so they are found only if the lookup
        // overlooks both.
        switch (i % 4) {
        case 0: senders.push_back("SPAMMER" + std::to_string(i * 25) + "@domain" + std::to_string(i * 25 % 900) + ".com"); break;
        // The highest i here is 1997, so i * 5 reaches 9,985, still within the 10,000 white-list
        // lines.
        case 1: senders.push_back(" Friend" + std::to_string(i * 5) + "@Example.org "); break;
        case 2: senders.push_back("someone@Blocked" + std::to_string(i % 500) + ".net"); break;
        default: senders.push_back("stranger" + std::to_string(i) + "@nowhere.com"); break;
        }
    }

    LARGE_INTEGER f, a, b, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    SenderLists lists;
    lists.LoadFiles(blackPath, whitePath, domainPath);
    QueryPerformanceCounter(&b);
    int blackHits = 0, domainHits = 0, whiteHits = 0;
    for (const std::string& sender : senders) {
        // BlackHit answers for both the black list and the blocked domains. The white list is
        // searched only when neither matches, so a sender is counted at most once.
        SenderListHit hit = lists.BlackHit(sender);
        if (hit == SenderListHit::BlackList) ++blackHits;
        else if (hit == SenderListHit::BlockedDomain) ++domainHits;
        else if (lists.WhiteHit(sender) == SenderListHit::WhiteList) ++whiteHits;
    }
    QueryPerformanceCounter(&c);
    std::printf("sender lists: load %zu + %zu + %zu bytes in %.1f ms; 2000 senders looked up in %.2f ms "
                "(black %d, blocked domain %d, white %d); total %.1f ms\n",
                black.size(), white.size(), domains.size(), Ms(a, b, f), Ms(b, c, f), blackHits, domainHits,
                whiteHits, Ms(a, c, f));

    // Reads the same file without building any lookup, to show how much of the load time above is
    // plain reading. The file has been read once already, so Windows may serve it from its cache.
    QueryPerformanceCounter(&a);
    std::string bytes;
    ReadWholeFile(blackPath, bytes);
    QueryPerformanceCounter(&b);
    std::printf("reading the black list alone: %.1f ms\n", Ms(a, b, f));

    // One CheckBlackList-style lookup reads the files afresh, as a click on a header row does.
    QueryPerformanceCounter(&a);
    const int single = 20;
    int found = 0;
    // The comparison adds 0 or 1. This sender is on neither list, so found should stay 0 and both
    // lists have to be searched to the end.
    for (int i = 0; i < single; ++i)
        found += FindInBlackLists("stranger@nowhere.com", blackPath, domainPath).Hit != SenderListHit::None;
    QueryPerformanceCounter(&b);
    std::printf("single lookup reading the files: %.2f ms each (%d found)\n", Ms(a, b, f) / single, found);

    // The same 2,000 senders against 10,000 address book records in two om-abook files, each file
    // read once into the index.
    ProgramFolder = folder;
    for (int file = 0; file < 2; ++file) {
        std::string book;
        for (int i = file; i < 10000; i += 2) {
            AddressRecord record = NewAddressRecord();
            SetAddressField(record.ToAddress, "friend" + std::to_string(i * 3) + "@example.org");
            SetAddressField(record.ToName, "Friend " + std::to_string(i));
            book += AddressRecordBytes(record);
        }
        WriteFileReplacing(folder + (file ? "om-abook2.dat" : "om-abook.dat"), book);
    }
    QueryPerformanceCounter(&a);
    AddressBookIndex index;
    // Takes no path, so ProgramFolder has to point at the temporary folder by now.
    LoadAddressBookIndex(index);
    QueryPerformanceCounter(&b);
    int known = 0;
    // Only the friend senders can match, and of those only numbers divisible by 3: the sender at i
    // = 9 is friend45, which is record 15. That makes 166 known if Find overlooks case and outer
    // spaces.
    for (const std::string& sender : senders) known += index.Find(sender) != nullptr;
    QueryPerformanceCounter(&c);
    std::printf("address book: index of %zu addresses in %.1f ms; 2000 senders looked up in %.2f ms (%d known)\n",
                index.Entries.size(), Ms(a, b, f), Ms(b, c, f), known);
    QueryPerformanceCounter(&a);
    for (int i = 0; i < single; ++i) found += FindAddressBookRecord("stranger@nowhere.com") != 0;
    QueryPerformanceCounter(&b);
    std::printf("single address book lookup reading the files: %.2f ms each\n", Ms(a, b, f) / single);
    DeleteFileA((folder + "om-abook.dat").c_str());
    DeleteFileA((folder + "om-abook2.dat").c_str());

    DeleteFileA(blackPath.c_str());
    DeleteFileA(whitePath.c_str());
    DeleteFileA(domainPath.c_str());
    // Removes only an empty folder, so all five files have to be deleted first.
    RemoveDirectoryA(folder.c_str());
    return 0;
}
