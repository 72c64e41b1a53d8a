/*
 * Runs one HTTP request at a time on a libcurl easy handle that lives as long as its client. Each
 * send wipes the previous options, sets up method, body, proxy and trust anew, and lets libcurl
 * call back with header lines and body pieces. A Transfer on the stack links those callbacks to
 * the request and collects the response. Success returns that response; anything else is turned
 * into an Error whose text has secrets masked.
 */
#include "http/client.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>

#include "http/failure_kind.h"
#include "http/global.h"
#include "http/proxy_choice.h"
#include "http/url.h"
#include "platform/trust_store.h"

namespace pellum::http {
namespace {

// Unset gives none, while set but empty gives an empty string; the proxy lookup treats both as
// absent.
std::optional<std::string> process_env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

unsigned long auth_bits(ProxyAuth auth) {
    switch (auth) {
        case ProxyAuth::basic: return CURLAUTH_BASIC;
        case ProxyAuth::digest: return CURLAUTH_DIGEST;
        case ProxyAuth::ntlm: return CURLAUTH_NTLM;
        case ProxyAuth::negotiate: return CURLAUTH_NEGOTIATE;
        case ProxyAuth::any: break;
    }
    // Reached for `any`: libcurl then picks among the methods the proxy offers.
    return CURLAUTH_ANY;
}

// Everything one transfer needs while libcurl runs it.
struct Transfer {
    // Held by reference, so the caller's request has to stay alive until the transfer ends.
    const Request& request;
    CURL* curl;
    Response response;
    bool head_delivered = false;
    bool cancelled = false;

    // Runs `on_head` at most once. It is called before the first body piece and again after a
    // successful transfer, which covers answers without a body; the flag makes the second call
    // harmless.
    bool deliver_head() {
        if (head_delivered) return true;
        head_delivered = true;
        if (!request.on_head) return true;
        // The status is otherwise filled in only after the transfer, so it is read from libcurl
        // here for the callback.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        return request.on_head(response.status, response.headers);
    }
};

// libcurl hands over one complete header line per call. "Content-Type: text/html" is stored as
// name "Content-Type" and value "text/html"; the blank line that ends the head has no colon and is
// dropped.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t.response.headers.clear();  // a new response: a redirect or an interim answer came before
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        t.response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Without a body callback the whole body is gathered in memory, and `on_head` waits until the
    // transfer is over.
    if (!t.request.on_body) {
        t.response.body.append(data, n);
        return n;
    }
    // The head comes first, so a caller can refuse a response before seeing any of its body.
    if (!t.deliver_head() || !t.request.on_body(std::string_view(data, n))) {
        // Recorded so that the write error libcurl reports is classified as a cancellation.
        t.cancelled = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    return n;
}

void set_method_and_body(CURL* curl, const Request& r) {
    if (r.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        // This changes only the method word. PUT with a body travels as a POST relabelled PUT;
        // DELETE without a body stays a bodyless request.
        if (r.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (r.method == "POST" || !r.body.empty()) {
            // An explicit size lets the body contain zero bytes, and lets an empty POST send a
            // length of 0.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // libcurl keeps this pointer without copying, so the request's body must not change or
            // go away during the transfer.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        }
    }
}

void set_proxy(CURL* curl, const Request& r, const std::string& proxy_url) {
    // An empty proxy also switches off libcurl's own reading of the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy_url.c_str());
    if (proxy_url.empty()) return;
    const ProxySettings& p = r.proxy;
    curl_easy_setopt(curl, CURLOPT_PROXYAUTH, auth_bits(p.auth));
    if (p.current_user) {
        // An empty name and password tell libcurl to log in as the current system user, with
        // methods such as NTLM or Negotiate.
        curl_easy_setopt(curl, CURLOPT_PROXYUSERPWD, ":");
    } else if (!p.username.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, p.username.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, p.password.c_str());
    }
    if (!p.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO, p.ca_file.c_str());
    // Keeps the proxy's reply to CONNECT out of `on_header`, so the collected headers are the
    // server's.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

// Certificate and host name are verified for the server and for an https proxy alike. Roots come
// from the first source given: PEM text, then file or folder, then the system's store where the
// platform uses it; otherwise libcurl's default stands.
void set_trust(CURL* curl, const Request& r) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    if (!r.ca_pem.empty()) {
        // The flag makes libcurl copy the PEM data, so the local `blob` may go out of scope.
        curl_blob blob{const_cast<char*>(r.ca_pem.data()), r.ca_pem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    } else if (!r.ca_file.empty() || !r.ca_dir.empty()) {
        if (!r.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, r.ca_file.c_str());
        if (!r.ca_dir.empty()) curl_easy_setopt(curl, CURLOPT_CAPATH, r.ca_dir.c_str());
    } else if (platform::native_store_by_default()) {
        curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
    }
}

// Rounds up: 1500 ms gives 2 and 500 ms gives 1. Rounding down would turn 500 ms into 0, which
// switches the idle check off.
long whole_seconds_up(std::chrono::milliseconds ms) { return static_cast<long>((ms.count() + 999) / 1000); }

}  // namespace

struct Client::Handle {
    CURL* curl = nullptr;
    Handle() {
        // The process-wide set-up has to come before the first handle is made.
        init_once();
        curl = curl_easy_init();
        if (!curl) throw std::runtime_error("libcurl could not make a handle");
    }
    ~Handle() { curl_easy_cleanup(curl); }
};

Client::Client() : handle_(std::make_unique<Handle>()) {}
// Defined here because `unique_ptr` needs the complete Handle to delete it.
Client::~Client() = default;

namespace {

void set_options(CURL* curl, const Request& request, Transfer& transfer, char* error_text, curl_slist* headers,
                 const std::string& proxy_url) {
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    // Keeps libcurl from using signals for time-outs, which would be unsuitable with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect cannot lead to another scheme, such as file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, request.max_redirects);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout.count()));
    if (request.idle_timeout.count() > 0) {
        // Idle means under 1 byte per second for the whole period; libcurl then reports a
        // time-out.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, whole_seconds_up(request.idle_timeout));
    }
    set_method_and_body(curl, request);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    set_proxy(curl, request, proxy_url);
    set_trust(curl, request);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
}

curl_slist* header_list(const Request& request) {
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl_slist_append(headers, (h.name + ": " + h.value).c_str());
    return curl_slist_append(headers, "Expect:");  // no 1 s wait for "100 Continue"
}

// Must run before the handle is reset, as it reads the transfer's figures from it. A cancelled
// transfer gets its own text, because `code` may then be a write error or even CURLE_OK.
Error failure(CURL* curl, CURLcode code, const Transfer& transfer, const std::string& proxy_url, const char* error_text) {
    TransferFacts facts;
    facts.curl_code = code;
    facts.cancelled = transfer.cancelled;
    facts.via_proxy = !proxy_url.empty();
    curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &facts.proxy_connect_status);
    curl_off_t connect_time = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connect_time);
    facts.connected = connect_time > 0;

    Error error;
    error.kind = classify(facts);
    error.curl_code = code;
    error.via_proxy = facts.via_proxy;
    error.message = facts.cancelled ? std::string("Transfer cancelled") : curl_easy_strerror(code);
    if (!facts.cancelled && error_text[0] != '\0') error.message += std::string(" (") + error_text + ")";

    // Everything after scheme, host and port may carry a secret: the bot token rides in the path.
    const std::string& url = transfer.request.url;
    const std::string origin = origin_of(url);
    // If the address does not begin with its origin as `origin_of` gives it, the whole address is
    // masked.
    const std::string_view rest = url.starts_with(origin) ? std::string_view(url).substr(origin.size()) : std::string_view(url);
    error.message = scrubbed(std::move(error.message), {rest, transfer.request.proxy.password, userinfo_of(proxy_url)});
    return error;
}

}  // namespace

Result Client::send(const Request& request) {
    // Held for the whole transfer, since the handle can serve only one at a time.
    std::lock_guard lock(mutex_);
    CURL* curl = handle_->curl;
    curl_easy_reset(curl);  // keeps the open connections, DNS and TLS session caches

    Transfer transfer{request, curl, {}};
    char error_text[CURL_ERROR_SIZE] = {};
    curl_slist* headers = header_list(request);
    const std::string proxy_url = effective_proxy(request, process_env);
    set_options(curl, request, transfer, error_text, headers, proxy_url);

    const CURLcode code = curl_easy_perform(curl);
    // The handle lets go of the list before it is freed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    // An HTTP status such as 404 is still CURLE_OK here and comes back as a response, not an
    // error.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        const char* effective = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            transfer.response.effective_url = effective;
        // Delivers the head if no body piece did; a refusal turns even a finished transfer into a
        // cancelled error.
        if (transfer.deliver_head()) return std::move(transfer.response);
        transfer.cancelled = true;
    }
    return failure(curl, code, transfer, proxy_url, error_text);
}

// The connection closes with the local client, so repeated calls gain nothing from keep-alive.
Result send(const Request& request) {
    Client client;
    return client.send(request);
}

}  // namespace pellum::http
