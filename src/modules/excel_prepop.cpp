#include "modules/excel_prepop.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/prepop_invoice_pdf.h"
#include "modules/prepop_table.h"
#include "modules/session_guard.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/browser_startup.h"
#include "portal/downloaded_files.h"
#include "portal/export_merge.h"
#include "portal/filters.h"
#include "portal/login.h"
#include "portal/navigation.h"
#include "portal/value_entry.h"
#include "portal/waits.h"
#include "services/log.h"
#include "telegram/telegram.h"
#include "webdriver/errors.h"

namespace pellum::modules::excel_prepop {
namespace {

using portal::By;

constexpr const char* kScrollToCentre = "arguments[0].scrollIntoView({block: 'center'});";
constexpr double kWaitSeconds = 5;
constexpr double kWaitForExportsSeconds = 60;

// Until the output folder holds a finished workbook for every export asked for
// since the mission began, at most 60 s: the portal builds an export before it
// sends it. A page whose export never comes costs the whole wait.
void tunggu_ekspor_tiba(const portal::AwalMisi& awal, int exports_requested) {
    namespace fs = std::filesystem;
    const auto& folder = config::settings().FOLDER_DOWNLOAD;
    auto& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(kWaitForExportsSeconds);
    while (clock.now() < deadline) {
        int arrived = 0;
        bool partial = false;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const auto ext = it->path().extension();
            if (ext == ".crdownload" || ext == ".tmp") partial = true;
            if (ext == ".xlsx" && !awal.workbook_awal.count(it->path())) ++arrived;
        }
        if (!partial && arrived >= exports_requested) return;
        platform::pause_seconds(0.5);
    }
}

const std::vector<std::string> kSemuaBulan{"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                           "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};

std::string error_text(const std::exception& e) { return e.what(); }

// What both missions share: start texts, browser, sign-in, the mission page;
// then the end steps whatever happened: quit, callback, merge.
struct MissionTexts {
    std::string start_line;
    std::string telegram_start;
    std::string page_url;
    std::string error_line_prefix;
    std::string error_telegram_prefix;
};

template <class Body>
void run_mission(const MissionTexts& texts, const CallbackFinish& callback_finish, Body&& body) {
    std::unique_ptr<portal::BrowserSession> driver;
    std::optional<portal::AwalMisi> awal;  // merging needs to know what was there before
    int exports_requested = 0;
    try {
        services::catat_log(texts.start_line, "INIT");
        awal = portal::catat_awal_misi();
        telegram::kirim_telegram(texts.telegram_start);
        config::set_progress_text("Sedang membuka browser dan login Coretax...");
        try {
            // A fresh browser finishes none of an earlier run's downloads.
            portal::lupakan_unduhan_tertunda(config::settings().FOLDER_DOWNLOAD);
            driver = portal::setup_browser();
            if (!driver) throw std::runtime_error("Browser Chrome gagal dibuka.");
            driver->get(config::settings().URL_LOGIN);
            portal::BrowserWait wait(*driver, kWaitSeconds);
            portal::login_semi_otomatis(*driver, wait);
            portal::navigasi_paksa(*driver, texts.page_url);
            body(*driver, wait, exports_requested);
        } catch (const std::exception& e) {
            const std::string failure = e.what();
            if (failure.find("Cancel") != std::string::npos) {
                services::catat_log("Misi dibatalkan.", "STOP");
                config::set_progress_text("Dibatalkan User.");
            } else {
                services::catat_log(texts.error_line_prefix + failure, "ERR");
                config::set_progress_text("Error Sistem: " + failure);
                telegram::kirim_telegram(texts.error_telegram_prefix + failure);
            }
        }
    } catch (...) {
        // Nothing may escape a mission thread; the steps above already reported.
    }
    if (driver) {
        // Quitting the browser ends the exports it is still fetching or writing.
        if (awal) tunggu_ekspor_tiba(*awal, exports_requested);
        try {
            driver->quit();
        } catch (...) {
        }
    }
    try {
        if (callback_finish) callback_finish();
    } catch (...) {
    }
    if (awal) portal::gabungkan_hasil_download(*awal);
}

void set_invoice_status(portal::BrowserSession& driver, portal::BrowserWait& wait) {
    guarded(
        [&] {
            portal::klik_script(
                driver, driver.find(By::xpath("//*[@id=\"filterTaxInvoiceStatus\"]//div[contains(@class, \"p-dropdown\")]")));
            wait.until_clickable(By::xpath("//li[contains(., 'APPROVED')]")).click();
            platform::pause_seconds(0.3);
        },
        [](const std::exception& e) { services::catat_log("Gagal set status APPROVED: " + error_text(e), "WARN"); });
}

void set_invoice_year(portal::BrowserSession& driver, portal::BrowserWait& wait, const std::string& tahun_target) {
    guarded([&] { portal::isi_nomor_manual_aman(driver, wait, "//*[@id=\"filterTaxInvoiceYear\"]//input", tahun_target); },
            [](const std::exception& e) { services::catat_log("Gagal set tahun: " + error_text(e), "WARN"); });
}

// True once the table shows 25 rows per page.
bool set_rows_per_page(portal::BrowserSession& driver, portal::BrowserWait& wait) {
    return guarded(
        [&] {
            services::catat_log("Mengubah tampilan menjadi 25 baris...", "INFO");
            const auto dropdown = wait.until_clickable(By::class_name("p-paginator-rpp-options"));
            driver.execute(kScrollToCentre, {dropdown});
            portal::klik_script(driver, dropdown);
            portal::klik_script(driver, wait.until_clickable(By::xpath("//li[contains(@aria-label, '25') or .='25']")));
            tunggu_loading_hilang(wait);
        },
        [](const std::exception& e) {
            services::catat_log("Gagal set RPP 25 (Gunakan default): " + error_text(e), "WARN");
        });
}

struct InvoiceRun {
    std::string tahun_target;
    bool download_pdf = false;
    bool sudah_set_rpp = false;
    int total_pdf_terunduh = 0;
};

void invoice_pages(portal::BrowserSession& driver, portal::BrowserWait& wait, InvoiceRun& run,
                   const std::string& chunk_str, int& exports_requested) {
    int halaman = _ambil_nomor_halaman_aktif(driver, 1);
    bool more = true;
    while (more) {
        services::catat_log("Download Hal. " + std::to_string(halaman) + " (" + chunk_str + ")...", "LOOP");
        config::set_progress_text("Sedang download Prepop Faktur: " + chunk_str + " (Hal. " + std::to_string(halaman) +
                                  ")...");
        more = false;
        guarded(
            [&] {
                const auto controls = portal::tunggu_data_siap(wait);
                if (!controls) {
                    services::catat_log("Data " + chunk_str + " tidak siap/kosong, lanjut ke masa berikutnya.", "WARN");
                    return;
                }
                portal::klik_script(driver, controls->select_all);
                platform::pause_seconds(0.5);
                portal::klik_script(driver, controls->export_excel);
                ++exports_requested;
                platform::pause_seconds(2.0);
                if (run.download_pdf) {
                    _tunggu_download_aktif_selesai(config::settings().FOLDER_DOWNLOAD, 15);
                    guarded([&] {
                        const auto classes = controls->select_all.attribute("class").value_or("");
                        if (classes.find("p-highlight") == std::string::npos) return;
                        portal::klik_script(driver, controls->select_all);
                        platform::pause_seconds(0.2);
                    });
                    run.total_pdf_terunduh +=
                        proses_pdf_faktur_masukan_halaman(driver, wait, chunk_str, run.tahun_target, halaman);
                }
                const auto [lanjut, berikutnya] = _cek_dan_pindah_halaman_berikutnya(driver, wait, halaman, chunk_str);
                more = lanjut;
                halaman = berikutnya;
            },
            [&](const std::exception& e) {
                services::catat_log("Error halaman " + std::to_string(halaman) + " (" + chunk_str + "): " + e.what(),
                                    "ERR");
            });
    }
}

void invoice_body(portal::BrowserSession& driver, portal::BrowserWait& wait, InvoiceRun& run,
                  const std::vector<std::string>& list_masa_user, int& exports_requested) {
    set_invoice_status(driver, wait);
    set_invoice_year(driver, wait, run.tahun_target);
    for (const auto& chunk : chunks_masa(target_bulan(list_masa_user))) {
        const auto chunk_str = chunk_label(chunk);
        services::catat_log("=== Memproses Masa: " + chunk_str + " ===", "LOOP");
        config::set_progress_text("Sedang memproses filter bulan " + chunk_str + "...");
        portal::force_select_all_months(driver, wait, "filterTaxInvoicePeriod");
        platform::pause_seconds(1.0);
        portal::atur_filter_masa_download(driver, wait, "filterTaxInvoicePeriod", chunk);
        services::catat_log("Filter " + chunk_str + " & Refresh...", "EXEC");
        portal::klik_refresh_eksekusi(driver);
        tunggu_loading_hilang(wait);
        _pastikan_mulai_halaman_pertama(driver, wait);
        if (!run.sudah_set_rpp) run.sudah_set_rpp = set_rows_per_page(driver, wait);
        invoice_pages(driver, wait, run, chunk_str, exports_requested);
    }
    config::set_progress_text("Misi Download Faktur Selesai.");
    if (run.download_pdf) {
        const auto total = std::to_string(run.total_pdf_terunduh);
        services::catat_log("Total PDF Faktur Masukan berhasil diunduh: " + total + " dokumen.", "DONE");
        telegram::kirim_telegram("✅ *MISI SELESAI*\nDownload Prepop Faktur Pajak Masukan (Excel + " + total +
                                 " PDF) telah rampung!");
    } else {
        telegram::kirim_telegram("✅ *MISI SELESAI*\nDownload Prepop Faktur Pajak (Excel) telah rampung!");
    }
}

// The page number and first row the table shows.
std::pair<int, std::string> page_shown(portal::BrowserSession& driver, int halaman) {
    return {_ambil_nomor_halaman_aktif(driver, halaman), _ambil_signature_baris_pertama(driver)};
}

// True once the table shows another page than `before`; false when it stays within the wait.
bool page_moved(portal::BrowserWait& wait, const std::pair<int, std::string>& before) {
    try {
        return wait.until([&](portal::BrowserSession& driver) { return page_shown(driver, before.first) != before; },
                          "the table to show the next page");
    } catch (const webdriver::TimeoutError&) {
        return false;
    }
}

void other_documents_pages(portal::BrowserSession& driver, portal::BrowserWait& wait, const std::string& bulan,
                           int& exports_requested) {
    int halaman = 1;
    bool more = true;
    while (more) {
        services::catat_log("Download Hal. " + std::to_string(halaman) + " (" + bulan + ")...", "LOOP");
        config::set_progress_text("Sedang download Dokumen Lain: Bulan " + bulan + " (Hal. " +
                                  std::to_string(halaman) + ")...");
        more = false;
        guarded(
            [&] {
                const auto controls = portal::tunggu_data_siap(wait);
                if (!controls) {
                    services::catat_log("Data tidak siap, hentikan loop bulan ini.", "WARN");
                    return;
                }
                portal::klik_script(driver, controls->select_all);
                platform::pause_seconds(0.5);
                portal::klik_script(driver, controls->export_excel);
                ++exports_requested;
                platform::pause_seconds(1.5);
                const auto next = driver.find(By::xpath("//button[contains(@class, 'p-paginator-next')]"));
                if (next.attribute("class").value_or("").find("p-disabled") != std::string::npos) {
                    services::catat_log("Selesai semua halaman untuk " + bulan + ".", "OK");
                    return;
                }
                const auto shown = page_shown(driver, halaman);
                portal::klik_script(driver, next);
                tunggu_loading_hilang(wait);
                // A Next that never disables would repeat the last page for ever.
                if (!page_moved(wait, shown)) {
                    services::catat_log("Halaman tidak berpindah setelah Next; selesai untuk " + bulan + ".", "WARN");
                    return;
                }
                ++halaman;
                more = true;
            },
            [&](const std::exception& e) {
                services::catat_log("Error halaman " + std::to_string(halaman) + " (" + bulan + "): " + e.what(),
                                    "ERR");
            });
    }
}

void other_documents_body(portal::BrowserSession& driver, portal::BrowserWait& wait, const std::string& tahun_target,
                          const std::vector<std::string>& list_masa_user, int& exports_requested) {
    for (const auto& bulan : target_bulan(list_masa_user)) {
        services::catat_log("Proses: " + bulan, "LOOP");
        config::set_progress_text("Sedang memproses filter bulan " + bulan + "...");
        guarded([&] { portal::isi_nomor_manual_aman(driver, wait, "//*[@id='filterSDInvoiceStatus']//input", "APPROVED"); });
        guarded([&] { portal::isi_nomor_manual_aman(driver, wait, "//*[@id=\"filterYear\"]//input", tahun_target); });
        portal::pilih_satu_bulan_spesifik(driver, wait, "filterPeriod", bulan);
        portal::klik_refresh_eksekusi(driver);
        tunggu_loading_hilang(wait);
        other_documents_pages(driver, wait, bulan, exports_requested);
    }
    config::set_progress_text("Misi Download Dokumen Lain Selesai.");
    telegram::kirim_telegram("✅ *MISI SELESAI*\nDownload Prepop Dokumen Lain telah rampung!");
}

}  // namespace

std::vector<std::string> target_bulan(const std::vector<std::string>& list_masa_user) {
    if (list_masa_user.size() == 1 && list_masa_user.front() == "ALL") return kSemuaBulan;
    return list_masa_user;
}

std::vector<std::vector<std::string>> chunks_masa(const std::vector<std::string>& bulan) {
    std::vector<std::vector<std::string>> chunks;
    for (size_t i = 0; i < bulan.size(); i += 2)
        chunks.emplace_back(bulan.begin() + static_cast<std::ptrdiff_t>(i),
                            bulan.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, bulan.size())));
    return chunks;
}

std::string chunk_label(const std::vector<std::string>& chunk) {
    std::string label;
    for (const auto& month : chunk) label += (label.empty() ? "" : ", ") + month;
    return label;
}

void jalankan_download_prepop_faktur(const std::string& tahun_target, const std::vector<std::string>& list_masa_user,
                                     const CallbackFinish& callback_finish, bool download_pdf) {
    const std::string mode_label = download_pdf ? "Excel + PDF Faktur Masukan" : "Hanya Excel Prepop";
    const MissionTexts texts{"Misi: Download Faktur Masukan (" + mode_label + ")",
                             "🚀 *MISI DIMULAI*\nDownload Prepop Faktur Pajak Masukan (Tahun " + tahun_target +
                                 ").\nMode: *" + mode_label + "*",
                             config::settings().URL_INPUT_TAX, "System Error: ",
                             "❌ *SISTEM ERROR*\nMisi Download Faktur terhenti karena:\n"};
    InvoiceRun run{tahun_target, download_pdf};
    run_mission(texts, callback_finish, [&](portal::BrowserSession& driver, portal::BrowserWait& wait, int& exports) {
        invoice_body(driver, wait, run, list_masa_user, exports);
    });
}

void jalankan_download_prepop_doklain(const std::string& tahun_target, const std::vector<std::string>& list_masa_user,
                                      const CallbackFinish& callback_finish) {
    const MissionTexts texts{"Misi: Download Dokumen Lain",
                             "🚀 *MISI DIMULAI*\nDownload Prepop Dokumen Lain (Tahun " + tahun_target + ").",
                             config::settings().URL_SPECIAL_INPUT_TAX, "Error Doklain: ",
                             "❌ *SISTEM ERROR*\nMisi Download Dokumen Lain terhenti karena:\n"};
    run_mission(texts, callback_finish, [&](portal::BrowserSession& driver, portal::BrowserWait& wait, int& exports) {
        other_documents_body(driver, wait, tahun_target, list_masa_user, exports);
    });
}

}  // namespace pellum::modules::excel_prepop
