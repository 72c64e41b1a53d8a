#pragma once
// The year the year dialog accepts: four digits, blanks around them ignored.

#include <optional>
#include <string>
#include <string_view>

namespace pellum::dialogs {

// The year as text ("2026", "0000" too) when `entry`, trimmed, is exactly four
// ASCII digits; none otherwise.
std::optional<std::string> tahun_pajak_dari_isian(std::string_view entry);

// The year of the local calendar today, as text.
std::string tahun_sekarang();

}  // namespace pellum::dialogs
