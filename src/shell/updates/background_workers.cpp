/*
 * Keeps the page current with two loops and one delayed update check, all on the caller's thread.
 * The loops test `app_alive` once per round, so after the window closes they end only when the
 * current pause and calls are over. Exceptions are swallowed per round, which keeps one failure
 * from ending a worker.
 */
#include "shell/updates/background_workers.h"

#include "net/connectivity_probe.h"
#include "net/service_endpoints.h"
#include "platform/clock.h"
#include "shell/updates/status_pill.h"

namespace pellum::shell {
namespace {

constexpr double kPingCycleSeconds = 1.5;
constexpr double kTickSeconds = 30;
// 20 ticks of 30 s put about ten minutes between update checks.
constexpr int kTicksPerUpdateCheck = 20;
constexpr double kFirstUpdateCheckSeconds = 2.2;

}  // namespace

void run_inet_checker(BridgeState& bridge) {
    while (bridge.app_alive) {
        // A failed cycle keeps the pill's last text and says nothing.
        try {
            const auto probe = net::check_dravo_cloud_latency(net::service_endpoints().SERVICE_HEALTH_URL);
            bridge._eval_js(push_script("onPingUpdate", {status_pill(probe)}));
            if (bridge.is_mission_running) bridge.sync_ui_state();
        } catch (...) {
        }
        platform::pause_seconds(kPingCycleSeconds);
    }
}

void run_periodic_tick(BridgeState& bridge, UpdateFlow& updates) {
    int tick_count = 0;
    while (bridge.app_alive) {
        platform::pause_seconds(kTickSeconds);
        ++tick_count;
        try {
            // A check that falls due during a mission or a download is skipped, not postponed:
            // busy at tick 20, the next chance is tick 40.
            if (tick_count % kTicksPerUpdateCheck == 0 && !bridge.is_mission_running && !bridge.is_updating)
                updates.check_for_update(false);
            bridge.sync_ui_state();
        } catch (...) {
        }
    }
}

void run_version_checker(UpdateFlow& updates) {
    platform::pause_seconds(kFirstUpdateCheckSeconds);
    try {
        updates.check_for_update(false);
    } catch (...) {
    }
}

}  // namespace pellum::shell
