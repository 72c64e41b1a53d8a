#pragma once
// How the network treats the publisher's service, for the dashboard's status pill.

#include <string>

namespace pellum::net {

struct ConnectivityProbeResult {
    std::string status;  // "dravo", "dravo_proxy", "inet" or "offline"
    long long latency_ms = 0;
    bool operator==(const ConnectivityProbeResult&) const = default;
};

// Up to three probes, each only when the one before failed: a direct TCP connection
// to the service's API port ("dravo"), the health address through the resilient
// transport answering 200 to 499 ("dravo_proxy"), a TCP connection to the public
// resolver ("inet"); else ("offline", 0). Network failures never escape.
ConnectivityProbeResult check_dravo_cloud_latency();
ConnectivityProbeResult check_dravo_cloud_latency(const std::string& health_url);

}  // namespace pellum::net
