/*
 * Wraps a cpp-httplib server that listens on its own thread. start() returns once the server runs,
 * and url() gives a usable address only after that; the destructor stops the server and then joins
 * the thread.
 */
#include "netrig/web_server.h"

#include <chrono>
#include <stdexcept>

namespace pellum::netrig {

WebServer::WebServer() : server_(std::make_unique<httplib::Server>()) {}

WebServer::WebServer(const std::filesystem::path& cert_pem, const std::filesystem::path& key_pem)
    : server_(std::make_unique<httplib::SSLServer>(cert_pem.c_str(), key_pem.c_str())), tls_(true) {
    if (!server_->is_valid()) throw std::runtime_error("TLS server could not load its certificate");
}

WebServer::~WebServer() {
    server_->stop();
    // A server that was not started has no thread to join.
    if (thread_.joinable()) thread_.join();
}

void WebServer::start() {
    // Binding happens on the caller's thread so that port_ is known before listening begins;
    // listen_after_bind then blocks its thread until the server stops.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("web server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string WebServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace pellum::netrig
