#pragma once
// Every fixed pause, wait time-out and polling rhythm of the program reads time here,
// so that tests can run missions fast (a scaled clock) or step time by hand (a fake clock).

#include <atomic>
#include <chrono>
#include <memory>

namespace pellum::platform {

class Clock {
public:
    using duration = std::chrono::steady_clock::duration;
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // Monotonic time on this clock's own scale.
    virtual time_point now() = 0;
    // Blocks the calling thread for `d` on this clock's scale.
    virtual void sleep_for(duration d) = 0;

    static std::shared_ptr<Clock> system();
};

// Real time multiplied by `factor`: at 0.02 a 5 s pause takes 100 ms, and now()
// advances 50 clock seconds per real second, so time-outs keep their proportions.
class ScaledClock final : public Clock {
public:
    explicit ScaledClock(double factor);
    time_point now() override;
    void sleep_for(duration d) override;

private:
    double factor_;
    std::chrono::steady_clock::time_point origin_;
};

// Time that moves only when told to; sleeping advances it at once.
class FakeClock final : public Clock {
public:
    time_point now() override;
    void sleep_for(duration d) override;
    void advance(duration d);

private:
    std::atomic<duration::rep> elapsed_{0};
};

// The pauses the program's steps are written in.
void pause_seconds(double seconds);
Clock::duration seconds(double s);

}  // namespace pellum::platform
