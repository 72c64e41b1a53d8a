#pragma once
// A period's filters are checked on the page once they are set: a click that
// missed its option, or landed on a panel left open, would otherwise have the
// table of another period (or of all periods) downloaded under this one's name.
// A filter whose label cannot be read is no reason to skip: the rows the list
// then loads are asked instead.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "portal/filter_state.h"

namespace pellum::modules {

// One filter and how the page shows it against what was wanted.
struct ShownFilter {
    std::string name;  // as the log lines name it: "Masa", "Tahun", "Status"
    std::function<portal::FilterMatch()> shown;
};

// The outcome of a period's choice.
struct ChosenPeriod {
    bool chosen = false;  // false: skipped
    std::string unread;   // the filters whose label could not be read, "Masa, Status"
};

// Runs `choose`, then checks `filters`. When one shows another value,
// `before_retry` runs and `choose` once more; when one still does, the period is
// skipped with a SKIP line naming it. Not chosen when skipped, also when `choose`
// returned false (it has then logged why itself).
ChosenPeriod pilih_lalu_periksa(const std::string& masa_str, const std::function<bool()>& choose,
                                const std::vector<ShownFilter>& filters, const std::function<void()>& before_retry);

// After the list has loaded: true when every filter read as chosen, or when the
// rows agree with the period (`rows_agree`, asked only then), with a line saying
// which label could not be read; else the period is skipped with its SKIP line.
bool saksi_baris(const std::string& masa_str, const ChosenPeriod& chosen, const std::function<bool()>& rows_agree);

// Logs that the labels `names` ("Masa") could not be read for `masa_str` and the
// rows agreed.
void catat_label_tak_terbaca(const std::string& names, const std::string& masa_str);

// Whether a row's period cell names the period `masa` ("Maret 2025", or "Maret"
// for any year): by its month's name ("Maret 2025") or number ("03-2025",
// "05/03/2025"). A cell that names no month does not agree.
bool sel_sesuai_masa(const std::string& cell, const std::string& masa);

// Every cell agrees; an empty list agrees with any period, a list without the
// column (nullopt) with none.
bool baris_sesuai_masa(const std::optional<std::vector<std::string>>& cells, const std::string& masa);

}  // namespace pellum::modules
