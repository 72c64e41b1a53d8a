#pragma once
// The PDF of every input invoice shown on a table page, named after its row,
// then an audit of the page that fetches again what is missing. The output
// folder is the record of what is done: a PDF already there is not fetched again.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "portal/browser_session.h"

namespace pellum::modules::excel_prepop {

// (found, file name): "{final_filename}.pdf" of more than 0 bytes, else any PDF
// whose name ends in " - {cleaned number}.pdf" in any letter case (an earlier
// run may have named masa, year or seller apart). A "Faktur_" number, which
// stands for an empty cell, only matches the exact name. A PDF whose text can
// be read and does not hold the number is not this invoice's.
std::pair<bool, std::optional<std::string>> _cek_pdf_faktur_masukan_sudah_ada(const std::filesystem::path& folder,
                                                                              const std::string& final_filename,
                                                                              const std::string& raw_nomor);

struct HasilUnduhBaris {
    bool ok = false;
    std::string pesan;
    bool baru = false;  // a file arrived and took its name
};

// Downloads the PDF of row `index_baris` (0-based) unless it is there already.
HasilUnduhBaris _unduh_pdf_satu_baris_masukan(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                              int index_baris, const std::string& fallback_masa,
                                              const std::string& fallback_tahun);

// What a page's PDFs came to: how many arrived new, how many rows still lack
// their own PDF after the audit, and whether the page broke off before its audit.
struct HasilPdfHalaman {
    int baru = 0;
    int terlewat = 0;
    bool terputus = false;
};

// Every row's PDF of the current page, then up to two audit passes and a last
// look at what is still missing. Ordinary failures end in a log line; a browser
// that is gone is thrown on.
HasilPdfHalaman proses_pdf_faktur_masukan_halaman(portal::BrowserSession& driver, portal::BrowserWait& wait,
                                                  const std::string& chunk_str, const std::string& tahun_target,
                                                  int halaman);

}  // namespace pellum::modules::excel_prepop
