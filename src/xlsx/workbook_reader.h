#pragma once
// Reads the first sheet of an .xlsx workbook as a table of text: the first row
// with a value gives the column names. Text cells are taken unchanged (digit
// strings keep their leading zeros), numbers as their shortest exact text,
// dates by their number format, booleans as TRUE/FALSE; empty cells are empty.

#include <filesystem>
#include <string>

#include "xlsx/package_parts.h"
#include "xlsx/table.h"

namespace pellum::xlsx {

// Throws ReadError with a message for the user when the file is missing,
// cannot be opened, is not an .xlsx workbook or is damaged.
Table read_first_sheet(const std::filesystem::path& file);

// The same for the bytes of a workbook file.
Table read_first_sheet_of_bytes(std::string bytes);

// The same for parts given one by one.
Table read_first_sheet_of_package(const PackageParts& package);

}  // namespace pellum::xlsx
