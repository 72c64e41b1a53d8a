#pragma once
// Auto-proxy scripts run in a helper program of ours (pellum_pac, beside the
// program), one process per script and address: a script that loops or grows is
// stopped there, and no other request waits for it.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pellum::platform {

inline constexpr std::chrono::seconds AUTO_PROXY_SCRIPT_TIME{3};
// Helpers running at once, each within its own memory limit; a script asked for
// meanwhile waits its turn, and the wait counts in its AUTO_PROXY_SCRIPT_TIME.
inline constexpr std::ptrdiff_t AUTO_PROXY_HELPERS_AT_ONCE = 4;

// A script stopped for running longer than AUTO_PROXY_SCRIPT_TIME or past the
// helper's memory limit.
class AutoProxyScriptStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the helper is looked for: beside the running program.
std::filesystem::path auto_proxy_helper();

// FindProxyForURL(url, host) of the script. Throws AutoProxyScriptStopped, or
// std::runtime_error when the script cannot be read or run, the helper is missing
// or no turn came within AUTO_PROXY_SCRIPT_TIME.
std::string run_auto_proxy_script(const std::string& script, const std::string& url);

}  // namespace pellum::platform
