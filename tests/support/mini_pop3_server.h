#pragma once
// A small POP3 server on a loopback port, run on a thread of the test: a maildrop of messages,
// the commands a client sends, and faults on demand (a refused RETR or DELE, a connection that
// drops in the middle of RETR). Deletions take effect at QUIT, as RFC 1939 says.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MiniPop3Server {
public:
    explicit MiniPop3Server(std::vector<std::string> messages) : messages_(std::move(messages)) {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The account file keeps a port in four characters.
        for (int port = 2100 + static_cast<int>(GetCurrentProcessId() % 7000); port_ == 0; ++port) {
            if (port > 9999) port = 2000;
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<u_short>(port));
            if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) port_ = port;
        }
        listen(listener_, 4);
        thread_ = std::thread([this] { Run(); });
    }
    ~MiniPop3Server() {
        stop_ = true;
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    int Port() const { return port_; }

    // Faults: RETR of this number answers "-ERR"; DELE of this number answers "-ERR"; RETR of
    // this number sends only the first bytes of the reply and closes the connection.
    std::atomic<int> RefuseRetr{0}, RefuseDele{0}, DropInRetr{0};

    // Every command received, in order, with "PASS" lines kept as they came.
    std::vector<std::string> Commands() {
        std::lock_guard<std::mutex> l(lock_);
        return commands_;
    }
    // The messages still in the maildrop.
    std::vector<std::string> Messages() {
        std::lock_guard<std::mutex> l(lock_);
        return messages_;
    }
    // Removes a message at once, as another program would; later ones move up.
    void RemoveNow(size_t index) {
        std::lock_guard<std::mutex> l(lock_);
        messages_.erase(messages_.begin() + index);
    }

private:
    static bool SendAll(SOCKET s, const std::string& d) {
        size_t done = 0;
        while (done < d.size()) {
            int n = send(s, d.data() + done, static_cast<int>(d.size() - done), 0);
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }
    static std::string Stuffed(const std::string& m) {
        std::string out;
        bool lineStart = true;
        for (char c : m) {
            if (lineStart && c == '.') out += '.';
            out += c;
            lineStart = c == '\n';
        }
        if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
        return out;
    }
    void Run() {
        while (!stop_) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener_, &set);
            timeval tv{0, 100000};
            if (select(0, &set, nullptr, nullptr, &tv) <= 0) continue;
            SOCKET c = accept(listener_, nullptr, nullptr);
            if (c == INVALID_SOCKET) continue;
            Serve(c);
            closesocket(c);
        }
    }
    void Serve(SOCKET c) {
        SendAll(c, "+OK mini ready\r\n");
        std::vector<bool> deleted;
        {
            std::lock_guard<std::mutex> l(lock_);
            deleted.assign(messages_.size(), false);
        }
        std::string buffer;
        char chunk[4096];
        for (;;) {
            size_t eol;
            while ((eol = buffer.find("\r\n")) == std::string::npos) {
                // A session the client leaves open ends when the server stops.
                fd_set set;
                FD_ZERO(&set);
                FD_SET(c, &set);
                timeval tv{0, 50000};
                const int ready = select(0, &set, nullptr, nullptr, &tv);
                if (stop_) return;
                if (ready <= 0) continue;
                int n = recv(c, chunk, sizeof chunk, 0);
                if (n <= 0) return;
                buffer.append(chunk, n);
            }
            const std::string line = buffer.substr(0, eol);
            buffer.erase(0, eol + 2);
            std::lock_guard<std::mutex> l(lock_);
            commands_.push_back(line);
            const std::string verb = line.substr(0, 4);
            const int n = line.size() > 5 ? std::atoi(line.c_str() + 5) : 0;
            const bool valid = n >= 1 && n <= static_cast<int>(messages_.size()) && !deleted[n - 1];
            if (verb == "USER" || verb == "PASS" || verb == "NOOP") {
                SendAll(c, "+OK\r\n");
            } else if (verb == "STAT") {
                size_t count = 0, size = 0;
                for (size_t i = 0; i < messages_.size(); ++i)
                    if (!deleted[i]) ++count, size += messages_[i].size();
                SendAll(c, "+OK " + std::to_string(count) + " " + std::to_string(size) + "\r\n");
            } else if (verb == "LIST") {
                SendAll(c, valid ? "+OK " + std::to_string(n) + " " + std::to_string(messages_[n - 1].size()) + "\r\n"
                                 : "-ERR no such message\r\n");
            } else if (verb == "RETR") {
                if (!valid || RefuseRetr == n) {
                    SendAll(c, "-ERR no such message\r\n");
                    continue;
                }
                const std::string reply = "+OK " + std::to_string(messages_[n - 1].size()) + " octets\r\n" +
                                          Stuffed(messages_[n - 1]) + ".\r\n";
                if (DropInRetr == n) {
                    SendAll(c, reply.substr(0, reply.size() / 2));
                    return;
                }
                SendAll(c, reply);
            } else if (verb == "DELE") {
                if (!valid || RefuseDele == n) {
                    SendAll(c, "-ERR cannot delete\r\n");
                    continue;
                }
                deleted[n - 1] = true;
                SendAll(c, "+OK deleted\r\n");
            } else if (verb == "QUIT") {
                for (size_t i = messages_.size(); i-- > 0;)
                    if (deleted[i]) messages_.erase(messages_.begin() + i);
                SendAll(c, "+OK bye\r\n");
                return;
            } else {
                SendAll(c, "-ERR unknown\r\n");
            }
        }
    }

    std::vector<std::string> messages_;
    std::vector<std::string> commands_;
    std::mutex lock_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
