#include "platform/power.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace pellum::platform {
namespace {

// Wine keeps one execution state for the whole process (Windows keeps one per
// thread), so here the test thread can read what the keeper thread set: setting a
// state returns the one before it. The reading itself leaves "continuous" behind.
EXECUTION_STATE state_in_force() { return SetThreadExecutionState(ES_CONTINUOUS); }

TEST(WindowsPower, KeepsTheSystemAndDisplayAwakeUntilAllowed) {
    auto power = Power::system();
    std::thread caller([&] { EXPECT_TRUE(power->keep_awake()); });
    caller.join();  // the state outlives the thread that asked for it
    EXPECT_EQ(state_in_force(), 0x80000003u);
    power->allow_sleep();
    EXPECT_EQ(state_in_force(), 0x80000000u);
}

TEST(WindowsPower, RepeatedCallsAreHarmless) {
    auto power = Power::system();
    power->allow_sleep();
    EXPECT_TRUE(power->keep_awake());
    EXPECT_TRUE(power->keep_awake());
    power->allow_sleep();
    power->allow_sleep();
    EXPECT_EQ(state_in_force(), 0x80000000u);
    EXPECT_TRUE(power->keep_awake());
    EXPECT_EQ(state_in_force(), 0x80000003u);
}

}  // namespace
}  // namespace pellum::platform
