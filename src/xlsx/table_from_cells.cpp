#include "xlsx/table_from_cells.h"

#include <algorithm>
#include <set>

#include "xlsx/read_error.h"

namespace pellum::xlsx {

namespace {

// Slots of empty text that a table may hold per cell with a value, beyond a
// fixed allowance: keeps a small hostile file from asking for gigabytes.
constexpr std::size_t kEmptySlotsPerCell = 64;
constexpr std::size_t kEmptySlotAllowance = 1u << 20;

std::vector<std::string> unique_names(std::vector<std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) names[i] = "Unnamed: " + std::to_string(i);
    }
    // every name as written is reserved first, so a renamed column never takes a real one
    std::set<std::string> taken(names.begin(), names.end());
    std::set<std::string> seen;
    for (auto& name : names) {
        if (seen.insert(name).second) continue;
        for (std::size_t n = 1;; ++n) {
            std::string candidate = name + "." + std::to_string(n);
            if (taken.insert(candidate).second) {
                seen.insert(candidate);
                name = std::move(candidate);
                break;
            }
        }
    }
    return names;
}

}  // namespace

Table table_from_cells(std::vector<CellText> cells) {
    Table table;
    if (cells.empty()) return table;
    const auto by_position = [](const CellText& a, const CellText& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::is_sorted(cells.begin(), cells.end(), by_position)) {
        std::stable_sort(cells.begin(), cells.end(), by_position);
    }
    std::uint32_t width = 0;
    for (const auto& c : cells) width = std::max(width, c.column + 1);

    const std::uint32_t header_row = cells.front().row;
    const std::uint32_t last_row = cells.back().row;
    table.columns.resize(width);
    table.rows.resize(last_row - header_row);
    std::size_t slots = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto& c = cells[i];
        // a cell stored twice: the later one stands, as a spreadsheet would show it
        if (i + 1 < cells.size() && cells[i + 1].row == c.row && cells[i + 1].column == c.column) continue;
        std::vector<std::string>& target = c.row == header_row ? table.columns : table.rows[c.row - header_row - 1];
        if (target.size() <= c.column) {
            slots += c.column + 1 - target.size();
            if (slots > kEmptySlotAllowance + kEmptySlotsPerCell * cells.size()) {
                throw ReadError("Lembar kerja terlalu besar atau rusak untuk dibaca sebagai tabel.");
            }
            target.resize(c.column + 1);
        }
        target[c.column] = std::move(c.text);
    }
    table.columns = unique_names(std::move(table.columns));
    return table;
}

}  // namespace pellum::xlsx
