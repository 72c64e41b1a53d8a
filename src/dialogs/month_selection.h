#pragma once
// What the month selector decides, apart from its widgets: the twelve month
// boxes, the select-all box kept in step with them, and the months it hands on.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::dialogs {

inline constexpr std::array<std::string_view, 12> kNamaBulan{
    "Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
    "Juli",    "Agustus",  "September", "Oktober", "November", "Desember",
};

class MonthSelection {
public:
    // A month box was ticked or unticked; the select-all box follows: ticked
    // exactly when all twelve are.
    void set_month(std::size_t month, bool ticked);
    // The select-all box was ticked or unticked; every month box follows.
    void set_all(bool ticked);

    bool month(std::size_t month) const { return months_.at(month); }
    bool all() const { return all_; }

    // ["ALL"] when the select-all box is ticked, else the ticked months in
    // calendar order; none when nothing is chosen.
    std::optional<std::vector<std::string>> chosen() const;

private:
    std::array<bool, 12> months_{};
    bool all_ = false;
};

// Where month `index` (0 to 11) sits in the two-column grid: January to June
// down the left column, July to December down the right.
struct GridCell {
    int row;
    int column;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};
GridCell month_grid_cell(std::size_t index);

}  // namespace pellum::dialogs
