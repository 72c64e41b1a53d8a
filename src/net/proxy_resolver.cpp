/*
 * Finds the proxy for a URL, from a process-wide cache or from the system's settings. A lookup
 * splits the URL, tries the cache under scheme and host, and on a miss asks the auto-proxy first
 * and the static proxy second, then stores the result. The cache lock is held only around map
 * accesses, not while the system is asked, so two threads may ask for the same key at once and the
 * later store wins.
 */
#include "net/proxy_resolver.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "net/proxy_string.h"
#include "net/url_parts.h"
#include "net/user_agent.h"
#include "platform/clock.h"
#include "platform/proxy_discovery.h"
#include "platform/seam.h"
#include "services/log.h"

namespace pellum::net {
namespace {

using Stamp = platform::Clock::time_point;

struct ProxyCache {
    std::mutex lock;
    std::map<std::string, std::pair<Stamp, ProxyMap>> entries;
};

ProxyCache& proxy_cache() {
    static ProxyCache cache;
    return cache;
}

std::optional<ProxyMap> cached(const std::string& key, Stamp now) {
    auto& cache = proxy_cache();
    std::lock_guard guard(cache.lock);
    const auto entry = cache.entries.find(key);
    if (entry == cache.entries.end()) return std::nullopt;
    // An answer exactly 45 seconds old is already stale. It stays in the map until a new store
    // replaces it or the cache is cleared.
    if (now - entry->second.first >= platform::seconds(PROXY_CACHE_TTL_SECONDS)) return std::nullopt;
    return entry->second.second;
}

void store(const std::string& key, Stamp stamp, const ProxyMap& map) {
    auto& cache = proxy_cache();
    std::lock_guard guard(cache.lock);
    cache.entries.insert_or_assign(key, std::make_pair(stamp, map));
}

// One line per script that had to be stopped, however often it is asked again.
void report_stopped_script(const platform::AutoProxyAnswer& answer) {
    static std::mutex lock;
    static std::set<std::string> reported;
    {
        std::lock_guard guard(lock);
        if (!reported.insert(answer.stopped_script).second) return;
    }
    // Logged after the inner block has released the lock, so writing the log does not hold up
    // other threads.
    services::catat_log("Proxy otomatis tidak dipakai: " + answer.error, "WARN");
}

// The system's answer; any failure of the system's side gives an empty map.
ProxyMap ask_system(std::string_view url, const UrlParts& parts) {
    try {
        auto& discovery = platform::use<platform::ProxyDiscovery>();
        const auto config = discovery.user_config();
        if (!config) return {};
        ProxyMap map;
        if (config->auto_detect || !config->auto_config_url.empty()) {
            const auto answer = discovery.proxy_for_url(std::string(url), *config, get_default_user_agent());
            if (!answer.stopped_script.empty()) report_stopped_script(answer);
            if (answer.answered && !answer.proxy.empty() && !_host_matches_bypass(parts.host, answer.bypass))
                map = _parse_windows_proxy_string(answer.proxy, parts.scheme);
        }
        // An empty map means that the auto-proxy step was not set up or yielded no entry. The
        // static proxy then gets its turn, with its own bypass list.
        if (map.empty() && !config->proxy.empty() && !_host_matches_bypass(parts.host, config->bypass))
            map = _parse_windows_proxy_string(config->proxy, parts.scheme);
        return map;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

ProxyMap resolve_windows_proxies_for_url(std::string_view url, bool force_refresh) {
    const UrlParts parts = parse_url(url);
    // The path is not in the key, so addresses that differ only there share one answer.
    const std::string key = parts.scheme + "://" + parts.host;
    // Taken before the system is asked, so a lookup that lasts 5 seconds leaves 40 seconds of
    // cache life.
    const Stamp stamp = platform::use<platform::Clock>().now();
    // A forced refresh skips only the reading; its answer is still stored for later calls.
    if (!force_refresh)
        if (auto hit = cached(key, stamp)) return *hit;
    ProxyMap map = ask_system(url, parts);
    store(key, stamp, map);
    return map;
}

void clear_proxy_cache() {
    auto& cache = proxy_cache();
    std::lock_guard guard(cache.lock);
    cache.entries.clear();
}

}  // namespace pellum::net
