// How a run's ending is decided, and the log line, progress text and Telegram
// notice of each ending the frames leave to the shared texts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/progress_text.h"
#include "config/settings.h"
#include "config/user_stop.h"
#include "fake_bot_api.h"
#include "modules/mission_ending.h"
#include "portal/login.h"
#include "services/log.h"
#include "settings/user_settings.h"
#include "test_settings.h"

namespace pellum::modules {
namespace {

Missed missed_of(std::vector<std::pair<std::string, int>> counts) {
    Missed missed;
    for (const auto& [unit, n] : counts) missed.add(unit, n);
    return missed;
}

TEST(MissionEnding, IsDecidedByTheStopFirstThenTheSetUpThenWhatWasMissed) {
    struct Case {
        bool user_ended, setup_stopped;
        int obtained;
        std::vector<std::pair<std::string, int>> missed;
        Ending ending;
    };
    const std::vector<Case> cases{
        {false, false, 3, {}, Ending::complete},
        {false, false, 0, {}, Ending::complete},  // periods with no rows: nothing was there
        {false, false, 3, {{"halaman", 1}}, Ending::partial},
        {false, false, 0, {{"ekspor", 2}}, Ending::nothing_done},
        {false, false, 3, {{"masa", 0}}, Ending::complete},  // a count of none misses nothing
        {false, true, 0, {{"masa", 2}}, Ending::setup_stopped},
        {false, true, 4, {{"masa", 1}}, Ending::setup_stopped},
        {true, true, 4, {{"masa", 1}}, Ending::user_ended},
        {true, false, 0, {}, Ending::user_ended},
    };
    for (const auto& c : cases) {
        RunResult result{c.user_ended, c.setup_stopped, c.obtained, missed_of(c.missed)};
        EXPECT_EQ(decide_ending(result), c.ending) << c.user_ended << c.setup_stopped << c.obtained;
    }
}

TEST(MissionEnding, MissedCountsAddUpByUnitInTheOrderFirstMet) {
    auto missed = missed_of({{"halaman", 1}, {"masa", 1}, {"halaman", 2}, {"baris", 0}});
    EXPECT_EQ(missed.text(), "3 halaman, 1 masa");
    EXPECT_TRUE(Missed().text().empty());
}

TEST(MissionEnding, OnlyTheRefusalOrAStopAfterTheStartIsTheUsers) {
    const config::UserStopMark before;
    EXPECT_TRUE(ended_by_user(portal::UserCancelError(), before));
    // Words in a failure's text are no cancel.
    EXPECT_FALSE(ended_by_user(std::runtime_error("Cancel button not found"), before));
    config::request_user_stop();
    EXPECT_TRUE(ended_by_user(std::runtime_error("unknown error: no answer from the driver"), before));
    const config::UserStopMark after;
    EXPECT_FALSE(ended_by_user(std::runtime_error("unknown error: no answer from the driver"), after));
}

TEST(MissionEnding, ProgressBaseIsTheCompleteTextWithoutItsSelesai) {
    EXPECT_EQ(progress_base("Misi PDF Ebupot Selesai."), "Misi PDF Ebupot");
    EXPECT_EQ(progress_base("Misi Lain"), "Misi Lain");
}

class EndingTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(mutex_);
            log_.push_back({level, line.substr(line.find("] ", line.find("] [") + 3) + 2)});
        });
        ::setenv("XDG_CONFIG_HOME", (settings_.root() / "config").c_str(), 1);
        auto s = config::settings();
        s.TELEGRAM_API_BASE = bot_.base_url();
        config::install_settings(s);
        ASSERT_TRUE(settings::simpan_config_telegram(bot_.token(), "4242"));
    }
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    test::TestSettings settings_;
    test::FakeBotApi bot_;
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> log_;
};

TEST_F(EndingTextsTest, EachUnfinishedEndingHasItsLineProgressAndNotice) {
    struct Case {
        Ending ending;
        std::pair<std::string, std::string> line;
        std::string progress;
        std::string notice;  // empty: none
    };
    const EndingTexts texts{"Download Prepop Dokumen Lain", "Misi Download Dokumen Lain"};
    const std::string summary = "1 dari 2 ekspor Excel diterima, 1 gagal, 0 masa dilewati";
    const std::vector<Case> cases{
        {Ending::partial, {"WARN", "Hasil sebagian: " + summary + "."},
         "Misi Download Dokumen Lain Selesai Sebagian: " + summary + ".",
         "⚠️ *MISI SELESAI SEBAGIAN*\nDownload Prepop Dokumen Lain: " + summary + "."},
        {Ending::nothing_done, {"ERR", "Tidak ada hasil: " + summary + "."},
         "Misi Download Dokumen Lain Gagal: " + summary + ".",
         "❌ *MISI GAGAL*\nDownload Prepop Dokumen Lain: " + summary + "."},
        {Ending::setup_stopped, {"ERR", "Berhenti di persiapan: " + summary + "."},
         "Misi Download Dokumen Lain Berhenti di Persiapan: " + summary + ".",
         "❌ *MISI GAGAL*\nDownload Prepop Dokumen Lain berhenti di persiapan: " + summary + "."},
        {Ending::user_ended, {}, "unchanged", ""},
        {Ending::complete, {}, "unchanged", ""},
    };
    std::size_t notices = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        {
            std::lock_guard lock(mutex_);
            log_.clear();
        }
        config::set_progress_text("unchanged");
        tell_unfinished(c.ending, texts, summary);
        std::lock_guard lock(mutex_);
        if (c.line.first.empty())
            EXPECT_TRUE(log_.empty());
        else
            EXPECT_EQ(log_, (std::vector{c.line}));
        EXPECT_EQ(config::progress_text(), c.progress);
        if (c.notice.empty()) continue;
        ASSERT_TRUE(bot_.wait_for_messages(++notices));
        const auto sent = bot_.requests_of("sendMessage").back();
        EXPECT_EQ(nlohmann::json::parse(sent.body)["text"], "🤖 *PELLUM OPS*\n\n" + c.notice);
    }
    EXPECT_FALSE(bot_.wait_for_messages(notices + 1, std::chrono::seconds(1)));
}

}  // namespace
}  // namespace pellum::modules
