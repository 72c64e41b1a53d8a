/*
 * Looks up texts and columns by position or name; a position outside the table reads as empty
 * text. The returned views point into the table's strings.
 */
#include "xlsx/table.h"

#include <algorithm>

namespace pellum::xlsx {

std::string_view Table::cell(std::size_t row, std::size_t column) const {
    if (row >= rows.size() || column >= rows[row].size()) return {};
    return rows[row][column];
}

std::string_view Table::cell_or(std::size_t row, std::size_t column, std::string_view empty) const {
    const std::string_view text = cell(row, column);
    return text.empty() ? empty : text;
}

// Matches exactly, case included; of equal names the first wins.
std::optional<std::size_t> Table::find_column(std::string_view name) const {
    const auto found = std::find(columns.begin(), columns.end(), name);
    if (found == columns.end()) return std::nullopt;
    return static_cast<std::size_t>(found - columns.begin());
}

}  // namespace pellum::xlsx
