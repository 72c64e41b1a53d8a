/*
 * Downloads the PDFs of approved output invoices, month by month, through the shared download
 * mission. Unlike a list filtered by one period text, this one needs three filters, so the year is
 * captured in the slots and handed to pilih_masa beside the month. There the year, status and
 * month are set in turn, read back from the page and checked together before the list is
 * refreshed. Most steps log their own failure and go on, which makes that check, and the look at
 * the rows after it, the place where a wrong filter is caught.
 */
#include "modules/pdf_faktur_keluaran.h"

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/period_check.h"
#include "modules/session_guard.h"
#include "modules/slip_profile_slots.h"
#include "modules/status_choice.h"
#include "platform/clock.h"
#include "portal/downloaded_files.h"
#include "portal/filter_state.h"
#include "portal/table_column.h"
#include "portal/locator_fallback.h"
#include "portal/xpath_text.h"
#include "services/log.h"
#include "webdriver/errors.h"
#include "webdriver/keys.h"

namespace pellum::modules::pdf_faktur_keluaran {
namespace {

using webdriver::By;

constexpr const char* kScriptClick = "arguments[0].click();";
constexpr const char* kYearInput = "//*[@id='filterTaxInvoiceYear']//input";
// Steps up from the trigger to its parent, because the chosen statuses are shown beside the
// trigger and not in it.
constexpr const char* kStatusList = "//div[contains(@class, 'p-multiselect-trigger')]/..";
constexpr const char* kMonthDropdown = "//p-dropdown[.//input[@placeholder='Pilih Masa Pajak']]";

// Where the dropdown draws no input holding its placeholder, its host carries it.
std::string month_dropdown() {
    // Serves two uses: pick_month appends the path of the trigger to it, and the Masa check reads
    // the dropdown through it.
    return portal::xpath_either(kMonthDropdown, portal::xpath_dropdown_with_placeholder("Pilih Masa Pajak"));
}

std::string clean(const std::string& text) { return portal::bersihkan_nama_file(std::string_view(text)); }

SlipDownloadProfile make_profile() {
    SlipDownloadProfile p;
    // Fourth and sixth column, counted from 1; the stem receives them as cells[0] and cells[1].
    p.cells = {".//td[4]", ".//td[6]"};
    // The period here is the month alone, so the year is a part of its own: "Maret", "2025", "A"
    // and "B" give "Maret - 2025 - A - B". Without it, the same month of two years could not be
    // told apart by name.
    p.stem = [](const std::string& masa, const std::string& tahun, const std::vector<std::string>& cells) {
        return clean(masa) + " - " + tahun + " - " + clean(cells[0]) + " - " + clean(cells[1]);
    };
    // Row 3 of March 2025 becomes "FakturKeluaran_Maret_2025_Baris3", which needs no cell text.
    p.fallback_stem = [](const std::string& masa, const std::string& tahun, int row) {
        return "FakturKeluaran_" + masa + "_" + tahun + "_Baris" + std::to_string(row);
    };
    p.record_cell = 1;
    use_short_row_lines(p);
    p.waits_for_component_overlay = false;
    // Two different counts: row and total belong to the current page, obtained to the whole run.
    // Row 3 of 10 with 23 files so far reads "ke-3/10", then 23.
    p.progress_text = [](const std::string& masa, int row, int total, int obtained) {
        return "Download Faktur Keluaran (" + masa + ") - Hal ini: ke-" + std::to_string(row) + "/" +
               std::to_string(total) + ".\nTotal sukses keseluruhan: " + std::to_string(obtained);
    };
    return p;
}

void reset_filters(webdriver::Session& driver) {
    services::catat_log("Mereset Filter...", "INFO");
    // A failed reset is only a warning; the choice goes on and the filters are judged by what they
    // show.
    guarded_logged(
        [&] {
            driver.execute(kScriptClick, {driver.find(By::xpath("//button[.//span[contains(@class, 'pi-filter-slash')]]"))});
            platform::pause_seconds(2);
        },
        "Gagal Reset Filter: ", "WARN");
}

void enter_year(webdriver::BrowserWait& wait, const std::string& tahun) {
    guarded_logged(
        [&] {
            const auto input = wait.until_clickable(By::xpath(kYearInput));
            input.click();
            platform::pause_seconds(0.5);
            // Selects the old year so that the next key removes it. Delete is sent in a call of
            // its own because WebDriver holds Control down until the end of a call, and it would
            // otherwise arrive as Control+Delete.
            input.send_keys(std::string(webdriver::keys::CONTROL) + "a");
            platform::pause_seconds(0.1);
            input.send_keys(webdriver::keys::DELETE);
            platform::pause_seconds(0.2);
            // One key at a time with a pause after each, so the field can handle every digit:
            // "2025" goes in as 2, 0, 2, 5 over about 0.8 seconds.
            for (char c : tahun) {
                input.send_keys(std::string(1, c));
                platform::pause_seconds(0.2);
            }
            // Moves the focus out of the field, so that an input which takes over its value on
            // leaving does so before the next filter is touched.
            input.send_keys(webdriver::keys::TAB);
            // Reached when all keys were sent without an exception. Whether the field holds the
            // year is for the Tahun check to tell.
            services::catat_log("Input Tahun Berhasil (Target ID): " + tahun, "INFO");
        },
        "Gagal input Tahun: ", "ERR");
}

// Ticks APPROVED only when it is not ticked already: a second click would untick it.
void tick_approved(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    try {
        const auto box =
            wait.until_clickable(By::xpath("//li[contains(., 'APPROVED')]//div[contains(@class, 'p-checkbox-box')]"));
        // A box without a class attribute counts as not ticked, since value_or turns it into an
        // empty text.
        if (box.attribute("class").value_or("").find("p-highlight") == std::string::npos)
            driver.execute(kScriptClick, {box});
        services::catat_log("Status APPROVED dipilih.", "OK");
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        // The failure is not passed on, so set_status still closes the panel; the missing tick
        // then shows in the Status check.
        services::catat_log("Gagal centang APPROVED", "WARN");
    }
}

// By script: a native click lands on the body's centre, which can be an item of
// the open list (ticking a status the list was not asked for).
void close_open_panel(webdriver::Session& driver) {
    // Lets its exceptions out; both callers run it inside a guard of their own.
    driver.execute(kScriptClick, {driver.find(By::tag_name("body"))});
}

void set_status(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    guarded_logged(
        [&] {
            services::catat_log("Setting Status...", "INFO");
            // The panel must be open before the checkbox can be found, and closed again before the
            // month dropdown is used, hence the order of these steps.
            driver.execute(kScriptClick, {driver.find(By::xpath("//div[contains(@class, 'p-multiselect-trigger')]"))});
            platform::pause_seconds(1);
            tick_approved(driver, wait);
            close_open_panel(driver);
        },
        "Gagal set Status: ", "WARN");
}

bool pick_month(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str) {
    // The result of the guard is the result of the whole choice: false when the dropdown or the
    // month could not be clicked.
    return guarded_logged(
        [&] {
            const auto trigger = By::xpath(month_dropdown() + "//div[contains(@class, 'p-dropdown-trigger')]");
            driver.execute(kScriptClick, {driver.find(trigger)});
            platform::pause_seconds(0.5);
            wait.until_clickable(By::xpath(portal::xpath_li_containing(masa_str))).click();
        },
        "Gagal set Bulan " + masa_str + ": ", "SKIP");
}

void refresh_list(webdriver::Session& driver) {
    services::catat_log("Refreshing...", "EXEC");
    guarded_logged(
        [&] {
            driver.execute(kScriptClick, {driver.find(By::xpath("//button[.//span[contains(@class, 'pi-refresh')]]"))});
            platform::pause_seconds(3);
        },
        "Gagal Refresh: ", "WARN");
}

DownloadMissionSlots make_slots(const std::string& tahun) {
    DownloadMissionSlots s;
    s.start_lines = {{"Misi: Download PDF Faktur Keluaran", "INIT"}};
    s.telegram_start = "🚀 *MISI DIMULAI*\nDownload PDF Faktur Keluaran (Tahun " + tahun + ").";
    s.progress_browser = "Sedang membuka browser dan login Coretax...";
    s.wait_timeout_seconds = 15;
    s.page_url = config::settings().PORTAL_BASE_URL + "/e-invoice-portal/id-ID/output-tax";
    // The month stays without its year, since the dropdown lists months only and the year has a
    // field of its own.
    s.period_label = [](const std::string& month) { return month; };
    s.period_start = [tahun](const std::string& masa) {
        services::catat_log("=== Proses Masa: " + masa + " " + tahun + " ===", "LOOP");
        config::set_progress_text("Sedang memproses Masa Pajak: " + masa + "...");
    };
    // The year is captured by copy, as the slot's signature has room for the period only and the
    // slot is called after this function has returned.
    s.select_period = [tahun](webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa) {
        return pilih_masa(driver, wait, masa, tahun);
    };
    s.page_start = [](int hal, const std::string& masa) {
        services::catat_log("Hal " + std::to_string(hal) + " (" + masa + ")", "INFO");
        config::set_progress_text("Membaca Halaman " + std::to_string(hal) + " (" + masa + ")...");
    };
    gunakan_profil(s, profil(), tahun);
    s.no_data_text = [](const std::string&) { return std::string("Data kosong/selesai."); };
    s.next_button_xpath = "//button[contains(@class, 'p-paginator-next')]";
    s.scroll_next_and_wait_overlays = false;
    s.period_error_prefix = [](const std::string& masa) { return "Err " + masa + ": "; };
    s.done_line = [](int total) { return "Selesai Semua. Total PDF: " + std::to_string(total); };
    s.done_progress = "Misi Faktur Keluaran Selesai.";
    // This mission sets a closing notice where it has no recap to hand over to.
    s.done_telegram = [](int total) {
        return "✅ *MISI SELESAI*\nDownload PDF Faktur Keluaran telah rampung! (" + std::to_string(total) +
               " file berhasil diunduh).";
    };
    s.cancel_line = "Misi dibatalkan.";
    s.cancel_progress = "Dibatalkan User.";
    s.system_error_prefix = "System Error: ";
    s.system_error_telegram_prefix = "❌ *SISTEM ERROR*\nMisi Faktur Keluaran terhenti karena:\n";
    return s;
}

}  // namespace

const SlipDownloadProfile& profil() {
    // One profile for the life of the program, built at the first call; the reference given out
    // stays valid.
    static const SlipDownloadProfile profile = make_profile();
    return profile;
}

bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str,
                const std::string& tahun) {
    // The reset comes first because it would clear whatever was set before it. The month comes
    // last and alone decides the return value; the year and the status answer through the checks
    // below. All of it is repeated on a second try, the reset included.
    const auto choose = [&] {
        reset_filters(driver);
        // A year that could not be entered shows in the check below, which tries the
        // month once more and then skips it: its PDFs would be named with a year they
        // may not belong to.
        enter_year(wait, tahun);
        set_status(driver, wait);
        return pick_month(driver, wait, masa_str);
    };
    const auto shown = [&](const std::string& xpath) { return portal::baca_filter(driver, xpath); };
    // The year must match exactly, while the month needs only to be contained in what the dropdown
    // shows. Each entry reads the page when it is called, so a second try is judged by fresh
    // values.
    const std::vector<ShownFilter> filters = {
        {"Tahun", [&] { return portal::cocok_persis(shown(kYearInput), tahun); }},
        // Another status ticked beside APPROVED lists invoices that are not approved.
        {"Status", [&] { return statuses_match(shown(kStatusList), {"APPROVED"}); }},
        {"Masa", [&] { return portal::cocok_memuat(shown(month_dropdown()), masa_str); }}};
    const auto close_panel = [&] { guarded([&] { close_open_panel(driver); }); };
    const auto chosen = pilih_lalu_periksa(masa_str + " " + tahun, choose, filters, close_panel);
    // Leaves before the refresh, so the list is not loaded for filters that were not confirmed.
    if (!chosen.chosen) return false;
    refresh_list(driver);
    services::catat_log("Menunggu Tabel...", "WAIT");
    // The rows are read right after this; without the pause the table could still hold those of
    // the earlier filter.
    platform::pause_seconds(3);
    // An invoice's date is its period's witness, its status the status filter's.
    return saksi_baris(masa_str + " " + tahun, chosen, [&] {
        const auto statuses = portal::teks_kolom(driver, "Status");
        // A column that could not be read proves nothing, so it does not count as a match.
        if (!statuses) return false;
        // One other status is enough to refuse: two approved rows and one of another status give
        // false. With no rows the loop passes and the date column decides.
        for (const auto& status : *statuses)
            if (portal::bentuk_pencarian(status) != "approved") return false;
        // The rows carry a date, so the month is compared together with its year, as in "Maret
        // 2025"; the month alone would let another year through.
        return baris_sesuai_masa(portal::teks_kolom(driver, "Tanggal"), masa_str + " " + tahun);
    });
}

void jalankan_download_pdf_faktur_keluaran(const std::string& tahun, const std::vector<std::string>& list_bulan,
                                           const CallbackFinish& callback_finish) {
    jalankan_misi_download(make_slots(tahun), list_bulan, callback_finish);
}

}  // namespace pellum::modules::pdf_faktur_keluaran
