#pragma once
// Small .xlsx packages built in the test: each part written out as XML.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pellum::test {

struct Part {
    std::string name;
    std::string xml;
};

// A zip archive of the parts, deflated, in the given order.
std::string zip_of(const std::vector<Part>& parts);

struct SheetFixture {
    std::string sheet_data{};          // what goes inside <sheetData>
    std::string shared_strings{};      // the <si> elements; no string table when empty
    std::string cell_xfs{};            // the <xf> elements; no style sheet when empty
    std::string number_formats{};      // the <numFmt> elements
    std::string workbook_properties{}; // attributes of <workbookPr>, e.g. date1904="1"
};

// Writes a zip archive of `parts` to `file`, with the part `name` made while it is
// packed: `piece(n)` gives its n-th piece, from 0, and an empty text at its end.
// Lets a test pack a part far bigger than it could hold; `level` is deflate's,
// 1 the fastest, 9 the tightest.
void write_zip_with_made_part(const std::string& file, const std::vector<Part>& parts, const std::string& name,
                              std::function<std::string(std::uint64_t n)> piece, int level);

// The parts of a one-sheet workbook as a spreadsheet writes it.
std::vector<Part> workbook_parts(const SheetFixture& sheet);

inline constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace pellum::test
