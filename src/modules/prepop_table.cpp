/*
 * Reads the rows and paginator of the pre-populated table and moves from page to page, checking
 * that the rows really changed. _cek_dan_pindah_halaman_berikutnya rules out a missing or disabled
 * Next, then pindah_halaman_terverifikasi takes a mark of the rows, clicks and waits for another
 * mark. The mark has to be taken before the click, because the paginator's number can change ahead
 * of the rows. The cell readers also give each row the file name under which its PDF is later
 * looked for. Most page reads run under guarded, so an ordinary failure leaves a default while a
 * lost session is thrown on.
 */
#include "modules/prepop_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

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
// Kept in lower case, because teks_baris_kosong lowers the row's text before it searches.
constexpr std::array kEmptyTablePhrases{"no data found", "tidak ada data", "no records", "data tidak ditemukan"};

std::string trim(std::string_view text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The search from the end stops at `begin`, so a text of blanks only gives an empty string.
    auto end = std::find_if_not(text.rbegin(), std::string_view::reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// An attribute the element does not have counts as not containing the part.
bool contains(const std::optional<std::string>& text, std::string_view part) {
    return text && text->find(part) != std::string::npos;
}

bool has_partial_download(const fs::path& folder) {
    // A folder that cannot be read reports no partial download, which lets a wait on it end at
    // once.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto ext = it->path().extension();
        if (ext == ".crdownload" || ext == ".tmp") return true;
    }
    return false;
}

}  // namespace

void tunggu_loading_hilang(portal::BrowserWait& wait) {
    // The overlay is first given time to appear; otherwise the wait for it to vanish could succeed
    // before loading has begun. A quick load may never show it, so a timeout here has a guard of
    // its own and does not skip the second step.
    guarded([&] { wait.until_visible(By::css(".p-datatable-loading-overlay")); });
    // A timeout here is dropped too, so a return does not prove that the table is loaded. Callers
    // that depend on new rows compare them afterwards.
    guarded([&] {
        wait.until_invisible(By::css(".p-datatable-loading-overlay"));
        wait.until_invisible(By::css(".p-component-overlay"));
    });
}

int _ambil_nomor_halaman_aktif(portal::BrowserSession& driver, int default_hal) {
    int page = default_hal;
    guarded([&] {
        const auto text = trim(driver.find(By::xpath(kActivePage)).text());
        // Only a plain number of at most eight digits is taken, which fits an int. Anything else,
        // or no highlighted button, leaves `default_hal`.
        if (!text.empty() && text.size() < 9 &&
            std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            page = std::stoi(text);
    });
    return page;
}

void _pastikan_mulai_halaman_pertama(portal::BrowserSession& driver, portal::BrowserWait& wait) {
    guarded([&] {
        // An unreadable page number becomes 1 and so counts as already being on the first page;
        // nothing is clicked.
        const int page = _ambil_nomor_halaman_aktif(driver, 1);
        if (page <= 1) return;
        const auto buttons = driver.find_all(By::xpath(kFirstPage));
        if (buttons.empty()) return;
        const auto& first = buttons.front();
        // `disabled` counts by its presence, whatever its value.
        if (contains(first.attribute("class"), "p-disabled") || first.attribute("disabled")) return;
        services::catat_log("Mereset posisi paginasi dari Hal. " + std::to_string(page) + " kembali ke Hal. 1...",
                            "INFO");
        portal::klik_script(driver, first);
        tunggu_loading_hilang(wait);
        platform::pause_seconds(0.5);
    });
}

namespace {

// How a wait for new rows ended: `pindah` when other rows are shown, `kosong` when the table shows
// its empty row, `tetap` when neither happened in time.
enum class Hasil { pindah, kosong, tetap };

// Looks every 0.4 s for at most 8 s until the table shows other rows than `sebelum`.
Hasil tunggu_baris_berganti(portal::BrowserSession& driver, const TandaHalaman& sebelum) {
    auto& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(8.0);
    while (clock.now() < deadline) {
        const auto tanda = _ambil_tanda_halaman(driver);
        // The empty row is tested first, since it is an answer of its own and ends the paging.
        if (tanda.kosong) return Hasil::kosong;
        // A look that found no rows also differs from `sebelum`, so a difference alone would pass
        // for a move in the middle of a redraw.
        if (tanda.ada_baris() && tanda != sebelum) return Hasil::pindah;
        platform::pause_seconds(0.4);
    }
    return Hasil::tetap;
}

// The page's Next button, when there is one and it is not the last page's.
std::optional<portal::Element> next_aktif(portal::BrowserSession& driver) {
    // Searched anew at each call, so the element belongs to the paginator as it is drawn now.
    const auto buttons = driver.find_all(By::xpath(kNextPage));
    if (buttons.empty() || tombol_next_nonaktif(buttons.front())) return std::nullopt;
    return buttons.front();
}

// The numbers of a text; "1.234" and "1,234" are one number.
std::vector<long long> numbers_in(std::string_view text) {
    std::vector<long long> numbers;
    std::size_t i = 0;
    const auto digit = [&](std::size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    while (i < text.size()) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        long long n = 0;
        for (;;) {
            for (; digit(i); ++i) n = n * 10 + (text[i] - '0');
            // A point or comma joins two parts only when exactly three digits follow: "1.234.567"
            // is 1234567, while "1.2345" gives 1 and 2345 and "1, 25" gives 1 and 25.
            const bool group = i < text.size() && (text[i] == '.' || text[i] == ',') && digit(i + 1) && digit(i + 2) &&
                               digit(i + 3) && !digit(i + 4);
            if (!group) break;
            ++i;
        }
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace

bool tombol_next_nonaktif(const portal::Element& next) {
    // Any one of the three signs is enough, as a button may carry just one of them.
    return contains(next.attribute("class"), "p-disabled") ||
           lower(next.attribute("aria-disabled").value_or("")) == "true" || next.attribute("disabled").has_value();
}

TandaHalaman _ambil_tanda_halaman(portal::BrowserSession& driver) {
    TandaHalaman tanda;
    // A failed read leaves the mark as it was built, without the empty flag, so the waiting loop
    // simply looks again.
    guarded([&] {
        const auto rows = driver.find_all(By::xpath(kRows));
        if (rows.empty()) return;
        if (_is_baris_tabel_kosong(rows.front())) {
            tanda.kosong = true;
            return;
        }
        const auto number = [](const portal::Element& row) {
            // Column 5 holds the invoice number. When it is blank, the first 80 bytes of the row's
            // text stand in, so that rows without a number can still be told apart.
            auto n = _ekstrak_teks_kolom(row, 5);
            return n.empty() ? trim(row.text()).substr(0, 80) : n;
        };
        tanda.pertama = number(rows.front());
        // First and last row together make the mark, so two pages that share only one of them
        // still differ. With a single row both are the same.
        tanda.terakhir = rows.size() > 1 ? number(rows.back()) : tanda.pertama;
    });
    return tanda;
}

std::optional<int> halaman_dinyatakan(std::string_view laporan, std::optional<int> rows_per_page, int tombol_tertinggi) {
    std::optional<long long> pages;
    const auto n = numbers_in(laporan);
    if (n.size() >= 3) {
        // With three or more numbers the report is read as first row, last row and, at the end,
        // the total. "1 - 25 dari 60" at 25 rows a page gives (60 + 24) / 25 = 3 pages. Without a
        // page size the shown range supplies it: 25 - 1 + 1 = 25.
        const long long per = rows_per_page && *rows_per_page > 0 ? *rows_per_page : n[1] - n[0] + 1;
        if (per > 0) pages = std::max<long long>(1, (n.back() + per - 1) / per);
    } else if (n.size() == 2) {
        // Two numbers are read as page and page count: "2 / 7" gives 7.
        pages = n[1];
    }
    // A page button that exists proves at least that many pages: a report of 7 with a button 9
    // gives 9. Buttons alone also count when the report says nothing.
    if (tombol_tertinggi > 0 && (!pages || *pages < tombol_tertinggi)) pages = tombol_tertinggi;
    if (!pages || *pages <= 0) return std::nullopt;
    // The cap keeps the cast to int in range whatever the report claims.
    return static_cast<int>(std::min<long long>(*pages, 1'000'000));
}

std::optional<int> _ambil_jumlah_halaman(portal::BrowserSession& driver) {
    std::optional<int> pages;
    guarded([&] {
        const auto shown = driver.execute(R"(
            const root = document.querySelector('p-paginator') || document.querySelector('.p-paginator');
            if (!root) return null;
            const report = root.querySelector('.p-paginator-current');
            const rpp = root.querySelector('.p-paginator-rpp-options .p-dropdown-label');
            let top = 0;
            root.querySelectorAll('.p-paginator-page').forEach(function (b) {
              const n = parseInt(b.textContent.trim(), 10);
              if (n > top) top = n;
            });
            return {report: report ? report.textContent : '', rpp: rpp ? rpp.textContent.trim() : '', top: top};)");
        // The script returns null when there is no paginator; the page count then stays unknown
        // instead of becoming 0.
        if (!shown.is_object()) return;
        std::optional<int> per;
        const auto rpp = shown.value("rpp", std::string());
        // A label that is not a plain number of at most five digits leaves the page size unset,
        // and halaman_dinyatakan works it out from the report.
        if (!rpp.empty() && rpp.size() < 6 &&
            std::all_of(rpp.begin(), rpp.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            per = std::stoi(rpp);
        pages = halaman_dinyatakan(shown.value("report", std::string()), per, shown.value("top", 0));
    });
    return pages;
}

LangkahHalaman pindah_halaman_terverifikasi(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                            const portal::Element& next, int halaman_sekarang,
                                            const std::string& label) {
    const auto hal = std::to_string(halaman_sekarang);
    const auto hal_berikut = std::to_string(halaman_sekarang + 1);
    // A Next still enabled on the stated last page may go round to the first page.
    if (const auto stated = _ambil_jumlah_halaman(driver); stated && halaman_sekarang >= *stated) {
        services::catat_log("Batas halaman tercapai: Hal. " + hal + " adalah halaman terakhir dari " +
                                std::to_string(*stated) + " halaman yang dinyatakan paginasi untuk " + label + ".",
                            "WARN");
        // The last value tells the caller whether the paging got stuck. It is false here, because
        // the stated end was reached.
        return {false, halaman_sekarang, false};
    }
    // Both readings must precede the click. The mark shows whether the rows changed, the
    // paginator's number whether the click was taken; together they separate late rows from a lost
    // click.
    const auto sebelum = _ambil_tanda_halaman(driver);
    const int hal_ui_sebelum = _ambil_nomor_halaman_aktif(driver, halaman_sekarang);
    driver.execute(kScrollToCentre, {next});
    portal::klik_script(driver, next);
    tunggu_loading_hilang(wait);
    auto hasil = tunggu_baris_berganti(driver, sebelum);
    // Only an unchanged table gets a second chance, and it clicks again only when the paginator
    // has not advanced. When no enabled Next is left either, the result stays `tetap`.
    if (hasil == Hasil::tetap) {
        if (_ambil_nomor_halaman_aktif(driver, hal_ui_sebelum) > hal_ui_sebelum) {
            // The paginator took the click and only the rows are late: another click would skip a page.
            services::catat_log("Transisi Hal. " + hal + " -> " + hal_berikut + " lambat, menunggu baris tabel...",
                                "WARN");
            hasil = tunggu_baris_berganti(driver, sebelum);
        } else if (const auto again = next_aktif(driver)) {
            services::catat_log(
                "Transisi Hal. " + hal + " -> " + hal_berikut + " lambat, mencoba klik ulang tombol Next...", "WARN");
            // The paginator may have been redrawn meanwhile: click the Next it shows now.
            portal::klik_script(driver, *again);
            tunggu_loading_hilang(wait);
            platform::pause_seconds(1.0);
            hasil = tunggu_baris_berganti(driver, sebelum);
        }
    }
    // An empty page after the click ends the paging normally and the page number stays at the last
    // one that had rows.
    if (hasil == Hasil::kosong) {
        services::catat_log("Hal. " + hal_berikut + " kosong; selesai untuk " + label + ".", "INFO");
        return {false, halaman_sekarang, false};
    }
    if (hasil == Hasil::tetap) {
        services::catat_log("Halaman tidak berpindah setelah Next; selesai untuk " + label + ".", "WARN");
        // On the paginator's last page a Next that stays enabled leaves nothing unread.
        const auto stated = _ambil_jumlah_halaman(driver);
        // Being stuck means rows may be left unread: the paginator advanced without its rows, the
        // page count is unknown, or more pages are stated. Staying on page 3 of a stated 5 is
        // stuck; staying on page 3 of 3 with the paginator still at 3 is the end.
        const bool macet = _ambil_nomor_halaman_aktif(driver, hal_ui_sebelum) > hal_ui_sebelum || !stated ||
                           halaman_sekarang < *stated;
        return {false, halaman_sekarang, macet};
    }
    // The rows have changed by now, so the number rises by at least one even when the paginator
    // cannot be read or lags behind. A higher number on the paginator is taken over.
    const int halaman_baru = std::max(_ambil_nomor_halaman_aktif(driver, halaman_sekarang + 1), halaman_sekarang + 1);
    services::catat_log("Berpindah ke Halaman " + std::to_string(halaman_baru) + " (" + label + ")...", "LOOP");
    return {true, halaman_baru, false};
}

LangkahHalaman _cek_dan_pindah_halaman_berikutnya(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                                  int halaman_sekarang, const std::string& chunk_str) {
    // This start value, neither moved nor stuck, is what the two ordinary ends below return: no
    // Next button, or a disabled one.
    LangkahHalaman result{false, halaman_sekarang, false};
    guarded(
        [&] {
            const auto buttons = driver.find_all(By::xpath(kNextPage));
            if (buttons.empty()) {
                services::catat_log(
                    "Tombol paginasi Next tidak ditemukan (Hanya 1 halaman untuk " + chunk_str + ").", "INFO");
                return;
            }
            if (tombol_next_nonaktif(buttons.front())) {
                services::catat_log("Paginasi selesai: Halaman terakhir (Hal. " + std::to_string(halaman_sekarang) +
                                        ") untuk " + chunk_str + " telah tercapai.",
                                    "INFO");
                return;
            }
            result = pindah_halaman_terverifikasi(driver, wait, buttons.front(), halaman_sekarang, chunk_str);
        },
        [&](const std::exception& e) {
            services::catat_log(
                "Gagal memeriksa/berpindah paginasi di Hal. " + std::to_string(halaman_sekarang) + ": " + e.what(),
                "WARN");
            // After a failure nobody knows whether pages remain, so it is reported as stuck and
            // not as a normal end.
            result = {false, halaman_sekarang, true};
        });
    return result;
}

bool _tunggu_download_aktif_selesai(const fs::path& folder, double timeout) {
    auto& clock = platform::use<platform::Clock>();
    const auto deadline = clock.now() + platform::seconds(timeout);
    // The time is checked before the folder, so a timeout of 0 or less returns false without
    // looking.
    while (clock.now() < deadline) {
        if (!has_partial_download(folder)) return true;
        platform::pause_seconds(0.5);
    }
    // False means that a partial file was still there at the last look; nothing is deleted or
    // cancelled here.
    return false;
}

// `col_index` counts from 1, as XPath does.
std::string _ekstrak_teks_kolom(const portal::Element& row, int col_index, const std::string& default_val) {
    std::string value = default_val;
    guarded([&] {
        const auto text = trim(row.find(By::xpath(".//td[" + std::to_string(col_index) + "]")).text());
        std::istringstream lines(text);
        // Each non-blank line replaces the one before, so the last one wins: a cell reading
        // "Masa", then "Maret" gives "Maret". A missing or blank cell leaves `default_val`.
        for (std::string line; std::getline(lines, line);) {
            auto kept = trim(line);
            if (!kept.empty()) value = std::move(kept);
        }
    });
    return value;
}

// Gives each field a value even when its cell is empty, so the file name always has four parts.
// Period and year fall back first to the caller's values and then to a fixed word.
MetadataFakturMasukan metadata_dari_sel(std::string nama_penjual, std::string nomor_faktur, std::string masa_pajak,
                                        std::string tahun_pajak, int index_baris, const std::string& fallback_masa,
                                        const std::string& fallback_tahun) {
    MetadataFakturMasukan m;
    m.nama_penjual = nama_penjual.empty() ? "Penjual_Unknown" : std::move(nama_penjual);
    m.nomor_faktur = nomor_faktur.empty() ? "Faktur_" + std::to_string(index_baris + 1) : std::move(nomor_faktur);
    m.masa_pajak = !masa_pajak.empty() ? std::move(masa_pajak) : !fallback_masa.empty() ? fallback_masa : "Masa";
    m.tahun_pajak = !tahun_pajak.empty() ? std::move(tahun_pajak) : !fallback_tahun.empty() ? fallback_tahun : "Tahun";
    // Each part is cleaned before joining, which leaves the " - " between them untouched. The
    // number has to stay last, because _cek_pdf_faktur_masukan_sudah_ada finds files named
    // otherwise by their " - number.pdf" ending.
    m.final_filename = portal::bersihkan_nama_file(std::string_view(m.masa_pajak)) + " - " +
                       portal::bersihkan_nama_file(std::string_view(m.tahun_pajak)) + " - " +
                       portal::bersihkan_nama_file(std::string_view(m.nama_penjual)) + " - " +
                       portal::bersihkan_nama_file(std::string_view(m.nomor_faktur));
    return m;
}

MetadataFakturMasukan _baca_metadata_baris_faktur_masukan(const portal::Element& row, int index_baris,
                                                          const std::string& fallback_masa,
                                                          const std::string& fallback_tahun) {
    // Seller, number, period and year sit in columns 4, 5, 7 and 8. If the table's columns move,
    // these and the 5 in _ambil_tanda_halaman have to move with them.
    return metadata_dari_sel(_ekstrak_teks_kolom(row, 4), _ekstrak_teks_kolom(row, 5), _ekstrak_teks_kolom(row, 7),
                             _ekstrak_teks_kolom(row, 8), index_baris, fallback_masa, fallback_tahun);
}

bool teks_baris_kosong(std::string_view teks_baris) {
    const auto text = lower(trim(teks_baris));
    // A row without any text counts as empty too. Otherwise a phrase anywhere in the text is
    // enough, so "No data found." is matched in spite of its capital and full stop.
    if (text.empty()) return true;
    return std::any_of(kEmptyTablePhrases.begin(), kEmptyTablePhrases.end(),
                       [&](const char* phrase) { return text.find(phrase) != std::string::npos; });
}

bool _is_baris_tabel_kosong(const portal::Element& row) {
    // A row that cannot be read counts as a data row, so a failed read does not make a page look
    // empty and end the paging early.
    bool empty = false;
    guarded([&] { empty = teks_baris_kosong(row.text()); });
    return empty;
}

}  // namespace pellum::modules::excel_prepop
