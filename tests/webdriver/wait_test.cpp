/*
 * Checks BrowserWait: its ready-made conditions, custom conditions, time-outs and the failures
 * that end a wait early. Most tests use a real page with a scaled clock, so limits given in wait
 * seconds pass sooner in real time, while seconds_since measures real time. The last test replaces
 * the clock with a fake one to count the attempts exactly.
 */
#include "webdriver/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "browser_fixture.h"
#include "portal/browser_test_run.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "webdriver/errors.h"

namespace pellum::webdriver {
namespace {

using Clock = std::chrono::steady_clock;

// Uses steady_clock directly, so the overridden platform clock does not affect the result.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A limit of 10 wait seconds is 2 s of real time, which must stay longer than the slowest page
// timer a test relies on.
class WaitTest : public BrowserTest {
protected:
    // Wait seconds run five times faster than real ones; page timers run in real time.
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.2)};
};

TEST_F(WaitTest, ConditionsHoldOnceThePageGetsThere) {
    show(R"(<button id="b" disabled style="display:none">Go</button><div id="veil">loading</div>)");
    // The changes come in two steps. After 300 ms the button is shown but still disabled, so it is
    // visible and not yet clickable; only after 600 ms, or 3 wait seconds, is it both.
    browser().execute(R"(
        setTimeout(() => { const p = document.createElement('p'); p.id = 'late'; document.body.append(p); }, 300);
        setTimeout(() => { document.getElementById('b').style.display = ''; }, 300);
        setTimeout(() => { document.getElementById('b').disabled = false; }, 600);
        setTimeout(() => { document.getElementById('veil').remove(); }, 600);)");
    BrowserWait wait(browser(), 10);
    EXPECT_EQ(wait.until_present(By::id("late")).tag_name(), "p");
    EXPECT_EQ(wait.until_visible(By::id("b")).text(), "Go");
    EXPECT_TRUE(wait.until_clickable(By::id("b")).enabled());
    EXPECT_TRUE(wait.until_invisible(By::id("veil")));
}

TEST_F(WaitTest, InvisibilityHoldsAtOnceForAbsentOrHiddenElements) {
    show(R"(<div class="o" style="display:none"></div><div class="o" style="visibility:hidden"></div>)");
    BrowserWait wait(browser(), 10);
    const auto start = Clock::now();
    EXPECT_TRUE(wait.until_invisible(By::css(".o")));
    EXPECT_TRUE(wait.until_invisible(By::css(".absent")));
    // Waiting out the limit would take 2 s of real time, so staying under 0.5 s shows that no
    // time-out was needed.
    EXPECT_LT(seconds_since(start), 0.5);
}

TEST_F(WaitTest, InvisibilityIsDecidedByTheFirstMatch) {
    show(R"(<div class="o" id="first">x</div><div class="o" style="display:none"></div>)");
    // One wait second, about 0.2 s of real time, keeps the expected time-out short.
    BrowserWait wait(browser(), 1);
    EXPECT_THROW(wait.until_invisible(By::css(".o")), TimeoutError);

    // A shown element after a hidden first match is not waited for.
    show(R"(<div class="o" style="display:none"></div><div class="o">x</div>)");
    const auto start = Clock::now();
    EXPECT_TRUE(wait.until_invisible(By::css(".o")));
    EXPECT_LT(seconds_since(start), 0.5);
}

TEST_F(WaitTest, ATimeOutNamesTheConditionAndTakesTheWaitsTime) {
    show("");
    BrowserWait wait(browser(), 5);
    const auto start = Clock::now();
    try {
        wait.until_clickable(By::xpath("//button[.//span[contains(@class, 'pi-file-excel')]]"));
        FAIL() << "no time-out";
    } catch (const TimeoutError& e) {
        // The text gives the limit in wait seconds, the condition and the locator, so a log line
        // shows what was missing.
        EXPECT_STREQ(e.what(),
                     "timeout: waited 5 s for element to be clickable "
                     "xpath //button[.//span[contains(@class, 'pi-file-excel')]]");
    }
    const double real = seconds_since(start);
    // 5 × 0.2 = 1.0 s of real time. The lower bound leaves a little slack, the upper one allows
    // for slow browser commands.
    EXPECT_GT(real, 0.9);  // 5 s on a clock five times faster
    EXPECT_LT(real, 2.5);
}

TEST_F(WaitTest, ACustomConditionReturnsItsValue) {
    show(R"(<input id="n">)");
    browser().execute("setTimeout(() => { document.getElementById('n').value = ' 010.123 '; }, 400);");
    BrowserWait wait(browser(), 10);
    // An empty optional means "not yet" and is tried again; a filled one ends the wait and its
    // content is returned. The spaces in the value show that it is passed on unchanged.
    const auto value = wait.until([](Session& s) -> std::optional<std::string> {
        auto v = s.find(By::id("n")).property("value").get<std::string>();
        if (v.empty()) return std::nullopt;
        return v;
    });
    EXPECT_EQ(value, " 010.123 ");
    // A condition may also return a plain bool, where true ends the wait.
    EXPECT_TRUE(wait.until([](Session& s) { return s.find_all(By::id("n")).size() == 1; }));
}

TEST_F(WaitTest, AnUnexpectedFailureInAConditionEndsTheWaitAtOnce) {
    show("");
    BrowserWait wait(browser(), 60);
    const auto start = Clock::now();
    // Only errors that mean "not yet" may be retried. Swallowing this one would hide the real
    // cause for 60 wait seconds, or 12 s of real time.
    EXPECT_THROW(wait.until([](Session&) -> bool { throw std::runtime_error("no value"); }), std::runtime_error);
    EXPECT_LT(seconds_since(start), 1.0);
}

TEST_F(WaitTest, AWaitEndsOnceTheBrowserIsGone) {
    show("");
    // 600 wait seconds are 120 s of real time, so ending within 5 s can only come from noticing
    // the lost browser.
    BrowserWait wait(browser(), 600);
    std::thread closer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        browser().close_window();
    });
    const auto start = Clock::now();
    EXPECT_THROW(wait.until_present(By::id("never")), SessionGoneError);
    // EXPECT_THROW carries on after a failure, so the join is reached either way. Destroying a
    // thread that is still joinable would end the whole test program.
    closer.join();
    EXPECT_LT(seconds_since(start), 5.0);
}

TEST(WaitPolling, TestsAtOnceThenEveryPollIntervalUntilTheTimeOut) {
    // No page needed: the condition never touches the session.
    platform::Override<platform::Clock> clock(std::make_shared<platform::FakeClock>());
    test::TempFolder profile;
    // A plain TEST has no fixture, so the session is started here, after the fake clock is in
    // place.
    auto session = Session::start(DriverProcess::start(fakes::test_chromedriver()), test_options(profile.path()));
    BrowserWait wait(session, 5);
    int attempts = 0;
    // The condition would hold only at attempt 101, far past the expected count, so a wait that
    // ignored its limit would stop there and fail the test instead of looping forever.
    EXPECT_THROW(wait.until([&](Session&) { return ++attempts > 100; }), TimeoutError);
    // 5 s in steps of 0.5 s make 10 pauses, plus the first attempt before any pause. The last
    // attempt falls exactly on the limit.
    EXPECT_EQ(attempts, 11);  // at 0, 0.5, ..., 5.0 s
}

}  // namespace
}  // namespace pellum::webdriver
