#pragma once
// What the parts of the bridge object share: the window the page lives in, the
// flags and records the page's operations read, and the few things the parts ask
// of the bridge as a whole. The bridge object is one; its parts (the dispatch, the
// update flow, the background workers) hold a reference to it.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shell/common/guarded.h"
#include "shell/common/page_script.h"
#include "shell/common/web_window.h"
#include "telegram/telegram_remote.h"

namespace pellum::shell {

class BridgeState : public std::enable_shared_from_this<BridgeState> {
public:
    virtual ~BridgeState() = default;
    BridgeState(const BridgeState&) = delete;
    BridgeState& operator=(const BridgeState&) = delete;

    // Never fails to its caller; skipped without a window or once the window closed.
    void _eval_js(const std::string& js_code);
    // Pushes the dashboard state into the page.
    virtual void sync_ui_state() = 0;
    // Runs `body` on a daemon thread that keeps the bridge object alive.
    void run_in_background(std::function<void()> body);

    Guarded<std::shared_ptr<WebWindow>> _window;
    std::atomic<bool> app_alive{true};
    std::atomic<bool> is_mission_running{false};
    Guarded<std::optional<std::string>> file_faktur;
    Guarded<std::optional<std::string>> file_dok;
    Guarded<std::shared_ptr<telegram::TelegramRemote>> telegram_remote;
    std::mutex _eval_lock;
    std::atomic<bool> is_updating{false};
    Guarded<Json> update_info;

protected:
    BridgeState();
};

// The update record the shell starts with: nothing available, the running version.
Json initial_update_info();

}  // namespace pellum::shell
