// The header pill for each probe outcome, at the latency borders.
#include "shell/updates/status_pill.h"

#include <gtest/gtest.h>

namespace pellum::shell {
namespace {

// One probe outcome and the pill it must give. The status is a plain string, so the table can also
// hold values that no probe reports.
struct PillCase {
    std::string status;
    long long latency_ms;
    std::string text;
    std::string color;
};

class StatusPill : public ::testing::TestWithParam<PillCase> {};

// Compares the dumped text, so the pill must hold exactly these two keys, with "text" before
// "color".
TEST_P(StatusPill, TextAndColourFollowStatusAndLatency) {
    const auto& c = GetParam();
    const auto pill = status_pill({c.status, c.latency_ms});
    EXPECT_EQ(pill.dump(), nlohmann::ordered_json({{"text", c.text}, {"color", c.color}}).dump());
}

// For "dravo" the lower border belongs to the slower band: 119 ms is green, 120 to 299 yellow, 300
// and up orange. The proxy and internet pills print the latency without a band, so 900 ms through
// the proxy stays green. A status that matches no known one exactly, be it empty or in capitals,
// gives the offline pill.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusPill,
    ::testing::Values(PillCase{"dravo", 0, "🟢 Dravo Cloud (0ms)", "#10b981"},
                      PillCase{"dravo", 119, "🟢 Dravo Cloud (119ms)", "#10b981"},
                      PillCase{"dravo", 120, "🟡 Dravo Cloud (120ms)", "#eab308"},
                      PillCase{"dravo", 299, "🟡 Dravo Cloud (299ms)", "#eab308"},
                      PillCase{"dravo", 300, "🟠 Dravo Lambat (300ms)", "#f97316"},
                      PillCase{"dravo", 4200, "🟠 Dravo Lambat (4200ms)", "#f97316"},
                      PillCase{"dravo_proxy", 15, "🟢 Dravo Cloud (Proxy · 15ms)", "#10b981"},
                      PillCase{"dravo_proxy", 900, "🟢 Dravo Cloud (Proxy · 900ms)", "#10b981"},
                      PillCase{"inet", 40, "🟠 Internet OK (40ms)", "#f59e0b"},
                      PillCase{"offline", 0, "🔴 Terputus (Offline)", "#ef4444"},
                      PillCase{"", 12, "🔴 Terputus (Offline)", "#ef4444"},
                      PillCase{"DRAVO", 12, "🔴 Terputus (Offline)", "#ef4444"}));

}  // namespace
}  // namespace pellum::shell
