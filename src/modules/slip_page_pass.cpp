/*
 * Works through the table rows on display in two passes: the first tries each row and collects the
 * indexes that failed, the second tries only those again. Both go through proses_satu_baris, which
 * turns an ordinary failure into a false pair, so one bad row does not stop the loop, while
 * SessionGoneError passes straight out to the caller.
 */
#include "modules/slip_page_pass.h"

#include <vector>

#include "config/progress_text.h"
#include "modules/slip_row_download.h"
#include "platform/clock.h"
#include "services/log.h"

namespace pellum::modules {

int proses_halaman_saat_ini(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str,
                            const std::string& tahun, int current_count, const SlipDownloadProfile& profile) {
    // Counted once, before any click; both passes then address rows by position. An empty table
    // returns 0 without the retry pause.
    const int total_row = static_cast<int>(driver.find_all(webdriver::By::xpath("//tbody/tr")).size());
    services::catat_log("Halaman ini ada " + std::to_string(total_row) + " data.", "INFO");

    int sukses = 0;
    std::vector<int> gagal_idx;
    for (int i = 0; i < total_row; ++i) {
        // current_count is the caller's total before this page: with 40 there and 3 obtained here,
        // the text receives 43.
        config::set_progress_text(profile.progress_text(masa_str, i + 1, total_row, current_count + sukses));
        const auto [ok, msg] = proses_satu_baris(driver, wait, i, masa_str, tahun, profile);
        if (ok) {
            services::catat_log(profile.ok_line(i + 1, total_row, msg), "OK");
            ++sukses;
        } else {
            services::catat_log(profile.failure_line(i + 1, total_row, msg), "WARN");
            gagal_idx.push_back(i);
        }
    }
    if (gagal_idx.empty()) return sukses;

    const auto announcement = profile.retry_announcement(static_cast<int>(gagal_idx.size()));
    if (profile.announce_retry_before_pause) services::catat_log(announcement, "RETRY");
    platform::pause_seconds(2);
    if (!profile.announce_retry_before_pause) services::catat_log(announcement, "RETRY");

    for (int i : gagal_idx) {
        if (profile.log_retried_rows) services::catat_log("Retry Baris " + std::to_string(i + 1) + "...", "RETRY");
        const auto [ok, msg] = proses_satu_baris(driver, wait, i, masa_str, tahun, profile);
        if (ok) ++sukses;
        // Leaves out only the outcome lines; sukses is already raised, so the returned count does
        // not depend on the logging choice.
        if (!profile.log_retried_rows) continue;
        if (ok)
            services::catat_log("Recovery OK: " + msg, "OK");
        else
            services::catat_log("Tetap Gagal Baris " + std::to_string(i + 1) + ": " + msg, "ERR");
    }
    return sukses;
}

}  // namespace pellum::modules
