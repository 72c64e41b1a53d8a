/*
 * Keeps the twelve month flags and the select-all flag consistent, and turns them into the list of
 * months to process.
 */
#include "dialogs/month_selection.h"

#include <algorithm>

namespace pellum::dialogs {

void MonthSelection::set_month(std::size_t month, bool ticked) {
    // at() throws for an index above 11, before all_ is touched.
    months_.at(month) = ticked;
    all_ = std::all_of(months_.begin(), months_.end(), [](bool m) { return m; });
}

void MonthSelection::set_all(bool ticked) {
    all_ = ticked;
    months_.fill(ticked);
}

std::optional<std::vector<std::string>> MonthSelection::chosen() const {
    if (all_) return std::vector<std::string>{"ALL"};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < months_.size(); ++i)
        if (months_[i]) names.emplace_back(kNamaBulan[i]);
    if (names.empty()) return std::nullopt;
    return names;
}

GridCell month_grid_cell(std::size_t index) {
    const int i = static_cast<int>(index);
    // Index 7 (Agustus) lands in row 1 of column 1.
    return i < 6 ? GridCell{i, 0} : GridCell{i - 6, 1};
}

}  // namespace pellum::dialogs
