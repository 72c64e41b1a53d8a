#pragma once
// A period's filters are checked on the page once they are set: a click that
// missed its option, or landed on a panel left open, would otherwise have the
// table of another period (or of all periods) downloaded under this one's name.

#include <functional>
#include <string>
#include <vector>

namespace pellum::modules {

// One filter and whether the page shows it set as wanted.
struct ShownFilter {
    std::string name;  // as the log lines name it: "Masa", "Tahun", "Status"
    std::function<bool()> shown;
};

// Runs `choose`, then checks `filters`. When one does not show, `before_retry`
// runs and `choose` once more; when one still does not show, the period is
// skipped with a SKIP line naming it. False when skipped, also when `choose`
// returned false (it has then logged why itself).
bool pilih_lalu_periksa(const std::string& masa_str, const std::function<bool()>& choose,
                        const std::vector<ShownFilter>& filters, const std::function<void()>& before_retry);

}  // namespace pellum::modules
