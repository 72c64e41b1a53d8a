/*
 * Picks the pill's text and colour from the probe's status, using the latency to choose a colour
 * on the direct path alone.
 */
#include "shell/updates/status_pill.h"

#include <string>

namespace pellum::shell {
namespace {

nlohmann::ordered_json pill(const std::string& text, const char* color) {
    return nlohmann::ordered_json{{"text", text}, {"color", color}};
}

}  // namespace

nlohmann::ordered_json status_pill(const net::ConnectivityProbeResult& probe) {
    const std::string ms = std::to_string(probe.latency_ms);
    if (probe.status == "dravo") {
        // The bounds are exclusive: 119 ms is green, 120 and 299 are yellow, 300 is orange.
        if (probe.latency_ms < 120) return pill("🟢 Dravo Cloud (" + ms + "ms)", "#10b981");
        if (probe.latency_ms < 300) return pill("🟡 Dravo Cloud (" + ms + "ms)", "#eab308");
        return pill("🟠 Dravo Lambat (" + ms + "ms)", "#f97316");
    }
    if (probe.status == "dravo_proxy") return pill("🟢 Dravo Cloud (Proxy · " + ms + "ms)", "#10b981");
    if (probe.status == "inet") return pill("🟠 Internet OK (" + ms + "ms)", "#f59e0b");
    // Also the answer for a status not named above; the latency is left out here.
    return pill("🔴 Terputus (Offline)", "#ef4444");
}

}  // namespace pellum::shell
