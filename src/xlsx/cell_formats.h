#pragma once
// Which cells of a workbook show dates or times: a spreadsheet stores them as
// numbers and only the cell's number format says how they are meant.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::xlsx {

enum class NumberKind { number, date, time };

// The kind a number format code shows its number as: "dd/mm/yyyy" a date,
// "h:mm" a time of day, "#,##0.00" or "General" a number.
NumberKind kind_of_format_code(std::string_view code);

// The kind of one of the formats every spreadsheet has built in, by number.
NumberKind kind_of_builtin_format(int id);

class CellFormats {
public:
    CellFormats() = default;
    // From the workbook's style sheet part; throws ReadError when it is not XML.
    static CellFormats from_styles_xml(const std::string& xml, std::string_view part_name);

    // The kind of the cell style with index `s` (the cell's "s" attribute).
    NumberKind kind(std::size_t style_index) const;

private:
    std::vector<NumberKind> by_style_;
};

}  // namespace pellum::xlsx
