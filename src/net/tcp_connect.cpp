#include "net/tcp_connect.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace pellum::net {
namespace {

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// An IPv6 literal needs its brackets inside a URL.
std::string url_host(const std::string& host) {
    return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

}  // namespace

bool tcp_connects(const std::string& host, int port, std::chrono::milliseconds time_out) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    // Like a socket that cannot be made: not a network failure, so it reaches the caller.
    if (!easy) throw std::runtime_error("libcurl handle could not be created");
    // CONNECT_ONLY on an http address opens the TCP connection and stops there: no
    // request is sent and no TLS is started.
    const std::string url = "http://" + url_host(host) + ":" + std::to_string(port) + "/";
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_PROXY, "");  // a direct probe, whatever the environment says
    curl_easy_setopt(easy.get(), CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(time_out.count()));
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(time_out.count()));
    return curl_easy_perform(easy.get()) == CURLE_OK;
}

}  // namespace pellum::net
