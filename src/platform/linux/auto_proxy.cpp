/*
 * Finds the proxy for an address by downloading an auto-proxy script and having the helper program
 * run it. evaluate_auto_proxy tries the detection address first, then the configured script, and
 * stops at the first that answers. Download and run both report failure by throwing; the texts are
 * collected there and returned in the answer.
 */
#include "platform/linux/auto_proxy.h"

#include <memory>
#include <stdexcept>

#include "platform/linux/auto_proxy_helper.h"
#include "platform/linux/curl_support.h"

namespace pellum::platform {
namespace {

constexpr std::size_t max_script_bytes = 1 << 20;

struct CurlRelease {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* text = static_cast<std::string*>(user);
    // Taking fewer bytes than offered makes libcurl abort with a write error, so a script above 1
    // MiB (1048576 bytes) is refused as a whole, not cut short.
    if (text->size() + size * count > max_script_bytes) return 0;
    text->append(data, size * count);
    return size * count;
}

}  // namespace

std::string fetch_auto_proxy_script(const std::string& script_url, const std::string& user_agent) {
    const std::unique_ptr<CURL, CurlRelease> curl(curl_easy_init());
    if (!curl) throw std::runtime_error("skrip auto-proxy: libcurl tidak tersedia");
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, script_url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // The script address itself may name a local file, but a redirect may not lead to one.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");       // the script says which proxy to use: fetch it directly
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NONE));  // never the user's logon
    curl_easy_setopt(c, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 15L);
    // Keeps libcurl from using signals for its time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    apply_system_anchors(c);

    const std::string where = address_for_text(script_url);
    const CURLcode rc = curl_easy_perform(c);
    // The buffer starts zeroed, so an empty first character means libcurl left no detail and its
    // general text for the code is used.
    if (rc != CURLE_OK)
        throw std::runtime_error("skrip auto-proxy dari " + where + " tidak dapat diambil: " +
                                 (error[0] ? error : curl_easy_strerror(rc)));
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A file address has no HTTP status, so the check is for web addresses; redirects have been
    // followed by now, and the status is that of the last response.
    if (script_url.rfind("file:", 0) != 0 && status != 200)
        throw std::runtime_error("skrip auto-proxy dari " + where + " dijawab HTTP " + std::to_string(status));
    if (body.empty()) throw std::runtime_error("skrip auto-proxy dari " + where + " kosong");
    return body;
}

AutoProxyAnswer evaluate_auto_proxy(const std::string& url, const AutoProxySources& sources,
                                    const std::string& user_agent) {
    AutoProxyAnswer answer;
    std::string errors;
    auto try_script = [&](const std::string& script_url) {
        try {
            answer.proxy = run_auto_proxy_script(fetch_auto_proxy_script(script_url, user_agent), url);
            // A plain "DIRECT" becomes an empty proxy with answered set; after a failure answered
            // stays false, so the two remain distinct.
            if (answer.proxy == "DIRECT") answer.proxy.clear();
            answer.answered = true;
        } catch (const std::exception& e) {
            if (!errors.empty()) errors += "; ";
            errors += e.what();
            // A script that was stopped is remembered by its address, and stays so even when the
            // second script then answers.
            if (dynamic_cast<const AutoProxyScriptStopped*>(&e)) {
                answer.stopped_script = address_for_text(script_url);
                errors += " (" + answer.stopped_script + ")";
            }
        }
    };
    if (sources.auto_detect) try_script(sources.detect_url);
    if (!answer.answered && !sources.script_url.empty()) try_script(sources.script_url);
    // When detection fails but the configured script answers, the collected texts are dropped and
    // error is left alone.
    if (!answer.answered)
        answer.error = errors.empty() ? "tidak ada skrip auto-proxy yang dikonfigurasi" : errors;
    return answer;
}

}  // namespace pellum::platform
