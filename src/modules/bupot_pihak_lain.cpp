#include "modules/bupot_pihak_lain.h"

#include <memory>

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
#include "portal/filters.h"
#include "portal/table_column.h"
#include "portal/locator_fallback.h"
#include "portal/xpath_text.h"
#include "services/log.h"
#include "webdriver/errors.h"
#include "webdriver/keys.h"

namespace pellum::modules::bupot_pihak_lain {
namespace {

using webdriver::By;

constexpr const char* kScriptClick = "arguments[0].click();";
constexpr const char* kScrollToMiddle = "arguments[0].scrollIntoView({block: 'center'});";
constexpr const char* kSlipType = "//*[@id='JenisBuktiPotong']";
// Through `inputId` the id sits on the input itself.
constexpr const char* kTaxYear = "(//*[@id='TaxYear']//input | //input[@id='TaxYear'])[1]";
constexpr const char* kTaxPeriod = "//*[@id='TaxPeriod']";
constexpr const char* kTaxPeriodTrigger = "//*[@id='TaxPeriod']/div/div[2]/span";
constexpr const char* kSlipTypeLabel = "//label[contains(., 'Jenis Bukti Potong')]/following::*[1]";
// The year is written, not typed: the field takes it from the two bubbling events.
constexpr const char* kInjectYear =
    "arguments[0].value = arguments[1];\n"
    "arguments[0].dispatchEvent(new Event('input', { bubbles: true }));\n"
    "arguments[0].dispatchEvent(new Event('change', { bubbles: true }));";

std::string clean(const std::string& text) { return portal::bersihkan_nama_file(std::string_view(text)); }

SlipDownloadProfile make_profile() {
    SlipDownloadProfile p;
    p.cells = {".//td[2]", ".//td[3]", ".//td[4]", ".//td[7]"};
    p.stem = [](const std::string&, const std::string&, const std::vector<std::string>& cells) {
        return clean(cells[0]) + " - " + clean(cells[1]) + " - " + clean(cells[2]) + " - " + clean(cells[3]);
    };
    p.fallback_stem = [](const std::string& masa, const std::string&, int row) {
        return "BupotPihakLain_" + masa + "_Baris" + std::to_string(row);
    };
    p.record_cell = 1;
    use_short_row_lines(p);
    p.waits_for_component_overlay = true;
    p.progress_text = [](const std::string& masa, int row, int total, int obtained) {
        return "Download Bupot Pihak Lain (" + masa + ") - Hal ini: ke-" + std::to_string(row) + "/" +
               std::to_string(total) + ".\nTotal sukses: " + std::to_string(obtained);
    };
    return p;
}

void scroll_to_middle(webdriver::Session& driver, const webdriver::Element& element) {
    driver.execute(kScrollToMiddle, {element});
    platform::pause_seconds(0.5);
}

// A plain click, and a script click when the plain one is refused.
void click_either_way(webdriver::Session& driver, const webdriver::Element& element) {
    try {
        element.click();
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        driver.execute(kScriptClick, {element});
    }
}

// By script: a native click lands on the body's centre, which can be an item of
// the open list.
void close_open_panel(webdriver::Session& driver) {
    guarded([&] { driver.execute(kScriptClick, {driver.find(By::tag_name("body"))}); });
}

// The slip-type dropdown: at its id, which the page gives its host or, through
// `inputId`, its focus input, else after its label.
std::string slip_type_dropdown() {
    return "(" + portal::xpath_component(kSlipType) + " | " + portal::xpath_component(kSlipTypeLabel) + ")[1]";
}

void open_slip_type_list(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    const auto trigger =
        wait.until_clickable(By::xpath(slip_type_dropdown() + "//div[contains(@class, 'p-dropdown-trigger')]"));
    scroll_to_middle(driver, trigger);
    driver.execute(kScriptClick, {trigger});
    platform::pause_seconds(0.5);
}

// A label drawn without text is read from the option its opened list marks
// selected.
bool slip_type_shown(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    auto shown = portal::baca_filter(driver, slip_type_dropdown());
    if (!shown.readable) {
        guarded([&] {
            portal::tunggu_panel_tertutup(wait);  // a list opened while its last panel leaves does not open
            open_slip_type_list(driver, wait);
            portal::tunggu_panel_terbuka(wait);
            shown = portal::baca_filter(driver, slip_type_dropdown());
        });
        close_open_panel(driver);
        guarded([&] { portal::tunggu_panel_tertutup(wait); });
    }
    return portal::cocok_memuat(shown, "BPPU") == portal::FilterMatch::sesuai;
}

// The type is chosen through the dropdown's own trigger: its host element does
// not take a click. A type shown already is left as it is.
void choose_slip_type(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    if (slip_type_shown(driver, wait)) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) close_open_panel(driver);
        open_slip_type_list(driver, wait);
        // An option clicked while its panel still opens leaves the panel on the
        // page after the component took it for closed.
        portal::tunggu_panel_terbuka(wait);
        driver.execute(kScriptClick, {wait.until_clickable(By::xpath("//li[contains(., 'BPPU')]"))});
        platform::pause_seconds(0.8);
        if (slip_type_shown(driver, wait)) return;
    }
    close_open_panel(driver);
    throw std::runtime_error("pilihan BPPU tidak terpasang pada Jenis Bukti Potong");
}

bool year_shown(webdriver::Session& driver, const std::string& tahun) {
    return portal::cocok_persis(portal::baca_filter(driver, kTaxYear), tahun) == portal::FilterMatch::sesuai;
}

void write_tax_year(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& tahun) {
    services::catat_log("Setup Awal: Tembak Tahun Pajak -> " + tahun, "INFO");
    const auto input = wait.until_present(By::xpath(kTaxYear));
    scroll_to_middle(driver, input);
    driver.execute(kInjectYear, {input, tahun});
    // A number field holds a written value only once it loses the focus; until
    // then the list is searched with the year it held before.
    input.send_keys(webdriver::keys::TAB);
    platform::pause_seconds(1.0);
    if (!year_shown(driver, tahun))
        throw std::runtime_error("kolom Tahun Pajak tidak menerima " + tahun);
    services::catat_log("Tahun Pajak " + tahun + " Berhasil Terkunci.", "SUCCESS");
}

void pick_tax_period(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& bulan_saja) {
    // The host's trigger where the id sits on the host, else the component's own
    // (through `inputId` the id sits on its focus input).
    const auto trigger = portal::until_first_clickable(
        wait, portal::dropdown_opener(kTaxPeriodTrigger, portal::xpath_component(kTaxPeriod)));
    scroll_to_middle(driver, trigger);
    driver.execute(kScriptClick, {trigger});
    platform::pause_seconds(0.5);
    // Without the filter box the item is looked for in the whole list.
    guarded(
        [&] {
            const auto box = wait.until_visible(By::xpath(
                "//div[contains(@class, 'p-dropdown-panel')]//input[contains(@class, 'p-dropdown-filter')]"));
            box.clear();
            box.send_keys(bulan_saja);
            platform::pause_seconds(0.5);
        });
    driver.execute(kScriptClick, {wait.until_clickable(By::xpath(xpath_dropdown_item(bulan_saja)))});
    platform::pause_seconds(1.0);
    close_open_panel(driver);
    platform::pause_seconds(0.5);
}

void press_search(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    services::catat_log("Klik Tombol Cari...", "EXEC");
    const auto button = wait.until_present(By::id("search"));
    scroll_to_middle(driver, button);
    click_either_way(driver, button);
    platform::pause_seconds(1.0);
    tunggu_loading_hilang(wait);
    platform::pause_seconds(1.5);
}

void refresh_table(webdriver::Session& driver, webdriver::BrowserWait& wait) {
    const auto button = wait.until_present(By::xpath("//button[.//span[contains(@class, 'pi-refresh')]]"));
    scroll_to_middle(driver, button);
    click_either_way(driver, button);
    platform::pause_seconds(1.0);
    tunggu_loading_hilang(wait);
    platform::pause_seconds(2.0);
}

DownloadMissionSlots make_slots(const std::string& tahun) {
    auto setup = std::make_shared<FilterSetup>();
    DownloadMissionSlots s;
    s.start_lines = {{"Misi: Download Bupot Pihak Lain", "INIT"}};
    s.telegram_start = "🚀 *MISI DIMULAI*\nDownload PDF Bupot Pihak Lain (Tahun " + tahun + ").";
    s.progress_browser = "Sedang membuka browser dan login Coretax...";
    s.wait_timeout_seconds = 15;
    s.page_url = config::settings().PORTAL_BASE_URL + "/withholding-slips-portal/id-ID/my-withholding-slips";
    s.period_label = [tahun](const std::string& month) { return month + " " + tahun; };
    s.before_period = [tahun, setup](webdriver::Session& driver, webdriver::BrowserWait& wait) {
        if (!setup->sudah_klik_cari_awal) setup_filter_awal(driver, wait, tahun, *setup);
        return setup->jenis_terpilih;
    };
    s.period_start = [](const std::string& masa) {
        services::catat_log("=== Proses Masa: " + masa + " ===", "LOOP");
        config::set_progress_text("Sedang memproses Masa Pajak: " + masa + "...");
    };
    s.select_period = [tahun, setup](webdriver::Session& driver, webdriver::BrowserWait& wait,
                                     const std::string& masa) { return pilih_masa(driver, wait, masa, tahun, *setup); };
    s.page_start = [](int hal, const std::string& masa) {
        services::catat_log("Hal " + std::to_string(hal) + " (" + masa + ")", "INFO");
        config::set_progress_text("Membaca Halaman " + std::to_string(hal) + " (" + masa + ")...");
    };
    gunakan_profil(s, profil(), tahun);
    s.no_data_text = [](const std::string&) { return std::string("Data kosong/selesai."); };
    s.next_button_xpath = "//button[contains(@class, 'p-paginator-next')]";
    s.scroll_next_and_wait_overlays = false;
    s.period_error_prefix = [](const std::string& masa) { return "Err Loop Masa " + masa + ": "; };
    // The reload forgets the filters: the next period sets them up again.
    s.after_period_recovery = [setup] { *setup = FilterSetup{}; };
    s.done_line = [](int total) { return "Selesai Semua. Total PDF didownload: " + std::to_string(total); };
    s.done_progress = "Misi PDF Bupot Pihak Lain Selesai.";
    s.cancel_line = "Misi dibatalkan.";
    s.cancel_progress = "Dibatalkan User.";
    s.system_error_prefix = "System Error: ";
    s.system_error_telegram_prefix = "❌ *SISTEM ERROR*\nMisi PDF Bupot Pihak Lain terhenti karena:\n";
    s.hand_over = hand_over_to_bupot_recap;
    return s;
}

}  // namespace

const SlipDownloadProfile& profil() {
    static const SlipDownloadProfile profile = make_profile();
    return profile;
}

std::string xpath_dropdown_item(const std::string& text) {
    if (text.empty()) return "//li[false()]";
    return "//li[contains(@class, 'p-dropdown-item') and contains(., " + portal::xpath_literal(text) + ")]";
}

void setup_filter_awal(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& tahun,
                       FilterSetup& setup) {
    services::catat_log("Set Filter Jenis Withholding...", "INFO");
    // Without the type every type's slips would be downloaded and recapped: the
    // periods stop instead.
    setup.jenis_terpilih = guarded([&] { choose_slip_type(driver, wait); }, [](const std::exception& e) {
        services::catat_log(std::string("Gagal inisialisasi filter awal: ") + e.what() +
                                ". Jenis BPPU tidak terpilih, proses masa dihentikan.",
                            "ERR");
    });
    if (!setup.jenis_terpilih) return;
    setup.tahun_terpasang =
        guarded_logged([&] { write_tax_year(driver, wait, tahun); }, "Gagal bypass input Tahun Pajak: ", "WARN");
    setup.sudah_klik_cari_awal = true;
}

bool pilih_masa(webdriver::Session& driver, webdriver::BrowserWait& wait, const std::string& masa_str,
                const std::string& tahun, FilterSetup& setup) {
    const std::string bulan_saja = masa_str.substr(0, masa_str.find(' '));
    services::catat_log("Set Masa Pajak -> " + bulan_saja, "INFO");
    const auto choose = [&] {
        if (guarded_logged([&] { pick_tax_period(driver, wait, bulan_saja); }, "Gagal set Masa " + masa_str + ": ",
                           "SKIP"))
            return true;
        // A list left open would be closed, not opened, by the next month's click on its trigger.
        close_open_panel(driver);
        return false;
    };
    // The list is searched with whatever year its field holds: a period is read only
    // under its own year. A field the set-up could not write may still show the
    // value written into it, which the list never received.
    const std::vector<ShownFilter> filters = {
        {"Masa", [&] { return portal::cocok_memuat(portal::baca_filter(driver, kTaxPeriod), bulan_saja); }},
        {"Tahun", [&] {
             if (!setup.tahun_terpasang) return portal::FilterMatch::lain;
             return portal::cocok_persis(portal::baca_filter(driver, kTaxYear), tahun);
         }}};
    const auto before_retry = [&] {
        close_open_panel(driver);
        // A year lost since the set-up is written again; one the set-up could not write is not.
        if (setup.tahun_terpasang && !year_shown(driver, tahun))
            setup.tahun_terpasang = guarded([&] { write_tax_year(driver, wait, tahun); });
    };
    const auto chosen = pilih_lalu_periksa(masa_str, choose, filters, before_retry);
    if (!chosen.chosen) return false;
    if (guarded_logged([&] { press_search(driver, wait); }, "Gagal Klik Tombol Cari pada Masa " + masa_str + ": ",
                       "WARN")) {
        setup.sudah_dicari = true;
    } else if (setup.sudah_dicari) {
        // The refresh loads the last search again: its slips would be counted under this month.
        services::catat_log("Tabel masih memuat pencarian masa sebelumnya untuk " + masa_str + ", masa dilewati.",
                            "SKIP");
        return false;
    }
    services::catat_log("Refresh Tabel...", "EXEC");
    guarded_logged([&] { refresh_table(driver, wait); }, "Gagal Klik Icon Refresh Tabel: ", "WARN");
    if (!saksi_baris(masa_str, chosen,
                     [&] { return baris_sesuai_masa(portal::teks_kolom(driver, "Masa Pajak"), bulan_saja + " " + tahun); }))
        return false;
    services::catat_log("Menunggu Tabel Siap...", "WAIT");
    return true;
}

void jalankan_download_bupot_pihak_lain(const std::string& tahun, const std::vector<std::string>& list_bulan,
                                        const CallbackFinish& callback_finish) {
    jalankan_misi_download(make_slots(tahun), list_bulan, callback_finish);
}

}  // namespace pellum::modules::bupot_pihak_lain
