#pragma once

#include <filesystem>
#include <string>

#include "xlsx/table.h"
#include "xlsx/workbook.h"

namespace pellum::xlsx {

// One sheet: the column names in row 1, the data rows below, every cell a text
// cell (digit strings keep their leading zeros), written row by row with inline
// texts (TextStorage::inline_rows). Throws WriteError.
void write_table(const Table& table, const std::filesystem::path& target, Existing existing = Existing::replace,
                 const std::string& sheet_title = "Sheet1");

}  // namespace pellum::xlsx
