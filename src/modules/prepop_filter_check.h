#pragma once
// Whether the pre-populated list shows what was asked for: the months, year and
// status its filters show, and the periods of the rows it lists. A list that is
// unfiltered or of other months is never exported under the chosen months' label.

#include <string>
#include <string_view>
#include <vector>

#include "portal/browser_session.h"

namespace pellum::modules::excel_prepop {

// "Januari" .. "Desember", in calendar order.
const std::vector<std::string>& semua_bulan();

// The month names ("Januari" .. "Desember") a text names, in calendar order;
// a bare month number (3, 03) counts as its month.
std::vector<std::string> bulan_dalam_teks(std::string_view teks);

// The period and year cells of one listed row, as shown.
struct PeriodeBaris {
    std::string masa;
    std::string tahun;
};

// The period and year of every row the table lists (the columns headed "Masa"
// and "Tahun", else the 7th and 8th cells); none for the empty-table row.
std::vector<PeriodeBaris> _baca_periode_baris(portal::BrowserSession& driver);

// Why `rows` are not the list of `bulan` in `tahun`, or empty when they are. A
// cell that names no month or year is not held against the list.
std::string baris_di_luar_filter(const std::vector<PeriodeBaris>& rows, const std::vector<std::string>& bulan,
                                 std::string_view tahun);

// The chosen months `bulan` lacks from `terpilih`, joined by ", ".
std::string bulan_hilang(const std::vector<std::string>& bulan, const std::vector<std::string>& terpilih);

}  // namespace pellum::modules::excel_prepop
