/*
 * Listens on a loopback port between 2000 and 9899 and copies bytes both ways between each client
 * and the server on the target port. The constructor binds the port and starts one accepting
 * thread, which connects to the server for each client and hands the pair of sockets to a pump
 * thread. The threads look at a shared stop flag between waits of up to 100 ms, and the destructor
 * sets it before it joins them.
 */
#pragma once
// Test servers listen on whatever port the system hands out, mostly five digits; the account file
// keeps a port in four characters. This passes connections from a free four-digit loopback port
// to the server's port.
#include <winsock2.h>
#include <windows.h>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

class ShortPortForwarder {
public:
    explicit ShortPortForwarder(int target) : target_(target) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        for (int tries = 0; tries < 200 && listener_ == INVALID_SOCKET; ++tries) {
            // The remainder is below 7900, so the port has four digits whatever the tick count.
            // From a tick count of 0 the tries give 2000, 4029, 6058 and so on, so a taken port is
            // not asked for again at once.
            const int port = 2000 + static_cast<int>((GetTickCount() * 7919u + tries * 104729u) % 7900u);
            SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<u_short>(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(s, 8) == 0) {
                listener_ = s;
                port_ = port;
            } else {
                closesocket(s);
            }
        }
        // If no try found a port, no thread starts and Port() stays 0.
        if (listener_ != INVALID_SOCKET) accepter_ = std::thread([this] { Accept(); });
    }
    ~ShortPortForwarder() {
        stop_ = true;
        // The accepting thread is joined first because it is the one that appends to pumps_; after
        // that the vector no longer changes and can be walked without a lock.
        if (accepter_.joinable()) accepter_.join();
        for (std::thread& t : pumps_) t.join();
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
    }
    int Port() const { return port_; }

private:
    static bool Readable(SOCKET s, int ms) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv{0, ms * 1000};
        return select(0, &set, nullptr, nullptr, &tv) > 0;
    }
    void Accept() {
        while (!stop_) {
            if (!Readable(listener_, 100)) continue;
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) continue;
            SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<u_short>(target_));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                closesocket(server);
                closesocket(client);
                continue;
            }
            pumps_.emplace_back([this, client, server] { Pump(client, server); });
        }
    }
    void Pump(SOCKET a, SOCKET b) {
        char buffer[65536];
        bool open = true;
        while (open && !stop_) {
            // select() overwrites the set with the sockets that are ready, so it is filled anew on
            // each pass.
            fd_set set;
            FD_ZERO(&set);
            FD_SET(a, &set);
            FD_SET(b, &set);
            timeval tv{0, 100000};
            if (select(0, &set, nullptr, nullptr, &tv) <= 0) continue;
            for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                if (!open || !FD_ISSET(from, &set)) continue;
                int n = recv(from, buffer, sizeof buffer, 0);
                // An end or an error on either side ends both directions.
                if (n <= 0) {
                    open = false;
                    break;
                }
                // send() may take less than it was given: of 1000 bytes it might take 600, and the
                // next pass sends the other 400.
                for (int sent = 0; sent < n;) {
                    int m = send(to, buffer + sent, n - sent, 0);
                    if (m <= 0) {
                        open = false;
                        break;
                    }
                    sent += m;
                }
            }
        }
        closesocket(a);
        closesocket(b);
    }
    int target_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread accepter_;
    std::vector<std::thread> pumps_;
};

