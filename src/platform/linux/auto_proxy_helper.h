#pragma once
// Auto-proxy scripts run in a helper program of ours (pellum_pac, beside the
// program), one process per script and address: a script that loops or grows is
// stopped there, and no other request waits for it.

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pellum::platform {

inline constexpr std::chrono::seconds AUTO_PROXY_SCRIPT_TIME{3};

// A script stopped for running longer than AUTO_PROXY_SCRIPT_TIME or past the
// helper's memory limit.
class AutoProxyScriptStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the helper is looked for: beside the running program.
std::filesystem::path auto_proxy_helper();

// FindProxyForURL(url, host) of the script. Throws AutoProxyScriptStopped, or
// std::runtime_error when the script cannot be read or run or the helper is missing.
std::string run_auto_proxy_script(const std::string& script, const std::string& url);

}  // namespace pellum::platform
