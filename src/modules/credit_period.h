#pragma once
// Whether a record that opened is of the workbook's source period. A document
// number can repeat across periods: a search of the source period that finds
// nothing, and a list reloaded without filters, would otherwise open the same
// number of another period and credit it.

#include <string>
#include <string_view>

namespace pellum::modules::credit_process {

// What sets the period `shown` (a detail field or the record's row: "Januari", "01",
// "Januari 2024") apart from the source period `masa`, as it follows "Detail yang
// terbuka ": "bermasa Januari, bukan Februari", "tanpa masa, bukan Februari"; empty
// when it is that period, or when `masa` names no month (the search then covered
// every period).
std::string period_mismatch(std::string_view shown, std::string_view masa);

}  // namespace pellum::modules::credit_process
