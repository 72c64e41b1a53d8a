#pragma once
// Text and amount reading shared by both recaps. Amounts are written the
// Indonesian way: points between thousands, a comma before the decimals.
// None of these throws for text input except text::PatternError when a
// pathological text exhausts a search's budget.

#include <string>
#include <string_view>
#include <vector>

#include "modules/recap_record.h"

namespace pellum::modules {

// Runs of white space (line breaks included) to one blank, ends trimmed.
std::string bersihkan_spasi(std::string_view teks);

// "2.345.678" → 2345678, "2.345.678,91" → 2345678.91; 0 when the text is not an amount.
Angka ubah_ke_angka(std::string_view teks);

// Like ubah_ke_angka, but every character other than digits and commas is dropped, and
// a "-" or "(" anywhere makes the amount negative: "(1.234,50)" → -1234.5.
Angka ubah_ke_angka_minus(std::string_view teks);

// The amount of row `nomor_urut` ("1" to "22") of the numbered 1721-A1 table: at the
// end of the row's line or on one of the two lines after it; 0 when not found.
Angka ambil_nominal_tabel(std::string_view nomor_urut, const std::vector<std::string>& daftar_baris);

// The signed reader for row "23": a minus sign or parentheses reach the result.
Angka ambil_nominal_tabel_minus(std::string_view nomor_urut, const std::vector<std::string>& daftar_baris);

}  // namespace pellum::modules
