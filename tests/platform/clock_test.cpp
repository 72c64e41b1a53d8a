/*
 * Checks that a scaled clock and a hand-driven one keep time as waiting code expects, and that
 * pause_seconds follows whichever clock Override has installed.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/seam.h"

namespace pellum::platform {
namespace {

using namespace std::chrono_literals;

TEST(ScaledClock, ShortensPausesAndKeepsTimeOutsInProportion) {
    ScaledClock clock(0.01);
    const auto real_start = std::chrono::steady_clock::now();
    const auto start = clock.now();
    clock.sleep_for(2s);
    const auto real = std::chrono::steady_clock::now() - real_start;
    // 2 s scaled by 0.01 is 20 ms of real sleep. The upper bound leaves room for a busy machine
    // but still rules out an unscaled pause.
    EXPECT_GE(real, 20ms);
    EXPECT_LT(real, 500ms);
    EXPECT_GE(clock.now() - start, 2s);
}

TEST(FakeClock, MovesOnlyWhenToldOrSleeping) {
    FakeClock clock;
    const auto t0 = clock.now();
    clock.advance(44900ms);
    EXPECT_EQ(clock.now() - t0, 44900ms);
    clock.sleep_for(100ms);
    EXPECT_EQ(clock.now() - t0, 45s);
}

TEST(ClockSeam, PausesGoThroughTheInstalledClock) {
    auto fake = std::make_shared<FakeClock>();
    {
        Override<Clock> scoped(fake);
        const auto t0 = use<Clock>().now();
        pause_seconds(1.5);
        EXPECT_EQ(use<Clock>().now() - t0, 1500ms);
    }
    // The local pointer still keeps the fake alive, so its address cannot have been reused.
    EXPECT_NE(&use<Clock>(), fake.get());
}

}  // namespace
}  // namespace pellum::platform
