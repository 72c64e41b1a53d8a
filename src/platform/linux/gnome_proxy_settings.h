#pragma once
// The desktop's proxy settings under GNOME (GSettings `org.gnome.system.proxy`).

#include <optional>

#include "platform/proxy_discovery.h"

namespace pellum::platform {

// None when the schema is not installed. Mode "none" gives an empty configuration,
// "auto" a script address (auto-detection when it is empty), "manual" the static
// proxies of http, https and socks with the ignored hosts as bypass list.
std::optional<UserProxyConfig> read_gnome_proxy_settings();

}  // namespace pellum::platform
