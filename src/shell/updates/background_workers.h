#pragma once
// The bridge object's background workers; each runs until the window closes.

#include "shell/common/bridge_state.h"
#include "shell/updates/update_flow.h"

namespace pellum::shell {

// The connectivity pill every 1.5 s, and the dashboard state while a mission runs.
void run_inet_checker(BridgeState& bridge);
// The dashboard state every 30 s, and an update check every 20th time when nothing runs.
void run_periodic_tick(BridgeState& bridge, UpdateFlow& updates);
// One update check shortly after start.
void run_version_checker(UpdateFlow& updates);

}  // namespace pellum::shell
