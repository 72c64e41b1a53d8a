#pragma once
// Where the publisher's service and the public resolver live, for the
// connectivity probe and the network error texts.

#include <string>

#include "config/settings.h"

namespace pellum::net {

struct ServiceEndpoints {
    std::string SERVICE_API_HOST;       // the service's API host, probed on SERVICE_API_PORT
    int SERVICE_API_PORT = 443;
    std::string SERVICE_HEALTH_URL;     // the health address on SERVICE_API_HOST
    std::string SERVICE_DOMAIN;         // the publisher's registrable domain
    std::string PUBLIC_DNS_PROBE_HOST;  // IPv4 address of a public resolver, probed on PUBLIC_DNS_PROBE_PORT
    int PUBLIC_DNS_PROBE_PORT = 53;
};

// The built-in endpoints, each replaced by its environment variable when that is set
// and not blank: PELLUM_SERVICE_API_HOST, PELLUM_SERVICE_API_PORT, PELLUM_SERVICE_HEALTH_URL,
// PELLUM_SERVICE_DOMAIN, PELLUM_PUBLIC_DNS_PROBE_HOST, PELLUM_PUBLIC_DNS_PROBE_PORT.
// A port that is not a number from 1 to 65535 keeps its default.
ServiceEndpoints make_service_endpoints(const config::Environment& env);

// The process-wide endpoints; the first call reads them from the environment.
const ServiceEndpoints& service_endpoints();

// Replaces the process-wide endpoints; for tests, before other threads run.
void install_service_endpoints(ServiceEndpoints replacement);

}  // namespace pellum::net
