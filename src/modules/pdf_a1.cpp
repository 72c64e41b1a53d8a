/*
 * Supplies the shared download mission with the texts, waits and row rules for the 1721-A1 slips,
 * and selects one period in their issued list. The entry builds the slots for a year and passes
 * them on; the mission comes back through them, into pilih_masa for a period and into hand_over
 * for the recap. Within pilih_masa the order is fixed: reset, choose, check what the filter shows,
 * refresh, then compare the rows with the period. The row profile is the one object kept between
 * calls.
 */
#include "modules/pdf_a1.h"

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/period_check.h"
#include "modules/rekap_a1_pdf.h"
#include "modules/session_guard.h"
#include "modules/slip_profile_slots.h"
#include "modules/slip_table_waits.h"
#include "platform/clock.h"
#include "portal/downloaded_files.h"
#include "portal/filter_reading.h"
#include "portal/filter_state.h"
#include "portal/table_column.h"
#include "portal/xpath_text.h"
#include "services/log.h"
#include "telegram/telegram.h"
#include "webdriver/errors.h"

namespace pellum::modules::pdf_a1 {
namespace {

using webdriver::By;

constexpr const char* kScriptClick = "arguments[0].click();";
constexpr const char* kPeriodTrigger =
    "//*[@id=\"filterIncomePeriodCodeEnd\"]//div[contains(@class, \"p-dropdown-trigger\")]";
constexpr const char* kPeriodBox = "//*[@id=\"filterIncomePeriodCodeEnd\"]//div[contains(@class, \"p-dropdown\")]";
constexpr const char* kPanelSearch = "//div[contains(@class, 'p-dropdown-panel')]//input";

std::string clean(const std::string& text) { return portal::bersihkan_nama_file(std::string_view(text)); }

SlipDownloadProfile make_profile() {
    SlipDownloadProfile p;
    // XPath counts cells from 1, the vector from 0: cells[0] in the stem below is the fifth
    // column, cells[1] the twelfth. For "Maret 2025" and the texts "A" and "B" the stem is "Maret
    // 2025 - A - B".
    p.cells = {".//td[5]", ".//td[12]"};
    p.stem = [](const std::string& masa, const std::string&, const std::vector<std::string>& cells) {
        return clean(masa) + " - " + clean(cells[0]) + " - " + clean(cells[1]);
    };
    // Needs no cell text, so it can be built for a row whose cells give nothing: row 3 of "Maret
    // 2025" becomes "Maret 2025_Data_3".
    p.fallback_stem = [](const std::string& masa, const std::string&, int row) {
        return masa + "_Data_" + std::to_string(row);
    };
    p.record_cell = 0;
    p.skip_text = [](const std::string&) { return std::string("File sudah ada (Skip)"); };
    p.icon_fallback = false;
    p.button_failure_prefix = "Tombol PDF tidak ditemukan/diklik: ";
    p.file_wait_seconds = 45;
    p.file_timeout_text = "Timeout: File tidak stabil/gagal rename";
    p.timeout_failure = [](const std::string& msg, const std::string&) { return "Gagal (" + msg + ")"; };
    p.waits_for_component_overlay = true;
    use_issued_list_row_lines(p);
    p.retry_announcement = [](int count) { return "Mencoba ulang " + std::to_string(count) + " data yang gagal..."; };
    p.announce_retry_before_pause = true;
    p.log_retried_rows = true;
    return p;
}

// Gives no result back: whether the right period is set is judged later, from what the filter
// shows.
void reset_filters(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    guarded([&] {
        const auto reset = wait.until_clickable(By::xpath("//button[.//span[contains(@class, 'pi-filter-slash')]]"));
        driver.execute(kScriptClick, {reset});
        platform::pause_seconds(2.0);
    });
}

void open_period_dropdown(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    try {
        driver.execute(kScriptClick, {wait.until_clickable(By::xpath(kPeriodTrigger))});
    } catch (const webdriver::SessionGoneError&) {
        // This handler has to stand before the general one, as handlers are tried in order;
        // otherwise a lost browser would be taken for a missing trigger.
        throw;
    } catch (const std::exception&) {
        // Second way in, a native click on the box itself. If it fails too, the exception reaches
        // set_period_filter, which logs it and returns false.
        driver.find(By::xpath(kPeriodBox)).click();
    }
}

bool set_period_filter(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str) {
    try {
        open_period_dropdown(driver, wait);
        platform::pause_seconds(0.5);
        const auto search_box = wait.until_visible(By::xpath(kPanelSearch));
        // Text left in the search box from an earlier choice would otherwise be joined to the new
        // one and match no month.
        search_box.clear();
        search_box.send_keys(masa_str);
        // Gives the list time to narrow to the typed text, so that the item clicked next is not
        // redrawn under the click.
        platform::pause_seconds(0.8);
        // The item needs only to contain the text, and xpath_literal quotes it so that it fits
        // into the expression.
        wait.until_clickable(By::xpath("//li[contains(@class, 'p-dropdown-item') and contains(., " +
                                       portal::xpath_literal(masa_str) + ")]"))
            .click();
        platform::pause_seconds(1.0);
        return true;
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception& e) {
        services::catat_log(std::string("Gagal Filter Masa: ") + e.what(), "ERR");
        return false;
    }
}

void refresh_table(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    // One block for all steps: when the button is not found, the waits after it are left out as
    // well, since no reload was started.
    guarded([&] {
        const auto refresh = wait.until_clickable(By::xpath("//button[.//span[contains(@class, 'pi-refresh')]]"));
        driver.execute(kScriptClick, {refresh});
        tunggu_loading_hilang(wait);
        platform::pause_seconds(3.0);
    });
}

DownloadMissionSlots make_slots(const std::string& tahun) {
    DownloadMissionSlots s;
    s.start_lines = {{"Misi: Download 1721-A1 (Mode Direct)", "INIT"}};
    s.telegram_start = "🚀 *MISI DIMULAI*\nDownload PDF 1721-A1 (Tahun " + tahun + ").";
    s.progress_browser = "Sedang membuka browser dan login Coretax...";
    s.wait_timeout_seconds = 20;
    s.page_url = config::settings().PORTAL_BASE_URL + "/withholding-slips-portal/id-ID/ebupotbpa1/issued";
    // Joins "Maret" and "2025" to "Maret 2025", the form in which the period dropdown lists its
    // entries. The year is captured by copy because the slot outlives this function.
    s.period_label = [tahun](const std::string& month) { return month + " " + tahun; };
    s.period_start = [](const std::string& masa) {
        services::catat_log("=== Memproses: " + masa + " ===", "LOOP");
        config::set_progress_text("Sedang memproses Masa Pajak: " + masa + "...");
    };
    s.select_period = [](webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa) {
        return pilih_masa(driver, wait, masa);
    };
    use_issued_list_paging(s);
    gunakan_profil(s, profil(), tahun);
    s.period_error_prefix = [](const std::string& masa) { return "Crash Loop " + masa + ": "; };
    s.done_line = [](int total) { return "Selesai Semua. Total PDF: " + std::to_string(total); };
    s.done_progress = "Misi PDF 1721-A1 Selesai.";
    s.cancel_line = "Misi dibatalkan.";
    s.cancel_progress = "Dibatalkan User.";
    s.system_error_prefix = "System Crash: ";
    s.system_error_telegram_prefix = "❌ *SISTEM ERROR*\nMisi PDF 1721-A1 terhenti karena:\n";
    // Passes callback_finish on to the recap and does not call it here; a call added here would
    // make it run twice. The notice goes out first, so the user hears of the finished download
    // before the scan of the folder begins.
    s.hand_over = [](int total, const CallbackFinish& callback_finish) {
        services::catat_log("Memulai proses Auto-Rekap PDF 1721-A1 ke Excel...", "INFO");
        telegram::kirim_telegram("✅ *DOWNLOAD SELESAI*\nBerhasil mengunduh " + std::to_string(total) +
                                 " PDF A1.\n\nMemulai pemindaian ke Excel...");
        const auto& folder = config::settings().FOLDER_DOWNLOAD;
        // What the mission's clicks brought but could not name is nobody's slip.
        jalankan_rekap_pdf_a1(folder, callback_finish, portal::unduhan_tak_tertempatkan(folder));
    };
    return s;
}

}  // namespace

const SlipDownloadProfile& profil() {
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program ends.
    static const SlipDownloadProfile profile = make_profile();
    return profile;
}

bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str) {
    reset_filters(driver, wait);
    // The filter is read when the check calls this, not when the list is built, so it shows the
    // state after the choice.
    const std::vector<ShownFilter> filters = {{"Masa", [&] {
                                                   return portal::cocok_memuat(
                                                       portal::baca_filter(driver, "//*[@id=\"filterIncomePeriodCodeEnd\"]"),
                                                       masa_str);
                                               }}};
    // By script: a native click lands on the body's centre, which can be an item of the open list.
    // The list is opened again only once its panel has left.
    const auto close_panel = [&] {
        guarded([&] { driver.execute(kScriptClick, {driver.find(By::tag_name("body"))}); });
        guarded([&] { portal::tunggu_panel_tertutup(wait); });
    };
    // The choice is passed as a function because it may be run a second time when the check
    // disagrees. The reset above is outside it and happens once per period.
    const auto chosen =
        pilih_lalu_periksa(masa_str, [&] { return set_period_filter(driver, wait, masa_str); }, filters, close_panel);
    // A period that was not chosen ends here, before the refresh, so no rows of another period are
    // taken for it.
    if (!chosen.chosen) return false;
    refresh_table(driver, wait);
    // Comes after the refresh, since the rows drawn before it may still belong to the earlier
    // filter.
    return saksi_baris(masa_str, chosen, [&] {
        return baris_sesuai_masa(portal::teks_kolom(driver, "Masa Akhir"), masa_str);
    });
}

void jalankan_download_pdf_a1(const std::string& tahun, const std::vector<std::string>& list_bulan,
                              const CallbackFinish& callback_finish) {
    jalankan_misi_download(make_slots(tahun), list_bulan, callback_finish);
}

}  // namespace pellum::modules::pdf_a1
