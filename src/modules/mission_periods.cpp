/*
 * Turns the month choice into the list a mission loops over, copying the shared names for "ALL".
 */
#include "modules/mission_periods.h"

#include "dialogs/month_selection.h"

namespace pellum::modules {

std::vector<std::string> bulan_misi(const std::vector<std::string>& list_bulan) {
    if (list_bulan.size() == 1 && list_bulan.front() == "ALL")
        return {dialogs::kNamaBulan.begin(), dialogs::kNamaBulan.end()};
    return list_bulan;
}

}  // namespace pellum::modules
