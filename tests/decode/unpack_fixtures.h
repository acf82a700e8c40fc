#pragma once
// Shared by the unpacking tests: a fresh temporary folder, file reading and listing without
// window code (they build natively and under Wine), message builders and a recorder of what
// unpacking would show on screen.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "decode/attachment_file.h"
#include "decode/mime.h"

namespace unpack_test {

// A new, empty folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        std::string name = "oml_mime_" + std::to_string(rd()) + "_" + std::to_string(tick & 0xFFFFFF);
        std::filesystem::path p = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(p);
        path_ = p.string();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // A sub-folder, created.
    std::string Sub(const std::string& name) const {
        std::string p = JoinPath(path_, name);
        std::filesystem::create_directories(p);
        return p;
    }

private:
    std::string path_;
};

inline bool ReadBytes(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return true;
}

inline std::string ReadOrEmpty(const std::string& path) {
    std::string bytes;
    ReadBytes(path, bytes);
    return bytes;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The names in a folder (the C runtime's own listing, so names keep their code-page bytes).
inline std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "\n" line ends made CR LF.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A part: its header lines (each ending in "\n") and its body, as they stand in the message.
struct Part {
    std::string header;
    std::string body;
};

// A multipart body with the given delimiter; `close` adds the closing delimiter.
inline std::string Multipart(const std::string& boundary, const std::vector<Part>& parts, bool close = true) {
    std::string out = "This is a multi-part message in MIME format.\n";
    for (const Part& p : parts) out += "--" + boundary + "\n" + p.header + "\n" + p.body + "\n";
    if (close) out += "--" + boundary + "--\n";
    return out;
}

// What unpacking would show: every box and sound, in order.
struct Recorder {
    std::vector<std::string> events;
    AttachmentUi Ui() {
        AttachmentUi ui;
        ui.risk.showWarning = [this](const std::string& text, bool centred) {
            events.push_back(std::string(centred ? "centred box: " : "box: ") + text);
        };
        ui.risk.startAlarm = [this] { events.push_back("alarm on"); };
        ui.risk.stopAlarm = [this] { events.push_back("alarm off"); };
        ui.risk.pumpMessages = [this] { events.push_back("pump"); };
        ui.risk.clearUpDownRequests = [this] { events.push_back("clear up/down"); };
        ui.notice = [this](const std::string& text) { events.push_back("notice: " + text); };
        return ui;
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
};

}  // namespace unpack_test
