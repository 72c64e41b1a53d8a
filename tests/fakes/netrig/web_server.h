#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace pellum::netrig {

// A cpp-httplib server on 127.0.0.1 and a free port, HTTPS when given a certificate.
// Add routes through server() before start().
class WebServer {
public:
    WebServer();
    WebServer(const std::filesystem::path& cert_pem, const std::filesystem::path& key_pem);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    httplib::Server& server() { return *server_; }
    void start();
    int port() const { return port_; }
    // "http://127.0.0.1:{port}{path}" (https for a TLS server)
    std::string url(const std::string& path = "/") const;

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace pellum::netrig
