// Unpacking a 20 MB message with ten binary parts, the time per megabyte for messages from 5 to
// 40 MB (flat when the walk is one pass), and Debian's ripmime on the same file when it is
// installed, with the ratio of the two times (this program runs under Wine on the build machine;
// ripmime is a host program). Beside them two floors: the same unpacking with the files kept in
// memory (decoding and the walk alone), and the same bytes written to as many new files with one
// WriteFile each (what creating and writing the files costs under Wine).
#include "host_peer.h"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "decode/codecs.h"
#include "decode/mime.h"

namespace {

// A message with an HTML body and `parts` binary attachments of `partBytes` bytes each.
std::string BuildMessage(int parts, size_t partBytes) {
    std::mt19937 rng(20070305);
    std::string m =
        "From: bench@example.com\r\nTo: you@example.com\r\nSubject: Ten binary parts\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"----=_NextPart_000_0001\"\r\n\r\n"
        "This is a multi-part message in MIME format.\r\n\r\n------=_NextPart_000_0001\r\n"
        "Content-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        "<html><body><p>Ten files for you.=20See below.</p></body></html>\r\n\r\n";
    std::string bytes(partBytes, '\0');
    for (int i = 0; i < parts; ++i) {
        for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
        std::string b64 = Base64Encode(bytes);
        m += "------=_NextPart_000_0001\r\nContent-Type: application/octet-stream; name=\"part" + std::to_string(i) +
             ".bin\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"part" +
             std::to_string(i) + ".bin\"\r\n\r\n";
        for (size_t k = 0; k < b64.size(); k += 76) m += b64.substr(k, 76) + "\r\n";
        m += "\r\n";
    }
    m += "------=_NextPart_000_0001--\r\n";
    return m;
}

std::string TempPath() {
    char buffer[MAX_PATH];
    GetTempPathA(MAX_PATH, buffer);
    return buffer;
}

void EmptyFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

// Files kept in memory: each name and its bytes, in the order made.
struct MemoryFiles : FileCreator {
    std::vector<std::pair<std::string, std::string>> made;
    CreateResult CreateNew(const std::string& path, std::string_view bytes) override {
        for (const auto& f : made)
            if (f.first == path) return CreateResult::Exists;
        made.emplace_back(path, std::string(bytes));
        return CreateResult::Created;
    }
};

// Files that are only counted: the unpacking with no file work at all.
struct NoFiles : FileCreator {
    CreateResult CreateNew(const std::string&, std::string_view) override { return CreateResult::Created; }
};

// Best of `runs` unpackings of `message` into `folder`, in milliseconds; `files` null: the disk.
double UnpackMs(const std::string& message, const std::string& folder, int runs, UnpackResult* last,
                FileCreator* files = nullptr) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        EmptyFolder(folder);
        std::string text = message;
        AttachmentListing.SkipUnpack = 0;
        UnpackOptions options;
        options.UnpackTargetFolder = folder;
        options.files = files;
        auto t0 = std::chrono::steady_clock::now();
        UnpackResult r = UnpackMessage(text, options);
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (last) *last = r;
    }
    return best;
}

// Best of `runs` writings of `files` (names and bytes) as new files in `folder`, one CreateFile
// and one WriteFile each: the floor of the file work.
double WriteFloorMs(const std::vector<std::pair<std::string, std::string>>& files, const std::string& folder,
                    int runs) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        EmptyFolder(folder);
        auto t0 = std::chrono::steady_clock::now();
        for (const auto& [path, bytes] : files) {
            const std::string name = path.substr(path.find_last_of('\\') + 1);
            HANDLE h = CreateFileA((folder + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) continue;
            DWORD written = 0;
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            CloseHandle(h);
        }
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

using testing_support::WriteBytes;

// ripmime on the same file, best of three, timed by the host shell that starts it: its
// milliseconds, or a negative figure when it could not run.
double RipmimeMs(const std::string& message, int& files) {
    const char* shell = "Z:\\bin\\sh";
    if (GetFileAttributesA("Z:\\usr\\bin\\ripmime") == INVALID_FILE_ATTRIBUTES ||
        GetFileAttributesA(shell) == INVALID_FILE_ATTRIBUTES) {
        std::printf("ripmime: not installed, no comparison (apt-get install ripmime)\n");
        return -1;
    }
    // Host paths for the host programs; under Wine, Z: is the host's root.
    const std::string base = "/tmp/oml_bench_mime_" + std::to_string(GetCurrentProcessId());
    const std::string messagePath = base + ".eml", scriptPath = base + ".sh", resultPath = base + "_result.txt";
    const std::string outFolder = base + "_out";
    const std::string script =
        "best=\n"
        "for i in 1 2 3; do\n"
        "  rm -rf '" + outFolder + "'; mkdir -p '" + outFolder + "'\n"
        "  s=$(date +%s%N); ripmime -i '" + messagePath + "' -d '" + outFolder + "'; e=$(date +%s%N)\n"
        "  t=$(( (e - s) / 1000 ))\n"
        "  if [ -z \"$best\" ] || [ $t -lt $best ]; then best=$t; fi\n"
        "done\n"
        "n=$(ls '" + outFolder + "' | wc -l)\n"
        "printf '%d %d\\n' $best $n > '" + resultPath + ".part'\n"
        "mv '" + resultPath + ".part' '" + resultPath + "'\n"
        "rm -rf '" + outFolder + "'\n";
    if (!WriteBytes("Z:" + messagePath, message) || !WriteBytes("Z:" + scriptPath, script)) {
        std::printf("ripmime: cannot write the temporary files\n");
        return -1;
    }
    double ms = -1;
    std::string text;
    if (!testing_support::StartHostCommand(std::string(shell) + " " + scriptPath)) {
        std::printf("ripmime: could not be started (error %lu)\n", GetLastError());
    } else if (!testing_support::WaitForFile("Z:" + resultPath, 120000) ||
               !testing_support::ReadBytes("Z:" + resultPath, text)) {
        std::printf("ripmime: no result within two minutes\n");
    } else {
        long long us = 0;
        if (std::sscanf(text.c_str(), "%lld %d", &us, &files) == 2) ms = us / 1000.0;
    }
    DeleteFileA(("Z:" + messagePath).c_str());
    DeleteFileA(("Z:" + scriptPath).c_str());
    DeleteFileA(("Z:" + resultPath).c_str());
    return ms;
}

}  // namespace

int main() {
    const std::string folder = TempPath() + "oml_bench_unpack_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);

    const std::string message = BuildMessage(10, 1500000);
    UnpackResult r;
    double ms = UnpackMs(message, folder, 3, &r);
    std::printf("unpack %.1f MB message with ten binary parts: %.1f ms, %.1f MB/s (%d files, %d failed)\n",
                message.size() / 1048576.0, ms, message.size() / 1048576.0 / (ms / 1000), r.saved, r.failed);

    // The floors: the same work with no files, and the same files with no unpacking.
    NoFiles none;
    const double memoryMs = UnpackMs(message, folder, 3, nullptr, &none);
    MemoryFiles kept;
    UnpackMs(message, folder, 1, nullptr, &kept);
    size_t keptBytes = 0;
    for (const auto& f : kept.made) keptBytes += f.second.size();
    const double writeMs = WriteFloorMs(kept.made, folder, 3);
    std::printf("breakdown: unpacking with no files %.1f ms | writing the same %zu files (%.1f MB), one WriteFile "
                "each, %.1f ms | sum of the floors %.1f ms | the rest %.1f ms\n",
                memoryMs, kept.made.size(), keptBytes / 1048576.0, writeMs, memoryMs + writeMs,
                ms - memoryMs - writeMs);

    std::printf("time per MB by message size (flat when the walk is one pass):\n");
    for (size_t partBytes : {375000u, 750000u, 1500000u, 3000000u}) {
        const std::string m = BuildMessage(10, partBytes);
        double t = UnpackMs(m, folder, 3, nullptr);
        std::printf("  %6.1f MB: %8.1f ms, %6.2f ms/MB\n", m.size() / 1048576.0, t, t / (m.size() / 1048576.0));
    }
    EmptyFolder(folder);
    RemoveDirectoryA(folder.c_str());
    int ripFiles = 0;
    const double rip = RipmimeMs(message, ripFiles);
    if (rip > 0)
        std::printf("same %.1f MB file: this program %.1f ms (%d files) | ripmime 1.4 (native) %.1f ms (%d files) | "
                    "ratio %.2f (below 1: faster)\n",
                    message.size() / 1048576.0, ms, r.saved, rip, ripFiles, ms / rip);
    if (rip > 0)
        std::printf("floors against ripmime: no files %.2f | file writes alone %.2f | both %.2f\n", memoryMs / rip,
                    writeMs / rip, (memoryMs + writeMs) / rip);
    return 0;
}
