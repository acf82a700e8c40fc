// The address book check of the black-list tools: 10,000 address book records (om-abook.dat)
// against a 50,000-line black list and 500 blocked domains, with the count of black-listed
// senders by domain and the offer, each file read once. Beside it the same work in Python 3 over
// the same files, when it is at hand (this program runs under Wine on the build machine); prints
// both figures and their ratio.
#include "host_peer.h"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/safe_write.h"
#include "contacts/address_book.h"
#include "contacts/black_list_check.h"
#include "contacts/black_list_tools.h"
#include "contacts/list_lines.h"

namespace {

struct Files {
    std::string book, black, domains;
};

Files MakeFiles() {
    Files f;
    for (int i = 0; i < 10000; ++i) {
        AddressRecord r = NewAddressRecord();
        // Every fifth contact writes from a domain that also sends spam: those domains are marked.
        const std::string domain = i % 5 == 0 ? "domain" + std::to_string(i / 5 % 50) + ".com" : "friends" + std::to_string(i % 300) + ".org";
        SetAddressField(r.ToAddress, "Friend" + std::to_string(i) + "@" + domain);
        SetAddressField(r.ToName, "Friend Number " + std::to_string(i));
        f.book += AddressRecordBytes(r);
    }
    for (int i = 0; i < 50000; ++i)
        f.black += BlackListLine("Spammer" + std::to_string(i) + "@Domain" + std::to_string(i % 900) + ".com",
                                 "Mon, 1 Jan 2024 10:00:00 +0100", "reply" + std::to_string(i) + "@example.com");
    for (int i = 0; i < 500; ++i) f.domains += BlockedDomainLine("blocked" + std::to_string(i) + ".net");
    return f;
}

// Best of three runs of what Start does between reading and showing: the three files read, the
// records taken apart, the check and the tally. Milliseconds.
double CheckMs(const std::string& folder, size_t& offered, BlackListCheckStop& stop) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string book, black, domains;
        ReadWholeFile(folder + "om-abook.dat", book);
        ReadWholeFile(folder + "om-black.dat", black);
        ReadWholeFile(folder + "om-dom.dat", domains);
        const BlackListCheckResult result = CheckBlackListTexts(CheckedBookEntries(book), black, domains);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        offered = result.Offer.size();
        stop = result.Stop;
    }
    return best;
}

// The same steps in Python 3, in its own process over the same files: best of three, in
// milliseconds, or a negative figure when it cannot run.
double PythonPeerMs(const std::string& hostFolder, size_t& offered) {
    const char* python = "Z:\\usr\\bin\\python3";
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) {
        std::printf("peer: python3 not found, no comparison\n");
        return -1;
    }
    const std::string scriptPath = hostFolder + "peer.py", resultPath = hostFolder + "result.txt";
    const std::string script =
        "import os, sys, time\n"
        "folder = sys.argv[2]\n"
        "def lines(data):\n"
        "    out = data.split(b'\\n')\n"
        "    if out and out[-1] == b'': out.pop()\n"
        "    return [l[:-1] if l.endswith(b'\\r') else l for l in out]\n"
        "best = 1e9\n"
        "for _ in range(3):\n"
        "    t0 = time.perf_counter()\n"
        "    book = open(folder + 'om-abook.dat', 'rb').read()\n"
        "    black = open(folder + 'om-black.dat', 'rb').read()\n"
        "    doms = open(folder + 'om-dom.dat', 'rb').read()\n"
        "    addresses = [book[i:i + 64].strip().lower() for i in range(0, len(book) // 768 * 768, 768)]\n"
        "    keys = [k for k in (l.split(b' ', 1)[0].strip().lower() for l in lines(black)) if k]\n"
        "    keyset = set(keys)\n"
        "    stop = any(b'@' in a and a in keyset for a in addresses)\n"
        "    blocked = set(l.lower() for l in lines(doms))\n"
        "    stop = stop or any(b'@' in a and a.split(b'@', 1)[1] in blocked for a in addresses)\n"
        "    tally = {}\n"
        "    for k in keys:\n"
        "        if b'@' in k:\n"
        "            d = k.split(b'@', 1)[1].strip()\n"
        "            if d: tally[d] = tally.get(d, 0) + 1\n"
        "    used = set(a.split(b'@', 1)[1] for a in addresses if b'@' in a)\n"
        "    entries = sorted((b'%6d %s' % (n, d) + (b' ~~~!~~~' if d in used else b'') for d, n in tally.items()), reverse=True)\n"
        "    offer = [(e[:6], e[6:]) for e in entries if b'~~~!~~~' not in e and e[:6] > b'     1']\n"
        "    best = min(best, time.perf_counter() - t0)\n"
        "open(sys.argv[1] + '.part', 'w').write('%.3f\\n%d\\n' % (best * 1000, len(offer)))\n"
        "os.replace(sys.argv[1] + '.part', sys.argv[1])\n";
    double ms = -1;
    if (!testing_support::WriteBytes("Z:" + scriptPath, script)) {
        std::printf("peer: cannot write the script\n");
        return ms;
    }
    const std::string command = std::string("/usr/bin/python3 \"") + scriptPath + "\" \"" + resultPath + "\" \"" + hostFolder + "\"";
    const std::string resultFile = "Z:" + resultPath;
    std::string result;
    if (!testing_support::StartHostCommand(command))
        std::printf("peer: python3 could not be started (error %lu)\n", GetLastError());
    else if (!testing_support::WaitForFile(resultFile, 120000) || !testing_support::ReadBytes(resultFile, result))
        std::printf("peer: python3 gave no result within two minutes\n");
    else if (const std::vector<double> figures = FiguresOfLines(result); figures.size() >= 2) {
        ms = figures[0];
        offered = static_cast<size_t>(figures[1]);
    }
    return ms;
}

}  // namespace

int main() {
    // A host folder, so that the peer reads the very same files.
    const std::string hostFolder = "/tmp/oml_bench_blacklist_" + std::to_string(GetCurrentProcessId()) + "/";
    const std::string folder = "Z:" + hostFolder;
    CreateDirectoryA(folder.c_str(), nullptr);
    const Files files = MakeFiles();
    WriteFileReplacing(folder + "om-abook.dat", files.book);
    WriteFileReplacing(folder + "om-black.dat", files.black);
    WriteFileReplacing(folder + "om-dom.dat", files.domains);

    size_t offered = 0;
    BlackListCheckStop stop = BlackListCheckStop::None;
    const double ours = CheckMs(folder, offered, stop);
    std::printf("black-list check: 10000 records (%zu bytes), 50000 black-list lines (%zu bytes), 500 blocked "
                "domains; checked and tallied in %.1f ms, %zu domains offered%s\n",
                files.book.size(), files.black.size(), ours, offered,
                stop == BlackListCheckStop::None ? "" : " (stopped at a conflict!)");
    size_t peerOffered = 0;
    const double peer = PythonPeerMs(hostFolder, peerOffered);
    if (peer > 0)
        std::printf("python3, same files and steps: %.1f ms, %zu domains offered; ratio ours/peer %.2f\n", peer,
                    peerOffered, ours / peer);
    testing_support::DeleteTree(folder);
    return stop == BlackListCheckStop::None && offered == 850 && (peer <= 0 || peerOffered == offered) ? 0 : 1;
}
