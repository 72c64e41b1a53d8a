#pragma once
// Auto-proxy scripts on Linux: fetched with libcurl, run with libpacparser in a
// helper program of ours, bounded in time and memory.

#include <string>

#include "platform/proxy_discovery.h"

namespace pellum::platform {

struct AutoProxySources {
    bool auto_detect = false;
    std::string script_url;
    std::string detect_url = "http://wpad/wpad.dat";  // where auto-detection looks
};

// Auto-detection first, then the script address. An answer is the script's
// FindProxyForURL result; a failure of both is reported in `error`, never taken as direct.
AutoProxyAnswer evaluate_auto_proxy(const std::string& url, const AutoProxySources& sources,
                                    const std::string& user_agent);

// The script text; throws std::runtime_error naming the script's host and the cause.
// Fetched directly (no proxy) and without any credentials of the user.
std::string fetch_auto_proxy_script(const std::string& script_url, const std::string& user_agent);

}  // namespace pellum::platform
