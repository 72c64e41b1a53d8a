#include "platform/power.h"

#include <windows.h>

#include <future>
#include <mutex>
#include <thread>

namespace pellum::platform {
namespace {

constexpr EXECUTION_STATE kAwake = ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;  // 0x80000003
constexpr EXECUTION_STATE kSleepAllowed = ES_CONTINUOUS;                                      // 0x80000000

// Windows binds an execution state to the thread that set it and drops it when that
// thread ends, and no other thread can clear it. Callers come from short-lived
// threads, so one keeper thread of our own holds the state until allow_sleep.
class ExecutionStatePower final : public Power {
public:
    ~ExecutionStatePower() override { allow_sleep(); }

    bool keep_awake() override {
        std::lock_guard lock(mutex_);
        if (keeper_.joinable()) return true;
        std::promise<bool> agreed;
        auto answer = agreed.get_future();
        release_ = std::promise<void>();
        keeper_ = std::thread([agreed = std::move(agreed), released = release_.get_future()]() mutable {
            if (SetThreadExecutionState(kAwake) == 0) {
                agreed.set_value(false);
                return;
            }
            agreed.set_value(true);
            released.wait();
            SetThreadExecutionState(kSleepAllowed);
        });
        if (answer.get()) return true;
        keeper_.join();
        return false;
    }

    void allow_sleep() override {
        std::lock_guard lock(mutex_);
        if (!keeper_.joinable()) return;
        release_.set_value();
        keeper_.join();
    }

private:
    std::mutex mutex_;
    std::thread keeper_;
    std::promise<void> release_;
};

}  // namespace

std::shared_ptr<Power> Power::system() { return std::make_shared<ExecutionStatePower>(); }

}  // namespace pellum::platform
