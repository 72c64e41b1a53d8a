/*
 * Sets up the shared download mission for the unified slips and picks a period in their issued
 * list. Slots built for one year carry the texts, the page address and the row profile, and lead
 * the mission back into pilih_masa for a period. That function opens the dropdown, clicks the
 * month, has the shown filter checked and then compares the loaded rows. No refresh is clicked, as
 * the table loads by itself after a choice. Ordinary click failures become false on the way, while
 * a lost browser passes through as an exception.
 */
#include "modules/pdf_ebupot.h"

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/period_check.h"
#include "modules/session_guard.h"
#include "modules/slip_profile_slots.h"
#include "modules/slip_table_waits.h"
#include "platform/clock.h"
#include "portal/downloaded_files.h"
#include "portal/filter_reading.h"
#include "portal/filter_state.h"
#include "portal/table_column.h"
#include "portal/locator_fallback.h"
#include "portal/xpath_text.h"
#include "services/log.h"
#include "webdriver/errors.h"

namespace pellum::modules::pdf_ebupot {
namespace {

using webdriver::By;

constexpr const char* kScriptClick = "arguments[0].click();";
constexpr const char* kPeriodDropdown =
    "//div[contains(@class, 'p-dropdown') and .//input[@placeholder='Pilih Masa Pajak']]";

// Where the dropdown draws no input holding its placeholder, its host carries it.
std::string period_dropdown() {
    // Used both alone, to read the filter, and with a path such as "//div[...]" appended, so it
    // must stay an expression that can be extended.
    return portal::xpath_either(kPeriodDropdown, portal::xpath_dropdown_with_placeholder("Pilih Masa Pajak"));
}

std::string clean(const std::string& text) { return portal::bersihkan_nama_file(std::string_view(text)); }

SlipDownloadProfile make_profile() {
    SlipDownloadProfile p;
    // Fourth and eleventh column, counted from 1; they reach the stem as cells[0] and cells[1].
    // With "Maret 2025", "A" and "B" the stem is "Maret 2025 - A - B".
    p.cells = {".//td[4]", ".//td[11]"};
    p.stem = [](const std::string& masa, const std::string&, const std::vector<std::string>& cells) {
        return clean(masa) + " - " + clean(cells[0]) + " - " + clean(cells[1]);
    };
    // The row number keeps two rows of one period apart when no cell text is used: "Maret
    // 2025_Data_1", "Maret 2025_Data_2".
    p.fallback_stem = [](const std::string& masa, const std::string&, int row) {
        return masa + "_Data_" + std::to_string(row);
    };
    p.record_cell = 0;
    p.skip_text = [](const std::string& stem) { return "File sudah ada: " + stem; };
    p.icon_fallback = false;
    p.file_wait_seconds = 60;
    p.file_timeout_text = "Timeout: File tidak stabil";
    p.timeout_failure = [](const std::string& msg, const std::string& stem) { return "Gagal (" + msg + "): " + stem; };
    p.waits_for_component_overlay = true;
    use_issued_list_row_lines(p);
    p.retry_announcement = [](int count) { return "Mencoba ulang " + std::to_string(count) + " data..."; };
    p.announce_retry_before_pause = true;
    p.log_retried_rows = true;
    return p;
}

// Clicks the element that `find` gives; false on any ordinary failure. A browser
// that is gone ends the mission.
template <class Find>
bool script_click(webdriver::Session& driver, Find&& find) {
    // find() runs inside the try, so an element that never becomes clickable counts as a failure
    // just like a click that fails.
    try {
        driver.execute(kScriptClick, {find()});
        return true;
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

// Through its trigger, else through its label.
bool open_period_dropdown(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    const std::string dropdown = period_dropdown();
    const auto trigger = By::xpath(dropdown + "//div[contains(@class, 'p-dropdown-trigger')]");
    const auto label = By::xpath(dropdown + "//span[contains(@class, 'p-dropdown-label')]");
    // The label is tried only when the trigger failed, because || stops at the first success.
    // Clicking both would open the list and close it again.
    return script_click(driver, [&] { return wait.until_clickable(trigger); }) ||
           script_click(driver, [&] { return driver.find(label); });
}

// By script: a native click lands on the body's centre, which can be an item of
// the open list. The list is opened again only once its panel has left.
void close_open_list(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    guarded([&] { driver.execute(kScriptClick, {driver.find(By::tag_name("body"))}); });
    guarded([&] { portal::tunggu_panel_tertutup(wait); });
}

DownloadMissionSlots make_slots(const std::string& tahun) {
    DownloadMissionSlots s;
    s.start_lines = {{"Misi: Download PDF Ebupot Unifikasi", "INIT"},
                     {"INFO: Kecepatan bergantung respons Server DJP & Drive Sync.", "INFO"}};
    s.telegram_start = "🚀 *MISI DIMULAI*\nDownload PDF Ebupot Unifikasi (Tahun " + tahun + ").";
    s.progress_browser = "Sedang membuka browser dan login Coretax...";
    s.wait_timeout_seconds = 15;
    s.page_url = config::settings().URL_EBUPOT_ISSUED;
    // "Maret" with the year "2025" gives "Maret 2025". This text is looked for in the list,
    // compared with the filter and used in the file names.
    s.period_label = [tahun](const std::string& month) { return month + " " + tahun; };
    s.period_start = [](const std::string& masa) {
        services::catat_log("=== Memproses Masa: " + masa + " ===", "LOOP");
        config::set_progress_text("Sedang memproses Masa Pajak: " + masa + "...");
    };
    s.select_period = [](webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa) {
        return pilih_masa(driver, wait, masa);
    };
    use_issued_list_paging(s);
    gunakan_profil(s, profil(), tahun);
    s.period_error_prefix = [](const std::string& masa) { return "Err Masa " + masa + ": "; };
    s.done_line = [](int total) { return "Selesai Semua. Total PDF Berhasil: " + std::to_string(total); };
    s.done_progress = "Misi PDF Ebupot Selesai.";
    s.cancel_line = "Misi dibatalkan user.";
    s.cancel_progress = "Dibatalkan User.";
    s.system_error_prefix = "Sys Err: ";
    s.system_error_telegram_prefix = "❌ *SISTEM ERROR*\nMisi PDF Ebupot terhenti karena:\n";
    // The recap function takes the slot directly and receives the total and callback_finish from
    // the mission.
    s.hand_over = hand_over_to_bupot_recap;
    return s;
}

}  // namespace

const SlipDownloadProfile& profil() {
    // Created once, on first use, and never changed afterwards; callers may keep the reference.
    static const SlipDownloadProfile profile = make_profile();
    return profile;
}

bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str) {
    // Kept as a function so that the check can repeat the whole choice, from opening the list to
    // clicking the month.
    const auto choose = [&] {
        if (!open_period_dropdown(driver, wait)) {
            services::catat_log("Dropdown Masa Pajak tidak ditemukan.", "ERR");
            return false;
        }
        // The items are drawn after the list opens; the pause lets that begin before the month is
        // looked for.
        platform::pause_seconds(1);
        if (!script_click(driver,
                          [&] { return wait.until_clickable(By::xpath(portal::xpath_li_containing(masa_str))); })) {
            services::catat_log("Masa " + masa_str + " tidak ada.", "SKIP");
            // Only this failure leaves a list open. Without closing it, the next click on the
            // trigger would shut the list instead of opening it.
            close_open_list(driver, wait);
            return false;
        }
        return true;
    };
    // Reads the dropdown anew at each check and accepts a shown text that contains the period.
    const std::vector<ShownFilter> filters = {
        {"Masa", [&] { return portal::cocok_memuat(portal::baca_filter(driver, period_dropdown()), masa_str); }}};
    const auto chosen = pilih_lalu_periksa(masa_str, choose, filters, [&] { close_open_list(driver, wait); });
    if (!chosen.chosen) return false;
    services::catat_log("Menunggu Auto-Load Server...", "WAIT");
    // The loading overlay may take a moment to appear. Waiting at once for it to go could succeed
    // before the load has begun, and the old rows would be read.
    platform::pause_seconds(5);
    return saksi_baris(masa_str, chosen, [&] {
        // The wait belongs to the reading of the rows: the column is read only after the overlay
        // has had its time to leave.
        tunggu_loading_hilang(wait);
        return baris_sesuai_masa(portal::teks_kolom(driver, "Masa"), masa_str);
    });
}

void jalankan_download_pdf_ebupot(const std::string& tahun, const std::vector<std::string>& list_bulan,
                                  const CallbackFinish& callback_finish) {
    jalankan_misi_download(make_slots(tahun), list_bulan, callback_finish);
}

}  // namespace pellum::modules::pdf_ebupot
