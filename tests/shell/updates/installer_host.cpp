#include "installer_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace pellum::test {

InstallerHost& InstallerHost::get() {
    static InstallerHost host;
    return host;
}

InstallerHost::InstallerHost()
    : ca_(folder_.path() / "ca", "Pellum Update Test CA"), server_(ca_.server_pem(), ca_.server_key()) {
    ::setenv("SSL_CERT_FILE", ca_.ca_pem().c_str(), 1);
    server_.server().Get(R"(/downloads/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        seen_.push_back(req.path);
        const auto found = bodies_.find(req.matches[1]);
        if (found == bodies_.end()) {
            res.status = 404;
            return;
        }
        const Body body = found->second;
        lock.unlock();
        res.status = 200;
        if (body.delivery == Delivery::sized) {
            res.set_content(body.bytes, "application/octet-stream");
            return;
        }
        const auto bytes = std::make_shared<std::string>(body.bytes);
        const Delivery delivery = body.delivery;
        res.set_chunked_content_provider(
            "application/octet-stream", [bytes, delivery](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes->size()) {
                    sink.done();
                    return true;
                }
                if (delivery == Delivery::trickle) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (delivery == Delivery::crawl) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const std::size_t piece = delivery == Delivery::crawl ? 2 : 64 * 1024;
                const std::size_t n = std::min<std::size_t>(piece, bytes->size() - offset);
                return sink.write(bytes->data() + offset, n);
            });
    });
    server_.server().Get(R"(/redirect/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        seen_.push_back(req.path);
        const auto found = redirects_.find(req.matches[1]);
        if (found == redirects_.end()) {
            res.status = 404;
            return;
        }
        res.status = 302;
        res.set_header("Location", found->second);
        res.set_content("moved", "text/plain");
    });
    server_.start();
}

void InstallerHost::serve(const std::string& name, std::string bytes, Delivery delivery) {
    std::lock_guard lock(mutex_);
    // A name registered again gets the new body; transfers already running keep their copy.
    bodies_[name] = Body{std::move(bytes), delivery};
}

void InstallerHost::redirect(const std::string& name, const std::string& location) {
    std::lock_guard lock(mutex_);
    redirects_[name] = location;
}

std::string InstallerHost::url(const std::string& path) const { return server_.url(path); }

std::string InstallerHost::untrusted_url(const std::string& path) const {
    // Same server and port, but by another host name than 127.0.0.1.
    return "https://localhost:" + std::to_string(server_.port()) + path;
}

std::string InstallerHost::plain_url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
}

std::vector<std::string> InstallerHost::seen_paths() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

}  // namespace pellum::test
