/*
 * Serves a driver index and archives over HTTPS from data that tests can change while the server
 * runs. Each request first meets the pre-routing handler, which logs its path and gives a failure
 * or hostile answer set for it; the rest fall through to the two routes. Test and server threads
 * share the maps, the index and the request log, so lock_ guards them. Bodies are looked up at
 * request time, so a change shows from the next request on.
 */
#include "fake_driver_index.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "netrig/test_ca.h"
#include "temp_folder.h"

namespace pellum::fakes {
namespace {

// The transport reads its trust once per process: one CA for every host.
const netrig::TestCa& process_ca() {
    // The folder is made first since the certificate files are written into it, and as the earlier
    // static it is also destroyed after the CA.
    static const pellum::test::TempFolder folder;
    static const netrig::TestCa ca = [] {
        netrig::TestCa made(folder / "ca", "Pellum Driver Index CA");
        ::setenv("SSL_CERT_FILE", made.ca_pem().c_str(), 1);
        return made;
    }();
    return ca;
}

}  // namespace

FakeDriverIndex::FakeDriverIndex()
    : server_(std::make_unique<netrig::WebServer>(process_ca().server_pem(), process_ca().server_key())),
      index_({{"timestamp", "2026-12-01T00:00:00.000Z"}, {"builds", nlohmann::json::object()}}) {
    auto& s = server_->server();
    // One request per connection: a kept-alive one would hold stop() for seconds.
    s.set_keep_alive_max_count(1);
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock guard(lock_);
        requests_.push_back(req.path);
        if (const auto it = failures_.find(req.path); it != failures_.end()) {
            res.status = it->second;
            res.set_content("no such file", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (const auto it = hostile_.find(req.path); it != hostile_.end()) {
            // The answer is copied and the lock dropped before it runs: send_slowly's answer calls
            // usual_body(), which takes lock_ again and would deadlock, and delay's would sleep
            // while other requests wait for the lock. The copy stays valid if a test replaces the
            // entry meanwhile.
            const auto answer = it->second;
            guard.unlock();
            if (answer(res)) return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/index.json", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(usual_body(req.path), "application/json");
    });
    s.Get(R"(/archives/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock_);
        const auto it = archives_.find(req.matches[1]);
        if (it == archives_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "application/zip");
    });
    server_->start();
    // Kept as a string so that index_url() still works after stop() has destroyed the server.
    base_url_ = server_->url("");
}

FakeDriverIndex::~FakeDriverIndex() = default;

std::string FakeDriverIndex::index_url() const { return base_url_ + "/index.json"; }

std::string FakeDriverIndex::serve_archive(const std::string& name, std::string bytes) {
    std::lock_guard guard(lock_);
    archives_[name] = std::move(bytes);
    return base_url_ + "/archives/" + name;
}

void FakeDriverIndex::add_build(const std::string& build, const std::string& version, const std::string& platform,
                                const std::string& url) {
    std::lock_guard guard(lock_);
    // operator[] makes a missing build. Adding 156.0.8078 for linux64 and then for another
    // platform leaves one entry with two items in each download list, and the version from the
    // second call.
    auto& entry = index_["builds"][build];
    entry["version"] = version;
    entry["revision"] = "1234567";
    entry["downloads"]["chrome"].push_back({{"platform", platform}, {"url", url + ".chrome.zip"}});
    entry["downloads"]["chromedriver"].push_back({{"platform", platform}, {"url", url}});
}

void FakeDriverIndex::set_index_text(std::string text) {
    std::lock_guard guard(lock_);
    index_text_ = std::move(text);
}

void FakeDriverIndex::fail(const std::string& path, int status) {
    std::lock_guard guard(lock_);
    failures_[path] = status;
}

void FakeDriverIndex::redirect(const std::string& path, const std::string& location) {
    std::lock_guard guard(lock_);
    hostile_[path] = [location](httplib::Response& res) {
        res.set_redirect(location);
        return true;
    };
}

void FakeDriverIndex::send_endless(const std::string& path) {
    std::lock_guard guard(lock_);
    hostile_[path] = [](httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
            static const std::string piece(1 << 16, '{');
            return sink.write(piece.data(), piece.size());  // until the client hangs up
        });
        return true;
    };
}

void FakeDriverIndex::send_slowly(const std::string& path) {
    std::lock_guard guard(lock_);
    hostile_[path] = [this, path](httplib::Response& res) {
        // The body is fixed when the request arrives and shared with the provider, which runs
        // after this function has returned. Five bytes go out as 2, 2 and 1 at offsets 0, 2 and 4,
        // a second before each; offset 5 ends the body.
        auto body = std::make_shared<std::string>(usual_body(path));
        res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return sink.write(body->data() + offset, std::min<std::size_t>(2, body->size() - offset));
        });
        return true;
    };
}

void FakeDriverIndex::delay(const std::string& path, std::chrono::milliseconds pause) {
    std::lock_guard guard(lock_);
    hostile_[path] = [pause](httplib::Response&) {
        std::this_thread::sleep_for(pause);
        return false;
    };
}

// Takes lock_ itself, so a caller must not hold it. An unknown archive gives an empty body here,
// while the route answers 404. An empty index_text_ means the added entries are served.
std::string FakeDriverIndex::usual_body(const std::string& path) {
    std::lock_guard guard(lock_);
    if (path == "/index.json") return index_text_.empty() ? index_.dump() : index_text_;
    const std::string prefix = "/archives/";
    const auto it = path.starts_with(prefix) ? archives_.find(path.substr(prefix.size())) : archives_.end();
    return it == archives_.end() ? std::string() : it->second;
}

void FakeDriverIndex::stop() { server_.reset(); }

std::vector<std::string> FakeDriverIndex::requests() {
    std::lock_guard guard(lock_);
    return requests_;
}

}  // namespace pellum::fakes
