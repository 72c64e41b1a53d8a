#pragma once

#include <cstdint>
#include <vector>

#include "xlsx/sheet_cells.h"
#include "xlsx/table.h"

namespace pellum::xlsx {

// The first row that holds a value gives the column names, the rows below it
// the data, down to the last row that holds a value (blank rows between stay,
// formatted blank rows at the end do not). The table is as wide as the widest
// row; a column without a name is called "Unnamed: <n>" (n from 0), and a
// repeated name gets ".1", ".2", ... so that no column hides another.
// Throws ReadError for a sheet too sparse to hold as a table.
Table table_from_cells(std::vector<CellText> cells);

// The same table, built as the cells come: cells in the order of rows and
// columns go straight into place, so that nothing but the table is held; once a
// cell comes out of that order, the rest is gathered and sorted as above.
class TableBuilder {
public:
    // `text_budget`: bytes of cell text the table may hold.
    explicit TableBuilder(std::uint64_t text_budget) : text_budget_(text_budget) {}
    // Throws ReadError for a sheet too sparse to hold as a table, and once the
    // cells' text passes the budget.
    void add(CellText cell);
    Table finish() &&;

private:
    void add_in_order(CellText& cell);
    void gather_from_now_on();

    std::uint64_t text_budget_;
    std::uint64_t text_bytes_ = 0;
    Table table_;
    bool started_ = false;
    std::uint32_t header_row_ = 0;
    std::uint32_t last_row_ = 0;
    std::uint32_t last_column_ = 0;
    std::uint32_t width_ = 0;
    std::size_t cells_ = 0;
    std::size_t slots_ = 0;
    bool gathering_ = false;
    std::vector<CellText> gathered_;
};

}  // namespace pellum::xlsx
