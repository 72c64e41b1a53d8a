// Progress records of the installer download: throttled on the program's clock,
// the completing one always, percent capped below 100, numbers rounded.
#include "shell/updates/download_progress_reporter.h"

#include <gtest/gtest.h>

#include "platform/seam.h"

namespace pellum::shell {
namespace {

using Json = nlohmann::ordered_json;
constexpr std::int64_t MiB = 1048576;

class ProgressReporter : public ::testing::Test {
protected:
    // Takes the time since the start, not a step: at(0.18) after at(0.1) moves the clock by 0.08
    // s. Calls must go forward in time.
    void at(double seconds_since_start) {
        clock_->advance(platform::seconds(seconds_since_start) - (clock_->now() - start_));
    }
    std::shared_ptr<platform::FakeClock> clock_ = std::make_shared<platform::FakeClock>();
    // The override must stand before reporter_ is built, or the reporter would measure from the
    // real clock. The fake one does not move by itself, so start_ and the reporter's own start are
    // the same moment.
    platform::Override<platform::Clock> use_clock_{clock_};
    platform::Clock::time_point start_ = clock_->now();
    std::vector<Json> pushed_;
    DownloadProgressReporter reporter_{"26.12.9", [this](const Json& p) { pushed_.push_back(p); }};
};

TEST_F(ProgressReporter, ReportsAtMostEveryEighteenHundredthsOfASecondAndAlwaysTheLastChunk) {
    // The speed is 1.5 MB over 0.1 s = 15.0 although no time has passed: the elapsed time has a
    // lower bound of 0.1 s, which also avoids a division by zero.
    reporter_.report(3 * MiB / 2, 6 * MiB);  // t = 0: the first call always reports
    at(0.1);
    reporter_.report(2 * MiB, 6 * MiB);  // dropped: 0.1 s after the last report
    at(0.18);
    // Exactly 0.18 s after the last report counts as late enough. The speed is the average since
    // the start: 3 MB / 0.18 s = 16.67.
    reporter_.report(3 * MiB, 6 * MiB);
    at(0.2);
    reporter_.report(6 * MiB, 6 * MiB);  // completes the transfer: reported though only 0.02 s passed

    ASSERT_EQ(pushed_.size(), 3u);
    EXPECT_EQ(pushed_[0].dump(), Json({{"status", "downloading"},
                                       {"percent", 25},
                                       {"downloaded_mb", 1.5},
                                       {"total_mb", 6.0},
                                       {"speed_mbps", 15.0},
                                       {"message", "Mengunduh installer v26.12.9... 1.5 MB / 6.0 MB (15.0 MB/dtk)"}})
                                     .dump());
    EXPECT_EQ(pushed_[1]["percent"], 50);
    EXPECT_DOUBLE_EQ(pushed_[1]["speed_mbps"].get<double>(), 16.67);
    EXPECT_EQ(pushed_[1]["message"], "Mengunduh installer v26.12.9... 3.0 MB / 6.0 MB (16.7 MB/dtk)");
    // All 6 of 6 MB have arrived, yet the value is capped at 99; the speed is 6 MB / 0.2 s = 30.
    EXPECT_EQ(pushed_[2]["percent"], 99);
    EXPECT_DOUBLE_EQ(pushed_[2]["downloaded_mb"].get<double>(), 6.0);
    EXPECT_DOUBLE_EQ(pushed_[2]["speed_mbps"].get<double>(), 30.0);
}

TEST_F(ProgressReporter, WithoutATotalEveryReportSaysHalfAndLeavesTheTotalOut) {
    at(2.0);
    // 1234567 / 1048576 = 1.177, so 1.18 MB, and over 2 s that is 0.59 MB/s. The message rounds
    // the same figures to one decimal, 1.2 and 0.6. Zero and -1 both stand for an unknown total.
    reporter_.report(1234567, 0);
    at(2.1);
    reporter_.report(2234567, -1);  // dropped: no size means no completing call either
    at(2.5);
    reporter_.report(3234567, -1);

    ASSERT_EQ(pushed_.size(), 2u);
    for (const auto& p : pushed_) {
        EXPECT_EQ(p["percent"], 50);
        EXPECT_DOUBLE_EQ(p["total_mb"].get<double>(), 0.0);
    }
    EXPECT_DOUBLE_EQ(pushed_[0]["downloaded_mb"].get<double>(), 1.18);
    EXPECT_DOUBLE_EQ(pushed_[0]["speed_mbps"].get<double>(), 0.59);
    EXPECT_EQ(pushed_[0]["message"], "Mengunduh installer v26.12.9... 1.2 MB (0.6 MB/dtk)");
    EXPECT_DOUBLE_EQ(pushed_[1]["downloaded_mb"].get<double>(), 3.08);
    EXPECT_EQ(pushed_[1]["message"], "Mengunduh installer v26.12.9... 3.1 MB (1.2 MB/dtk)");
}

TEST(DownloadMessage, NumbersHaveOneDecimal) {
    // A total of zero drops the " / total" part. The text puts its own "v" before the version,
    // hence "vv1".
    EXPECT_EQ(download_message("v1", 0.0, 0.0, 0.0), "Mengunduh installer vv1... 0.0 MB (0.0 MB/dtk)");
    EXPECT_EQ(download_message("2", 12.34, 80.0, 3.04), "Mengunduh installer v2... 12.3 MB / 80.0 MB (3.0 MB/dtk)");
}

}  // namespace
}  // namespace pellum::shell
