#pragma once
// A workbook to be written: sheets of text and number cells with styles, held in
// memory until save() writes the whole file at once.
//
// Rows and columns count from 0 (A1 is row 0, column 0).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "xlsx/cell_style.h"
#include "xlsx/file_placement.h"

namespace pellum::xlsx {

using Row = std::uint32_t;
using Column = std::uint16_t;

class Sheet {
public:
    struct Cell {
        std::variant<std::monostate, std::string, double> value;
        int style = -1;  // index into styles(), -1: none
    };

    explicit Sheet(std::string title);

    const std::string& title() const { return title_; }

    // Every value is stored as written: "2025" stays a text cell.
    void set_text(Row row, Column column, std::string text);
    // Throws std::invalid_argument for NaN and infinities, which no spreadsheet stores.
    void set_number(Row row, Column column, double value);
    // Styles the cell and keeps its value; a cell without value is written empty
    // with the style, so that what the user types there takes it.
    void set_style(Row row, Column column, const CellStyle& style);
    void set_column_width(Column column, double width);

    // Text cells in row `row` from column 0 on.
    void set_text_row(Row row, const std::vector<std::string>& texts);

    const std::vector<std::vector<Cell>>& rows() const { return rows_; }
    const std::vector<CellStyle>& styles() const { return styles_; }
    const std::vector<std::pair<Column, double>>& column_widths() const { return widths_; }

private:
    Cell& cell(Row row, Column column);

    std::string title_;
    std::vector<std::vector<Cell>> rows_;
    std::vector<CellStyle> styles_;
    std::vector<std::pair<Column, double>> widths_;
};

class Workbook {
public:
    // The sheet stays valid while the workbook lives; sheets keep the order they were added in.
    Sheet& add_sheet(std::string title);
    const std::deque<Sheet>& sheets() const { return sheets_; }

    // Writes the whole workbook to a hidden file beside `target` and moves it into
    // place, so that a failed save never leaves half a file at `target`.
    // With Existing::keep an existing target is left alone and the save fails
    // with std::errc::file_exists. Throws WriteError with the writer's message.
    void save(const std::filesystem::path& target, Existing existing = Existing::replace) const;

private:
    std::deque<Sheet> sheets_;
};

}  // namespace pellum::xlsx
