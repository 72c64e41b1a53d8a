/*
 * Tries three routes in turn and reports the first that works: the service's own port, its health
 * address over HTTP, then a public DNS host, which separates an unreachable service from a lost
 * connection. The stopwatch restarts before each step, so the reported time leaves out the routes
 * that failed.
 */
#include "net/connectivity_probe.h"

#include <chrono>

#include "net/resilient_request.h"
#include "net/service_endpoints.h"
#include "net/tcp_connect.h"

namespace pellum::net {
namespace {

using std::chrono::milliseconds;
using Stopwatch = std::chrono::steady_clock;

// The steady clock keeps the figure right when the system time is changed meanwhile.
long long elapsed_ms(Stopwatch::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Stopwatch::now() - start).count();
}

}  // namespace

ConnectivityProbeResult check_dravo_cloud_latency() {
    return check_dravo_cloud_latency(service_endpoints().SERVICE_HEALTH_URL);
}

ConnectivityProbeResult check_dravo_cloud_latency(const std::string& health_url) {
    // health_url replaces only the HTTP step's address; both TCP steps use these endpoints.
    const ServiceEndpoints endpoints = service_endpoints();

    auto start = Stopwatch::now();
    if (tcp_connects(endpoints.SERVICE_API_HOST, endpoints.SERVICE_API_PORT, milliseconds(1500))) {
        return {"dravo", elapsed_ms(start)};
    }

    // Behind a proxy the direct port is closed, but the service may still answer.
    start = Stopwatch::now();
    try {
        auto response = resilient_request("GET", health_url, {}, std::nullopt, Timeout(4, 5));
        // A 404 still proves that something answered; a 503 falls through to the DNS host.
        if (response.status_code >= 200 && response.status_code < 500) return {"dravo_proxy", elapsed_ms(start)};
    } catch (...) {
        // not reachable this way either
    }

    start = Stopwatch::now();
    if (tcp_connects(endpoints.PUBLIC_DNS_PROBE_HOST, endpoints.PUBLIC_DNS_PROBE_PORT, milliseconds(1000))) {
        return {"inet", elapsed_ms(start)};
    }
    return {"offline", 0};
}

}  // namespace pellum::net
