// The picker's listing of a folder of 10,000 files, half of them small pictures: without omail.db
// (every picture opened and measured, the database written) and with a valid one (read, compared
// with one search of the folder, no picture opened); then one sort by extension over all names.
// Beside them, as the floor of what reading the folder costs, `ls -l` and `find -printf` of the
// host over the same folder, and the ratios.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "accessories/picker_files.h"
#include "accessories/rec_picture.h"
#include "accessories/speed_read.h"
#include "host_peer.h"
#include "support/host_commands.h"
#include "support/program_folder.h"

namespace {

const int FileCount = 10000;

void PutFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

std::string Be32(unsigned v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// File n: a PNG, a GIF or a JPEG for even n, a text, a sound or a zip for odd n.
std::pair<std::string, std::string> FileOf(int n) {
    char name[64];
    const unsigned w = 16 + n % 300, h = 16 + n % 200;
    switch (n % 6) {
        case 0:
            std::snprintf(name, sizeof name, "Picture %05d.png", n);
            return {name, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + Be32(w) + Be32(h) + std::string(200, '\0')};
        case 2:
            std::snprintf(name, sizeof name, "icon_%05d.gif", n);
            return {name, "GIF89a" + std::string{char(w), char(w >> 8), char(h), char(h >> 8)} + std::string(300, '\0')};
        case 4:
            std::snprintf(name, sizeof name, "photo-%05d.jpg", n);
            return {name, std::string(reinterpret_cast<const char*>(RecPicture), RecPictureSize)};
        case 1:
            std::snprintf(name, sizeof name, "notes %05d.txt", n);
            return {name, std::string(100 + n % 5000, 't')};
        case 3:
            std::snprintf(name, sizeof name, "tune%05d.mid", n);
            return {name, std::string(2000 + n % 3000, 'm')};
        default:
            std::snprintf(name, sizeof name, "Archive %05d.zip", n);
            return {name, std::string(700 + n % 9000, 'z')};
    }
}

template <class F>
double Millis(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `ls -l` and `find -printf` over the folder (a host path), best of three each, timed by the host
// shell: their milliseconds, or negative figures when they could not run.
std::pair<double, double> HostListingMs(const std::string& hostFolder) {
    return BestHostMs("picker", "ls -l '" + hostFolder + "'",
                      "find '" + hostFolder + "' -maxdepth 1 -type f -printf '%f %s\\n'");
}

void Ratio(const char* what, double ours, double peer) {
    if (peer > 0) std::printf("  %-34s %9.1f ms | %9.1f ms | ratio %6.1f\n", what, ours, peer, ours / peer);
}

}  // namespace

int main() {
    // A folder the host's programs see under the same path: Z: is the host's root under Wine.
    const std::string hostFolder = "/tmp/oml_bench_picker_" + std::to_string(GetCurrentProcessId());
    const std::string folder = "Z:\\tmp\\oml_bench_picker_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    int pictures = 0;
    std::vector<std::string> names;
    for (int n = 0; n < FileCount; ++n) {
        const auto [name, bytes] = FileOf(n);
        PutFile(folder + name, bytes);
        names.push_back(name);
        pictures += n % 2 == 0;
    }
    const std::string filter = ".***.zip";
    const std::string database = folder + "omail.db";

    // Without omail.db: best of three, the database deleted before each.
    double measured = 1e300;
    unsigned long opened = 0;
    size_t listed = 0;
    for (int i = 0; i < 3; ++i) {
        SetFileAttributesA(database.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(database.c_str());
        std::string f = folder;
        const unsigned long before = SpeedReadPicturesOpened();
        measured = std::min(measured, Millis([&] { listed = BuildSpeedReadFile(f, filter, folder).size(); }));
        opened = SpeedReadPicturesOpened() - before;
    }
    std::printf("listing %d files (%d pictures) without omail.db: %.1f ms (%zu listed, %lu pictures opened)\n",
                FileCount, pictures, measured, listed, opened);

    // With the valid database the last listing wrote.
    double read = 1e300;
    std::vector<PickerEntry> entries;
    for (int i = 0; i < 3; ++i) {
        std::string f = folder;
        const unsigned long before = SpeedReadPicturesOpened();
        read = std::min(read, Millis([&] { entries = BuildSpeedReadFile(f, filter, folder); }));
        opened = SpeedReadPicturesOpened() - before;
    }
    std::printf("listing the same folder with a valid omail.db: %.1f ms (%zu listed, %lu pictures opened)\n", read,
                entries.size(), opened);

    // One sort by extension, as the header click does it: a key per row, then the rows by key.
    std::vector<std::pair<std::string, size_t>> keys;
    const double sort = Millis([&] {
        keys.clear();
        keys.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(PickerSortKey(entries[i].Name), i);
        std::sort(keys.begin(), keys.end());
    });
    std::printf("sort by extension of %zu names: %.1f ms (first \"%s\", last \"%s\")\n", keys.size(), sort,
                keys.empty() ? "" : entries[keys.front().second].Name.c_str(),
                keys.empty() ? "" : entries[keys.back().second].Name.c_str());

    const auto [ls, find] = HostListingMs(hostFolder);
    if (ls > 0 && find > 0) {
        std::printf("the floor on the same folder (ratio: this program over the host program, below 1: faster):\n");
        std::printf("  %-34s %12s | %12s\n", "", "this program", "host");
        Ratio("without omail.db / ls -l", measured, ls);
        Ratio("without omail.db / find -printf", measured, find);
        Ratio("with omail.db / ls -l", read, ls);
        Ratio("with omail.db / find -printf", read, find);
    }

    SetFileAttributesA(database.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(database.c_str());
    for (const std::string& name : names) DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}
