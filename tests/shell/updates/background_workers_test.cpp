// The three workers with a clock whose pauses the test lets through one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "update_fixture.h"

namespace pellum::shell::testing {
namespace {

using namespace std::chrono_literals;

class BackgroundWorkers : public UpdateTest {
protected:
    // The flag falls before the clock opens, so a worker that wakes from its pause finds the
    // window closed and leaves its loop. In the other order it could start one more full cycle
    // while the fixture is being taken down. The base class comes last because the worker still
    // uses what it holds.
    void TearDown() override {
        api_->app_alive = false;
        clock_->open();
        if (worker_.valid()) {
            EXPECT_EQ(worker_.wait_for(20s), std::future_status::ready) << "the worker did not end";
            worker_ = {};  // the task holds the bridge until its future is gone
        }
        UpdateTest::TearDown();
    }
    void run(void (PellumDesktopAPI::*method)()) {
        // The lambda copies the shared pointer, so the bridge outlives the thread. A future from
        // std::async waits for its task when it is released, so starting a second worker over a
        // running one would block here.
        worker_ = std::async(std::launch::async, [api = api_, method] { ((*api).*method)(); });
    }
    std::size_t version_checks() const { return publisher_.requests_to("/api/pellum/system/version").size(); }
    std::size_t state_pushes() const { return window_->scripts_calling("onStateSync").size(); }
    // Lets the pending pause end and waits until the worker is in its next one.
    void next_pause() {
        // The count is taken before the release. Read afterwards, it might already include the
        // next pause, and the wait would then ask for one that never comes. Once that next pause
        // is reached, the cycle in between is complete and its pushes can be counted without a
        // race.
        const auto begun = clock_->pauses().size();
        clock_->release();
        ASSERT_TRUE(clock_->wait_for_pauses(begun + 1));
    }

    std::shared_ptr<test::GatedClock> clock_ = std::make_shared<test::GatedClock>();
    // Members are destroyed in reverse order: the future first, then the override, then the clock
    // it points to.
    platform::Override<platform::Clock> use_clock_{clock_};
    std::future<void> worker_;
};

// The loop pauses first and works afterwards, so after n released pauses there are n pushes. Ticks
// 20, 40 and 60 are due for a check (20 x 30 s = 10 minutes), but 20 falls in a mission and 60 in
// an update, which leaves the one at 40. Ticks 21 and 61 show that a skipped check is not made up
// on the next tick.
TEST_F(BackgroundWorkers, TheTickPushesTheStateEveryThirtySecondsAndChecksOnEveryTwentiethIdleTick) {
    publisher_.set_standing_version_answer({200, version_answer(kRunning, ""), "application/json", {}});
    run(&PellumDesktopAPI::_bg_periodic_tick);
    ASSERT_TRUE(clock_->wait_for_pauses(1));
    EXPECT_EQ(clock_->pauses()[0], platform::seconds(30));

    for (int tick = 1; tick <= 61; ++tick) {
        // Both flags change while the worker is held in its pause, so the whole tick sees one
        // value. The next round sets them back.
        api_->is_mission_running = tick == 20;
        api_->is_updating = tick == 60;
        next_pause();
        EXPECT_EQ(state_pushes(), static_cast<std::size_t>(tick)) << "tick " << tick;
        const std::size_t expected_checks = tick >= 40 ? 1 : 0;
        EXPECT_EQ(version_checks(), expected_checks) << "tick " << tick;
    }
    api_->is_updating = false;
    api_->is_mission_running = false;
}

TEST_F(BackgroundWorkers, AWindowClosedDuringTheTicksPauseRunsOneLastSilentTick) {
    run(&PellumDesktopAPI::_bg_periodic_tick);
    ASSERT_TRUE(clock_->wait_for_pauses(1));
    // One normal tick proves that pushes arrive at all; without it the unchanged count below would
    // mean little.
    next_pause();
    ASSERT_EQ(state_pushes(), 1u);

    api_->app_alive = false;
    clock_->release();
    ASSERT_EQ(worker_.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(state_pushes(), 1u);
    EXPECT_EQ(clock_->pauses().size(), 2u) << "the loop ends without another pause";
}

TEST_F(BackgroundWorkers, TheCheckerPushesThePillEveryCycleAndTheStateOnlyDuringAMission) {
    // Something listens on the service's port: the direct probe succeeds.
    auto endpoints = net::service_endpoints();
    // The endpoints must be in place before the worker starts, because it probes at once and
    // pauses afterwards. That is why one pill is already there at the first pause.
    endpoints.SERVICE_API_PORT = publisher_.port();
    net::install_service_endpoints(endpoints);

    run(&PellumDesktopAPI::_bg_inet_checker);
    ASSERT_TRUE(clock_->wait_for_pauses(1));
    EXPECT_EQ(clock_->pauses()[0], platform::seconds(1.5));
    ASSERT_EQ(pushed("onPingUpdate").size(), 1u);
    const Json pill = pushed("onPingUpdate")[0];
    EXPECT_EQ(pill["color"], "#10b981") << pill;
    EXPECT_TRUE(number_between(pill["text"], "🟢 Dravo Cloud (", "ms)")) << pill;
    EXPECT_EQ(state_pushes(), 0u) << "idle: the pill only";

    api_->is_mission_running = true;
    next_pause();
    EXPECT_EQ(pushed("onPingUpdate").size(), 2u);
    EXPECT_EQ(state_pushes(), 1u);
    api_->is_mission_running = false;
}

TEST_F(BackgroundWorkers, AFailedCycleChangesNothingAndTheNextOneComesAfterItsPause) {
    // Every endpoint closed: the probe says offline.
    window_->fail_scripts(true);
    // With a mission running, a working cycle has two things to push, the pill and the state.
    // After the failed cycle and a good one there is one of each, so the lost pushes are not
    // repeated.
    api_->is_mission_running = true;
    run(&PellumDesktopAPI::_bg_inet_checker);
    ASSERT_TRUE(clock_->wait_for_pauses(1));
    EXPECT_TRUE(window_->scripts().empty());
    EXPECT_TRUE(page_log_lines_with("").empty());

    window_->fail_scripts(false);
    next_pause();
    const auto pills = pushed("onPingUpdate");
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills[0].dump(), Json({{"text", "🔴 Terputus (Offline)"}, {"color", "#ef4444"}}).dump());
    EXPECT_EQ(state_pushes(), 1u);
    EXPECT_EQ(clock_->pauses()[1], platform::seconds(1.5));
    api_->is_mission_running = false;
}

TEST_F(BackgroundWorkers, TheFirstCheckRunsOnceAfterTwoPointTwoSecondsEvenWhenTheWindowClosed) {
    answer_version("26.12.9", host_.url("/downloads/Setup.exe"));
    run(&PellumDesktopAPI::_bg_version_checker);
    ASSERT_TRUE(clock_->wait_for_pauses(1));
    EXPECT_EQ(clock_->pauses()[0], platform::seconds(2.2));
    EXPECT_EQ(version_checks(), 0u);

    // The window closes while the worker is still in its only pause. Unlike the two loops, this
    // worker does not give up then: it makes its request and ends.
    api_->app_alive = false;
    clock_->release();
    ASSERT_EQ(worker_.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(version_checks(), 1u);
    EXPECT_EQ(api_->update_info.get()["available"], true) << "the result is kept for the next window push";
    EXPECT_EQ(clock_->pauses().size(), 1u);
}

// A page started again (a reload, a second init_app) must not double the workers:
// each would probe, tick and check for updates on its own.
TEST_F(BackgroundWorkers, ASecondInitAppStartsNoSecondSetOfWorkers) {
    // Here init_app starts the workers itself, so worker_ stays empty and TearDown has no future
    // to wait for.
    api_->init_app();
    api_->init_app();
    // All workers share one clock, so they are told apart by the length of their pauses.
    const auto pauses_of = [&](platform::Clock::duration length) {
        const auto all = clock_->pauses();
        return std::count(all.begin(), all.end(), length);
    };
    const auto tick = platform::seconds(30);
    const auto first_check = platform::seconds(2.2);
    // Polls in real time, since the gated clock stands still until the test releases it. Returns
    // true as soon as the condition holds, false once the limit has passed.
    const auto until = [&](auto done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    };
    // Nothing releases the clock in this test, so a worker stays in its first pause. A second
    // pause of 30 s or 2.2 s can therefore come only from a second worker.
    ASSERT_TRUE(until([&] { return pauses_of(tick) >= 1 && pauses_of(first_check) >= 1; }, 20s));
    EXPECT_FALSE(until([&] { return pauses_of(tick) > 1 || pauses_of(first_check) > 1; }, 2s))
        << "a second set of workers started";
}

}  // namespace
}  // namespace pellum::shell::testing
