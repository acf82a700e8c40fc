#pragma once
// SMTP servers for the tests: a real one (aiosmtpd on the host, with AUTH LOGIN, PLAIN and
// CRAM-MD5 for one test user) and a scripted one (a thread in the test process that plays
// expected commands and canned replies, and can drop the line or stay silent).
#include <windows.h>
#include <atomic>
#include <string>
#include <map>
#include <thread>
#include <vector>
#include "support/host_commands.h"

namespace testing_support {

// aiosmtpd started from tests/support/smtp_server.py as a host process. Each message it takes
// is saved in a folder of its own; the server ends when the object goes.
class AiosmtpdServer {
public:
    struct Options {
        std::string mechanisms = "LOGIN,PLAIN,CRAM-MD5";  // empty: no AUTH at all
        std::string user = "tester";
        std::string password = "s3cret pass";
        int challengeBytes = 32;  // length of the random part of a CRAM-MD5 challenge
        std::string finalReply = "250 OK message accepted";
        bool fourDigitPort = false;  // a port below 10000, as an account record can hold
        bool rawOnly = false;        // keep only the message bytes, without reading its parts back
        int lifetimeSeconds = 600;   // the server ends by itself after this long
        bool pipelining = false;     // PIPELINING in the EHLO reply
        int maxRecipients = 0;       // 452 to every RCPT beyond this many in a transaction; 0: no limit
    };
    AiosmtpdServer();
    explicit AiosmtpdServer(Options options);
    ~AiosmtpdServer();
    AiosmtpdServer(const AiosmtpdServer&) = delete;
    AiosmtpdServer& operator=(const AiosmtpdServer&) = delete;

    // Starts the server and waits until it listens; false (with Error()) when it does not.
    bool Start(DWORD timeoutMs = 30000);
    int Port() const { return port_; }
    const std::string& Error() const { return error_; }
    const Options& Settings() const { return options_; }

    // Waits until message n (from 1) has been saved whole.
    bool WaitForMessage(int n, DWORD timeoutMs = 30000) const;
    // The bytes received between DATA and the final dot (dot-stuffing undone).
    std::string Message(int n) const;
    // "MAIL FROM:", "RCPT TO:" (one per recipient), "AUTH:" (the log-in name) and "HELO:" lines.
    std::vector<std::string> Envelope(int n) const;
    // The parts as Python's email package reads them back: every leaf with its decoded bytes.
    struct Part {
        std::string contentType, fileName, contentId, bytes;
    };
    std::vector<Part> Parts(int n) const;
    // The header texts as the email package reads them, in UTF-8: "Subject", "From", "To", "Cc",
    // "Reply-To" (the decoded field), "To-name" and the like (the first address's display name),
    // and "attachment" (the last attachment's file name).
    std::map<std::string, std::string> HeaderTexts(int n) const;
    // Messages saved so far.
    int MessageCount() const;

private:
    std::string File(int n, const std::string& suffix) const;
    Options options_;
    std::string folder_;      // Windows path, trailing backslash
    std::string hostFolder_;  // the same on the host, trailing slash
    int port_ = 0;
    std::string error_;
};

// One step of a scripted SMTP conversation.
struct SmtpStep {
    enum Kind {
        Accept,   // wait for the next connection
        Reply,    // send `text` as it stands (several lines, or a piece of one)
        Expect,   // read one line; it must start with `text`
        ReadData, // read lines up to a line "." (the message)
        Drop,     // close the connection now
        Silent,   // say nothing until the client closes (at most `ms`)
        Pause,    // wait `ms` before the next step
    };
    Kind kind;
    std::string text;
    int ms = 0;
};

// A server thread on a free loopback port that plays the steps in order and then closes the
// connection. Everything the client sent is kept, line by line.
class ScriptedSmtpServer {
public:
    // fourDigitPort: a port below 10000, as an account record can hold.
    explicit ScriptedSmtpServer(std::vector<SmtpStep> steps, bool fourDigitPort = false);
    ~ScriptedSmtpServer();
    ScriptedSmtpServer(const ScriptedSmtpServer&) = delete;
    ScriptedSmtpServer& operator=(const ScriptedSmtpServer&) = delete;

    int Port() const { return port_; }
    // Waits for the script to end (at most timeoutMs); true when it ended.
    bool Wait(DWORD timeoutMs = 30000);
    // The lines the client sent (CR LF removed); the data lines of ReadData included.
    std::vector<std::string> Received() const;
    // The first Expect that did not match ("" when all did), and the number of connections.
    std::string Mismatch() const;
    int Connections() const;
    // The number of steps played so far: where the script stands, for a test's other thread.
    int StepsPlayed() const { return stepsPlayed_; }

private:
    void Run();
    bool ReadLine(std::string& line);
    std::vector<SmtpStep> steps_;
    UINT_PTR listener_;
    UINT_PTR client_;
    int port_ = 0;
    std::thread thread_;
    HANDLE done_;
    mutable CRITICAL_SECTION lock_;
    std::vector<std::string> received_;
    std::string mismatch_;
    int connections_ = 0;
    std::atomic<int> stepsPlayed_{0};
    std::string buffer_;
};

}  // namespace testing_support
