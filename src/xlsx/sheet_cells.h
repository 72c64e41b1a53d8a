#pragma once
// The cells of one worksheet part that hold a value, as text, read into a table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/cell_formats.h"
#include "xlsx/package_parts.h"
#include "xlsx/table.h"

namespace pellum::xlsx {

// A cell's text is its own or, for a shared string, the string it refers to:
// a string used by many cells is held once until the table is made.
struct CellText {
    std::uint32_t row;                     // from 0
    std::uint32_t column;                  // from 0
    std::string own{};                     // the cell's own text, when it has no shared one
    const std::string* shared = nullptr;   // outlives the read

    std::string_view text() const { return shared ? std::string_view(*shared) : std::string_view(own); }
    std::string take() { return shared ? *shared : std::move(own); }  // the one copy of a shared string
};

struct SheetContext {
    const std::vector<std::string>& shared_strings;
    const CellFormats& formats;
    bool date1904 = false;
    std::uint64_t text_budget = 0;  // bytes of cell text the table may hold
};

// The table of the sheet part (see table_from_cells.h), built while the part is
// unpacked; none when there is no such part. Cells that only carry a style are
// left out. Throws ReadError on a damaged part, at the first damage met.
std::optional<Table> read_sheet_table(const PackageParts& package, const std::string& part_name,
                                      const SheetContext& context);

}  // namespace pellum::xlsx
