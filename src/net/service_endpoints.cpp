/*
 * Builds the endpoint set from built-in defaults and environment overrides, and holds one
 * process-wide copy behind a once flag. A read creates that copy lazily from the process
 * environment. An install uses up the flag first, so a later read finds the installed set and does
 * not build another over it.
 */
#include "net/service_endpoints.h"

#include <charconv>
#include <memory>
#include <mutex>
#include <optional>

namespace pellum::net {
namespace {

// Text that cleans down to nothing counts as unset, so callers need only one fallback case.
std::optional<std::string> setting(const config::Environment& env, const char* name) {
    auto value = env(name);
    if (!value) return std::nullopt;
    auto cleaned = config::clean_base_address(*value);
    if (cleaned.empty()) return std::nullopt;
    return cleaned;
}

int port_setting(const config::Environment& env, const char* name, int fallback) {
    auto value = setting(env, name);
    if (!value) return fallback;
    int port = 0;
    auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
    // The whole text must be a number: "443x" stops at the x and gives the fallback, as does
    // 70000, which parses but is out of range.
    if (ec != std::errc() || end != value->data() + value->size() || port < 1 || port > 65535) return fallback;
    return port;
}

std::unique_ptr<ServiceEndpoints>& installed() {
    static std::unique_ptr<ServiceEndpoints> e;
    return e;
}
std::once_flag& set_up_once() {
    static std::once_flag flag;
    return flag;
}

}  // namespace

ServiceEndpoints make_service_endpoints(const config::Environment& env) {
    ServiceEndpoints e;
    e.SERVICE_API_HOST = setting(env, "PELLUM_SERVICE_API_HOST").value_or("api.dravo.id");
    e.SERVICE_API_PORT = port_setting(env, "PELLUM_SERVICE_API_PORT", 443);
    // Uses the host chosen above, so an overridden host moves the default health address too; keep
    // this order.
    e.SERVICE_HEALTH_URL =
        setting(env, "PELLUM_SERVICE_HEALTH_URL").value_or("https://" + e.SERVICE_API_HOST + "/health");
    e.SERVICE_DOMAIN = setting(env, "PELLUM_SERVICE_DOMAIN").value_or("dravo.id");
    e.PUBLIC_DNS_PROBE_HOST = setting(env, "PELLUM_PUBLIC_DNS_PROBE_HOST").value_or("1.1.1.1");
    e.PUBLIC_DNS_PROBE_PORT = port_setting(env, "PELLUM_PUBLIC_DNS_PROBE_PORT", 53);
    return e;
}

const ServiceEndpoints& service_endpoints() {
    std::call_once(set_up_once(), [] {
        if (!installed()) installed() = std::make_unique<ServiceEndpoints>(make_service_endpoints(config::process_environment()));
    });
    return *installed();
}

// The old object is destroyed here, so references taken earlier from service_endpoints() must no
// longer be used.
void install_service_endpoints(ServiceEndpoints replacement) {
    std::call_once(set_up_once(), [] {});
    installed() = std::make_unique<ServiceEndpoints>(std::move(replacement));
}

}  // namespace pellum::net
