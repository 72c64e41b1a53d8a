/*
 * Answers proxy questions by joining two sources: GNOME's settings supply the user's
 * configuration, and evaluate_auto_proxy works out the answer for an address.
 */
#include "platform/proxy_discovery.h"

#include "platform/linux/auto_proxy.h"
#include "platform/linux/gnome_proxy_settings.h"

namespace pellum::platform {
namespace {

class DesktopProxyDiscovery final : public ProxyDiscovery {
public:
    std::optional<UserProxyConfig> user_config() override { return read_gnome_proxy_settings(); }

    AutoProxyAnswer proxy_for_url(const std::string& url, const UserProxyConfig& config,
                                  const std::string& user_agent) override {
        // Just the detection flag and script address are handed on; the static proxies and bypass
        // list play no part here.
        AutoProxySources sources;
        sources.auto_detect = config.auto_detect;
        sources.script_url = config.auto_config_url;
        return evaluate_auto_proxy(url, sources, user_agent);
    }
};

}  // namespace

std::shared_ptr<ProxyDiscovery> ProxyDiscovery::system() { return std::make_shared<DesktopProxyDiscovery>(); }

}  // namespace pellum::platform
