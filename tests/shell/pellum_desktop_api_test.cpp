#include "shell/pellum_desktop_api.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>

#include "offline_shell.h"
#include "platform/power.h"
#include "recording_window.h"
#include "services/log.h"
#include "settings/user_settings.h"

namespace pellum::shell {
namespace {

using namespace std::chrono_literals;

class RecordingPower : public platform::Power {
public:
    bool keep_awake() override {
        ++keep_awake_calls;
        return true;
    }
    void allow_sleep() override {}
    std::atomic<int> keep_awake_calls{0};
};

// The argument list of a pushed script, decoded.
Json arguments_of(const std::string& script) {
    const auto open = script.find('(', script.find(')') + 1);
    // The first ')' closes the if condition, so the next '(' opens the arguments; the last two
    // characters, ");", are cut off. For `if (window.f) window.f(1,"a");` open is 22 and the size
    // 30, so 30 - 22 - 3 = 5 characters remain, and the brackets make them the array [1,"a"].
    return Json::parse("[" + script.substr(open + 1, script.size() - open - 3) + "]");
}

class DesktopApi : public ::testing::Test {
protected:
    // Done here and not in a destructor because the window, power and settings members are still
    // alive. api_ is null when a test has already released the bridge itself.
    void TearDown() override {
        if (api_) {
            EXPECT_TRUE(test::OfflineShell::close_and_release(api_)) << "a thread still holds the bridge";
        }
    }
    std::shared_ptr<PellumDesktopAPI> make_bound() {
        api_ = PellumDesktopAPI::create(MissionEntries{});
        api_->bind_window(window_);
        return api_;
    }
    // The log lines that reached the page.
    std::vector<Json> pushed_log_lines() const {
        std::vector<Json> lines;
        for (const auto& s : window_->scripts_calling("onLogLine")) lines.push_back(arguments_of(s));
        return lines;
    }
    bool page_got_line_containing(const std::string& text) const {
        for (const auto& args : pushed_log_lines())
            if (args[0].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }

    test::OfflineShell shell_;
    std::shared_ptr<RecordingPower> power_ = std::make_shared<RecordingPower>();
    // Declared after power_, so it is destroyed first.
    platform::Override<platform::Power> power_override_{power_};
    std::shared_ptr<test::RecordingWindow> window_ = std::make_shared<test::RecordingWindow>();
    std::shared_ptr<PellumDesktopAPI> api_;
};

TEST_F(DesktopApi, LogLinesReachThePageOnlyWhileAWindowIsBoundAndOpen) {
    api_ = PellumDesktopAPI::create(MissionEntries{});
    services::catat_log("sebelum jendela");
    api_->bind_window(window_);
    const std::string tricky = "baris \"kutip\" \\ miring\nbaru 🚀";
    services::catat_log(tricky, "success");
    api_->app_alive = false;
    services::catat_log("sesudah ditutup");

    const auto lines = pushed_log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0][0].get<std::string>().find("[success] " + services::one_log_line(tricky)), std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0][1], "SUCCESS");
}

TEST_F(DesktopApi, AnEmptyLevelReachesThePageAsInfo) {
    make_bound()->_push_log_to_ui("[10:00:00] [] x", "");
    ASSERT_EQ(pushed_log_lines().size(), 1u);
    EXPECT_EQ(pushed_log_lines()[0][1], "INFO");
}

TEST_F(DesktopApi, AFailingPageNeverReachesTheCaller) {
    make_bound();
    window_->fail_scripts(true);
    EXPECT_NO_THROW(api_->_eval_js("x()"));
    // Logging pushes to the page as well, so a page error must not come out of an ordinary log
    // call either.
    EXPECT_NO_THROW(services::catat_log("tetap jalan"));
}

TEST_F(DesktopApi, InitAppAnswersTheThemeToShow) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Dark"}, {"System", "Dark"}, {"Light", "Light"}, {"Dark", "Dark"}, {"Biru", "Dark"}};
    make_bound();
    for (const auto& [stored, shown] : cases) {
        // The empty case stores nothing and has to come first, since a stored theme stays for the
        // cases after it.
        if (!stored.empty()) {
            ASSERT_TRUE(settings::simpan_config_tema(stored));
        }
        const auto answer = api_->init_app();
        EXPECT_EQ(answer["theme"], shown) << "stored " << stored;
        EXPECT_EQ(answer["version"], "26.12.2");
        EXPECT_EQ(answer["logo_data_uri"], "") << "no logo beside the test program";
        std::vector<std::string> keys;
        for (const auto& [key, value] : answer.items()) keys.push_back(key);
        // This order is not alphabetical, so the answer must keep its keys in the order they were
        // added.
        EXPECT_EQ(keys, (std::vector<std::string>{"version", "theme", "logo_data_uri"}));
    }
}

TEST_F(DesktopApi, PostStartSetUpRunsOnceAndBringsTheWindowForward) {
    make_bound();
    api_->init_app();
    api_->init_app();
    const std::string ready = "System Ready. Application: Pellum by Dravo v26.12.2 (Web-Desktop Edition)";
    // The set-up runs on another thread. Both signs are awaited, as either may come last; after
    // 10s the checks below report what is missing.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while ((window_->actions().size() < 4 || !page_got_line_containing(ready)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);

    EXPECT_EQ(window_->actions(), (std::vector<std::string>{"on_top", "maximize", "show", "not_on_top"}));
    int ready_lines = 0;
    for (const auto& args : pushed_log_lines())
        if (args[0].get<std::string>().find("[INIT] " + ready) != std::string::npos) ++ready_lines;
    // init_app() was called twice, so a second set-up would show here as a second line.
    EXPECT_EQ(ready_lines, 1);
    EXPECT_EQ(power_->keep_awake_calls, 1);
    const auto remote = api_->telegram_remote.get();
    ASSERT_TRUE(remote) << "the listener is stored even without Telegram settings";
    EXPECT_TRUE(page_got_line_containing("Remote Telegram NONAKTIF")) << "the listener says remote control is off";
    EXPECT_TRUE(window_->scripts_calling("onUpdateAvailable").empty()) << "nothing was available at the set-up";
}

// Holds the pauses of the given lengths until each is released; other pauses pass
// almost at once.
class GateClock : public platform::Clock {
public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep_for(duration d) override {
        std::unique_lock lock(mutex_);
        // Pauses without a gate sleep 5ms with the lock released, so they do not hold up other
        // threads.
        if (!gates_.count(d)) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
        ++gates_[d].waiting;
        changed_.notify_all();
        // Gates are not removed and stay open once released, so a later pause of the same length
        // passes straight through.
        changed_.wait(lock, [&] { return gates_[d].open; });
    }
    void hold(double seconds) {
        std::lock_guard lock(mutex_);
        // Creates a closed gate, or leaves an existing one as it is. Lengths are matched exactly,
        // so 0.6 must convert to the very duration the bridge sleeps for.
        gates_[platform::seconds(seconds)];
    }
    bool wait_until_held(double seconds) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return gates_[platform::seconds(seconds)].waiting > 0; });
    }
    void release(double seconds) {
        std::lock_guard lock(mutex_);
        gates_[platform::seconds(seconds)].open = true;
        changed_.notify_all();
    }
    void release_all() {
        std::lock_guard lock(mutex_);
        for (auto& [length, gate] : gates_) gate.open = true;
        changed_.notify_all();
    }

private:
    struct Gate {
        // Never counted down: it tells that a pause has begun, not that it still lasts.
        int waiting = 0;
        bool open = false;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<duration, Gate> gates_;
};

// The notice's own pause is held; so is the first update check, which would
// otherwise replace the record the notice is about.
class PendingUpdateNotice : public DesktopApi {
protected:
    void SetUp() override {
        // Gates are set before init_app() can start a thread that would run past them.
        clock_->hold(0.6);
        clock_->hold(2.2);
        make_bound();
        auto info = initial_update_info();
        info["available"] = true;
        info["latest_version"] = "26.12.9";
        api_->update_info.set(info);
    }
    void TearDown() override {
        // Must come first: a thread still held at a gate could keep the bridge alive until
        // close_and_release() gives up.
        clock_->release_all();
        DesktopApi::TearDown();
    }
    std::shared_ptr<GateClock> clock_ = std::make_shared<GateClock>();
    // Built after the clock override inside shell_ and destroyed before it, so the two nest
    // properly.
    platform::Override<platform::Clock> clock_override_{clock_};
};

TEST_F(PendingUpdateNotice, ReachesThePageAfterItsPause) {
    api_->init_app();
    ASSERT_TRUE(clock_->wait_until_held(0.6));
    EXPECT_TRUE(window_->scripts_calling("onUpdateAvailable").empty());
    clock_->release(0.6);
    ASSERT_TRUE(window_->wait_for("onUpdateAvailable"));
    const auto pushed = window_->scripts_calling("onUpdateAvailable");
    EXPECT_EQ(arguments_of(pushed[0])[0], api_->update_info.get());
}

TEST_F(PendingUpdateNotice, IsDroppedWhenTheWindowClosesDuringThePause) {
    api_->init_app();
    ASSERT_TRUE(clock_->wait_until_held(0.6));
    // Has to precede the release, or the notice could go out before the window counts as closed.
    api_->app_alive = false;
    clock_->release_all();
    // Once the bridge is gone no thread can still push through it, so the empty list below is
    // final and not just early.
    EXPECT_TRUE(test::OfflineShell::close_and_release(api_));
    EXPECT_TRUE(window_->scripts_calling("onUpdateAvailable").empty());
}

}  // namespace
}  // namespace pellum::shell
