#pragma once
// The dashboard's state and the start of its missions: whether a mission may run
// (a mandatory update, a missing credit workbook), which mission function a menu
// code starts, and the standby state once it has finished.

#include <string>
#include <vector>

#include "shell/common/bridge_state.h"
#include "shell/dispatch/mission_entries.h"

namespace pellum::shell {

class DashboardDispatch {
public:
    DashboardDispatch(BridgeState& bridge, MissionEntries missions)
        : bridge_(bridge), missions_(std::move(missions)) {}

    Json get_dashboard_state() const;
    void sync_ui_state();
    Json prepare_mission(const std::string& menu_code);
    // At most one mission at a time; a mission runs on a daemon thread and calls
    // enable_ui when it ends.
    Json execute_period_mission(const std::string& menu_code, const std::string& thn,
                                const std::vector<std::string>& selected_months, bool download_pdf = false);
    Json execute_credit_mission(const std::string& menu_code);
    void enable_ui();

private:
    BridgeState& bridge_;
    MissionEntries missions_;
};

// The shutdown Telegram's remote control may order: the program ends at once.
[[noreturn]] void force_shutdown();

}  // namespace pellum::shell
