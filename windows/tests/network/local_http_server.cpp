/*
 * A small HTTP server on the loopback address for network tests. The constructor binds a port and
 * starts one thread, which takes connections in turn, reads a request, records it, calls the
 * handler and sends its reply. The list of received requests is shared with the test's thread and
 * guarded by mutex_. Connections are closed after one reply, so nothing is kept between requests.
 */
#include "network/local_http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace pellum::test {
namespace {

struct Winsock {
    Winsock() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    }
    ~Winsock() { WSACleanup(); }
};

// The function-local static starts Winsock once, even with several threads, and cleans up at
// program exit.
void ensure_winsock() { static Winsock winsock; }

SOCKET bound_loopback_socket(int& port) {
    ensure_winsock();
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells which one it was.
    address.sin_port = 0;
    int size = sizeof(address);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("bind failed");
    port = ntohs(address.sin_port);
    return s;
}

std::string lower(std::string s) {
    // Taking unsigned char matters, because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::function<Reply(const ReceivedRequest&)> handler)
    : handler_(std::move(handler)), listener_(bound_loopback_socket(port_)) {
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns.
    if (listen(listener_, 16) != 0) throw std::runtime_error("listen failed");
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // The thread must have ended before the listener is closed, as serve still uses it. An idle
    // loop notices stopping_ within about 50 ms.
    thread_.join();
    closesocket(listener_);
}

std::string LocalHttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<ReceivedRequest> LocalHttpServer::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        fd_set ready;
        // Rebuilt on each round because select overwrites the set.
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{0, 50 * 1000};
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        answer(client);
        closesocket(client);
    }
}

void LocalHttpServer::answer(std::uintptr_t client) {
    std::string data;
    char buffer[65536];
    std::size_t head_end = std::string::npos;
    // The head may arrive in several pieces, so the search is repeated until the blank line is
    // there. A client that closes early gets no reply and is not recorded.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ReceivedRequest request;
    const std::string head = data.substr(0, head_end);
    std::size_t line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    const auto first_space = request_line.find(' ');
    const auto second_space = request_line.find(' ', first_space + 1);
    request.method = request_line.substr(0, first_space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target starts at 4 and is 6 - 3 - 1
    // = 2 characters long.
    request.target = request_line.substr(first_space + 1, second_space - first_space - 1);
    // line_end marks the line break before the header to be read, and becomes npos after the last
    // one. Names are stored in lower case, and a repeated header replaces the earlier value.
    while (line_end != std::string::npos && line_end < head.size()) {
        const std::size_t next = head.find("\r\n", line_end + 2);
        const std::string line = head.substr(line_end + 2, next == std::string::npos ? std::string::npos : next - line_end - 2);
        line_end = next;
        const auto colon = line.find(':');
        if (colon != std::string::npos) request.headers[lower(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
    }
    std::size_t length = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end()) length = std::stoul(it->second);
    // Part of the body may have come with the head; the 4 skips the blank line's "\r\n\r\n".
    request.body = data.substr(head_end + 4);
    while (request.body.size() < length) {
        const int n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) return;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        // Recorded before the reply is sent, so a client that has its answer will find the request
        // in received(). The lock is released before the handler runs, which may therefore call
        // received() itself.
        received_.push_back(request);
    }
    const Reply reply = handler_(request);
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    // A HEAD reply keeps the Content-Length of the body it leaves out.
    if (request.method != "HEAD") out += reply.body;
    for (std::size_t sent = 0; sent < out.size();) {
        // send may accept less than it is offered, so the loop continues from what was taken.
        // Chunks of at most 1 MiB keep the length within an int.
        const int n = send(client, out.data() + sent, static_cast<int>(std::min<std::size_t>(out.size() - sent, 1 << 20)), 0);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
    shutdown(client, SD_SEND);
}

int refused_port() {
    int port = 0;
    // The socket was bound but did not listen, so once it is closed a connection to this port is
    // refused unless another program takes the port.
    closesocket(bound_loopback_socket(port));
    return port;
}

}  // namespace pellum::test
