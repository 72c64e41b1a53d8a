/*
 * Stores the sheets, cells, styles and column widths of a workbook in memory. The setters for
 * cells go through Sheet::cell(), which checks the limits and grows the grid, so rows may differ
 * in length.
 */
#include "xlsx/workbook.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "xlsx/write_error.h"

namespace pellum::xlsx {

namespace {
constexpr Row kMaxRows = 1048576;
constexpr Column kMaxColumns = 16384;
}  // namespace

Sheet::Sheet(std::string title) : title_(std::move(title)) {}

// Writing to row 3, column 2 of an empty sheet makes three empty rows and a fourth with three
// cells. The reference lasts until the grid next grows.
Sheet::Cell& Sheet::cell(Row row, Column column) {
    if (row >= kMaxRows || column >= kMaxColumns) {
        throw WriteError("Sel di luar batas lembar kerja (baris " + std::to_string(row + 1) + ", kolom " +
                         std::to_string(column + 1) + ").");
    }
    if (rows_.size() <= row) rows_.resize(row + 1);
    auto& cells = rows_[row];
    if (cells.size() <= column) cells.resize(column + 1);
    return cells[column];
}

void Sheet::set_text(Row row, Column column, std::string text) { cell(row, column).value = std::move(text); }

void Sheet::set_number(Row row, Column column, double value) {
    // Tested before cell() is called, so a refused value leaves the grid as it was.
    if (!std::isfinite(value)) throw std::invalid_argument("a spreadsheet cell cannot hold NaN or infinity");
    cell(row, column).value = value;
}

void Sheet::set_style(Row row, Column column, const CellStyle& style) {
    // Equal styles share one entry; entries are only appended, so indexes already stored in cells
    // stay right.
    auto found = std::find(styles_.begin(), styles_.end(), style);
    if (found == styles_.end()) found = styles_.insert(styles_.end(), style);
    cell(row, column).style = static_cast<int>(found - styles_.begin());
}

void Sheet::set_column_width(Column column, double width) {
    if (column >= kMaxColumns) throw WriteError("Kolom di luar batas lembar kerja.");
    auto found = std::find_if(widths_.begin(), widths_.end(), [&](const auto& w) { return w.first == column; });
    if (found != widths_.end()) {
        found->second = width;
    } else {
        widths_.emplace_back(column, width);
    }
}

void Sheet::set_text_row(Row row, const std::vector<std::string>& texts) {
    for (std::size_t c = 0; c < texts.size(); ++c) {
        // Checked before the cast to 16 bits, which would turn column 65536 into 0. The texts
        // before the limit are already stored when this throws.
        if (c >= kMaxColumns) throw WriteError("Kolom di luar batas lembar kerja.");
        set_text(row, static_cast<Column>(c), texts[c]);
    }
}

// A deque does not move its elements when it grows at the end, so references handed out earlier
// hold.
Sheet& Workbook::add_sheet(std::string title) { return sheets_.emplace_back(std::move(title)); }

}  // namespace pellum::xlsx
