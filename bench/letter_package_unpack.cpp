// A letter package of 200 pictures and its page (made by gcab), unpacked with the system's
// cabinet library and its page cleaned, beside cabextract unpacking the same package on the host.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compose/letter_package.h"
#include "compose/letter_page.h"
#include "base/safe_write.h"
#include "support/host_commands.h"
#include "support/program_folder.h"

// Writes 200 made-up pictures, a page and a content.ini into a source folder, then has a host
// shell script pack them with gcab and time cabextract on the result. The same package is then
// unpacked here into a target folder, again five times, and the best times of both sides are
// compared. The script must finish first, since it makes both letter.omf and the peer's timings.
int main() {
    const std::string folder = testing_support::NewTempFolderPath("benchpkg");
    const std::string source = folder + "source\\", target = folder + "target\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(target.c_str(), nullptr);

    std::string page = "<html><head><META content=\"IncrediMail 1.0\" name=GENERATOR></head>\n"
                       "<BODY X-FDIS=\"1\" X-FVER=\"4.0\" text=black>\n<TD id=INCREDITEXTREGION>&nbsp;</TD>\n";
    std::string names = "flavor.htm content.ini";
    // A fixed seed gives the same picture bytes on every run. It carries on from one picture to
    // the next, so their contents differ.
    unsigned seed = 7;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "pic" + std::to_string(i) + ".gif";
        std::string bytes = "GIF89a";
        for (int k = 0; k < 20000; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The mask keeps six bits, so each byte is between 0 and 63.
            bytes += static_cast<char>((seed >> 16) & 0x3F);  // half compressible, like pictures in a package
        }
        testing_support::WriteBytes(source + name, bytes);
        page += "<IMG src=\"C:\\Pictures\\" + name + "\" designtimesp=\"" + std::to_string(i) + "\">\n";
        names += " " + name;
    }
    page += "</BODY></html>\n";
    testing_support::WriteBytes(source + "flavor.htm", page);
    testing_support::WriteBytes(source + "content.ini", "[x]\r\n");

    const std::string host = testing_support::HostPathOf(source);
    const int runs = 5;
    // Each pass removes the out folder before its clock starts, then appends one line of
    // microseconds to peer.txt (nanoseconds / 1000). The marker made.done is touched last, so the
    // timings are already written when it appears. The loop's five passes match runs above.
    testing_support::WriteBytes(source + "make.sh", "cd '" + host + "' && gcab -c -z letter.omf " + names +
                                                        "\nfor i in 1 2 3 4 5; do rm -rf out; s=$(date +%s%N); "
                                                        "cabextract -q -d out letter.omf; e=$(date +%s%N); "
                                                        "echo $(( (e - s) / 1000 )) >> peer.txt; done\n"
                                                        "touch '" + host + "made.done'\n");
    if (!testing_support::RunHostCommand("Z:\\bin\\sh " + host + "make.sh", source + "made.done", 300000)) {
        std::printf("letter package: gcab or cabextract did not finish\n");
        return 1;
    }

    double best = 1e30;
    size_t written = 0;
    for (int r = 0; r < runs; ++r) {
        // Emptied before the clock starts, so deleting the previous round's files is not counted.
        EmptyUnpackFolder(target);
        const auto t0 = std::chrono::steady_clock::now();
        const PackageUnpacking unpacked = UnpackPackageInto(source + "letter.omf", target);
        // Reading, cleaning and rewriting the page are timed too, work that cabextract's figure
        // does not include.
        std::string bytes;
        ReadWholeFile(target + "flavor.htm", bytes);
        WriteFileReplacing(target + "flavor.htm", CleanPackagePage(bytes));
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        written = unpacked.written.size();
    }
    std::string peerText;
    testing_support::ReadBytes(source + "peer.txt", peerText);
    double peer = 1e30;
    for (size_t at = 0; at < peerText.size();) {
        // A last line without a newline gives npos; substr then takes the rest and at moves to the
        // end, which stops the loop.
        const size_t end = peerText.find('\n', at);
        // Microseconds to milliseconds: a line of 12345 counts as 12.345 ms.
        peer = std::min(peer, std::atof(peerText.substr(at, end - at).c_str()) / 1000.0);
        at = end == std::string::npos ? peerText.size() : end + 1;
    }
    std::printf("letter package of 200 pictures: %zu files unpacked and the page cleaned in %.1f ms (best of %d)"
                " | cabextract %.1f ms | ratio %.2f (this program's time over cabextract's)\n",
                written, best, runs, peer, best / peer);
    testing_support::DeleteTree(folder);
    return 0;
}
