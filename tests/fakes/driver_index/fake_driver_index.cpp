/*
 * Serves a driver index and archives over HTTPS from maps that a test can fill while the server
 * runs. A request first meets the pre-routing handler, which logs its path and applies a failure
 * set for it, and otherwise goes on to the index or archive route. The server's threads and the
 * test share this state, so handlers and setters both take lock_.
 */
#include "fake_driver_index.h"

#include <cstdlib>

#include "netrig/test_ca.h"
#include "temp_folder.h"

namespace pellum::fakes {
namespace {

// The transport reads its trust once per process: one CA for every host.
const netrig::TestCa& process_ca() {
    // The folder is static too, so the certificate files last as long as the process.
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
        std::lock_guard guard(lock_);
        // Logged before routing, so failed and unknown paths count as requests too.
        requests_.push_back(req.path);
        if (const auto it = failures_.find(req.path); it != failures_.end()) {
            res.status = it->second;
            res.set_content("no such file", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/index.json", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard guard(lock_);
        // An empty text means the index is made from the entries added.
        res.set_content(index_text_.empty() ? index_.dump() : index_text_, "application/json");
    });
    // The name may contain slashes, as in 156.0.8078.159/linux64/chromedriver-linux64.zip.
    s.Get(R"(/archives/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard guard(lock_);
        const auto it = archives_.find(req.matches[1]);
        if (it == archives_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "application/zip");
    });
    // The handlers are in place before the server starts; only then is its port known for
    // base_url_.
    server_->start();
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
    // Missing levels are created on access, so a second call for a build appends its platform and
    // overwrites the version.
    auto& entry = index_["builds"][build];
    entry["version"] = version;
    entry["revision"] = "1234567";
    // Differs from the driver's address, so a lookup in the wrong list is noticed.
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

// Destroying the server joins its thread; the request log and base_url_ remain readable.
void FakeDriverIndex::stop() { server_.reset(); }

std::vector<std::string> FakeDriverIndex::requests() {
    std::lock_guard guard(lock_);
    return requests_;
}

}  // namespace pellum::fakes
