/*
 * Filters a portal table by status, year and month, exports it page by page as Excel files and
 * merges what arrived. Both entry points build their texts and hand a body to `run_mission`, which
 * owns the browser and the export tracker and still quits, calls back and merges when the body
 * throws. A body sets the filter, compares it with what the page shows, and then walks the table's
 * pages. What is missed adds to the counts in the shared `Run`. Those counts, read after the last
 * page, choose between the complete and the unfinished ending and supply the merge's line.
 */
#include "modules/excel_prepop.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/mission_ending.h"
#include "modules/period_check.h"
#include "modules/prepop_filter_check.h"
#include "modules/prepop_invoice_pdf.h"
#include "modules/prepop_page_load.h"
#include "modules/prepop_table.h"
#include "modules/session_guard.h"
#include "platform/clock.h"
#include "portal/browser_startup.h"
#include "portal/download_target.h"
#include "portal/downloaded_files.h"
#include "portal/export_capture.h"
#include "portal/export_merge.h"
#include "portal/filter_reading.h"
#include "portal/filter_state.h"
#include "portal/filters.h"
#include "portal/login.h"
#include "portal/navigation.h"
#include "portal/value_entry.h"
#include "portal/waits.h"
#include "services/log.h"
#include "telegram/markdown.h"
#include "telegram/telegram.h"

namespace pellum::modules::excel_prepop {
namespace {

using portal::By;

constexpr const char* kScrollToCentre = "arguments[0].scrollIntoView({block: 'center'});";
// Limit of the one BrowserWait that a mission's steps share; the longer limits below are passed to
// their own calls.
constexpr double kWaitSeconds = 5;
// The portal builds an export before it sends it.
constexpr double kExportWaitSeconds = 60;
// For exports whose download was still running when their own wait ended.
constexpr double kLateExportsSeconds = 15;
// The portal can take seconds to answer a change of the rows a page.
constexpr double kPageLoadSeconds = 20;

// Constants ending in Input are full XPaths to the text box inside a filter. The others are bare
// ids: the month helpers take them as they are, while reading one back needs
// `portal::xpath_filter_host` around it.
constexpr const char* kInvoiceStatus = "filterTaxInvoiceStatus";
constexpr const char* kInvoiceYearInput = "//*[@id=\"filterTaxInvoiceYear\"]//input";
constexpr const char* kInvoicePeriod = "filterTaxInvoicePeriod";
// The status is typed on this page, so it has an input XPath where the invoice page has an id and
// a dropdown.
constexpr const char* kDocumentStatusInput = "//*[@id='filterSDInvoiceStatus']//input";
constexpr const char* kDocumentYearInput = "//*[@id=\"filterYear\"]//input";
constexpr const char* kDocumentPeriod = "filterPeriod";

std::string error_text(const std::exception& e) { return e.what(); }

// What one mission run carries from page to page.
struct Run {
    // These refer to objects owned by `run_mission`, and the wait lives only in its inner try
    // block, so a Run must not be kept after the body returns.
    portal::BrowserSession& driver;
    portal::BrowserWait& wait;
    portal::EksporMisi& ekspor;
    std::string tahun_target;
    // Counted in months, not groups: a skipped group of two adds 2.
    int masa_dilewati = 0;
    // Pages never exported: a table that was not ready, an "Error halaman", a Next that did not move.
    int halaman_terlewat = 0;
    int pdf_terlewat = 0;  // rows still without their own PDF after the audit
};

// Tests the same four counts that `teks_selesai` puts into its result, so a new kind of miss has
// to be added in both places and in `ringkasan_sebagian`.
bool lengkap(const Run& run) {
    return run.ekspor.gagal() == 0 && run.masa_dilewati == 0 && run.halaman_terlewat == 0 && run.pdf_terlewat == 0;
}

// The counts of a run that did not get every export, in the words of the texts.
std::string ringkasan_sebagian(const Run& run) {
    // With 5 exports asked for, 4 received, 1 failed and 2 months skipped this gives "4 dari 5
    // ekspor Excel diterima, 1 gagal, 2 masa dilewati".
    std::string text = std::to_string(run.ekspor.berkas().size()) + " dari " + std::to_string(run.ekspor.diminta()) +
                       " ekspor Excel diterima, " + std::to_string(run.ekspor.gagal()) + " gagal, " +
                       std::to_string(run.masa_dilewati) + " masa dilewati";
    // Pages and PDFs are named only when some were missed, whereas the months appear even at 0.
    if (run.halaman_terlewat > 0) text += ", " + std::to_string(run.halaman_terlewat) + " halaman tidak terbaca";
    if (run.pdf_terlewat > 0) text += ", " + std::to_string(run.pdf_terlewat) + " PDF tidak terunduh";
    return text;
}

// What both missions share: start texts, browser, sign-in, the mission page;
// then the end steps whatever happened: quit, callback, merge of this run's exports.
struct MissionTexts {
    std::string start_line;
    std::string telegram_start;
    std::string page_url;
    std::string error_line_prefix;
    // Sent as it stands, so it may carry Telegram markup; the failure text put after it is escaped
    // first.
    std::string error_telegram_prefix;
};

// Calls `body` once, with a Run, after the mission page has been opened. The inner try reports a
// failure of the browser, the sign-in or the body; the outer one also stops an exception thrown by
// that reporting. Either way control falls through to the end steps.
template <class Body>
void run_mission(const MissionTexts& texts, const std::string& tahun_target, const CallbackFinish& callback_finish,
                 Body&& body) {
    // Declared outside the try so that the end steps can reach both. The driver comes before
    // `ekspor` because the tracker's callback refers to it: locals are destroyed in reverse order,
    // so the reference stays valid for as long as the tracker exists.
    std::unique_ptr<portal::BrowserSession> driver;
    std::optional<portal::EksporMisi> ekspor;
    // Made before the first step, so that the catch below can hand it to `ended_by_user` and tell
    // a user's stop from a failure.
    const config::UserStopMark stop;
    // What the run missed, for the merge's line; a run that failed part-way missed what it did not reach.
    std::string terlewat = "misi tidak selesai";
    try {
        services::catat_log(texts.start_line, "INIT");
        // The tracker is built before there is a browser. Its callback therefore looks at `driver`
        // when it is called, not now, and throws while the pointer is still null.
        ekspor.emplace(config::settings().FOLDER_DOWNLOAD, [&driver](const std::filesystem::path& folder) {
            if (!driver) throw std::runtime_error("Browser belum terbuka.");
            portal::arahkan_unduhan(*driver, folder);
        });
        telegram::kirim_telegram(texts.telegram_start);
        config::set_progress_text("Sedang membuka browser dan login Coretax...");
        try {
            // A fresh browser finishes none of an earlier run's downloads.
            portal::lupakan_unduhan_tertunda(config::settings().FOLDER_DOWNLOAD);
            driver = portal::setup_browser();
            // A null browser is turned into an exception so that it is reported by the same catch
            // as the other failures and is not dereferenced below.
            if (!driver) throw std::runtime_error("Browser Chrome gagal dibuka.");
            driver->get(config::settings().URL_LOGIN);
            portal::BrowserWait wait(*driver, kWaitSeconds);
            portal::login_semi_otomatis(*driver, wait);
            portal::navigasi_paksa(*driver, texts.page_url);
            Run run{*driver, wait, *ekspor, tahun_target};
            body(run);
            // Reached only when the body returned; after a throw the text set at the top remains.
            // It has to be built here, while `run` still exists. An empty text means that nothing
            // was missed.
            terlewat = lengkap(run) ? "" : ringkasan_sebagian(run);
        } catch (const std::exception& e) {
            const std::string failure = e.what();
            // A stop by the user arrives as an exception too. It is logged as STOP and shown as
            // cancelled, with no Telegram error.
            if (ended_by_user(e, stop)) {
                services::catat_log("Misi dibatalkan.", "STOP");
                config::set_progress_text("Dibatalkan User.");
            } else {
                services::catat_log(texts.error_line_prefix + failure, "ERR");
                config::set_progress_text("Error Sistem: " + failure);
                telegram::kirim_telegram(texts.error_telegram_prefix + telegram::escape_markdown(failure));
            }
        }
    } catch (...) {
        // Nothing may escape a mission thread; the steps above already reported.
    }
    // Has a try of its own, so that a browser that fails to quit does not keep the callback and
    // the merge from running.
    if (driver) {
        try {
            driver->quit();
        } catch (...) {
        }
    }
    try {
        // Runs before the merge, so a caller must not take the callback as a sign that the merged
        // file exists. Calling an empty std::function would throw, hence the test.
        if (callback_finish) callback_finish();
    } catch (...) {
    }
    // Empty only when the mission failed before the tracker was made. Otherwise the exports that
    // did arrive are merged, after a failed or cancelled mission as well.
    if (ekspor) portal::gabungkan_hasil_download(ekspor->berkas(), terlewat);
}

// Ticks the page's rows, asks for its export and waits for that export's workbook.
void ekspor_halaman(Run& run, const portal::TableControls& controls, double pause_after, int halaman,
                    const std::string& label) {
    // The rows have to be ticked before the export is asked for, and the box stays ticked on
    // return; `invoice_pages` clears it again before it fetches PDFs.
    portal::klik_script(run.driver, controls.select_all);
    platform::pause_seconds(0.5);
    // Has to come before the export click, because `tunggu_klik` below waits for the file that
    // belongs to the click prepared here.
    run.ekspor.siapkan_klik();
    portal::klik_script(run.driver, controls.export_excel);
    platform::pause_seconds(pause_after);
    // One wait can bring two results: files of earlier clicks, in `terlambat`, and this click's
    // own, in `diterima`. A missing file is only logged here and the caller goes on to the next
    // page; the mission's ending takes the number from `gagal()`.
    const auto hasil = run.ekspor.tunggu_klik(kExportWaitSeconds);
    if (hasil.terlambat > 0)
        services::catat_log("Ekspor Excel yang terlambat akhirnya diterima: " + std::to_string(hasil.terlambat) +
                                " file.",
                            "INFO");
    if (!hasil.diterima)
        services::catat_log("Ekspor Excel Hal. " + std::to_string(halaman) + " (" + label +
                                ") gagal: file tidak diterima dalam " + std::to_string(static_cast<int>(kExportWaitSeconds)) +
                                " detik.",
                            "ERR");
}

// Waits for late exports, then: the complete run's texts, or those of a run that
// missed exports (partial, or nothing done when none arrived).
template <class Complete>
void teks_selesai(Run& run, const std::string& progress_done, const std::string& misi, Complete&& complete) {
    // Must come before `berkas()` and `gagal()` are read, or a file that arrives during this last
    // wait would not show in the ending.
    if (run.ekspor.tunggu_tertunda(kLateExportsSeconds) > 0)
        services::catat_log("Ekspor Excel yang terlambat akhirnya diterima.", "INFO");
    RunResult result;
    result.obtained = static_cast<int>(run.ekspor.berkas().size());
    // The labels belong to the four counts that `lengkap` tests. Together with `obtained` they are
    // what `decide_ending` goes by.
    result.missed.add("ekspor", run.ekspor.gagal());
    result.missed.add("masa", run.masa_dilewati);
    result.missed.add("halaman", run.halaman_terlewat);
    result.missed.add("PDF", run.pdf_terlewat);
    const auto ending = decide_ending(result);
    if (ending == Ending::complete) {
        config::set_progress_text(progress_done);
        complete();
        return;
    }
    // The unfinished texts use the same summary that `run_mission` gives to the merge, so the
    // messages and the merge's line agree.
    tell_unfinished(ending, {misi, progress_base(progress_done)}, ringkasan_sebagian(run));
}

// Opens the dropdown, waits for its panel and clicks the entry. A failure is just a warning here,
// because `pasang_filter_faktur` reads the status back before it exports and calls this again on
// its second attempt if the filter shows something else.
void set_invoice_status(portal::BrowserSession& driver, portal::BrowserWait& wait) {
    guarded(
        [&] {
            portal::klik_script(
                driver, driver.find(By::xpath("//*[@id=\"filterTaxInvoiceStatus\"]//div[contains(@class, \"p-dropdown\")]")));
            portal::tunggu_panel_terbuka(wait);
            wait.until_clickable(By::xpath("//li[contains(., 'APPROVED')]")).click();
            platform::pause_seconds(0.3);
        },
        [](const std::exception& e) { services::catat_log("Gagal set status APPROVED: " + error_text(e), "WARN"); });
    // Also needed after a failure above, which may have left the panel open over the page.
    guarded([&] { portal::tutup_panel_overlay(driver); });
}

// As with the status, a failure is logged and left to the later check, which compares the box with
// `tahun_target`.
void set_invoice_year(portal::BrowserSession& driver, portal::BrowserWait& wait, const std::string& tahun_target) {
    guarded([&] { portal::isi_nomor_manual_aman(driver, wait, kInvoiceYearInput, tahun_target); },
            [](const std::exception& e) { services::catat_log("Gagal set tahun: " + error_text(e), "WARN"); });
}

// True once the paginator shows 25 rows a page and the table has redrawn its rows.
// When the switch was clicked but the rows did not come in time, `baris_tertunda`
// keeps how many the table showed before, for the first export to wait on.
bool set_rows_per_page(portal::BrowserSession& driver, portal::BrowserWait& wait, std::optional<int>& baris_tertunda) {
    const bool done = guarded(
        [&] {
            services::catat_log("Mengubah tampilan menjadi 25 baris...", "INFO");
            // Read before the switch, since this number cannot be had once the table redraws. It
            // lets the wait below tell the old rows from the new.
            const int sebelum = _lihat_halaman(driver).baris;
            const auto dropdown = wait.until_clickable(By::class_name("p-paginator-rpp-options"));
            driver.execute(kScrollToCentre, {dropdown});
            portal::klik_script(driver, dropdown);
            portal::tunggu_panel_terbuka(wait);
            portal::klik_script(driver, wait.until_clickable(By::xpath("//li[contains(@aria-label, '25') or .='25']")));
            tunggu_loading_hilang(wait);
            if (!tunggu_halaman_termuat(driver, kPageLoadSeconds, 25, sebelum)) {
                // Set before the throw, so that it outlives the failed switch. If the table showed
                // 10 rows and the new ones did not come within `kPageLoadSeconds`, 10 is kept and
                // `invoice_pages` waits against it. A dropdown that was never found does not get
                // here, as the rows a page did not change.
                baris_tertunda = sebelum;
                throw std::runtime_error("tabel belum memuat 25 baris per halaman");
            }
            baris_tertunda.reset();
        },
        [](const std::exception& e) {
            services::catat_log("Gagal set RPP 25 (Gunakan default): " + error_text(e), "WARN");
        });
    guarded([&] { portal::tutup_panel_overlay(driver); });
    // On false, `invoice_body` tries the switch again with its next group.
    return done;
}

// The filter at `xpath` shows `wanted`, as the search compares.
bool shows(Run& run, const std::string& xpath, const std::string& wanted) {
    // Only an outright match counts; any other outcome of the comparison is treated as a filter
    // that is not set.
    return portal::cocok_persis(portal::baca_filter(run.driver, xpath), wanted) == portal::FilterMatch::sesuai;
}

// Why the invoice filters do not show the group, or empty when they do. On the
// last attempt a group some of whose months took goes on with those.
std::string alasan_filter_faktur(Run& run, const std::vector<std::string>& chunk,
                                 const std::vector<std::string>& terpilih, bool last_attempt) {
    // The first mismatch is the one reported, and an empty return lets the caller refresh the
    // list.
    if (!shows(run, portal::xpath_filter_host(kInvoiceStatus), "APPROVED")) return "status bukan APPROVED";
    if (!shows(run, kInvoiceYearInput, run.tahun_target)) return "tahun bukan " + run.tahun_target;
    // The arguments are swapped against the call below: here it looks for months that were ticked
    // but not asked for. With a group of A and B and a label showing B and C, C is the extra one.
    // This fails on both attempts, since the export would hold a month outside the group.
    if (const auto extra = bulan_hilang(terpilih, chunk); !extra.empty()) return "masa " + extra + " ikut terpilih";
    // Extra months are already ruled out, so comparing sizes is enough to find a missing one. For
    // a group of A and B with only A ticked, the first attempt reports B as missing and the second
    // returns empty, so the group goes on with A. With no month ticked both attempts fail.
    if (terpilih.empty() || (!last_attempt && terpilih.size() < chunk.size()))
        return "masa " + bulan_hilang(chunk, terpilih) + " tidak terpilih";
    return "";
}

void log_filter_gagal(const std::string& label, const std::string& alasan, bool last_attempt) {
    if (!last_attempt)
        services::catat_log("Filter " + label + " belum terpasang (" + alasan + "). Mencoba ulang...", "RETRY");
    else
        services::catat_log("Filter " + label + " tetap tidak terpasang (" + alasan + "); dilewati tanpa ekspor.",
                            "SKIP");
}

// Sets the group's months, refreshes, and checks on the page that the list is
// that of those months, the year and APPROVED; one retry. The months that took,
// or none when the group is skipped.
std::optional<std::vector<std::string>> pasang_filter_faktur(Run& run, const std::vector<std::string>& chunk,
                                                             const std::string& chunk_str) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool last = attempt == 2;
        if (last) {
            // The first attempt relies on `invoice_body` having set status and year before the
            // first group. The second sets again only the one the page does not show.
            if (!shows(run, portal::xpath_filter_host(kInvoiceStatus), "APPROVED"))
                set_invoice_status(run.driver, run.wait);
            if (!shows(run, kInvoiceYearInput, run.tahun_target))
                set_invoice_year(run.driver, run.wait, run.tahun_target);
        }
        // The filter can still hold the previous group's months, so it is brought to a common
        // starting point before this group's are set.
        portal::force_select_all_months(run.driver, run.wait, kInvoicePeriod);
        platform::pause_seconds(1.0);
        portal::atur_filter_masa_download(run.driver, run.wait, kInvoicePeriod, chunk);
        guarded([&] { portal::tutup_panel_overlay(run.driver); });
        const auto periode = portal::baca_filter(run.driver, portal::xpath_filter_host(kInvoicePeriod));
        // A label that cannot be read leaves the months to the rows.
        const auto terpilih = periode.readable ? bulan_dalam_teks(periode.text) : chunk;
        // Two checks share `alasan`: the filter boxes before the refresh and the rows after it.
        // The boxes alone do not prove that the list followed them, so nothing is exported until
        // both agree.
        auto alasan = alasan_filter_faktur(run, chunk, terpilih, last);
        if (alasan.empty()) {
            services::catat_log("Filter " + chunk_str + " & Refresh...", "EXEC");
            portal::klik_refresh_eksekusi(run.driver);
            tunggu_loading_hilang(run.wait);
            // The rows compared next should be those of the first page, and `invoice_pages` takes
            // its starting number from the paginator.
            _pastikan_mulai_halaman_pertama(run.driver, run.wait);
            alasan = baris_di_luar_filter(_baca_periode_baris(run.driver), terpilih, run.tahun_target);
            if (alasan.empty()) {
                if (!periode.readable) catat_label_tak_terbaca("Masa", chunk_str);
                // Counts the months left out on a second attempt: a group of A and B that goes on
                // with A adds 1. The returned list, not the group, labels the pages that follow.
                for (const auto& month : chunk) {
                    if (std::find(terpilih.begin(), terpilih.end(), month) != terpilih.end()) continue;
                    services::catat_log("Masa " + month + " tidak bisa dipilih di filter; dilewati.", "SKIP");
                    ++run.masa_dilewati;
                }
                return terpilih;
            }
        }
        log_filter_gagal(chunk_str, alasan, last);
    }
    // Both attempts failed, so the whole group is lost. Nothing is counted twice, because the
    // single months above are counted only on the path that returns.
    run.masa_dilewati += static_cast<int>(chunk.size());
    return std::nullopt;
}

// Kept by the entry point across all groups, so that the switch of rows a page is not repeated
// once it worked and the PDF total adds up over the mission.
struct InvoiceRun {
    bool download_pdf = false;
    bool sudah_set_rpp = false;
    std::optional<int> baris_tertunda{};  // rows shown before a switch to 25 whose rows had not come
    int total_pdf_terunduh = 0;
};

// Exports the filtered list from the active page onward. `terpilih` holds the months that really
// took; they supply the label and, when a page does not load, the number of months skipped.
void invoice_pages(Run& run, InvoiceRun& invoices, const std::vector<std::string>& terpilih) {
    auto& driver = run.driver;
    const auto chunk_str = chunk_label(terpilih);
    int halaman = _ambil_nomor_halaman_aktif(driver, 1);
    bool more = true;
    while (more) {
        services::catat_log("Download Hal. " + std::to_string(halaman) + " (" + chunk_str + ")...", "LOOP");
        config::set_progress_text("Sedang download Prepop Faktur: " + chunk_str + " (Hal. " + std::to_string(halaman) +
                                  ")...");
        // Cleared before the page is worked on, so that an early return or a caught error ends the
        // loop. Only a completed page that found a next one sets it again.
        more = false;
        guarded(
            [&] {
                const auto controls = portal::tunggu_data_siap(run.wait);
                if (!controls) {
                    services::catat_log("Data " + chunk_str + " tidak siap/kosong, lanjut ke masa berikutnya.", "WARN");
                    // Counted as a missed page, so the run can no longer end as complete.
                    ++run.halaman_terlewat;
                    return;
                }
                // Only a page whose rows are all shown is exported: its successor starts after them.
                if (!tunggu_halaman_termuat(driver, kPageLoadSeconds, std::nullopt, invoices.baris_tertunda)) {
                    services::catat_log("Hal. " + std::to_string(halaman) + " (" + chunk_str +
                                            ") belum memuat semua barisnya; masa ini tidak diekspor lebih lanjut.",
                                        "ERR");
                    // Counts every month of the group, even when earlier pages were exported: a
                    // group of two that stalls on page 3 adds 2.
                    run.masa_dilewati += static_cast<int>(terpilih.size());
                    return;
                }
                // The old row count matters only until the first full page after the switch; kept
                // longer, it would be compared with pages it does not belong to.
                invoices.baris_tertunda.reset();
                ekspor_halaman(run, *controls, 2.0, halaman, chunk_str);
                if (invoices.download_pdf) {
                    // The exports were steered to a folder through the tracker, so the download
                    // setting is given back before the PDFs are fetched, and running downloads get
                    // up to 15 seconds to end.
                    run.ekspor.kembalikan_unduhan();
                    _tunggu_download_aktif_selesai(config::settings().FOLDER_DOWNLOAD, 15);
                    guarded([&] {
                        // The header box is a toggle. It is clicked only while its class shows it
                        // as ticked, because a click on a cleared box would select all the rows
                        // again.
                        const auto classes = controls->select_all.attribute("class").value_or("");
                        if (classes.find("p-highlight") == std::string::npos) return;
                        portal::klik_script(driver, controls->select_all);
                        platform::pause_seconds(0.2);
                    });
                    const auto pdf =
                        proses_pdf_faktur_masukan_halaman(driver, run.wait, chunk_str, run.tahun_target, halaman);
                    invoices.total_pdf_terunduh += pdf.baru;
                    // Missing PDFs are counted by row. A PDF pass that was cut short adds a missed
                    // page on top of them.
                    run.pdf_terlewat += pdf.terlewat;
                    if (pdf.terputus) ++run.halaman_terlewat;
                }
                // The page number is taken from the step's result, not counted up here. `macet`
                // marks a Next that did not move and is counted as a missed page, while a normal
                // end of the list adds nothing.
                const auto langkah = _cek_dan_pindah_halaman_berikutnya(driver, run.wait, halaman, chunk_str);
                if (langkah.macet) ++run.halaman_terlewat;
                more = langkah.lanjut;
                halaman = langkah.halaman;
            },
            [&](const std::exception& e) {
                services::catat_log("Error halaman " + std::to_string(halaman) + " (" + chunk_str + "): " + e.what(),
                                    "ERR");
                ++run.halaman_terlewat;
            });
    }
}

// Status and year hold for the whole mission and are set once; the months change with each group.
// A group whose filter fails is passed over without pages, its months having been counted already.
void invoice_body(Run& run, InvoiceRun& invoices, const std::vector<std::string>& list_masa_user) {
    set_invoice_status(run.driver, run.wait);
    set_invoice_year(run.driver, run.wait, run.tahun_target);
    for (const auto& chunk : chunks_masa(target_bulan(list_masa_user))) {
        const auto label = chunk_label(chunk);
        services::catat_log("=== Memproses Masa: " + label + " ===", "LOOP");
        config::set_progress_text("Sedang memproses filter bulan " + label + "...");
        const auto terpilih = pasang_filter_faktur(run, chunk, label);
        if (!terpilih) continue;
        // Done after a filter took, because the switch is judged by the rows the table shows
        // before and after it. The flag stays false until it succeeds.
        if (!invoices.sudah_set_rpp)
            invoices.sudah_set_rpp = set_rows_per_page(run.driver, run.wait, invoices.baris_tertunda);
        invoice_pages(run, invoices, *terpilih);
    }
    const auto total = std::to_string(invoices.total_pdf_terunduh);
    if (invoices.download_pdf)
        services::catat_log("Total PDF Faktur Masukan berhasil diunduh: " + total + " dokumen.", "DONE");
    // With 7 PDFs fetched the name ends in "(Excel + 7 PDF)". The same name serves the complete
    // and the unfinished message.
    const std::string misi = invoices.download_pdf ? "Download Prepop Faktur Pajak Masukan (Excel + " + total + " PDF)"
                                                   : "Download Prepop Faktur Pajak (Excel)";
    teks_selesai(run, "Misi Download Faktur Selesai.", misi,
                 [&] { telegram::kirim_telegram("✅ *MISI SELESAI*\n" + misi + " telah rampung!"); });
}

// Types the status and year, picks the month, refreshes, and checks on the page
// that the list is that month's; one retry. False when the month is skipped.
bool pasang_filter_doklain(Run& run, const std::string& bulan) {
    // Status and year are typed again on both attempts, not just when they are wrong as on the
    // invoice page. A failure to type is not logged at once; it shows when the boxes are read back
    // below.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool last = attempt == 2;
        guarded([&] { portal::isi_nomor_manual_aman(run.driver, run.wait, kDocumentStatusInput, "APPROVED"); });
        guarded([&] { portal::isi_nomor_manual_aman(run.driver, run.wait, kDocumentYearInput, run.tahun_target); });
        portal::pilih_satu_bulan_spesifik(run.driver, run.wait, kDocumentPeriod, bulan);
        guarded([&] { portal::tutup_panel_overlay(run.driver); });
        std::string alasan;
        const auto periode = portal::baca_filter(run.driver, portal::xpath_filter_host(kDocumentPeriod));
        // A label that cannot be read is taken as the wanted month, which leaves the decision to
        // the rows read after the refresh.
        const auto terpilih = periode.readable ? bulan_dalam_teks(periode.text) : std::vector<std::string>{bulan};
        if (!shows(run, kDocumentStatusInput, "APPROVED"))
            alasan = "status bukan APPROVED";
        else if (!shows(run, kDocumentYearInput, run.tahun_target))
            alasan = "tahun bukan " + run.tahun_target;
        else if (terpilih != std::vector<std::string>{bulan})
            alasan = "masa " + bulan + " tidak terpilih";
        if (alasan.empty()) {
            portal::klik_refresh_eksekusi(run.driver);
            tunggu_loading_hilang(run.wait);
            alasan = baris_di_luar_filter(_baca_periode_baris(run.driver), terpilih, run.tahun_target);
            if (alasan.empty()) {
                if (!periode.readable) catat_label_tak_terbaca("Masa", bulan);
                return true;
            }
        }
        log_filter_gagal(bulan, alasan, last);
    }
    ++run.masa_dilewati;
    return false;
}

// Same loop rule as `invoice_pages`: `more` is cleared first and set again only by a verified move
// to the next page. There is no PDF step.
void other_documents_pages(Run& run, const std::string& bulan) {
    auto& driver = run.driver;
    int halaman = 1;
    bool more = true;
    while (more) {
        services::catat_log("Download Hal. " + std::to_string(halaman) + " (" + bulan + ")...", "LOOP");
        config::set_progress_text("Sedang download Dokumen Lain: Bulan " + bulan + " (Hal. " +
                                  std::to_string(halaman) + ")...");
        more = false;
        guarded(
            [&] {
                const auto controls = portal::tunggu_data_siap(run.wait);
                if (!controls) {
                    services::catat_log("Data tidak siap, hentikan loop bulan ini.", "WARN");
                    ++run.halaman_terlewat;
                    return;
                }
                ekspor_halaman(run, *controls, 1.5, halaman, bulan);
                const auto next = driver.find(By::xpath("//button[contains(@class, 'p-paginator-next')]"));
                // A disabled Next is the normal end of the month, so it returns without adding to
                // the missed counts.
                if (tombol_next_nonaktif(next)) {
                    services::catat_log("Selesai semua halaman untuk " + bulan + ".", "OK");
                    return;
                }
                const auto langkah = pindah_halaman_terverifikasi(driver, run.wait, next, halaman, bulan);
                // A Next that was clicked but did not move means that the pages after it were not
                // exported, so the run must not end as complete.
                if (langkah.macet) ++run.halaman_terlewat;
                more = langkah.lanjut;
                halaman = langkah.halaman;
            },
            [&](const std::exception& e) {
                services::catat_log("Error halaman " + std::to_string(halaman) + " (" + bulan + "): " + e.what(),
                                    "ERR");
                ++run.halaman_terlewat;
            });
    }
}

// Works month by month, without the groups of two. A month whose filter fails has been counted by
// `pasang_filter_doklain`, and the next one is tried.
void other_documents_body(Run& run, const std::vector<std::string>& list_masa_user) {
    for (const auto& bulan : target_bulan(list_masa_user)) {
        services::catat_log("Proses: " + bulan, "LOOP");
        config::set_progress_text("Sedang memproses filter bulan " + bulan + "...");
        if (pasang_filter_doklain(run, bulan)) other_documents_pages(run, bulan);
    }
    const std::string misi = "Download Prepop Dokumen Lain";
    teks_selesai(run, "Misi Download Dokumen Lain Selesai.", misi,
                 [&] { telegram::kirim_telegram("✅ *MISI SELESAI*\n" + misi + " telah rampung!"); });
}

}  // namespace

std::vector<std::string> target_bulan(const std::vector<std::string>& list_masa_user) {
    // "ALL" stands for the full list only as the sole entry; next to other entries it is passed on
    // as if it were a month. An empty list stays empty, and the bodies then process nothing.
    if (list_masa_user.size() == 1 && list_masa_user.front() == "ALL") return semua_bulan();
    return list_masa_user;
}

std::vector<std::vector<std::string>> chunks_masa(const std::vector<std::string>& bulan) {
    std::vector<std::vector<std::string>> chunks;
    // Five months give groups of 2, 2 and 1: at i = 4 the end is min(6, 5) = 5, which keeps the
    // iterator inside the list. An empty list gives no groups.
    for (size_t i = 0; i < bulan.size(); i += 2)
        chunks.emplace_back(bulan.begin() + static_cast<std::ptrdiff_t>(i),
                            bulan.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, bulan.size())));
    return chunks;
}

std::string chunk_label(const std::vector<std::string>& chunk) {
    std::string label;
    // The separator goes before each month but the first, so A and B give "A, B" and a single
    // month stands alone.
    for (const auto& month : chunk) label += (label.empty() ? "" : ", ") + month;
    return label;
}

// Blocks the calling thread until the merge has returned. `download_pdf` adds the PDF step to each
// page and changes the texts; the Excel export runs in both modes.
void jalankan_download_prepop_faktur(const std::string& tahun_target, const std::vector<std::string>& list_masa_user,
                                     const CallbackFinish& callback_finish, bool download_pdf) {
    const std::string mode_label = download_pdf ? "Excel + PDF Faktur Masukan" : "Hanya Excel Prepop";
    const MissionTexts texts{"Misi: Download Faktur Masukan (" + mode_label + ")",
                             "🚀 *MISI DIMULAI*\nDownload Prepop Faktur Pajak Masukan (Tahun " + tahun_target +
                                 ").\nMode: *" + mode_label + "*",
                             config::settings().URL_INPUT_TAX, "System Error: ",
                             "❌ *SISTEM ERROR*\nMisi Download Faktur terhenti karena:\n"};
    // The remaining members keep their defaults. The lambda may hold this by reference because
    // `run_mission` finishes with the body before it returns.
    InvoiceRun invoices{download_pdf};
    run_mission(texts, tahun_target, callback_finish, [&](Run& run) { invoice_body(run, invoices, list_masa_user); });
}

// Same frame as the invoice mission, with its own page, texts and body. It also returns only after
// the merge.
void jalankan_download_prepop_doklain(const std::string& tahun_target, const std::vector<std::string>& list_masa_user,
                                      const CallbackFinish& callback_finish) {
    const MissionTexts texts{"Misi: Download Dokumen Lain",
                             "🚀 *MISI DIMULAI*\nDownload Prepop Dokumen Lain (Tahun " + tahun_target + ").",
                             config::settings().URL_SPECIAL_INPUT_TAX, "Error Doklain: ",
                             "❌ *SISTEM ERROR*\nMisi Download Dokumen Lain terhenti karena:\n"};
    run_mission(texts, tahun_target, callback_finish, [&](Run& run) { other_documents_body(run, list_masa_user); });
}

}  // namespace pellum::modules::excel_prepop
