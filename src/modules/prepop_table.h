#pragma once
// Reading the portal's PrimeNG table and paginator for the pre-populated
// downloads: the active page, the verified step to the next page, the cells of
// an input-invoice row and the portal's empty-table row. No page size is assumed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::modules::excel_prepop {

// Waits for the table's loading overlay to appear, then for it and the
// component overlay to go; the first time-out ends it quietly.
void tunggu_loading_hilang(portal::BrowserWait& wait);

// The number of the highlighted page button; `default_hal` when none can be read.
int _ambil_nomor_halaman_aktif(portal::BrowserSession& driver, int default_hal = 1);

// Clicks the first-page button when the paginator shows a later page.
void _pastikan_mulai_halaman_pertama(portal::BrowserSession& driver, portal::BrowserWait& wait);

// Which rows a page shows: the numbers of its first and last row. A page number
// alone proves nothing, since a paginator can count on past the last page.
struct TandaHalaman {
    std::string pertama;
    std::string terakhir;
    bool kosong = false;  // the table shows its empty-table row
    bool ada_baris() const { return !pertama.empty() || !terakhir.empty(); }
    bool operator==(const TandaHalaman&) const = default;
};
TandaHalaman _ambil_tanda_halaman(portal::BrowserSession& driver);

// How many pages the paginator states: "{first} - {last} of {total}" (rows per
// page from the first and last, or `rows_per_page` when known), "{page} of
// {pages}", else its highest page button. None when it states nothing.
std::optional<int> halaman_dinyatakan(std::string_view laporan, std::optional<int> rows_per_page, int tombol_tertinggi);
std::optional<int> _ambil_jumlah_halaman(portal::BrowserSession& driver);

// One step of the paging: whether to go on, the page now shown, and whether the
// pages ended because Next did not move an enabled table (its later pages unread).
struct LangkahHalaman {
    bool lanjut = false;
    int halaman = 1;
    bool macet = false;
};

// Clicks Next and trusts it only once the table
// shows other rows (first or last row's number); a slow table gets a second
// click, verified too. An empty page, an unchanged one, or the paginator's
// stated last page ends the filter's pages.
LangkahHalaman _cek_dan_pindah_halaman_berikutnya(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                                    int halaman_sekarang, const std::string& chunk_str);

// True when the Next button marks the last page (class, aria-disabled or disabled).
bool tombol_next_nonaktif(const portal::Element& next);

// The verified step itself, with the Next button already found enabled.
LangkahHalaman pindah_halaman_terverifikasi(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                            const portal::Element& next, int halaman_sekarang,
                                            const std::string& label);

// True once `folder` holds no *.crdownload or *.tmp file; false at the time-out.
bool _tunggu_download_aktif_selesai(const std::filesystem::path& folder, double timeout = 15);

// The last non-blank line of cell `col_index` (1-based) of `row`: a cell may show
// its column title above the value. `default_val` when there is none.
std::string _ekstrak_teks_kolom(const portal::Element& row, int col_index, const std::string& default_val = "");

struct MetadataFakturMasukan {
    std::string masa_pajak;
    std::string tahun_pajak;
    std::string nama_penjual;
    std::string nomor_faktur;
    std::string final_filename;  // "{masa} - {tahun} - {penjual} - {nomor}", each cleaned, no extension
};

// The parts of an input invoice's PDF name, with the defaults of empty cells.
MetadataFakturMasukan _baca_metadata_baris_faktur_masukan(const portal::Element& row, int index_baris,
                                                          const std::string& fallback_masa = "",
                                                          const std::string& fallback_tahun = "");

// The name parts of a row whose cells were read: the defaults of empty cells
// applied and the PDF stem built.
MetadataFakturMasukan metadata_dari_sel(std::string nama_penjual, std::string nomor_faktur, std::string masa_pajak,
                                        std::string tahun_pajak, int index_baris, const std::string& fallback_masa,
                                        const std::string& fallback_tahun);

// True for a row text of the portal's empty table ("No Data Found" and the like), or a blank one.
bool teks_baris_kosong(std::string_view teks_baris);

// True when `row` is the portal's empty-table row; false when its text cannot be read.
bool _is_baris_tabel_kosong(const portal::Element& row);

}  // namespace pellum::modules::excel_prepop
