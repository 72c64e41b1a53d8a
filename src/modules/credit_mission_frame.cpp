#include "modules/credit_mission_frame.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/credit_number.h"
#include "modules/credit_period.h"
#include "modules/mission_ending.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/browser_startup.h"
#include "portal/filter_state.h"
#include "portal/filters.h"
#include "portal/login.h"
#include "portal/navigation.h"
#include "portal/popups.h"
#include "portal/value_entry.h"
#include "portal/waits.h"
#include "services/log.h"
#include "telegram/markdown.h"
#include "telegram/telegram.h"
#include "webdriver/errors.h"

namespace pellum::modules::credit_process {
namespace {

using portal::BrowserSession;
using portal::BrowserWait;
using portal::By;

constexpr const char* kScriptScrollCentre = "arguments[0].scrollIntoView({block: 'center', inline: 'nearest'});";
constexpr double kWaitSeconds = 10;

void scroll_and_click(BrowserSession& driver, const portal::Element& element) {
    driver.execute(kScriptScrollCentre, {element});
    // Half a second for the scroll and any layout shift to settle before the script click.
    platform::pause_seconds(0.5);
    portal::klik_script(driver, element);
}

// Both time points must come from the same Clock, so callers take `mark` from platform::use as
// well.
double seconds_since(platform::Clock::time_point mark) {
    return std::chrono::duration<double>(platform::use<platform::Clock>().now() - mark).count();
}

// Whether the row's detail form is open; the row-failure handling goes back from
// an open form and reloads the list otherwise. The period cell of the row whose
// edit button was clicked witnesses the record's period where the form shows none.
struct RowState {
    bool sudah_masuk_detail = false;
    std::string periode_baris;
};

// The text of the cell under the column headed "Masa" in the button's row; empty
// when the table has no such column.
constexpr const char* kRowPeriod = R"(
    const row = arguments[0].closest('tr');
    const table = row && row.closest('table');
    if (!table || !table.tHead) return '';
    const heads = Array.from(table.tHead.rows[0].cells);
    for (let i = 0; i < heads.length; i++) {
      if (heads[i].textContent.trim().toLowerCase().indexOf('masa') !== 0) continue;
      return row.cells[i] ? row.cells[i].innerText.trim() : '';
    }
    return '';)";

std::string row_period(BrowserSession& driver, const portal::Element& button) {
    const auto text = driver.execute(kRowPeriod, {button});
    return text.is_string() ? text.get<std::string>() : std::string();
}

bool open_detail(const CreditPage& page, BrowserSession& driver, BrowserWait& wait, const std::string& nomor,
                 RowState& state) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            if (const auto button = page.edit_button(driver, nomor)) {
                state.periode_baris = row_period(driver, *button);
                scroll_and_click(driver, *button);
            } else if (!page.waits_without_edit_button)
                throw std::runtime_error("Tombol edit tidak ditemukan");
            if (!portal::tunggu_detail_siap(driver, wait, page.detail_field_xpath)) {
                services::catat_log(page.detail_retry_text, "WARN");
                driver.refresh();
                platform::pause_seconds(3);
                continue;
            }
            wait.until_visible(By::xpath(page.label_tahun_xpath));
            state.sudah_masuk_detail = true;
            return true;
        } catch (const webdriver::SessionGoneError&) {
            throw;
        } catch (const std::exception&) {
            platform::pause_seconds(1);
        }
    }
    return false;
}

// The form that opened must be this row's: the edit button of the first row
// stands in when no row shows the number, and a number filter that did not
// take would let another document be credited.
void check_detail_number(BrowserSession& driver, const CreditPage& page, const std::string& nomor) {
    // The property holds what the input currently contains, which the HTML attribute need not
    // reflect. A non-string result is treated as an empty number.
    const auto shown = driver.find(By::xpath(page.detail_field_xpath)).property("value");
    const std::string number = shown.is_string() ? trimmed(shown.get<std::string>()) : std::string();
    if (number.empty()) throw std::runtime_error("Detail yang terbuka tanpa nomor, bukan " + nomor);
    // Compares by key, so "010.000-24.123" matches "01000024123", while the shorter "01000024" is
    // rejected and the row fails before anything on the form is changed.
    if (!same_number(nomor, number))
        throw std::runtime_error("Detail yang terbuka bernomor " + number + ", bukan " + nomor);
}

// A number can repeat across periods: the form must be of the source period too.
void check_detail_period(BrowserSession& driver, const CreditPage& page, const std::string& masa,
                         const RowState& state) {
    if (page.detail_period_xpath.empty()) return;
    std::string shown = portal::baca_filter(driver, page.detail_period_xpath).text;
    if (shown.empty() && !state.periode_baris.empty()) {
        services::catat_log("Masa di detail tidak terbaca; masa baris dipakai: " + state.periode_baris, "INFO");
        shown = state.periode_baris;
    }
    if (const auto why = period_mismatch(shown, masa); !why.empty())
        throw std::runtime_error("Detail yang terbuka " + why);
}

// Every row starts from the list: Back from the page the row left open, then
// the list's address when Back did not get there.
void return_to_list(BrowserSession& driver, const std::string& url) {
    // The comparison is exact: an address that differs only by a query string still goes through
    // Back and the forced navigation.
    if (driver.current_url() == url) return;
    driver.back();
    portal::navigasi_paksa(driver, url);
}

bool click_action(BrowserSession& driver, BrowserWait& wait, bool is_uncredit) {
    // Tried in order, the accessible label first and the visible text second. Each candidate gets
    // its own wait of up to kWaitSeconds, so a page with neither button takes about 20 seconds to
    // return false.
    const std::vector<std::string> xpaths_target =
        is_uncredit ? std::vector<std::string>{"//button[@aria-label='Uncredit']",
                                               "//button[contains(., 'Tidak Dikreditkan')]"}
                    : std::vector<std::string>{"//button[@aria-label='Credit']", "//button[contains(., 'Kredit')]"};
    for (const auto& xpath : xpaths_target) {
        try {
            scroll_and_click(driver, wait.until_clickable(By::xpath(xpath)));
            return true;
        } catch (const webdriver::SessionGoneError&) {
            throw;
        } catch (const std::exception&) {
        }
    }
    return false;
}

// The guarded part of one row; true when the portal accepted the action.
bool process_row(const CreditPage& page, BrowserSession& driver, BrowserWait& wait, const CreditSheet& sheet,
                 int row, const std::string& nomor, RowState& state) {
    if (!page.list_address_mark.empty() && driver.current_url().find(page.list_address_mark) == std::string::npos)
        portal::navigasi_paksa(driver, page.url);
    page.enter_filters(driver, wait, sheet, row, nomor);
    portal::klik_refresh_eksekusi(driver);
    try {
        wait.until_present(By::xpath("//tbody/tr"));
    } catch (const webdriver::TimeoutError&) {
        services::catat_log(page.not_found_text, "SKIP");
        return false;
    }
    if (page.pause_when_rows_shown) platform::pause_seconds(1);

    if (!open_detail(page, driver, wait, nomor, state)) {
        if (!page.detail_failure_text.empty()) throw std::runtime_error(page.detail_failure_text);
        services::catat_log("Gagal masuk detail.", "RETRY");
        return_to_list(driver, page.url);
        return false;
    }
    platform::pause_seconds(0.5);
    check_detail_number(driver, page, nomor);
    check_detail_period(driver, page, sheet.cell(row, "MasaAsal"), state);

    const std::string tahun_tujuan = sheet.cell(row, "TahunTujuan");
    if (!is_empty_cell(tahun_tujuan))
        portal::isi_nomor_manual_aman(driver, wait, page.label_tahun_xpath + "/following::input[1]", tahun_tujuan);
    portal::ubah_masa_label(driver, wait, page.label_masa_xpath, sheet.cell(row, "MasaTujuan"));

    const bool is_uncredit = lower_case(sheet.cell(row, "Aksi")).find("tidak") != std::string::npos;
    portal::set_notices_aside(driver);
    if (!click_action(driver, wait, is_uncredit)) {
        services::catat_log("Gagal Klik Tombol Aksi", "WARN");
        portal::handle_popup_dan_back(driver);
        return false;
    }
    // Only what the portal said it accepted counts.
    const auto answer = portal::handle_popup_dan_back(driver, wait);
    if (answer.accepted) return true;
    services::catat_log(
        "Err " + nomor + ": " + (answer.notice.empty() ? "Tidak ada notifikasi berhasil dari portal" : answer.notice),
        "ERR");
    portal::navigasi_paksa(driver, page.url);
    return false;
}

EndingTexts ending_texts(const CreditPage& page) { return {page.mission, progress_base(page.done_progress)}; }

void run_rows(const CreditPage& page, const CreditSheet& sheet, std::unique_ptr<BrowserSession>& driver,
              const config::UserStopMark& stop) {
    const auto& settings = config::settings();
    const int total_data = sheet.total_data();
    telegram::kirim_telegram(page.telegram_start + std::to_string(total_data) + " baris.");
    config::set_progress_text("Sedang membuka browser dan login Coretax...");

    driver = portal::setup_browser();
    if (!driver) throw std::runtime_error("Browser Chrome tidak dapat dibuka.");
    driver->get(settings.URL_LOGIN);
    BrowserWait wait(*driver, kWaitSeconds);
    portal::login_semi_otomatis(*driver, wait);
    portal::navigasi_paksa(*driver, page.url);

    auto waktu_start = platform::use<platform::Clock>().now();
    int sukses_count = 0;
    for (int row = 0; row < total_data; ++row) {
        if (seconds_since(waktu_start) > settings.BATAS_WAKTU_REFRESH) {
            driver->refresh();
            platform::pause_seconds(5);
            waktu_start = platform::use<platform::Clock>().now();
        }
        const std::string nomor = trimmed(sheet.cell(row, "NomorFaktur"));
        const int n = row + 1;
        services::catat_log("Item " + std::to_string(n) + "/" + std::to_string(total_data) + ": " + nomor, "PROC");
        config::set_progress_text(page.progress(n, total_data, nomor));
        // A blank number would filter nothing and credit the list's first row.
        if (is_empty_cell(nomor)) {
            services::catat_log("NomorFaktur kosong, baris dilewati.", "SKIP");
            continue;
        }
        RowState state;
        try {
            if (process_row(page, *driver, wait, sheet, row, nomor, state)) ++sukses_count;
        } catch (const webdriver::SessionGoneError&) {
            throw;
        } catch (const std::exception& e) {
            // The user ended the program: what fails now is no fault of the row.
            if (stop.stopped()) throw;
            services::catat_log("Err " + nomor + ": " + e.what(), "ERR");
            if (state.sudah_masuk_detail)
                driver->back();
            else
                driver->refresh();
            platform::pause_seconds(3);
            portal::navigasi_paksa(*driver, page.url);
        }
    }
    const std::string executed = std::to_string(sukses_count) + "/" + std::to_string(total_data) + " data dieksekusi";
    RunResult result;
    result.obtained = sukses_count;
    result.missed.add("baris", total_data - sukses_count);
    const auto ending = decide_ending(result);
    if (ending != Ending::complete) {
        tell_unfinished(ending, ending_texts(page), executed + ", terlewat " + result.missed.text());
        return;
    }
    services::catat_log(page.done_line, "DONE");
    config::set_progress_text(page.done_progress);
    telegram::kirim_telegram(page.done_telegram_prefix + executed + ").");
}

void run_announced(const CreditPage& page, const CreditSheet& sheet, std::unique_ptr<BrowserSession>& driver) {
    const config::UserStopMark stop;
    try {
        run_rows(page, sheet, driver, stop);
    } catch (const std::exception& e) {
        const std::string error = e.what();
        if (ended_by_user(e, stop)) {
            services::catat_log("Misi dibatalkan.", "STOP");
            config::set_progress_text("Dibatalkan User.");
            return;
        }
        services::catat_log("System Error: " + error, "ERR");
        config::set_progress_text("Error Sistem: " + error);
        telegram::kirim_telegram(page.error_telegram_prefix + telegram::escape_markdown(error));
    }
}

// The pointer is null when the workbook was unusable or the browser did not start.
void quit_quietly(std::unique_ptr<BrowserSession>& driver) {
    if (!driver) return;
    try {
        driver->quit();
    } catch (const std::exception&) {
        // A browser that is already gone needs no quitting.
    }
}

}  // namespace

void run_credit_mission(const CreditPage& page, const std::string& file_path, const CallbackFinish& callback_finish) {
    std::unique_ptr<BrowserSession> driver;
    std::error_code ignored;
    if (file_path.empty() || !std::filesystem::is_regular_file(file_path, ignored)) {
        services::catat_log(page.missing_file, "ERROR");
        tell_unfinished(Ending::setup_stopped, ending_texts(page), "file Excel tidak ada");
    } else {
        std::optional<CreditSheet> sheet;
        try {
            sheet = CreditSheet::read(file_path);
        } catch (const std::exception& e) {
            services::catat_log(page.read_failure_prefix + e.what(), "ERR");
            tell_unfinished(Ending::setup_stopped, ending_texts(page), "file Excel tidak dapat dibaca");
        }
        if (sheet) run_announced(page, *sheet, driver);
    }
    quit_quietly(driver);
    if (callback_finish) callback_finish();
}

}  // namespace pellum::modules::credit_process
