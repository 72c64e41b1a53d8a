/*
 * Performs one blocking HTTP exchange per call on a fresh libcurl handle, so calls share no state
 * here. request() turns the request into curl options, and curl_easy_perform then drives on_header
 * and on_body, which both work on the Transfer on request()'s stack. on_header collects the head;
 * on_body cuts the body into chunks and hands them to the sink with that head. An exception from
 * the sink waits in the Transfer until libcurl has returned, then continues to the caller.
 */
#include "platform/system_http.h"

#include <algorithm>
#include <exception>

#include "platform/linux/curl_support.h"

namespace pellum::platform {
namespace {

constexpr std::size_t header_block_limit = 16384;  // as much as the Windows path reads

struct Transfer {
    CURL* curl = nullptr;
    const SystemHttpChunkSink* sink = nullptr;
    std::size_t chunk_size = 0;
    SystemHttpHead head;
    std::size_t header_bytes = 0;
    bool headers_overflowed = false;
    std::exception_ptr sink_error;
};

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // a new status line (after a proxy's CONNECT answer or a 100 Continue) starts a new head
    if (line.rfind("HTTP/", 0) == 0) {
        t->head.headers.clear();
        t->header_bytes = 0;
        t->headers_overflowed = false;
    }
    // Counts whole lines, status line and line ends included: 16,384 bytes still fit, one more
    // drops the headers. The flag stays set until the next status line, so later lines cannot
    // refill the map with a partial head. Returning the full size lets the transfer go on.
    t->header_bytes += line.size();
    if (t->header_bytes > header_block_limit) t->headers_overflowed = true;
    if (t->headers_overflowed) {
        t->head.headers.clear();
        return size * count;
    }
    if (const auto colon = line.find(':'); colon != std::string_view::npos && line.rfind("HTTP/", 0) != 0)
        t->head.headers[trimmed(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t total = size * count;
    // The headers are complete once body bytes arrive, so the sink sees the status from its first
    // chunk on.
    if (t->head.status == 0) {
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        t->head.status = static_cast<int>(status);
    }
    try {
        // With a chunk size of 10,000, a delivery of 16,384 bytes becomes 10,000 and 6,384.
        // Nothing is carried over to the next delivery. The chunk size must not be zero or the
        // loop would not advance; request() replaces a zero.
        for (std::size_t offset = 0; offset < total; offset += t->chunk_size)
            (*t->sink)(std::string_view(data + offset, std::min(t->chunk_size, total - offset)), t->head);
    } catch (...) {
        // An exception must not unwind through libcurl's C frames, so it is stored and the
        // transfer aborted by the return value.
        t->sink_error = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return total;
}

struct CurlRelease {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListRelease {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

class CurlSystemHttp final : public SystemHttp {
public:
    SystemHttpHead request(const SystemHttpRequest& r, std::size_t chunk_size,
                           const SystemHttpChunkSink& sink) override {
        const std::unique_ptr<CURL, CurlRelease> curl(curl_easy_init());
        if (!curl) throw SystemHttpError("libcurl tidak dapat dimulai");
        CURL* c = curl.get();
        // An IPv6 host needs brackets to keep its colons apart from the port: "::1" with port 8443
        // gives "[::1]:8443".
        const std::string address = r.scheme + "://" + (r.host.find(':') != std::string::npos ? "[" + r.host + "]" : r.host) +
                                    ":" + std::to_string(r.port) + r.object_name;
        std::unique_ptr<curl_slist, ListRelease> headers;
        for (const auto& [name, value] : r.headers) {
            // libcurl reads "Name:" as an order to drop that header; "Name;" sends it with an
            // empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // release() comes first because append returns the same list head, which reset() would
            // otherwise free while storing it.
            headers.reset(curl_slist_append(headers.release(), line.c_str()));
        }
        headers.reset(curl_slist_append(headers.release(), "Expect:"));  // no wait for "100 Continue"
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

        Transfer transfer;
        transfer.curl = c;
        transfer.sink = &sink;
        transfer.chunk_size = chunk_size == 0 ? CURL_MAX_WRITE_SIZE : chunk_size;
        char error[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(c, CURLOPT_URL, address.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, r.follow_redirects ? 1L : 0L);  // as the Windows path does
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // Changing the method word alone would leave libcurl waiting for a body that a HEAD answer
        // never has.
        if (r.method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        // A POST without a body still goes through here and announces a length of zero. libcurl
        // does not copy the bytes, so r.body must outlive the transfer; the explicit size lets it
        // hold NUL bytes.
        if (!r.body.empty() || (r.method != "GET" && r.method != "HEAD")) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
        curl_easy_setopt(c, CURLOPT_USERAGENT, r.user_agent.c_str());
        // the proxy the desktop names, answered with the user's Kerberos or NTLM ticket
        curl_easy_setopt(c, CURLOPT_PROXY, r.system_proxy.c_str());
        if (!r.system_proxy.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERPWD, ":");
            curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_NEGOTIATE | CURLAUTH_NTLM));
        }
        // Rounds up to whole seconds, at least one, since zero would switch the stall check off:
        // 1500 ms gives 2. The transfer ends when it stays below one byte per second that long, so
        // a slow but moving download is not cut.
        const long timeout_s = std::max(1L, static_cast<long>((r.timeout_ms + 999) / 1000));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeout_ms));
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout_s);
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(std::min<std::size_t>(transfer.chunk_size, CURL_MAX_READ_SIZE)));
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
        apply_system_anchors(c);

        const CURLcode rc = curl_easy_perform(c);
        // Comes before the check of rc, which would report the sink's own exception as a libcurl
        // failure.
        if (transfer.sink_error) std::rethrow_exception(transfer.sink_error);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        long connect_status = 0;
        curl_easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &connect_status);
        if (rc != CURLE_OK) {
            // the proxy refused the tunnel: an answer of the proxy, as the Windows path reports it
            if (connect_status == 407 && status == 0) {
                transfer.head.status = 407;
                return transfer.head;
            }
            throw SystemHttpError("libcurl gagal ke " + r.host + " (" + std::to_string(static_cast<int>(rc)) +
                                  "): " + (error[0] ? error : curl_easy_strerror(rc)));
        }
        // Set again for answers without a body, where on_body never ran.
        transfer.head.status = static_cast<int>(status);
        return transfer.head;
    }
};

}  // namespace

std::shared_ptr<SystemHttp> SystemHttp::system() { return std::make_shared<CurlSystemHttp>(); }

}  // namespace pellum::platform
