#include "modules/prepop_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <system_error>

#include "modules/session_guard.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "portal/downloaded_files.h"
#include "services/log.h"

namespace pellum::modules::excel_prepop {
namespace {

namespace fs = std::filesystem;
using portal::By;

constexpr const char* kActivePage =
    "//p-paginator//button[contains(@class, 'p-paginator-page') and contains(@class, 'p-highlight')]";
constexpr const char* kRows = "//tbody/tr";
constexpr const char* kFirstPage = "//button[contains(@class, 'p-paginator-first')]";
constexpr const char* kNextPage = "//button[contains(@class, 'p-paginator-next')]";
constexpr const char* kScrollToCentre = "arguments[0].scrollIntoView({block: 'center'});";
constexpr std::array kEmptyTablePhrases{"no data found", "tidak ada data", "no records", "data tidak ditemukan"};

std::string trim(std::string_view text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), std::string_view::reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool contains(const std::optional<std::string>& text, std::string_view part) {
    return text && text->find(part) != std::string::npos;
}

bool has_partial_download(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto ext = it->path().extension();
        if (ext == ".crdownload" || ext == ".tmp") return true;
    }
    return false;
}

}  // namespace

void tunggu_loading_hilang(portal::BrowserWait& wait) {
    guarded([&] { wait.until_visible(By::css(".p-datatable-loading-overlay")); });
    guarded([&] {
        wait.until_invisible(By::css(".p-datatable-loading-overlay"));
        wait.until_invisible(By::css(".p-component-overlay"));
    });
}

int _ambil_nomor_halaman_aktif(portal::BrowserSession& driver, int default_hal) {
    int page = default_hal;
    guarded([&] {
        const auto text = trim(driver.find(By::xpath(kActivePage)).text());
        if (!text.empty() && text.size() < 9 &&
            std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            page = std::stoi(text);
    });
    return page;
}

std::string _ambil_signature_baris_pertama(portal::BrowserSession& driver) {
    std::string signature;
    guarded([&] {
        const auto rows = driver.find_all(By::xpath(kRows));
        if (rows.empty() || _is_baris_tabel_kosong(rows.front())) return;
        signature = _ekstrak_teks_kolom(rows.front(), 5);
        if (signature.empty()) signature = trim(rows.front().text()).substr(0, 80);
    });
    return signature;
}

void _pastikan_mulai_halaman_pertama(portal::BrowserSession& driver, portal::BrowserWait& wait) {
    guarded([&] {
        const int page = _ambil_nomor_halaman_aktif(driver, 1);
        if (page <= 1) return;
        const auto buttons = driver.find_all(By::xpath(kFirstPage));
        if (buttons.empty()) return;
        const auto& first = buttons.front();
        if (contains(first.attribute("class"), "p-disabled") || first.attribute("disabled")) return;
        services::catat_log("Mereset posisi paginasi dari Hal. " + std::to_string(page) + " kembali ke Hal. 1...",
                            "INFO");
        portal::klik_script(driver, first);
        tunggu_loading_hilang(wait);
        platform::pause_seconds(0.5);
    });
}

std::pair<bool, int> _cek_dan_pindah_halaman_berikutnya(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                                        int halaman_sekarang, const std::string& chunk_str) {
    std::pair<bool, int> result{false, halaman_sekarang};
    guarded(
        [&] {
            const auto buttons = driver.find_all(By::xpath(kNextPage));
            if (buttons.empty()) {
                services::catat_log(
                    "Tombol paginasi Next tidak ditemukan (Hanya 1 halaman untuk " + chunk_str + ").", "INFO");
                return;
            }
            const auto& next = buttons.front();
            const bool last = contains(next.attribute("class"), "p-disabled") ||
                              lower(next.attribute("aria-disabled").value_or("")) == "true" ||
                              next.attribute("disabled").has_value();
            if (last) {
                services::catat_log("Paginasi selesai: Halaman terakhir (Hal. " + std::to_string(halaman_sekarang) +
                                        ") untuk " + chunk_str + " telah tercapai.",
                                    "INFO");
                return;
            }
            const auto sig_sebelum = _ambil_signature_baris_pertama(driver);
            const int hal_ui_sebelum = _ambil_nomor_halaman_aktif(driver, halaman_sekarang);

            driver.execute(kScrollToCentre, {next});
            portal::klik_script(driver, next);
            tunggu_loading_hilang(wait);

            auto& clock = platform::use<platform::Clock>();
            const auto deadline = clock.now() + platform::seconds(8.0);
            bool berhasil_pindah = false;
            while (clock.now() < deadline) {
                const int hal = _ambil_nomor_halaman_aktif(driver, halaman_sekarang);
                const auto sig = _ambil_signature_baris_pertama(driver);
                if (hal > hal_ui_sebelum || (!sig.empty() && sig != sig_sebelum)) {
                    berhasil_pindah = true;
                    break;
                }
                platform::pause_seconds(0.4);
            }
            if (!berhasil_pindah) {
                services::catat_log("Transisi Hal. " + std::to_string(halaman_sekarang) + " -> " +
                                        std::to_string(halaman_sekarang + 1) +
                                        " lambat, mencoba klik ulang tombol Next...",
                                    "WARN");
                portal::klik_script(driver, next);
                tunggu_loading_hilang(wait);
                platform::pause_seconds(1.0);
            }
            const int halaman_baru =
                std::max(_ambil_nomor_halaman_aktif(driver, halaman_sekarang + 1), halaman_sekarang + 1);
            services::catat_log("Berpindah ke Halaman " + std::to_string(halaman_baru) + " (" + chunk_str + ")...",
                                "LOOP");
            result = {true, halaman_baru};
        },
        [&](const std::exception& e) {
            services::catat_log(
                "Gagal memeriksa/berpindah paginasi di Hal. " + std::to_string(halaman_sekarang) + ": " + e.what(),
                "WARN");
            result = {false, halaman_sekarang};
        });
    return result;
}

bool _tunggu_download_aktif_selesai(const fs::path& folder, double timeout) {
    auto& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(timeout);
    while (clock.now() < deadline) {
        if (!has_partial_download(folder)) return true;
        platform::pause_seconds(0.5);
    }
    return false;
}

std::string _ekstrak_teks_kolom(const portal::Element& row, int col_index, const std::string& default_val) {
    std::string value = default_val;
    guarded([&] {
        const auto text = trim(row.find(By::xpath(".//td[" + std::to_string(col_index) + "]")).text());
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            auto kept = trim(line);
            if (!kept.empty()) value = std::move(kept);
        }
    });
    return value;
}

MetadataFakturMasukan metadata_dari_sel(std::string nama_penjual, std::string nomor_faktur, std::string masa_pajak,
                                        std::string tahun_pajak, int index_baris, const std::string& fallback_masa,
                                        const std::string& fallback_tahun) {
    MetadataFakturMasukan m;
    m.nama_penjual = nama_penjual.empty() ? "Penjual_Unknown" : std::move(nama_penjual);
    m.nomor_faktur = nomor_faktur.empty() ? "Faktur_" + std::to_string(index_baris + 1) : std::move(nomor_faktur);
    m.masa_pajak = !masa_pajak.empty() ? std::move(masa_pajak) : !fallback_masa.empty() ? fallback_masa : "Masa";
    m.tahun_pajak = !tahun_pajak.empty() ? std::move(tahun_pajak) : !fallback_tahun.empty() ? fallback_tahun : "Tahun";
    m.final_filename = portal::bersihkan_nama_file(std::string_view(m.masa_pajak)) + " - " +
                       portal::bersihkan_nama_file(std::string_view(m.tahun_pajak)) + " - " +
                       portal::bersihkan_nama_file(std::string_view(m.nama_penjual)) + " - " +
                       portal::bersihkan_nama_file(std::string_view(m.nomor_faktur));
    return m;
}

MetadataFakturMasukan _baca_metadata_baris_faktur_masukan(const portal::Element& row, int index_baris,
                                                          const std::string& fallback_masa,
                                                          const std::string& fallback_tahun) {
    return metadata_dari_sel(_ekstrak_teks_kolom(row, 4), _ekstrak_teks_kolom(row, 5), _ekstrak_teks_kolom(row, 7),
                             _ekstrak_teks_kolom(row, 8), index_baris, fallback_masa, fallback_tahun);
}

bool teks_baris_kosong(std::string_view teks_baris) {
    const auto text = lower(trim(teks_baris));
    if (text.empty()) return true;
    return std::any_of(kEmptyTablePhrases.begin(), kEmptyTablePhrases.end(),
                       [&](const char* phrase) { return text.find(phrase) != std::string::npos; });
}

bool _is_baris_tabel_kosong(const portal::Element& row) {
    bool empty = false;
    guarded([&] { empty = teks_baris_kosong(row.text()); });
    return empty;
}

}  // namespace pellum::modules::excel_prepop
