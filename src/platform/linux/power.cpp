#include "platform/power.h"

#include <unistd.h>

#include <mutex>
#include <string>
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
        try {
            // The lock lasts as long as its command, which watches this process: it
            // ends however we end, a crash or a kill included.
            const int pid = processes.start({{"systemd-inhibit", "--what=sleep:idle", "--who=Pellum by Dravo",
                                              "--why=Misi otomatis sedang berjalan", "--mode=block", "tail",
                                              "--pid=" + std::to_string(::getpid()), "-f", "/dev/null"},
                                             {},
                                             "sleep-inhibitor"});
            // systemd-inhibit ends at once where there is no logind or it refuses the lock.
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
