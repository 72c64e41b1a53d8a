/*
 * Blocking loops for background threads: one probes the service and pushes the result to the page,
 * another refreshes the dashboard and looks for updates at intervals, and a third makes one early
 * update check. The loops test app_alive only between rounds, so they may end a full pause after
 * it turns false.
 */
#include "net/connectivity_probe.h"
#include "net/service_endpoints.h"
#include "platform/clock.h"
#include "shell/pellum_desktop_api.h"
#include "shell/status_pill.h"

namespace pellum::shell {
namespace {

constexpr double kPingCycleSeconds = 1.5;
constexpr double kTickSeconds = 30;
constexpr int kTicksPerUpdateCheck = 20;
constexpr double kFirstUpdateCheckSeconds = 2.2;

}  // namespace

void PellumDesktopAPI::_bg_inet_checker() {
    while (app_alive) {
        // A failed cycle keeps the pill's last text and says nothing.
        try {
            const auto probe = net::check_dravo_cloud_latency(net::service_endpoints().SERVICE_HEALTH_URL);
            _eval_js(push_script("onPingUpdate", {status_pill(probe)}));
            if (is_mission_running) sync_ui_state();
        } catch (...) {
        }
        platform::pause_seconds(kPingCycleSeconds);
    }
}

void PellumDesktopAPI::_bg_periodic_tick() {
    int tick_count = 0;
    while (app_alive) {
        platform::pause_seconds(kTickSeconds);
        ++tick_count;
        try {
            // 20 ticks of 30 seconds give a check about every 10 minutes; one that falls during a
            // mission or an update is skipped, not postponed.
            if (tick_count % kTicksPerUpdateCheck == 0 && !is_mission_running && !is_updating)
                check_for_update(false);
            sync_ui_state();
        } catch (...) {
        }
    }
}

void PellumDesktopAPI::_bg_version_checker() {
    platform::pause_seconds(kFirstUpdateCheckSeconds);
    try {
        check_for_update(false);
    } catch (...) {
    }
}

}  // namespace pellum::shell
