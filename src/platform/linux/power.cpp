#include "platform/power.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/processes.h"
#include "platform/seam.h"

namespace pellum::platform {
namespace {

// Holds a logind inhibitor lock through a systemd-inhibit child of our own.
class LogindPower final : public Power {
public:
    bool keep_awake() override {
        std::lock_guard lock(mutex_);
        auto& processes = use<Processes>();
        if (holder_ && processes.running(*holder_)) return true;
        holder_.reset();
        if (!std::filesystem::exists("/run/systemd/system")) return false;  // no logind here
        try {
            const int pid = processes.start({{"systemd-inhibit", "--what=sleep:idle", "--who=Pellum by Dravo",
                                              "--why=Misi otomatis sedang berjalan", "--mode=block", "sleep",
                                              "infinity"},
                                             {},
                                             "sleep-inhibitor"});
            // systemd-inhibit ends at once when logind refuses the lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!processes.running(pid)) return false;
            holder_ = pid;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    void allow_sleep() override {
        std::lock_guard lock(mutex_);
        if (holder_) use<Processes>().end(*holder_);
        holder_.reset();
    }

private:
    std::mutex mutex_;
    std::optional<int> holder_;
};

}  // namespace

std::shared_ptr<Power> Power::system() { return std::make_shared<LogindPower>(); }

}  // namespace pellum::platform
