#pragma once
// A withholding-slip download mission against the fake portal in a real Chromium,
// with the clock at a fifth of real time (downloads are real and a loaded machine is
// slow to finish them): settings, Telegram, message boxes, the
// desktop the recap opens its workbook with, and the log, all held by the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "config/progress_text.h"
#include "config/settings.h"
#include "fake_bot_api.h"
#include "mission_doubles.h"
#include "mission_settings.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/every_build.h"
#include "portal/fake_portal.h"
#include "services/log.h"
#include "temp_folder.h"
#include "test_settings.h"

namespace pellum::modules::testing {

class RecordingDesktop final : public platform::Desktop {
public:
    bool open_path(const std::string& path) override {
        std::lock_guard lock(mutex);
        opened.push_back(path);
        return true;
    }
    void hard_exit(int) override { ADD_FAILURE() << "a mission never ends the process"; }
    std::mutex mutex;
    std::vector<std::string> opened;
};

class SlipMission : public ::testing::Test {
protected:
    explicit SlipMission(fakes::PortalBuild build) : portal_(build) {}
    void SetUp() override {
        install_mission_settings(portal_, telegram_, output_.path(), profile_.path(), [this](config::Settings& s) {
            s.URL_EBUPOT_ISSUED = portal_.url("/withholding-slips-portal/id-ID/ebupotbpu/issued");
        });
        if (HasFatalFailure()) return;
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            {
                std::lock_guard lock(log_mutex_);
                log_.push_back({line, level});
            }
            if (on_log_) on_log_(message_of(line));
        });
        portal_.set_state({{"login", {{"redirect_after_ms", 100}}}});
    }
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    // Runs `entry("2025", months, callback)` with the profile confirmation answered.
    template <class Entry>
    void run(Entry&& entry, const std::vector<std::string>& months,
             platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        box_ = std::make_shared<AnsweringBox>(answer);
        platform::Override<platform::MessageBox> boxes(box_);
        entry("2025", months, [this] {
            ++callbacks_;
            callback_log_size_ = log_size();
        });
    }

    std::size_t log_size() {
        std::lock_guard lock(log_mutex_);
        return log_.size();
    }
    // The messages (without time and level) logged at `level`, in order.
    std::vector<std::string> lines_at(const std::string& level) {
        std::lock_guard lock(log_mutex_);
        std::vector<std::string> out;
        for (const auto& e : log_)
            if (e.level == level) out.push_back(message_of(e.line));
        return out;
    }
    // Every message in order, the level in front: "WARN|text".
    std::vector<std::string> all_lines() {
        std::lock_guard lock(log_mutex_);
        std::vector<std::string> out;
        for (const auto& e : log_) out.push_back(e.level + "|" + message_of(e.line));
        return out;
    }
    // Position of the first message equal to `message`, or -1.
    int position_of(const std::string& message) {
        std::lock_guard lock(log_mutex_);
        for (std::size_t i = 0; i < log_.size(); ++i)
            if (message_of(log_[i].line) == message) return static_cast<int>(i);
        return -1;
    }
    int count_of(const std::string& message) {
        std::lock_guard lock(log_mutex_);
        return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                              [&](const LogEntry& e) { return message_of(e.line) == message; }));
    }
    std::vector<std::string> files_in_output(const std::string& suffix) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(output_.path())) {
            const auto name = e.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> served_downloads() {
        std::vector<std::string> served;
        for (const auto& e : portal_.events("download")) served.push_back(e.value("name", ""));
        return served;
    }
    // How often the portal page at `path` was loaded.
    long loads_of(const std::string& path) {
        const auto loads = portal_.events("load");
        return std::count_if(loads.begin(), loads.end(), [&](const auto& e) { return e.value("page", "") == path; });
    }
    std::vector<std::string> telegram_texts() {
        std::vector<std::string> texts;
        for (const auto& request : telegram_.requests_of("sendMessage"))
            texts.push_back(nlohmann::json::parse(request.body).value("text", ""));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    test::TestSettings settings_;
    test::TempFolder output_;
    test::TempFolder profile_;
    fakes::FakePortal portal_;
    test::FakeBotApi telegram_;
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.2)};
    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    platform::Override<platform::Desktop> desktop_override_{desktop_};
    std::shared_ptr<AnsweringBox> box_;
    std::atomic<int> callbacks_{0};
    std::atomic<std::size_t> callback_log_size_{0};
    std::function<void(const std::string& message)> on_log_;  // on the logging thread, set before the run

private:
    struct LogEntry {
        std::string line;
        std::string level;
    };
    // "[12:00:00] [INFO] text" -> "text"
    static std::string message_of(const std::string& line) { return line.substr(line.find("] ", 11) + 2); }

    std::mutex log_mutex_;
    std::vector<LogEntry> log_;
};

}  // namespace pellum::modules::testing
