#pragma once
// The frame every PDF download mission runs: browser, sign-in, mission page, the
// periods one by one with their pages, then quit and hand over or finish. What a
// mission sets apart is held in DownloadMissionSlots.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "webdriver/session.h"
#include "webdriver/wait.h"

namespace pellum::modules {

using CallbackFinish = std::function<void()>;

struct DownloadMissionSlots {
    std::vector<std::pair<std::string, std::string>> start_lines;  // (text, level), in order
    std::string telegram_start;
    std::string progress_browser;
    double wait_timeout_seconds = 15;
    std::string page_url;
    std::function<void(webdriver::Session&, webdriver::BrowserWait&)> one_time_setup;  // may be empty
    std::function<std::string(const std::string& month)> period_label;
    // Runs before each period's start; the mission decides whether a set-up is due.
    // False stops the periods: none could be read as the mission means. May be empty.
    std::function<bool(webdriver::Session&, webdriver::BrowserWait&)> before_period;
    std::function<void(const std::string& masa_str)> period_start;  // its log line and progress text
    // Selects the period and lets its table load; false when the mission skips it.
    std::function<bool(webdriver::Session&, webdriver::BrowserWait&, const std::string& masa_str)> select_period;

    std::function<void(int hal, const std::string& masa_str)> page_start;  // its log line and progress text
    std::function<bool(webdriver::Session&, webdriver::BrowserWait&)> table_ready;
    // Until the table's loading overlays are gone; quiet on a time-out.
    std::function<void(webdriver::BrowserWait&)> wait_overlays;
    std::function<int(webdriver::Session&, webdriver::BrowserWait&, const std::string& masa_str, int current_count)>
        page_pass;
    std::function<std::string(const std::string& masa_str)> no_data_text;
    std::string next_button_xpath;
    std::optional<std::string> last_page_text;
    std::optional<std::string> moving_text;  // logged at NAV
    std::optional<std::string> single_page_text;
    bool scroll_next_and_wait_overlays = true;

    std::function<std::string(const std::string& masa_str)> period_error_prefix;
    std::function<void()> after_period_recovery;  // after the reload and pause; may be empty

    std::function<std::string(int sukses_total)> done_line;
    std::string done_progress;
    std::function<std::string(int sukses_total)> done_telegram;  // sent at the end of the periods; may be empty

    std::string cancel_line;
    std::string cancel_progress;
    std::string system_error_prefix;           // log line, before the failure text
    std::string system_error_telegram_prefix;  // Telegram, before the failure text

    // The recap hand-over after a complete run that obtained something; may be empty.
    std::function<void(int sukses_total, const CallbackFinish& callback_finish)> hand_over;
};

// Runs the mission on the calling thread. Never raises; calls `callback_finish`
// (when given) exactly once, itself or through the hand-over.
void jalankan_misi_download(const DownloadMissionSlots& slots, const std::vector<std::string>& list_bulan,
                            const CallbackFinish& callback_finish);

}  // namespace pellum::modules
