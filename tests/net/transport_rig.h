#pragma once
// The rig the transport tests run against, all on 127.0.0.1: web servers over HTTP
// and HTTPS (a test CA trusted through SSL_CERT_FILE, and a stranger's CA that is
// not), an open tinyproxy and one that demands Basic authentication, a dead port
// and a listener that never answers.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "netrig/ports.h"
#include "netrig/test_ca.h"
#include "netrig/tinyproxy.h"
#include "netrig/web_server.h"
#include "temp_folder.h"

namespace pellum::net::test {

// What the web servers saw.
struct SeenRequest {
    std::string method;
    std::string target;  // path and query as received
    std::string body;
    std::string content_type;
    std::string user_agent;
    std::string authorization;
    int content_type_count = 0;
};

class TransportRig {
public:
    // Made once per process; sets SSL_CERT_FILE to the trusted test CA before the
    // transport first runs.
    static TransportRig& get();

    std::string http(const std::string& path) const { return http_.url(path); }
    std::string https(const std::string& path) const { return https_.url(path); }
    std::string stranger_https(const std::string& path) const { return stranger_.url(path); }

    netrig::Tinyproxy& open_proxy();
    netrig::Tinyproxy& auth_proxy();
    int dead_port() const { return dead_port_; }
    std::string silent_url(const std::string& path = "/") const;
    int silent_connections() { return silent_.accepted(); }

    std::vector<SeenRequest> seen();
    void forget_seen();
    // The auto-proxy script served at /proxy.pac.
    void set_pac(const std::string& script);

    static constexpr std::size_t big_size = 1'000'000;
    static constexpr int chunk_count = 40;  // /chunked sends this many chunks of 10,000 bytes

private:
    TransportRig();
    void add_routes(httplib::Server& server);

    pellum::test::TempFolder folder_;
    netrig::TestCa trusted_ca_;
    netrig::TestCa stranger_ca_;
    netrig::WebServer http_;
    netrig::WebServer https_;
    netrig::WebServer stranger_;
    netrig::SilentListener silent_;
    int dead_port_;
    std::unique_ptr<netrig::Tinyproxy> open_proxy_;
    std::unique_ptr<netrig::Tinyproxy> auth_proxy_;
    std::mutex lock_;
    std::vector<SeenRequest> seen_;
    std::string pac_;
};

}  // namespace pellum::net::test
