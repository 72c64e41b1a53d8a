#pragma once
// The current user's proxy settings and the proxy the system would pick for one
// address (desktop settings, auto-proxy script, auto-detection). No caching and no
// grammar here: the transport reads the answers.

#include <memory>
#include <optional>
#include <string>

namespace pellum::platform {

// The user's proxy settings as the desktop keeps them.
struct UserProxyConfig {
    bool auto_detect = false;        // look the auto-proxy script up by auto-detection (WPAD)
    std::string auto_config_url;     // address of an auto-proxy script; empty: none configured
    std::string proxy;               // static proxy list, "host:port" or "http=h:p;https=h:p;socks=h:p"; empty: none
    std::string bypass;              // hosts that go directly, separated by ";" or ","; "<local>" for dot-less names
};

// What the auto-proxy step answered for one address.
struct AutoProxyAnswer {
    bool answered = false;  // false: no usable answer (no script found, fetch or run failed); see `error`
    std::string proxy;      // the proxy list of the answer ("PROXY h:p; DIRECT", "h:p"); empty: direct
    std::string bypass;     // bypass list that came with the answer; usually empty
    std::string error;      // why there is no answer, in one line; never holds credentials
    // "scheme://host:port" of a script stopped at its time or memory limit; empty: none
    std::string stopped_script;
};

class ProxyDiscovery {
public:
    virtual ~ProxyDiscovery() = default;

    // The user's settings; none when the system keeps none we can read
    // (Windows: the per-user Internet settings query failed; Linux: no GNOME proxy schema).
    virtual std::optional<UserProxyConfig> user_config() = 0;

    // Runs the automatic step for `url` (passed unchanged, path and query included):
    // auto-detection first when `config.auto_detect`, then `config.auto_config_url`.
    // The script is fetched without proxy and without the user's credentials.
    // Blocks for as long as fetching and running the script take, a script's run
    // bounded to a few seconds; never throws.
    virtual AutoProxyAnswer proxy_for_url(const std::string& url, const UserProxyConfig& config,
                                          const std::string& user_agent) = 0;

    static std::shared_ptr<ProxyDiscovery> system();
};

}  // namespace pellum::platform
