#include "modules/download_mission_frame.h"

#include <memory>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/mission_ending.h"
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

// The paginator's highlighted page and its highest page button; 0 where it shows none.
struct PaginatorPages {
    int shown = 0;
    int highest = 0;
};

PaginatorPages paginator_pages(webdriver::Session& driver) {
    const auto seen = driver.execute(
        "const number = (b) => Number(b.textContent.trim()) || 0;"
        "const pages = Array.from(document.querySelectorAll('.p-paginator .p-paginator-page'));"
        "const shown = pages.find((b) => b.classList.contains('p-highlight'));"
        "return [shown ? number(shown) : 0, pages.reduce((top, b) => Math.max(top, number(b)), 0)];");
    if (!seen.is_array() || seen.size() != 2 || !seen[0].is_number() || !seen[1].is_number()) return {};
    return {seen[0].get<int>(), seen[1].get<int>()};
}

// Rows that stayed after Next leave a page unread when the paginator moved
// without them, or offers a later page; on its last page a Next that stays
// enabled reads nothing more.
bool page_left_unread(webdriver::Session& driver, int shown_before) {
    const auto now = paginator_pages(driver);
    return now.shown > shown_before || now.highest > now.shown;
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

// What the periods obtained and missed, carried to the run's ending.
struct Tally {
    int sukses_total = 0;
    Missed missed;
    bool setup_stopped = false;
};

void page_loop(webdriver::Session& driver, webdriver::BrowserWait& wait, const DownloadMissionSlots& slots,
               const std::string& masa_str, Tally& tally) {
    go_to_first_page(driver, wait, slots);
    std::optional<std::string> previous_page;
    int previous_shown = 0;
    for (int hal = 1;; ++hal) {
        slots.page_start(hal, masa_str);
        if (!slots.table_ready(driver, wait)) {
            services::catat_log(slots.no_data_text(masa_str), "INFO");
            return;
        }
        if (previous_page && !page_moved_from(driver, wait, *previous_page)) {
            services::catat_log("Halaman " + std::to_string(hal) +
                                    " sama dengan halaman sebelumnya: tombol Next tidak berpindah, masa ini selesai.",
                                "WARN");
            if (page_left_unread(driver, previous_shown)) tally.missed.add("halaman");
            return;
        }
        previous_page = first_row(driver);
        previous_shown = paginator_pages(driver).shown;
        tally.sukses_total += slots.page_pass(driver, wait, masa_str, tally.sukses_total);
        if (!next_page(driver, wait, slots)) return;
    }
}

void run_periods(webdriver::Session& driver, webdriver::BrowserWait& wait, const DownloadMissionSlots& slots,
                 const std::vector<std::string>& list_bulan, const config::UserStopMark& stop, Tally& tally) {
    std::vector<std::string> target_masa;
    for (const auto& month : bulan_misi(list_bulan)) target_masa.push_back(slots.period_label(month));

    for (std::size_t i = 0; i < target_masa.size(); ++i) {
        const auto& masa_str = target_masa[i];
        if (slots.before_period && !slots.before_period(driver, wait)) {
            tally.setup_stopped = true;
            tally.missed.add("masa", static_cast<int>(target_masa.size() - i));
            return;
        }
        slots.period_start(masa_str);
        try {
            if (!slots.select_period(driver, wait, masa_str)) {
                tally.missed.add("masa");
                continue;
            }
            page_loop(driver, wait, slots, masa_str, tally);
        } catch (const webdriver::SessionGoneError&) {
            throw;
        } catch (const std::exception& e) {
            // The user ended the program: what fails now is no fault of the period.
            if (stop.stopped()) throw;
            tally.missed.add("masa");
            services::catat_log(slots.period_error_prefix(masa_str) + e.what(), "ERR");
            driver.refresh();
            platform::pause_seconds(3);
            if (slots.after_period_recovery) slots.after_period_recovery();
        }
    }
}

void quit_quietly(std::unique_ptr<webdriver::Session>& driver) {
    if (!driver) return;
    try {
        driver->quit();
    } catch (...) {
    }
    driver.reset();
}

}  // namespace

void jalankan_misi_download(const DownloadMissionSlots& slots, const std::vector<std::string>& list_bulan,
                            const CallbackFinish& callback_finish) {
    const config::UserStopMark stop;
    bool callback_done = false;
    std::unique_ptr<webdriver::Session> driver;
    Tally tally;
    try {
        for (const auto& [text, level] : slots.start_lines) services::catat_log(text, level);
        telegram::kirim_telegram(slots.telegram_start);
        config::set_progress_text(slots.progress_browser);
        RunResult result;
        try {
            // A fresh browser finishes none of an earlier run's downloads.
            portal::lupakan_unduhan_tertunda(config::settings().FOLDER_DOWNLOAD);
            driver = portal::setup_browser_pdf();
            driver->get(config::settings().URL_LOGIN);
            webdriver::BrowserWait wait(*driver, slots.wait_timeout_seconds);
            portal::login_semi_otomatis(*driver, wait);
            portal::navigasi_paksa(*driver, slots.page_url);
            if (slots.one_time_setup) slots.one_time_setup(*driver, wait);
            run_periods(*driver, wait, slots, list_bulan, stop, tally);
        } catch (const std::exception& e) {
            if (!ended_by_user(e, stop)) {
                const std::string failure = e.what();
                services::catat_log(slots.system_error_prefix + failure, "ERR");
                config::set_progress_text("Error Sistem: " + failure);
                telegram::kirim_telegram(slots.system_error_telegram_prefix + telegram::escape_markdown(failure));
                throw;  // to the quit and the callback, without a hand-over
            }
            result.user_ended = true;
        }
        result.setup_stopped = tally.setup_stopped;
        result.obtained = tally.sukses_total;
        result.missed = tally.missed;
        const auto ending = decide_ending(result);
        if (ending == Ending::user_ended) {
            services::catat_log(slots.cancel_line, "STOP");
            config::set_progress_text(slots.cancel_progress);
        } else if (ending == Ending::complete) {
            services::catat_log(slots.done_line(tally.sukses_total), "DONE");
            config::set_progress_text(slots.done_progress);
            if (slots.done_telegram) telegram::kirim_telegram(slots.done_telegram(tally.sukses_total));
        } else {
            const auto base = progress_base(slots.done_progress);
            tell_unfinished(ending, {base, base},
                            std::to_string(tally.sukses_total) + " PDF didownload, terlewat " + tally.missed.text());
        }
        quit_quietly(driver);
        // Only a complete run goes on to a recap, which would call what it read a success.
        if (ending == Ending::complete && tally.sukses_total > 0 && slots.hand_over) {
            callback_done = true;  // the recap calls it now
            try {
                slots.hand_over(tally.sukses_total, callback_finish);
            } catch (const std::exception& e) {
                services::catat_log(std::string("Gagal menjalankan Auto-Rekap: ") + e.what(), "ERR");
                if (callback_finish) callback_finish();
            }
        }
    } catch (...) {
        // Nothing may escape a mission thread; the steps above already reported.
    }
    quit_quietly(driver);
    if (!callback_done && callback_finish) callback_finish();
}

}  // namespace pellum::modules
