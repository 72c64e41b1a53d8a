#pragma once
// Platform doubles for the update tests: a desktop that records what it is asked
// to open and never lets the process end, child processes that are only recorded,
// power that is only counted, a desktop without proxies, and a clock whose pauses
// the test lets through one by one.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/power.h"
#include "platform/processes.h"
#include "platform/proxy_discovery.h"

namespace pellum::test {

// What the hard-exit double throws instead of ending the process; not a
// std::exception, so that only a thread's top-level catch stops it.
struct ExitRequested {
    int code;
};

class RecordingDesktop final : public platform::Desktop {
public:
    bool open_path(const std::string& path_or_url) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(path_or_url);
        return opens_;
    }
    void hard_exit(int code) override {
        {
            std::lock_guard lock(mutex_);
            exit_codes_.push_back(code);
        }
        changed_.notify_all();
        throw ExitRequested{code};
    }

    void refuse_to_open() {
        std::lock_guard lock(mutex_);
        opens_ = false;
    }
    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    std::vector<int> exit_codes() const {
        std::lock_guard lock(mutex_);
        return exit_codes_;
    }
    bool wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return !exit_codes_.empty(); });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool opens_ = true;
    std::vector<std::string> opened_;
    std::vector<int> exit_codes_;
};

class RecordingProcesses final : public platform::Processes {
public:
    int start(const platform::ProcessSpec& spec) override {
        std::lock_guard lock(mutex_);
        started_.push_back(spec);
        if (fails_) throw std::system_error(std::make_error_code(std::errc::permission_denied), "spawn ditolak");
        return 4242;
    }
    bool running(int) override { return false; }
    void end(int) override {}
    void end_all_started(std::string_view) override {}

    void fail_to_start() {
        std::lock_guard lock(mutex_);
        fails_ = true;
    }
    std::vector<platform::ProcessSpec> started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    mutable std::mutex mutex_;
    bool fails_ = false;
    std::vector<platform::ProcessSpec> started_;
};

class CountingPower final : public platform::Power {
public:
    bool keep_awake() override { return true; }
    void allow_sleep() override { ++allow_sleep_calls; }
    std::atomic<int> allow_sleep_calls{0};
};

class NoProxyDesktop final : public platform::ProxyDiscovery {
public:
    std::optional<platform::UserProxyConfig> user_config() override { return std::nullopt; }
    platform::AutoProxyAnswer proxy_for_url(const std::string&, const platform::UserProxyConfig&,
                                            const std::string&) override {
        return {false, "", "", "no script", ""};
    }
};

// Every pause waits until the test lets it through; time moves by the pause then.
class GatedClock final : public platform::Clock {
public:
    time_point now() override { return time_point(duration(elapsed_.load())); }
    void sleep_for(duration d) override {
        std::unique_lock lock(mutex_);
        pauses_.push_back(d);
        changed_.notify_all();
        changed_.wait(lock, [&] { return permits_ > 0 || open_; });
        if (!open_) --permits_;
        elapsed_ += d.count();
    }

    // Lets `count` more pauses end.
    void release(int count = 1) {
        {
            std::lock_guard lock(mutex_);
            permits_ += count;
        }
        changed_.notify_all();
    }
    // Lets every pause through from now on.
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Waits until `count` pauses have begun.
    bool wait_for_pauses(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return pauses_.size() >= count; });
    }
    std::vector<duration> pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<duration::rep> elapsed_{0};
    std::vector<duration> pauses_;
    int permits_ = 0;
    bool open_ = false;
};

}  // namespace pellum::test
