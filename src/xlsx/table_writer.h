#pragma once

#include <filesystem>

#include "xlsx/file_placement.h"
#include "xlsx/table.h"

namespace pellum::xlsx {

// One sheet, "Sheet1": the column names in row 1, the data rows below, every
// cell a text cell (digit strings keep their leading zeros), no formatting.
// Written row by row with inline texts, so a big table costs no second copy.
// Saved as Workbook::save saves (beside the target, then moved into place).
// Throws WriteError.
void write_table(const Table& table, const std::filesystem::path& target, Existing existing = Existing::replace);

}  // namespace pellum::xlsx
