#pragma once
// A TCP connection that carries text lines: the wire under both mail dialogues (POP3 and SMTP).
// Written lines gather in a buffer that goes out when it is full, on Flush, and before every
// read, so that commands sent one after the other leave in one segment (pipelining). Reads are
// buffered too: a line ends at LF, with or without CR before it. Every wait (connecting,
// reading, writing) ends after the time-out; while a read or write goes on the wait hook runs
// every 50 ms, whether bytes come or not, so that the window thread can keep its windows
// answering and a Stop can end the transfer.
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class LineChannel {
public:
    enum class Failure {
        None,
        NotConnected,  // no connection (never opened, closed, or a failed connect)
        Unreachable,   // the connect failed: name not found, refused, no route
        TimedOut,      // nothing came (or nothing could be sent) within the time-out
        Closed,        // the other side closed the connection
        Broken,        // any other socket error
        LineTooLong,   // a line grew beyond the limit without its LF
        Stopped,       // the wait hook said to stop
    };

    explicit LineChannel(int timeoutMs = 30000);
    ~LineChannel();
    LineChannel(const LineChannel&) = delete;
    LineChannel& operator=(const LineChannel&) = delete;

    // Closes an earlier connection, then connects within the time-out.
    bool Connect(const std::string& host, int port);
    bool IsOpen() const { return socket_ != kNoSocket; }
    // The connection's socket, 0 when none.
    UINT_PTR Socket() const { return IsOpen() ? socket_ : 0; }
    // Closes at once; lines not yet sent are dropped.
    void Close();

    // The line and CR LF into the send buffer.
    bool Write(std::string_view line);
    bool Flush();
    // Sends the line now without waiting for the peer (a QUIT on a connection that already
    // failed); whatever cannot go at once is dropped.
    void WriteWithoutWaiting(std::string_view line);

    // One line up to its LF, every CR in it dropped.
    bool ReadLine(std::string& line);
    // The lines of a multi-line reply up to its "." line (not included), appended to `block`,
    // each ending in CR LF (a line that came with a bare LF too). With `unstuff`, a line that
    // starts with ".." loses its first dot. `progress` hears the block's size after each receive.
    bool ReadBlock(std::string& block, bool unstuff, const std::function<void(size_t)>& progress = nullptr);
    // What is buffered, else what one receive brings: at most maxBytes, appended unchanged.
    bool ReadSome(std::string& data, size_t maxBytes);
    // Bytes received and not yet read.
    size_t Buffered() const { return inEnd_ - inPos_; }

    // With it set, a line cut short by the peer's hang-up is read as a line (POP3 does so).
    void SetCutLineIsLine(bool on) { cutLineIsLine_ = on; }
    // Called every 50 ms while a connect, read or write goes on, whether bytes arrive or not
    // (`first` on the first call of each such call); false ends it as Stopped. It may run window
    // messages; the channel may be closed meanwhile.
    void SetWaitHook(std::function<bool(bool first)> hook) { hook_ = std::move(hook); }
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    int Timeout() const { return timeoutMs_; }

    // The last failure and its socket error (a WSA code, 0 when none). A failed read or write
    // leaves the connection open but out of step: Failed() stays true until the next Connect.
    Failure LastFailure() const { return failure_; }
    int LastError() const { return error_; }
    bool Failed() const { return failed_; }
    void ClearFailure();

    // A line as long as this without its LF is refused (a reply or command line, or one line
    // of a multi-line block).
    static constexpr size_t kMaxLine = 4u << 20;

private:
    static constexpr UINT_PTR kNoSocket = ~static_cast<UINT_PTR>(0);
    bool Fail(Failure failure, int error);
    // Waits until the socket can be read (or written); false (failure set) on a time-out,
    // a Stop or an error.
    bool WaitFor(bool write);
    // Runs the hook when 50 ms have passed since it last ran; false (failure set) when it says
    // stop or the channel was closed meanwhile.
    bool RunHookIfDue();
    // A read or write starts: the hook's next call is its first of this call.
    void BeginWait();
    // One receive appended to the input buffer; false at the end of the stream or on failure.
    bool Receive();
    // Room for one receive after the unread bytes: they move to the front, and the buffer grows
    // only when they fill it.
    void MakeRoom();

    int timeoutMs_;
    UINT_PTR socket_ = kNoSocket;
    // Received bytes: read up to inPos_, filled up to inEnd_. Allocated once and grown, never
    // cleared, so a receive costs no zero-filling.
    std::unique_ptr<char[]> in_;
    size_t inSize_ = 0;
    size_t inPos_ = 0;
    size_t inEnd_ = 0;
    std::string out_;
    Failure failure_ = Failure::None;
    int error_ = 0;
    bool failed_ = false;
    bool cutLineIsLine_ = false;
    std::function<bool(bool)> hook_;
    DWORD lastHook_ = 0;
    bool hookFirst_ = true;
};
