#pragma once
// One kept-alive HTTP/1.1 connection to a driver on this machine. Commands of a
// session are short and strictly one after another, so one connection carries
// them all; a lock keeps a second thread from interleaving with a running command.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace pellum::webdriver {

struct HttpReply {
    long status = 0;
    std::string body;
};

class HttpChannel {
public:
    // `base_url` like "http://127.0.0.1:9515"; no proxy is ever used for it.
    explicit HttpChannel(std::string base_url);
    ~HttpChannel();
    HttpChannel(const HttpChannel&) = delete;
    HttpChannel& operator=(const HttpChannel&) = delete;

    // Sends one request; `body` empty means none (GET, DELETE). Throws
    // DriverUnreachableError when no answer comes within `limit`.
    HttpReply send(std::string_view method, std::string_view path, std::string_view body,
                   std::chrono::milliseconds limit = std::chrono::minutes(6));

    const std::string& base_url() const { return base_url_; }

private:
    struct Curl;
    std::string base_url_;
    std::unique_ptr<Curl> curl_;
    std::mutex mutex_;
};

}  // namespace pellum::webdriver
