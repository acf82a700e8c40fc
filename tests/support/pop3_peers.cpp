/*
 * Gives tests two POP3 servers on loopback ports: a real Dovecot run by host shell scripts, and a
 * scripted server on a thread of this process. The Dovecot peer passes messages through a Maildir
 * on disk and learns how a script ended from a marker file that the script writes last. The
 * scripted server plays its list of steps across one or more connections, then serves a maildrop
 * or asks a responder for answers. Its steps, maildrop and responder must be set before Start,
 * because the server thread reads the steps and the responder without a lock. Recorded commands,
 * messages and the first mismatch are shared with the test under one mutex.
 */
#include "support/pop3_peers.h"
#include <ws2tcpip.h>
#include <cstdio>
#include "support/host_commands.h"
#include "support/program_folder.h"

namespace pop3peers {

namespace {

void StartWinsock() {
    // A static local is initialised once even when several threads arrive together, so WSAStartup
    // runs once and Winsock stays up until the process ends.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

bool FileThere(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// True once something accepts a TCP connection on 127.0.0.1 at the port.
bool PortAnswers(int port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    closesocket(s);
    return ok;
}

bool SendAll(SOCKET s, const std::string& bytes) {
    size_t sent = 0;
    // send may take only part of the bytes, so the loop goes on from where it stopped; an empty
    // string succeeds without a call.
    while (sent < bytes.size()) {
        int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Waits up to ms for the socket to become readable.
bool Readable(SOCKET s, int ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Seconds and microseconds are separate fields: 1500 ms becomes {1, 500000}, and 0 ms becomes
    // a poll that returns at once.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    // A connection closed by the other side also counts as readable; the recv that follows then
    // returns 0, which ReadLine takes as a hang-up.
    return select(0, &set, nullptr, nullptr, &tv) > 0;
}

}  // namespace

// Binds the socket to a loopback port below 10000 (the account record's port field holds four
// characters); 0 when none could be had.
static int BindLowPort(SOCKET s) {
    // Shared by the callers in this process, so two calls start from different values; process id
    // and tick count set different processes apart.
    static std::atomic<unsigned> seed{GetCurrentProcessId() * 7919u + GetTickCount()};
    for (int tries = 0; tries < 200; ++tries) {
        const unsigned next = seed.fetch_add(2654435761u) * 2654435761u;
        // The remainder lies in 0 to 7999, so the port lies in 2000 to 9999 and has exactly four
        // digits. A shifted value of 12345 gives 4345 and port 6345.
        const int port = 2000 + static_cast<int>((next >> 8) % 8000);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<u_short>(port));
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return port;
    }
    return 0;
}

// The socket is closed again so that another process can bind the port. Nothing reserves it in
// between, which is why DovecotPeer::Start asks for a new one on each try.
int FreeLoopbackPort() {
    StartWinsock();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return 0;
    const int port = BindLowPort(s);
    closesocket(s);
    return port;
}

// ---------------------------------------------------------------------------------------------
// Dovecot

namespace {
// Z: stands for the host's root folder, so a file has two names: a Windows path for the calls here
// and a host path inside the scripts.
constexpr const char* kDovecot = "Z:\\usr\\sbin\\dovecot";
constexpr const char* kShell = "Z:\\bin\\sh";

// Number 7 gives "1000000007.M000007P1.omltest". The number can be worked back into the name, so
// messages are found on disk without a list of names being kept.
std::string MessageName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%d.M%06dP1.omltest", 1000000000 + number, number);
    return name;
}
}  // namespace

DovecotPeer::DovecotPeer(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)) {
    StartWinsock();
    static std::atomic<int> made{0};
    // The counter keeps two peers apart when they are made within the same clock tick.
    hostFolder_ = "/tmp/oml_dovecot_" + std::to_string(GetCurrentProcessId()) + "_" +
                  std::to_string(GetTickCount()) + "_" + std::to_string(++made);
    folder_ = "Z:" + hostFolder_ + "/";
    for (char& c : folder_)
        if (c == '/') c = '\\';
    // CreateDirectoryA makes one level at a time, so parents come before children: the empty name
    // is the scratch folder itself, and Maildir precedes its three subfolders.
    for (const char* sub : {"", "run", "state", "home", "Maildir", "Maildir\\new", "Maildir\\cur", "Maildir\\tmp"})
        CreateDirectoryA((folder_ + sub).c_str(), nullptr);
}

// The server is stopped before the tree is deleted: it still uses these files, and the stop script
// removes the run folder that the test cannot clear itself.
DovecotPeer::~DovecotPeer() {
    Stop();
    testing_support::DeleteTree(folder_);
}

bool DovecotPeer::Available() { return FileThere(kDovecot) && FileThere(kShell); }

// Numbers start at 1 and are not used again after a removal, so a number names the same message
// for the life of the peer.
int DovecotPeer::AddMessage(const std::string& bytes) {
    const int number = ++added_;
    const std::string name = MessageName(number);
    // Written in tmp and moved into new, so that a running server never sees half a file.
    const std::string temp = folder_ + "Maildir\\tmp\\" + name;
    testing_support::WriteBytes(temp, bytes);
    MoveFileA(temp.c_str(), (folder_ + "Maildir\\new\\" + name).c_str());
    return number;
}

// Deletes the file behind the server's back, wherever the server has put it by now. The result is
// false when neither folder holds the message or the deletion fails.
bool DovecotPeer::RemoveMessage(int number) {
    bool removed = false;
    for (const char* sub : {"Maildir\\new\\", "Maildir\\cur\\"}) {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder_ + sub + MessageName(number) + "*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        // The deletion stands to the left of the || so that it is carried out even when the first
        // folder already gave a hit.
        removed = DeleteFileA((folder_ + sub + fd.cFileName).c_str()) != FALSE || removed;
        FindClose(h);
    }
    return removed;
}

// Runs a shell script of the scratch folder on the host and waits for the file it writes last.
bool DovecotPeer::RunScript(const std::string& name, const std::string& doneFile, DWORD timeoutMs) {
    // A marker left by an earlier run would end the wait at once, before the new script had done
    // anything.
    DeleteFileA((folder_ + doneFile).c_str());
    return testing_support::RunHostCommand(std::string(kShell) + " " + hostFolder_ + "/" + name, folder_ + doneFile,
                                           timeoutMs);
}

// Returns at once when the server is already running. Otherwise it writes the password file and
// both scripts, then tries up to three ports, and succeeds only once the chosen port accepts a
// connection.
bool DovecotPeer::Start(DWORD timeoutMs) {
    if (running_) return true;
    const std::string& d = hostFolder_;
    testing_support::WriteBytes(folder_ + "passwd", user_ + ":{PLAIN}" + password_ + "\n");
    // The users the server runs as are chosen on the host: as root, mail runs as nobody (Dovecot
    // refuses root for mail and log-in processes); otherwise everything runs as the current user.
    const std::string start =
        "exec >/dev/null 2>&1 </dev/null\n"
        "d=" + d + "\n"
        "if [ \"$(id -u)\" = 0 ]; then\n"
        "  mu=nobody; mg=$(id -gn nobody); lu=nobody; iu=root; ig=root\n"
        "  id dovenull >/dev/null 2>&1 && lu=dovenull\n"
        "  chown -R \"$mu:$mg\" \"$d/Maildir\" \"$d/home\"\n"
        "else\n"
        "  mu=$(id -un); mg=$(id -gn); lu=$mu; iu=$mu; ig=$mg\n"
        "fi\n"
        "cat > \"$d/users.conf\" <<EOF\n"
        "default_internal_user = $iu\n"
        "default_internal_group = $ig\n"
        "default_login_user = $lu\n"
        "userdb {\n"
        "  driver = static\n"
        "  args = uid=$mu gid=$mg home=$d/home\n"
        "}\n"
        "EOF\n"
        "/usr/sbin/dovecot -c \"$d/dovecot.conf\"\n"
        "echo $? > \"$d/started.part\"; mv \"$d/started.part\" \"$d/started\"\n"
        // A server whose test died is stopped, and its folder removed, after a quarter of an hour.
        "setsid sh -c 'i=0; while [ $i -lt 900 ] && [ -f \"$0/run/master.pid\" ]; do sleep 3; i=$((i+3)); done;"
        " [ -f \"$0/run/master.pid\" ] && /usr/sbin/dovecot -c \"$0/dovecot.conf\" stop && sleep 2 && rm -rf \"$0\"'"
        " \"$d\" &\n";
    // Waits for the pid file to go for up to 50 x 0.1 s, about 5 seconds, which fits in the 15
    // seconds Stop allows. The marker is written last, after the run folder has been removed.
    const std::string stop =
        "exec >/dev/null 2>&1 </dev/null\n"
        "d=" + d + "\n"
        "/usr/sbin/dovecot -c \"$d/dovecot.conf\" stop\n"
        "i=0; while [ $i -lt 50 ] && [ -f \"$d/run/master.pid\" ]; do sleep 0.1; i=$((i+1)); done\n"
        // Sockets and pipes, which the test cannot delete itself.
        "rm -rf \"$d/run\"\n"
        "echo done > \"$d/stopped\"\n";
    testing_support::WriteBytes(folder_ + "start.sh", start);
    testing_support::WriteBytes(folder_ + "stop.sh", stop);

    // The configuration is rewritten on each round because the port is part of it.
    for (int tries = 0; tries < 3 && !running_; ++tries) {
        port_ = FreeLoopbackPort();
        const std::string conf =
            "base_dir = " + d + "/run\n"
            "state_dir = " + d + "/state\n"
            "log_path = " + d + "/dovecot.log\n"
            "protocols = pop3\n"
            "listen = 127.0.0.1\n"
            "ssl = no\n"
            "disable_plaintext_auth = no\n"
            "auth_mechanisms = plain\n"
            "first_valid_uid = 1\n"
            "mail_location = maildir:" + d + "/Maildir\n"
            "!include " + d + "/users.conf\n"
            "passdb {\n"
            "  driver = passwd-file\n"
            "  args = scheme=PLAIN username_format=%u " + d + "/passwd\n"
            "}\n"
            "service pop3-login {\n"
            "  chroot =\n"
            "  inet_listener pop3 {\n"
            "    port = " + std::to_string(port_) + "\n"
            "  }\n"
            "}\n"
            "service anvil {\n"
            "  chroot =\n"
            "}\n";
        testing_support::WriteBytes(folder_ + "dovecot.conf", conf);
        // No marker in time ends Start altogether; a marker with a nonzero exit code only ends
        // this try.
        if (!RunScript("start.sh", "started", timeoutMs)) return false;
        std::string rc;
        testing_support::ReadBytes(folder_ + "started", rc);
        if (rc.compare(0, 1, "0") != 0) continue;  // e.g. the port was taken meanwhile
        // Set before the port is known to answer, because Stop does nothing while this is false
        // and must be able to end a server that came up but never listened.
        running_ = true;
        DWORD begin = GetTickCount();
        while (!PortAnswers(port_)) {
            // A missing pid file means the server has gone, so waiting longer is pointless. Stop
            // clears running_, and the outer loop then takes its next try, if one is left.
            if (GetTickCount() - begin > timeoutMs || !FileThere(folder_ + "run\\master.pid")) {
                Stop();
                break;
            }
            Sleep(50);
        }
    }
    return running_;
}

// Clearing the flag first makes a second call, such as the destructor's after a test's own, return
// without running the script again.
void DovecotPeer::Stop() {
    if (!running_) return;
    running_ = false;
    RunScript("stop.sh", "stopped", 15000);
}

std::vector<int> DovecotPeer::RemainingMessages() const {
    // Dovecot moves a seen message into cur and appends ":2,..." to its name.
    std::vector<int> found;
    // Reads the folders and not the server, so it works after Stop too. Numbers come back in
    // ascending order; with three messages added and the second deleted, the result is 1, 3.
    for (int number = 1; number <= added_; ++number) {
        const std::string name = MessageName(number);
        bool there = false;
        for (const char* sub : {"Maildir\\new\\", "Maildir\\cur\\"}) {
            WIN32_FIND_DATAA fd;
            HANDLE h = FindFirstFileA((folder_ + sub + name + "*").c_str(), &fd);
            if (h != INVALID_HANDLE_VALUE) {
                there = true;
                FindClose(h);
            }
        }
        if (there) found.push_back(number);
    }
    return found;
}

std::string DovecotPeer::LogText() const {
    std::string log;
    testing_support::ReadBytes(folder_ + "dovecot.log", log);
    return log;
}

// ---------------------------------------------------------------------------------------------
// Scripted server

ScriptedPop3Server::ScriptedPop3Server() { StartWinsock(); }

ScriptedPop3Server::~ScriptedPop3Server() {
    // The thread sees the flag after at most about 50 ms when it is waiting on a socket; a
    // sleeping step finishes first. The listener is closed after the join because the thread still
    // uses it until then.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
}

ScriptedPop3Server& ScriptedPop3Server::Send(const std::string& bytes) {
    steps_.push_back({Step::SendBytes, bytes, {}, 0});
    return *this;
}

// The cuts are offsets from the start of the bytes, in ascending order, with gapMs of sleep after
// the piece before each cut.
ScriptedPop3Server& ScriptedPop3Server::SendSplit(const std::string& bytes, const std::vector<size_t>& cuts,
                                                  int gapMs) {
    steps_.push_back({Step::SendBytes, bytes, cuts, gapMs});
    return *this;
}

// The line only has to begin with the prefix, so "RETR" accepts "RETR 1", and an empty prefix
// accepts any line.
ScriptedPop3Server& ScriptedPop3Server::Expect(const std::string& prefix) {
    steps_.push_back({Step::ExpectLine, prefix, {}, 0});
    return *this;
}

ScriptedPop3Server& ScriptedPop3Server::Reply(const std::string& prefix, const std::string& bytes) {
    return Expect(prefix).Send(bytes);
}

ScriptedPop3Server& ScriptedPop3Server::Pause(int ms) {
    steps_.push_back({Step::Wait, "", {}, ms});
    return *this;
}

// Ends the connection but not the script: steps added after this one are played to the next client
// that connects.
ScriptedPop3Server& ScriptedPop3Server::Drop() {
    steps_.push_back({Step::Hangup, "", {}, 0});
    return *this;
}

// Reads and records commands without answering until the client hangs up or the server stops. As
// with Drop, later steps go to the next connection.
ScriptedPop3Server& ScriptedPop3Server::Silent() {
    steps_.push_back({Step::Quiet, "", {}, 0});
    return *this;
}

ScriptedPop3Server& ScriptedPop3Server::SetMaildrop(std::vector<std::string> messages) {
    maildrop_ = true;
    messages_ = std::move(messages);
    uids_.clear();
    // uids_ runs parallel to messages_. The counter is never set back, so replacing the maildrop
    // does not bring back an old id.
    for (size_t i = 0; i < messages_.size(); ++i) uids_.push_back("uid" + std::to_string(nextUid_++));
    return *this;
}

std::vector<std::string> ScriptedPop3Server::Messages() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return messages_;
}

// The index counts from 0, unlike message numbers, and must be in range. Both lists lose the same
// entry, or later messages would answer with a neighbour's id.
void ScriptedPop3Server::RemoveNow(size_t index) {
    std::lock_guard<std::mutex> hold(mutex_);
    messages_.erase(messages_.begin() + index);
    uids_.erase(uids_.begin() + index);
}

void ScriptedPop3Server::ReplaceNow(size_t index, const std::string& bytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    messages_[index] = bytes;
    // The new id makes UIDL show a different message under the same number.
    uids_[index] = "uid" + std::to_string(nextUid_++);
}

void ScriptedPop3Server::SetResponder(std::function<std::string(const std::string&)> responder, int replyDelayMs) {
    responder_ = std::move(responder);
    replyDelayMs_ = replyDelayMs;
}

bool ScriptedPop3Server::Start() {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener_ == INVALID_SOCKET) return false;
    // The port is settled before the thread exists, so it is known by the time Start returns true.
    // On failure the listener stays open until the destructor closes it.
    port_ = BindLowPort(listener_);
    if (port_ == 0 || listen(listener_, 4) != 0) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void ScriptedPop3Server::Run() {
    // Lives outside the loop, so a script goes on across connections: a client that reconnects
    // after a Drop meets the step that follows it.
    size_t next = 0;
    // With nothing to play, WaitDone need not wait for a connection.
    if (steps_.empty() && !responder_ && !maildrop_) done_ = true;
    while (!stop_) {
        if (!Readable(listener_, 50)) continue;
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        ++connections_;
        Serve(client, next);
        closesocket(client);
        // Covers a Serve that returned early from the last step, such as a Drop or a mismatch
        // there.
        if (next >= steps_.size()) done_ = true;
    }
}

void ScriptedPop3Server::Record(const std::string& line) {
    // The mutex is not recursive, so callers must not hold it; ServeMaildrop therefore records a
    // line before it takes the lock.
    std::lock_guard<std::mutex> hold(mutex_);
    commands_.push_back(line);
}

// One command line, CR LF removed. False when the client hung up or the server is stopping.
bool ScriptedPop3Server::ReadLine(SOCKET client, std::string& buffer, std::string& line) {
    for (;;) {
        // Looks in the buffer before the socket, so lines that arrived in one packet come out one
        // at a time, and a line split over packets is put together first.
        size_t lf = buffer.find('\n');
        if (lf != std::string::npos) {
            line = buffer.substr(0, lf);
            buffer.erase(0, lf + 1);
            while (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (stop_) return false;
        if (!Readable(client, 50)) continue;
        char chunk[4096];
        int n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

void ScriptedPop3Server::Serve(SOCKET client, size_t& next) {
    std::string buffer, line;
    while (next < steps_.size() && !stop_) {
        // The position moves on before the step runs, so a step that fails is not repeated for the
        // next client.
        const Step& step = steps_[next++];
        switch (step.kind) {
        case Step::SendBytes: {
            size_t from = 0;
            for (size_t cut : step.cuts) {
                // Cuts that would make an empty piece or lie outside the text are skipped. Ten
                // bytes with cuts 3, 3, 12, 7 go out as bytes 0-2, 3-6 and, after the loop, 7-9.
                if (cut <= from || cut >= step.text.size()) continue;
                if (!SendAll(client, step.text.substr(from, cut - from))) return;
                // Counts only pieces sent ahead of a cut; the final piece, or a text sent whole,
                // adds nothing.
                splitBytesSent_ += static_cast<long long>(cut - from);
                from = cut;
                Sleep(step.ms);
            }
            if (!SendAll(client, step.text.substr(from))) return;
            break;
        }
        case Step::ExpectLine:
            if (!ReadLine(client, buffer, line)) {
                std::lock_guard<std::mutex> hold(mutex_);
                // Only the first mismatch is kept, since later ones usually follow from it.
                if (mismatch_.empty()) mismatch_ = "expected \"" + step.text + "\", the client hung up";
                return;
            }
            // Recorded before the comparison, so Commands also shows the line that did not match.
            Record(line);
            if (line.compare(0, step.text.size(), step.text) != 0) {
                std::lock_guard<std::mutex> hold(mutex_);
                if (mismatch_.empty()) mismatch_ = "expected \"" + step.text + "\", got \"" + line + "\"";
                return;
            }
            break;
        case Step::Wait:
            Sleep(step.ms);
            break;
        case Step::Hangup:
            return;
        case Step::Quiet:
            while (ReadLine(client, buffer, line)) Record(line);
            return;
        }
    }
    // Set before the maildrop or the responder takes over: done means that the script has been
    // played, not that the session has ended.
    if (next >= steps_.size()) done_ = true;
    if (maildrop_) {
        // The buffer goes along because it may already hold commands that were read together with
        // the script's last line.
        if (next >= steps_.size()) ServeMaildrop(client, buffer);
        return;
    }
    if (!responder_) return;
    while (ReadLine(client, buffer, line)) {
        Record(line);
        // The delay gives a client that does not wait for answers time to send its next command,
        // which the check below then counts.
        if (replyDelayMs_ > 0) Sleep(replyDelayMs_);
        // Anything already here was sent before this answer: two exchanges overlapped.
        if (!buffer.empty() || Readable(client, 0)) ++overlaps_;
        const std::string answer = responder_(line);
        // An empty answer is the responder's way to hang up without a reply.
        if (answer.empty() || !SendAll(client, answer)) return;
        if (line.compare(0, 4, "QUIT") == 0) return;
    }
}

namespace {
// A message as RETR sends it: lines that begin with a dot get another, and it ends in CR LF.
std::string DotStuffed(const std::string& message) {
    // "a\r\n.b" becomes "a\r\n..b\r\n", so no line of the message can be taken for the single dot
    // that ends a reply.
    std::string out;
    bool lineStart = true;
    for (char c : message) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    // The size test comes first because the subtraction would wrap for a shorter text; an empty
    // message becomes one CR LF.
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

// The header and the first `lines` body lines of a message, as TOP gives them.
std::string TopOf(const std::string& message, int lines) {
    size_t end = message.find("\r\n\r\n");
    // Without a blank line there is no body to cut, so the whole message counts as header.
    if (end == std::string::npos) return message;
    end += 4;
    // For "S: x", a blank line and the body lines a and b, end starts at 8, and one line moves it
    // to 11, just past a. Zero lines leave the header and its blank line.
    for (int i = 0; i < lines && end < message.size(); ++i) {
        const size_t lf = message.find('\n', end);
        end = lf == std::string::npos ? message.size() : lf + 1;
    }
    return message.substr(0, end);
}

std::string WithBareLf(std::string text) {
    // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}
}  // namespace

// Serves one session from greeting to QUIT. Deletions are flags of this session and reach
// messages_ only at a successful QUIT, so a connection lost earlier leaves the maildrop as it was.
void ScriptedPop3Server::ServeMaildrop(SOCKET client, std::string& buffer) {
    auto reply = [&](const std::string& text) {
        const std::string bytes = BareLf ? WithBareLf(text) : text;
        if (!SplitReplies) return SendAll(client, bytes);
        // Pieces of 7 bytes break lines and CR LF pairs at varying places. The pause follows one
        // piece in ten: 200 bytes make 29 pieces with pauses after those at 0, 70 and 140.
        for (size_t at = 0; at < bytes.size(); at += 7) {
            if (!SendAll(client, bytes.substr(at, 7))) return false;
            if (at % 70 == 0) Sleep(1);
        }
        return true;
    };
    // A server that never pauses long but takes its time over a long reply.
    auto trickle = [&](const std::string& text) {
        // A positive TrickleMs takes the place of the other two modes, which act only in reply. At
        // 20 ms, 640 bytes go out in 10 pieces over at least about 200 ms.
        if (TrickleMs <= 0) return reply(text);
        for (size_t at = 0; at < text.size() && !stop_; at += 64) {
            if (!SendAll(client, text.substr(at, 64))) return false;
            Sleep(static_cast<DWORD>(TrickleMs.load()));
        }
        return true;
    };
    reply("+OK mini ready\r\n");
    std::vector<bool> deleted;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        deleted.assign(messages_.size(), false);
    }
    std::string line;
    while (ReadLine(client, buffer, line)) {
        Record(line);
        // Anything already here was sent before this reply: the client pipelines.
        if (!buffer.empty() || Readable(client, 0)) ++pipelined_;
        // Held until the reply is out, so RemoveNow and ReplaceNow cannot change a message while
        // it is being sent. Commands and Messages wait for the same time, which a trickled reply
        // makes noticeable.
        std::lock_guard<std::mutex> hold(mutex_);
        // Four characters, compared with case; TOP is therefore matched with its space.
        const std::string verb = line.substr(0, 4);
        const size_t space = line.find(' ');
        const bool hasNumber = space != std::string::npos && space + 1 < line.size();
        const int n = hasNumber ? std::atoi(line.c_str() + space + 1) : 0;
        // The range is tested before deleted is indexed. A missing or unreadable number gives 0
        // and fails here, as does a message already marked in this session.
        const bool valid = n >= 1 && n <= static_cast<int>(messages_.size()) && !deleted[n - 1];
        if (verb == "USER" || verb == "PASS" || verb == "NOOP") {
            reply("+OK\r\n");
        } else if (verb == "CAPA") {
            // The dot follows directly, so a nonempty Capabilities must end in its own line break.
            reply(Capabilities.empty() ? "-ERR unknown\r\n" : "+OK\r\n" + Capabilities + ".\r\n");
        } else if (verb == "STAT") {
            size_t count = 0, size = 0;
            for (size_t i = 0; i < messages_.size(); ++i)
                if (!deleted[i]) ++count, size += messages_[i].size();
            reply("+OK " + std::to_string(count) + " " + std::to_string(size) + "\r\n");
        } else if ((verb == "LIST" || verb == "UIDL") && !hasNumber) {
            if (verb == "UIDL" && !OfferUidl) {
                reply("-ERR unknown\r\n");
                continue;
            }
            std::string listing = "+OK\r\n";
            // Marked messages are left out but the others keep their numbers: with the first of
            // three marked, the listing shows 2 and 3.
            for (size_t i = 0; i < messages_.size(); ++i)
                if (!deleted[i])
                    listing += std::to_string(i + 1) + " " +
                               (verb == "LIST" ? std::to_string(messages_[i].size()) : uids_[i]) + "\r\n";
            reply(listing + ".\r\n");
        } else if (verb == "LIST" || verb == "UIDL") {
            if (verb == "UIDL" && !OfferUidl) reply("-ERR unknown\r\n");
            else if (!valid) reply("-ERR no such message\r\n");
            else
                reply("+OK " + std::to_string(n) + " " +
                      (verb == "LIST" ? std::to_string(messages_[n - 1].size()) : uids_[n - 1]) + "\r\n");
        } else if (verb == "TOP ") {
            // In "TOP 2 5" the spaces are at 3 and 5, which gives message 2 and 5 body lines;
            // without a second number only the header is sent.
            const size_t blank = line.find(' ', space + 1);
            const int lines = blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
            trickle(valid ? "+OK\r\n" + DotStuffed(TopOf(messages_[n - 1], lines)) + ".\r\n" : "-ERR no such message\r\n");
        } else if (verb == "RETR") {
            // Leaves the client without an answer but keeps the connection open and goes on
            // reading commands.
            if (SilentRetr == n) continue;
            if (!valid || RefuseRetr == n) {
                reply("-ERR no such message\r\n");
                continue;
            }
            const std::string whole = "+OK " + std::to_string(messages_[n - 1].size()) + " octets\r\n" +
                                      DotStuffed(messages_[n - 1]) + ".\r\n";
            if (DropInRetr == n) {
                // Half the reply never includes the closing dot line, so the client cannot take
                // the message as complete.
                reply(whole.substr(0, whole.size() / 2));
                return;
            }
            trickle(whole);
        } else if (verb == "DELE") {
            if (!valid || RefuseDele == n) {
                reply("-ERR cannot delete\r\n");
                continue;
            }
            deleted[n - 1] = true;
            reply("+OK deleted\r\n");
        } else if (verb == "RSET") {
            deleted.assign(deleted.size(), false);
            reply("+OK\r\n");
        } else if (verb == "QUIT") {
            // Both faults return before the erasing below, so the marked messages stay: Drop
            // closes without a word, Refuse answers with an error first.
            if (QuitFaults == QuitFault::Drop) return;
            if (QuitFaults == QuitFault::Refuse) {
                reply("-ERR some deleted messages not removed\r\n");
                return;
            }
            // Runs from the end so that an erase does not shift entries still to be visited: with
            // 0 and 2 marked, 2 goes first and 0 keeps its place.
            for (size_t i = messages_.size(); i-- > 0;)
                if (deleted[i]) {
                    messages_.erase(messages_.begin() + i);
                    uids_.erase(uids_.begin() + i);
                }
            reply("+OK bye\r\n");
            return;
        } else {
            reply("-ERR unknown\r\n");
        }
    }
}

bool ScriptedPop3Server::WaitDone(DWORD timeoutMs) const {
    // The unsigned difference stays right when the tick count wraps around to zero.
    for (DWORD start = GetTickCount(); !done_; Sleep(10))
        if (GetTickCount() - start > timeoutMs) return false;
    return true;
}

std::vector<std::string> ScriptedPop3Server::Commands() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return commands_;
}

// Empty as long as the expected lines have matched.
std::string ScriptedPop3Server::Mismatch() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return mismatch_;
}

}  // namespace pop3peers
