#pragma once
// The text a number cell reads as.

#include <optional>
#include <string>
#include <string_view>

#include "xlsx/cell_formats.h"

namespace pellum::xlsx {

// The shortest text that reads back as the same number: "2024", not "2024.0";
// "0.1"; "1e+20". A value that is not a number is returned trimmed, as written.
std::string number_text(std::string_view stored);

// A date serial as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" when it has a time of day,
// or "HH:MM:SS" for a time-only format under one day. Days count from 1900 (with
// the spreadsheet's leap day of 1900) or from 1904. None outside years 1900 to 9999.
std::optional<std::string> date_text(double serial, bool date1904, NumberKind kind);

}  // namespace pellum::xlsx
