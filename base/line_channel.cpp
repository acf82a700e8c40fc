/*
 * Drives a non-blocking socket as if it blocked: Flush and Receive try the transfer first and go
 * to WaitFor only when Winsock answers WSAEWOULDBLOCK. Write just fills out_, and the three read
 * methods flush it before they take bytes from the stretch inPos_ to inEnd_ of in_, which Receive
 * refills. Failures go through Fail, which latches failed_, so later writes, flushes and receives
 * return false until Connect or ClearFailure lifts it. The hook may close the channel during a
 * wait, so the socket is checked again after it ran.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include "base/line_channel.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kHookSliceMs = 50;
// The least free space MakeRoom leaves behind the unread bytes, not a limit on one receive.
constexpr size_t kReceiveChunk = 64 * 1024;
// Serves twice: Write flushes once this much is gathered, and Flush hands send at most this much
// at a time, which keeps the length within an int.
constexpr size_t kSendChunk = 1 << 20;
constexpr size_t kMaxReceive = 1 << 20;

// The static local makes WSAStartup run once per process, even when several threads connect at the
// same time. A failed start shows up in Connect, where getaddrinfo then fails.
void StartWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

SOCKET AsSocket(UINT_PTR s) { return static_cast<SOCKET>(s); }

}  // namespace

LineChannel::LineChannel(int timeoutMs) : timeoutMs_(timeoutMs) {}

LineChannel::~LineChannel() { Close(); }

// The input positions go back to zero but in_ keeps its memory for the next connection. The
// failure fields are left alone, so LastFailure can still be read after a Close.
void LineChannel::Close() {
    if (socket_ != kNoSocket) closesocket(AsSocket(socket_));
    socket_ = kNoSocket;
    inPos_ = inEnd_ = 0;
    out_.clear();
}

void LineChannel::ClearFailure() {
    failure_ = Failure::None;
    error_ = 0;
    failed_ = false;
}

// Returns false so that callers can record a failure and leave in one statement.
bool LineChannel::Fail(Failure failure, int error) {
    failure_ = failure;
    error_ = error;
    failed_ = true;
    return false;
}

bool LineChannel::Connect(const std::string& host, int port) {
    Close();
    ClearFailure();
    StartWinsock();
    // Checked before the name lookup: port 0 or 70000 fails here without any network traffic.
    if (port < 1 || port > 65535) return Fail(Failure::Unreachable, WSAEADDRNOTAVAIL);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    // A lookup that reports success but brings no address is also a failure, and gets
    // WSAHOST_NOT_FOUND because rc is 0 then.
    if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0 || !found)
        return Fail(Failure::Unreachable, rc ? rc : WSAHOST_NOT_FOUND);
    Failure failure = Failure::Unreachable;
    int error = WSAECONNREFUSED;
    // Tries the addresses in the order the lookup gave them until one connects. When none does,
    // the caller gets the failure and error left over from these tries.
    for (addrinfo* a = found; a && socket_ == kNoSocket; a = a->ai_next) {
        SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == INVALID_SOCKET) {
            error = WSAGetLastError();
            continue;
        }
        // Never blocking: every wait goes through select, in slices when there is a hook.
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        bool connected = connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0;
        // The assignment inside the condition keeps the error of a connect that failed at once.
        // WSAEWOULDBLOCK only means that the connect is under way.
        if (!connected && (error = WSAGetLastError()) == WSAEWOULDBLOCK) {
            const DWORD start = GetTickCount();
            for (bool first = true;; first = false) {
                // Unsigned subtraction stays right when the tick count wraps to zero: a start at
                // 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
                const DWORD elapsed = GetTickCount() - start;
                if (elapsed >= static_cast<DWORD>(timeoutMs_)) {
                    failure = Failure::TimedOut;
                    error = WSAETIMEDOUT;
                    break;
                }
                const DWORD left = static_cast<DWORD>(timeoutMs_) - elapsed;
                const DWORD slice = hook_ ? std::min(left, kHookSliceMs) : left;
                fd_set writable, failed;
                FD_ZERO(&writable);
                FD_ZERO(&failed);
                FD_SET(s, &writable);
                // Winsock reports a failed non-blocking connect in the third set, not in the
                // writable one. Without it a refused connection would be noticed only at the
                // time-out.
                FD_SET(s, &failed);
                timeval tv{static_cast<long>(slice / 1000), static_cast<long>(slice % 1000) * 1000};
                const int ready = select(0, nullptr, &writable, &failed, &tv);
                if (ready > 0 && FD_ISSET(s, &writable)) {
                    connected = true;
                    break;
                }
                // Either the failed set fired or select itself failed. SO_ERROR holds the reason
                // for a failed connect, and WSAECONNREFUSED stands in when it gives none.
                if (ready != 0) {
                    int soError = 0;
                    int len = sizeof soError;
                    getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len);
                    failure = Failure::Unreachable;
                    error = soError ? soError : WSAECONNREFUSED;
                    break;
                }
                if (hook_) {
                    const bool goOn = hook_(first);
                    lastHook_ = GetTickCount();
                    if (!goOn) {
                        failure = Failure::Stopped;
                        error = WSAEINTR;
                        break;
                    }
                }
            }
        }
        if (connected) {
            socket_ = static_cast<UINT_PTR>(s);
        } else {
            closesocket(s);
            // A Stop ends the whole attempt, while other failures go on to the next address. The
            // break still passes freeaddrinfo below.
            if (failure == Failure::Stopped) break;
        }
    }
    freeaddrinfo(found);
    if (socket_ == kNoSocket) return Fail(failure, error);
    // Commands are small and often alone: no waiting for more to fill a segment.
    BOOL noDelay = TRUE;
    setsockopt(AsSocket(socket_), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    return true;
}

// The flag is lowered before the call because the hook may run window messages that come back to
// this channel. The time is taken after it, so a hook that needs 200 ms still leaves the transfer
// 50 ms before its next turn. Since the hook may have called Close, going on also requires a
// socket.
bool LineChannel::RunHookIfDue() {
    if (!hook_ || GetTickCount() - lastHook_ < kHookSliceMs) return true;
    const bool first = hookFirst_;
    hookFirst_ = false;
    const bool goOn = hook_(first);
    lastHook_ = GetTickCount();
    if (!goOn) return Fail(Failure::Stopped, WSAEINTR);
    if (socket_ == kNoSocket) return Fail(Failure::NotConnected, WSAENOTCONN);
    return true;
}

void LineChannel::BeginWait() { hookFirst_ = true; }

// The time-out counts from the start of this one wait, not of the whole read or write, so a slow
// transfer that keeps moving does not time out.
bool LineChannel::WaitFor(bool write) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (socket_ == kNoSocket) return Fail(Failure::NotConnected, WSAENOTCONN);
        const DWORD now = GetTickCount();
        const DWORD elapsed = now - start;
        if (elapsed >= static_cast<DWORD>(timeoutMs_)) return Fail(Failure::TimedOut, WSAETIMEDOUT);
        const DWORD left = static_cast<DWORD>(timeoutMs_) - elapsed;
        // With a hook, the slice ends when the hook is due.
        const DWORD sinceHook = now - lastHook_;
        // With a hook that ran 20 ms ago the slice is 30 ms. If it ran 50 ms ago or more, the
        // slice is 0: select only polls and the hook runs right after.
        const DWORD slice = hook_ ? std::min(left, sinceHook < kHookSliceMs ? kHookSliceMs - sinceHook : 0) : left;
        const SOCKET s = AsSocket(socket_);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv{static_cast<long>(slice / 1000), static_cast<long>(slice % 1000) * 1000};
        const int ready = select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &tv);
        if (ready < 0) return Fail(Failure::Broken, WSAGetLastError());
        // Due or not, bytes coming or not: the hook keeps its pace.
        if (!RunHookIfDue()) return false;
        if (ready > 0) return true;
    }
}

bool LineChannel::Write(std::string_view line) {
    if (socket_ == kNoSocket) return Fail(Failure::NotConnected, WSAENOTCONN);
    if (failed_) return false;
    out_.append(line);
    out_ += "\r\n";
    // Below 1 MB the line only waits in out_, so true does not mean that it was sent.
    return out_.size() < kSendChunk || Flush();
}

// Sends out_ from the front, with `at` counting what the socket took, as one send may accept only
// part of a chunk. The buffer is cleared only after the last byte has gone.
bool LineChannel::Flush() {
    if (socket_ == kNoSocket) return Fail(Failure::NotConnected, WSAENOTCONN);
    if (failed_) return false;
    BeginWait();
    size_t at = 0;
    while (at < out_.size()) {
        const int chunk = static_cast<int>(std::min(out_.size() - at, kSendChunk));
        const int sent = send(AsSocket(socket_), out_.data() + at, chunk, 0);
        if (sent > 0) {
            at += static_cast<size_t>(sent);
            // A socket that takes chunk after chunk never reaches WaitFor, so the hook gets its
            // turn here. After the last byte it is skipped: a Stop then would fail a flush that is
            // complete.
            if (at < out_.size() && !RunHookIfDue()) return false;
            continue;
        }
        const int error = WSAGetLastError();
        if (sent < 0 && error == WSAEWOULDBLOCK) {
            if (!WaitFor(true)) return false;
            continue;
        }
        return Fail(Failure::Broken, error ? error : WSAECONNRESET);
    }
    out_.clear();
    return true;
}

// Goes past both failed_ and out_: it works on a failed channel, and lines still in out_ are not
// sent ahead of it.
void LineChannel::WriteWithoutWaiting(std::string_view line) {
    if (socket_ == kNoSocket) return;
    std::string bytes(line);
    bytes += "\r\n";
    send(AsSocket(socket_), bytes.data(), static_cast<int>(bytes.size()), 0);
}

// With 65536 bytes allocated and 100 unread at the end, 100 + 65536 does not fit, so the buffer
// doubles to 131072. Later, filled up to 70000 with 100 unread, only 61072 are free but the sum
// fits, so the 100 bytes just move to the front. The first call allocates 65536. Offsets and
// pointers into in_ do not survive this call.
void LineChannel::MakeRoom() {
    if (inPos_ == inEnd_) inPos_ = inEnd_ = 0;
    if (inSize_ - inEnd_ >= kReceiveChunk) return;
    const size_t unread = inEnd_ - inPos_;
    if (unread + kReceiveChunk > inSize_) {
        const size_t size = std::max(inSize_ * 2, unread + kReceiveChunk);
        std::unique_ptr<char[]> grown(new char[size]);
        if (unread) std::memcpy(grown.get(), in_.get() + inPos_, unread);
        in_ = std::move(grown);
        inSize_ = size;
    } else if (unread) {
        std::memmove(in_.get(), in_.get() + inPos_, unread);
    }
    inPos_ = 0;
    inEnd_ = unread;
}

bool LineChannel::Receive() {
    if (socket_ == kNoSocket) return Fail(Failure::NotConnected, WSAENOTCONN);
    if (failed_) return false;
    MakeRoom();
    for (;;) {
        const int got = recv(AsSocket(socket_), in_.get() + inEnd_, static_cast<int>(std::min(inSize_ - inEnd_, kMaxReceive)), 0);
        if (got > 0) {
            inEnd_ += static_cast<size_t>(got);
            // The bytes are already counted in when the hook runs, so they stay buffered even if
            // it says stop.
            return RunHookIfDue();
        }
        if (got == 0) return Fail(Failure::Closed, WSAECONNRESET);
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) return Fail(error == WSAECONNRESET ? Failure::Closed : Failure::Broken, error);
        if (!WaitFor(false)) return false;
    }
}

bool LineChannel::ReadLine(std::string& line) {
    line.clear();
    // Flush sets the flag again before a hook has run, so a read that first has to send still
    // reports `first` only once.
    BeginWait();
    if (!out_.empty() && !Flush()) return false;
    if (failed_) return false;
    size_t searched = inPos_;
    for (;;) {
        const void* lf = searched < inEnd_ ? std::memchr(in_.get() + searched, '\n', inEnd_ - searched) : nullptr;
        if (lf) {
            const size_t end = static_cast<size_t>(static_cast<const char*>(lf) - in_.get());
            line.reserve(end - inPos_);
            for (size_t i = inPos_; i < end; ++i)
                if (in_[i] != '\r') line += in_[i];
            inPos_ = end + 1;
            return true;
        }
        if (Buffered() >= kMaxLine) return Fail(Failure::LineTooLong, WSAEMSGSIZE);
        // The part already searched is kept as a distance from inPos_, because Receive may change
        // inPos_ itself. With 536 bytes unread and no LF, the next search starts 536 bytes after
        // the new inPos_, and long lines are not scanned again from their start.
        const size_t offset = inEnd_ - inPos_;
        if (!Receive()) {
            // The failure stays set after a cut line is handed out, so the next ReadLine returns
            // false.
            if (failure_ != Failure::Closed || !cutLineIsLine_ || Buffered() == 0) return false;
            // The peer hung up in the middle of its last line: that is still the line it sent.
            for (size_t i = inPos_; i < inEnd_; ++i)
                if (in_[i] != '\r') line += in_[i];
            inPos_ = inEnd_;
            return true;
        }
        searched = inPos_ + offset;  // Receive may have moved the unread bytes to the front
    }
}

// Complete lines are appended as they come, so after a failure `block` keeps those that arrived
// before it. The end test comes before the unstuffing: "." ends the block, "..a" becomes ".a" with
// `unstuff`, and ".a" stays as it is.
bool LineChannel::ReadBlock(std::string& block, bool unstuff, const std::function<void(size_t)>& progress) {
    BeginWait();
    if (!out_.empty() && !Flush()) return false;
    if (failed_) return false;
    for (;;) {
        // Fetched anew in each round, since Receive may have moved the buffer to other memory.
        const char* data = in_.get();
        const size_t end = inEnd_;
        while (inPos_ < end) {
            const void* found = std::memchr(data + inPos_, '\n', end - inPos_);
            if (!found) break;
            const size_t lf = static_cast<size_t>(static_cast<const char*>(found) - data);
            const char* text = data + inPos_;
            size_t length = lf - inPos_;
            if (length > 0 && text[length - 1] == '\r') --length;
            inPos_ = lf + 1;
            if (length == 1 && text[0] == '.') return true;
            if (unstuff && length >= 2 && text[0] == '.' && text[1] == '.') {
                ++text;
                --length;
            }
            block.append(text, length);
            block += "\r\n";
        }
        // What is left here is one unfinished line, so the limit applies to a single line and not
        // to the block.
        if (Buffered() >= kMaxLine) return Fail(Failure::LineTooLong, WSAEMSGSIZE);
        if (progress) progress(block.size() + Buffered());
        if (!Receive()) return false;
    }
}

bool LineChannel::ReadSome(std::string& data, size_t maxBytes) {
    BeginWait();
    if (!out_.empty() && !Flush()) return false;
    // Bytes already buffered are handed out even on a failed channel, as long as nothing waits to
    // be sent. Only a new receive needs a working connection.
    if (Buffered() == 0) {
        if (failed_) return false;
        if (!Receive()) return false;
    }
    // A maxBytes of 0 counts as 1, so true means that at least one byte was appended.
    const size_t take = std::min(Buffered(), maxBytes > 0 ? maxBytes : 1);
    data.append(in_.get() + inPos_, take);
    inPos_ += take;
    return true;
}
