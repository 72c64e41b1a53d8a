#include "services/sleep_control.h"

#include <gtest/gtest.h>

#include "platform/power.h"
#include "platform/seam.h"
#include "services/log.h"
#include "test_settings.h"

namespace pellum::services {
namespace {

class RecordingPower : public platform::Power {
public:
    explicit RecordingPower(bool agrees) : agrees_(agrees) {}
    bool keep_awake() override {
        calls.push_back("keep_awake");
        return agrees_;
    }
    void allow_sleep() override { calls.push_back("allow_sleep"); }
    // Holds the calls in order, so a release before the request would show.
    std::vector<std::string> calls;

private:
    bool agrees_;
};

class ThrowingPower : public platform::Power {
public:
    bool keep_awake() override { throw std::runtime_error("no bus"); }
    void allow_sleep() override { throw std::runtime_error("no bus"); }
};

TEST(SleepControl, AsksAndReleasesTheSystem) {
    test::TestSettings settings;
    auto power = std::make_shared<RecordingPower>(true);
    platform::Override<platform::Power> scoped(power);
    cegah_sleep();
    izinkan_sleep();
    EXPECT_EQ(power->calls, (std::vector<std::string>{"keep_awake", "allow_sleep"}));
}

TEST(SleepControl, WithoutAnInhibitorItLogsOneLine) {
    test::TestSettings settings;
    platform::Override<platform::Power> scoped(std::make_shared<RecordingPower>(false));
    std::vector<std::string> levels;
    set_log_stream_callback([&](const std::string&, const std::string& level) { levels.push_back(level); });
    cegah_sleep();
    set_log_stream_callback(nullptr);
    // A refusal is logged once at level SYS and not raised as an error.
    EXPECT_EQ(levels, std::vector<std::string>{"SYS"});
}

TEST(SleepControl, NeverFailsItsCaller) {
    test::TestSettings settings;
    platform::Override<platform::Power> scoped(std::make_shared<ThrowingPower>());
    // Both directions are tried, since a release during clean-up must not throw either.
    EXPECT_NO_THROW(cegah_sleep());
    EXPECT_NO_THROW(izinkan_sleep());
}

}  // namespace
}  // namespace pellum::services
