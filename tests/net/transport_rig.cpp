#include "transport_rig.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace pellum::net::test {

// A function-local static is built on the first call, and C++ makes callers on other threads wait
// until that is done.
TransportRig& TransportRig::get() {
    static TransportRig rig;
    return rig;
}

// Members are initialised in the order the class declares them: the folder before the CAs that
// write into it, and the CAs before the servers that take their certificate and key.
TransportRig::TransportRig()
    : trusted_ca_(folder_ / "trusted", "Pellum Test CA"),
      stranger_ca_(folder_ / "stranger", "Stranger CA"),
      https_(trusted_ca_.server_pem(), trusted_ca_.server_key()),
      stranger_(stranger_ca_.server_pem(), stranger_ca_.server_key()),
      dead_port_(netrig::dead_port()) {
    ::setenv("SSL_CERT_FILE", trusted_ca_.ca_pem().c_str(), 1);
    // Routes go in before the servers start, so no request can arrive while the tables are still
    // being filled.
    add_routes(http_.server());
    add_routes(https_.server());
    add_routes(stranger_.server());
    http_.start();
    https_.start();
    stranger_.start();
}

// Started on first use, so tests that need no proxy do not launch one. The lock keeps two threads
// from starting two. The reference stays good after the lock is released, since the pointer is not
// reset once set.
netrig::Tinyproxy& TransportRig::open_proxy() {
    std::lock_guard guard(lock_);
    if (!open_proxy_) open_proxy_ = std::make_unique<netrig::Tinyproxy>(folder_ / "open-proxy");
    return *open_proxy_;
}

netrig::Tinyproxy& TransportRig::auth_proxy() {
    std::lock_guard guard(lock_);
    if (!auth_proxy_) auth_proxy_ = std::make_unique<netrig::Tinyproxy>(folder_ / "auth-proxy", "kantor", "rahasia");
    return *auth_proxy_;
}

std::string TransportRig::silent_url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(silent_.port()) + path;
}

// Returns a copy taken under the lock; a reference would be read while server threads append to
// the vector.
std::vector<SeenRequest> TransportRig::seen() {
    std::lock_guard guard(lock_);
    return seen_;
}

void TransportRig::forget_seen() {
    std::lock_guard guard(lock_);
    seen_.clear();
}

void TransportRig::set_pac(const std::string& script) {
    std::lock_guard guard(lock_);
    pac_ = script;
}

void TransportRig::add_routes(httplib::Server& server) {
    // recorded before the answer goes out, so a test sees it once its request returns
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        SeenRequest seen{req.method, req.target, req.body, req.get_header_value("Content-Type"),
                         req.get_header_value("User-Agent"), req.get_header_value("Authorization"),
                         static_cast<int>(req.get_header_value_count("Content-Type"))};
        std::lock_guard guard(lock_);
        seen_.push_back(std::move(seen));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("status body", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        res.set_content(req.body, "application/json");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(big_size, 'b'), "application/octet-stream");
    });
    server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= static_cast<size_t>(chunk_count) * 10000) {
                sink.done();
                return true;
            }
            const std::string piece(10000, static_cast<char>('a' + offset / 10000 % 26));
            return sink.write(piece.data(), piece.size());
        });
    });
    // Two bytes every 100 ms, for five minutes unless the client leaves.
    server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 6000) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return sink.write("xx", 2);
        });
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/big"); });
    server.Get("/long-headers", [](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 20; ++i) res.set_header("X-Filler-" + std::to_string(i), std::string(1000, 'f'));
        res.set_content("body after long headers", "text/plain");
    });
    server.Get("/proxy.pac", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard guard(lock_);
        if (pac_.empty()) {
            res.status = 404;
            return;
        }
        res.set_content(pac_, "application/x-ns-proxy-autoconfig");
    });
    server.Get("/needs-login.pac", [](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"kantor\"");
    });
    server.Get(R"(/bot[^/]+/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"ok\":true}", "application/json");
    });
}

}  // namespace pellum::net::test
