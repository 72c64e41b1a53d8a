/*
 * Runs a download mission over months and table pages, with the page-specific work supplied as
 * callbacks in DownloadMissionSlots. jalankan_misi_download opens the browser, signs in and calls
 * run_periods, which selects each period and lets page_loop process its pages until next_page
 * finds no further one. The running count is shared by reference, so pages finished before a
 * failure still count. A failed period is logged and the next one tried; a lost session ends the
 * mission. After a clean run with results, the finish callback is handed to the follow-up step
 * instead of being called here.
 */
#include "modules/download_mission_frame.h"

#include <memory>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/mission_periods.h"
#include "platform/clock.h"
#include "portal/browser_startup.h"
#include "portal/downloaded_files.h"
#include "portal/login.h"
#include "portal/navigation.h"
#include "services/log.h"
#include "telegram/markdown.h"
#include "telegram/telegram.h"
#include "webdriver/errors.h"

namespace pellum::modules {
namespace {

constexpr const char* kScrollToCentre = "arguments[0].scrollIntoView({block: 'center', inline: 'nearest'});";
constexpr const char* kScriptClick = "arguments[0].click();";

void log_optional(const std::optional<std::string>& text) {
    if (text) services::catat_log(*text, "INFO");
}

// What tells one table page from the next: its first row. The paginator shows the
// new page number at the click, while a slow load still shows the last page's rows.
std::string first_row(webdriver::Session& driver) {
    // A table without rows gives an empty string, so going from rows to none also counts as a
    // change.
    const auto seen = driver.execute("const row = document.querySelector('tbody tr'); return row ? row.innerText : '';");
    return seen.is_string() ? seen.get<std::string>() : std::string();
}

// A table keeps its page when its filter changes: a period is read from its first
// page, or its first rows would be skipped.
void go_to_first_page(webdriver::Session& driver, webdriver::BrowserWait& wait, const DownloadMissionSlots& slots) {
    try {
        const auto first = driver.find_all(webdriver::By::xpath(
            "//button[contains(@class, 'p-paginator-first') or (contains(@class, 'p-paginator-page') and "
            "normalize-space(.)='1')][not(contains(@class, 'p-disabled')) and not(contains(@class, 'p-highlight')) "
            "and not(@disabled)]"));
        // Nothing matches when page 1 is already highlighted or there is no paginator, so there is
        // nothing to click or wait for.
        if (first.empty()) return;
        driver.execute(kScriptClick, {first.front()});
        if (slots.wait_overlays) slots.wait_overlays(wait);
        wait.until(
            [](webdriver::Session& s) {
                // A paginator without a highlighted page reads as '1', so the wait does not run
                // out on a table that has none.
                const auto page = s.execute(
                    "const page = document.querySelector('.p-paginator .p-paginator-page.p-highlight');"
                    "return page ? page.textContent.trim() : '1';");
                return page.is_string() && page.get<std::string>() == "1";
            },
            "the first table page");
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        // The page loop's own checks meet a table that did not move.
    }
}

// True when the table moved to a next page.
bool next_page(webdriver::Session& driver, webdriver::BrowserWait& wait, const DownloadMissionSlots& slots) {
    try {
        const auto button = driver.find(webdriver::By::xpath(slots.next_button_xpath));
        const auto classes = button.attribute("class").value_or("");
        // The button can be disabled through its style class or its attribute; either one marks
        // the last page.
        if (classes.find("p-disabled") != std::string::npos || button.attribute("disabled")) {
            log_optional(slots.last_page_text);
            return false;
        }
        if (slots.scroll_next_and_wait_overlays) driver.execute(kScrollToCentre, {button});
        driver.execute(kScriptClick, {button});
        if (slots.moving_text) services::catat_log(*slots.moving_text, "NAV");
        // An overlay that outlasts its wait is not the end of the period: the
        // table wait of the next page meets it again.
        if (slots.scroll_next_and_wait_overlays && slots.wait_overlays) slots.wait_overlays(wait);
        platform::pause_seconds(2);
        return true;
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        // A missing Next button lands here and is taken as a single-page table. Other failures in
        // this block also end the period's paging.
        log_optional(slots.single_page_text);
        return false;
    }
}

// After Next, true once the rows shown are no longer those of the page before,
// whose first row was `previous`; a table that keeps them for the whole wait has
// not moved.
bool page_moved_from(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& previous) {
    // Checked once before waiting, so a table that has already changed costs no wait.
    if (first_row(driver) != previous) return true;
    try {
        wait.until([&](webdriver::Session&) { return first_row(driver) != previous; }, "the next table page");
        return true;
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const webdriver::TimeoutError&) {
        return false;
    }
}

void page_loop(webdriver::Session& driver, webdriver::BrowserWait& wait, const DownloadMissionSlots& slots,
               const std::string& masa_str, int& sukses_total) {
    go_to_first_page(driver, wait, slots);
    // Empty for the first page, which has no predecessor to compare with.
    std::optional<std::string> previous_page;
    for (int hal = 1;; ++hal) {
        slots.page_start(hal, masa_str);
        if (!slots.table_ready(driver, wait)) {
            services::catat_log(slots.no_data_text(masa_str), "INFO");
            return;
        }
        // Must come before page_pass: if page 3 still shows page 2's first row, the period ends
        // here instead of processing page 2 again.
        if (previous_page && !page_moved_from(driver, wait, *previous_page)) {
            services::catat_log("Halaman " + std::to_string(hal) +
                                    " sama dengan halaman sebelumnya: tombol Next tidak berpindah, masa ini selesai.",
                                "WARN");
            return;
        }
        // Taken before page_pass, which works on the same browser and could change what the table
        // shows.
        previous_page = first_row(driver);
        // page_pass returns the successes of this page alone, not a new total: with 12 so far and
        // 5 returned, the count becomes 17.
        sukses_total += slots.page_pass(driver, wait, masa_str, sukses_total);
        if (!next_page(driver, wait, slots)) return;
    }
}

void run_periods(webdriver::Session& driver, webdriver::BrowserWait& wait, const DownloadMissionSlots& slots,
                 const std::vector<std::string>& list_bulan, int& sukses_total) {
    std::vector<std::string> target_masa;
    // The labels are all built before the first period starts, so a failure in building one ends
    // the mission rather than a single period.
    for (const auto& month : bulan_misi(list_bulan)) target_masa.push_back(slots.period_label(month));

    for (const auto& masa_str : target_masa) {
        // False stops all remaining periods but is no error: the done texts still follow. False
        // from select_period skips just the one period.
        if (slots.before_period && !slots.before_period(driver, wait)) break;
        slots.period_start(masa_str);
        try {
            if (!slots.select_period(driver, wait, masa_str)) continue;
            page_loop(driver, wait, slots, masa_str, sukses_total);
        } catch (const webdriver::SessionGoneError&) {
            throw;
        } catch (const std::exception& e) {
            services::catat_log(slots.period_error_prefix(masa_str) + e.what(), "ERR");
            // Reloads the page so the next period does not start from the state the failure left
            // behind.
            driver.refresh();
            platform::pause_seconds(3);
            if (slots.after_period_recovery) slots.after_period_recovery();
        }
    }
}

}  // namespace

void jalankan_misi_download(const DownloadMissionSlots& slots, const std::vector<std::string>& list_bulan,
                            const CallbackFinish& callback_finish) {
    // Keeps `finish` from calling the callback again once it has been called or handed over.
    bool callback_done = false;
    auto finish = [&] {
        if (callback_done) return;
        callback_done = true;
        if (callback_finish) callback_finish();
    };
    std::unique_ptr<webdriver::Session> driver;
    int sukses_total = 0;
    bool is_error_or_cancel = false;
    try {
        for (const auto& [text, level] : slots.start_lines) services::catat_log(text, level);
        telegram::kirim_telegram(slots.telegram_start);
        config::set_progress_text(slots.progress_browser);
        // This inner block reports failures and lets the steps after it run, so the browser is
        // closed after an error or a cancellation too.
        try {
            // A fresh browser finishes none of an earlier run's downloads.
            portal::lupakan_unduhan_tertunda(config::settings().FOLDER_DOWNLOAD);
            driver = portal::setup_browser_pdf();
            driver->get(config::settings().URL_LOGIN);
            webdriver::BrowserWait wait(*driver, slots.wait_timeout_seconds);
            portal::login_semi_otomatis(*driver, wait);
            portal::navigasi_paksa(*driver, slots.page_url);
            if (slots.one_time_setup) slots.one_time_setup(*driver, wait);
            run_periods(*driver, wait, slots, list_bulan, sukses_total);
            services::catat_log(slots.done_line(sukses_total), "DONE");
            config::set_progress_text(slots.done_progress);
            if (slots.done_telegram) telegram::kirim_telegram(slots.done_telegram(sukses_total));
        } catch (const std::exception& e) {
            is_error_or_cancel = true;
            const std::string failure = e.what();
            if (failure.find("Cancel") != std::string::npos) {
                services::catat_log(slots.cancel_line, "STOP");
                config::set_progress_text(slots.cancel_progress);
            } else {
                services::catat_log(slots.system_error_prefix + failure, "ERR");
                config::set_progress_text("Error Sistem: " + failure);
                telegram::kirim_telegram(slots.system_error_telegram_prefix + telegram::escape_markdown(failure));
            }
        }
        // The browser is closed before the hand-over, so the follow-up step does not run beside an
        // open mission browser.
        if (driver) {
            try {
                driver->quit();
            } catch (...) {
            }
        }
        // Only a failure of the whole mission blocks the hand-over. A period that failed and was
        // recovered does not, provided something was downloaded.
        if (sukses_total > 0 && !is_error_or_cancel && slots.hand_over) {
            callback_done = true;  // the recap calls it now
            try {
                slots.hand_over(sukses_total, callback_finish);
            } catch (const std::exception& e) {
                services::catat_log(std::string("Gagal menjalankan Auto-Rekap: ") + e.what(), "ERR");
                // callback_done is already true, so `finish` would do nothing; the callback is
                // therefore called directly when the hand-over fails.
                if (callback_finish) callback_finish();
            }
        }
    } catch (...) {
        // Nothing may escape a mission thread; the steps above already reported.
    }
    // Also covers the case where reporting an error threw and the quit above was skipped.
    if (driver) {
        try {
            driver->quit();
        } catch (...) {
        }
    }
    finish();
}

}  // namespace pellum::modules
