#pragma once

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

}  // namespace pellum::xlsx
