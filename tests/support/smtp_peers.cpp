/*
 * Gives tests two SMTP peers to send to. The first runs a Python script as a host process and
 * talks to it only through files in a temporary folder: the script writes its port and the
 * messages there, and a stop file ends it. The second plays a list of steps on its own thread over
 * a loopback socket. That thread alone uses the client socket and the read buffer, while the
 * received lines, the mismatch and the connection count are shared under a lock. An event marks
 * the end of the script.
 */
#include "support/smtp_peers.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>

#include "support/program_folder.h"

namespace testing_support {

namespace {

bool ReadWhole(const std::string& path, std::string& bytes) { return ReadBytes(path, bytes); }

// Only adds the quotes and escapes nothing, so the argument must not hold a double quote itself.
std::string Quoted(const std::string& argument) { return "\"" + argument + "\""; }

void StartWinsockOnce() {
    // The static's initializer runs once per process, even when several threads come here
    // together. A failed start shows up later as a socket that cannot be created.
    static bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

// Splits at LF and keeps a last line that has none; a closing LF adds no empty line, so "a\nb\n"
// gives two lines. A CR stays in the line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

// ---- aiosmtpd ----------------------------------------------------------------------------------

AiosmtpdServer::AiosmtpdServer() : AiosmtpdServer(Options{}) {}

AiosmtpdServer::AiosmtpdServer(Options options) : options_(std::move(options)) {
    folder_ = NewTempFolderPath("smtp");
    CreateDirectoryA(folder_.c_str(), nullptr);
    // Both paths name the same folder: the script is given the host form, and this class reads the
    // files by the Windows form.
    hostFolder_ = HostPathOf(folder_);
    if (!hostFolder_.empty() && hostFolder_.back() != '/') hostFolder_ += '/';
}

AiosmtpdServer::~AiosmtpdServer() {
    // The stop file lies in the folder deleted below, so the server needs time to see it first;
    // 300 ms covers about three of its looks.
    if (port_) {
        WriteBytes(folder_ + "stop", "");
        // The server looks for the stop file ten times a second.
        Sleep(300);
    }
    DeleteTree(folder_);
}

bool AiosmtpdServer::Start(DWORD timeoutMs) {
    // Under Wine, drive Z: is normally the root of the host's file system, so this is the host's
    // own /usr/bin/python3.
    const char* python = "Z:\\usr\\bin\\python3";
    if (hostFolder_.empty()) {
        error_ = "no host path for " + folder_;
        return false;
    }
    if (GetFileAttributesA(python) == INVALID_FILE_ATTRIBUTES) {
        error_ = "/usr/bin/python3 is missing";
        return false;
    }
    // The flags at the end are passed only when set, and a recipient limit of 0 leaves its option
    // out altogether.
    std::string command = std::string(python) + " " + Quoted(std::string(OML_SOURCE_DIR) + "/tests/support/smtp_server.py") +
                          " --folder " + Quoted(hostFolder_ + "msgs") + " --port-file " + Quoted(hostFolder_ + "port") +
                          " --stop-file " + Quoted(hostFolder_ + "stop") + " --user " + Quoted(options_.user) +
                          " --password " + Quoted(options_.password) + " --mechanisms=" + Quoted(options_.mechanisms) +
                          " --challenge-bytes " + std::to_string(options_.challengeBytes) + " --final-reply " +
                          Quoted(options_.finalReply) + " --lifetime " + std::to_string(options_.lifetimeSeconds) +
                          (options_.fourDigitPort ? " --four-digit-port" : "") + (options_.rawOnly ? " --raw-only" : "") +
                          (options_.pipelining ? " --pipelining" : "") +
                          (options_.maxRecipients ? " --max-recipients " + std::to_string(options_.maxRecipients) : "");
    if (!StartHostCommand(command)) {
        error_ = "python3 could not be started, error " + std::to_string(GetLastError());
        return false;
    }
    // The server tells its port through a file.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        std::string text;
        // A port file that is missing or still empty means "not yet", and so does text that atoi
        // turns into 0. With the default 30000 ms there are 600 tries, 50 ms apart.
        if (ReadWhole(folder_ + "port", text) && !text.empty()) {
            port_ = std::atoi(text.c_str());
            if (port_ > 0) return true;
        }
        Sleep(50);
    }
    error_ = "aiosmtpd did not start listening";
    return false;
}

// Message 7 with ".eml" becomes msgs\msg007.eml in the server's folder; the other suffixes name
// the files that belong to the same message.
std::string AiosmtpdServer::File(int n, const std::string& suffix) const {
    char name[32];
    std::snprintf(name, sizeof name, "msgs\\msg%03d", n);
    return folder_ + name + suffix;
}

bool AiosmtpdServer::WaitForMessage(int n, DWORD timeoutMs) const {
    for (DWORD waited = 0;; waited += 50) {
        // The .env file is taken as the sign that the message is there. It is looked for before
        // the time is checked, so a timeout of 0 still looks once.
        if (PathExists(File(n, ".env"))) return true;
        if (waited >= timeoutMs) return false;
        Sleep(50);
    }
}

// Counts up from 1 to the first gap: with messages 1, 2 and 4 present the result is 2.
int AiosmtpdServer::MessageCount() const {
    int n = 0;
    while (PathExists(File(n + 1, ".env"))) ++n;
    return n;
}

std::string AiosmtpdServer::Message(int n) const {
    std::string bytes;
    ReadWhole(File(n, ".eml"), bytes);
    return bytes;
}

std::vector<std::string> AiosmtpdServer::Envelope(int n) const {
    std::string text;
    ReadWhole(File(n, ".env"), text);
    return SplitLines(text);
}

// An index line holds four tab-separated fields: the part's number, content type, file name and
// content ID. The number leads to the bytes: "2" in message 1 is read from msg001.parts\part2.bin.
// Without an index the list is empty.
std::vector<AiosmtpdServer::Part> AiosmtpdServer::Parts(int n) const {
    std::vector<Part> parts;
    std::string index;
    if (!ReadWhole(File(n, ".parts\\index.txt"), index)) return parts;
    for (const std::string& line : SplitLines(index)) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // The rest after the last tab is a field even when it is empty, so a part without a
        // content ID still has its four fields.
        fields.push_back(line.substr(start));
        // Multipart entries are only containers of other parts, so they are left out, as are lines
        // with too few fields.
        if (fields.size() < 4 || fields[1].rfind("multipart/", 0) == 0) continue;
        Part part{fields[1], fields[2], fields[3], ""};
        ReadWhole(File(n, ".parts\\part" + fields[0] + ".bin"), part.bytes);
        parts.push_back(std::move(part));
    }
    return parts;
}

std::map<std::string, std::string> AiosmtpdServer::HeaderTexts(int n) const {
    std::map<std::string, std::string> texts;
    std::string text;
    ReadWhole(File(n, ".headers"), text);
    for (const std::string& line : SplitLines(text)) {
        // Only the first tab separates name from text, so a text may hold tabs itself. If a name
        // comes twice, the later line wins.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) texts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return texts;
}

// ---- Scripted server -------------------------------------------------------------------------

ScriptedSmtpServer::ScriptedSmtpServer(std::vector<SmtpStep> steps, bool fourDigitPort)
    : steps_(std::move(steps)), listener_(INVALID_SOCKET), client_(INVALID_SOCKET) {
    // The lock and the event must exist before the thread starts at the end of this constructor,
    // because Run uses both.
    InitializeCriticalSection(&lock_);
    // A manual-reset event stays set, so every Wait after the end of the script returns at once,
    // the destructor's included.
    done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    StartWinsockOnce();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int size = sizeof address;
    bool bound = false;
    // An account record keeps four digits of a port: then a free port from 2000 to 9999.
    for (int tries = 0; s != INVALID_SOCKET && !bound && tries < (fourDigitPort ? 400 : 1); ++tries) {
        // Without fourDigitPort, port 0 lets the system choose. Otherwise the sum is folded into
        // 2000 to 9999: process 100 at tick 5000 gives 8100, so port 2100; a second try at the
        // same tick gives 16019, so port 2019.
        if (fourDigitPort)
            address.sin_port = htons(static_cast<u_short>(2000 + (GetCurrentProcessId() * 31 + GetTickCount() + tries * 7919) % 8000));
        bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // The socket listens before the constructor returns, so a client can connect at once. On
    // failure the port stays 0 and the script ends at its first Accept.
    if (s != INVALID_SOCKET && bound &&
        listen(s, 4) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        listener_ = s;
        port_ = ntohs(address.sin_port);
    } else if (s != INVALID_SOCKET) {
        closesocket(s);
    }
    thread_ = std::thread([this] { Run(); });
}

ScriptedSmtpServer::~ScriptedSmtpServer() {
    // Lets the script finish first, for up to 60 seconds. The join must come before the event and
    // the lock go, since the thread uses them until its end.
    Wait(60000);
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    if (thread_.joinable()) thread_.join();
    CloseHandle(done_);
    DeleteCriticalSection(&lock_);
}

bool ScriptedSmtpServer::Wait(DWORD timeoutMs) { return WaitForSingleObject(done_, timeoutMs) == WAIT_OBJECT_0; }

std::vector<std::string> ScriptedSmtpServer::Received() const {
    EnterCriticalSection(&lock_);
    std::vector<std::string> copy = received_;
    LeaveCriticalSection(&lock_);
    return copy;
}

std::string ScriptedSmtpServer::Mismatch() const {
    EnterCriticalSection(&lock_);
    std::string copy = mismatch_;
    LeaveCriticalSection(&lock_);
    return copy;
}

int ScriptedSmtpServer::Connections() const {
    EnterCriticalSection(&lock_);
    int n = connections_;
    LeaveCriticalSection(&lock_);
    return n;
}

// One receive can bring several lines or part of one, so the rest waits in buffer_:
// "MAIL\r\nDATA\r\n" returns "MAIL" and keeps "DATA\r\n" for the next call. False means the line
// was closed, failed or timed out; an unfinished line is then not recorded.
bool ScriptedSmtpServer::ReadLine(std::string& line) {
    for (;;) {
        size_t lf = buffer_.find('\n');
        if (lf != std::string::npos) {
            line = buffer_.substr(0, lf);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.erase(0, lf + 1);
            EnterCriticalSection(&lock_);
            received_.push_back(line);
            LeaveCriticalSection(&lock_);
            return true;
        }
        char chunk[65536];
        int got = recv(client_, chunk, sizeof chunk, 0);
        if (got <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(got));
    }
}

void ScriptedSmtpServer::Run() {
    auto closeClient = [this] {
        if (client_ != INVALID_SOCKET) closesocket(client_);
        client_ = INVALID_SOCKET;
        // Unread bytes of the old connection must not be taken for the first lines of the next
        // one.
        buffer_.clear();
    };
    auto setReadTimeout = [this](DWORD ms) {
        setsockopt(client_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    };
    for (const SmtpStep& step : steps_) {
        bool stop = false;
        switch (step.kind) {
        case SmtpStep::Accept: {
            // A new Accept ends the connection before it, so a script can play several in a row.
            closeClient();
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener_, &readable);
            timeval wait{30, 0};
            if (listener_ == INVALID_SOCKET || select(0, &readable, nullptr, nullptr, &wait) <= 0) {
                stop = true;
                break;
            }
            client_ = accept(listener_, nullptr, nullptr);
            if (client_ == INVALID_SOCKET) {
                stop = true;
                break;
            }
            setReadTimeout(30000);
            EnterCriticalSection(&lock_);
            ++connections_;
            LeaveCriticalSection(&lock_);
            break;
        }
        case SmtpStep::Reply:
            send(client_, step.text.data(), static_cast<int>(step.text.size()), 0);
            break;
        case SmtpStep::Expect: {
            std::string line;
            bool got = ReadLine(line);
            // Compares only the start, with case: "MAIL FROM:" accepts "MAIL FROM:<a@b>", and an
            // empty text accepts any line. A mismatch ends the script, so there is at most one to
            // report.
            if (!got || line.rfind(step.text, 0) != 0) {
                EnterCriticalSection(&lock_);
                mismatch_ = "expected \"" + step.text + "\", got " + (got ? "\"" + line + "\"" : "nothing");
                LeaveCriticalSection(&lock_);
                stop = true;
            }
            break;
        }
        case SmtpStep::ReadData: {
            std::string line;
            // The lines are kept as sent, with doubled dots and the final "." included. If the
            // connection ends early, the script simply goes on to the next step.
            while (ReadLine(line) && line != ".") {
            }
            break;
        }
        case SmtpStep::Drop:
            closeClient();
            break;
        case SmtpStep::Silent: {
            // The limit holds for a single receive, so arriving bytes start it anew. The usual 30
            // seconds are put back afterwards for later steps.
            setReadTimeout(static_cast<DWORD>(step.ms > 0 ? step.ms : 30000));
            std::string line;
            while (ReadLine(line)) {
            }
            setReadTimeout(30000);
            break;
        }
        case SmtpStep::Pause:
            Sleep(static_cast<DWORD>(step.ms));
            break;
        }
        // A step that stops the script is not counted: if the third one fails, StepsPlayed stays
        // at 2.
        if (stop) break;
        ++stepsPlayed_;
    }
    // The connection is closed before the event is set, so when Wait returns true the client has
    // already been let go.
    closeClient();
    SetEvent(done_);
}

}  // namespace testing_support
