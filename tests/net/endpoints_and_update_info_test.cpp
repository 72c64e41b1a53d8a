/*
 * Checks two small pieces of the network layer without touching the network: the endpoint settings
 * built from environment values, and the JSON text of an update result. The endpoint tests go
 * through env_of, which turns a plain map into the lookup function that make_service_endpoints
 * takes, so the real process environment plays no part. They cover the three outcomes for a
 * setting: absent, usable and unusable. The JSON test compares the full dumped string, so key
 * order counts as much as the values.
 */
#include <gtest/gtest.h>

#include <map>

#include "net/service_endpoints.h"
#include "net/update_info.h"

namespace pellum::net {
namespace {

// The lambda holds its own copy of the map, so a temporary map is fine as the argument. A name
// missing from the map gives nullopt, which is different from a present but empty value; the
// blank-value test needs that difference.
config::Environment env_of(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(ServiceEndpoints, DefaultsPointAtThePublisher) {
    auto e = make_service_endpoints(env_of({}));
    EXPECT_EQ(e.SERVICE_API_HOST, "api.dravo.id");
    EXPECT_EQ(e.SERVICE_API_PORT, 443);
    EXPECT_EQ(e.SERVICE_HEALTH_URL, "https://api.dravo.id/health");
    EXPECT_EQ(e.SERVICE_DOMAIN, "dravo.id");
    EXPECT_EQ(e.PUBLIC_DNS_PROBE_HOST, "1.1.1.1");
    EXPECT_EQ(e.PUBLIC_DNS_PROBE_PORT, 53);
}

TEST(ServiceEndpoints, EnvironmentReplacesEachSetting) {
    // The blanks around the host are deliberate: the expected value has none, so the setting must
    // be trimmed before it is used, also inside the health address.
    auto e = make_service_endpoints(env_of({{"PELLUM_SERVICE_API_HOST", " 127.0.0.1 "},
                                            {"PELLUM_SERVICE_API_PORT", "8443"},
                                            {"PELLUM_SERVICE_DOMAIN", "publisher.example"},
                                            {"PELLUM_PUBLIC_DNS_PROBE_HOST", "127.0.0.2"},
                                            {"PELLUM_PUBLIC_DNS_PROBE_PORT", "5353"}}));
    EXPECT_EQ(e.SERVICE_API_HOST, "127.0.0.1");
    EXPECT_EQ(e.SERVICE_API_PORT, 8443);
    EXPECT_EQ(e.SERVICE_HEALTH_URL, "https://127.0.0.1/health");  // follows the host unless set itself
    EXPECT_EQ(e.SERVICE_DOMAIN, "publisher.example");
    EXPECT_EQ(e.PUBLIC_DNS_PROBE_HOST, "127.0.0.2");
    EXPECT_EQ(e.PUBLIC_DNS_PROBE_PORT, 5353);

    auto health = make_service_endpoints(env_of({{"PELLUM_SERVICE_HEALTH_URL", "http://127.0.0.1:9/health"}}));
    EXPECT_EQ(health.SERVICE_HEALTH_URL, "http://127.0.0.1:9/health");
}

TEST(ServiceEndpoints, BlankOrUnusableValuesKeepTheDefault) {
    // Covers both blank forms, the numbers just outside 1 to 65535, trailing letters after digits,
    // and a sign. The blank host in the same call shows that settings fall back independently of
    // the port.
    for (std::string port : {"", "  ", "0", "65536", "44x", "-1"}) {
        auto e = make_service_endpoints(
            env_of({{"PELLUM_SERVICE_API_PORT", port}, {"PELLUM_SERVICE_API_HOST", "  "}}));
        EXPECT_EQ(e.SERVICE_API_PORT, 443) << '"' << port << '"';
        EXPECT_EQ(e.SERVICE_API_HOST, "api.dravo.id");
    }
}

TEST(UpdateInfoJson, KeysInThePagesOrder) {
    UpdateInfo info;
    info.success = true;
    info.current_version = "26.12.2";
    info.latest_version = "26.12.3";
    // available and mandatory stay false because they are not set here; unset strings appear as ""
    // rather than being left out.
    EXPECT_EQ(to_json(info).dump(),
              R"({"success":true,"available":false,"current_version":"26.12.2","latest_version":"26.12.3",)"
              R"("min_required_version":"","mandatory":false,"download_url":"","release_date":"",)"
              R"("release_notes":"","message":""})");
}

}  // namespace
}  // namespace pellum::net
