#pragma once
// POP3 servers for the tests: a private Dovecot of the host, and a scripted server played by a
// thread of the test process (a script, a responder, or a maildrop with faults). Both listen on a free loopback port below 10000, so that the port
// fits the account record's four-character port field.
#include <winsock2.h>
#include <windows.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pop3peers {

// Host Dovecot (dovecot-pop3d) with its own configuration, run folder, log, a passwd-file user and
// one Maildir, all in a scratch folder under the host's /tmp. Messages are numbered by POP3 in
// the order they were added.
//
//     DovecotPeer dovecot("tester", "secret");
//     dovecot.AddMessage("From: a@b\r\nSubject: one\r\n\r\nbody\r\n");
//     ASSERT_TRUE(dovecot.Start()) << dovecot.LogText();
//     ... log in to 127.0.0.1 : dovecot.Port() ...
//     EXPECT_EQ(dovecot.RemainingMessages(), (std::vector<int>{1}));
class DovecotPeer {
public:
    explicit DovecotPeer(std::string user = "tester", std::string password = "secret");
    // Stops the server and removes the scratch folder.
    ~DovecotPeer();
    DovecotPeer(const DovecotPeer&) = delete;
    DovecotPeer& operator=(const DovecotPeer&) = delete;

    // False when the host has no Dovecot (make test installs it).
    static bool Available();

    // Puts one message file into the Maildir (before or after Start; a running server sees it at
    // its next log-in). Returns the message's number in adding order, from 1. Use CR LF line ends
    // so that the sizes POP3 reports equal the byte counts.
    int AddMessage(const std::string& bytes);
    // Takes a message (by its adding number) out of the Maildir, as another mail program would;
    // a running server misses it from its next log-in on. False when it was not there.
    bool RemoveMessage(int number);
    // Starts the server and waits until it answers on Port() (bounded). False on failure; then
    // LogText() tells why.
    bool Start(DWORD timeoutMs = 20000);
    // Stops the server (bounded wait); safe to call twice.
    void Stop();

    int Port() const { return port_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    // The numbers (adding order) of the messages whose files are still in the Maildir.
    std::vector<int> RemainingMessages() const;
    // The server's log so far.
    std::string LogText() const;
    // The scratch folder as a Windows path (Z:\tmp\...\), with a trailing backslash.
    const std::string& Folder() const { return folder_; }
    // The same folder as the host sees it (/tmp/...), without a trailing slash.
    const std::string& HostFolder() const { return hostFolder_; }

private:
    bool RunScript(const std::string& name, const std::string& doneFile, DWORD timeoutMs);
    std::string user_, password_;
    std::string hostFolder_;  // /tmp/...
    std::string folder_;      // Z:\tmp\...\ //
    int port_ = 0;
    int added_ = 0;
    bool running_ = false;
};

// A POP3 server that plays a script, one connection after the other. Build the script, then
// Start(); the steps are played in order across connections: a connection ends at Drop(), at
// Silent() (when the client hangs up) or when the script runs out (the server then hangs up,
// unless a responder is set). Every command line received is recorded (CR LF removed).
//
//     ScriptedPop3Server server;
//     server.Send("+OK ready\r\n").Reply("USER", "+OK\r\n").Reply("PASS", "-ERR no\r\n")
//           .Reply("QUIT", "+OK\r\n").Drop();          // ... then the next connection
//     ASSERT_TRUE(server.Start());
//     ... connect to 127.0.0.1 : server.Port() ...
//     EXPECT_EQ(server.Mismatch(), "");
//     EXPECT_EQ(server.Commands()[1], "PASS secret");
class ScriptedPop3Server {
public:
    ScriptedPop3Server();
    // Stops the thread and closes every socket.
    ~ScriptedPop3Server();
    ScriptedPop3Server(const ScriptedPop3Server&) = delete;
    ScriptedPop3Server& operator=(const ScriptedPop3Server&) = delete;

    // Script steps.
    ScriptedPop3Server& Send(const std::string& bytes);  // one segment
    // The bytes in segments cut at the given offsets, with gapMs between the segments.
    ScriptedPop3Server& SendSplit(const std::string& bytes, const std::vector<size_t>& cuts, int gapMs = 50);
    // The bytes of SendSplit steps sent so far, but for each step's last piece: how far a trickle
    // has come, for a test's other thread.
    long long SplitBytesSent() const { return splitBytesSent_; }
    // Reads one command line; it must begin with `prefix` (a mismatch is noted and the
    // connection dropped).
    ScriptedPop3Server& Expect(const std::string& prefix);
    ScriptedPop3Server& Reply(const std::string& prefix, const std::string& bytes);  // Expect + Send
    ScriptedPop3Server& Pause(int ms);
    ScriptedPop3Server& Drop();    // hang up now; the next step waits for the next connection
    ScriptedPop3Server& Silent();  // answer nothing more: record commands until the client hangs up

    // After the script: every further command of the connection is answered with what the
    // responder returns for the line (an empty text hangs up). After a reply to "QUIT" the server
    // hangs up. replyDelayMs is waited before each answer, so that a command sent before the
    // previous answer was read shows up in Overlaps().
    void SetResponder(std::function<std::string(const std::string& command)> responder, int replyDelayMs = 0);

    // Instead of a responder: every connection after the script is greeted and served from a
    // maildrop (USER, PASS, NOOP, STAT, LIST [n], UIDL [n], TOP n k, RETR n, DELE n, RSET, CAPA,
    // QUIT; TOP and RETR dot-stuff). Deletions take effect at QUIT, as RFC 1939 says. Each
    // message has a unique id of its own ("uid1", "uid2", ... in the order they came).
    ScriptedPop3Server& SetMaildrop(std::vector<std::string> messages);
    // Maildrop faults: RETR of this number answers "-ERR"; DELE of this number answers "-ERR";
    // RETR of this number sends the first half of its reply and hangs up; RETR of this number
    // is never answered.
    std::atomic<int> RefuseRetr{0}, RefuseDele{0}, DropInRetr{0}, SilentRetr{0};
    // QUIT is answered "-ERR" (Refuse) or the line is dropped without an answer (Drop), and the
    // deletions do not take effect.
    enum class QuitFault { None, Refuse, Drop };
    std::atomic<QuitFault> QuitFaults{QuitFault::None};
    // The lines of the CAPA reply, "" for none (CAPA is then refused); UIDL is refused unless
    // the maildrop offers it; every line the maildrop sends ends in LF alone; every reply goes
    // out in pieces of a few bytes.
    std::string Capabilities;
    bool OfferUidl = true;
    bool BareLf = false;
    bool SplitReplies = false;
    // RETR and TOP replies trickle: 64 bytes at a time, this many ms apart (0: at once).
    std::atomic<int> TrickleMs{0};
    // The messages still in the maildrop.
    std::vector<std::string> Messages() const;
    // Removes a message at once, as another program would; later ones move up.
    void RemoveNow(size_t index);
    // Puts other bytes under a message's number at once, with a new unique id.
    void ReplaceNow(size_t index, const std::string& bytes);
    // Commands that arrived before the reply to the one ahead of them had gone out.
    int Pipelined() const { return pipelined_; }

    // Starts listening and playing. False when no socket could be made.
    bool Start();
    int Port() const { return port_; }

    // Waits until every step has been played (bounded); true when done.
    bool WaitDone(DWORD timeoutMs = 10000) const;
    std::vector<std::string> Commands() const;
    int Connections() const { return connections_; }
    // Commands that arrived while the answer to the previous one was still due.
    int Overlaps() const { return overlaps_; }
    // The first difference between the script and what was received, "" when none.
    std::string Mismatch() const;

private:
    struct Step {
        enum Kind { SendBytes, ExpectLine, Wait, Hangup, Quiet } kind;
        std::string text;
        std::vector<size_t> cuts;
        int ms = 0;
    };
    void Run();
    void Serve(SOCKET client, size_t& next);
    bool ReadLine(SOCKET client, std::string& buffer, std::string& line);
    void Record(const std::string& line);
    void ServeMaildrop(SOCKET client, std::string& buffer);

    std::vector<Step> steps_;
    std::function<std::string(const std::string&)> responder_;
    int replyDelayMs_ = 0;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> overlaps_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string mismatch_;
    bool maildrop_ = false;
    std::vector<std::string> messages_;
    std::vector<std::string> uids_;
    int nextUid_ = 1;
    std::atomic<int> pipelined_{0};
    std::atomic<long long> splitBytesSent_{0};
};

// A maildrop server that listens from the start.
//
//     MaildropPop3Server server({"Subject: one\r\n\r\nbody\r\n"});
//     server.RefuseDele = 1;
//     ... connect to 127.0.0.1 : server.Port() ...
//     EXPECT_EQ(server.Messages().size(), 1u);
class MaildropPop3Server : public ScriptedPop3Server {
public:
    explicit MaildropPop3Server(std::vector<std::string> messages) {
        SetMaildrop(std::move(messages));
        Start();
    }
};

// A loopback port below 10000 that was free a moment ago.
int FreeLoopbackPort();

}  // namespace pop3peers
