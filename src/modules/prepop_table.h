#pragma once
// Reading the portal's PrimeNG table and paginator for the pre-populated
// downloads: the active page, the verified step to the next page, the cells of
// an input-invoice row and the portal's empty-table row. No page size is assumed.

#include <filesystem>
#include <string>
#include <utility>

#include "portal/browser_session.h"

namespace pellum::modules::excel_prepop {

// Waits for the table's loading overlay to appear, then for it and the
// component overlay to go; the first time-out ends it quietly.
void tunggu_loading_hilang(portal::BrowserWait& wait);

// The number of the highlighted page button; `default_hal` when none can be read.
int _ambil_nomor_halaman_aktif(portal::BrowserSession& driver, int default_hal = 1);

// The invoice number of the first row, else its first 80 characters; empty when
// the table has no rows or shows the empty-table row.
std::string _ambil_signature_baris_pertama(portal::BrowserSession& driver);

// Clicks the first-page button when the paginator shows a later page.
void _pastikan_mulai_halaman_pertama(portal::BrowserSession& driver, portal::BrowserWait& wait);

// (continue, page now shown). Clicks Next and trusts it only once the page
// number or the first row has changed; clicks again when the table is slow.
std::pair<bool, int> _cek_dan_pindah_halaman_berikutnya(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                                        int halaman_sekarang, const std::string& chunk_str);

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
