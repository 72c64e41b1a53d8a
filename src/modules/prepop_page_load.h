#pragma once
// Whether the table shows the whole page its paginator stands at. A change of the
// rows a page, or of the page, redraws the paginator at once and the rows only
// once the portal has answered: a page exported before then holds the rows of the
// earlier page size, and the next page starts past rows never exported.

#include <optional>
#include <string_view>

#include "portal/browser_session.h"

namespace pellum::modules::excel_prepop {

// What the table shows at one look.
struct IsiHalaman {
    bool memuat = false;            // its loading overlay is shown
    int baris = 0;                  // data rows (the empty-table row not counted)
    bool halaman_terakhir = false;  // no Next button, or a disabled one
};

// The rows a page the paginator's dropdown shows ("25"); none when it shows no number.
std::optional<int> baris_per_halaman(std::string_view teks_dropdown);

// True when the table is done loading `isi`. After a change of the rows a page
// that showed `baris_sebelum` rows, it must also have redrawn them: it shows
// `per_halaman` rows, or the last page, or another number of rows than before.
// (A paginator can count a page ahead, so fewer rows alone prove nothing.)
bool halaman_termuat(const IsiHalaman& isi, std::optional<int> per_halaman, std::optional<int> baris_sebelum);

// What the table shows now.
IsiHalaman _lihat_halaman(portal::BrowserSession& driver);

// Looks at the table until it is loaded (as above, with the rows a page the
// paginator shows) and, when `diminta` is given, the paginator shows that many
// rows a page; up to `timeout` seconds. False when it did not.
bool tunggu_halaman_termuat(portal::BrowserSession& driver, double timeout, std::optional<int> diminta,
                            std::optional<int> baris_sebelum);

// The rows a page the paginator shows now.
std::optional<int> _ambil_baris_per_halaman(portal::BrowserSession& driver);

}  // namespace pellum::modules::excel_prepop
