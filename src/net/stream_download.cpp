/*
 * Downloads an address into a file, with a second attempt over another HTTP path when the first
 * fails in a way worth retrying. Both attempts write through one Output, which starts the file
 * anew each time it is opened. The exception type steers the flow: DownloadError and
 * CallbackFailure from the first attempt end the download, and anything else is kept while the
 * fallback runs. Progress, cancellation and the speed watch are served from the chunk handlers, on
 * each chunk as it arrives.
 */
#include "net/stream_download.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

#include "net/client_request.h"
#include "net/download_speed.h"
#include "net/proxy_resolver.h"
#include "net/shared_session.h"
#include "net/system_request.h"
#include "net/transport_error.h"
#include "net/trust_store.h"
#include "net/user_agent.h"

namespace pellum::net {
namespace {

constexpr double fallback_timeout_sec = 90;

// Where the chunks go, shared by both attempts.
class Output {
public:
    explicit Output(std::filesystem::path path) : path_(std::move(path)) {}

    // Starts from nothing on every call, so bytes of a broken first attempt neither stay in the
    // file nor count in the second. close sets the fail bit when no file was open; clear removes
    // it before opening.
    void open() {
        file_.close();
        file_.clear();
        downloaded_ = 0;
        file_.open(path_, std::ios::binary | std::ios::trunc);
        if (!file_) throw std::system_error(errno, std::generic_category(), "berkas tujuan tidak dapat dibuka");
    }
    void write(std::string_view chunk) {
        file_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (!file_) throw std::system_error(errno, std::generic_category(), "berkas tujuan tidak dapat ditulis");
        // Counted once the stream accepted the chunk; part of it may still sit in the stream's
        // buffer.
        downloaded_ += static_cast<std::int64_t>(chunk.size());
    }
    // Closing flushes the buffer, so a full disk may show only here. Without the test a shortened
    // file would be reported as complete.
    std::int64_t close() {
        file_.close();
        if (file_.fail()) throw std::system_error(errno, std::generic_category(), "berkas tujuan tidak dapat ditutup");
        return downloaded_;
    }
    std::int64_t downloaded() const { return downloaded_; }

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::int64_t downloaded_ = 0;
};

// Content-Length as a number, 0 when absent or empty; throws std::invalid_argument otherwise.
std::int64_t total_size(const http::Headers& headers) {
    for (const auto& h : headers) {
        std::string name = h.name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "content-length") continue;
        const auto first = h.value.find_first_not_of(" \t");
        if (first == std::string::npos) return 0;
        const std::string value = h.value.substr(first, h.value.find_last_not_of(" \t") - first + 1);
        std::size_t used = 0;
        const long long n = std::stoll(value, &used);
        // stoll stops at the first character that is no digit: "12abc" gives 12 with 2 of 5
        // characters used, and is refused.
        if (used != value.size()) throw std::invalid_argument("Content-Length bukan angka: " + value);
        return n;
    }
    return 0;
}

// What the caller's own callback raised: it reaches the caller unchanged.
struct CallbackFailure {
    // Wrapped in a type outside std::exception, so that a callback's own error is not mistaken for
    // a transfer failure and answered with the fallback.
    std::exception_ptr raised;
};

DownloadError status_error(long status) {
    return DownloadError("Server mengembalikan HTTP " + std::to_string(status));
}

// The handlers let no exception pass through the HTTP client: they store it and return false to
// stop the transfer, and it is raised again after send returns.
std::int64_t first_attempt(const std::string& url, const HeaderList& headers, const ProxyMap& proxies,
                           Timeout timeout, Redirects redirects, Output& output, const DownloadProgress& on_progress,
                           const DownloadCancelled& is_cancelled) {
    http::Request request = client_request("GET", url, headers, std::nullopt, timeout, proxies, ProxyUse::system);
    // With `refuse`, a 302 arrives as the final status and ends the download through the status
    // check below.
    request.follow_redirects = redirects == Redirects::follow;
    std::exception_ptr stopped;  // why we stopped the transfer
    std::exception_ptr callback_raised;
    std::int64_t total = 0;
    // Empty until the head arrives, so connecting and waiting for the answer do not count against
    // the speed.
    std::optional<DownloadSpeedWatch> speed;
    request.on_head = [&](long status, const http::Headers& head) {
        try {
            // Unlike other statuses, 407 is no DownloadError: the proxy refused, not the server,
            // so the fallback still gets its turn.
            if (status == 407) throw ConnectionError(PROXY_AUTH_REQUIRED_TEXT);
            if (status != 200) throw status_error(status);
            total = total_size(head);
            // Opened only after the status and the length were accepted; opening truncates, and a
            // refused answer must leave an existing file as it was.
            output.open();
            speed.emplace();
            return true;
        } catch (...) {
            stopped = std::current_exception();
            return false;
        }
    };
    request.on_body = [&](std::string_view chunk) {
        try {
            // Asked before the test for an empty chunk and before writing, so a cancelled download
            // writes nothing more.
            if (is_cancelled && is_cancelled()) {
                stopped = std::make_exception_ptr(DownloadError("Pengunduhan dibatalkan."));
                return false;
            }
        } catch (...) {
            callback_raised = std::current_exception();
            return false;
        }
        if (chunk.empty()) return true;
        try {
            output.write(chunk);
            // Runs after the write, so the count includes the chunk that ends the window.
            speed->saw(output.downloaded());
        } catch (...) {
            stopped = std::current_exception();
            return false;
        }
        try {
            if (on_progress) on_progress(output.downloaded(), total);
        } catch (...) {
            callback_raised = std::current_exception();
            return false;
        }
        return true;
    };
    const http::Result result = _get_session().send(std::move(request));
    // The stored reasons come before the result, because a transfer stopped by a handler may also
    // be reported as failed, and that would hide the real cause.
    if (callback_raised) throw CallbackFailure{callback_raised};
    if (stopped) std::rethrow_exception(stopped);
    if (!result.ok()) {
        const TransportError error(result.error());
        // A proxy's refusal can also come as a transport error without any head; it gets the same
        // text as a 407 status.
        if (error.is_proxy_authentication()) throw ConnectionError(PROXY_AUTH_REQUIRED_TEXT);
        throw error;
    }
    return output.close();
}

// Here the chunk handler throws directly, and the caller sorts out the errors.
std::int64_t fallback_attempt(const std::string& url, const HeaderList& headers, Redirects redirects, Output& output,
                              const DownloadProgress& on_progress, const DownloadCancelled& is_cancelled) {
    // Opened before the request, so the old content is gone even if no answer comes; an answer
    // without a body still needs an open file for the close at the end.
    output.open();
    // This window starts before connecting, so the time until the first chunk counts too.
    DownloadSpeedWatch speed;
    const auto on_chunk = [&](std::string_view chunk, std::int64_t total, int status) {
        // Tested before writing, so that the body of an error page never lands in the file.
        if (status != 200) throw status_error(status);
        if (is_cancelled && is_cancelled()) throw DownloadError("Pengunduhan dibatalkan.");
        output.write(chunk);
        speed.saw(output.downloaded());
        if (on_progress) on_progress(output.downloaded(), total);
    };
    const CompatResponse response = _wininet_request(url, "GET", headers, std::nullopt, fallback_timeout_sec, on_chunk,
                                                     redirects == Redirects::follow);
    // An answer without a body may bring no chunk, so its status has to be tested here as well.
    if (response.status_code != 200) throw status_error(response.status_code);
    return output.close();
}

}  // namespace

std::int64_t stream_download_to_file(const std::string& url, const std::filesystem::path& dest_path,
                                     const DownloadProgress& on_progress, const DownloadCancelled& is_cancelled,
                                     Timeout timeout, Redirects redirects) {
    // Must precede the first use of the shared session, which is made after the trust-store
    // switch.
    ensure_system_truststore();
    const HeaderList headers = {{"User-Agent", get_default_user_agent()}};
    const ProxyMap proxies = resolve_windows_proxies_for_url(url);  // an unusable address fails here
    Output output(dest_path);
    std::exception_ptr first_error;
    try {
        return first_attempt(url, headers, proxies, timeout, redirects, output, on_progress, is_cancelled);
    } catch (const DownloadError&) {
        throw;
    } catch (const CallbackFailure& failure) {
        std::rethrow_exception(failure.raised);
    } catch (...) {
        // Network failures, a slow transfer and file errors alike end up here and lead to the
        // fallback.
        first_error = std::current_exception();
    }
    try {
        return fallback_attempt(url, headers, redirects, output, on_progress, is_cancelled);
    } catch (const std::exception& e) {
        // Logged only, since the first attempt's error is the one raised. A callback's exception
        // that does not derive from std::exception is not caught here and leaves in its place.
        std::cout << "[NET] Fallback WinINet download juga gagal: " << e.what() << std::endl;
    }
    std::rethrow_exception(first_error);
}

}  // namespace pellum::net
