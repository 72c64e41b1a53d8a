#include "modules/mission_periods.h"

#include "services/month_selection.h"

namespace pellum::modules {

std::vector<std::string> bulan_misi(const std::vector<std::string>& list_bulan) {
    if (list_bulan.size() == 1 && list_bulan.front() == "ALL")
        return {services::kNamaBulan.begin(), services::kNamaBulan.end()};
    return list_bulan;
}

}  // namespace pellum::modules
