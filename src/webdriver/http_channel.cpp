/*
 * Turns one command into one blocking libcurl request and hands back the status and body. The
 * constructor sets the options that hold for the whole connection; send() then changes what
 * differs per request: URL, time limit, verb and body. The buffers in Curl are registered with the
 * handle once and refilled by each send() under the lock.
 */
#include "webdriver/http_channel.h"

#include <curl/curl.h>

#include <mutex>

#include "webdriver/errors.h"

namespace pellum::webdriver {
namespace {

// curl may call this several times for one reply, so it appends. Returning a count other than the
// bytes offered would make curl abort the transfer.
size_t append_body(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Held on the heap, so the addresses of body and error given to curl stay valid for the life of
// the channel.
struct HttpChannel::Curl {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    std::string url;  // reused: no allocation per command once grown
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
};

HttpChannel::HttpChannel(std::string base_url) : base_url_(std::move(base_url)), curl_(std::make_unique<Curl>()) {
    init_curl_once();
    curl_->handle = curl_easy_init();
    if (!curl_->handle) throw DriverUnreachableError("unknown error", "cannot create an HTTP handle");
    curl_->headers = curl_slist_append(curl_->headers, "Content-Type: application/json; charset=utf-8");
    // Without this curl waits for "100 Continue" before sending a larger body.
    curl_->headers = curl_slist_append(curl_->headers, "Expect:");
    CURL* h = curl_->handle;
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl_->headers);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &curl_->body);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curl_->error);
}

HttpChannel::~HttpChannel() {
    // The handle goes first because it still refers to the header list.
    curl_easy_cleanup(curl_->handle);
    curl_slist_free_all(curl_->headers);
}

HttpReply HttpChannel::send(std::string_view method, std::string_view path, std::string_view body,
                            std::chrono::milliseconds limit) {
    std::lock_guard lock(mutex_);
    CURL* h = curl_->handle;
    curl_->url.assign(base_url_).append(path);
    curl_->body.clear();
    // curl can fail without writing a text here; clearing it keeps an earlier failure's text out
    // of the message below.
    curl_->error[0] = '\0';
    curl_easy_setopt(h, CURLOPT_URL, curl_->url.c_str());
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
    if (method == "POST") {
        // A verb set for an earlier DELETE stays on the handle and would replace POST.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so body must stay alive until the transfer
        // ends. The explicit size means it needs no terminating null.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method == "GET" ? nullptr : std::string(method).c_str());
    }
    const CURLcode rc = curl_easy_perform(h);
    // Only transport failures and time-outs land here. An HTTP status such as 404 still gives
    // CURLE_OK and is returned for the caller to judge.
    if (rc != CURLE_OK) {
        const std::string detail = curl_->error[0] ? curl_->error : curl_easy_strerror(rc);
        throw DriverUnreachableError("unknown error", "no answer from the driver at " + base_url_ + ": " + detail);
    }
    HttpReply reply;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body.swap(curl_->body);
    return reply;
}

}  // namespace pellum::webdriver
