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
// The table as its readers walk it, rows times columns, beyond a fixed
// allowance: a stray cell far out in a small sheet still reads, but two cells
// at opposite corners do not make a table of billions of cells.
constexpr std::uint64_t kAreaAllowance = 1u << 24;

[[noreturn]] void too_sparse() { throw ReadError("Lembar kerja terlalu besar atau rusak untuk dibaca sebagai tabel."); }

// Slots are the positions rows are stretched to, filled or not. With 10 cells the limit is 1048576
// + 640 = 1049216 slots.
bool too_many_slots(std::size_t slots, std::size_t cells) {
    return slots > kEmptySlotAllowance + kEmptySlotsPerCell * cells;
}

// `rows` counts the header row too.
void check_area(std::uint64_t width, std::uint64_t rows, std::size_t cells) {
    if (width * rows > kAreaAllowance + kEmptySlotsPerCell * cells) too_sparse();
}

// Blank names are filled in before duplicates are sought, so an invented "Unnamed: 2" is also kept
// apart from a real one. For "A", "A", "A.1" the second "A" finds "A.1" reserved and becomes
// "A.2", while the real "A.1" stays.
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
    check_area(width, last_row - header_row + 1ull, cells.size());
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
            if (too_many_slots(slots, cells.size())) too_sparse();
            target.resize(c.column + 1);
        }
        target[c.column] = c.take();
    }
    table.columns = unique_names(std::move(table.columns));
    return table;
}

void TableBuilder::add(CellText cell) {
    // counted as the cells come, before a shared string is copied into place
    text_bytes_ += cell.text().size();
    if (text_bytes_ > text_budget_) too_sparse();
    if (gathering_) {
        gathered_.push_back(std::move(cell));
        return;
    }
    const bool in_order = !started_ || cell.row > last_row_ || (cell.row == last_row_ && cell.column >= last_column_);
    if (!in_order) {
        gather_from_now_on();
        gathered_.push_back(std::move(cell));
        return;
    }
    add_in_order(cell);
}

void TableBuilder::add_in_order(CellText& cell) {
    if (!started_) {
        started_ = true;
        header_row_ = cell.row;
    }
    ++cells_;
    const std::size_t rows = std::max<std::size_t>(table_.rows.size(), cell.row - header_row_);
    check_area(std::max(width_, cell.column + 1), rows + 1ull, cells_);
    std::vector<std::string>* target = &table_.columns;
    if (cell.row != header_row_) {
        const std::size_t index = cell.row - header_row_ - 1;
        if (table_.rows.size() <= index) {
            table_.rows.resize(index + 1);
            table_.rows.back().reserve(width_);  // rows are mostly as wide as those before
        }
        target = &table_.rows[index];
    }
    if (target->size() <= cell.column) {
        slots_ += cell.column + 1 - target->size();
        // counted against the cells so far, so that a hostile sheet stops early
        if (too_many_slots(slots_, cells_)) too_sparse();
        target->resize(cell.column + 1);
    }
    (*target)[cell.column] = cell.take();  // a cell stored twice: the later one stands
    last_row_ = cell.row;
    last_column_ = cell.column;
    width_ = std::max(width_, cell.column + 1);
}

// Undoes the placement: data row i goes back to sheet row header_row_ + 1 + i, and empty texts are
// dropped as mere filling. The earlier cells are gathered before the one that broke the order, so
// a later duplicate still comes last in the stable sort.
void TableBuilder::gather_from_now_on() {
    gathering_ = true;
    const auto gather_row = [&](std::uint32_t row, std::vector<std::string>& texts) {
        for (std::uint32_t column = 0; column < texts.size(); ++column) {
            if (!texts[column].empty()) gathered_.push_back({row, column, std::move(texts[column])});
        }
    };
    gather_row(header_row_, table_.columns);
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
        gather_row(static_cast<std::uint32_t>(header_row_ + 1 + i), table_.rows[i]);
    }
    table_ = Table();
}

Table TableBuilder::finish() && {
    if (gathering_) return table_from_cells(std::move(gathered_));
    if (!started_) return {};
    // A data row may be wider than the header; the added blank names then become "Unnamed: <n>".
    table_.columns.resize(width_);
    table_.columns = unique_names(std::move(table_.columns));
    return std::move(table_);
}

}  // namespace pellum::xlsx
