#pragma once
// What the dashboard shows of a credit workbook before a crediting mission: every
// data row the mission will read, numbered from 1, its cells made safe to show,
// and how many rows credit and un-credit.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "xlsx/table.h"

namespace pellum::shell {

struct CreditWorkbookPreview {
    int total_rows = 0;
    int total_kredit = 0;
    // {no, nofa, masal, thnasal, mtujuan, thntujuan, aksi} per data row, in sheet order.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
};

// Reads the workbook as the crediting missions do; a file that cannot be read
// raises its reader's error.
CreditWorkbookPreview preview_credit_workbook(const std::filesystem::path& file);

// The same for a table already read.
CreditWorkbookPreview preview_credit_table(xlsx::Table table);

// The names of REQUIRED_COLUMNS, in their order, that the header lacks (exact
// comparison, letter case included).
std::vector<std::string> missing_required_columns(const std::vector<std::string>& header);

}  // namespace pellum::shell
