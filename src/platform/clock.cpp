/*
 * Implements real, scaled and hand-stepped time behind one interface, plus the pause helper that
 * sleeps on whichever Clock the seam supplies.
 */
#include "platform/clock.h"

#include <thread>

#include "platform/seam.h"

namespace pellum::platform {

std::shared_ptr<Clock> Clock::system() { return std::make_shared<ScaledClock>(1.0); }

ScaledClock::ScaledClock(double factor) : factor_(factor), origin_(std::chrono::steady_clock::now()) {}

Clock::time_point ScaledClock::now() {
    const auto real = std::chrono::steady_clock::now() - origin_;
    // Time is scaled from the clock's own origin, not from the last call, so rounding errors do
    // not add up.
    const auto scaled = std::chrono::duration_cast<duration>(
        std::chrono::duration<double, duration::period>(static_cast<double>(real.count()) / factor_));
    return origin_ + scaled;
}

void ScaledClock::sleep_for(duration d) {
    if (d <= duration::zero()) return;
    std::this_thread::sleep_for(std::chrono::duration_cast<duration>(
        std::chrono::duration<double, duration::period>(static_cast<double>(d.count()) * factor_)));
}

// The counter is atomic, so one thread can advance the time while another reads it.
Clock::time_point FakeClock::now() { return time_point(duration(elapsed_.load())); }

void FakeClock::sleep_for(duration d) { advance(d); }

void FakeClock::advance(duration d) {
    // Zero and negative steps are ignored, which keeps now() from running backwards.
    if (d > duration::zero()) elapsed_.fetch_add(d.count());
}

Clock::duration seconds(double s) {
    // Fractions are kept down to the clock's tick: 1.5 gives 1500 ms.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

void pause_seconds(double s) { use<Clock>().sleep_for(seconds(s)); }

}  // namespace pellum::platform
