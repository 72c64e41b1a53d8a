/*
 * Gives the crediting missions text access to a workbook by column name, with helpers that trim,
 * lower-case and test cells for emptiness.
 */
#include "modules/credit_sheet.h"

#include <algorithm>
#include <stdexcept>

#include "services/white_space.h"
#include "xlsx/workbook_reader.h"

namespace pellum::modules::credit_process {

CreditSheet CreditSheet::read(const std::filesystem::path& file) { return CreditSheet(xlsx::read_first_sheet(file)); }

// A missing column raises, but a missing cell yields the empty-cell text, so callers test values
// with is_empty_cell rather than empty().
std::string CreditSheet::cell(int row, std::string_view column) const {
    const auto at = table_.find_column(column);
    if (!at) throw std::runtime_error("Kolom '" + std::string(column) + "' tidak ada di file Excel");
    return std::string(table_.cell_or(static_cast<std::size_t>(row), *at, xlsx::kEmptyCellText));
}

std::string trimmed(std::string_view text) { return std::string(services::trim_white_space(text)); }

std::string lower_case(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
    return out;
}

bool is_empty_cell(std::string_view text) {
    // Trimming comes first, so " NaN " counts as empty, while "nan1" is a value.
    const std::string t = lower_case(trimmed(text));
    return t.empty() || t == "nan";
}

}  // namespace pellum::modules::credit_process
