/*
 * Holds the starting update record and the two services the bridge's parts share: running script
 * in the window, one call at a time, and starting background work.
 */
#include "shell/common/bridge_state.h"

#include "shell/common/daemon_thread.h"
#include "shell/common/shell_constants.h"

namespace pellum::shell {

Json initial_update_info() {
    return Json{{"available", false},       {"current_version", VERSION()}, {"latest_version", VERSION()},
                {"min_required_version", ""}, {"mandatory", false},         {"download_url", ""},
                {"release_date", ""},         {"release_notes", ""}};
}

BridgeState::BridgeState() : update_info(initial_update_info()) {}

void BridgeState::_eval_js(const std::string& js_code) {
    if (!_window.get() || !app_alive) return;
    try {
        std::lock_guard lock(_eval_lock);
        // Looked up again under the lock, since the window may have closed while this thread
        // waited for another script to finish.
        const auto window = _window.get();
        if (window && app_alive) window->evaluate_script(js_code);
    } catch (...) {
    }
}

void BridgeState::run_in_background(std::function<void()> body) {
    // The captured pointer keeps the bridge alive until the body is done. shared_from_this()
    // throws unless a shared_ptr already owns the object, so this cannot be called from a
    // constructor.
    start_daemon([self = shared_from_this(), body = std::move(body)] { body(); });
}

}  // namespace pellum::shell
