#pragma once
// Settings and endpoints for tests of the service client and the probe: every
// address on 127.0.0.1, the publisher's trusted hosts under publisher.example.

#include <string>

#include "fake_publisher.h"
#include "net/service_endpoints.h"
#include "test_settings.h"

namespace pellum::net::testing {

// A port on 127.0.0.1 where nothing listens (it did a moment ago).
inline int closed_port() {
    fakes::FakePublisher gone;
    return gone.port();
}

inline std::string closed_base() { return "http://127.0.0.1:" + std::to_string(closed_port()) + "/api/pellum"; }

class ServiceSettings {
public:
    ServiceSettings(const std::string& primary, const std::string& fallback) {
        auto s = settings_.settings();
        s.APP_VERSION = "26.12.2";
        s.DRAVO_API_BASE_URL = primary;
        s.DRAVO_API_FALLBACK_URL = fallback;
        s.ALLOWED_DRAVO_DOMAINS = {"publisher.example", "api.publisher.example", "www.publisher.example",
                                   "download.publisher.example"};
        config::install_settings(s);

        ServiceEndpoints e;
        e.SERVICE_API_HOST = "127.0.0.1";
        e.SERVICE_API_PORT = closed_port();
        e.SERVICE_HEALTH_URL = "http://127.0.0.1:" + std::to_string(closed_port()) + "/health";
        e.SERVICE_DOMAIN = "publisher.example";
        e.PUBLIC_DNS_PROBE_HOST = "127.0.0.1";
        e.PUBLIC_DNS_PROBE_PORT = closed_port();
        install_service_endpoints(e);
    }

private:
    test::TestSettings settings_;
};

}  // namespace pellum::net::testing
