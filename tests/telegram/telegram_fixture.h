#pragma once
// A configured Telegram against the fake Bot API, with the log captured and the
// desktop, processes, power and clock replaced by recorders.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "fake_bot_api.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "telegram/telegram_remote.h"
#include "temp_folder.h"

namespace pellum::test {

// What the doubles saw, in order, each with how many requests the fake had by then.
class Events {
public:
    struct Event {
        std::string what;
        size_t requests_before;
    };
    void add(std::string what, size_t requests_before);
    std::vector<Event> all() const;
    bool wait_for(const std::string& what, std::chrono::milliseconds limit) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Event> events_;
};

class TelegramTest : public ::testing::Test {
protected:
    TelegramTest();
    ~TelegramTest() override;

    // Stores the fake's token and `chat_id` through the settings functions.
    void configure(const std::string& chat_id = "  5550001 ");
    // Ends a listener and waits until it polls no more.
    void stop_listening(telegram::TelegramRemote& remote);

    std::vector<std::string> log_lines() const;
    bool wait_for_log(const std::string& part, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    static constexpr std::int64_t kChat = 5550001;

    TempFolder home;
    FakeBotApi api;
    Events events;

private:
    platform::Override<platform::Clock> clock_;
    platform::Override<platform::Desktop> desktop_;
    platform::Override<platform::Processes> processes_;
    platform::Override<platform::Power> power_;
    mutable std::mutex log_mutex_;
    mutable std::condition_variable log_changed_;
    std::vector<std::string> lines_;
};

}  // namespace pellum::test
