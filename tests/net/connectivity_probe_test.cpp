/*
 * Checks the order in which check_dravo_cloud_latency tries its targets: the service port, then
 * the health address, then the public resolver's port. The tests let fake servers stand for the
 * targets that should answer and use closed ports for the rest. The status names the first target
 * that answered, or "offline" if none did.
 */
#include "net/connectivity_probe.h"

#include <gtest/gtest.h>

#include "fake_publisher.h"
#include "service_test_support.h"

namespace pellum::net {
namespace {

using fakes::FakePublisher;

class ConnectivityProbe : public ::testing::Test {
protected:
    // Changes only the two ports and installs the result; it has to run before the probe, which
    // takes its targets from the installed endpoints.
    void point_probes(int api_port, int resolver_port) {
        auto e = service_endpoints();
        e.SERVICE_API_PORT = api_port;
        e.PUBLIC_DNS_PROBE_PORT = resolver_port;
        install_service_endpoints(e);
    }
    testing::ServiceSettings settings_{"http://127.0.0.1:1/api/pellum", ""};
};

TEST_F(ConnectivityProbe, OpenServicePortIsDravoWithoutAnyRequest) {
    FakePublisher service;
    point_probes(service.port(), testing::closed_port());
    auto result = check_dravo_cloud_latency(service.health_url());
    EXPECT_EQ(result.status, "dravo");
    EXPECT_GE(result.latency_ms, 0);
    EXPECT_LT(result.latency_ms, 1500);
    // A connection to the port is enough: the health address belongs to the same server, yet it
    // gets no request.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ConnectivityProbe, HealthAnswerBelow500IsDravoProxy) {
    // Any answer below 500 proves that the service was reached, even a refusal; 499 is the upper
    // edge. The resolver is open too, so the status also shows that health is asked first.
    for (int status : {200, 401, 404, 499}) {
        FakePublisher health, resolver;
        health.set_health_status(status);
        point_probes(testing::closed_port(), resolver.port());
        auto result = check_dravo_cloud_latency(health.health_url());
        EXPECT_EQ(result.status, "dravo_proxy") << status;
        EXPECT_GE(result.latency_ms, 0);
        EXPECT_EQ(health.requests_to("/health").size(), 1u) << status;
    }
}

TEST_F(ConnectivityProbe, ServerErrorOfTheHealthAddressFallsThroughToTheResolver) {
    for (int status : {500, 503}) {
        FakePublisher health, resolver;
        health.set_health_status(status);
        point_probes(testing::closed_port(), resolver.port());
        EXPECT_EQ(check_dravo_cloud_latency(health.health_url()).status, "inet") << status;
    }
}

TEST_F(ConnectivityProbe, UnreachableServiceWithOpenResolverIsInet) {
    FakePublisher resolver;
    point_probes(testing::closed_port(), resolver.port());
    auto result = check_dravo_cloud_latency(service_endpoints().SERVICE_HEALTH_URL);
    EXPECT_EQ(result.status, "inet");
    EXPECT_LT(result.latency_ms, 1000);
}

TEST_F(ConnectivityProbe, NothingReachableIsOfflineWithZeroLatency) {
    point_probes(testing::closed_port(), testing::closed_port());
    // The latency is exactly 0 here, not the time spent on the failed tries.
    EXPECT_EQ(check_dravo_cloud_latency(), (ConnectivityProbeResult{"offline", 0}));
}

TEST_F(ConnectivityProbe, DefaultHealthAddressIsTheSetting) {
    FakePublisher health;
    health.set_health_status(404);
    auto e = service_endpoints();
    e.SERVICE_HEALTH_URL = health.health_url();
    install_service_endpoints(e);
    EXPECT_EQ(check_dravo_cloud_latency().status, "dravo_proxy");
}

}  // namespace
}  // namespace pellum::net
