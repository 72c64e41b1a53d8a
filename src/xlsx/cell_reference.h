#pragma once
// Cell references as a sheet writes them ("A1", "XFD1048576"). Internal to xlsx.

#include <string>

#include "xlsx/workbook.h"

namespace pellum::xlsx {

// "A" for column 0, "Z", "AA", ... "XFD" for the last one.
std::string column_letters(Column column);

// Appends the row's number as the sheet counts rows, from 1.
void append_row_number(std::string& out, Row row);

}  // namespace pellum::xlsx
