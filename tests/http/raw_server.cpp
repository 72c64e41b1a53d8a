/*
 * Opens loopback sockets that misbehave on purpose, so that an HTTP client's failures can be
 * provoked. One thread accepts connections and gives each its own serving thread, which gathers
 * bytes into request heads, records them and then stays silent, resets or replies. Clients,
 * threads and recorded requests share one mutex, and a client entry of -1 means its descriptor is
 * already closed. Teardown ends accepting first, then wakes and joins the serving threads, and
 * closes descriptors last.
 */
#include "raw_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace pellum::test {
namespace {

// The port stays 0 in the address, so the kernel picks a free one and getsockname reads it back. A
// negative backlog skips listen.
int bound_socket(int backlog, int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        (backlog >= 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("no test socket");
    *port = ntohs(addr.sin_port);
    return fd;
}

// Non-blocking, so connect returns while the handshake is pending; its result is ignored because a
// filler may well stay unconnected.
int connect_nonblocking(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

}  // namespace

RawServer::RawServer(Behaviour behaviour, std::function<std::string(const std::string&)> reply)
    : behaviour_(behaviour), reply_(std::move(reply)) {
    listener_ = bound_socket(16, &port_);
    acceptor_ = std::thread([this] {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) break;
            std::lock_guard lock(mutex_);
            clients_.push_back(client);
            threads_.emplace_back([this, client] { serve(client); });
        }
    });
}

RawServer::~RawServer() {
    // Set before the shutdown, which wakes the blocked accept, so that the loop ends instead of
    // waiting again.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Once the acceptor has ended, no client or thread can be added behind the sweep below.
    acceptor_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        for (int c : clients_) if (c >= 0) ::shutdown(c, SHUT_RDWR);
        // Moved out so that the joins run without the mutex, which a serving thread may still need
        // to finish.
        threads = std::move(threads_);
    }
    for (auto& t : threads) t.join();
    for (int c : clients_) if (c >= 0) ::close(c);
}

std::vector<std::string> RawServer::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawServer::serve(int client) {
    std::string head;
    char buffer[4096];
    while (!stopping_) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<size_t>(n));
        const auto end = head.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        const std::string request = head.substr(0, end);
        head.erase(0, end + 4);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        if (behaviour_ == Behaviour::reset) {
            linger hard{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            // Marking and closing under one lock keeps the destructor from shutting down a
            // descriptor number the system has since reused.
            std::lock_guard lock(mutex_);
            std::replace(clients_.begin(), clients_.end(), client, -1);
            ::close(client);  // a zero linger turns the close into a reset
            return;
        }
        if (behaviour_ == Behaviour::script) {
            const std::string answer = reply_(request);
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }
}

int closed_port() {
    int port = 0;
    const int fd = bound_socket(-1, &port);  // bound, never listening: connections are refused
    ::close(fd);
    return port;
}

FullListener::FullListener() {
    listener_ = bound_socket(0, &port_);
    // A backlog of 0 holds one connection; the kernel drops further handshakes.
    for (int i = 0; i < 4; ++i) fillers_.push_back(connect_nonblocking(port_));
    ::usleep(50'000);
}

FullListener::~FullListener() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
}

}  // namespace pellum::test
