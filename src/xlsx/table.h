#pragma once
// A sheet read as text: the header row's names and the data rows below it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::xlsx {

struct Table {
    std::vector<std::string> columns;
    // A row may be shorter than `columns`: the cells past its end are empty.
    std::vector<std::vector<std::string>> rows;

    // The cell's text; empty for an empty cell or one past the row's end.
    std::string_view cell(std::size_t row, std::size_t column) const;
    // The cell's text, or `empty` when the cell is empty ("nan" for credit workbooks).
    std::string_view cell_or(std::size_t row, std::size_t column, std::string_view empty) const;
    std::optional<std::size_t> find_column(std::string_view name) const;
};

// What an empty cell of a credit workbook reads as.
inline constexpr std::string_view kEmptyCellText = "nan";

}  // namespace pellum::xlsx
