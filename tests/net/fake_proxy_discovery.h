/*
 * Stands in for the desktop's proxy discovery, so resolver tests can choose the settings, the
 * automatic answer or a failure, and afterwards see what was asked. A test fills config, answer or
 * throw_on_config first, runs the resolver, then reads the counter and the recorded lists.
 */
#pragma once
// A desktop whose proxy settings and auto-proxy answers the test sets.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/proxy_discovery.h"

namespace pellum::net::test {

class FakeProxyDiscovery final : public platform::ProxyDiscovery {
public:
    std::optional<platform::UserProxyConfig> config;
    // Answers the automatic step; unset: no answer.
    std::function<platform::AutoProxyAnswer(const std::string& url)> answer;
    bool throw_on_config = false;

    std::optional<platform::UserProxyConfig> user_config() override {
        // Counted before the throw, so a failed read shows up in the count too.
        ++config_reads;
        if (throw_on_config) throw std::runtime_error("settings unreadable");
        return config;
    }

    platform::AutoProxyAnswer proxy_for_url(const std::string& url, const platform::UserProxyConfig&,
                                            const std::string& user_agent) override {
        // The lock is still held while answer runs, so an answer function must not call back into
        // this object or take the lock itself.
        std::lock_guard guard(lock);
        asked_urls.push_back(url);
        agents.push_back(user_agent);
        if (!answer) return {false, "", "", "no script", ""};
        return answer(url);
    }

    std::atomic<int> config_reads{0};
    std::mutex lock;
    std::vector<std::string> asked_urls;
    std::vector<std::string> agents;
};

// Leaves the automatic-detection fields at their defaults; a test that wants the script step sets
// them on config afterwards.
inline platform::UserProxyConfig static_proxy(std::string proxy, std::string bypass = "") {
    platform::UserProxyConfig c;
    c.proxy = std::move(proxy);
    c.bypass = std::move(bypass);
    return c;
}

}  // namespace pellum::net::test
