#pragma once
// The cells of one worksheet part that hold a value, as text.

#include <cstdint>
#include <string>
#include <vector>

#include "xlsx/cell_formats.h"

namespace pellum::xlsx {

struct CellText {
    std::uint32_t row;     // from 0
    std::uint32_t column;  // from 0
    std::string text;      // never empty
};

struct SheetContext {
    const std::vector<std::string>& shared_strings;
    const CellFormats& formats;
    bool date1904 = false;
};

// Every cell with a value, in the order of the part (rows as stored). Cells that
// only carry a style are left out. Throws ReadError on a damaged part.
std::vector<CellText> read_sheet_cells(const std::string& xml, std::string_view part_name, const SheetContext& context);

}  // namespace pellum::xlsx
