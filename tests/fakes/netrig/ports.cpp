/*
 * Provides loopback ports that refuse connections or accept them and stay silent, and a check for
 * whether a port accepts. Both kinds start from bound_socket; SilentListener then adds listen()
 * and a thread that collects connections until the destructor stops it.
 */
#include "netrig/ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace pellum::netrig {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Port 0 asks the kernel for a free one, and getsockname tells which it was. The caller owns the
// socket, which is bound but not listening.
int bound_socket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a = loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

int dead_port() {
    int port = 0;
    ::close(bound_socket(port));
    return port;
}

bool port_open(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

SilentListener::SilentListener() {
    listen_fd_ = bound_socket(port_);
    ::listen(listen_fd_, 16);
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd p{listen_fd_, POLLIN, 0};
            // The 50 ms limit lets the loop see stopping_ soon even when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard guard(lock_);
            // Kept open, because closing it would end the peer's wait.
            accepted_.push_back(fd);
        }
    });
}

int SilentListener::accepted() {
    std::lock_guard guard(lock_);
    return static_cast<int>(accepted_.size());
}

SilentListener::~SilentListener() {
    stopping_ = true;
    thread_.join();
    // No lock is needed once the thread has been joined.
    for (int fd : accepted_) ::close(fd);
    ::close(listen_fd_);
}

}  // namespace pellum::netrig
