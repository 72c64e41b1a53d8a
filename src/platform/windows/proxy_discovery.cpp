/*
 * Reads the user's Windows proxy settings and asks WinHTTP which proxy an automatic configuration
 * picks for a URL. user_config fetches the settings, and its result is what proxy_for_url expects
 * as `config`. Failures in the second step are reported in the answer's error text, with
 * `answered` left unset. Strings allocated by WinHTTP pass through take, which copies and frees
 * them.
 */
#include "platform/proxy_discovery.h"

// <winhttp.h> and <wininet.h> cannot share a source file: WinINet stays in system_http.cpp.
#include <windows.h>
#include <winhttp.h>

#include <stdexcept>

#include "platform/windows/wide_text.h"

namespace pellum::platform {
namespace {

// Copies a string WinHTTP allocated for us, then frees it once.
std::string take(LPWSTR& text) {
    // WinHTTP leaves a string null when the setting is absent; that becomes an empty string.
    if (!text) return {};
    std::string copy = win::to_utf8(text);
    GlobalFree(text);
    text = nullptr;
    return copy;
}

std::string win_error(const char* step) {
    // Must follow the failing call directly, as it reads the thread's last error. Code 12180 gives
    // "WinHttpGetProxyForUrl gagal (WinError 12180)".
    return std::string(step) + " gagal (WinError " + std::to_string(GetLastError()) + ")";
}

// Closes the WinHTTP handle on every return path; copying is disabled because two owners would
// close it twice.
class Session {
public:
    explicit Session(HINTERNET h) : h_(h) {}
    ~Session() {
        if (h_) WinHttpCloseHandle(h_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    HINTERNET get() const { return h_; }

private:
    HINTERNET h_;
};

class WinHttpProxyDiscovery final : public ProxyDiscovery {
public:
    std::optional<UserProxyConfig> user_config() override {
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG raw{};
        if (!WinHttpGetIEProxyConfigForCurrentUser(&raw)) return std::nullopt;
        UserProxyConfig config;
        config.auto_detect = raw.fAutoDetect != FALSE;
        config.auto_config_url = take(raw.lpszAutoConfigUrl);
        config.proxy = take(raw.lpszProxy);
        config.bypass = take(raw.lpszProxyBypass);
        return config;
    }

    AutoProxyAnswer proxy_for_url(const std::string& url, const UserProxyConfig& config,
                                  const std::string& user_agent) override {
        AutoProxyAnswer answer;
        // WinHttpGetProxyForUrl needs at least one source, detection or a script address, so a
        // config with neither is answered here.
        if (!config.auto_detect && config.auto_config_url.empty()) {
            answer.error = "tidak ada skrip auto-proxy yang dikonfigurasi";
            return answer;
        }
        // Declared at this level because `options` keeps a raw pointer into script_url until the
        // query has run.
        std::wstring wide_url, script_url, agent;
        try {
            wide_url = win::to_wide(url);
            script_url = win::to_wide(config.auto_config_url);
            agent = win::to_wide(user_agent);
        } catch (const std::invalid_argument&) {
            answer.error = "alamat untuk auto-proxy bukan teks UTF-8 yang sah";
            return answer;
        }
        // The session serves only the proxy lookup, so it is opened without a proxy of its own.
        const Session session(
            WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session.get()) {
            answer.error = win_error("WinHttpOpen");
            return answer;
        }
        // One call: auto-detection first, then the configured script when detection finds none.
        WINHTTP_AUTOPROXY_OPTIONS options{};
        if (config.auto_detect) {
            options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
            // Looks for the script's address through both DHCP and DNS.
            options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        }
        if (!script_url.empty()) {
            options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
            options.lpszAutoConfigUrl = script_url.c_str();
        }
        // A script server found on the network never gets the user's logon.
        options.fAutoLogonIfChallenged = FALSE;
        WINHTTP_PROXY_INFO info{};
        if (!WinHttpGetProxyForUrl(session.get(), wide_url.c_str(), &options, &info)) {
            answer.error = win_error("WinHttpGetProxyForUrl");
            return answer;
        }
        // Both strings are taken before the access type is checked, so they are freed even when
        // the proxy is not used.
        std::string proxy = take(info.lpszProxy);
        answer.bypass = take(info.lpszProxyBypass);
        if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) answer.proxy = std::move(proxy);
        // Set even when `proxy` stays empty: the lookup worked and the answer is a direct
        // connection.
        answer.answered = true;
        return answer;
    }
};

}  // namespace

std::shared_ptr<ProxyDiscovery> ProxyDiscovery::system() { return std::make_shared<WinHttpProxyDiscovery>(); }

}  // namespace pellum::platform
