#pragma once
// Remote control from the configured Telegram chat: "/status" (also "/progress",
// "/cek") answers with the progress text, "/stop" (also "/shutdown", "/matikan")
// ends the program. Commands sent before the listener started are not obeyed.

#include <atomic>
#include <functional>
#include <memory>

namespace pellum::telegram {

class TelegramRemote {
public:
    using StopCallback = std::function<void()>;

    // Starts nothing. The callback is kept for the owner; the stop command does
    // its own shutdown.
    explicit TelegramRemote(StopCallback app_callback_stop = {});

    // Reads the settings; when Telegram is configured, starts listening on a thread
    // of its own, which drops any webhook, sets the waiting messages aside and polls.
    // Waits for the first two at most five seconds in all. Call once.
    void start();

    // The owner ends the listening with set_active(false); the thread finishes its
    // current cycle and returns.
    bool active() const;
    void set_active(bool value);
    // True while the listening thread runs; after set_active(false) it turns false
    // once that thread has returned.
    bool listening() const;

    const StopCallback& app_callback_stop() const { return app_callback_stop_; }

private:
    StopCallback app_callback_stop_;
    std::shared_ptr<std::atomic<bool>> active_;
    std::shared_ptr<std::atomic<bool>> listening_;
};

}  // namespace pellum::telegram
