/*
 * Downloads the invoice PDFs of one table page and reports how many are new and how many are still
 * missing. proses_pdf_faktur_masukan_halaman lists the data rows, gives each to download_row for
 * up to two attempts, then runs the audit, which compares the table with the output folder and
 * fetches what is absent. Both paths end in _unduh_pdf_satu_baris_masukan, which looks in the
 * folder before it clicks. The folder is the shared state between the steps, and rows are
 * addressed by position, so the table must stay on the same page throughout.
 */
#include "modules/prepop_invoice_pdf.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "config/progress_text.h"
#include "config/settings.h"
#include "modules/session_guard.h"
#include "modules/prepop_table.h"
#include "platform/clock.h"
#include "portal/downloaded_files.h"
#include "services/log.h"

namespace pellum::modules::excel_prepop {
namespace {

namespace fs = std::filesystem;
using portal::By;

// A row's place in this list is its index everywhere here; _unduh_pdf_satu_baris_masukan finds it
// again as tr[index + 1].
constexpr const char* kRows = "//tbody/tr";
constexpr const char* kPdfIcon = ".//span[contains(@class, 'pi-file-pdf')]";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The error_code form makes a file that is missing or cannot be read count as absent instead of
// raising.
bool non_empty_file(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

const fs::path& output_folder() { return config::settings().FOLDER_DOWNLOAD; }

// The invoice number a row's PDF holds; none for the stand-in of an empty cell.
std::string nomor_rekaman(const std::string& nomor_faktur) {
    // The prefix is the one metadata_dari_sel puts before a made-up number, so the two must stay
    // alike. The empty result turns off the check of the PDF's text, which could not hold such a
    // number.
    return nomor_faktur.rfind("Faktur_", 0) == 0 ? std::string() : nomor_faktur;
}

std::string baris(int index) { return "Baris " + std::to_string(index + 1); }

// The 0-based indexes of the page's rows that are not the empty-table row.
std::vector<int> valid_rows(portal::BrowserSession& driver) {
    // Indexes keep their place among all rows: with an empty row at 0 and two invoices after it
    // the result is 1, 2, which still lead to the right tr.
    std::vector<int> indexes;
    const auto rows = driver.find_all(By::xpath(kRows));
    for (size_t i = 0; i < rows.size(); ++i)
        if (!_is_baris_tabel_kosong(rows[i])) indexes.push_back(static_cast<int>(i));
    return indexes;
}

// The rows with a PDF icon whose file is not in the output folder.
std::vector<std::pair<int, std::string>> missing_rows(portal::BrowserSession& driver, const std::string& chunk_str,
                                                      const std::string& tahun_target) {
    // Table and folder are both read anew at each call, so a file that arrived late drops out of
    // the list. A row without an icon has nothing to fetch and is not counted as missing.
    std::vector<std::pair<int, std::string>> missing;
    const auto rows = driver.find_all(By::xpath(kRows));
    for (size_t idx = 0; idx < rows.size(); ++idx) {
        const auto& row = rows[idx];
        if (_is_baris_tabel_kosong(row) || row.find_all(By::xpath(kPdfIcon)).empty()) continue;
        const auto meta = _baca_metadata_baris_faktur_masukan(row, static_cast<int>(idx), chunk_str, tahun_target);
        if (!_cek_pdf_faktur_masukan_sudah_ada(output_folder(), meta.final_filename, meta.nomor_faktur).first)
            missing.emplace_back(static_cast<int>(idx), meta.final_filename);
    }
    return missing;
}

// True when the row is settled: downloaded, already there, or without a PDF button.
bool download_row(portal::BrowserSession& driver, portal::BrowserWait& wait, int i, int total,
                  const std::string& chunk_str, const std::string& tahun_target, int& penambahan_pdf) {
    const auto posisi = std::to_string(i + 1) + "/" + std::to_string(total);
    // The folder is looked at again on each attempt, so a file that came in after the first one
    // timed out ends the second as already there.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto hasil = _unduh_pdf_satu_baris_masukan(driver, wait, i, chunk_str, tahun_target);
        if (hasil.ok && hasil.baru) {
            ++penambahan_pdf;
            services::catat_log("   [OK PDF] Baris " + posisi + ": " + hasil.pesan, "SUCCESS");
            return true;
        }
        if (hasil.ok) {
            services::catat_log("   [SKIP PDF] Baris " + posisi + ": " + hasil.pesan, "INFO");
            return true;
        }
        // The missing button is known only by this phrase in the message, so it must match the
        // text set in _unduh_pdf_satu_baris_masukan. Otherwise such rows would be retried and
        // reported as pending.
        if (hasil.pesan.find("Tidak ada tombol PDF") != std::string::npos) {
            services::catat_log("   [SKIP] " + baris(i) + ": " + hasil.pesan, "WARN");
            return true;
        }
        services::catat_log("   [RETRY " + std::to_string(attempt) + "/2] " + baris(i) + " gagal (" + hasil.pesan +
                                "). Mencoba ulang...",
                            "WARN");
        platform::pause_seconds(1.5);
    }
    // Two failures are not final: the caller logs the row as pending and the audit tries it again.
    return false;
}

// Two passes download what the table still lacks, then a last look counts what
// is missing still. Returns how many rows lack their own PDF.
int audit(portal::BrowserSession& driver, portal::BrowserWait& wait, const std::string& chunk_str,
          const std::string& tahun_target, int halaman, int total, int& penambahan_pdf) {
    constexpr int kPasses = 2;
    const auto hal = std::to_string(halaman);
    // The loop has no condition of its own and ends through the two returns. Passes 1 and 2
    // download; pass 3 only looks, so what pass 2 fetched is counted before the result is given.
    for (int pass = 1;; ++pass) {
        // Waiting comes before the look at the folder, so that a download still arriving is not
        // taken for a missing one. The wait's result is not used: after 15 seconds the audit goes
        // on with what is there.
        _tunggu_download_aktif_selesai(output_folder(), 15);
        portal::hapus_file_sampah(output_folder());
        const auto baris_terlewat = missing_rows(driver, chunk_str, tahun_target);
        if (baris_terlewat.empty()) {
            services::catat_log("   ✅ [AUDIT TABEL OK] Hal. " + hal + " (" + chunk_str + "): Seluruh " +
                                    std::to_string(total) + " PDF Faktur Masukan terverifikasi lengkap (100%).",
                                "SUCCESS");
            return 0;
        }
        if (pass > kPasses) {
            services::catat_log("   [AUDIT TABEL BELUM LENGKAP] Hal. " + hal + " (" + chunk_str + "): " +
                                    std::to_string(baris_terlewat.size()) + " dari " + std::to_string(total) +
                                    " PDF Faktur Masukan tidak terunduh.",
                                "ERR");
            // This is the count of rows, not of failed attempts: a row that failed in both passes
            // counts once.
            return static_cast<int>(baris_terlewat.size());
        }
        std::string list_text;
        for (const auto& [idx, name] : baris_terlewat) list_text += (list_text.empty() ? "" : ", ") + baris(idx);
        services::catat_log("   🔍 [AUDIT TABEL PASS " + std::to_string(pass) + "] Hal. " + hal + ": Ditemukan " +
                                std::to_string(baris_terlewat.size()) + " PDF yang terlewat (" + list_text +
                                "). Mengunduh ulang...",
                            "WARN");
        for (const auto& [idx, name] : baris_terlewat) {
            config::set_progress_text("Audit Ulang PDF Terlewat (" + chunk_str + ") - Hal " + hal + " (" +
                                      baris(idx) + ")");
            const auto hasil = _unduh_pdf_satu_baris_masukan(driver, wait, idx, chunk_str, tahun_target);
            // A file found already there also counts as recovered, but only one that arrived now
            // raises the number of new PDFs.
            if (hasil.ok) {
                if (hasil.baru) ++penambahan_pdf;
                services::catat_log("   [AUDIT RECOVERED] " + baris(idx) + ": " + hasil.pesan, "SUCCESS");
            } else {
                // A failure here is only logged. The next round's missing_rows decides whether the
                // row is still lacking.
                services::catat_log("   [AUDIT GAGAL] " + baris(idx) + " (" + name + "): " + hasil.pesan, "ERR");
            }
            platform::pause_seconds(1.0);
        }
    }
}

}  // namespace

std::pair<bool, std::optional<std::string>> _cek_pdf_faktur_masukan_sudah_ada(const fs::path& folder,
                                                                              const std::string& final_filename,
                                                                              const std::string& raw_nomor) {
    try {
        // An empty `record` means the row showed no number. The exact name is then the only proof,
        // and the search through the folder is left out.
        const std::string record = nomor_rekaman(raw_nomor);
        // A file named for the row that holds another invoice is not the row's.
        const auto holds_own = [&](const fs::path& file) {
            return non_empty_file(file) && (record.empty() || portal::pdf_memuat_nomor(file, record));
        };
        const auto exact = folder / (final_filename + ".pdf");
        // The exact name is tried first, which spares reading the whole folder in the usual case.
        if (holds_own(exact)) return {true, exact.filename().string()};
        if (record.empty()) return {false, std::nullopt};
        // File names are built from cleaned parts in metadata_dari_sel, so the number has to be
        // cleaned the same way before it is compared with them.
        const auto nomor = portal::bersihkan_nama_file(std::string_view(raw_nomor));
        if (nomor.empty()) return {false, std::nullopt};
        // The leading " - " keeps a number from matching the tail of a longer one: for 123, "A -
        // 123.pdf" fits and "A - 9123.pdf" does not.
        const auto suffix = lower(" - " + nomor + ".pdf");
        std::error_code ec;
        // With the error_code forms, a folder that cannot be opened or read further just ends the
        // search.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const auto name = it->path().filename().string();
            if (lower(it->path().extension().string()) != ".pdf") continue;
            if (ends_with(lower(name), suffix) && holds_own(it->path())) return {true, name};
        }
    } catch (const std::exception&) {
    }
    // A failure during the check also ends here as not found, so the row is downloaded rather than
    // passed over.
    return {false, std::nullopt};
}

// Each way out fills `hasil` inside the guard. `ok` without `baru` means there was nothing to
// fetch, `ok` with `baru` that a file arrived. An ordinary exception becomes `ok` false with its
// text as the message, so callers can retry without a handler of their own.
HasilUnduhBaris _unduh_pdf_satu_baris_masukan(portal::BrowserSession& driver, portal::BrowserWait&, int index_baris,
                                              const std::string& fallback_masa, const std::string& fallback_tahun) {
    HasilUnduhBaris hasil;
    guarded(
        [&] {
            const auto xpath_row = "//tbody/tr[" + std::to_string(index_baris + 1) + "]";
            portal::hapus_file_sampah(output_folder());
            // The snapshot must be taken before the click, since the wait below tells the new file
            // by what the folder held earlier. Taken later, it could already include the download.
            const auto snapshot = portal::ambil_snapshot_folder(output_folder());
            // The row gets a wait of its own of 10 seconds; the caller's `wait` is not used here.
            portal::BrowserWait row_wait(driver, 10);
            const auto row = row_wait.until_present(By::xpath(xpath_row));
            if (_is_baris_tabel_kosong(row)) {
                // An empty row counts as settled, so download_row neither retries it nor reports
                // it as a failure.
                hasil = {true, "Baris kosong (Skip)", false};
                return;
            }
            const auto meta = _baca_metadata_baris_faktur_masukan(row, index_baris, fallback_masa, fallback_tahun);
            // The folder is asked before the click, which is what lets a retry, an audit pass or a
            // later run go over the same rows without fetching them twice.
            const auto [found, name] =
                _cek_pdf_faktur_masukan_sudah_ada(output_folder(), meta.final_filename, meta.nomor_faktur);
            if (found) {
                hasil = {true, "Sudah ada: " + name.value_or(""), false};
                return;
            }
            driver.execute("arguments[0].scrollIntoView({block: 'center'});", {row});
            platform::pause_seconds(0.3);
            // The button around the icon is preferred; the bare icon is clicked only when no
            // button encloses it.
            auto buttons = row.find_all(By::xpath(".//button[.//span[contains(@class, 'pi-file-pdf')]]"));
            if (buttons.empty()) buttons = row.find_all(By::xpath(kPdfIcon));
            if (buttons.empty()) {
                hasil = {false, "Tidak ada tombol PDF (" + meta.nomor_faktur + ")", false};
                return;
            }
            services::catat_log("      [KLIK PDF] Baris " + std::to_string(index_baris + 1) + ": " + meta.final_filename,
                                "EXEC");
            portal::klik_script(driver, buttons.front());
            // Up to 60 seconds for the file. For a row without a number, nomor_rekaman passes an
            // empty string, so the made-up "Faktur_" text is not handed on as a real number.
            const auto [ok, new_name] =
                portal::tunggu_file_baru_dan_rename(output_folder(), snapshot, meta.final_filename, 60,
                                                    nomor_rekaman(meta.nomor_faktur));
            hasil = ok ? HasilUnduhBaris{true, new_name, true}
                       : HasilUnduhBaris{false, "Timeout (" + meta.final_filename + ")", false};
        },
        [&](const std::exception& e) { hasil = {false, e.what(), false}; });
    return hasil;
}

HasilPdfHalaman proses_pdf_faktur_masukan_halaman(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                                  const std::string& chunk_str, const std::string& tahun_target,
                                                  int halaman) {
    HasilPdfHalaman hasil;
    const auto hal = std::to_string(halaman);
    guarded(
        [&] {
            const auto indexes = valid_rows(driver);
            const int total = static_cast<int>(indexes.size());
            if (total == 0) {
                services::catat_log("   [PDF MASUKAN] Tidak ada baris faktur di Hal. " + hal + " (" + chunk_str + ").",
                                    "WARN");
                // A page without data rows returns with both counts at 0 and `terputus` false: it
                // is complete, not broken off.
                return;
            }
            services::catat_log("   📄 Memulai unduh " + std::to_string(total) + " PDF Faktur Masukan di Hal. " + hal +
                                    " (" + chunk_str + ")...",
                                "INFO");
            for (int i : indexes) {
                config::set_progress_text("Download PDF Faktur Masukan (" + chunk_str + ") - Hal " + hal + " (" +
                                          baris(i) + "/" + std::to_string(total) + ")");
                // `hasil.baru` is raised by reference as files arrive, so the count stands even if
                // a later row breaks the page off.
                if (!download_row(driver, wait, i, total, chunk_str, tahun_target, hasil.baru))
                    services::catat_log("   [PENDING AUDIT] " + baris(i) +
                                            " belum terunduh, akan dicek ulang saat Audit Tabel.",
                                        "WARN");
                platform::pause_seconds(0.6);
            }
            // The audit runs even when each row was settled, since the folder and not the log
            // decides what is done.
            hasil.terlewat = audit(driver, wait, chunk_str, tahun_target, halaman, total, hasil.baru);
        },
        [&](const std::exception& e) {
            services::catat_log("   [ERR PDF MASUKAN] Kendala saat memproses PDF Hal. " + hal + ": " + e.what(),
                                "ERR");
            // Set for a failure in the row loop and in the audit alike. `terlewat` is then still 0
            // because the audit never returned, so a caller must look at `terputus` before taking
            // that 0 as complete.
            hasil.terputus = true;
        });
    return hasil;
}

}  // namespace pellum::modules::excel_prepop
