#pragma once
// Whether a status filter holds exactly the statuses a list is wanted for. A
// multi-choice list shows its ticks as chips or as a label of names joined by
// ", "; one status ticked beside the wanted ones makes it another list.

#include <string>
#include <string_view>
#include <vector>

#include "portal/filter_state.h"

namespace pellum::modules {

// The statuses `shown` names, each trimmed, blanks inside collapsed, in upper
// case; the empty text names none.
std::vector<std::string> statuses_shown(std::string_view shown);

// True when the statuses `items` read (a chip or a name each) are every status of
// `wanted` and no other, whatever the order, letter case or blanks; false for none.
bool same_statuses(const std::vector<std::string>& items, const std::vector<std::string>& wanted);

// The same for a label or chips read as one text, names joined by ", ".
bool shows_exactly(std::string_view shown, const std::vector<std::string>& wanted);

// How a status filter read from the page compares with `wanted`: nothing to read
// stays apart from another set of statuses.
portal::FilterMatch statuses_match(const portal::FilterShown& shown, const std::vector<std::string>& wanted);

}  // namespace pellum::modules
