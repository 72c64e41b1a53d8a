#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace pellum::test {

// The workbook as openpyxl reads it: a list of sheets, each with its title, its
// cells by coordinate (value, type, style) and its custom column widths.
nlohmann::json read_back_with_openpyxl(const std::filesystem::path& workbook);

}  // namespace pellum::test
