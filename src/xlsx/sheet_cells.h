#pragma once
// The cells of one worksheet part that hold a value, as text, read into a table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xlsx/cell_formats.h"
#include "xlsx/package_parts.h"
#include "xlsx/table.h"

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

// The table of the sheet part (see table_from_cells.h), built while the part is
// unpacked; none when there is no such part. Cells that only carry a style are
// left out. Throws ReadError on a damaged part, at the first damage met.
std::optional<Table> read_sheet_table(const PackageParts& package, const std::string& part_name,
                                      const SheetContext& context);

}  // namespace pellum::xlsx
