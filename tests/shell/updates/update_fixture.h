#pragma once
// A bridge object bound to a recording window, with the version check answered by a
// fake publisher service (plain http on 127.0.0.1) and installers served by the
// trusted download host; the user's temporary folder lies in the test's folder and
// the desktop, child processes and power are doubles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "fake_publisher.h"
#include "installer_host.h"
#include "offline_shell.h"
#include "platform/seam.h"
#include "platform_doubles.h"
#include "recording_window.h"
#include "shell/pellum_desktop_api.h"
#include "temp_folder.h"

namespace pellum::shell::testing {

// The argument list of a pushed script, decoded.
inline Json arguments_of(const std::string& script) {
    const auto open = script.find('(', script.find(')') + 1);
    return Json::parse("[" + script.substr(open + 1, script.size() - open - 3) + "]");
}

// The whole number that `text` holds between `prefix` and `suffix`; none when it is not so.
inline std::optional<long long> number_between(const std::string& text, const std::string& prefix,
                                               const std::string& suffix) {
    if (text.size() <= prefix.size() + suffix.size() || text.rfind(prefix, 0) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(digits);
}

inline std::string version_answer(const std::string& latest, const std::string& link) {
    return Json{{"latest_version", latest}, {"download_url", link}, {"release_date", "2026-12-20"}}.dump();
}

class UpdateTest : public ::testing::Test {
protected:
    static constexpr const char* kRunning = "26.12.2";

    void SetUp() override {
        for (const char* name : {"HTTP_PROXY", "HTTPS_PROXY", "http_proxy", "https_proxy", "ALL_PROXY", "all_proxy"})
            ::unsetenv(name);
        auto s = config::settings();
        s.APP_VERSION = kRunning;
        s.DRAVO_API_BASE_URL = publisher_.api_base();
        s.ALLOWED_DRAVO_DOMAINS = {"127.0.0.1"};
        config::install_settings(s);
        if (const char* tmp = std::getenv("TMPDIR")) previous_tmpdir_ = tmp;
        std::filesystem::create_directories(temp_folder());
        ::setenv("TMPDIR", temp_folder().c_str(), 1);
        api_ = PellumDesktopAPI::create(MissionEntries{});
        api_->bind_window(window_);
    }
    void TearDown() override {
        EXPECT_TRUE(test::OfflineShell::close_and_release(api_)) << "a thread still holds the bridge";
        if (previous_tmpdir_)
            ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    std::filesystem::path temp_folder() const { return folder_.path() / "tmp"; }

    void answer_version(const std::string& latest, const std::string& link) {
        publisher_.queue_version_answer({200, version_answer(latest, link), "application/json", {}});
    }
    // The update record a check would have stored for `link`.
    void store_update(const std::string& latest, const std::string& link) {
        auto info = initial_update_info();
        info["available"] = true;
        info["latest_version"] = latest;
        info["download_url"] = link;
        api_->update_info.set(info);
    }

    std::vector<Json> pushed(const std::string& callback) const {
        std::vector<Json> payloads;
        for (const auto& s : window_->scripts_calling(callback)) payloads.push_back(arguments_of(s)[0]);
        return payloads;
    }
    // The log lines that reached the page and contain `text`.
    std::vector<std::string> page_log_lines_with(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& s : window_->scripts_calling("onLogLine")) {
            const auto line = arguments_of(s)[0].get<std::string>();
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }
    std::string log_file() const { return test::read_file(config::settings().PATH_FULL_LOG); }

    // Waits until the download thread has given up (is_updating false again).
    bool wait_until_not_updating(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (api_->is_updating) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    test::InstallerHost& host_ = test::InstallerHost::get();
    test::OfflineShell shell_{0.01};
    fakes::FakePublisher publisher_;
    test::TempFolder folder_;
    std::optional<std::string> previous_tmpdir_;
    std::shared_ptr<test::RecordingDesktop> desktop_ = std::make_shared<test::RecordingDesktop>();
    std::shared_ptr<test::RecordingProcesses> processes_ = std::make_shared<test::RecordingProcesses>();
    std::shared_ptr<test::CountingPower> power_ = std::make_shared<test::CountingPower>();
    platform::Override<platform::Desktop> use_desktop_{desktop_};
    platform::Override<platform::Processes> use_processes_{processes_};
    platform::Override<platform::Power> use_power_{power_};
    platform::Override<platform::ProxyDiscovery> use_no_proxy_{std::make_shared<test::NoProxyDesktop>()};
    std::shared_ptr<test::RecordingWindow> window_ = std::make_shared<test::RecordingWindow>();
    std::shared_ptr<PellumDesktopAPI> api_;
};

}  // namespace pellum::shell::testing
