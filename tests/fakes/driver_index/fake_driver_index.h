#pragma once
// A driver versions index and archive host on 127.0.0.1 over HTTPS. The hosts of a
// process share one CA, trusted through SSL_CERT_FILE when the first host is made:
// make it before the transport first runs in the process.
//
//     fakes::FakeDriverIndex host;
//     host.add_build("156.0.8078", "156.0.8078.159", "linux64", host.serve_archive("d.zip", zip_bytes));
//     // PELLUM_CHROMEDRIVER_INDEX_URL = host.index_url()

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "netrig/web_server.h"

namespace pellum::fakes {

class FakeDriverIndex {
public:
    FakeDriverIndex();
    ~FakeDriverIndex();

    std::string index_url() const;
    // Serves `bytes` at /archives/<name>; returns that address.
    std::string serve_archive(const std::string& name, std::string bytes);
    // An index entry for `build` (MAJOR.MINOR.BUILD) whose driver for `platform` is at `url`.
    void add_build(const std::string& build, const std::string& version, const std::string& platform,
                   const std::string& url);
    // The index's whole text, in place of the entries added.
    void set_index_text(std::string text);
    // Answers `status` at `path` from now on.
    void fail(const std::string& path, int status);
    // Hostile answers at `path` from now on: a redirect to `location`; a body that
    // never ends; its usual body sent two bytes a second; its usual body after `pause`.
    void redirect(const std::string& path, const std::string& location);
    void send_endless(const std::string& path);
    void send_slowly(const std::string& path);
    void delay(const std::string& path, std::chrono::milliseconds pause);
    // Stops answering: later requests find the port closed.
    void stop();

    // The paths asked for, in order.
    std::vector<std::string> requests();

private:
    std::string usual_body(const std::string& path);

    std::string base_url_;
    std::unique_ptr<netrig::WebServer> server_;
    std::mutex lock_;
    nlohmann::json index_;
    std::string index_text_;
    std::map<std::string, std::string> archives_;
    std::map<std::string, int> failures_;
    // true: the answer is made; false: the usual answer follows
    std::map<std::string, std::function<bool(httplib::Response&)>> hostile_;
    std::vector<std::string> requests_;
};

}  // namespace pellum::fakes
