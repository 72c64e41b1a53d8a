#include "modules/period_check.h"

#include "services/log.h"

namespace pellum::modules {
namespace {

// The names of the filters the page does not show, "Masa, Tahun"; empty when all show.
std::string not_shown(const std::vector<ShownFilter>& filters) {
    std::string names;
    for (const auto& f : filters) {
        if (f.shown()) continue;
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    return names;
}

}  // namespace

bool pilih_lalu_periksa(const std::string& masa_str, const std::function<bool()>& choose,
                        const std::vector<ShownFilter>& filters, const std::function<void()>& before_retry) {
    if (!choose()) return false;
    std::string missing = not_shown(filters);
    if (missing.empty()) return true;
    services::catat_log("Filter " + missing + " belum terpasang untuk " + masa_str + ", dicoba sekali lagi.", "RETRY");
    if (before_retry) before_retry();
    if (!choose()) return false;
    missing = not_shown(filters);
    if (missing.empty()) return true;
    services::catat_log("Filter " + missing + " tidak terpasang untuk " + masa_str + ", masa dilewati.", "SKIP");
    if (before_retry) before_retry();  // no panel of this period is left open for the next
    return false;
}

}  // namespace pellum::modules
