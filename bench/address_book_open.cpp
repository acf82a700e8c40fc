// Opening the address book window on 10,000 records in three om-abook*.dat files, after the lookup
// that picks the file (as the compose window's does), and typing a four-letter search into it.
// Beside them, as the floor of reading and ordering the records, the host's `sort` by the name
// column over the three files and `grep` of the four letters in the names, and the ratios.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "base/paths.h"
#include "base/safe_write.h"
#include "contacts/address_book.h"
#include "contacts/address_book_window.h"
#include "egrid32pro.h"
#include "host_peer.h"
#include "support/dialog_fixture.h"
#include "support/host_commands.h"
#include "support/modal_driver.h"
#include "support/program_folder.h"

namespace {

const int RecordTotal = 10000;
const char* const Files[3] = {"om-abook.dat", "om-abook2.dat", "om-abook-old.dat"};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The host's sort and grep over the three files, best of three each: their milliseconds, or
// negative figures when they could not run.
std::pair<double, double> HostPeerMs(const std::string& hostFolder, const std::string& letters) {
    std::string files;
    for (const char* f : Files) files += " '" + hostFolder + "/" + f + "'";
    return BestHostMs("abook", "env LC_ALL=C sort -f -k1.65,1.128" + files,
                      "env LC_ALL=C grep -ci '^.\\{64\\}" + letters + "'" + files);
}

void Ratio(const char* what, double ours, double peer) {
    if (peer > 0) std::printf("  %-34s %9.1f ms | %9.1f ms | ratio %6.1f\n", what, ours, peer, ours / peer);
}

}  // namespace

int main() {
    testdlg::InitToolkit();
    REGISTEREGPCLASS("EGRID32");
    const std::string hostFolder = "/tmp/oml_bench_abook_" + std::to_string(GetCurrentProcessId());
    const std::string folder = "Z:\\tmp\\oml_bench_abook_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ProgramFolder = folder;
    AppPaths.PhotoFolder = folder;

    // Record n lives in file n % 3; each file in name order, as start-up leaves it.
    std::string books[3];
    for (int n = 0; n < RecordTotal; ++n) {
        char name[32], address[48];
        std::snprintf(name, sizeof name, "%c%c%c%c Person %05d", 'a' + n % 26, 'a' + n / 26 % 26, 'a' + n / 676 % 26,
                      'a' + n % 7, n);
        std::snprintf(address, sizeof address, "person%05d@example.org", n);
        AddressRecord r = NewAddressRecord();
        SetAddressField(r.ToAddress, address);
        SetAddressField(r.ToName, name);
        SetAddressField(r.ToNickName, "Person");
        SetAddressField(r.SenderAddress, n % 5 ? "me@home.example" : "me@work.example");
        SetAddressField(r.PhotoFile, n % 4 ? "No Photo" : "");
        books[n % 3] += AddressRecordBytes(r);
    }
    for (int i = 0; i < 3; ++i) {
        WriteFileReplacing(folder + Files[i], books[i]);
        AppPaths.AddressBookPath = folder + Files[i];
        SortAddressBook();
    }

    // The lookup reads the files until it finds the address; the window then lists that file.
    auto start = std::chrono::steady_clock::now();
    const int found = FindAddressBookRecord("PERSON00004@example.org");
    const double lookupMs = MsSince(start);

    const std::string letters = "mbad";
    double openMs = 0, typeMs = 0;
    int rows = 0;
    start = std::chrono::steady_clock::now();
    {
        ModalDriver driver(3148, [&](HWND w) {
            openMs = MsSince(start);
            rows = static_cast<int>(SendMessageA(GetDlgItem(w, 3148), GM_GET_ROW_COUNT, 0, 0));
            const auto typing = std::chrono::steady_clock::now();
            for (size_t i = 1; i <= letters.size(); ++i)
                SendDlgItemMessageA(w, 3117, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(letters.substr(0, i).c_str()));
            typeMs = MsSince(typing);
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(3142, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, 3142)));
        });
        ShowAddressBook(nullptr, {});
    }
    std::printf("address book: lookup over three files %.1f ms (record %d of %s); window open on %d rows %.1f ms; "
                "four-letter search %.1f ms\n",
                lookupMs, found, AppPaths.AddressBookPath.c_str(), rows, openMs, typeMs);

    // The window rewrote the file it listed (empty photos); the peers read the three files as they are.
    const auto [sortMs, grepMs] = HostPeerMs(hostFolder, letters);
    if (sortMs > 0) {
        std::printf("                                      ours | host peer\n");
        Ratio("open (sort by name, 3 files)", lookupMs + openMs, sortMs);
        Ratio("search (grep of the letters)", typeMs, grepMs);
    }
    for (const char* f : Files) DeleteFileA((folder + f).c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}
