/*
 * Turns GNOME's proxy settings into a UserProxyConfig. The mode decides which keys are read:
 * "auto" fills the script address or asks for detection, "manual" joins the static proxies and the
 * ignored hosts, and other modes leave the configuration as constructed. Strings and objects that
 * GLib hands over are owned here and released through take_string and SettingsPtr.
 */
#include "platform/linux/gnome_proxy_settings.h"

#include <gio/gio.h>

#include <memory>
#include <string>

namespace pellum::platform {
namespace {

struct GObjectRelease {
    void operator()(gpointer p) const { g_object_unref(p); }
};
using SettingsPtr = std::unique_ptr<GSettings, GObjectRelease>;

// Takes ownership of value and frees it; null becomes an empty string.
std::string take_string(gchar* value) {
    std::string text = value ? value : "";
    g_free(value);
    return text;
}

// "http=host:port" for a child schema with a host, else empty.
std::string proxy_entry(GSettings* parent, const char* child, const char* key) {
    const SettingsPtr settings(g_settings_get_child(parent, child));
    if (!settings) return {};
    const std::string host = take_string(g_settings_get_string(settings.get(), "host"));
    const int port = g_settings_get_int(settings.get(), "port");
    // A host without a usable port counts as no proxy, so the caller skips the entry.
    if (host.empty() || port <= 0) return {};
    return std::string(key) + "=" + host + ":" + std::to_string(port);
}

std::string joined_ignore_hosts(GSettings* settings) {
    gchar** hosts = g_settings_get_strv(settings, "ignore-hosts");
    std::string list;
    for (gchar** h = hosts; h && *h; ++h) {
        if (!list.empty()) list += ";";
        list += *h;
    }
    g_strfreev(hosts);
    return list;
}

}  // namespace

std::optional<UserProxyConfig> read_gnome_proxy_settings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return std::nullopt;
    // The lookup comes first because GLib aborts the program when settings are created for a
    // schema that is not installed. TRUE also searches the parent sources.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE);
    if (!schema) return std::nullopt;
    const SettingsPtr settings(g_settings_new_full(schema, nullptr, nullptr));
    // The settings object holds its own reference to the schema, so ours can go.
    g_settings_schema_unref(schema);

    UserProxyConfig config;
    const std::string mode = take_string(g_settings_get_string(settings.get(), "mode"));
    if (mode == "auto") {
        config.auto_config_url = take_string(g_settings_get_string(settings.get(), "autoconfig-url"));
        config.auto_detect = config.auto_config_url.empty();
    } else if (mode == "manual") {
        for (const auto& entry : {proxy_entry(settings.get(), "http", "http"),
                                  proxy_entry(settings.get(), "https", "https"),
                                  proxy_entry(settings.get(), "socks", "socks")}) {
            if (entry.empty()) continue;
            // Entries are joined as in "http=proxy:8080;socks=proxy:1080", with no separator at
            // either end.
            if (!config.proxy.empty()) config.proxy += ";";
            config.proxy += entry;
        }
        config.bypass = joined_ignore_hosts(settings.get());
    }
    return config;
}

}  // namespace pellum::platform
