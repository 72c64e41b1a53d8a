#pragma once

#include <string>
#include <vector>

namespace pellum::modules {

// The months of a run: the twelve month names in calendar order when the list
// holds only "ALL", else the given entries as they stand.
std::vector<std::string> bulan_misi(const std::vector<std::string>& list_bulan);

}  // namespace pellum::modules
