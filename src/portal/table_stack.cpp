/*
 * Stacks tables in two passes: the first fixes the place of every column name, the second moves
 * each cell to its place. The names must be complete first, so that each lookup in the second pass
 * succeeds.
 */
#include "portal/table_stack.h"

#include <unordered_map>

namespace pellum::portal {

xlsx::Table tumpuk_tabel(const std::vector<xlsx::Table>& tables) {
    xlsx::Table stacked;
    std::unordered_map<std::string, std::size_t> position;
    for (const auto& table : tables) {
        for (const auto& name : table.columns) {
            // A repeated name keeps its first place: {A, B} and {B, C} give A=0, B=1, C=2.
            if (position.emplace(name, stacked.columns.size()).second) stacked.columns.push_back(name);
        }
    }
    for (const auto& table : tables) {
        std::vector<std::size_t> target(table.columns.size());
        for (std::size_t c = 0; c < table.columns.size(); ++c) target[c] = position.at(table.columns[c]);
        for (const auto& row : table.rows) {
            std::vector<std::string> out;
            // Cells beyond the table's own header have no column name and are dropped.
            for (std::size_t c = 0; c < row.size() && c < target.size(); ++c) {
                // Rows grow only to their last filled cell, so they can be shorter than the
                // header. Under {B, C} above, the row {"", "x"} becomes {"", "", "x"}.
                if (row[c].empty()) continue;
                if (out.size() <= target[c]) out.resize(target[c] + 1);
                out[target[c]] = row[c];
            }
            stacked.rows.push_back(std::move(out));
        }
    }
    return stacked;
}

}  // namespace pellum::portal
